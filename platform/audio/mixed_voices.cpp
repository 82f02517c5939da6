// MixedVoices: the mixer's voices under a device's lock, or on the clock
// when there is no device.
#include "platform/audio/mixed_voices.h"

#include <algorithm>

namespace engine {

// Voice calls go through WithMixer, which either holds the output's lock around the mixer call or,
// with no output, first has CatchUp advance the voices by the elapsed wall time. lastCatchUp_
// marks how far that time has been counted, so MixForTest and SetPaused reset it to avoid counting
// a stretch twice or counting a pause.
MixedVoices::MixedVoices(Log& log) : log_(log) { lastCatchUp_ = std::chrono::steady_clock::now(); }

template <class Fn>
auto MixedVoices::WithMixer(Fn change) const {
    if (HasOutput()) {
        LockOutput();
        // The destructor unlocks after the return value is built, so a list from Voices is
        // complete before the device mixes again, and an exception from the change still releases
        // the lock.
        struct Unlock {
            const MixedVoices* self;
            ~Unlock() { self->UnlockOutput(); }
        } unlock{this};
        return change(mixer_);
    }
    CatchUp();
    return change(mixer_);
}

void MixedVoices::CatchUp() const {
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - lastCatchUp_).count();
    // Moved on even while paused, so paused time is dropped rather than caught up later.
    lastCatchUp_ = now;
    if (paused_) return;
    // The cap keeps the count within an int: 3600 s gives 158,760,000 frames, while some 13.5
    // hours would overflow it.
    const auto frames = static_cast<int>(std::min(seconds, 3600.0) * kSampleRate);
    if (frames > 0) mixer_.Advance(frames);
}

void MixedVoices::MixForTest(float* out, int frames) {
    WithMixer([&](AudioMixer& m) {
        m.Mix(out, frames);
        return 0;
    });
    // The mix moved the voices on; do not count that time twice.
    lastCatchUp_ = std::chrono::steady_clock::now();
}

VoiceId MixedVoices::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop, bool muted) {
    return WithMixer([&](AudioMixer& m) {
        // Start and mute share one lock, so the device cannot mix an unmuted first block in
        // between.
        const VoiceId v = m.Play(std::move(clip), volume, loop);
        m.SetMuted(v, muted);
        return v;
    });
}

VoiceId MixedVoices::PlayEngine(const EngineTimbre& timbre, float volume, float rpm, bool muted) {
    return WithMixer([&](AudioMixer& m) {
        const VoiceId v = m.PlayEngine(timbre, volume, rpm);
        m.SetMuted(v, muted);
        return v;
    });
}

void MixedVoices::Stop(VoiceId voice) {
    WithMixer([&](AudioMixer& m) {
        m.Stop(voice);
        return 0;
    });
}

void MixedVoices::SetVolume(VoiceId voice, float volume) {
    WithMixer([&](AudioMixer& m) {
        m.SetVolume(voice, volume);
        return 0;
    });
}

void MixedVoices::SetMuted(VoiceId voice, bool muted) {
    WithMixer([&](AudioMixer& m) {
        m.SetMuted(voice, muted);
        return 0;
    });
}

void MixedVoices::SetRpm(VoiceId voice, float rpm) {
    WithMixer([&](AudioMixer& m) {
        m.SetRpm(voice, rpm);
        return 0;
    });
}

bool MixedVoices::IsPlaying(VoiceId voice) const {
    return WithMixer([&](AudioMixer& m) { return m.IsPlaying(voice); });
}

std::vector<AudioMixer::VoiceInfo> MixedVoices::Voices() const {
    return WithMixer([&](AudioMixer& m) { return m.Voices(); });
}

void MixedVoices::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Has to run before paused_ changes, because CatchUp advances nothing once it is set.
    if (!HasOutput()) CatchUp();  // count the time before the pause, not after it
    paused_ = paused;
    if (HasOutput()) PauseOutput(paused);
    lastCatchUp_ = std::chrono::steady_clock::now();
}

}  // namespace engine
