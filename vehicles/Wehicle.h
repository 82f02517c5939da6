// Wehicle: the one component behind every car on the road: the player's car
// (through PlayerCarLow), traffic, police and race opponents. It holds the
// five-lane geometry, keeps the car at its target speed with a force, moves
// it between lanes with a mirrored lateral-velocity profile, brings it back
// to a lane centre after a knock, senses the cars ahead of computer-driven
// cars and removes traffic that fell behind the camera.
//
// Cars are pooled: the run controller builds every car once, keeps it
// disabled and spawns it with SetWehicleProperties followed by a placement.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "vehicles/WehicleType.h"

namespace engine {
class BoxCollider;
struct Material;
class ParticleSystem;
class RigidBody;
class SceneObject;
class Transform;
}  // namespace engine

class RunContext;
class X;

class Wehicle : public engine::Component {
    ENGINE_CLASS(Wehicle)
public:
    static constexpr int kLaneCount = 5;
    using LaneTable = std::array<float, kLaneCount>;
    // Lane centres from the left (lane 0) to the right (lane 4).
    static constexpr LaneTable kLaneX{-5.0f, -2.5f, 0.0f, 2.5f, 5.0f};

    // The contact of the player's car with one collider whose length is
    // being measured (stuck detection).
    struct MeasueredCollision {
        int id = 0;          // the other collider's id
        float duration = 0;  // seconds of contact so far
    };

    Wehicle();

    // ---- Public fields ----
    WehicleType wehicleType = WehicleType::TRAFFIC;  // set at each spawn
    Direction direction = Direction::NORMAL;         // set at each spawn; nothing reads it
    engine::RigidBody* RB = nullptr;                 // the car's own body, found at creation
    // Lateral velocity added per physics step in the first half of a lane
    // change: the steering strength. The run controller sets the player's.
    float NKsteerSpeedInc = 2;

    // Nitro tank.
    bool nitroActive = false;  // burning: the tank drains and the car gets its speed bonus
    float nitroCapacity = 500;  // a full tank, in tank points
    float nitroLevel = 0;  // what the tank holds now, 0 to nitroCapacity
    float nitroStep = 50;  // fill per overtake, from the nitro level

    engine::Color bodyColor = engine::Color::White();  // last body colour applied

    // ---- Spawning and lanes ----
    // Resets the car for a new life and starts its per-type behaviour; the
    // caller places the car afterwards.
    void SetWehicleProperties(WehicleType _wType, int _lane, Direction _dir, float _maxSpeed, RunContext* _game);
    // Puts the car on a lane at once (x only; no lane change, no velocity).
    void SetLane(int _lane);
    // Lane changes; MoveLeft in lane 0 and MoveRight in lane 4 are ignored.
    void MoveLeft();
    void MoveRight();
    void MoveToLane(int _lane);
    void SetSteering(float _steer) { NKsteerSpeedInc = _steer; }
    void SetTargetSpeed(float _targetSpeed) { maxSpeed = _targetSpeed; }
    float GetTargetSpeed() const { return maxSpeed; }
    int GetLane() const { return lane; }
    // Forward velocity = target speed at once; x and y kept.
    void AccToMax();

    // ---- Nitro ----
    // Level 1 to 4 sets the fill step and the burn time of a full tank.
    void SetNitroLevel(int _level);
    // Fires the nitro when the tank is exactly full.
    void ActivateNitro();
    void DeactivateNitro() { nitroLevel = 0; }

    // ---- Traffic sensing (computer-driven cars) ----
    // The look-ahead routine: every 0.1 s, rays along the lane.
    engine::Routine CheckTraffic();
    // Whether the neighbouring lane is taken near this car.
    bool IsCarOnLeft() const;
    bool IsCarOnRight() const;
    // Police lane moves toward the player's lane.
    void UpdatePlayerChase();
    // Blinking of the indicators.
    engine::Routine HazardLights();
    engine::Routine LeftSignals();
    engine::Routine RightSignals();
    void StopLeftSignals() { signalsLeftActive = false; }
    void StopRightSignals() { signalsRightActive = false; }

