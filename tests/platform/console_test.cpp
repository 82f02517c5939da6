// Automation console: each command as a script writes it, and the error line
// for each unknown name.
#include <gtest/gtest.h>

#include <fstream>
#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "platform/console.h"
#include "platform/headless/headless_driver.h"
#include "platform/scene.h"
#include "platform/ui/press_target.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_manager.h"

namespace {

// A small game object for the scripts to act on. Its press count rises both through the registered
// operation and through the Right key, so a test can tell that each path worked from the sum.
class Gauge : public engine::Component {
    ENGINE_CLASS(Gauge)
public:
    float timeLeft = 35;
    bool gameOver = false;
    int presses = 0;
    int frames = 0;
    void TurnRightClicked() { ++presses; }
    void OnFrame() override {
        ++frames;
        // True just in the frame where the press arrives, so "key tap Right" needs a frame after
        // it before the count changes.
        if (GetScene().GetInput().GetKeyDown(engine::Key::Right)) ++presses;
        timeLeft -= GetScene().GetTime().DeltaTime();
    }
};

}  // namespace

const engine::ClassInfo& Gauge::StaticClass() {
    // Scripts reach the members through these names, with "Game" before the dot. A member left out
    // here is an unknown name to the console, whatever the class declares.
    static const auto info = engine::DescribeClass<Gauge, engine::Component>("Game", [](auto& c) {
        c.Operation("TurnRightClicked", &Gauge::TurnRightClicked)
            .Field("timeLeft", &Gauge::timeLeft)
            .Field("gameOver", &Gauge::gameOver)
            .Field("presses", &Gauge::presses)
            .Field("frames", &Gauge::frames);
    });
    return info;
}

