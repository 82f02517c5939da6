// The desktop host in a real window (Xvfb with Mesa's software GL): frames
// drawn and read back, device facts, events from SDL's queue reaching Input,
// focus and minimise reaching the components, hot-plugged controllers,
// screenshots and the capture mode.
#include "platform/sdl/desktop_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/gl/gl_renderer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_test_events.h"

namespace {

namespace fs = std::filesystem;
using engine::Key;
using engine::PadButton;
namespace sdltest = engine::sdltest;

// Writes every focus and pause callback into a journal.
class FocusProbe : public engine::Component {
public:
    // The probe keeps a reference, so callbacks append straight to the test's own vector; no
    // callback may reach the probe once that vector is gone.
    explicit FocusProbe(std::vector<std::string>& journal) : journal_(journal) {}
    // Each flag becomes one of two words, so a single vector shows focus and pause changes in the
    // order in which they arrived.
    void OnApplicationPause(bool paused) override { journal_.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { journal_.push_back(focused ? "focus" : "blur"); }

private:
    std::vector<std::string>& journal_;
};

// Asks to quit with a status on a chosen frame.
class QuitOnFrame : public engine::Component {
public:
    QuitOnFrame(int frame, int status) : frame_(frame), status_(status) {}
    void OnFrame() override {
        // The count goes up before the comparison, so frames are numbered from 1, and equality
        // makes the request fire once. QuitOnFrame(3, 7) lets two frames pass and calls Quit(7) in
        // the third; a frame of 0 would never match.
        if (++seen_ == frame_) GetScene().GetDevice().Quit(status_);
    }

private:
    int frame_, status_, seen_ = 0;
};

// The process id keeps test processes that run at the same time out of each other's folders, and
// one common root lets TearDown clear everything with a single call.
fs::path TestRoot() { return fs::temp_directory_path() / ("nitrolanes-desktop-test-" + std::to_string(getpid())); }

// Removes leftovers before creating the folder, so a test may count the files in it. Missing
// parents, the common root included, are created as well.
fs::path TempFolder(const std::string& name) {
    fs::path p = TestRoot() / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// SetUp only fills in the options; the window opens in Start. That gap is where a test changes
// options or environment variables, and until Start has run there is no host or scene for Frames
// and In to use.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.SetEcho(false);
        options.windowWidth = 320;
        options.windowHeight = 240;
        options.audio = false;
        options.vsync = false;
        options.rendererFactory = [] { return engine::CreateGlRenderer(); };
    }
    // Opens the window and a scene on it with a camera that clears to `background`.
    void Start() {
        // The options are handed over here, so a test sets its callback, screenshot path or audio
        // flag before it calls Start.
        host = std::make_unique<engine::DesktopHost>(options, log);
        ASSERT_TRUE(host->Open()) << (log.Lines().empty() ? "" : log.Lines().back().text);
        // Events queued while the window was opening are dropped, so the first frame sees only
        // what the test pushes.
        sdltest::FlushEvents();
        // The scene is built from the host's services, so it can only follow a successful Open,
        // and it has to be destroyed first.
        scene = std::make_unique<engine::Scene>(host->Services());
        scene->GetLog().SetEcho(false);
        auto* cam = scene->CreateObject("Camera")->AddComponent<engine::Camera>();
        cam->backgroundColor = background;
    }
    void Frames(int n) {
        // RunOneFrame returns false when the loop should end, so an unexpected quit fails the test
        // here. A test that expects the end calls RunOneFrame or Run itself.
        for (int i = 0; i < n; ++i) ASSERT_TRUE(host->RunOneFrame(*scene));
    }
    void TearDown() override {
        scene.reset();  // before the host: the renderer needs the GL context
        host.reset();
        std::error_code ignored;
        // The error_code overload doesn't throw, so a root that was never created, as in tests
        // without files, is no failure.
        fs::remove_all(TestRoot(), ignored);  // leave nothing behind in the temp folder
    }
    engine::Input& In() { return scene->GetInput(); }

