// WebInput: the page's keyboard, mouse, touches, tilt and game controllers
// as the engine's input. The browser delivers its events between frames;
// they wait in a queue and reach the game at the next frame's poll, in their
// order, so a tap shorter than a frame is still one press and one release.
// Controllers in the browser's standard layout press the same keys as on
// the desktop (the d-pad and left stick steer, the south button fires the
// nitro, Start and Back pause); they are read once a frame. A key held by
// the keyboard and a controller at once stays down until both let go.
#pragma once

#include <array>
#include <vector>

#include "platform/input.h"

namespace engine {

class WebInput final : public InputSource {
public:
    // Starts listening to the canvas (a CSS selector) and the window.
    explicit WebInput(const char* canvasSelector);
    ~WebInput() override;
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    void Poll(Input& input) override;

    // The canvas's CSS size and its drawing-buffer size: browser positions
    // (CSS pixels from the top left) become drawing-buffer pixels from the
    // lower left, as the game reads them.
    void SetCanvasSize(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight);
    // Drops everything held (the page lost focus).
    void Reset() { resetWanted_ = true; }

    // Called by the browser callbacks: a holder of the key pressed or let it go.
    void QueueKey(Key key, bool down);
    void QueueMouseMove(double cssX, double cssY) { queue_.push_back({Kind::MouseMove, Key::Unknown, ToPixels(cssX, cssY)}); }
    void QueueMouseButton(MouseButton b, double cssX, double cssY, bool down) {
        queue_.push_back({Kind::MouseButton, Key::Unknown, ToPixels(cssX, cssY), b, 0, down});
    }
    void QueueTouch(int id, double cssX, double cssY, TouchPhase phase) {
        queue_.push_back({Kind::Touch, Key::Unknown, ToPixels(cssX, cssY), MouseButton::Left, id, false, phase});
    }
    void SetAcceleration(Vec3 a) {
        acceleration_ = a;
        hasAcceleration_ = true;
    }
    const char* Canvas() const { return canvas_; }

private:
    enum class Kind { Key, MouseMove, MouseButton, Touch };
    struct Event {
        Kind kind;
        Key key = Key::Unknown;
        Vec2 position;
        MouseButton button = MouseButton::Left;
        int finger = 0;
        bool down = false;
        TouchPhase phase = TouchPhase::Began;
    };
    Vec2 ToPixels(double cssX, double cssY) const;
    // Reads the controllers and queues the keys that changed.
    void PollPads();
    struct PadState {
        long id = -1;  // the browser's gamepad index, -1 when the slot is free
        std::array<bool, 17> buttons{};
        int stick = 0;  // -1 left, 0, +1 right
    };
    void ReleasePad(PadState& pad);

    const char* canvas_;
    std::vector<Event> queue_;
    double cssWidth_ = 1, cssHeight_ = 1;
    int pixelWidth_ = 1, pixelHeight_ = 1;
    Vec3 acceleration_{0, 0, -1};
    bool hasAcceleration_ = false;
    bool resetWanted_ = false;
    std::array<int, static_cast<std::size_t>(Key::Count)> holders_{};
    std::array<PadState, 4> pads_{};
    long lastPad_ = -1;  // the browser's index of the gamepad pressed last, -1 before any press
    // What went down in the frame being polled (kept to spare the heap).
    std::vector<int> fingersBegun_;
    std::vector<Key> keysDown_;
};

}  // namespace engine