namespace {

// Member order is part of the setup: the console is built last from the scene, the driver's input
// and the output stream, and is destroyed before them.
struct ConsoleFixture : ::testing::Test {
    engine::Scene scene;
    engine::HeadlessDriver driver{scene};
    Gauge* gauge = scene.CreateObject("game")->AddComponent<Gauge>();
    std::ostringstream out;
    std::string pressed;
    // The first hook runs the frames before it returns, so a wait is over when its line is done,
    // and 1.0 / 60 is how long one of those frames lasts. The press hook records the name and
    // accepts "TurnRight" alone; the last hook is left empty.
    engine::Console console{scene, &driver.Input(), out,
                            engine::Console::Hooks{[this](std::int64_t n) { driver.RunFrames(n); }, 1.0 / 60,
                                                   [this](std::string_view name) {
                                                       pressed = std::string(name);
                                                       return name == "TurnRight";
                                                   },
                                                   {}}};
    int Run(const std::string& script) {
        std::istringstream in(script);
        return console.Run(in);
    }
};

TEST_F(ConsoleFixture, RunsAScript) {
    int errors = Run(
        "# a comment\n"
        "frames 30\n"
        "seconds 0.5   # half a second more\n"
        "call Game.TurnRightClicked\n"
        "key tap Right\n"
        "frames 1\n"
        "print Game.presses\n"
        "print Game.gameOver\n"
        "pref set int coins 120\n"
        "pref int coins\n"
        "pref float league_time_1\n"
        "press TurnRight\n"
        "echo done \"with blanks\"\n"
        "quit 3\n"
        "print Game.timeLeft\n");
    EXPECT_EQ(errors, 0) << out.str();
    // 30 frames, half a second as 30 more, and one for the key tap make 61.
    EXPECT_EQ(scene.GetTime().FrameCount(), 61u);
    // The two presses are one from the call and one from the key. The float preference was not set
    // and reads 0. "print Game.timeLeft" leaves no line because quit ends the script before it.
    EXPECT_EQ(out.str(),
              "Game.presses = 2\n"
              "Game.gameOver = false\n"
              "coins = 120\n"
              "league_time_1 = 0\n"
              "done with blanks\n");
    EXPECT_TRUE(console.QuitRequested());
    EXPECT_EQ(console.QuitStatus(), 3);
    EXPECT_EQ(pressed, "TurnRight");
}

TEST_F(ConsoleFixture, UnknownNamesPrintOneErrorLineAndGoOn) {
    // Several kinds of failure share the list: unknown names, missing or extra words, values that
    // do not parse, and well-formed lines whose outcome is no, such as the expect on a field that
    // is false or a press the hook refuses.
    const char* bad[] = {
        "call Nope.Thing",          "call Game.Nope",      "call Game.TurnRightClicked extra",
        "print Game.nope",          "print Nope.field",    "print nodot",
        "frames many",              "seconds -1",          "key down Nope",
        "key press Left",           "pref bool coins",     "pref set int coins x",
        "press Nothing",            "click 1 2",           "launch rockets",
        "expect Game.gameOver true", "wait Game.frames",   "wait nodot 1",
        "wait Game.frames 1 soon",  "wait Game.frames 1 -2", "locate Nothing",
        "locate",
    };
    for (const char* line : bad) {
        out.str("");
        EXPECT_FALSE(console.Execute(line)) << line;
        const std::string text = out.str();
        // The prefix test and the newline count together require exactly one line, starting with
        // "error: ".
        EXPECT_EQ(text.rfind("error: ", 0), 0u) << line << " -> " << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << line;
    }
    // The same console still carries out good lines after all those errors.
    EXPECT_TRUE(console.Execute("print Game.timeLeft"));
    EXPECT_TRUE(console.Execute("expect Game.gameOver false"));
}

TEST_F(ConsoleFixture, WaitAdvancesFramesUntilTheFieldReadsTheValue) {
    struct Case {
        const char* line;
        bool ok;
        std::uint64_t frameAfter;  // the scene's frame count afterwards
    };
    // The cases share one scene, so the frame counts add up and the order matters: 30 after the
    // second case, 30 more for the half second that runs out, then 6 for 0.1 s, which makes 66.
    const Case cases[] = {
        {"wait Game.frames 0", true, 0},           // already so: no frame runs
        {"wait Game.frames 30", true, 30},         // exactly when it gets there
        {"wait Game.frames 30 1", true, 30},       // still so
        {"wait Game.gameOver true 0.5", false, 60},  // never: half a second of frames, then an error
        {"wait Game.nope 1 0.1", false, 66},         // a field that never appears times out too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        out.str("");
        EXPECT_EQ(console.Execute(c.line), c.ok);
        EXPECT_EQ(scene.GetTime().FrameCount(), c.frameAfter);
        // The error line must be there exactly when the command failed, so a wait that succeeds
        // may not print one.
        EXPECT_EQ(out.str().rfind("error: ", 0) == 0, !c.ok) << out.str();
    }
    out.str("");
    // With a limit of zero the field is checked without waiting, and the error names the value
    // found, the limit and the value expected.
    console.Execute("wait Game.gameOver true 0");
    EXPECT_EQ(out.str(), "error: Game.gameOver is false after 0 s, expected true\n");
}

TEST_F(ConsoleFixture, WaitWithoutFramesOfItsOwnNeedsTheHostToWait) {
    // A host whose frames run by themselves and that cannot check a condition.
    engine::Console::Hooks hooks;
    // These return at once without running anything, as on a host with its own loop. The console
    // cannot wait by calling them, so without runUntil the command has to fail.
    hooks.runFrames = [](std::int64_t) {};
    hooks.runSeconds = [](double) {};
    engine::Console async(scene, nullptr, out, hooks);
    EXPECT_FALSE(async.Execute("wait Game.frames 5"));

    // One that can: the condition and the time go to it, nothing runs here.
    std::function<bool()> met;
    double limit = 0;
    std::function<void()> timedOut;
    // Keeps the condition, the limit and the timeout callback for the test to call by hand, in the
    // place of the host's loop.
    hooks.runUntil = [&](std::function<bool()> m, double s, std::function<void()> t) {
        met = std::move(m), limit = s, timedOut = std::move(t);
    };
    engine::Console waiting(scene, nullptr, out, hooks);
    out.str("");
    // True means that the wait was handed over, not that the condition holds: no frame has run
    // yet.
    EXPECT_TRUE(waiting.Execute("wait Game.frames 5"));
    EXPECT_EQ(limit, 10) << "ten seconds unless the line says";
    ASSERT_TRUE(met && timedOut);
    EXPECT_FALSE(met());
    driver.RunFrames(5);
    // The driver runs the same scene, so the stored condition reads the live field and turns true
    // at the fifth frame.
    EXPECT_TRUE(met());
    // Called although the condition is met, just to see its message. The field is read at this
    // moment, which is why the line says that it is 5 and expected 5.
    timedOut();
    EXPECT_EQ(out.str(), "error: Game.frames is 5 after 10 s, expected 5\n");
}

TEST(ConsoleLocate, ReportsTheSpotWhereAClickPressesTheButton) {
    engine::Scene scene;
    engine::HeadlessDriver driver{scene};
    scene.GetDevice().screenWidth = 1280;
    scene.GetDevice().screenHeight = 720;
    engine::SceneObject* camera = engine::CreateUICamera(scene);
    auto* manager = camera->AddComponent<engine::UIManager>();
    auto* gauge = scene.CreateObject("game")->AddComponent<Gauge>();
    auto button = [&](const char* name, engine::Vec3 at) {
        engine::SceneObject* o = scene.CreateObject(name, camera);
        o->GetTransform().SetLocalPosition(at);
        auto* target = o->AddComponent<engine::PressTarget>();
        target->rectSize = {1, 0.5f};  // 100 x 50 pixels
        // The operation is given by the name registered in Gauge's class description, so a renamed
        // registration has to be changed here too.
        target->SetTarget(*gauge, "TurnRightClicked");
        return o;
    };
    button("Right", {2, 1, 5});
    engine::SceneObject* hidden = button("Hidden", {-3, -2, 5});
    // Inactive, so locate must refuse it although it has a position like the others.
    hidden->SetActive(false);
    engine::SceneObject* scaled = button("Scaled", {0, 0, 5});
    scaled->GetTransform().SetLocalScale({2, 2, 1});
    // Replaces the position given at creation. The scale also doubles the button to 200 x 100
    // pixels, while the spot to report stays at its centre.
    scaled->GetTransform().SetLocalPosition({-4, 0, 5});

    std::ostringstream out;
    engine::Console::Hooks hooks;
    // Clicks go through the UI manager's own hit test, so a click at a reported spot checks the
    // spot itself and not merely the printed numbers.
    hooks.pressAt = [&](engine::Vec2 at) { return manager->PressAt(at); };
    engine::Console console(scene, nullptr, out, hooks);
    driver.RunFrame();

    // 200 px right of and 100 px above the centre of 1280 x 720; the scaled one 400 px left.
    EXPECT_TRUE(console.Execute("locate Right"));
    EXPECT_TRUE(console.Execute("locate Scaled"));
    // The centre is 640 360 and one unit is 100 pixels with y upward: (2, 1) gives 840 460 and
    // (-4, 0) gives 240 360.
    EXPECT_EQ(out.str(), "Right at 840 460\nScaled at 240 360\n");
    EXPECT_FALSE(console.Execute("locate Hidden"));

    // The reported spot is on the button: a click there presses it.
    EXPECT_TRUE(console.Execute("click 840 460"));
    EXPECT_TRUE(console.Execute("click 240 360"));
    // Two clicks and two presses in all: each spot hit one button, once.
    EXPECT_EQ(gauge->presses, 2);
}

// A script fed to a program whose frames run by themselves: each drawn frame
// counts toward the current wait, then the lines after it run.
class ConsoleFeedTest : public ::testing::Test {
protected:
    void SetUp() override { scene.GetLog().SetEcho(false); }
    // Writes the script, runs frames with the feed until the game quits
    // (at most `limit` frames) and returns the frames run.
    int RunFeed(const std::string& script, int limit = 1000) {
        // The process id in the name keeps test processes running at the same time from writing
        // each other's script.
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("nl-console-feed-" + std::to_string(::getpid()) + ".txt");
        // The temporary stream closes at the end of the statement, so the whole script is on disk
        // before it is opened for reading.
        std::ofstream(file) << script;
        feed = engine::ConsoleFeed::Open(file.string());
        // Removed before the first line runs, so the feed may not go back to the path after Open.
        std::filesystem::remove(file);
        if (!feed) return -1;
        feed->Start(scene, &driver.Input(), out, {});
        int frames = 0;
        while (frames < limit && !scene.GetDevice().quitRequested) {
            driver.RunFrame();
            ++frames;
            // Called after the frame, as a host does once it has drawn. The first lines are
            // therefore read when one frame has already run.
            feed->OnFrameDrawn();
        }
        return frames;
    }