    engine::Log log;
    engine::DesktopOptions options;
    // Three clearly different channel values, so swapped colour channels would show up in the
    // pixel checks.
    engine::Color background = engine::Color::FromBytes(200, 40, 100);
    std::unique_ptr<engine::DesktopHost> host;
    std::unique_ptr<engine::Scene> scene;
};

TEST_F(DesktopHostTest, DrawsFramesOfTheWindowSizeAndFillsTheDevice) {
    // LC_ALL and LC_MESSAGES take precedence over LANG, so both are removed to let LANG decide.
    // This happens before Start so that the device facts can pick up the language.
    setenv("LANG", "de_DE.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    // Each drawn frame overwrites the same buffer, so after Frames(3) it holds the third. The
    // lambda refers to locals of this test, so no frame may be drawn after the test body ends.
    options.onFrameDrawn = [&](engine::DesktopHost& drawn, engine::Scene&) { ASSERT_TRUE(drawn.ReadFrame(rgba, w, h)); };
    Start();
    Frames(3);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    ASSERT_EQ(rgba.size(), 320u * 240u * 4u);
    // The camera's background fills the frame (corners and centre).
    for (std::size_t pixel : {std::size_t{0}, std::size_t{319}, std::size_t{120 * 320 + 160}, std::size_t{239 * 320 + 319}}) {
        // Four bytes make a pixel and rows have no padding: the centre is pixel 120 * 320 + 160 =
        // 38560, so its red byte is at 154240. The tolerance of 2 leaves room for colour rounding.
        EXPECT_NEAR(rgba[pixel * 4 + 0], 200, 2) << "pixel " << pixel;
        EXPECT_NEAR(rgba[pixel * 4 + 1], 40, 2) << "pixel " << pixel;
        EXPECT_NEAR(rgba[pixel * 4 + 2], 100, 2) << "pixel " << pixel;
    }
    const engine::Device& d = scene->GetDevice();
    EXPECT_EQ(d.screenWidth, 320);
    EXPECT_EQ(d.screenHeight, 240);
    EXPECT_FALSE(d.graphicsDeviceName.empty());
    EXPECT_NE(d.graphicsDeviceName, "Headless");
    EXPECT_EQ(d.graphicsDeviceName, host->GraphicsDeviceName());
    EXPECT_EQ(d.systemLanguage, "German");
    EXPECT_EQ(scene->GetTime().FrameCount(), 3u);
}

TEST_F(DesktopHostTest, KeyEventsArePressedHeldAndReleased) {
    Start();
    // A pushed event only waits in SDL's queue until the next frame handles it, hence the pattern
    // throughout: push, run a frame, then check. Checks for a press or release must come straight
    // after that frame, because those flags last one frame.
    ASSERT_TRUE(sdltest::PushKey("Left", true));
    Frames(1);
    EXPECT_TRUE(In().GetKeyDown(Key::Left));
    EXPECT_TRUE(In().GetKey(Key::Left));
    EXPECT_TRUE(In().AnyKeyDown());

    sdltest::PushKey("Left", true, /*repeat=*/true);  // the key repeat of a held key
    Frames(1);
    EXPECT_FALSE(In().GetKeyDown(Key::Left)) << "a held key is one press";
    EXPECT_TRUE(In().GetKey(Key::Left));

    sdltest::PushKey("Left", false);
    Frames(1);
    EXPECT_TRUE(In().GetKeyUp(Key::Left));
    EXPECT_FALSE(In().GetKey(Key::Left));
    Frames(1);
    EXPECT_FALSE(In().GetKeyUp(Key::Left));

    // A tap within one frame is seen as pressed and released in that frame;
    // the Android back key is Escape.
    sdltest::PushKey("AC Back", true);
    sdltest::PushKey("AC Back", false);
    Frames(1);
    // The key is up both before and after this frame, so comparing the held state between frames
    // would miss the tap; both changes have to be recorded as the events come in.
    EXPECT_TRUE(In().GetKeyDown(Key::Escape));
    EXPECT_TRUE(In().GetKeyUp(Key::Escape));
}

TEST_F(DesktopHostTest, MouseAndTouchArriveInLowerLeftPixels) {
    Start();
    // SDL counts y downwards from the top, the engine upwards from the bottom: in a window 240
    // high, 20 becomes 240 - 20 = 220, and the 40 of the button event below becomes 200.
    sdltest::PushMouseMotion(10, 20);
    Frames(1);
    EXPECT_FLOAT_EQ(In().MousePosition().x, 10);
    EXPECT_FLOAT_EQ(In().MousePosition().y, 220);
    sdltest::PushMouseButton(engine::MouseButton::Left, true, 30, 40);
    Frames(1);
    EXPECT_TRUE(In().GetMouseButtonDown(engine::MouseButton::Left));
    EXPECT_FLOAT_EQ(In().MousePosition().y, 200) << "the press lands where the button event says";
    sdltest::PushMouseButton(engine::MouseButton::Left, false, 30, 40);
    Frames(1);
    EXPECT_TRUE(In().GetMouseButtonUp(engine::MouseButton::Left));

    // SDL gives finger positions as fractions of the window: x is 0.25 * 320 = 80, and y is 240 -
    // 0.25 * 240 = 180. The later move to 0.5 puts x at 160, a delta of 80.
    sdltest::PushFinger(sdltest::FingerPhase::Down, 3, 0.25f, 0.25f);
    Frames(1);
    ASSERT_EQ(In().TouchCount(), 1);
    EXPECT_EQ(In().Touches()[0].phase, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(In().Touches()[0].position.x, 80);
    EXPECT_FLOAT_EQ(In().Touches()[0].position.y, 180);
    sdltest::PushFinger(sdltest::FingerPhase::Motion, 3, 0.5f, 0.25f);
    Frames(1);
    ASSERT_EQ(In().TouchCount(), 1);
    EXPECT_EQ(In().Touches()[0].phase, engine::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(In().Touches()[0].deltaPosition.x, 80);
    sdltest::PushFinger(sdltest::FingerPhase::Up, 3, 0.5f, 0.25f);
    Frames(1);
    // A lifted finger stays listed for one frame with the phase Ended, so that components can see
    // it end; the frame after that drops it.
    ASSERT_EQ(In().TouchCount(), 1);
    EXPECT_EQ(In().Touches()[0].phase, engine::TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(In().TouchCount(), 0);
}

TEST_F(DesktopHostTest, TheWheelAndTheRightStickArriveAsValues) {
    Start();
    sdltest::PushMouseWheel(2);
    Frames(1);
    EXPECT_FLOAT_EQ(In().ScrollDelta().y, 2);
    Frames(1);
    EXPECT_FLOAT_EQ(In().ScrollDelta().y, 0) << "a wheel turn lasts one frame";
    // No device is attached under this id; the axis events alone have to be enough.
    constexpr int kPad = 4243;
    sdltest::PushControllerRightStickX(kPad, 0.8f);
    Frames(1);
    // SDL carries an axis as a 16-bit integer, so 0.8 doesn't come back exactly.
    EXPECT_NEAR(In().RightStickX(), 0.8f, 1e-3f);
    EXPECT_FALSE(In().GetKey(Key::Right)) << "the right stick presses no key";
    sdltest::PushControllerRightStickX(kPad, 0.1f);
    Frames(1);
    EXPECT_FLOAT_EQ(In().RightStickX(), 0) << "inside the dead zone";
}

TEST_F(DesktopHostTest, ControllerEventsPressTheSameKeys) {
    Start();
    constexpr int kPad = 4242;  // an instance id no real controller has
    sdltest::PushControllerButton(kPad, PadButton::South, true);
    Frames(1);
    EXPECT_TRUE(In().GetKeyDown(Key::PadSouth));
    EXPECT_FALSE(In().GetKey(Key::Space)) << "a button is not the keyboard's key";
    sdltest::PushControllerButton(kPad, PadButton::South, false);
    sdltest::PushControllerButton(kPad, PadButton::Start, true);
    Frames(1);
    EXPECT_TRUE(In().GetKeyUp(Key::PadSouth));
    EXPECT_TRUE(In().GetKeyDown(Key::PadStart));
    sdltest::PushControllerButton(kPad, PadButton::Start, false);
    Frames(1);

    // A stick held near the threshold is one press, however it trembles.
    int presses = 0;
    // After 0.55 has pressed the key, the dips to 0.47, 0.45 and 0.41 must not let it go. A single
    // threshold at 0.5 would count three presses, at 0.55, 0.52 and 0.6, so letting go needs a
    // lower limit than pressing.
    for (float v : {0.3f, 0.55f, 0.47f, 0.52f, 0.45f, 0.6f, 0.41f}) {
        sdltest::PushControllerLeftStickX(kPad, v);
        Frames(1);
        presses += In().GetKeyDown(Key::PadRight) ? 1 : 0;
    }
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(In().GetKey(Key::PadRight));

    // D-pad and stick hold PadRight together: it stays held until both let go.
    sdltest::PushControllerButton(kPad, PadButton::DpadRight, true);
    Frames(1);
    // A second source joining a key that is already held is no new press, just as losing one of
    // two sources is no release.
    EXPECT_FALSE(In().GetKeyDown(Key::PadRight));
    sdltest::PushControllerLeftStickX(kPad, 0.0f);
    Frames(1);
    EXPECT_TRUE(In().GetKey(Key::PadRight));
    EXPECT_FALSE(In().GetKeyUp(Key::PadRight));
    sdltest::PushControllerButton(kPad, PadButton::DpadRight, false);
    Frames(1);
    EXPECT_TRUE(In().GetKeyUp(Key::PadRight));

    // The d-pad presses PadLeft.
    sdltest::PushControllerButton(kPad, PadButton::DpadLeft, true);
    Frames(1);
    EXPECT_TRUE(In().GetKeyDown(Key::PadLeft));
}

TEST_F(DesktopHostTest, HotPluggedControllerWorksAndLetsGoWhenPulled) {
    Start();
    sdltest::VirtualController pad;
    ASSERT_TRUE(pad.Attached());
    Frames(2);
    // The message may be in the scene's log or in the host's; either will do.
    EXPECT_TRUE(scene->GetLog().Contains("controller connected") || log.Contains("controller connected"));
    pad.SetButton(PadButton::South, true);
    Frames(2);
    EXPECT_TRUE(In().GetKey(Key::PadSouth));
    pad.SetLeftStickX(-0.9f);
    Frames(2);
    EXPECT_TRUE(In().GetKey(Key::PadLeft));

    pad.Detach();  // pulled out while nitro and left are held
    // No button or stick release is sent before the pull, so the disconnect itself must let both
    // keys go, or they would stay held for good.
    Frames(2);
    EXPECT_FALSE(In().GetKey(Key::PadSouth));
    EXPECT_FALSE(In().GetKey(Key::PadLeft));
    EXPECT_TRUE(log.Contains("controller disconnected"));
}

// A rumble the game asks for reaches the controller's motors at the next
// frame, at its strength (nothing is sent while nothing is asked).
TEST_F(DesktopHostTest, ARumbleRequestReachesTheController) {
    Start();
    sdltest::VirtualController pad;
    ASSERT_TRUE(pad.Attached());
    Frames(2);
    EXPECT_EQ(pad.RumbleCalls(), 0);
    In().Rumble(0.6f, 0.3f);
    Frames(1);
    EXPECT_GE(pad.RumbleCalls(), 1);
    // SDL takes motor strengths as 16-bit numbers: 0.6 * 65535 = 39321, the larger of the two
    // strengths asked for.
    EXPECT_NEAR(pad.StrongestRumble(), 0.6 * 0xFFFF, 2);
}

TEST_F(DesktopHostTest, FocusAndMinimiseReachTheComponents) {
    Start();
    std::vector<std::string> journal;
    scene->CreateObject("Probe")->AddComponent<FocusProbe>(journal);
    sdltest::PushKey("Space", true);
    Frames(1);
    ASSERT_TRUE(In().GetKey(Key::Space));

    sdltest::PushWindowEvent(sdltest::WindowChange::FocusLost);
    Frames(1);
    EXPECT_FALSE(In().GetKey(Key::Space)) << "keys are let go when the window loses focus";
    EXPECT_FALSE(scene->ApplicationFocused());
    sdltest::PushKey("Space", false);  // the release arrives later: nothing is released twice
    sdltest::PushWindowEvent(sdltest::WindowChange::FocusGained);
    Frames(1);
    EXPECT_FALSE(In().GetKeyUp(Key::Space));
    EXPECT_TRUE(scene->ApplicationFocused());

    sdltest::PushWindowEvent(sdltest::WindowChange::Minimized);
    const auto framesBefore = scene->GetTime().FrameCount();
    // RunOneFrame goes on returning true while the window is minimised, so Frames(2) passes
    // although the scene's frame count stands still.
    Frames(2);
    EXPECT_TRUE(scene->ApplicationPaused());
    EXPECT_EQ(scene->GetTime().FrameCount(), framesBefore) << "a minimised window runs no frames";
    sdltest::PushWindowEvent(sdltest::WindowChange::Restored);
    Frames(1);
    EXPECT_FALSE(scene->ApplicationPaused());
    // The exact list also shows that each change was reported once and that minimising brought no
    // extra blur.
    EXPECT_EQ(journal, (std::vector<std::string>{"blur", "focus", "pause", "resume"}));
}

TEST_F(DesktopHostTest, ResizeUpdatesTheDeviceScreenSize) {
    Start();
    Frames(1);
    host->SetFullscreen(true);
    // The window system may take several frames to change the size, so this waits for up to 20. If
    // the size never changes, the loop just ends and the checks below fail.
    for (int i = 0; i < 20 && scene->GetDevice().screenWidth == 320; ++i) Frames(1);
    EXPECT_TRUE(host->Fullscreen());
    EXPECT_NE(scene->GetDevice().screenWidth, 320);
    EXPECT_EQ(scene->GetDevice().screenWidth, host->DrawableWidth());
    EXPECT_EQ(scene->GetDevice().screenHeight, host->DrawableHeight());
    host->SetFullscreen(false);
    for (int i = 0; i < 20 && scene->GetDevice().screenWidth != 320; ++i) Frames(1);
    EXPECT_EQ(scene->GetDevice().screenWidth, 320);
    EXPECT_EQ(scene->GetDevice().screenHeight, 240);
}

TEST_F(DesktopHostTest, F12SavesAScreenshotIntoThePicturesFolder) {
    const fs::path pictures = TempFolder("pictures");
    // Sends the screenshot to an empty folder, where exactly one file is expected afterwards: the
    // press takes the picture and the release must not take another.
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    Start();
    sdltest::PushKey("F12", true);
    sdltest::PushKey("F12", false);
    Frames(1);
    EXPECT_FALSE(In().GetKeyDown(Key::F12)) << "the host keeps F12 for itself";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(pictures)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".png");
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(files[0].filename().string().rfind("nitrolanes-", 0), 0u);
    EXPECT_TRUE(scene->GetLog().Contains(files[0].string())) << "the path is logged";
    unsetenv("XDG_PICTURES_DIR");
}

TEST_F(DesktopHostTest, QuitEndsTheLoopWithTheGamesStatus) {
    Start();
    scene->CreateObject("Quitter")->AddComponent<QuitOnFrame>(3, 7);
    EXPECT_EQ(host->Run(*scene), 7);
    // The frame that asks to quit is still counted, and no further one runs.
    EXPECT_EQ(scene->GetTime().FrameCount(), 3u);

    sdltest::PushQuit();  // the window closed
    // Called directly, because Frames would treat the expected false as a failure.
    EXPECT_FALSE(host->RunOneFrame(*scene));
}

TEST_F(DesktopHostTest, CaptureRunsTheFramesAndWritesTheLastOne) {
    // TempFolder creates only "capture"; the missing "sub" makes the host create the parent folder
    // of the picture.
    const fs::path out = TempFolder("capture") / "sub" / "shot.png";
    options.screenshotPath = out.string();
    // Nothing in this scene asks to quit, so the frame limit alone has to end Run, with status 0.
    options.frames = 4;
    Start();
    EXPECT_EQ(host->Run(*scene), 0);
    EXPECT_EQ(scene->GetTime().FrameCount(), 4u);
    ASSERT_TRUE(fs::exists(out));
    std::ifstream f(out, std::ios::binary);
    // Enough for the 8-byte PNG signature, the chunk's length and type at 8 and 12, and the width
    // and height at 16 and 20.
    char header[24] = {};
    f.read(header, sizeof header);
    // The signature's first byte is not a letter, so the name is read from offset 1.
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    // Width and height, big-endian, in the IHDR chunk.
    auto be32 = [&](int at) {
        // Without the casts, a signed char would spoil the sum: the 240 of the height is byte
        // 0xF0, which would be read as -16. A width of 320 is stored as 0, 0, 1, 64, giving 256 +
        // 64.
        return (std::uint8_t(header[at]) << 24) | (std::uint8_t(header[at + 1]) << 16) | (std::uint8_t(header[at + 2]) << 8) |
               std::uint8_t(header[at + 3]);
    };
    EXPECT_EQ(be32(16), 320);
    EXPECT_EQ(be32(20), 240);
}

TEST_F(DesktopHostTest, ServicesBringSoundThatFollowsFocus) {
    // SetUp turns sound off for the other tests, so it is switched on again before the host is
    // created.
    options.audio = true;
    Start();
    // The cast gives null if the scene was handed another kind of audio, and the ASSERT then stops
    // the test before the pointer is used.
    auto* audio = dynamic_cast<engine::SdlAudio*>(&scene->Audio());
    ASSERT_NE(audio, nullptr) << "the window's scene plays through SDL";
    audio->DefineEvent({"Level_Tier1_Engine", nullptr, {}, true, 1.0f});
    audio->PostEvent("Level_Tier1_Engine", 1);
    audio->SetParameter("RPM", 3000, 1);
    Frames(2);
    EXPECT_EQ(audio->PlayingEventCount("Level_Tier1_Engine"), 1);
    sdltest::PushWindowEvent(sdltest::WindowChange::FocusLost);
    Frames(1);
    // The test never pauses the audio itself; the window event handled in the last frame has to do
    // it.
    EXPECT_TRUE(audio->Paused()) << "sound stops while the window is in the background";
    sdltest::PushWindowEvent(sdltest::WindowChange::FocusGained);
    Frames(1);
    EXPECT_FALSE(audio->Paused());
}

}  // namespace
