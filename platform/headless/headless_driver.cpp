// Headless driver: fixed-step frames and the scripted input source.
#include "platform/headless/headless_driver.h"

#include <cmath>
#include <memory>

namespace engine {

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
            case Event::Kind::Scroll: input.Scroll(e.position); break;
            case Event::Kind::RightStick: input.SetRightStickX(e.position.x); break;
        }
    }
    events_.clear();
}

HeadlessDriver::HeadlessDriver(Scene& scene, double frameSeconds) : scene_(scene), frameSeconds_(frameSeconds) {
    auto input = std::make_unique<ScriptedInput>();
    input_ = input.get();
    scene_.SetInputSource(std::move(input));
}

void HeadlessDriver::RunFrames(std::int64_t n) {
    for (std::int64_t i = 0; i < n && !scene_.GetDevice().quitRequested; ++i) RunFrame();
}

void HeadlessDriver::RunSeconds(double seconds) {
    // Whole frames; a tiny slack keeps 60 s at 1/60 s from rounding to 3601 frames.
    auto frames = static_cast<std::int64_t>(std::ceil(seconds / frameSeconds_ - 1e-6));
    RunFrames(frames);
}

}  // namespace engine
