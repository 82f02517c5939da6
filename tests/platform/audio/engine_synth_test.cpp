// The synthesized engine of each tier and the whole mix, checked by
// analysis: levels and offset across the revs, the pitch following the
// "RPM" value through the gears, the crackle after a lift-off only, and the
// music, an engine and the loudest effects played together staying under
// the mixer's limiter.
//
// Setting NL_SOUND_DUMP_DIR writes a four-second pull-away and lift-off of
// each tier there as a WAV file.
#include "platform/audio/engine_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/music_loops.h"
#include "content/run_template.h"
#include "content/sound_effects.h"
#include "content/sound_engine_tiers.h"
#include "platform/log.h"
#include "platform/audio/audio_mixer.h"
#include "platform/sdl/sdl_audio.h"

namespace {

constexpr float kRate = 44100;

std::vector<float> Render(engine::EngineSynth& synth, float seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
    for (float& s : out) s = synth.Next();
    return out;
}

std::vector<float> Steady(int tier, float rpm, float seconds = 0.5f) {
    engine::EngineSynth synth(sound::EngineTimbreForTier(tier), kRate, 7);
    synth.SetRpm(rpm, true);
    Render(synth, 0.3f);  // past the first glide and the offset filter's start
    return Render(synth, seconds);
}

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}
float Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return static_cast<float>(std::sqrt(sum / s.size()));
}
double Mean(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += v;
    return sum / s.size();
}

// Energy of the signal at one frequency (Goertzel).
double EnergyAt(const std::vector<float>& s, double hz) {
    const double w = 2 * 3.14159265358979 * hz / kRate;
    const double c = 2 * std::cos(w);
    double a = 0, b = 0;
    for (float v : s) {
        const double n = v + c * a - b;
        b = a;
        a = n;
    }
    return a * a + b * b - c * a * b;
}

