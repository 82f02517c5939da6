// Checkpoint: the gate that moves down the road ahead of the player outside
// races. Passing it adds ten seconds to the clock and counts one checkpoint;
// three seconds later it reappears a little farther on (8 % more each time),
// so the gaps run 500, 540, 583.2, ...
#pragma once

#include "platform/component.h"
#include "platform/routine.h"

namespace engine {
class BoxCollider;
}
class Game;

class Checkpoint : public engine::Component {
    ENGINE_CLASS(Checkpoint)
public:
    // Seconds a pass adds to the clock.
    static constexpr float kTimeBonusSeconds = 10;
    // How much farther each next gap is.
    static constexpr float kGapGrowth = 1.08f;
    // How long the gate waits after a pass before it moves on.
    static constexpr float kMoveDelaySeconds = 3;

    // Metres to the next gate position; grows with every move (authored).
    float distance = 500;
    // The gate's trigger; off while the gate waits to move. Found at creation.
    engine::BoxCollider* boxCollider = nullptr;
    // The run controller; found among the parents at creation when unset.
    Game* game = nullptr;

    // The wait after a pass, the move by the next, larger gap, and the
    // trigger on again.
    engine::Routine MoveForward();

    void OnCreate() override;
    void OnFrame() override;
    void OnTriggerEnter(engine::BoxCollider& other) override;

private:
    void Pass();
    // Whether the gate stands ready for a pass (its trigger on).
    bool Waiting() const;
};
