// The synthesized clips, checked by analysis since nobody listens here:
// levels (peak, RMS band, no offset), clean starts and ends of the one-shots,
// seamless music loops of whole bars, every clip the run plays, and the loader that makes the music off
// the main thread and swaps it in for its stand-ins.
//
// Setting NL_SOUND_DUMP_DIR writes every clip there as a WAV file (for sox
// and spectrograms); nothing is written otherwise.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/X.h"
#include "content/common_template.h"
#include "content/music_loader.h"
#include "content/music_loops.h"
#include "content/sound_effects.h"
#include "content/sound_synth.h"
#include "platform/audio.h"
#include "platform/headless/headless_driver.h"
#include "platform/scene.h"
#include "tests/run/content_run.h"

namespace {

using Clip = std::shared_ptr<const engine::AudioClip>;

double Mean(const std::vector<float>& s, int channels, int channel) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < s.size(); i += static_cast<std::size_t>(channels)) {
        sum += s[i];
        ++n;
    }
    return n ? sum / static_cast<double>(n) : 0.0;
}

// The root mean square of the step from one sample to the next, per channel:
// what a join anywhere inside the sound typically looks like.
float TypicalStep(const std::vector<float>& s, int channels) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = static_cast<std::size_t>(channels); i < s.size(); ++i) {
        const double d = s[i] - s[i - static_cast<std::size_t>(channels)];
        sum += d * d;
        ++n;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(n)));
}

bool AllFinite(const std::vector<float>& s) {
    for (float v : s)
        if (!std::isfinite(v)) return false;
    return true;
}

// 16-bit PCM WAV, for listening and for sox.
void WriteWav(const std::filesystem::path& path, const engine::AudioClip& clip) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(clip.SampleCount() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(clip.channels));
    u32(static_cast<std::uint32_t>(clip.sampleRate));
    u32(static_cast<std::uint32_t>(clip.sampleRate * clip.channels * 2));
    u16(static_cast<std::uint16_t>(clip.channels * 2));
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (float s : clip.FloatSamples()) {
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        f.write(reinterpret_cast<const char*>(&v), 2);
    }
}

void DumpIfAsked(const engine::AudioClip& clip) {
    const char* dir = std::getenv("NL_SOUND_DUMP_DIR");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    WriteWav(std::filesystem::path(dir) / (clip.name + ".wav"), clip);
}

// The music is slow to make: each loop once for the whole file.
const std::vector<Clip>& MusicLoops() {
    static const std::vector<Clip> loops = [] {
        std::vector<Clip> v;
        for (int i = 0; i < sound::kMusicLoopCount; ++i) v.push_back(sound::RenderMusicLoop(i));
        return v;
    }();
    return loops;
}

}  // namespace

// ---- One-shot sounds ----

TEST(SoundEffects, EachIsAudibleWithinItsPeakAndStartsAndEndsInSilence) {
    // The names are what the game's code and its tests know the sounds by.
    const std::vector<std::string> names = {"snd_hit",    "snd_siren", "snd_pull_over", "snd_busted",
                                            "snd_result", "snd_nitro", "snd_click", "snd_lane",
                                            "snd_squeal", "snd_near_miss", "snd_close_pass", "snd_checkpoint",
                                            "snd_start"};
    const auto effects = sound::AllEffects();
    ASSERT_EQ(effects.size(), names.size());
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const engine::AudioClip& c = *effects[i];
        DumpIfAsked(c);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.name, names[i]);
        EXPECT_EQ(c.channels, 1);
        EXPECT_EQ(c.sampleRate, sound::kEffectSampleRate);
        ASSERT_TRUE(AllFinite(c.samples));
        const float peak = sound::Peak(c.samples);
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, sound::LoudestEffectPeak() + 1e-4f);
        // Loud enough to be heard over the music; shaped, not a flat block
        // at the peak (a square wave's RMS would equal its peak).
        const float rms = sound::Rms(c.samples);
        EXPECT_GT(rms, 0.02f);
        EXPECT_LT(rms, 0.7f * peak);
        EXPECT_LT(std::fabs(Mean(c.samples, 1, 0)), 2e-3);
        // A click-free start and end.
        EXPECT_LT(std::fabs(c.samples.front()), 0.01f);
        EXPECT_LT(std::fabs(c.samples.back()), 0.01f);
        EXPECT_GT(c.LengthSeconds(), 0.03f);
        EXPECT_LT(c.LengthSeconds(), 2.5f);
    }
}

TEST(SoundEffects, TheSameSoundEveryTime) {
    const auto a = sound::CollisionSound();
    const auto b = sound::CollisionSound();
    EXPECT_EQ(a->samples, b->samples);
}

