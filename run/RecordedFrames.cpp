// RecordedFrames: the recorded frame times and focus changes, in order.
#include "run/RecordedFrames.h"

#include "platform/scene.h"

double RecordedFrames::Next(engine::Scene& scene) {
    ++frame_;
    // Events are numbered by the frame they precede, counted from 1, so frame_ is raised first;
    // several for one frame go out in recorded order.
    for (; event_ < recording_.appEvents.size() && recording_.appEvents[event_].frame <= frame_; ++event_) {
        switch (recording_.appEvents[event_].event) {
            case RunRecording::AppEvent::FocusLost: scene.PassApplicationFocused(false); break;
            case RunRecording::AppEvent::FocusGained: scene.PassApplicationFocused(true); break;
            case RunRecording::AppEvent::Paused: scene.PassApplicationPaused(true); break;
            case RunRecording::AppEvent::Resumed: scene.PassApplicationPaused(false); break;
        }
    }
    // With stretches of 2 and 3 frames, the third call finds 2 used and moves on; being a loop, it
    // also passes over stretches of zero frames.
    while (stretch_ < recording_.frameTimes.size() && usedOfStretch_ >= recording_.frameTimes[stretch_].frames) {
        ++stretch_;
        usedOfStretch_ = 0;
    }
    if (stretch_ >= recording_.frameTimes.size()) return 0;
    ++usedOfStretch_;
    return recording_.frameTimes[stretch_].seconds;
}