    // ---- Appearance (WehicleAppearance.cpp) ----
    // Finds the four wheels and hangs each front wheel from a steering
    // pivot; once per car object.
    void InitWheels();
    // Yaw and lean into lane changes (not for a crashed car).
    void UpdateTilt();
    // Wheel spin with the forward speed, front-wheel steering with the
    // sideways speed.
    void UpdateWheels();
    // Brake lights of traffic while it is above its target speed.
    void UpdateLights();
    // Paints every "body_" part's own material (the last one found is kept)
    // and darkens the windows; the cheaper texture mapping below HIGH quality.
    void SetBodyColor(engine::Color _color);
    // Reflection scroll of body and windows with the position (HIGH only).
    void UpdateTextureScroll();
    // ---- End of appearance ----

    // ---- Layers and collider ----
    void EnableCollider(bool enable);
    // The car object and every collected child transform to this layer.
    void SetLayer(int layer);

    // ---- Collisions (WehicleCollision.cpp) ----
    // Stuck measurement of the player's car: one more physics step of
    // contact with this collider; true once it has lasted over 0.5 s.
    bool AddCollision(int id);
    // Forgets the measurement of this collider (the first one, if any).
    void RemoveCollision(int id);
    // A wreck that slides to a stop with its hazard lights on.
    void CrashTraffic();
    // The player's car is out: no nitro, heavy drag, the crash ending.
    void CrashPlayer();
    // Flickers the car on the undrawn layer for blinkDuration.
    engine::Routine Blink();
    // Collider off and a flicker; the car is gone 0.6 s later.
    engine::Routine BlinkDisableCo();
    // Collider off for 0.6 s and half the velocity, so the car passes
    // through; with and without the flicker.
    engine::Routine BlinkRestartCo();
    engine::Routine RestartCo();
    const std::vector<MeasueredCollision>& MeasuredCollisions() const { return measuredCollisions; }
    float BlinkDuration() const { return blinkDuration; }
    int OriginalLayer() const { return originalLayer; }
    void OnContactEnter(const engine::Contact& contact) override;
    void OnContactStay(const engine::Contact& contact) override;
    void OnContactExit(const engine::Contact& contact) override;
    // ---- End of collisions ----

    // ---- Read-only state ----
    const LaneTable& LaneX() const { return laneX; }
    int LaneCount() const { return static_cast<int>(laneX.size()); }
    // Whether `l` is one of the road's lanes (0 to LaneCount() - 1).
    bool IsLane(int l) const { return l >= 0 && l < LaneCount(); }
    bool IsCrashed() const { return crashed; }
    bool IsThrottle() const { return throttle; }
    bool IsSteering() const { return NKSteerActive; }
    bool LastTurnLeft() const { return lastTurnLeft; }
    float LifeTime() const { return lifeTime; }
    float RayLength() const { return rayLength; }
    bool EmergencyBraking() const { return emergencyBraking; }
    bool PoliceBlockingPlayer() const { return policeBlockingPlayer; }
    float PoliceMoveDelay() const { return policeMoveDelay; }
    float OutOfPosDuration() const { return outOfPosDuration; }
    float NitroDuration() const { return nitroDuration; }
    bool SignalsHazardActive() const { return signalsHazardActive; }
    bool SignalsLeftActive() const { return signalsLeftActive; }
    bool SignalsRightActive() const { return signalsRightActive; }
    RunContext* GetGame() const { return game; }
    engine::BoxCollider* Collider() const { return boxCollider; }
    // The car's forward (z) velocity.
    float ForwardSpeed() const;
    // The lane whose centre is nearest to the car's x (lower index on a tie).
    int GetClosestLane() const;

    // The crash ending of the player's car; nothing for other cars.
    virtual void CollisionGameOver() {}

    // ---- Engine callbacks ----
    // Creation and the per-frame step are overridden by PlayerCarLow, which
    // runs these first.
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

protected:
    X* App() const;
    void ResetValues();
    void CheckForDisable();
    void CheckValidLanePosition();
    // Counter to 0 and a lane change to the closest lane, at once.
    void MakePositionCorrection();
    void ResetPositionValidation() { outOfPosDuration = 0; }
    void SpeedControl();
    void UpdateNitro();
    void InitNitro();
    void InitLights();
    void PaintOpponent();  // appearance: a colour from the opponent table
    void GetAllTransforms();
    void PauseRB();
    void WakeUpRB();

