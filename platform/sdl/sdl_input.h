// SdlInput: the desktop host's input source. The host hands it every SDL
// event of a frame; it turns keyboard, mouse, touch, game controller and
// accelerometer events into engine input and queues them, and the scene's
// input poll delivers the queue, so "pressed" and "released" land in the
// frame whose events they were.
//
// A key can be held by several devices at once (the Left arrow, the d-pad
// and the stick all mean Left): it goes down when the first one presses it
// and up when the last one lets go.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/sdl/input_mapping.h"

union SDL_Event;

namespace engine {

// The engine key of an SDL key code (layout-aware: the key labelled A is A);
// Unknown for keys the game does not use. The Android back key is Escape.
Key KeyFromSdlKeycode(std::int32_t keycode);

class SdlInput final : public InputSource {
public:
    // Opens the controllers and the accelerometer that are there now; later
    // ones arrive as hot-plug events. `log` must outlive the source.
    explicit SdlInput(Log& log);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void Poll(Input& input) override;

    // Window size in points and drawable size in pixels, for mouse and touch positions.
    void SetWindowSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    // Takes one SDL event; input events are queued, others ignored.
    void HandleEvent(const SDL_Event& event);
    // Focus lost: forgets what was held and drops queued presses, since the
    // scene has released everything and the matching releases may never come.
    void Reset();
    // Starts SDL's text input when the game wants typed text (Input::
    // TextInputWanted) and stops it otherwise; the host calls it every frame
    // before reading the events. SDL starts text input by itself when the
    // video starts, so the first call usually stops it.
    void FollowTextInputWanted(bool wanted);

    int ControllerCount() const;
    bool HasAccelerometer() const;

private:
    struct Event {
        enum class Kind : std::uint8_t { Key, MouseMove, MouseButton, TouchBegin, TouchMove, TouchEnd, TouchCancel, Acceleration,
                                  ControllerUsed, Scroll, RightStick };
        Kind kind;
        Key key = Key::Unknown;
        bool down = false;
        MouseButton button = MouseButton::Left;
        int finger = 0;
        Vec3 value{};  // position (x, y) or acceleration
    };
    // What one controller holds, by its SDL instance id.
    struct PadState {
        std::int32_t instance = 0;
        std::array<bool, 15> buttons{};
        int stick = 0;  // left stick, -1 left, 0 centre, +1 right
        void* handle = nullptr;  // the open controller, when the host opened it
    };
    void Hold(Key k);
    void Release(Key k);
    PadState& Pad(std::int32_t instance);
    void ReleasePad(PadState& pad);
    void OpenController(int deviceIndex);
    // Rumbles the controller in use (see Input::Rumble).
    void Rumble(float strength, float seconds);
    void CloseController(std::int32_t instance);
    void OpenAccelerometer();
    Vec2 PointToPixels(float x, float y) const;

    Log& log_;
    std::vector<Event> queue_;
    std::string typedText_;  // SDL text input since the last poll
    std::array<std::uint8_t, static_cast<std::size_t>(Key::Count)> holders_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keyboardHeld_{};
    std::vector<PadState> pads_;
    std::int32_t lastPad_ = -1;  // instance of the controller pressed last; -1: none yet
    void* accelerometer_ = nullptr;
    bool subsystemsStarted_ = false;
    int windowWidth_ = 1, windowHeight_ = 1, drawableWidth_ = 1, drawableHeight_ = 1;
};

}  // namespace engine