// ---- Music ----

TEST(MusicLoops, FiveDistinctLoopsOfWholeBarsAtTheirPeak) {
    const auto& loops = MusicLoops();
    ASSERT_EQ(loops.size(), 5u);
    std::vector<std::string> names;
    for (int i = 0; i < sound::kMusicLoopCount; ++i) {
        ASSERT_TRUE(loops[static_cast<std::size_t>(i)]);
        const engine::AudioClip& c = *loops[static_cast<std::size_t>(i)];
        DumpIfAsked(c);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.name, sound::MusicLoopName(i));
        EXPECT_EQ(c.channels, 2);
        // Kept at 16 bits: half the memory of floats for minutes of music.
        EXPECT_TRUE(c.samples.empty());
        EXPECT_FALSE(c.samples16.empty());
        const std::vector<float> samples = c.FloatSamples();
        ASSERT_TRUE(AllFinite(samples));

        // A whole number of bars (four beats each), to the sample.
        const double frames = static_cast<double>(samples.size() / 2);
        const double bars = frames / (c.sampleRate * 60.0 / sound::MusicLoopBeatsPerMinute(i) * 4.0);
        EXPECT_NEAR(bars, sound::MusicLoopBars(i), 1.0 / frames);
        EXPECT_GT(c.LengthSeconds(), 20.0f) << "long enough not to wear on the ear at once";

        // Peak exactly at the music's budget, a full but not squashed level, no offset.
        EXPECT_NEAR(sound::Peak(samples), sound::kMusicPeak, 1e-4f);
        const float rms = sound::Rms(samples);
        EXPECT_GT(rms, 0.04f);
        EXPECT_LT(rms, 0.15f);
        EXPECT_LT(std::fabs(Mean(samples, 2, 0)), 1e-4);
        EXPECT_LT(std::fabs(Mean(samples, 2, 1)), 1e-4);
        // Both channels carry sound and differ: a stereo mix, not mono twice.
        double difference = 0;
        for (std::size_t f = 0; f + 1 < samples.size(); f += 2) difference += std::fabs(samples[f] - samples[f + 1]);
        EXPECT_GT(difference / frames, 1e-3);

        // Seamless: the step from the last frame back to the first is no
        // bigger than the steps inside the loop usually are.
        const float typical = TypicalStep(samples, 2);
        for (int ch = 0; ch < 2; ++ch) {
            const float jump = std::fabs(samples[static_cast<std::size_t>(ch)] -
                                         samples[samples.size() - 2 + static_cast<std::size_t>(ch)]);
            EXPECT_LT(jump, 4 * typical) << "channel " << ch;
        }
        names.push_back(c.name);
    }
    // Distinct songs: each has its own tempo or at least its own samples.
    for (std::size_t a = 0; a < loops.size(); ++a)
        for (std::size_t b = a + 1; b < loops.size(); ++b) EXPECT_NE(loops[a]->FloatSamples(), loops[b]->FloatSamples());
    EXPECT_EQ(names.front(), "music_garage");
}

TEST(MusicLoops, SoundAsTheyWereRecorded) {
    // Samples of each loop at fixed places, as the loops came out when this
    // table was written: a change in how they are made (the working buffers,
    // the order of the parts) must not change how they sound. A deliberate
    // change of the music rewrites the table (the test prints the new one).
    struct Fingerprint {
        float scale16;
        std::array<std::array<int, 2>, 6> samples;  // left and right at frames × (k + 0.5) / 6
    };
    const std::array<Fingerprint, sound::kMusicLoopCount> expected = {{
        {8.54518294e-06f, {{{838, 1745}, {6471, 7703}, {4757, 4628}, {4159, 6912}, {10160, 10393}, {4757, 4628}}}},
        {8.54518294e-06f, {{{493, -1196}, {2002, 1787}, {-2210, -1997}, {-1519, -716}, {3009, 3765}, {-2210, -1997}}}},
        {8.54518294e-06f, {{{-3607, -5599}, {3759, 3437}, {-4658, -7593}, {-1751, 1190}, {7979, 8860}, {-4658, -7593}}}},
        {8.54518294e-06f, {{{2371, 2516}, {6289, 7091}, {-1765, -1442}, {2005, 2289}, {6347, 7209}, {-1765, -1442}}}},
        {8.54518294e-06f, {{{-9540, -4041}, {12876, 12463}, {-3992, -698}, {-926, 884}, {5957, 3736}, {-3992, -698}}}},
    }};
    const auto& loops = MusicLoops();
    std::string table;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(loops[i]);
        const engine::AudioClip& c = *loops[i];
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.samples16.empty());
        const std::size_t frames = c.samples16.size() / 2;
        char line[256];
        std::snprintf(line, sizeof line, "        {%.9gf, {{", c.scale16);
        table += line;
        EXPECT_NEAR(c.scale16, expected[i].scale16, expected[i].scale16 * 1e-5f);
        for (std::size_t k = 0; k < 6; ++k) {
            const std::size_t frame = frames * (2 * k + 1) / 12;
            const int left = c.samples16[frame * 2], right = c.samples16[frame * 2 + 1];
            std::snprintf(line, sizeof line, "%s{%d, %d}", k ? ", " : "", left, right);
            table += line;
            // Two steps of 16 bits leave room for rounding, nothing audible.
            EXPECT_NEAR(left, expected[i].samples[k][0], 2) << "at frame " << frame;
            EXPECT_NEAR(right, expected[i].samples[k][1], 2) << "at frame " << frame;
        }
        table += "}}},\n";
    }
    if (::testing::Test::HasFailure()) std::printf("the loops as they are now:\n%s", table.c_str());
}

