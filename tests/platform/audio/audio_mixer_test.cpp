// The desktop mixer and the event middleware on top of it, mixed by hand
// (no sound device): sums, volumes, loops, stops, the limiter, the engine
// sound following RPM, and the event rules the game relies on.
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "content/sound_engine_tiers.h"
#include "platform/sdl/sdl_audio.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;

// For two channels the samples are interleaved, left then right, so 6000 samples make 3000 frames.
std::shared_ptr<AudioClip> Clip(std::vector<float> samples, int channels = 1, int rate = 44100) {
    auto c = std::make_shared<AudioClip>();
    c->name = "test";
    c->channels = channels;
    c->sampleRate = rate;
    c->samples = std::move(samples);
    return c;
}

// A constant signal makes a mixed sample easy to predict: the value times the volume, wherever in
// the clip it is read.
std::shared_ptr<AudioClip> Constant(float value, int frames) { return Clip(std::vector<float>(frames, value)); }

// The output is interleaved stereo: frame i has its left sample at 2 * i and its right one at 2 *
// i + 1, which is how the tests index it.
std::vector<float> Mix(AudioMixer& m, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 123.0f);  // garbage: Mix must overwrite
    m.Mix(out.data(), frames);
    return out;
}

// Loudness as the root of the mean square: a steady 0.3 gives 0.3. An empty buffer gives 0 instead
// of a division by zero.
float Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / s.size()));
}

int ZeroCrossings(const std::vector<float>& stereo) {
    int n = 0;
    for (std::size_t i = 2; i < stereo.size(); i += 2)
        if ((stereo[i - 2] < 0) != (stereo[i] < 0)) ++n;
    return n;
}

// A clip kept at 16 bits plays as its float original did, to within the
// rounding of a 16-bit step at the clip's peak; a looped one loops alike.
TEST(AudioMixer, ASixteenBitClipPlaysLikeItsFloatOriginal) {
    // The left channel peaks near 0.28 and the right at half of that, so mixed-up channels would
    // show in the comparison. At 32000 Hz the clip also has to be resampled, about 0.73 source
    // frames for each output frame.
    std::vector<float> wave(2 * 3000);
    for (std::size_t i = 0; i < wave.size(); ++i)
        wave[i] = 0.28f * std::sin(0.01f * static_cast<float>(i)) * (i % 2 ? 0.5f : 1.0f);
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looped" : "once");
        auto floats = Clip(wave, 2, 32000);
        auto packed = Clip(wave, 2, 32000);
        packed->KeepAs16Bit();
        // The floats are given up, yet SampleCount still reports all 6000 samples, counted over
        // both channels.
        ASSERT_TRUE(packed->samples.empty());
        ASSERT_EQ(packed->SampleCount(), wave.size());
        EXPECT_FLOAT_EQ(packed->LengthSeconds(), floats->LengthSeconds());
        // Two mixers started alike, so the outputs can be compared sample by sample.
        AudioMixer a, b;
        a.Play(floats, 0.8f, loop);
        b.Play(packed, 0.8f, loop);
        const std::vector<float> ma = Mix(a, 4000), mb = Mix(b, 4000);
        ASSERT_EQ(ma.size(), mb.size());
        float worst = 0;
        for (std::size_t i = 0; i < ma.size(); ++i) worst = std::max(worst, std::fabs(ma[i] - mb[i]));
        // One 16-bit step at this peak is 0.28 / 32767, about 8.5e-6, and rounding costs at most
        // half of it. Two steps leave room for float arithmetic.
        EXPECT_LT(worst, 0.28f / 32767 * 2);
    }
}

