// BustedAnim: the busted text at the end of a chase. It lands on the screen:
// shrinking from ten times its size to its own size while it fades in, in a
// third of a second of real time (the game is slowing to a stop behind it),
// and the busted sound plays as it lands.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace engine {
class TextMesh;
}
class Game;

class BustedAnim : public engine::Component {
    ENGINE_CLASS(BustedAnim)
public:
    // The text is this many times its size when it appears.
    static constexpr float kStartScale = 10;
    // Landing takes 1 / this many seconds.
    static constexpr float kSpeed = 3;

    engine::TextMesh* txtBusted = nullptr;  // authored
    float animTime = 0;  // landing progress, 0 (just shown) to 1 (landed)
    // A dark red, transparent at first.
    engine::Color startColor{0.6745f, 0, 0, 0};
    engine::Color targetColor{0.6745f, 0, 0, 1};  // the same red, opaque once landed
    // The run controller (its busted sound); found among the parents at
    // creation when unset.
    Game* game = nullptr;

    void OnCreate() override;
    void OnFrame() override;
};
