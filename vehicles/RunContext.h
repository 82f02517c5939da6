// RunContext: what a car on the road sees of the run it drives in, and the
// few calls it makes back into it (a knock shakes the camera and raises the
// wanted meter, the player's crash ends the run). The run controller (Game)
// implements it; the cars know only this, so vehicles/ needs nothing of run/.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/math.h"
#include "platform/routine.h"

namespace engine {
struct AudioClip;
}  // namespace engine

class Wehicle;

class RunContext {
public:
    // ---- What a car reads ----
    // Seconds left on the run's clock (0 once it ran out).
    virtual float RunTimeLeft() const = 0;
    // The player's car, or none before the run placed it.
    virtual const Wehicle* PlayerWehicle() const = 0;
    // The run camera's z, or none while the run has no camera.
    virtual std::optional<float> RunCameraZ() const = 0;
    // Length of one road segment, in metres.
    virtual float RoadSegmentLength() const = 0;
    // Every pooled traffic car and every pooled race opponent, active or not.
    virtual const std::vector<Wehicle*>& TrafficCars() const = 0;
    virtual const std::vector<Wehicle*>& OpponentCars() const = 0;
    // The sound of the player's car hitting another.
    virtual const std::shared_ptr<const engine::AudioClip>& CarHitSound() const = 0;
    // A police car is chasing, or one was already called.
    virtual bool PoliceOnTheWay() const = 0;
    // The wanted meter of endless mode (contacts raise it; police come at a level).
    virtual int WantedMeter() const = 0;

    // ---- What a car tells the run ----
    // The player's car touched a traffic car; a front contact also counts as one.
    virtual void CountTrafficContact() = 0;
    virtual void CountFrontContact() = 0;
    // The player's car touched something at `point` (world space): where
    // the sparks of the contact fly from. It changes nothing in the run.
    virtual void MarkContact(engine::Vec3 point) = 0;
    // Shakes the run camera for `seconds` with `amount` (metres of sway).
    virtual void ShakeCamera(float seconds, float amount) = 0;
    // Rumbles the player's controller (strength 0 to 1).
    virtual void RumbleController(float strength, float seconds) = 0;
    // The player's tyres leave skid marks for `seconds`.
    virtual void MarkSkids(float seconds) = 0;
    // The wanted meter (endless mode) rises by `amount` or drops to zero.
    virtual void RaiseWanted(int amount) = 0;
    virtual void ClearWanted() = 0;
    // A police car joins after `delay` seconds (a routine for the caller to run).
    virtual engine::Routine CallPolice(float delay) = 0;
    // The run root's skid sound stays silent while the player's car drives.
    virtual void SilenceSkidSound() = 0;
    // The player's car crashed: the pause button goes at once, the run ends
    // by the crash when the car's short crash delay is over.
    virtual void HidePauseButton() = 0;
    virtual void EndRunByCrash() = 0;

protected:
    ~RunContext() = default;
};