void DumpIfAsked(const std::string& name, const std::vector<float>& mono) {
    const char* dir = std::getenv("NL_SOUND_DUMP_DIR");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    std::ofstream f(std::filesystem::path(dir) / (name + ".wav"), std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(mono.size() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(88200);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (float s : mono) {
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        f.write(reinterpret_cast<const char*>(&v), 2);
    }
}

}  // namespace

TEST(EngineSynth, EveryTierStaysInRangeWithoutOffsetAcrossTheRevs) {
    const float rpms[] = {350, 700, 1400, 2500, 3500, 5000, 7000, 9700};
    for (int tier = 1; tier <= 3; ++tier)
        for (float rpm : rpms) {
            SCOPED_TRACE("tier " + std::to_string(tier) + " at " + std::to_string(rpm));
            const auto s = Steady(tier, rpm);
            EXPECT_LT(Peak(s), 1.0f);
            EXPECT_GT(Rms(s), 0.05f) << "audible";
            EXPECT_LT(Rms(s), 0.6f);
            EXPECT_LT(std::fabs(Mean(s)), 0.01);
        }
}

TEST(EngineSynth, RevsClimbThroughEachGearAndDropAtEveryShift) {
    for (int tier = 1; tier <= 3; ++tier) {
        const engine::EngineTimbre& t = sound::EngineTimbreForTier(tier);
        SCOPED_TRACE("tier " + std::to_string(tier));
        const int gears = engine::EngineSynth::GearCount(t);
        for (int g = 0; g < gears; ++g) {
            const float from = g == 0 ? engine::EngineSynth::kIdleRpm : t.gearShiftAt[static_cast<std::size_t>(g - 1)];
            const float to = g + 1 < gears ? t.gearShiftAt[static_cast<std::size_t>(g)] : 7000.0f;
            EXPECT_LT(engine::EngineSynth::RevsInGear(t, g, from + 50), engine::EngineSynth::RevsInGear(t, g, to - 50));
            if (g + 1 < gears) {
                EXPECT_GT(engine::EngineSynth::RevsInGear(t, g, to), engine::EngineSynth::RevsInGear(t, g + 1, to) + 1000)
                    << "a shift up drops the revs";
            }
        }

        // Pulling away: the value rising steadily from a standstill goes
        // through every gear, and the revs fall back at each shift.
        engine::EngineSynth synth(t, kRate, 3);
        synth.SetRpm(engine::EngineSynth::kIdleRpm, true);
        int drops = 0;
        float previous = synth.EngineRevs();
        float peakInGear = previous;
        int gear = synth.Gear();
        for (int frame = 0; frame < 4 * 60; ++frame) {
            synth.SetRpm(700 + 3800.0f * static_cast<float>(frame) / 240.0f);
            for (int i = 0; i < 735; ++i) synth.Next();
            peakInGear = std::max(peakInGear, synth.EngineRevs());
            if (synth.Gear() != gear) {
                gear = synth.Gear();
                peakInGear = synth.EngineRevs();
            }
            if (synth.EngineRevs() < previous - 300) ++drops;
            previous = synth.EngineRevs();
        }
        EXPECT_EQ(synth.Gear(), gears - 1);
        EXPECT_GE(drops, gears - 1);
    }
}

TEST(EngineSynth, TheFundamentalFollowsTheRevsInTopGear) {
    for (int tier = 1; tier <= 3; ++tier) {
        const engine::EngineTimbre& t = sound::EngineTimbreForTier(tier);
        SCOPED_TRACE("tier " + std::to_string(tier));
        double lastHz = 0;
        for (float rpm : {3500.0f, 4500.0f, 6000.0f}) {
            const int top = engine::EngineSynth::GearCount(t) - 1;
            const double hz = engine::EngineSynth::RevsInGear(t, top, rpm) / 60.0 * t.firingsPerRevolution;
            EXPECT_GT(hz, lastHz);
            lastHz = hz;
            // The firing frequency stands out against frequencies a little off it.
            const auto s = Steady(tier, rpm, 1.0f);
            const double at = EnergyAt(s, hz);
            EXPECT_GT(at, 4 * EnergyAt(s, hz * 0.8)) << rpm;
            EXPECT_GT(at, 4 * EnergyAt(s, hz * 1.25)) << rpm;
        }
    }
}

TEST(EngineSynth, PullingIsLouderThanCruisingAndLiftingOffQuieter) {
    for (int tier = 1; tier <= 3; ++tier) {
        SCOPED_TRACE("tier " + std::to_string(tier));
        engine::EngineTimbre quiet = sound::EngineTimbreForTier(tier);
        quiet.cracklePerSecond = 0;  // the pops would hide the level of the tone
        // Ending at the same revs in top gear: held there, climbing to them
        // (lower revs on the way, yet louder) and falling to them (higher, yet quieter).
        auto level = [&](float from, float to) {
            engine::EngineSynth synth(quiet, kRate, 2);
            synth.SetRpm(from, true);
            Render(synth, 0.3f);
            std::vector<float> around;
            for (int frame = 0; frame < 30; ++frame) {
                synth.SetRpm(from + (to - from) * static_cast<float>(frame + 1) / 30.0f);
                const auto part = Render(synth, 1.0f / 60.0f);
                if (frame >= 20) around.insert(around.end(), part.begin(), part.end());
            }
            return Rms(around);
        };
        const float cruising = level(4600, 4600);
        EXPECT_GT(level(4000, 4600), cruising * 1.05f);
        EXPECT_LT(level(5200, 4600), cruising * 0.95f);
    }
}

TEST(EngineSynth, ExhaustCrackleOnlyAfterALiftOff) {
    for (int tier = 1; tier <= 3; ++tier) {
        SCOPED_TRACE("tier " + std::to_string(tier));
        engine::EngineTimbre quiet = sound::EngineTimbreForTier(tier);
        quiet.cracklePerSecond = 0;
        engine::EngineSynth with(sound::EngineTimbreForTier(tier), kRate, 9);
        engine::EngineSynth without(quiet, kRate, 9);
        auto both = [&](float rpm, float seconds) {
            with.SetRpm(rpm);
            without.SetRpm(rpm);
            std::vector<float> difference(static_cast<std::size_t>(seconds * kRate));
            for (float& d : difference) d = with.Next() - without.Next();
            return difference;
        };
        with.SetRpm(4500, true);
        without.SetRpm(4500, true);
        EXPECT_EQ(Peak(both(4500, 1.0f)), 0.0f) << "no pops while cruising";
        EXPECT_EQ(Peak(both(6000, 0.5f)), 0.0f) << "nor while pulling";
        const auto liftOff = both(3200, 0.8f);
        EXPECT_GT(Peak(liftOff), 0.05f) << "pops after the lift-off";
    }
}

TEST(EngineSynth, WriteASoundOfEachTierWhenAsked) {
    for (int tier = 1; tier <= 3; ++tier) {
        engine::EngineSynth synth(sound::EngineTimbreForTier(tier), kRate, 5);
        synth.SetRpm(700, true);
        std::vector<float> out;
        for (int frame = 0; frame < 6 * 60; ++frame) {
            // Pull away for 3 s, cruise, a nitro burst, then lift off back to cruise.
            float rpm = frame < 180 ? 700 + 2800.0f * frame / 180.0f : 3500;
            if (frame >= 230 && frame < 290) rpm = 3500 + 1500.0f * std::min(1.0f, (frame - 230) / 20.0f);
            synth.SetRpm(rpm);
            for (int i = 0; i < 735; ++i) out.push_back(synth.Next());
        }
        EXPECT_LT(Peak(out), 1.0f);
        DumpIfAsked("engine_tier" + std::to_string(tier), out);
    }
}

// ---- The whole mix ----

// The run's music, its engine (at the event volumes the run template
// defines, pulling hard at high revs) and the loudest effect at once sum to
// less than the limiter's ceiling, so the limiter does not act in play and
// the mix keeps its punch; so do the siren and the pull-over call, which
// overlap when the police come.
TEST(SoundMix, MusicEngineAndEffectsTogetherStayUnderTheLimiter) {
    engine::Log log;
    log.SetEcho(false);
    engine::SdlAudio audio(log, false);
    DefineEngineSoundEvents(audio);
    const float siren = Peak(sound::SirenWail()->samples);
    const float pullOver = Peak(sound::PullOverCall()->samples);

    for (int tier = 1; tier <= 3; ++tier) {
        const std::string event = "Level_Tier" + std::to_string(tier) + "_Engine";
        audio.SetParameter("RPM", 7000, tier);
        audio.PostEvent(event, tier);
        std::vector<float> out(44100 * 2);
        audio.MixForTest(out.data(), 44100);
        const float enginePeak = Peak(out);
        SCOPED_TRACE(event);
        EXPECT_GT(enginePeak, 0.08f);
        EXPECT_LT(sound::kMusicPeak + enginePeak + sound::LoudestEffectPeak(), engine::AudioMixer::kLimiterCeiling);
        EXPECT_LT(sound::kMusicPeak + enginePeak + siren + pullOver, engine::AudioMixer::kLimiterCeiling);
        audio.StopEvent(event, tier);
        audio.MixForTest(out.data(), 4410);
    }

    // And played for real: the town's loop, the big engine, the police call
    // (the pull-over half a second after the siren) and a collision.
    const auto music = sound::RenderMusicLoop(2);
    ASSERT_TRUE(music);
    audio.Play(music, 1.0f, true);
    audio.SetParameter("RPM", 6500, 9);
    audio.PostEvent("Level_Tier3_Engine", 9);
    std::vector<float> out(44100 * 2 * 2);
    audio.Play(sound::SirenWail(), 1.0f, false);
    audio.Play(sound::CollisionSound(), 1.0f, false);
    audio.MixForTest(out.data(), 22050);
    float peak = Peak(out);
    audio.Play(sound::PullOverCall(), 1.0f, false);
    audio.MixForTest(out.data(), 44100 * 2);
    peak = std::max(peak, Peak(out));
    EXPECT_LT(peak, engine::AudioMixer::kLimiterCeiling);
    EXPECT_GT(Rms(out), 0.05f);
}
