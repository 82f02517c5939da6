// Input: what the player did this frame, as the game reads it. Backends (the
// window, the headless script) feed events; the scene calls BeginFrame once a
// frame before the backend polls, so "pressed" and "released" last one frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace engine {

enum class Key : std::uint8_t {
    Unknown,
    Left, Right, Up, Down,
    Space, Enter, Escape, Backspace, Tab, Backquote,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    // A controller's buttons, by position (South is A on an Xbox pad); the
    // left stick pushed left or right reads as PadLeft or PadRight. They
    // come last so that recordings made before them keep their key numbers.
    PadSouth, PadEast, PadWest, PadNorth, PadBack, PadStart, PadLeftShoulder, PadRightShoulder,
    PadLeftStick, PadRightStick, PadUp, PadDown, PadLeft, PadRight,
    Count
};

// Name of a key as scripts write it ("Left", "Space", "A", "F11"), and back.
std::string_view KeyName(Key key);
Key KeyFromName(std::string_view name);
// Whether the key is one of a controller's buttons.
constexpr bool IsPadKey(Key key) { return key >= Key::PadSouth && key < Key::Count; }

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // pixels, origin at the lower-left corner
    Vec2 deltaPosition;  // pixels moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class MouseButton : std::uint8_t { Left, Right, Middle, Count };

// Where the player's last input came from: hints on screen show the keys,
// a finger or a controller's buttons after it. A controller's buttons
// arrive as keys, and its backend notes the controller after them.
enum class InputDevice : std::uint8_t { None, Keyboard, Mouse, Touch, Controller };

class InputSource;

class Input {
public:
    // ---- Reading, for the game ----
    // Keys taken by a keyboard capture (below) read as up.
    bool GetKey(Key k) const { return held_[Index(k)] && !captured_[Index(k)]; }
    bool GetKeyDown(Key k) const { return pressed_[Index(k)] && !captured_[Index(k)]; }
    bool GetKeyUp(Key k) const { return released_[Index(k)] && !captured_[Index(k)]; }
    bool AnyKeyDown() const { return anyPressed_; }
    // The device of the last key press, mouse press or touch (None until
    // anything happened).
    InputDevice LastDevice() const { return lastDevice_; }

    Vec2 MousePosition() const { return mouse_; }  // pixels, origin lower-left
    bool GetMouseButton(MouseButton b) const { return mouseHeld_[Index(b)]; }
    bool GetMouseButtonDown(MouseButton b) const { return mousePressed_[Index(b)]; }
    bool GetMouseButtonUp(MouseButton b) const { return mouseReleased_[Index(b)]; }