    // ---- Collisions (WehicleCollision.cpp) ----
    void OnPlayerContact(const engine::Contact& contact, Wehicle* other, bool onTraffic);
    void OnTrafficContact(const engine::Contact& contact, Wehicle* other, int layer);
    void OnOpponentContact(const engine::Contact& contact, Wehicle* other, bool onTraffic);
    // Starts a blink or restart routine; from a contact callback only in
    // the next physics step, before the world moves, so that the other car
    // still judges the contact by how both cars stood when it happened
    // (and hears of it at all: the engine tells no one of a contact whose
    // collider went off).
    void StartAfterContacts(engine::Routine routine);
    // Called first in every physics step.
    void StartPendingCollisionRoutines();
    // Routines asked for in contact callbacks, started at the next physics step.
    std::vector<engine::Routine> pendingCollisionRoutines;
    // ---- End of collisions ----

    // Role and links.
    RunContext* game = nullptr;  // the run controller, given at each spawn
    engine::BoxCollider* boxCollider = nullptr;  // the car's own collider, found at creation

    // Lanes and lateral motion.
    int lane = 0;  // the lane the car is in or changing to, 0 (left) to 4
    LaneTable laneX = kLaneX;  // lane centres' x in metres, left to right
    float steerStartPosition = 0;  // x in metres where the current lane change began
    float steerTargetPosition = 0;  // x in metres of the target lane's centre
    bool NKSteerActive = false;  // a lane change is under way
    float NKSteerDir = 1;  // -1 while changing to the left, +1 to the right
    std::vector<float> NKSpeedTmp;  // sideways speeds (m/s) of the first half, replayed backwards in the second
    bool lastTurnLeft = false;  // the last lane change went to the left
    float outOfPosDuration = 0;  // seconds spent off the lane centre by more than posValidDelta
    float posValidDelta = 0.4f;  // metres off the lane centre that count as out of position

    // Speed.
    float maxSpeed = 40;  // target speed in m/s
    float baseForce = 3000000;  // push per m/s short of the target speed (times 0.01 and the frame time)
    bool throttle = false;  // the speed control drives the car; set on enabling
    bool crashed = false;  // wrecked: no speed control, tilt or lane correction
    float lifeTime = 0;  // seconds since this spawn
    bool paused = false;  // the body sleeps for the pause
    engine::Vec3 storedVelocity{};  // velocity in m/s kept over the pause

    // Police working state.
    float policeFrontOffset = 8;  // metres ahead of the player from which the police blocks or keeps pace
    bool policeBlockingPlayer = false;  // police ahead in the player's lane, slowed to half the player's speed
    float chaseDuration = 0;  // seconds the police has been catching up from behind
    float policeMoveDelay = 2.5f;  // seconds until the police may move a lane toward the player
    bool emergencyBraking = false;  // police braking for a car ahead in its lane

    // Sensing.
    float rayLength = 20;  // look-ahead distance in metres (police and opponents differ)
    engine::RoutineHandle sensing;  // the running look-ahead routine (computer-driven cars)
    bool signalsHazardActive = false;  // the hazard lights are blinking
    bool signalsLeftActive = false;  // the left indicator is blinking
    bool signalsRightActive = false;  // the right indicator is blinking

    // Nitro.
    float nitroDuration = 0;  // seconds a full tank burns, from the nitro level
    // the flames under the car's "nitro" child, played while it burns
    std::vector<engine::ParticleSystem*> nitroParticles;

    // Collisions.
    std::vector<MeasueredCollision> measuredCollisions;  // the player's current contacts and how long each lasts
    float blinkDuration = 0.5f;  // seconds a Blink flickers the car
    int originalLayer = 0;  // the car's layer at creation, restored after a flicker
    std::vector<engine::Transform*> allTransformList;  // children and grandchildren, moved to the car's layer with it

    // Appearance.
    engine::Material* bodyMaterial = nullptr;   // the renderer's own copy
    engine::Material* glassMaterial = nullptr;  // the windows' own material
    std::vector<engine::Transform*> rimsTransform;  // rear L, rear R, front L, front R once set up
    engine::Transform* leftAxis = nullptr;  // steering pivot of the front left wheel
    engine::Transform* rightAxis = nullptr;  // steering pivot of the front right wheel
    engine::SceneObject* brakeLights = nullptr;  // brake lights, shown while traffic is above its target speed
    engine::SceneObject* signalsLeft = nullptr;  // left indicator lights, on and off while blinking
    engine::SceneObject* signalsRight = nullptr;  // right indicator lights, on and off while blinking
};
