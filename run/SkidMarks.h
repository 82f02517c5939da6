// SkidMarks: the skid marks a run lays under the rear wheels of the
// player's car when a contact shoves it a lane aside or halves its speed.
// A small pool of trails is made at setup; laying follows the wheels for
// the given time, after which the marks stay where they are and fade. The
// run controller owns it; the pool is the controller's `skids`.
#pragma once

#include <array>

#include "platform/routine.h"

class BreakingSkid;
class Game;

class SkidMarks {
public:
    explicit SkidMarks(Game& game) : game_(game) {}

    // The pooled trails, under the run root.
    void CreatePool();
    // Lays marks for this many seconds; a call while marks are being laid
    // lets them go on at least this long from now.
    void Start(float seconds);
    bool Laying() const { return secondsLeft_ > 0; }
    // The first trail of the pool that is not laying a streak, or null.
    BreakingSkid* FirstFree() const;

private:
    engine::Routine Lay();

    Game& game_;                                // the run controller that owns these marks
    std::array<BreakingSkid*, 2> laying_{};     // the trails under the left and the right rear wheel
    float secondsLeft_ = 0;                     // time the marks are laid on for, seconds
    engine::RoutineHandle layRoutine_;          // the routine that moves the trails with the wheels
};
