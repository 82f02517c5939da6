// EngineSynth: additive engine tone plus pulsed noise, following RPM.
#include "platform/sdl/engine_synth.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
// Time the pitch takes to cover most of a change: quick enough for a gear
// change, slow enough that a per-frame RPM value does not step audibly.
constexpr float kRpmGlideSeconds = 0.08f;
constexpr float kWobbleHz = 3.1f;
constexpr float kWobbleDepth = 0.004f;  // fraction of the pitch

constexpr EngineTimbre kTiers[3] = {
    // Small four-cylinder: bright odd harmonics, buzzy, a lot of intake noise.
    {2, {1.00f, 0.55f, 0.45f, 0.30f, 0.22f, 0.15f}, 8, 0.00f, 0.16f, 500, 0.35f, 2.2f, 0.28f, 0.50f},
    // Six-cylinder: rounder, fewer high harmonics, smoother noise.
    {3, {1.00f, 0.60f, 0.30f, 0.18f, 0.10f, 0.06f}, 5, 0.10f, 0.10f, 350, 0.25f, 1.6f, 0.30f, 0.55f},
    // Big eight-cylinder: heavy fundamental, uneven firing lope, dark rumble.
    {4, {1.00f, 0.75f, 0.35f, 0.20f, 0.08f, 0.04f}, 4, 0.45f, 0.12f, 220, 0.15f, 1.8f, 0.34f, 0.60f},
};

}  // namespace

const EngineTimbre& EngineTimbreForTier(int tier) {
    return kTiers[std::clamp(tier, 1, 3) - 1];
}

EngineSynth::EngineSynth(const EngineTimbre& timbre, float sampleRate, std::uint32_t noiseSeed)
    : timbre_(timbre),
      sampleRate_(sampleRate),
      rpmGlide_(1.0f - std::exp(-1.0f / (kRpmGlideSeconds * sampleRate))),
      noiseSeed_(noiseSeed ? noiseSeed : 1) {}

void EngineSynth::SetRpm(float rpm, bool jump) {
    // Negative or absurd values (a car rolling backwards) still sound like an engine.
    targetRpm_ = std::clamp(std::isfinite(rpm) ? rpm : kIdleRpm, kIdleRpm * 0.5f, kFullRpm * 1.3f);
    if (jump) rpm_ = targetRpm_;
}

float EngineSynth::NextNoise() {
    // xorshift32: cheap, allocation-free, the same sound for the same seed.
    noiseSeed_ ^= noiseSeed_ << 13;
    noiseSeed_ ^= noiseSeed_ >> 17;
    noiseSeed_ ^= noiseSeed_ << 5;
    return static_cast<float>(noiseSeed_) * (2.0f / 4294967296.0f) - 1.0f;
}

float EngineSynth::Next() {
    rpm_ += (targetRpm_ - rpm_) * rpmGlide_;

    wobblePhase_ += kWobbleHz / sampleRate_;
    if (wobblePhase_ >= 1) wobblePhase_ -= 1;
    const float wobble = 1.0f + kWobbleDepth * std::sin(kTwoPi * wobblePhase_);
    const float firingHz = rpm_ / 60.0f * timbre_.firingsPerRevolution * wobble;

    // Harmonics, each a pair detuned up and down for a thick, beating tone.
    const float detune = std::exp2(timbre_.detuneCents / 1200.0f);
    const float nyquist = sampleRate_ * 0.45f;
    float tone = 0;
    float weight = 0;
    for (std::size_t h = 0; h < timbre_.harmonics.size(); ++h) {
        const float amp = timbre_.harmonics[h];
        weight += amp;
        const float hz = firingHz * static_cast<float>(h + 1);
        if (amp <= 0 || hz * detune >= nyquist) continue;
        for (int side = 0; side < 2; ++side) {
            float& phase = phases_[h * 2 + side];
            phase += (side ? hz * detune : hz / detune) / sampleRate_;
            phase -= std::floor(phase);
            tone += 0.5f * amp * std::sin(kTwoPi * phase);
        }
    }
    if (weight > 0) tone /= weight;

    firingPhase_ += firingHz / sampleRate_;
    firingPhase_ -= std::floor(firingPhase_);
    subPhase_ += 0.5f * firingHz / sampleRate_;
    subPhase_ -= std::floor(subPhase_);
    tone += timbre_.subHarmonic * std::sin(kTwoPi * subPhase_);

    // Combustion noise: low-passed, louder on each firing pulse.
    const float cutoff = timbre_.noiseCutoffHz + timbre_.noiseCutoffPerRpmHz * rpm_;
    const float lowPass = 1.0f - std::exp(-kTwoPi * cutoff / sampleRate_);
    noiseState_ += (NextNoise() - noiseState_) * lowPass;
    const float pulse = 0.5f + 0.5f * std::cos(kTwoPi * firingPhase_);
    const float noise = timbre_.noise * noiseState_ * (0.4f + 0.6f * pulse) * 3.0f;

    // Soft saturation gives grit and keeps the level bounded, then loudness follows RPM.
    const float driven = std::tanh(timbre_.drive * (tone + noise)) / std::tanh(timbre_.drive);
    const float load = std::clamp((rpm_ - kIdleRpm) / (kFullRpm - kIdleRpm), 0.0f, 1.0f);
    const float loudness = timbre_.idleLoudness + (timbre_.fullLoudness - timbre_.idleLoudness) * std::sqrt(load);
    return driven * loudness;
}

}  // namespace engine