TEST(MusicLoops, RenderingStopsWhenCancelled) {
    std::atomic<bool> cancel{true};
    EXPECT_EQ(sound::RenderMusicLoop(1, &cancel), nullptr);
}

// ---- The loader ----

namespace {

// A backend that would play samples: the loader makes the music for it.
// It notes what plays.
class PlayingBackend final : public engine::AudioBackend {
public:
    std::vector<Clip>* played;
    explicit PlayingBackend(std::vector<Clip>* log) : played(log) {}
    engine::VoiceId Play(Clip clip, float, bool) override {
        played->push_back(std::move(clip));
        return ++next_;
    }
    void Stop(engine::VoiceId) override {}
    void SetVolume(engine::VoiceId, float) override {}
    bool IsPlaying(engine::VoiceId v) const override { return v == next_; }
    void DefineEvent(engine::AudioEventDefinition) override {}
    void PostEvent(std::string_view, int) override {}
    void StopEvent(std::string_view, int) override {}
    void SetParameter(std::string_view, float, int) override {}
    void SetEventsEnabled(bool) override {}
    void SetPaused(bool) override {}

private:
    engine::VoiceId next_ = 0;
};

struct LoaderScene {
    std::vector<Clip> played;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::HeadlessDriver> driver;
    explicit LoaderScene(bool playsSamples) {
        engine::SceneServices services;
        if (playsSamples) services.audio = std::make_unique<PlayingBackend>(&played);
        scene = std::make_unique<engine::Scene>(std::move(services));
        scene->GetLog().SetEcho(false);
        driver = std::make_unique<engine::HeadlessDriver>(*scene);
        InstantiateStartScene(*scene);
    }
    X& Manager() { return *X::Instance(*scene); }
    MusicLoader& Loader() {
        return *scene->Find("Common")->GetComponent<MusicLoader>();
    }
};

bool Silent(const Clip& c) { return sound::Peak(c->FloatSamples()) == 0.0f; }

}  // namespace

