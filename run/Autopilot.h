// Autopilot: a driver that plays the game by itself, for the attract mode of
// the window, the headless figures and the soak. It uses only what a player
// has: the turn operations (TurnLeftClicked, TurnRightClicked), the nitro
// button while it shows, and the results screen's retry button; and it reads
// only what a player can see: the cars ahead and beside in each lane (their
// distance and speed), the barriers on the road and the police.
//
// It lives on its own object beside the start scene, not under a run root,
// so it survives every retry and drives whichever run is on the road. It
// draws no random numbers, so a seeded headless run stays the same run.
#pragma once

#include <array>

#include "platform/component.h"
#include "vehicles/Wehicle.h"

class Game;

class Autopilot : public engine::Component {
    ENGINE_CLASS(Autopilot)
public:
    // What the driver sees of one lane from the player's car.
    struct LaneView {
        float gapAhead = kClearAhead;  // centre to centre, to the nearest car or block ahead
        float speedAhead = 0;          // that obstacle's forward speed
        bool besideTaken = false;      // moving in now would touch something
        float timeToContact = kClearSeconds;  // at the present speeds
    };
    using RoadView = std::array<LaneView, Wehicle::kLaneCount>;

    // Nothing farther ahead than this is in view.
    static constexpr float kClearAhead = 160;
    // A lane with nothing to reach within this long is as good as empty.
    static constexpr float kClearSeconds = 20;

    // ---- Tuning (authored defaults) ----
    // A lane whose obstacle is nearer than this in time is worth leaving.
    float comfortSeconds = 3.5f;
    // A lane change is only worth it when the new lane gains this much time.
    float switchGainSeconds = 0.4f;
    // The time a lane change takes (the slowest cars need about 0.75 s), for
    // judging the cars beside and the lanes crossed on the way.
    float laneChangeSeconds = 0.8f;
    // A lane crossed or taken must give this much time beyond the lane
    // changes it takes to get there: the car is across two lanes meanwhile.
    float crossingMarginSeconds = 0.5f;
    // Nearer than this to the car ahead, a lane with a car beside is still
    // better than running into it: a touch on the side costs less.
    float emergencySeconds = 0.6f;
    // Nitro fires only with this much time to the next obstacle.
    float nitroClearSeconds = 2.5f;
    // Real seconds the results stay in view once their last button shows.
    float retryDelaySeconds = 3;
    // Real seconds a paused run stays paused before the driver continues it
    // (a window that loses the focus pauses the run; the attract mode goes on).
    float resumeDelaySeconds = 5;

    // ---- Counters (for inspection) ----
    int lanePresses = 0;  // lane changes the driver pressed
    int nitroPresses = 0;  // times the driver fired the nitro
    int retries = 0;  // runs restarted from the results
    int resumes = 0;  // paused runs the driver continued

    // What the driver sees of the road now; a pure function of the run so
    // tests can check it.
    static RoadView Look(const Game& game, float laneChangeSeconds);
    // The lane change to make: -1 left, +1 right, 0 stay. `onlyDirection`
    // (when not 0) is the way a lane change already under way goes: it may
    // be carried on a lane further, never turned back.
    int ChooseMove(const RoadView& view, int lane, int onlyDirection = 0) const;

    void OnFrame() override;

private:
    void Drive(Game& game);
    void WatchResults(Game& game);
    void WatchPause(Game& game);

    int runId = 0;               // instance id of the run being driven
    double resultsShownAt = -1;  // real time (s) the results' last button showed
    bool retried = false;        // retry pressed for this run
    double pausedAt = -1;        // real time (s) the present pause was first seen
    float steeringSeconds = 0;   // seconds the present lane change has lasted
};
