// WebAudio: the page's sound. The same event rules (AudioEvents), voices and
// mixer (MixedVoices) as the desktop; the browser's Web Audio pulls the mix
// through a script processor node on the page's one thread, so no lock is
// needed.
//
// Browsers start a page's sound only after the player has touched, clicked or
// pressed a key; until then (and while the context is suspended) the voices
// move on by the clock as on a machine with no sound card, so a one-shot
// sound posted before the first touch is not heard late.
#pragma once

#include <vector>

#include "platform/audio/audio_events.h"
#include "platform/audio/mixed_voices.h"
#include "platform/log.h"

namespace engine {

// The mixed voices pulled by the browser.
class WebVoices final : public MixedVoices {
public:
    // Frames per pull: about 46 ms at 44.1 kHz, long enough that a busy frame
    // on a phone does not starve the sound.
    static constexpr int kPullFrames = 2048;

    explicit WebVoices(Log& log);
    ~WebVoices() override;

    // Suspends or resumes the browser's context with the game (whether or
    // not it runs at the moment: it may be waiting for the first touch).
    void SetPaused(bool paused) override;

    // The browser's side: the context runs (or stopped), and a pull of `frames` frames.
    void OutputRunning(bool running);
    float* Pull(int frames);

protected:
    bool HasOutput() const override { return running_; }

private:
    bool running_ = false;       // the browser's context is running and pulling
    std::vector<float> buffer_;  // the last pull's interleaved stereo frames
};

class WebAudio final : public AudioEvents {
public:
    // `log` must outlive the backend.
    explicit WebAudio(Log& log);
};

}  // namespace engine