    // Mouse wheel turned this frame (notches; +y away from the player).
    Vec2 ScrollDelta() const { return scroll_; }
    // A controller's right stick across, -1 (left) to 1 (right); 0 in its dead zone.
    float RightStickX() const { return rightStickX_; }

    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }

    // Device acceleration in units of g; (0, 0, -1) for a phone lying flat.
    Vec3 Acceleration() const { return acceleration_; }
    bool HasAccelerometer() const { return hasAccelerometer_; }

    // ---- Feeding, for backends ----
    // Clears the one-frame states and ends finished touches.
    void BeginFrame();
    void KeyEvent(Key k, bool down);
    void MouseMove(Vec2 position) { mouse_ = position; }
    void Scroll(Vec2 notches) { scroll_ = scroll_ + notches; }
    void SetRightStickX(float x) { rightStickX_ = x; }
    void MouseButtonEvent(MouseButton b, bool down);
    // Starts, moves or ends a touch by finger id; the phase comes from the call.
    void TouchBegin(int fingerId, Vec2 position);
    void TouchMove(int fingerId, Vec2 position);
    void TouchEnd(int fingerId, Vec2 position, bool canceled = false);
    // A backend notes a device whose input it fed as keys (a controller).
    void NoteDevice(InputDevice device) { lastDevice_ = device; }
    void SetAcceleration(Vec3 a) {
        acceleration_ = a;
        hasAccelerometer_ = true;
    }
    // Releases everything held (focus lost).
    void ReleaseAll();

    // ---- Controller rumble ----
    // Asks the controller in use to rumble at `strength` (0..1) for
    // `seconds`; of the requests made in one frame the strongest is kept.
    // Backends without a rumbling controller ignore it.
    struct RumbleRequest {
        float strength = 0;
        float seconds = 0;
    };
    void Rumble(float strength, float seconds);
    // The request waiting for the backend (taken once), if any.
    bool TakeRumble(RumbleRequest& out);

    // ---- Recording and replaying, for run recordings ----
    // What the game can read of one frame (typed text and the console's key
    // capture aside, which belong to the console, not to play).
    struct FrameState {
        std::array<bool, static_cast<std::size_t>(Key::Count)> held{}, pressed{}, released{};
        Vec2 mouse;
        std::array<bool, static_cast<std::size_t>(MouseButton::Count)> mouseHeld{}, mousePressed{}, mouseReleased{};
        std::vector<Touch> touches;
        Vec3 acceleration{0, 0, -1};
        bool hasAccelerometer = false;
        bool operator==(const FrameState&) const;
    };
    FrameState GetFrameState() const;
    // The same into `out`, reusing its room (for a recorder copying every frame).
    void CopyFrameState(FrameState& out) const;
    // Replaces this frame's state, as a replay's input source does when it polls.
    void SetFrameState(const FrameState& state);

    // ---- Typed text and keyboard capture, for the console overlay ----
    // The text typed this frame (UTF-8), as the window's text input reports
    // it; Backspace, Enter and Escape come as keys. Cleared by BeginFrame.
    const std::string& TypedText() const { return typedText_; }
    void AppendTypedText(std::string_view utf8) { typedText_ += utf8; }
    // Whether something on screen wants typed text; the window host starts
    // the platform's text input only then (and reads this every frame).
    void SetTextInputWanted(bool wanted) { textInputWanted_ = wanted; }
    bool TextInputWanted() const { return textInputWanted_; }
    // While the keys are captured, a key that goes down belongs to the
    // capturer until it has been released: GetKey, GetKeyDown, GetKeyUp and
    // AnyKeyDown do not see it (not even its release after the capture has
    // ended), CapturedKey and CapturedKeyDown do. Keys already held when the
    // capture starts stay the game's.
    void SetKeysCaptured(bool captured) { keysCaptured_ = captured; }
    bool KeysCaptured() const { return keysCaptured_; }
    bool CapturedKey(Key k) const { return held_[Index(k)] && captured_[Index(k)]; }
    bool CapturedKeyDown(Key k) const { return pressed_[Index(k)] && captured_[Index(k)]; }
    // Keys the program presses itself (the console overlay's "key" command):
    // a second source, polled at the end of BeginFrame, whose keys are the
    // game's even during a capture. Null removes it; the source must outlive
    // its use here.
    void SetProgramSource(InputSource* source) { programSource_ = source; }

private:
    static constexpr std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    static constexpr std::size_t Index(MouseButton b) { return static_cast<std::size_t>(b); }
    Touch* FindTouch(int fingerId);

    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    static constexpr std::size_t kButtons = static_cast<std::size_t>(MouseButton::Count);
    std::array<bool, kKeys> held_{}, pressed_{}, released_{};
    bool anyPressed_ = false;
    InputDevice lastDevice_ = InputDevice::None;
    Vec2 mouse_;
    Vec2 scroll_;
    float rightStickX_ = 0;
    std::array<bool, kButtons> mouseHeld_{}, mousePressed_{}, mouseReleased_{};
    std::vector<Touch> touches_;
    Vec3 acceleration_{0, 0, -1};
    bool hasAccelerometer_ = false;
    // Typed text and keyboard capture (see above).
    std::string typedText_;
    bool textInputWanted_ = false;
    bool keysCaptured_ = false;
    std::array<bool, kKeys> captured_{};  // this key's press belongs to the capturer
    InputSource* programSource_ = nullptr;
    RumbleRequest rumble_;         // waiting for the backend; strength 0: none
    bool pollingProgramSource_ = false;
};

// A backend that feeds input: the window's event loop, or a script.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Called once a frame after Input::BeginFrame.
    virtual void Poll(Input& input) = 0;
};

}  // namespace engine