    engine::Scene scene;
    engine::HeadlessDriver driver{scene};
    Gauge* gauge = scene.CreateObject("game")->AddComponent<Gauge>();
    std::ostringstream out;
    // Declared last so that it is destroyed before the scene, the input and the stream it was
    // started with. Each RunFeed replaces the feed but goes on with the same scene and output.
    std::unique_ptr<engine::ConsoleFeed> feed;
};

TEST_F(ConsoleFeedTest, WaitsHoldBackTheLinesAfterThem) {
    const int frames = RunFeed(
        "print Game.frames\n"
        "frames 3\n"
        "print Game.frames\n"
        "frames 0\n"
        "wait Game.frames 10\n"
        "print Game.frames\n"
        "key tap Right\n"
        "frames 1\n"
        "print Game.presses\n"
        "seconds 0.49\n"
        "print Game.frames\n");
    // The first print comes after frame 1, and three more frames make 4. "frames 0" costs nothing,
    // the wait ends at 10, and the key needs frame 11. At 1/60 s a frame, 0.49 s is 29.4 frames,
    // so the thirtieth ends it: 11 + 30 = 41.
    EXPECT_EQ(out.str(),
              "Game.frames = 1\n"
              "Game.frames = 4\n"
              "Game.frames = 10\n"
              "Game.presses = 1\n"
              "Game.frames = 41\n")
        << "a wait starts after the frame it was read in";
    EXPECT_EQ(frames, 41) << "the program quits when the lines end";
    EXPECT_EQ(scene.GetDevice().quitStatus, 0);
}

TEST_F(ConsoleFeedTest, TheExitStatusSaysWhetherEveryLineWorked) {
    struct Case {
        const char* name;
        const char* script;
        int status;
    };
    // A failed line, or a wait that runs out, turns the final status into 1. In the last case quit
    // ends the script before the unknown command, so its own status 3 stands.
    const Case cases[] = {
        {"clean", "frames 2\necho fine\n", 0},
        {"an unknown command", "fly away\nframes 2\n", 1},
        {"a wait that runs out", "wait Game.gameOver true 0.1\necho after\n", 1},
        {"quit with a status", "frames 2\nquit 3\nfly away\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is shared by the cases. A request left from the one before would end RunFeed's
        // loop before its first frame.
        scene.GetDevice().quitRequested = false;
        scene.GetDevice().quitStatus = 0;
        // Below the limit means that the script ended the run. A script that failed to open
        // returns -1 and passes here, but then no quit was requested and the next line fails.
        EXPECT_LT(RunFeed(c.script), 1000);
        EXPECT_TRUE(scene.GetDevice().quitRequested);
        EXPECT_EQ(scene.GetDevice().quitStatus, c.status) << out.str();
    }
    // A path that cannot be opened yields an empty feed, the case RunFeed turns into -1.
    EXPECT_FALSE(engine::ConsoleFeed::Open("/nonexistent/script.txt"));
}

}  // namespace