TEST(MusicLoader, StandInsAreSwappedForTheLoopsAndAPlayingStandInRestartsAsTheLoop) {
    LoaderScene s(true);
    X& x = s.Manager();
    ASSERT_EQ(x.musicClips.size(), 5u);
    const Clip standIn = x.musicClips[2];
    EXPECT_EQ(standIn->name, "music_location_1");

    // The run asks for its music before the loop is ready: the stand-in plays.
    x.PlayMusic(2);
    ASSERT_FALSE(s.played.empty());
    EXPECT_EQ(s.played.back(), standIn);

    for (int frame = 0; frame < 600 && !s.Loader().Done(); ++frame) {
        s.driver->RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(s.Loader().Done()) << "the loop is made within a few seconds";
    for (std::size_t i = 0; i < x.musicClips.size(); ++i)
        EXPECT_EQ(Silent(x.musicClips[i]), i != 2) << x.musicClips[i]->name << ": only the loop asked for is made";
    EXPECT_EQ(x.musicClips[2]->name, "music_location_1");
    EXPECT_EQ(x.audioSource.clip, x.musicClips[2]) << "the playing stand-in was replaced";
    EXPECT_EQ(s.played.back(), x.musicClips[2]) << "and the real loop started";
}

TEST(MusicLoader, EachLoopIsMadeWhenARootThatPlaysItStartsLoadingAndOnlyOnce) {
    LoaderScene s(true);
    X& x = s.Manager();
    MusicLoader& loader = s.Loader();
    const auto wanted = [&] {
        std::vector<int> v;
        for (int i = 0; i < sound::kMusicLoopCount; ++i)
            if (loader.Wanted(i)) v.push_back(i);
        return v;
    };
    // A new player's boot loads the guided run at location 1: its loop only.
    EXPECT_EQ(wanted(), std::vector<int>({2}));
    loader.FinishNow();
    EXPECT_EQ(loader.LoopsMade(), 1);
    EXPECT_FALSE(Silent(x.musicClips[2]));

    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<int> wantedAfter;
        int madeAfter;
    };
    const std::vector<Step> steps = {
        {"the run switches its music on again", [&] { x.PlayMusic(2); }, {2}, 1},
        {"the garage starts loading", [&] { x.StartGarage(); }, {0, 2}, 2},
        {"a run at location 2 starts loading", [&] { x.gameLocation = 2; x.StartGame(); }, {0, 2, 3}, 3},
        {"the same run again", [&] { x.StartGame(); }, {0, 2, 3}, 3},
        {"back to the garage", [&] { x.StartGarage(); }, {0, 2, 3}, 3},
        {"the garage's music switched on", [&] { x.PlayMusic(0); }, {0, 2, 3}, 3},
        {"an entry that does not exist", [&] { x.PlayMusic(9); }, {0, 2, 3}, 3},
        // A load replaced before its loop began: only the later root's loop.
        {"a run at location 3, then the garage instead",
         [&] {
             x.gameLocation = 3;
             x.StartGame();
             x.StartGarage();
         },
         {0, 2, 3}, 3},
        {"a run at location 3, then one at location 0 instead",
         [&] {
             x.StartGame();
             x.gameLocation = 0;
             x.StartGame();
         },
         {0, 1, 2, 3}, 4},
        // A loop that plays is kept even when a root's load comes after.
        {"location 3's music played, then the garage loads",
         [&] {
             x.gameLocation = 3;
             x.StartGame();
             x.PlayMusic(4);
             x.StartGarage();
         },
         {0, 1, 2, 3, 4}, 5},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(wanted(), step.wantedAfter) << step.what << ": asked for at once, before the root is built";
        loader.FinishNow();
        EXPECT_EQ(loader.LoopsMade(), step.madeAfter) << step.what;
    }
    for (const Clip& c : x.musicClips) EXPECT_FALSE(Silent(c)) << c->name;
}

TEST(MusicLoader, TheWorkBeginsAfterTheFirstFrame) {
    LoaderScene s(true);
    EXPECT_FALSE(s.Loader().Started()) << "nothing competes with the boot and the first frame";
    s.driver->RunFrame();
    EXPECT_FALSE(s.Loader().Started());
    s.driver->RunFrame();
    EXPECT_TRUE(s.Loader().Started());
}

TEST(MusicLoader, AStandInSetWhileMusicIsOffBecomesTheLoopForLater) {
    LoaderScene s(true);
    X& x = s.Manager();
    x.music = false;
    x.PlayMusic(0);
    const std::size_t playsBefore = s.played.size();
    s.Loader().FinishNow();
    EXPECT_EQ(x.audioSource.clip, x.musicClips[0]);
    EXPECT_FALSE(Silent(x.audioSource.clip));
    EXPECT_EQ(s.played.size(), playsBefore) << "nothing starts while the music is off";
}

TEST(MusicLoader, ARecordingBackendGetsNamedStandInsOnly) {
    LoaderScene s(false);
    X& x = s.Manager();
    EXPECT_TRUE(s.Loader().Done());
    ASSERT_EQ(x.musicClips.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(x.musicClips[static_cast<std::size_t>(i)]->name, sound::MusicLoopName(i));
}

TEST(MusicLoader, LeavingBeforeTheMusicIsDoneStopsTheWork) {
    // Destroying the scene at once must neither hang nor touch freed objects.
    LoaderScene s(true);
    EXPECT_FALSE(s.Loader().Done());
    s.scene.reset();
}

// ---- Wiring into the run ----


TEST(RunSounds, TheRunCarriesEveryClipAndDefinesTheThreeEngines) {
    runtest::RunWorld world(runtest::WithContent());
    Game& game = world.Start();
    const std::vector<std::pair<Clip, std::string>> clips = {{game.carHit2, "snd_hit"},
                                                             {game.sndResult, "snd_result"},
                                                             {game.sndSiren, "snd_siren"},
                                                             {game.sndPullOver, "snd_pull_over"},
                                                             {game.sndBusted, "snd_busted"}};
    for (const auto& [clip, name] : clips) {
        ASSERT_TRUE(clip) << name << " has a clip";
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(sound::Peak(clip->samples), 0.1f) << name;
    }
    for (const char* event : {"Level_Tier1_Engine", "Level_Tier2_Engine", "Level_Tier3_Engine"})
        EXPECT_TRUE(world.Audio().IsEventDefined(event)) << event;
}
