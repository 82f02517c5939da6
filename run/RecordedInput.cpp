// RecordedInput: the recorded frames of input, held between changes.
#include "run/RecordedInput.h"

void RecordedInput::Poll(engine::Input& input) {
    ++frame_;
    if (next_ < recording_.input.size() && recording_.input[next_].frame == frame_) {
        state_ = recording_.input[next_].state;
        ++next_;
    }
    input.SetFrameState(state_);
    RunRecording::MakeQuiet(state_);
}
