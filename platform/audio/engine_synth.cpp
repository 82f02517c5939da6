// EngineSynth: additive engine tone plus pulsed noise, through gears, with
// load and exhaust pops on a lift-off.
#include "platform/audio/engine_synth.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
// Time the "RPM" value takes to cover most of a change: slow enough that a
// per-frame value does not step audibly.
constexpr float kRpmGlideSeconds = 0.08f;
// Time the revs take to fall or climb to the next gear's: a quick shift.
constexpr float kRevsGlideSeconds = 0.07f;
// The load is the gap between the value and a follower this slow ...
constexpr float kLoadFollowSeconds = 0.25f;
// ... measured against this gap for full load.
constexpr float kFullLoadGap = 150;
// A gear shifts down a little below where it shifted up, so a speed that
// sits at a shift point does not hunt between two gears.
constexpr float kDownshiftFraction = 0.9f;
constexpr float kShiftDipSeconds = 0.09f;
constexpr float kShiftDipDepth = 0.35f;
// Lifting off harder than this starts the crackle, which lasts this long.
constexpr float kLiftOffLoad = -0.3f;
constexpr float kOverrunSeconds = 0.7f;
constexpr float kPopSeconds = 0.006f;
constexpr float kRevLimitFraction = 1.25f;  // of the shift revs
constexpr float kDcCutHz = 12;
constexpr int kNoiseCutoffEverySamples = 32;
constexpr float kWobbleHz = 3.1f;
constexpr float kWobbleDepth = 0.004f;  // fraction of the pitch

float Coefficient(float seconds, float sampleRate) { return 1.0f - std::exp(-1.0f / (seconds * sampleRate)); }

// sin(2π × turn) for a turn of 0..1, within about 0.001 (a refined
// parabola): a dozen of these run every sample on the audio thread, where
// the library's sine would cost several times as much.
float SinTurn(float turn) {
    const float x = turn - 0.5f;
    float y = 8.0f * x - 16.0f * x * std::fabs(x);
    y = 0.225f * (y * std::fabs(y) - y) + y;
    return -y;
}

// Moves a phase of 0..1 on by less than a turn.
void Advance(float& phase, float turns) {
    phase += turns;
    if (phase >= 1.0f) phase -= 1.0f;
}

}  // namespace

EngineSynth::EngineSynth(const EngineTimbre& timbre, float sampleRate, std::uint32_t noiseSeed)
    : timbre_(timbre),
      sampleRate_(sampleRate),
      revs_(timbre.idleRevs),
      rpmGlide_(Coefficient(kRpmGlideSeconds, sampleRate)),
      revsGlide_(Coefficient(kRevsGlideSeconds, sampleRate)),
      loadFollow_(Coefficient(kLoadFollowSeconds, sampleRate)),
      detune_(std::exp2(timbre.detuneCents / 1200.0f)),
      noiseSeed_(noiseSeed ? noiseSeed : 1) {}

float EngineSynth::RevsInGear(const EngineTimbre& timbre, int gear, float rpm) {
    const float above = std::max(0.0f, rpm - kIdleRpm);
    const int lastShift = static_cast<int>(timbre.gearShiftAt.size());
    float perUnit = timbre.topGearRevsPerUnit;
    if (gear < lastShift) {
        const float span = std::max(1.0f, timbre.gearShiftAt[static_cast<std::size_t>(std::max(gear, 0))] - kIdleRpm);
        perUnit = (timbre.shiftRevs - timbre.idleRevs) / span;
    }
    return std::min(timbre.idleRevs + above * perUnit, timbre.shiftRevs * kRevLimitFraction);
}

void EngineSynth::ChooseGear() {
    const int last = GearCount(timbre_) - 1;
    const int before = gear_;
    while (gear_ < last && rpm_ > timbre_.gearShiftAt[static_cast<std::size_t>(gear_)]) ++gear_;
    while (gear_ > 0 && rpm_ < timbre_.gearShiftAt[static_cast<std::size_t>(gear_ - 1)] * kDownshiftFraction) --gear_;
    if (gear_ != before) shiftDip_ = 1;
}

