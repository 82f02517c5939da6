// MixedVoices: the voices of a sound device, independent of the device:
// mixed by AudioMixer into 44.1 kHz stereo float. A device backend (SDL on
// the desktop, Web Audio in the page) derives from it, pulls the mix with
// MixOutput and says how its output is held off while the voices change.
// Without an output (a build machine with no sound card) the voices still
// start, end when their clips would have ended, and answer IsPlaying as they
// would with sound. The event rules sit above, in AudioEvents.
#pragma once

#include <chrono>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/voice_output.h"
#include "platform/log.h"

namespace engine {

class MixedVoices : public VoiceOutput {
public:
    static constexpr int kSampleRate = 44100;

    // `log` must outlive the voices.
    explicit MixedVoices(Log& log);
    ~MixedVoices() override = default;
    MixedVoices(const MixedVoices&) = delete;
    MixedVoices& operator=(const MixedVoices&) = delete;

    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop, bool muted) override;
    VoiceId PlayEngine(const EngineTimbre& timbre, float volume, float rpm, bool muted) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMuted(VoiceId voice, bool muted) override;
    void SetRpm(VoiceId voice, float rpm) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetPaused(bool paused) override;
    bool Paused() const { return paused_; }

    // The voices playing now, as the mixer holds them.
    std::vector<AudioMixer::VoiceInfo> Voices() const;
    // Mixes the next frames as the device would, for tests of a backend
    // opened without a device.
    void MixForTest(float* out, int frames);

protected:
    // The output device, if there is one: locked while the voices change
    // (the device may mix on a thread of its own), and paused with the game.
    virtual bool HasOutput() const { return false; }
    virtual void LockOutput() const {}
    virtual void UnlockOutput() const {}
    virtual void PauseOutput(bool /*paused*/) {}
    // The device's pull: the next `frames` stereo frames, with the output locked.
    void MixOutput(float* out, int frames) { mixer_.Mix(out, frames); }
    // Starts the clock by which voices move on while there is no output
    // afresh, for an output that has just gone away.
    void ResetOutputClock() { lastCatchUp_ = std::chrono::steady_clock::now(); }

    Log& log_;

private:
    // Runs `change` on the mixer with the output held off.
    template <class Fn>
    auto WithMixer(Fn change) const;
    // Without an output: moves the voices on by the wall time since the last call.
    void CatchUp() const;

    mutable AudioMixer mixer_{kSampleRate};  // the voices and their mix
    // When the voices were last moved on by the clock (no output).
    mutable std::chrono::steady_clock::time_point lastCatchUp_;
    bool paused_ = false;  // output held (application paused or unfocused)
};

}  // namespace engine
