// AudioMixer: the voices of the desktop and web sound output and the code
// that mixes them into interleaved stereo float samples. A voice plays a
// clip (once or looping) or a synthesized engine sound, at a volume that
// glides so changes never click. The sum goes through a peak limiter, so the output stays
// within -1..1 however many voices play. No device in here: the device's
// pull calls Mix, and tests call it directly.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/audio/engine_synth.h"

namespace engine {

class AudioMixer {
public:
    static constexpr int kChannels = 2;
    // Level the limiter holds peaks to.
    static constexpr float kLimiterCeiling = 0.95f;
    // Volume changes and stops glide over this long, so they never click.
    static constexpr float kVolumeGlideSeconds = 0.005f;

    explicit AudioMixer(int sampleRate = 44100);

    int SampleRate() const { return sampleRate_; }

    // A clip voice; null or empty clips give 0 (no voice).
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop);
    // An engine voice; it plays until stopped.
    VoiceId PlayEngine(const EngineTimbre& timbre, float volume, float rpm);
    // The voice fades out over the glide time; it counts as stopped at once.
    void Stop(VoiceId voice);
    void SetVolume(VoiceId voice, float volume);
    // A muted voice goes on playing (its position moves on) without a sound.
    void SetMuted(VoiceId voice, bool muted);
    void SetRpm(VoiceId voice, float rpm);
    // Playing: started, not stopped and not at the end of a one-shot clip.
    bool IsPlaying(VoiceId voice) const;
    std::size_t VoiceCount() const { return voices_.size(); }
    // What a playing voice plays, for tests and the backend's own checks.
    struct VoiceInfo {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;  // null for an engine
        bool loop = false;
        bool muted = false;
        float rpm = 0;  // engines: the "RPM" value it follows
    };
    std::vector<VoiceInfo> Voices() const;

    // Writes `frames` stereo frames (2 × frames floats) over `out`, then
    // forgets the voices that ended.
    void Mix(float* out, int frames);
    // Moves every voice on by `frames` without making a sound: keeps the
    // voices' ends right when there is no sound device.
    void Advance(int frames);

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;  // clip voices
        std::unique_ptr<EngineSynth> engine;    // engine voices
        bool loop = false;
        double position = 0;  // in clip frames
        double step = 1;      // clip frames per output frame
        float volume = 1;
        float gain = 1;       // the gain in effect, gliding to the target
        bool muted = false;
        bool stopping = false;
        bool ended = false;
    };
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    VoiceId NextId();
    // Adds one voice into `out`; marks it ended when its clip or fade is over.
    void MixVoice(Voice& v, float* out, int frames);
    void Limit(float* out, int frames);

    int sampleRate_;
    float glidePerFrame_;
    float limiterRelease_;  // per-frame factor of the limiter's recovery
    float limiterPeak_ = 0;
    std::vector<Voice> voices_;
    VoiceId lastId_ = 0;
};

}  // namespace engine
