// WebAudio: the page's sound. The same voices, event middleware and mixer as
// the desktop (MixedAudio); the browser's Web Audio pulls the mix through a
// script processor node on the page's one thread, so no lock is needed.
//
// Browsers start a page's sound only after the player has touched, clicked or
// pressed a key; until then (and while the context is suspended) the voices
// move on by the clock as on a machine with no sound card, so a one-shot
// sound posted before the first touch is not heard late.
#pragma once

#include <vector>

#include "platform/log.h"
#include "platform/audio/mixed_voices.h"

namespace engine {

class WebAudio final : public MixedAudio {
public:
    // Frames per pull: about 46 ms at 44.1 kHz, long enough that a busy frame
    // on a phone does not starve the sound.
    static constexpr int kPullFrames = 2048;

    explicit WebAudio(Log& log);
    ~WebAudio() override;

    // Suspends or resumes the browser's context with the game (whether or
    // not it runs at the moment: it may be waiting for the first touch).
    void SetPaused(bool paused) override;

    // The browser's side: the context runs (or stopped), and a pull of `frames` frames.
    void OutputRunning(bool running);
    float* Pull(int frames);

protected:
    bool HasOutput() const override { return running_; }

private:
    bool running_ = false;
    std::vector<float> buffer_;
};

}  // namespace engine