// The 16-bit store: the peak reaches the full range exactly, silence stays
// silence, and a clip with a broken sample keeps its floats (the mixer
// silences those on its own).
TEST(AudioClips, KeepingSixteenBitsKeepsThePeakSilenceAndBrokenClips) {
    // The largest magnitude is the negative sample. A scale taken from the largest signed value,
    // 0.2799, would push -0.28 to about -32779, outside 16 bits; scaled by magnitude it lands on
    // -32767.
    auto peak = Clip({0.1f, -0.28f, 0.0f, 0.2799f});
    peak->KeepAs16Bit();
    EXPECT_EQ(peak->samples16[1], -32767);
    EXPECT_FLOAT_EQ(peak->Sample(1), -0.28f);
    EXPECT_NEAR(peak->Sample(0), 0.1f, 0.28f / 32767);
    EXPECT_EQ(peak->Sample(2), 0.0f);

    // The peak is 0 here, so scaling by it without a check would divide zero by zero.
    auto silence = Constant(0.0f, 8);
    silence->KeepAs16Bit();
    for (float s : silence->FloatSamples()) EXPECT_EQ(s, 0.0f);

    // An integer has no form for NaN, so the conversion has to leave all three floats in place and
    // the 16-bit store empty.
    auto broken = Clip({0.1f, std::nanf(""), 0.2f});
    broken->KeepAs16Bit();
    EXPECT_EQ(broken->samples.size(), 3u);
    EXPECT_TRUE(broken->samples16.empty());
}

TEST(AudioMixer, TwoVoicesSumAndVolumesScale) {
    AudioMixer m;
    m.Play(Constant(0.2f, 1000), 1.0f, false);
    m.Play(Constant(0.3f, 1000), 1.0f, false);
    // Holds from the very first sample: a clip starts at its full volume, unlike an engine, which
    // fades in.
    for (float s : Mix(m, 64)) EXPECT_NEAR(s, 0.5f, 1e-6f);

    for (float volume : {0.0f, 0.25f, 0.5f, 1.0f}) {
        AudioMixer one;
        one.Play(Constant(0.4f, 1000), volume, false);
        for (float s : Mix(one, 16)) EXPECT_NEAR(s, 0.4f * volume, 1e-6f) << "volume " << volume;
    }
}

TEST(AudioMixer, VolumeChangesGlideInsteadOfJumping) {
    AudioMixer m;
    const auto v = m.Play(Constant(0.5f, 44100), 1.0f, false);
    // Plays a little at full volume first, so the change has a level to glide down from.
    Mix(m, 8);
    m.SetVolume(v, 0.0f);
    const auto out = Mix(m, 44100 / 100);  // 10 ms, twice the glide time
    EXPECT_GT(out[0], 0.4f) << "the first sample after the change is still near the old level";
    // Index 2 is the next left sample. A glide of 5 ms takes about 220 frames, so a step is near
    // 0.5 / 220 = 0.0023, while a jump would be 0.5.
    EXPECT_LT(out[0] - out[2], 0.01f) << "each step is small";
    // Compared exactly: the glide must land on the target, not just come near it.
    EXPECT_EQ(out.back(), 0.0f) << "the glide ends at the new volume";
    EXPECT_TRUE(m.IsPlaying(v)) << "volume 0 is not a stop";
}

