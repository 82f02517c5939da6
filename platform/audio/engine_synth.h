// EngineSynth: the synthesized car engine sound of the mixer. A few
// slightly detuned harmonics of the firing frequency plus low-passed noise
// pulsing with the firing. The "RPM" value the game sends is its road-speed
// figure; the synth runs it through a few gears into engine revs, so pulling
// away climbs and drops through the gears and steady driving holds top gear.
// Pulling (the value rising) makes it louder and grittier, lifting off makes
// it quieter with a few exhaust pops. The voicing (EngineTimbre) comes from
// content. No device in here: it renders samples.
#pragma once

#include <cstdint>

#include "platform/audio.h"

namespace engine {

class EngineSynth {
public:
    // The "RPM" value of a standstill, and a high one (the value's soft top).
    static constexpr float kIdleRpm = 700;
    static constexpr float kFullRpm = 7500;

    EngineSynth(const EngineTimbre& timbre, float sampleRate, std::uint32_t noiseSeed = 1);

    // The "RPM" value the sound follows; `jump` skips the glide (the first
    // value of a new sound) and picks the gear at once.
    void SetRpm(float rpm, bool jump = false);
    float TargetRpm() const { return targetRpm_; }
    float CurrentRpm() const { return rpm_; }
    // Engine revs now (after the gears), and the gear (0 is first).
    float EngineRevs() const { return revs_; }
    int Gear() const { return gear_; }
    // Revs in a gear for an "RPM" value: the shape the sound follows.
    static float RevsInGear(const EngineTimbre& timbre, int gear, float rpm);
    static int GearCount(const EngineTimbre& timbre) { return static_cast<int>(timbre.gearShiftAt.size()) + 1; }
    // One mono sample, about -1..1 times the loudness (at most fullLoudness plus load).
    float Next();

private:
    float NextNoise();
    void ChooseGear();

    EngineTimbre timbre_;
    float sampleRate_;
    float rpm_ = kIdleRpm;        // the "RPM" value, gliding to the target
    float targetRpm_ = kIdleRpm;
    float revs_ = 0;              // engine revs, gliding to those of the gear
    int gear_ = 0;
    float rpmGlide_;              // one-pole coefficients per sample
    float revsGlide_;
    float loadFollow_;
    float slowRpm_ = kIdleRpm;    // a slow follower of the value: the gap is the load
    float load_ = 0;              // -1 lifting off .. 1 pulling hard
    float overrun_ = 0;           // seconds of crackle left after a lift-off
    float shiftDip_ = 0;          // 1 right after a shift, fading: the clutch's gap in the sound
    float firingPhase_ = 0;       // 0..1, drives the noise pulse and the sub-harmonic
    float subPhase_ = 0;
    std::array<float, 12> phases_{};  // two oscillators per harmonic
    float detune_;                // frequency factor between the two oscillators of a harmonic
    float noiseState_ = 0;        // low-pass memory (two poles)
    float noiseState2_ = 0;
    float noiseLowPass_ = 0;      // its coefficient, refreshed every few samples
    int noiseCutoffCountdown_ = 0;
    float popEnvelope_ = 0;       // the exhaust pop playing now
    float popState_ = 0;
    float dcState_ = 0;           // removes the offset that saturation leaves
    std::uint32_t noiseSeed_;
    float wobblePhase_ = 0;       // slow pitch wobble so steady revs still sound alive
};

}  // namespace engine
