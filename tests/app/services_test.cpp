// The manager's small services: time scale, the real-time wait, race-time
// text, music and sounds, the interface input switch, the host's device
// kind, and the names it offers to buttons and the console.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/SceneNames.h"
#include "app/X.h"
#include "app_fixture.h"
#include "platform/headless/recording_audio.h"

using apptest::App;

// The step is 0.02 s times the scale, so 0.5 gives 0.01 and 2 gives 0.04. All cases run on one
// booted scene, so each call must replace the previous scale and step; a step multiplied up from
// the last one would go wrong after the first zero.
TEST(ServicesTest, TimeScaleAndPhysicsStepChangeTogether) {
    struct Case {
        float scale;
        float expectedScale;
        float expectedStep;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.01f}, {1.0f, 1.0f, 0.02f},
        {2.0f, 2.0f, 0.04f}, {-1.0f, 0.0f, 0.0f},  // a negative scale stops the clock
    };
    App app;
    app.Boot();
    engine::Time& time = app.GetScene().GetTime();
    for (const Case& c : cases) {
        X::SetTimeScale(app.GetScene(), c.scale);
        EXPECT_FLOAT_EQ(time.TimeScale(), c.expectedScale) << "scale " << c.scale;
        EXPECT_FLOAT_EQ(time.PhysicsStep(), c.expectedStep) << "scale " << c.scale;
    }
    // The last case left scale and step at zero, so the reset has to restore both from a stopped
    // clock.
    X::ResetTimeScale(app.GetScene());
    EXPECT_FLOAT_EQ(time.TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(time.PhysicsStep(), 0.02f);
}

namespace {

// Waits with the manager's real-time wait and notes when it ended.
class Waiter : public engine::Component {
public:
    // A negative value means the wait is still running; both tests below tell "ended" from "not
    // yet" by the sign alone.
    double endedAt = -1;
    // The line after the co_await runs only once the wait is over, and it reads the same real-time
    // clock the test reads for its start.
    engine::Routine Wait(float seconds) {
        co_await X::WaitForUnscaledSeconds(seconds);
        endedAt = GetScene().GetTime().RealTimeSinceStart();
    }
};

}  // namespace

// Each scale gets its own freshly booted App taken through the same frames, which is why the two
// durations can be compared exactly. A wait that counted scaled time would never end at scale 0.
TEST(ServicesTest, UnscaledWaitTakesTheSameRealTimeWhateverTheTimeScale) {
    double waited[2] = {0, 0};
    const float scales[2] = {0.0f, 1.0f};
    for (int i = 0; i < 2; ++i) {
        App app;
        app.Boot();
        app.Driver().RunFrames(3);
        X::SetTimeScale(app.GetScene(), scales[i]);
        auto* waiter = app.GetScene().CreateObject("waiter")->AddComponent<Waiter>();
        const double start = app.GetScene().GetTime().RealTimeSinceStart();
        waiter->StartRoutine(waiter->Wait(1.0f));
        // The frame cap turns a wait that never ends into a failed assertion instead of a hang. At
        // 60 frames a second, one second needs about 60 of the 200 frames.
        for (int frame = 0; frame < 200 && waiter->endedAt < 0; ++frame) app.Driver().RunFrame();
        ASSERT_GE(waiter->endedAt, 0) << "scale " << scales[i];
        waited[i] = waiter->endedAt - start;
    }
    EXPECT_DOUBLE_EQ(waited[0], waited[1]);
    // The wait can only end on a frame, so it may overrun by up to one frame of 1/60 s. The tiny
    // extra absorbs rounding, and the next check forbids ending early.
    EXPECT_NEAR(waited[1], 1.0, 1.0 / 60 + 1e-9);
    EXPECT_GE(waited[1], 1.0 - 1e-9);
}

TEST(ServicesTest, UnscaledWaitOfZeroOrLessEndsAtOnce) {
    for (float seconds : {0.0f, -2.0f}) {
        App app;
        app.Boot();
        auto* waiter = app.GetScene().CreateObject("waiter")->AddComponent<Waiter>();
        // No frame is run after this call, so the routine must pass its wait and record the time
        // inside StartRoutine itself.
        waiter->StartRoutine(waiter->Wait(seconds));
        EXPECT_GE(waiter->endedAt, 0) << seconds << " s waited for a frame";
    }
}

