// RecordedInput: a run recording's input, one frame per poll, from the first
// frame after the run's root was built: what the recorded run read on that
// frame. A replay puts it in as the scene's input source.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/input.h"
#include "run/RunRecording.h"

class RecordedInput final : public engine::InputSource {
public:
    // `recording` must outlive the source.
    explicit RecordedInput(const RunRecording& recording) : recording_(recording) {}

    void Poll(engine::Input& input) override;
    // Frames polled so far.
    std::uint32_t Frame() const { return frame_; }

private:
    const RunRecording& recording_;
    engine::Input::FrameState state_;  // this frame's input when nothing new was recorded
    std::uint32_t frame_ = 0;
    std::size_t next_ = 0;
};
