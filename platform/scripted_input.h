// ScriptedInput: an input source fed by code instead of a device. Each queued
// event reaches the game at the next frame's input poll. The headless driver
// installs one as the scene's input; the console's "key" command presses
// keys through one.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"

namespace engine {

// Input that a script queues; each queued event reaches the game at the next
// frame's input poll.
class ScriptedInput final : public InputSource {
public:
    void Poll(Input& input) override;

    void KeyDown(Key k) { Queue({Event::Kind::KeyDown, k}); }
    void KeyUp(Key k) { Queue({Event::Kind::KeyUp, k}); }
    // Down and up within one frame: seen as pressed and released that frame.
    void KeyTap(Key k) {
        KeyDown(k);
        KeyUp(k);
    }
    void MouseMove(Vec2 p) { Queue({Event::Kind::MouseMove, Key::Unknown, p}); }
    void MouseDown(MouseButton b) { Queue({Event::Kind::MouseDown, Key::Unknown, {}, b}); }
    void MouseUp(MouseButton b) { Queue({Event::Kind::MouseUp, Key::Unknown, {}, b}); }
    void TouchBegin(int finger, Vec2 p) { Queue({Event::Kind::TouchBegin, Key::Unknown, p, {}, finger}); }
    void TouchMove(int finger, Vec2 p) { Queue({Event::Kind::TouchMove, Key::Unknown, p, {}, finger}); }
    void TouchEnd(int finger, Vec2 p) { Queue({Event::Kind::TouchEnd, Key::Unknown, p, {}, finger}); }
    void Accelerate(Vec3 a) { Queue({Event::Kind::Acceleration, Key::Unknown, {}, {}, 0, a}); }
    void Scroll(Vec2 notches) { Queue({Event::Kind::Scroll, Key::Unknown, notches}); }
    void RightStick(float x) { Queue({Event::Kind::RightStick, Key::Unknown, {x, 0}}); }
    std::size_t Pending() const { return events_.size(); }

private:
    struct Event {
        enum class Kind {
            KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, TouchBegin, TouchMove, TouchEnd, Acceleration, Scroll, RightStick
        };
        Kind kind;
        Key key = Key::Unknown;
        Vec2 position{};
        MouseButton button = MouseButton::Left;
        int finger = 0;
        Vec3 acceleration{};
    };
    void Queue(Event e) { events_.push_back(e); }
    std::vector<Event> events_;
};

}  // namespace engine