TEST(ServicesTest, RaceTimeText) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Rounding to whole milliseconds has to come before the split into minutes and seconds.
    // 59.9996 s is 59999.6 ms, which rounds to 60000 and carries into 1:00.000. 3725.5 s loses
    // 3600 for the hour, and the remaining 125.5 s reads 2:05.500. 12.0625 is exact in binary, so
    // it is a true tie.
    const Case cases[] = {
        {65.25f, "1:05.250s"},
        {9.05f, "0:09.050s"},       // 50 ms in three digits: not half a second
        {0.005f, "0:00.005s"},
        {0.0f, "0:00.000s"},
        {59.9996f, "1:00.000s"},    // rounds up to a whole minute
        {59.9994f, "0:59.999s"},
        {12.0625f, "0:12.063s"},    // half a millisecond rounds away from zero
        {99.0f, "1:39.000s"},
        {600.0f, "10:00.000s"},
        {3725.5f, "2:05.500s"},     // one hour, two minutes: the hour is dropped
        {3600.0f, "0:00.000s"},
        {6.128f, "0:06.128s"},
    };
    for (const Case& c : cases) EXPECT_EQ(X::FormatFloatToRaceTime(c.seconds), c.text) << c.seconds;
}

namespace {

// Each call builds a new silent clip; the name is what the recorder reports back, so tests
// recognise a sound by it.
std::shared_ptr<const engine::AudioClip> Clip(const char* name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->samples.assign(100, 0.0f);
    return clip;
}

struct AudioCalls {
    int plays = 0;
    int stops = 0;
    std::string lastPlayed;
    float lastVolume = 0;
};

// Recounts the whole recorded log on each call, so totals run from the last ClearCalls and cover
// music and sounds alike. The cast relies on the scene's audio being the recording one.
AudioCalls Calls(App& app) {
    AudioCalls out;
    for (const auto& call : static_cast<engine::RecordingAudio&>(app.GetScene().Audio()).Calls()) {
        if (call.kind == engine::RecordingAudio::Call::Kind::Play) {
            ++out.plays;
            out.lastPlayed = call.name;
            out.lastVolume = call.value;
        } else if (call.kind == engine::RecordingAudio::Call::Kind::Stop) {
            ++out.stops;
        }
    }
    return out;
}

// Called after Boot, so that whatever booting played does not enter the exact counts.
void ClearCalls(App& app) { static_cast<engine::RecordingAudio&>(app.GetScene().Audio()).Clear(); }

}  // namespace

TEST(ServicesTest, OneShotSoundsPlayOnlyWhenSoundsAreOn) {
    App app;
    X& x = app.Boot();
    ClearCalls(app);
    x.sounds = false;
    x.PlaySND(Clip("click"), 0.7f);
    EXPECT_EQ(Calls(app).plays, 0);

    x.sounds = true;
    x.PlaySND(Clip("click"), 0.7f);
    const AudioCalls calls = Calls(app);
    // The total is still one: the sound asked for while sounds were off was dropped, not kept for
    // later.
    EXPECT_EQ(calls.plays, 1);
    EXPECT_EQ(calls.lastPlayed, "click");
    EXPECT_FLOAT_EQ(calls.lastVolume, 0.7f);
}

TEST(ServicesTest, MusicOffStillSetsTheClipForLater) {
    App app;
    X& x = app.Boot();
    // Stops the test here if the list is too short, since clip 2 is indexed below.
    ASSERT_GE(x.musicClips.size(), 5u);
    ClearCalls(app);

    x.music = false;
    x.PlayMusic(2);
    EXPECT_EQ(Calls(app).plays, 0);
    EXPECT_EQ(x.audioSource.clip, x.musicClips[2]);
    // Resuming must respect the music switch as well, even though a clip is now set.
    x.ResumeMusic();
    EXPECT_EQ(Calls(app).plays, 0);

    x.music = true;
    x.ResumeMusic();
    EXPECT_EQ(Calls(app).plays, 1);
    EXPECT_EQ(Calls(app).lastPlayed, x.musicClips[2]->name);
    EXPECT_TRUE(x.audioSource.IsPlaying());

    x.StopMusic();
    EXPECT_EQ(Calls(app).stops, 1);
    EXPECT_FALSE(x.audioSource.IsPlaying());
}

