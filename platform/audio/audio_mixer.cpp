// AudioMixer: voice bookkeeping, resampling clip playback and the limiter.
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// How fast the limiter lets the level back up after a peak.
constexpr float kLimiterReleaseSeconds = 0.25f;
}  // namespace

// The glide step is a fixed amount per frame: at 44100 Hz it is 1 / 220.5, so a change from 0 to 1
// takes about 221 frames and a change of half that size about half as long. The release factor is
// exponential: after 0.25 seconds without a new peak the follower has dropped to about 37 percent.
AudioMixer::AudioMixer(int sampleRate)
    : sampleRate_(sampleRate),
      glidePerFrame_(1.0f / (kVolumeGlideSeconds * static_cast<float>(sampleRate))),
      limiterRelease_(std::exp(-1.0f / (kLimiterReleaseSeconds * static_cast<float>(sampleRate)))) {
    // Room for a busy scene without growing inside the device callback's lock.
    voices_.reserve(64);
}

VoiceId AudioMixer::NextId() {
    // The unsigned counter wraps to 0 after its largest value, and the second increment skips it.
    if (++lastId_ == 0) ++lastId_;  // 0 means "no voice"
    return lastId_;
}

AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
    for (Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId voice) const {
    for (const Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    // Later code divides by the channel count and advances by the rate ratio, so neither may be
    // zero. The clip must also hold samples.
    if (!clip || clip->SampleCount() == 0 || clip->channels < 1 || clip->sampleRate <= 0) return 0;
    Voice v;
    v.id = NextId();
    // A 22050 Hz clip on a 44100 Hz output gets step 0.5, so each clip frame spans two output
    // frames. The rate has to be read before the clip pointer is moved away on the next line.
    v.step = static_cast<double>(clip->sampleRate) / sampleRate_;
    v.clip = std::move(clip);
    v.loop = loop;
    // Gain starts at the full volume, so the attack of a clip is not softened by a fade.
    v.volume = v.gain = std::max(0.0f, volume);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

VoiceId AudioMixer::PlayEngine(const EngineTimbre& timbre, float volume, float rpm) {
    Voice v;
    v.id = NextId();
    // Multiplying by an odd constant modulo 2^32 keeps different ids different, so each engine
    // voice hands its synthesizer a value of its own.
    v.engine = std::make_unique<EngineSynth>(timbre, static_cast<float>(sampleRate_), v.id * 2654435761u);
    v.engine->SetRpm(rpm, true);
    v.loop = true;
    v.volume = std::max(0.0f, volume);
    v.gain = 0;  // fade in: the synth starts mid-wave
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioMixer::Stop(VoiceId voice) {
    // This only sets a mark. MixVoice fades the voice and ends it, or Advance ends it at once;
    // until then it stays in voices_ and counts in VoiceCount, though IsPlaying already says no.
    if (Voice* v = Find(voice)) v->stopping = true;
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = std::max(0.0f, volume);
}

void AudioMixer::SetMuted(VoiceId voice, bool muted) {
    if (Voice* v = Find(voice)) v->muted = muted;
}

void AudioMixer::SetRpm(VoiceId voice, float rpm) {
    if (Voice* v = Find(voice); v && v->engine) v->engine->SetRpm(rpm);
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && !v->stopping && !v->ended;
}

std::vector<AudioMixer::VoiceInfo> AudioMixer::Voices() const {
    std::vector<VoiceInfo> out;
    for (const Voice& v : voices_)
        if (IsPlaying(v.id)) out.push_back({v.id, v.clip, v.loop, v.muted, v.engine ? v.engine->TargetRpm() : 0.0f});
    return out;
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames) {
    for (int i = 0; i < frames; ++i) {
        // The target is worked out again on each frame, so a change of volume, mute or stop in
        // mid-glide bends the gain from where it is. The min and max below keep a step from
        // overshooting. A muted voice still runs the rest of the loop, which moves its position
        // on.
        const float target = (v.stopping || v.muted) ? 0.0f : v.volume;
        if (v.gain < target) v.gain = std::min(target, v.gain + glidePerFrame_);
        else if (v.gain > target) v.gain = std::max(target, v.gain - glidePerFrame_);
        if (v.stopping && v.gain <= 0) {
            v.ended = true;
            return;
        }

        float left = 0, right = 0;
        if (v.engine) {
            left = right = v.engine->Next();
        } else {
            const AudioClip& c = *v.clip;
            // Length counts frames, not samples: 10 stereo samples are 5 frames.
            const auto length = static_cast<std::ptrdiff_t>(c.SampleCount() / static_cast<std::size_t>(c.channels));
            if (length == 0) {
                v.ended = true;
                return;
            }
            const auto index = static_cast<std::ptrdiff_t>(v.position);
            // Linear interpolation between neighbouring frames: position 2.25 gives index 2 and
            // frac 0.25, so the result is three quarters of frame 2 and one quarter of frame 3.
            const float frac = static_cast<float>(v.position - static_cast<double>(index));
            // The frame after the last is the first for a loop, silence for a one-shot.
            const std::ptrdiff_t next = index + 1 < length ? index + 1 : (v.loop ? 0 : -1);
            auto sample = [&](std::ptrdiff_t frame, int channel) {
                if (frame < 0) return 0.0f;
                // Limiting the channel lets a mono clip feed its one channel to both sides;
                // channels past the second are not read.
                return c.Sample(static_cast<std::size_t>(frame * c.channels + std::min(channel, c.channels - 1)));
            };
            left = sample(index, 0) + (sample(next, 0) - sample(index, 0)) * frac;
            right = sample(index, 1) + (sample(next, 1) - sample(index, 1)) * frac;
            // A broken clip (NaN, infinity) falls silent instead of silencing the mix.
            if (!std::isfinite(left)) left = 0;
            if (!std::isfinite(right)) right = 0;
            v.position += v.step;
            if (v.position >= static_cast<double>(length)) {
                if (v.loop) {
                    // The remainder keeps the fraction, so the loop stays in time: with 100 frames
                    // and step 0.5, position 99.7 becomes 100.2 and then 0.2. It also copes with a
                    // step longer than the clip.
                    v.position = std::fmod(v.position, static_cast<double>(length));
                } else {
                    // The return skips the shared output lines below, so the last frame is added
                    // here.
                    out[2 * i] += left * v.gain;
                    out[2 * i + 1] += right * v.gain;
                    v.ended = true;
                    return;
                }
            }
        }
        out[2 * i] += left * v.gain;
        out[2 * i + 1] += right * v.gain;
    }
}

void AudioMixer::Limit(float* out, int frames) {
    // A peak follower that reacts at once and recovers slowly; the gain holds
    // the follower at the ceiling, so no sample of a frame exceeds it.
    for (int i = 0; i < frames; ++i) {
        // Huge values can still sum to infinity; that must not poison the limiter's memory.
        for (int ch = 0; ch < 2; ++ch)
            if (!std::isfinite(out[2 * i + ch])) out[2 * i + ch] = 0.0f;
        const float peak = std::max(std::fabs(out[2 * i]), std::fabs(out[2 * i + 1]));
        // A louder frame raises the follower at once, while a quieter one lets it sink by the
        // release factor. Frames after a peak therefore stay turned down for a while.
        limiterPeak_ = std::max(peak, limiterPeak_ * limiterRelease_);
        if (limiterPeak_ > kLimiterCeiling) {
            // Both channels share one gain, which keeps the stereo balance. A follower at 1.9
            // gives 0.95 / 1.9 = 0.5.
            const float gain = kLimiterCeiling / limiterPeak_;
            out[2 * i] *= gain;
            out[2 * i + 1] *= gain;
        }
        // Last guard against rounding at the ceiling.
        out[2 * i] = std::clamp(out[2 * i], -1.0f, 1.0f);
        out[2 * i + 1] = std::clamp(out[2 * i + 1], -1.0f, 1.0f);
    }
}

void AudioMixer::Mix(float* out, int frames) {
    // Voices add to the buffer, so it has to start from silence.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kChannels, 0.0f);
    for (Voice& v : voices_)
        if (!v.ended) MixVoice(v, out, frames);
    Limit(out, frames);
    // Ended voices are removed only after the loop, since erasing inside it would shift the
    // elements being walked.
    std::erase_if(voices_, [](const Voice& v) { return v.ended; });
}

void AudioMixer::Advance(int frames) {
    for (Voice& v : voices_) {
        // Without sound there is nothing to fade, so a stopped voice ends here whatever its gain.
        if (v.stopping) v.ended = true;
        // Engines have no clip and no end of their own; they are left untouched until stopped.
        if (v.ended || v.engine) continue;
        const auto length = static_cast<double>(v.clip->SampleCount() / static_cast<std::size_t>(v.clip->channels));
        // A whole block is one jump: a one-shot of 1000 frames at step 0.5 is over after
        // Advance(2000).
        v.position += v.step * frames;
        if (v.position >= length) {
            if (v.loop) v.position = std::fmod(v.position, length);
            else v.ended = true;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.ended; });
}

}  // namespace engine
