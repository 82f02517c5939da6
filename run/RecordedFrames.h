// RecordedFrames: walks a run recording's frames in order, once: before each
// frame it passes on the focus and background changes recorded just before
// it and gives that frame's real seconds (a stretch of equal frames at a
// time, so a long window recording with a stretch per frame costs no more
// than a short one).
#pragma once

#include <cstddef>
#include <cstdint>

#include "run/RunRecording.h"

namespace engine {
class Scene;
}

class RecordedFrames {
public:
    // `recording` must outlive the walk.
    explicit RecordedFrames(const RunRecording& recording) : recording_(recording) {}
    // Frames given so far; the next one is Frame() + 1.
    std::uint32_t Frame() const { return frame_; }
    bool Done() const { return frame_ >= recording_.FrameCount(); }
    // Begins the next frame and returns its real seconds (0 past the end).
    double Next(engine::Scene& scene);

private:
    const RunRecording& recording_;
    std::uint32_t frame_ = 0;          // frames begun
    std::size_t stretch_ = 0;          // the stretch of frame times the next frame is in
    std::uint32_t usedOfStretch_ = 0;  // frames of that stretch already given
    std::size_t event_ = 0;            // the next focus or background change
};