TEST(AudioMixer, LoopingWrapsAndOneShotEnds) {
    // At the mixer's own rate the four values come out unchanged, one a frame. Ten frames wrap the
    // loop twice, so frame 8 is 0.1 again.
    const std::vector<float> ramp{0.1f, 0.2f, 0.3f, 0.4f};
    AudioMixer loop;
    const auto looping = loop.Play(Clip(ramp), 1.0f, true);
    const auto a = Mix(loop, 10);
    const float expectedLoop[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f};
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(a[2 * i], expectedLoop[i], 1e-6f) << "frame " << i;
    EXPECT_TRUE(loop.IsPlaying(looping));

    AudioMixer once;
    const auto oneShot = once.Play(Clip(ramp), 1.0f, false);
    const auto b = Mix(once, 10);
    const float expectedOnce[] = {0.1f, 0.2f, 0.3f, 0.4f, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(b[2 * i], expectedOnce[i], 1e-6f) << "frame " << i;
    // The voice ended inside that single Mix call, which also had to fill the rest with zeros and
    // drop the voice.
    EXPECT_FALSE(once.IsPlaying(oneShot));
    EXPECT_EQ(once.VoiceCount(), 0u);
}

TEST(AudioMixer, StopEndsTheVoiceAfterAShortFade) {
    AudioMixer m;
    const auto v = m.Play(Constant(0.5f, 100), 1.0f, true);
    const auto other = m.Play(Constant(0.1f, 100), 1.0f, true);
    Mix(m, 4);
    m.Stop(v);
    // Checked before any mixing: the voice still has its fade to play, but callers already see it
    // as stopped.
    EXPECT_FALSE(m.IsPlaying(v)) << "a stopped voice counts as stopped at once";
    const auto out = Mix(m, 44100 / 50);  // 20 ms
    EXPECT_NEAR(out.back(), 0.1f, 1e-6f) << "only the other voice is left";
    // The faded voice has also left the mixer, not just gone quiet.
    EXPECT_EQ(m.VoiceCount(), 1u);
    EXPECT_TRUE(m.IsPlaying(other));
    m.Stop(0);  // unknown ids are ignored
    m.Stop(9999);
}

TEST(AudioMixer, LimiterKeepsEverySampleWithinRange) {
    AudioMixer m;
    // Eight voices of 0.9 add up to 7.2, far above the ceiling.
    for (int i = 0; i < 8; ++i) m.Play(Constant(0.9f, 44100), 1.0f, true);
    const auto out = Mix(m, 4096);
    // Covers the first samples too, so the limiter may not let the onset through before it reacts.
    for (float s : out) ASSERT_LE(std::fabs(s), 1.0f);
    // Limited, not muted: the sum stays as loud as the ceiling allows.
    EXPECT_GT(Rms(out), 0.9f);

    // A broken clip falls silent and leaves the other voices alone.
    AudioMixer broken;
    // Looped, so the bad samples come round throughout the 256 frames. One NaN added to the sum
    // would turn the whole sample into NaN, so they must be dropped before the voices are added.
    broken.Play(Clip({NAN, INFINITY, -INFINITY, NAN}), 1.0f, true);
    broken.Play(Constant(0.3f, 44100), 1.0f, true);
    for (float s : Mix(broken, 256)) EXPECT_NEAR(s, 0.3f, 1e-6f);
}

TEST(AudioMixer, ClipsAtOtherRatesAndStereoClipsPlayAtTheirOwnSpeed) {
    // 100 frames at 22.05 kHz last 200 output frames at 44.1 kHz.
    AudioMixer slow;
    const auto v = slow.Play(Clip(std::vector<float>(100, 0.25f), 1, 22050), 1.0f, false);
    // 190 of the 200 frames leave the voice running; 20 more take it past the end.
    Mix(slow, 190);
    EXPECT_TRUE(slow.IsPlaying(v));
    Mix(slow, 20);
    EXPECT_FALSE(slow.IsPlaying(v));

    AudioMixer stereo;
    // Averaging the channels would give -0.05 on both sides, so this shows that each keeps its own
    // signal.
    stereo.Play(Clip({0.1f, -0.2f, 0.1f, -0.2f}, 2), 1.0f, true);
    const auto out = Mix(stereo, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(out[2 * i], 0.1f, 1e-6f);
        EXPECT_NEAR(out[2 * i + 1], -0.2f, 1e-6f);
    }
}

TEST(AudioMixer, EngineVoicePitchAndLoudnessFollowRpm) {
    // A new mixer for each call, so no earlier engine sounds along. The result is half a second
    // long for all calls, which makes their zero crossings comparable.
    auto render = [](int tier, float rpm) {
        AudioMixer m;
        m.PlayEngine(sound::EngineTimbreForTier(tier), 1.0f, rpm);
        Mix(m, 4410);  // past the fade-in
        return Mix(m, 44100 / 2);
    };
    for (int tier = 1; tier <= 3; ++tier) {
        const auto idle = render(tier, 800);
        const auto high = render(tier, 6000);
        EXPECT_GT(Rms(idle), 0.05f) << "tier " << tier << " is audible at idle";
        EXPECT_GT(Rms(high), Rms(idle)) << "tier " << tier << " is louder at high RPM";
        // The RPM is 7.5 times higher, but the crossings also depend on the shape of the wave, so
        // the test asks just for more than double.
        EXPECT_GT(ZeroCrossings(high), 2 * ZeroCrossings(idle)) << "tier " << tier << " is higher at high RPM";
    }
    // The tiers sound different at the same RPM.
    EXPECT_NE(ZeroCrossings(render(1, 3000)), ZeroCrossings(render(3, 3000)));
}

TEST(AudioMixer, EngineRpmChangesGlide) {
    AudioMixer m;
    const auto v = m.PlayEngine(sound::EngineTimbreForTier(2), 1.0f, 1000);
    Mix(m, 4410);
    m.SetRpm(v, 7000);
    // Right after the change the pitch has barely moved; 0.5 s later it is high.
    const int justAfter = ZeroCrossings(Mix(m, 2205));
    // Half a second for the glide, mixed and thrown away; the two measured stretches are 50 ms
    // each.
    Mix(m, 22050);
    const int later = ZeroCrossings(Mix(m, 2205));
    EXPECT_GT(later, justAfter);
}

// ---- Event middleware ----

class AudioEvents : public ::testing::Test {
protected:
    AudioEvents() {
        log.SetEcho(false);
        audio.DefineEvent({"Hit", Constant(0.3f, 441), {}, false, 1.0f});
        // Heard at 0.2 * 0.5 = 0.1, the level the tests below look for.
        audio.DefineEvent({"Music", Constant(0.2f, 441), {}, true, 0.5f});
        audio.DefineEvent({"Level_Tier1_Engine", nullptr, sound::EngineTimbreForTier(1), true, 1.0f});
        audio.DefineEvent({"Level_Tier3_Engine", nullptr, sound::EngineTimbreForTier(3), true, 1.0f});
    }
    // Hides the free Mix inside these tests and mixes through the event backend instead, by hand
    // and without a device.
    std::vector<float> Mix(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        audio.MixForTest(out.data(), frames);
        return out;
    }
    engine::Log log;
    engine::SdlAudio audio{log, false};
};

TEST_F(AudioEvents, PostPlaysStopEndsAndLoopsPlayOncePerEmitter) {
    audio.PostEvent("Music", 7);
    audio.PostEvent("Music", 7);  // the game posts again when sound comes back on
    EXPECT_EQ(audio.PlayingEventCount("Music"), 1);
    // A second copy of the loop would give 0.2.
    EXPECT_NEAR(Mix(64)[0], 0.1f, 1e-6f);
    audio.PostEvent("Music", 8);
    EXPECT_EQ(audio.PlayingEventCount("Music"), 2);
    audio.StopEvent("Music", 7);
    EXPECT_EQ(audio.PlayingEventCount("Music"), 1);
    // About 46 ms, long enough for the stopped loop's fade to end before the level is read.
    Mix(2048);
    EXPECT_NEAR(Mix(64)[0], 0.1f, 1e-6f) << "emitter 8's loop plays on";

    // One-shots stack: two hits at once are twice as loud.
    audio.StopEvent("Music", 8);
    Mix(2048);
    audio.PostEvent("Hit", 1);
    audio.PostEvent("Hit", 1);
    // Both hits are read at their start, 0.3 + 0.3, well within their 441 frames.
    EXPECT_NEAR(Mix(16)[0], 0.6f, 1e-6f);
}

TEST_F(AudioEvents, RootOffSilencesEventsAndKeepsLoopsForLater) {
    audio.PostEvent("Level_Tier1_Engine", 5);
    Mix(4410);
    EXPECT_GT(Rms(Mix(4410)), 0.05f);

    audio.SetEventsEnabled(false);
    // Lets the sound fade out first, since the next check wants exact silence.
    Mix(2048);
    EXPECT_EQ(Rms(Mix(4410)), 0.0f) << "no event sound while the root is off";
    audio.PostEvent("Hit", 5);
    EXPECT_EQ(audio.PlayingEventCount("Hit"), 0) << "a one-shot posted while off is dropped";
    // A loop posted while the root is off is kept silently, so it needs no second post to be heard
    // later.
    audio.PostEvent("Level_Tier3_Engine", 6);
    EXPECT_EQ(Rms(Mix(4410)), 0.0f);

    audio.SetEventsEnabled(true);
    Mix(4410);
    EXPECT_GT(Rms(Mix(4410)), 0.05f) << "the loops are heard again";
    // A count of 1 shows that the voice was kept and not started a second time.
    EXPECT_EQ(audio.PlayingEventCount("Level_Tier1_Engine"), 1);
    EXPECT_EQ(audio.PlayingEventCount("Level_Tier3_Engine"), 1);
}

TEST_F(AudioEvents, RpmBelongsToTheEmitter) {
    audio.SetParameter("RPM", 6500, 1);  // set before the post: the engine starts there
    audio.PostEvent("Level_Tier1_Engine", 1);
    Mix(4410);
    const int high = ZeroCrossings(Mix(22050));
    audio.StopEvent("Level_Tier1_Engine", 1);
    // Mixes away the end of emitter 1's engine, which would otherwise add its crossings to the
    // idle count.
    Mix(2048);

    audio.PostEvent("Level_Tier1_Engine", 2);  // another emitter: idle
    Mix(4410);
    const int idle = ZeroCrossings(Mix(22050));
    EXPECT_GT(high, 2 * idle);

    audio.SetParameter("RPM", 6500, 2);
    // The playing engine glides to the new RPM, so the pitch is measured after half a second.
    Mix(22050);
    EXPECT_GT(ZeroCrossings(Mix(22050)), 2 * idle) << "setting RPM moves the playing engine";
}

TEST_F(AudioEvents, UndefinedEventsAreSilentAndLoggedOnce) {
    audio.PostEvent("Nope", 1);
    audio.PostEvent("Nope", 1);
    EXPECT_EQ(audio.PlayingEventCount("Nope"), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("Nope"));
    EXPECT_EQ(Rms(Mix(256)), 0.0f);
}

TEST(SdlAudioDevice, WithoutADeviceVoicesStillEndOnTime) {
    engine::Log log;
    log.SetEcho(false);
    engine::SdlAudio audio(log, false);
    const auto shortClip = audio.Play(Constant(0.5f, 441), 1.0f, false);  // 10 ms
    const auto loop = audio.Play(Constant(0.5f, 441), 1.0f, true);
    EXPECT_TRUE(audio.IsPlaying(shortClip));
    // With no device pulling samples, voices end by elapsed time; 40 ms is well past the 10 ms
    // clip.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_FALSE(audio.IsPlaying(shortClip));
    EXPECT_TRUE(audio.IsPlaying(loop));

    // Paused time does not count.
    const auto longer = audio.Play(Constant(0.5f, 4410), 1.0f, false);  // 100 ms
    audio.SetPaused(true);
    // Longer than the whole clip, so the voice would be over if the pause counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    audio.SetPaused(false);
    EXPECT_TRUE(audio.IsPlaying(longer));
}

TEST(SdlAudioDevice, MissingDeviceLogsOneLineAndRunsSilently) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied, because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string keep = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    engine::Log log;
    log.SetEcho(false);
    {
        // Destroyed at the end of the scope, before the log is counted and the variable put back.
        engine::SdlAudio audio(log, true);
        EXPECT_FALSE(audio.HasDevice());
        // Play still hands out a usable voice id without a device, and adds no log line of its
        // own.
        EXPECT_NE(audio.Play(Constant(0.5f, 441), 1.0f, true), 0u);
        audio.PostEvent("Undefined", 1);
    }
    EXPECT_EQ(log.Lines().size(), 2u) << "one line for the device, one for the undefined event";
    EXPECT_TRUE(log.Contains("running silently"));
    // A variable that was not set is removed again, not left as an empty text.
    if (saved) setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudioDevice, DeviceThreadMixesWhileTheGameChangesVoices) {
    // The dummy driver runs a real audio thread without a sound card.
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    const std::string keep = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Log log;
    log.SetEcho(false);
    {
        engine::SdlAudio audio(log, true);
        ASSERT_TRUE(audio.HasDevice()) << (log.Lines().empty() ? "" : log.Lines().back().text);
        audio.DefineEvent({"Level_Tier2_Engine", nullptr, 2, true, 1.0f});
        audio.PostEvent("Level_Tier2_Engine", 1);
        // Many small changes from this thread while the callback mixes.
        for (int i = 0; i < 2000; ++i) {
            // Runs from 700 to 6640 RPM and starts over every 100 rounds.
            audio.SetParameter("RPM", 700.0f + static_cast<float>(i % 100) * 60.0f, 1);
            // 64 frames last about 1.5 ms, so the audio thread may end this voice before SetVolume
            // or Stop reaches it. Both calls have to cope with an id that is already gone.
            const auto v = audio.Play(Constant(0.1f, 64), 0.5f, false);
            audio.SetVolume(v, 0.25f);
            if (i % 3 == 0) audio.Stop(v);
        }
        // The engine's loop must have come through all the changes as a single voice.
        EXPECT_EQ(audio.PlayingEventCount("Level_Tier2_Engine"), 1);
    }
    if (saved) setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
