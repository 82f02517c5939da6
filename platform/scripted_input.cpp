// ScriptedInput: hands the queued events to the frame's input.
#include "platform/scripted_input.h"

namespace engine {

// Hands the queued events to the frame's input in the order they were queued, then empties the
// queue so that none is delivered twice. A tap queued between two polls therefore arrives as a
// press and its release within one poll.
void ScriptedInput::Poll(Input& input) {
    for (const Event& e : events_) {
        switch (e.kind) {
            case Event::Kind::KeyDown: input.KeyEvent(e.key, true); break;
            case Event::Kind::KeyUp: input.KeyEvent(e.key, false); break;
            case Event::Kind::MouseMove: input.MouseMove(e.position); break;
            case Event::Kind::MouseDown: input.MouseButtonEvent(e.button, true); break;
            case Event::Kind::MouseUp: input.MouseButtonEvent(e.button, false); break;
            case Event::Kind::TouchBegin: input.TouchBegin(e.finger, e.position); break;
            case Event::Kind::TouchMove: input.TouchMove(e.finger, e.position); break;
            case Event::Kind::TouchEnd: input.TouchEnd(e.finger, e.position); break;
            case Event::Kind::Acceleration: input.SetAcceleration(e.acceleration); break;
            // Scroll notches travel in the position field; the stick below uses only its x.
            case Event::Kind::Scroll: input.Scroll(e.position); break;
            case Event::Kind::RightStick: input.SetRightStickX(e.position.x); break;
        }
    }
    events_.clear();
}

}  // namespace engine
