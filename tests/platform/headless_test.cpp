// Headless driver: fixed frame time, scripted input reaching the game on the
// next frame, recorded audio events.
#include <gtest/gtest.h>

#include "platform/headless/headless_driver.h"
#include "platform/headless/recording_audio.h"

namespace {

// Notes every key query that answers true in a frame, in the fixed order of the checks below:
// Left's press, hold and release, then Space's press. One flat list therefore shows both the order
// within a frame and what carried over into the next.
struct KeyWatcher : engine::Component {
    std::vector<std::string> seen;
    void OnFrame() override {
        auto& in = GetScene().GetInput();
        if (in.GetKeyDown(engine::Key::Left)) seen.push_back("left down");
        if (in.GetKey(engine::Key::Left)) seen.push_back("left held");
        if (in.GetKeyUp(engine::Key::Left)) seen.push_back("left up");
        if (in.GetKeyDown(engine::Key::Space)) seen.push_back("space down");
    }
};

TEST(Headless, RunsFixedFramesWithScriptedInput) {
    engine::Scene scene;
    engine::HeadlessDriver driver(scene);
    auto* w = scene.CreateObject("w")->AddComponent<KeyWatcher>();
    driver.Input().KeyDown(engine::Key::Left);
    driver.RunFrames(2);
    // Both events wait for the third frame, which then adds "left up" and "space down" but no
    // "left held". The two frames before it gave "left down", "left held" and a second "left
    // held".
    driver.Input().KeyUp(engine::Key::Left);
    driver.Input().KeyTap(engine::Key::Space);
    driver.RunFrame();
    EXPECT_EQ(w->seen, (std::vector<std::string>{"left down", "left held", "left held", "left up", "space down"}));
    // One second at 60 frames per second adds 60 frames to the three already run, hence 63 frames
    // and 63/60 = 1.05 seconds.
    driver.RunSeconds(1.0);
    EXPECT_EQ(scene.GetTime().FrameCount(), 63u);
    EXPECT_NEAR(scene.GetTime().RealTimeSinceStart(), 63.0 / 60.0, 1e-9);
}

TEST(Headless, StopsWhenTheGameQuits) {
    struct Quitter : engine::Component {
        void OnFrame() override {
            // The count already reads 10 inside the tenth frame, and it must still read 10 after
            // the run, so the other 90 frames asked for never start.
            if (GetScene().GetTime().FrameCount() == 10) GetScene().GetDevice().Quit();
        }
    };
    engine::Scene scene;
    engine::HeadlessDriver driver(scene);
    scene.CreateObject("q")->AddComponent<Quitter>();
    driver.RunFrames(100);
    EXPECT_EQ(scene.GetTime().FrameCount(), 10u);
}

TEST(Headless, AudioIsRecorded) {
    engine::Scene scene;
    // A static_cast checks nothing at run time, so this relies on a default-built Scene using
    // RecordingAudio as its backend.
    auto& audio = static_cast<engine::RecordingAudio&>(scene.Audio());
    audio.PostEvent("Level_Tier1_Engine", 3);
    for (int i = 0; i < 100; ++i) audio.SetParameter("RPM", static_cast<float>(i), 3);
    audio.SetEventsEnabled(false);
    audio.PostEvent("Level_Tier1_Engine", 3);
    // The entries are the first event, the hundred RPM calls folded into one that ends at 99, and
    // the second event. Switching events off adds no entry of its own, but the event posted
    // afterwards is still recorded, marked as posted with events disabled.
    ASSERT_EQ(audio.Calls().size(), 3u) << "a parameter set every frame is one entry";
    EXPECT_FLOAT_EQ(audio.LastParameter("RPM"), 99.0f);
    EXPECT_FALSE(audio.Calls().back().eventsEnabled);
    EXPECT_EQ(scene.GetLog().Count(engine::LogLevel::Warning), 1u)
        << "the undefined event is told once in the scene's log, as the window's backend tells it";
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "music";
    auto voice = audio.Play(clip, 1.0f, true);
    EXPECT_TRUE(audio.IsPlaying(voice));
    audio.Stop(voice);
    EXPECT_FALSE(audio.IsPlaying(voice));
}

}  // namespace

namespace {

TEST(Headless, SoundPausesWhileTheApplicationIsPausedOrUnfocused) {
    engine::Scene scene;
    auto& audio = static_cast<engine::RecordingAudio&>(scene.Audio());
    struct Step {
        bool paused, focused, soundPaused;
    };
    // Sound may run only when the application is focused and not paused, which holds in the last
    // step alone. The steps share one scene, so that step also shows the sound resuming after a
    // pause.
    for (Step s : {Step{false, false, true}, Step{true, false, true}, Step{true, true, true}, Step{false, true, false}}) {
        scene.SetApplicationPaused(s.paused);
        scene.SetApplicationFocused(s.focused);
        EXPECT_EQ(audio.Paused(), s.soundPaused) << s.paused << " " << s.focused;
    }
}

}  // namespace
