// Playing a run recording headless: the game boots with the settings, screen
// and car the run was driven with, the run starts from its recorded state,
// and every frame gets the real time and the input it had. The run that
// results is the recorded one, which the player checks against the outcome
// the recording wrote down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "run/RunRecording.h"

namespace engine {
class HeadlessDriver;
class Scene;
struct SceneServices;
}  // namespace engine

namespace nitro {

class RunRecorder;

// The services a replay's scene needs: the recording's screen and language,
// a profile in memory (a replay never touches the player's saves) and no
// data folder (it keeps no files).
void ApplyRecording(const RunRecording& recording, engine::SceneServices& services);

// Builds the start scene, sets the recorded settings and car, and starts the
// recorded run; the scene then reads its input from the recording.
void StartReplay(engine::Scene& scene, const RunRecording& recording);

// Walks a recording's frames in order, once: before each frame it passes on
// the focus and background changes recorded just before it and gives that
// frame's real seconds (a stretch of equal frames at a time, so a long window
// recording with a stretch per frame costs no more than a short one).
class RecordedFrames {
public:
    explicit RecordedFrames(const RunRecording& recording) : recording_(recording) {}
    // Frames given so far; the next one is Frame() + 1.
    std::uint32_t Frame() const { return frame_; }
    bool Done() const { return frame_ >= recording_.FrameCount(); }
    // Begins the next frame and returns its real seconds (0 past the end).
    double Next(engine::Scene& scene);

private:
    const RunRecording& recording_;
    std::uint32_t frame_ = 0;        // frames begun
    std::size_t stretch_ = 0;        // the stretch of frame times the next frame is in
    std::uint32_t usedOfStretch_ = 0;  // frames of that stretch already given
    std::size_t event_ = 0;          // the next focus or background change
};

// Runs every recorded frame through the figures' recorder. Returns true when
// the run's outcome is the recorded one; otherwise `mismatch` says what differs.
// Whether the run on the road ended as the recording says; otherwise
// `mismatch` says what differs.
bool MatchesRecording(engine::Scene& scene, const RunRecording& recording, std::string& mismatch);

bool PlayRecordedFrames(engine::Scene& scene, engine::HeadlessDriver& driver, RunRecorder& figures,
                        const RunRecording& recording, std::string& mismatch);

}  // namespace nitro