TEST(ServicesTest, PlayMusicSwitchesFromOneClipToTheNext) {
    App app;
    X& x = app.Boot();
    ClearCalls(app);
    x.music = true;
    x.PlayMusic(0);
    x.PlayMusic(1);
    const AudioCalls calls = Calls(app);
    EXPECT_EQ(calls.plays, 2);
    // Starting the first clip stops nothing; only the switch to the second adds a stop.
    EXPECT_EQ(calls.stops, 1) << "the garage music kept playing under the run music";
    EXPECT_EQ(calls.lastPlayed, x.musicClips[1]->name);
}

namespace {

// Stands in for the 2D interface manager, found by its class name.
class FakeUIManager : public engine::Component {
    ENGINE_CLASS(FakeUIManager)
};
const engine::ClassInfo& FakeUIManager::StaticClass() {
    static const auto info = engine::DescribeClass<FakeUIManager, engine::Component>("UIManager");
    return info;
}

}  // namespace

TEST(ServicesTest, InterfaceInputSwitchesTheManagerComponent) {
    App app;
    X& x = app.Boot();
    x.EnableUIInput(false);  // no interface yet: nothing happens

    engine::SceneObject* holder = app.GetScene().CreateObject(std::string(kInterfaceManagerObjectName));
    auto* manager = holder->AddComponent<FakeUIManager>();
    x.EnableUIInput(false);
    EXPECT_FALSE(manager->Enabled());
    x.EnableUIInput(true);
    EXPECT_TRUE(manager->Enabled());
}

TEST(ServicesTest, HostReportsThePhone) {
    struct Case {
        const char* kind;
        bool mobile;
    };
    // The match is exact, including case and trailing spaces. "mobile" comes first so that
    // "desktop" has to clear a flag that is already set.
    const Case cases[] = {{"mobile", true}, {"desktop", false}, {"Mobile", false}, {"", false}, {"mobile ", false}};
    App app;
    X& x = app.Boot();
    for (const Case& c : cases) {
        x.DeviceType(c.kind);
        EXPECT_EQ(x.isDeviceMobile, c.mobile) << '"' << c.kind << '"';
    }
}

TEST(ServicesTest, ConsoleAndButtonsReachTheManagerByName) {
    App app;
    X& x = app.Boot();
    x.coins = 1500;
    const engine::ClassInfo& info = x.Class();
    for (const char* field : {"coins", "tutorialStep", "gameMode", "league", "gameLocation", "carSelected",
                              "bestScoreMode0", "music", "sounds", "gamePaused"})
        EXPECT_NE(info.FindField(field), nullptr) << field;
    // FindField returns a pointer to a getter, which is applied to the manager and its result
    // turned into text.
    EXPECT_EQ(engine::FormatFieldValue((*info.FindField("coins"))(x)), "1500");
    EXPECT_EQ(engine::FormatFieldValue((*info.FindField("gameMode"))(x)), "1");

    const auto* setScale = info.FindOperation("SetTimeScale");
    ASSERT_NE(setScale, nullptr);
    // Operations take their arguments as text: "0.5" must be parsed to a number before the step
    // becomes 0.02 × 0.5 = 0.01.
    const std::string half[] = {"0.5"};
    EXPECT_TRUE((*setScale)(x, half));
    EXPECT_FLOAT_EQ(app.GetScene().GetTime().PhysicsStep(), 0.01f);
    const std::string mobile[] = {"mobile"};
    EXPECT_TRUE((*info.FindOperation("DeviceType"))(x, mobile));
    EXPECT_TRUE(x.isDeviceMobile);
    // These are only looked up, not run.
    for (const char* op : {"StartGame", "StartGarage", "SaveGameWithDelay", "EnableUIInput", "PlayMusic"})
        EXPECT_NE(info.FindOperation(op), nullptr) << op;
}
