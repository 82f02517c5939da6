// Headless driver: runs a scene frame by frame with a fixed real frame time
// and scripted input, with no window and no sound. Tests, benchmarks and the
// autopilot use it, so every run is reproducible.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene.h"
#include "platform/scripted_input.h"

namespace engine {

class HeadlessDriver {
public:
    static constexpr double kDefaultFrameSeconds = 1.0 / 60.0;

    // Installs a ScriptedInput as the scene's input source.
    explicit HeadlessDriver(Scene& scene, double frameSeconds = kDefaultFrameSeconds);

    void RunFrame() { scene_.RunFrame(frameSeconds_); }
    // One frame that took `seconds` of real time (a replay gives each frame
    // the time it took when it was recorded).
    void RunFrame(double seconds) { scene_.RunFrame(seconds); }
    // Runs n frames, or fewer if the game asks to quit.
    void RunFrames(std::int64_t n);
    // Runs frames until `seconds` of real time have passed.
    void RunSeconds(double seconds);
    ScriptedInput& Input() { return *input_; }
    Scene& GetScene() { return scene_; }
    double FrameSeconds() const { return frameSeconds_; }

private:
    Scene& scene_;
    ScriptedInput* input_;
    double frameSeconds_;
};

}  // namespace engine