void EngineSynth::SetRpm(float rpm, bool jump) {
    // Negative or absurd values (a car rolling backwards) still sound like an engine.
    targetRpm_ = std::clamp(std::isfinite(rpm) ? rpm : kIdleRpm, kIdleRpm * 0.5f, kFullRpm * 1.3f);
    if (!jump) return;
    rpm_ = slowRpm_ = targetRpm_;
    ChooseGear();
    shiftDip_ = 0;
    revs_ = RevsInGear(timbre_, gear_, rpm_);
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
    ChooseGear();
    revs_ += (RevsInGear(timbre_, gear_, rpm_) - revs_) * revsGlide_;

    // Load from how fast the value moves: pulling ahead of a slow follower
    // is acceleration, falling behind it is a lift-off.
    slowRpm_ += (rpm_ - slowRpm_) * loadFollow_;
    load_ = std::clamp((targetRpm_ - slowRpm_) / kFullLoadGap, -1.0f, 1.0f);
    if (load_ < kLiftOffLoad) overrun_ = kOverrunSeconds;
    const float dt = 1.0f / sampleRate_;
    overrun_ = std::max(0.0f, overrun_ - dt);
    shiftDip_ = std::max(0.0f, shiftDip_ - dt / kShiftDipSeconds);

    Advance(wobblePhase_, kWobbleHz * dt);
    const float wobble = 1.0f + kWobbleDepth * SinTurn(wobblePhase_);
    const float firingHz = revs_ / 60.0f * timbre_.firingsPerRevolution * wobble;

    // Harmonics, each a pair detuned up and down for a thick, beating tone.
    // Under load the upper harmonics come forward.
    const float detune = detune_;
    const float nyquist = sampleRate_ * 0.45f;
    const float pull = std::max(load_, 0.0f);
    float tone = 0;
    float weight = 0;
    for (std::size_t h = 0; h < timbre_.harmonics.size(); ++h) {
        const float amp = timbre_.harmonics[h] * (h == 0 ? 1.0f : 1.0f + 0.4f * pull);
        weight += timbre_.harmonics[h];
        const float hz = firingHz * static_cast<float>(h + 1);
        if (amp <= 0 || hz * detune >= nyquist) continue;
        for (int side = 0; side < 2; ++side) {
            float& phase = phases_[h * 2 + side];
            Advance(phase, (side ? hz * detune : hz / detune) * dt);
            tone += 0.5f * amp * SinTurn(phase);
        }
    }
    if (weight > 0) tone /= weight;

    Advance(firingPhase_, firingHz * dt);
    Advance(subPhase_, 0.5f * firingHz * dt);
    tone += timbre_.subHarmonic * SinTurn(subPhase_);

    // Combustion noise: low-passed, louder on each firing pulse.
    // The cutoff moves slowly with the revs: recomputing it every few
    // samples is as good and spares an exponential per sample.
    if (noiseCutoffCountdown_-- <= 0) {
        const float cutoff = timbre_.noiseCutoffHz + timbre_.noiseCutoffPerRpmHz * revs_;
        noiseLowPass_ = 1.0f - std::exp(-kTwoPi * cutoff * dt);
        noiseCutoffCountdown_ = kNoiseCutoffEverySamples;
    }
    const float white = NextNoise();
    noiseState_ += (white - noiseState_) * noiseLowPass_;
    noiseState2_ += (noiseState_ - noiseState2_) * noiseLowPass_;  // a second pole: a rumble, not a hiss
    float quarterOn = firingPhase_ + 0.25f;  // cos is sin a quarter turn on
    if (quarterOn >= 1.0f) quarterOn -= 1.0f;
    const float pulse = 0.5f + 0.5f * SinTurn(quarterOn);
    const float noise = timbre_.noise * noiseState2_ * (0.4f + 0.6f * pulse) * 4.0f;

    // Soft saturation gives grit and keeps the level bounded; loudness
    // follows the revs, the load and the clutch's gap at a shift.
    const float drive = timbre_.drive * (1.0f + timbre_.loadDrive * load_);
    const float driven = std::tanh(drive * (tone + noise)) / std::tanh(std::max(drive, 0.1f));
    const float span = std::max(1.0f, timbre_.shiftRevs * 1.1f - timbre_.idleRevs);
    const float rise = std::clamp((revs_ - timbre_.idleRevs) / span, 0.0f, 1.0f);
    float loudness = timbre_.idleLoudness + (timbre_.fullLoudness - timbre_.idleLoudness) * std::sqrt(rise);
    loudness *= (1.0f + timbre_.loadLoudness * load_) * (1.0f - kShiftDipDepth * shiftDip_);

    // Exhaust pops: while the crackle lasts, unburnt fuel bangs at random,
    // more often right after the lift-off.
    const float popChance = timbre_.cracklePerSecond * (overrun_ / kOverrunSeconds) * dt;
    if (popChance > 0 && (NextNoise() * 0.5f + 0.5f) < popChance)
        popEnvelope_ = timbre_.crackleLevel * (0.5f + 0.25f * (NextNoise() + 1.0f));
    popEnvelope_ *= 1.0f - dt / kPopSeconds;
    popState_ += (white - popState_) * 0.5f;  // a darker, fuller bang than raw noise
    const float pop = popEnvelope_ * popState_ * 1.6f;

    const float out = std::clamp(driven * loudness + pop * timbre_.fullLoudness, -1.0f, 1.0f);
    dcState_ += (out - dcState_) * (kTwoPi * kDcCutHz * dt);
    return out - dcState_;
}

}  // namespace engine
