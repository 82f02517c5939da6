// Small building blocks for the sounds and music synthesized at start-up:
// oscillators without harsh aliasing, one-pole filters, a noise source,
// envelopes, and a stereo buffer that wraps around so a music loop's last
// notes ring on into its first bars and the loop joins without a seam.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace sound {

inline constexpr float kTwoPi = 6.28318530717958647692f;

// Frequency of a MIDI note number (69 is A4 at 440 Hz).
inline float MidiHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

// Deterministic white noise, -1..1: the same sound on every run.
class Noise {
public:
    explicit Noise(std::uint32_t seed = 1) : state_(seed ? seed : 1) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) * (2.0f / 4294967296.0f) - 1.0f;
    }

private:
    std::uint32_t state_;
};

// A one-pole low-pass; the high-pass is what the low-pass leaves out.
class OnePole {
public:
    void SetCutoff(float hz, float rate) {
        const float c = kTwoPi * hz / rate;
        coefficient_ = c > 1.0f ? 1.0f : c;  // close to 1 - exp(-c) below a quarter of the rate
    }
    float LowPass(float x) { return state_ += (x - state_) * coefficient_; }
    float HighPass(float x) { return x - LowPass(x); }

private:
    float coefficient_ = 1;
    float state_ = 0;
};

// The correction that takes the click out of a saw's jump (polyBLEP).
inline float BandLimitStep(float phase, float increment) {
    if (phase < increment) {
        const float t = phase / increment;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - increment) {
        const float t = (phase - 1.0f) / increment;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// A band-limited sawtooth and pulse; `phase` runs 0..1 and is advanced.
// Increments stay below 1 (a tone below the sample rate), so a phase wraps
// with one subtraction.
inline void Advance(float& phase, float increment) {
    phase += increment;
    if (phase >= 1.0f) phase -= 1.0f;
}
inline float Saw(float& phase, float increment) {
    Advance(phase, increment);
    return 2.0f * phase - 1.0f - BandLimitStep(phase, increment);
}
inline float Pulse(float& phase, float increment, float width = 0.5f) {
    Advance(phase, increment);
    float shifted = phase + (1.0f - width);
    if (shifted >= 1.0f) shifted -= 1.0f;
    const float a = 2.0f * phase - 1.0f - BandLimitStep(phase, increment);
    const float b = 2.0f * shifted - 1.0f - BandLimitStep(shifted, increment);
    return 0.5f * (a - b) + (2.0f * width - 1.0f) * 0.5f;
}
// sin(2π × turn) for a turn of 0..1, within about 0.001: a refined
// parabola, much cheaper than the library's sine for a sample-rate loop.
inline float SinTurn(float turn) {
    const float x = turn - 0.5f;  // sin(2π(x + 0.5)) = -sin(2πx), x in -0.5..0.5
    float y = 8.0f * x - 16.0f * x * std::fabs(x);
    y = 0.225f * (y * std::fabs(y) - y) + y;
    return -y;
}
inline float Sine(float& phase, float increment) {
    Advance(phase, increment);
    return SinTurn(phase);
}

// A linear rise over `attack` seconds, then an exponential fall with time constant `decay`.
inline float Pluck(float t, float attack, float decay) {
    const float rise = attack > 0 && t < attack ? t / attack : 1.0f;
    return rise * std::exp(-(t > attack ? t - attack : 0.0f) / decay);
}

// The same shape sample by sample: one multiply a sample instead of an exp.
class PluckEnvelope {
public:
    PluckEnvelope(float attack, float decay, float rate)
        : riseStep_(attack > 0 ? 1.0f / (attack * rate) : 1.0f), fall_(std::exp(-1.0f / (decay * rate))) {}
    float Next() {
        const float now = value_;
        if (rising_) {
            value_ += riseStep_;
            if (value_ >= 1.0f) {
                value_ = 1.0f;
                rising_ = false;
            }
        } else {
            value_ *= fall_;
        }
        return now;
    }

private:
    float riseStep_, fall_;
    float value_ = 0;
    bool rising_ = true;
};

// A value that falls exponentially from `start` toward 0: one multiply a sample.
class Decay {
public:
    Decay(float start, float timeConstant, float rate) : value_(start), factor_(std::exp(-1.0f / (timeConstant * rate))) {}
    float Next() {
        const float now = value_;
        value_ *= factor_;
        return now;
    }

private:
    float value_, factor_;
};

// Stereo samples that wrap around at the end: whatever is added past the
// last frame comes in at the start, as it would when the loop plays again.
class LoopBuffer {
public:
    LoopBuffer(int sampleRate, std::size_t frames) : rate_(sampleRate), frames_(frames), samples_(frames * 2, 0.0f) {}
    int Rate() const { return rate_; }
    std::size_t Frames() const { return frames_; }
    // `frame` may run up to twice the length (a note that starts inside the
    // loop and rings past its end); a wrap is one compare, not a division.
    void Add(std::size_t frame, float left, float right) {
        if (frame >= frames_) frame = frame % frames_;
        samples_[frame * 2] += left;
        samples_[frame * 2 + 1] += right;
    }
    float Left(std::size_t frame) const { return samples_[Wrap(frame) * 2]; }
    float Right(std::size_t frame) const { return samples_[Wrap(frame) * 2 + 1]; }
    std::size_t Wrap(std::size_t frame) const { return frame < frames_ ? frame : frame % frames_; }
    std::vector<float>& Samples() { return samples_; }
    // Gives the samples' memory back once the buffer has been mixed down.
    void Release() {
        samples_ = {};
        frames_ = 0;
    }
    // Adds `other` (the same length) times `gain`.
    void Mix(const LoopBuffer& other, float gain) {
        for (std::size_t i = 0; i < samples_.size(); ++i) samples_[i] += other.samples_[i] * gain;
    }

private:
    int rate_;
    std::size_t frames_;
    std::vector<float> samples_;
};

// One channel that wraps around at the end, as LoopBuffer does: for a part
// that is the same on both sides (half the memory of a stereo buffer).
class MonoLoopBuffer {
public:
    MonoLoopBuffer(int sampleRate, std::size_t frames) : rate_(sampleRate), frames_(frames), samples_(frames, 0.0f) {}
    int Rate() const { return rate_; }
    std::size_t Frames() const { return frames_; }
    void Add(std::size_t frame, float sample) { samples_[Wrap(frame)] += sample; }
    float At(std::size_t frame) const { return samples_[Wrap(frame)]; }
    std::size_t Wrap(std::size_t frame) const { return frame < frames_ ? frame : frame % frames_; }
    void Release() {
        samples_ = {};
        frames_ = 0;
    }

private:
    int rate_;
    std::size_t frames_;
    std::vector<float> samples_;
};

// Left and right gains for a pan of -1 (left) .. 1 (right), equal power.
struct Pan {
    float left, right;
};
inline Pan PanGains(float pan) {
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    return {std::cos(angle) * 1.41421356f, std::sin(angle) * 1.41421356f};  // 1 and 1 in the middle
}

// Scales the samples so the largest one is `peak` (silence stays silence).
void NormalizePeak(std::vector<float>& samples, float peak);
// Subtracts each channel's mean, so the sound carries no offset.
void RemoveOffset(std::vector<float>& samples, int channels);
// The largest absolute sample.
float Peak(const std::vector<float>& samples);
// Root mean square over all samples.
float Rms(const std::vector<float>& samples);

// A clip made of the samples.
std::shared_ptr<engine::AudioClip> MakeClip(std::string name, int sampleRate, int channels,
                                            std::vector<float> samples);

}  // namespace sound
