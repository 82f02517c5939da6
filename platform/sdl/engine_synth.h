// EngineSynth: the synthesized car engine sound of the desktop mixer. A few
// slightly detuned harmonics of the firing frequency plus low-passed noise
// pulsing with the firing, whose pitch and loudness follow the "RPM"
// parameter smoothly. Three tiers of timbre: a buzzy small four-cylinder, a
// smoother six and a deep, loping eight. No SDL in here: it renders samples.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

struct EngineTimbre {
    float firingsPerRevolution = 2;       // cylinders / 2 for a four-stroke engine
    std::array<float, 6> harmonics{};     // amplitude of harmonic 1..6 of the firing frequency
    float detuneCents = 6;                // each harmonic is a pair of oscillators this far apart
    float subHarmonic = 0;                // amplitude at half the firing frequency (uneven firing)
    float noise = 0.1f;                   // amplitude of the combustion noise
    float noiseCutoffHz = 300;            // noise low-pass at idle ...
    float noiseCutoffPerRpmHz = 0.25f;    // ... rising with RPM
    float drive = 1.5f;                   // soft saturation: more is grittier
    float idleLoudness = 0.30f;           // output level at idle RPM ...
    float fullLoudness = 0.55f;           // ... and at full RPM
};

// The voicing of tier 1, 2 or 3 (others clamp to the nearest).
const EngineTimbre& EngineTimbreForTier(int tier);

class EngineSynth {
public:
    static constexpr float kIdleRpm = 700;
    static constexpr float kFullRpm = 7500;

    EngineSynth(const EngineTimbre& timbre, float sampleRate, std::uint32_t noiseSeed = 1);

    // The RPM the sound glides to; `jump` skips the glide (the first value of a new sound).
    void SetRpm(float rpm, bool jump = false);
    float TargetRpm() const { return targetRpm_; }
    float CurrentRpm() const { return rpm_; }
    // One mono sample, about -fullLoudness..fullLoudness.
    float Next();

private:
    float NextNoise();

    EngineTimbre timbre_;
    float sampleRate_;
    float rpm_ = kIdleRpm;
    float targetRpm_ = kIdleRpm;
    float rpmGlide_;                       // one-pole coefficient per sample
    float firingPhase_ = 0;                // 0..1, drives the noise pulse and the sub-harmonic
    float subPhase_ = 0;
    std::array<float, 12> phases_{};       // two oscillators per harmonic
    float noiseState_ = 0;                 // low-pass memory
    std::uint32_t noiseSeed_;
    float wobblePhase_ = 0;                // slow pitch wobble so a steady RPM still sounds alive
};

}  // namespace engine
