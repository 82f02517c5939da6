// ReplayBar: the controls shown while a run is watched again, along the
// bottom of the screen: the camera (the run's or a free orbit), pause and
// play, the speed, and back to the results, over a strip with the replay's
// progress. It only shows: the replay viewer reads the player's own input
// (the scene's input is the recorded one) and asks the bar which button is
// under a point, then tells it what to show.
#pragma once

#include <array>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {
class SceneObject;
class Sprite;
class TextMesh;
struct Device;
}  // namespace engine

class ReplayBar : public engine::Component {
    ENGINE_CLASS(ReplayBar)
public:
    enum Button { kCamera, kPause, kSpeed, kBack, kButtonCount };
    // The bar at its full size, in pixels; on a narrower screen it shrinks
    // to fit, and it keeps this far from the screen's bottom edge.
    static constexpr engine::Vec2 kSizePx{776, 132};
    static constexpr engine::Vec2 kButtonPx{176, 78};
    static constexpr float kButtonGapPx = 12;
    static constexpr float kButtonsYPx = -16;  // the buttons' middle, from the bar's
    static constexpr float kMarginPx = 12;

    // ---- Authored ----
    std::array<engine::Sprite*, kButtonCount> faces{};  // each button's face (tinted by state)
    std::array<engine::SceneObject*, 2> cameraLabels{};  // "run camera", "free orbit"
    std::array<engine::SceneObject*, 2> pauseLabels{};   // "pause", "play"
    std::array<engine::SceneObject*, 2> pauseIcons{};    // pause bars, play triangle
    engine::TextMesh* speedText = nullptr;                // "1x", "2x", "4x"
    engine::Sprite* progress = nullptr;                   // fills left to right
    engine::SceneObject* orbitHint = nullptr;             // how to turn the orbit (shown in it)

    // Centre of a button from the bar's centre, in pixels at full size.
    static engine::Vec2 ButtonCentrePx(int button);
    // The bar's scale and its centre from the screen's centre (pixels) on a screen of this size.
    static float ScaleFor(const engine::Device& device);
    static engine::Vec2 CentreFor(const engine::Device& device);
    // The button under a screen point (pixels, origin lower-left), or -1.
    static int ButtonAt(const engine::Device& device, engine::Vec2 screenPx);
    // Whether a screen point is on the bar at all.
    static bool Covers(const engine::Device& device, engine::Vec2 screenPx);

    // Places the bar for the screen and shows the state.
    void Show(const engine::Device& device, bool orbit, bool paused, int speed, int focused, int pressed,
              float played);

private:
    int shownSpeed_ = 0;  // the speed the text shows (0: not written yet)
};
