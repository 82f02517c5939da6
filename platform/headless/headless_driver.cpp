// Headless driver: fixed-step frames on a scripted input source.
#include "platform/headless/headless_driver.h"

#include <cmath>
#include <memory>

namespace engine {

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
