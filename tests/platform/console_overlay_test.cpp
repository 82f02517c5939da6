// Console overlay, headless: the back-quote toggles it, typed text and Enter
// run a command whose output shows on the panel, the history, the caret over
// whole letters, waits that run on the host's loop, keys kept from the game
// while it is open, and its own camera drawn over every other one.
#include "platform/console_overlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_driver.h"
#include "platform/headless/recording_renderer.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_camera.h"

namespace {

using engine::ConsoleOverlay;
using engine::Key;

// The keyboard as the window delivers it: key events and typed text.
class Keyboard final : public engine::InputSource {
public:
    // Scripted key events. They go into the input before the typed text in the same poll, so one
    // frame can carry both a key and its letter.
    engine::ScriptedInput keys;
    // Text waiting for the next poll. It is cleared once handed over, so what a test sets here
    // arrives in a single frame and is not typed again on the following ones.
    std::string text;
    void Poll(engine::Input& input) override {
        keys.Poll(input);
        input.AppendTypedText(text);
        text.clear();
    }
};

// Stands for the game: counts the presses of the keys it reads.
class KeyProbe : public engine::Component {
    // Two of these run in the fixture, one on each side of the overlay in the frame order, so a
    // key leaking before or after the overlay's own turn shows up in one of them.
    ENGINE_CLASS(KeyProbe)
public:
    // Both lists grow for the whole test and are not cleared, so a comparison with an exact list
    // also shows that no other watched key got through earlier.
    std::vector<Key> pressed, released;
    // Counts frames, not keys. The back-quote is missing from the list of keys read below, so the
    // press that opens the overlay leaves its trace here and not in pressed.
    int anyKeyFrames = 0;
    // Raised at the start of OnFrame and readable from the console as Probe.frame, which lets
    // tests compare what a command printed with the frame it ran in.
    std::int64_t frame = 0;
    void OnFrame() override {
        ++frame;
        const engine::Input& input = GetScene().GetInput();
        for (Key k : {Key::A, Key::D, Key::Space, Key::Escape, Key::Enter, Key::Backspace, Key::Left, Key::Right,
                      Key::Up, Key::Down}) {
            if (input.GetKeyDown(k)) pressed.push_back(k);
            if (input.GetKeyUp(k)) released.push_back(k);
        }
        if (input.AnyKeyDown()) ++anyKeyFrames;
    }
};

}  // namespace

const engine::ClassInfo& KeyProbe::StaticClass() {
    // "Probe" is the name console lines use for this class, as in "print Probe.frame". The static
    // local builds the description once, on the first call.
    static const auto info = engine::DescribeClass<KeyProbe, engine::Component>(
        "Probe", [](auto& c) { c.Field("frame", &KeyProbe::frame); });
    return info;
}

namespace {

struct OverlayFixture : ::testing::Test {
    // Declared first because the initializer of earlyGame below already creates an object in it.
    engine::Scene scene;
    Keyboard* keyboard = nullptr;
    std::vector<std::string> pressedNames;
    // One probe runs before the overlay in each frame, one after it.
    KeyProbe* earlyGame = scene.CreateObject("early game")->AddComponent<KeyProbe>();
    ConsoleOverlay* overlay = nullptr;
    KeyProbe* lateGame = nullptr;

    OverlayFixture() {
        auto source = std::make_unique<Keyboard>();
        // The raw pointer is taken before the move, since the scene receives the unique_ptr; the
        // tests go on feeding keys and text through it.
        keyboard = source.get();
        scene.SetInputSource(std::move(source));
        scene.GetLog().SetEcho(false);
        engine::Console::Hooks hooks;
        // Accepts the name "Go" and refuses the rest. The name is recorded before the answer, so
        // refused presses are listed too.
        hooks.pressButton = [this](std::string_view name) {
            pressedNames.emplace_back(name);
            return name == "Go";
        };
        // Creation order matters: the early probe exists already, the overlay comes next and the
        // late probe last, which is what puts the overlay between them in a frame.
        overlay = scene.CreateObject("Console Overlay")->AddComponent<ConsoleOverlay>(hooks);
        lateGame = scene.CreateObject("late game")->AddComponent<KeyProbe>();
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) scene.RunFrame(1.0 / 60);
    }
    // Queues a press and release and runs one frame, so each tap costs exactly one frame in the
    // tests that count them.
    void Tap(Key k) {
        keyboard->keys.KeyTap(k);
        Frames();
    }
    // Replaces any text still pending and runs the one frame that delivers it.
    void Type(const std::string& text) {
        keyboard->text = text;
        Frames();
    }
    // Opens the overlay, types a line and enters it; the line runs in that frame.
    void Enter(const std::string& line) {
        // Opening takes a frame of its own, so that the line is typed into an overlay already
        // open. Entering a line therefore takes three frames from closed and two when open.
        if (!overlay->IsOpen()) Tap(Key::Backquote);
        Type(line);
        Tap(Key::Enter);
    }
    // The newest n lines of the panel, or all of them when there are fewer, so a short panel fails
    // the comparison instead of erasing out of range.
    std::vector<std::string> LastShown(std::size_t n) {
        std::vector<std::string> shown = overlay->ShownLines();
        if (shown.size() > n) shown.erase(shown.begin(), shown.end() - static_cast<std::ptrdiff_t>(n));
        return shown;
    }
};

TEST_F(OverlayFixture, BackquoteOpensItAndEscapeOrBackquoteClosesIt) {
    const engine::Input& input = scene.GetInput();
    // The second pass starts from an overlay that was opened and closed before, so it also covers
    // reopening.
    for (Key closeKey : {Key::Escape, Key::Backquote}) {
        SCOPED_TRACE(std::string(engine::KeyName(closeKey)));
        Tap(Key::Backquote);
        EXPECT_TRUE(overlay->IsOpen());
        EXPECT_TRUE(input.KeysCaptured());
        EXPECT_TRUE(input.TextInputWanted()) << "the host starts text input while it is open";
        ASSERT_NE(overlay->GetCamera(), nullptr);
        EXPECT_TRUE(overlay->GetCamera()->IsActiveAndEnabled());

        Tap(closeKey);
        EXPECT_FALSE(overlay->IsOpen());
        EXPECT_FALSE(input.KeysCaptured());
        EXPECT_FALSE(input.TextInputWanted());
        EXPECT_FALSE(overlay->GetCamera()->IsActiveAndEnabled()) << "nothing is drawn while closed";
        Frames(2);
        EXPECT_FALSE(overlay->IsOpen()) << "the closing key does not open it again";
    }
    // Destroyed while open, it gives the keyboard back.
    Tap(Key::Backquote);
    ASSERT_TRUE(input.KeysCaptured());
    // The overlay is destroyed without being closed first, so giving up the key capture and the
    // text input has to happen on its way out.
    scene.Destroy(&overlay->Object());
    Frames();
    EXPECT_FALSE(input.KeysCaptured());
    EXPECT_FALSE(input.TextInputWanted());
    Tap(Key::A);
    // The list holds just A. The Escape that closed the overlay in the first pass is a key the
    // probe watches, so this also shows that it was kept from the game.
    EXPECT_EQ(lateGame->pressed, std::vector<Key>{Key::A});
}

TEST_F(OverlayFixture, EnteredLinesRunAndTheirOutputShowsOnThePanel) {
    struct Case {
        std::string line;
        std::vector<std::string> shown;  // the last lines on the panel afterwards
    };
    // The cases run in order on one overlay and depend on each other. Frame 1 opens it, 2 and 3
    // type and enter the first line, 4 and 5 the second, hence "Probe.frame = 5"; a case put
    // before it changes that number. "pref set" and the blank line print nothing, so their
    // expected lists reach back to earlier lines to show that no output came in between.
    const std::vector<Case> cases = {
        {"echo hello \"big world\"", {"> echo hello \"big world\"", "hello big world"}},
        {"print Probe.frame", {"> print Probe.frame", "Probe.frame = 5"}},
        {"pref set int coins 120", {"> print Probe.frame", "Probe.frame = 5", "> pref set int coins 120"}},
        {"pref int coins", {"> pref int coins", "coins = 120"}},
        {"press Go", {"> press Go"}},
        {"press Stop", {"> press Stop", "error: no button on an object named Stop"}},
        {"click 10 20", {"> click 10 20", "error: nothing to press at 10 20"}},
        {"launch rockets", {"> launch rockets", "error: unknown command \"launch\""}},
        {"   ", {"> launch rockets", "error: unknown command \"launch\"", ">    "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Enter(c.line);
        // Compares as many of the last lines as the case lists, so an unexpected extra line shifts
        // the window and fails.
        EXPECT_EQ(LastShown(c.shown.size()), c.shown);
        EXPECT_EQ(overlay->InputLine(), "");
        EXPECT_EQ(overlay->ShownInput(), "> ");
    }
    // Stop appears although its press failed: the hook was asked, and its refusal became the error
    // line.
    EXPECT_EQ(pressedNames, (std::vector<std::string>{"Go", "Stop"}));
    const auto& lines = overlay->Lines();
    // Finds the first line with exactly this text. ASSERT macros return without a value and cannot
    // be used in a lambda that returns one, so a missing line is reported with ADD_FAILURE and
    // Note is returned, which matches none of the kinds expected below.
    auto kindOf = [&](const std::string& text) {
        for (const auto& l : lines)
            if (l.text == text) return l.kind;
        ADD_FAILURE() << "no line " << text;
        return ConsoleOverlay::LineKind::Note;
    };
    EXPECT_EQ(kindOf("> echo hello \"big world\""), ConsoleOverlay::LineKind::Command);
    EXPECT_EQ(kindOf("hello big world"), ConsoleOverlay::LineKind::Output);
    EXPECT_EQ(kindOf("error: unknown command \"launch\""), ConsoleOverlay::LineKind::Error);

    // Only the last lines fit on the panel.
    for (int i = 0; i < 20; ++i) Enter("echo line " + std::to_string(i));
    const std::vector<std::string> shown = overlay->ShownLines();
    ASSERT_EQ(shown.size(), ConsoleOverlay::kVisibleLines);
    EXPECT_EQ(shown.back(), "line 19");
    EXPECT_EQ(shown.front(), "> echo line 14");

    Enter("quit 4");
    // The command leaves a request and a status on the device; the scene itself can still run
    // frames afterwards.
    EXPECT_TRUE(scene.GetDevice().quitRequested);
    EXPECT_EQ(scene.GetDevice().quitStatus, 4);
}

TEST_F(OverlayFixture, TheGameSeesNoKeyPressedIntoIt) {
    Tap(Key::Backquote);
    // Typing "a d" the way a keyboard does: keys and text together.
    for (auto [key, text] : {std::pair{Key::A, "a"}, std::pair{Key::Space, " "}, std::pair{Key::D, "d"}}) {
        keyboard->keys.KeyTap(key);
        keyboard->text = text;
        Frames();
    }
    // One letter for each key and text pair: the key events add nothing to the line beyond the
    // typed text.
    EXPECT_EQ(overlay->InputLine(), "a d");
    Tap(Key::Left);
    Tap(Key::Right);
    Tap(Key::Up);
    Tap(Key::Down);
    Tap(Key::Backspace);
    Tap(Key::Enter);
    // Escape goes down while open and closes it; it comes up after closing.
    keyboard->keys.KeyDown(Key::Escape);
    // This frame closes the overlay with Escape still held. The late probe has its turn after the
    // overlay, so the press has to stay hidden for the rest of the frame, and the release has to
    // stay hidden several frames later.
    Frames();
    ASSERT_FALSE(overlay->IsOpen());
    Frames(3);
    keyboard->keys.KeyUp(Key::Escape);
    Frames(2);
    for (KeyProbe* game : {earlyGame, lateGame}) {
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(game->pressed.empty()) << "the game saw " << engine::KeyName(game->pressed.front());
        EXPECT_TRUE(game->released.empty()) << "the game saw the release of " << engine::KeyName(game->released.front());
        EXPECT_EQ(game->anyKeyFrames, 1) << "only the back-quote that opened it";
    }
    // Closed, the keys are the game's again.
    Tap(Key::Space);
    // A Space was also typed while the overlay was open; the single entry shows that it did not
    // reach the game then.
    EXPECT_EQ(lateGame->pressed, std::vector<Key>{Key::Space});
    EXPECT_EQ(earlyGame->pressed, std::vector<Key>{Key::Space});
}

TEST_F(OverlayFixture, KeyCommandsPressKeysForTheGameWhileOpen) {
    Enter("key tap Right");
    // The late probe runs after the overlay in the frame that executed the line and still sees
    // nothing, because the tap is queued for the next poll. Once there, it passes the capture that
    // holds back real keys, with the overlay still open.
    EXPECT_TRUE(lateGame->pressed.empty()) << "keys land at the next frame";
    Frames();
    EXPECT_EQ(earlyGame->pressed, std::vector<Key>{Key::Right});
    EXPECT_EQ(lateGame->pressed, std::vector<Key>{Key::Right});
    EXPECT_TRUE(overlay->IsOpen());
}

TEST_F(OverlayFixture, HistoryWalksBackAndForthAndKeepsTheLineBeingTyped) {
    Enter("echo one");
    Enter("echo two");
    Enter("echo two");  // a repeat is remembered once
    EXPECT_EQ(overlay->History(), (std::deque<std::string>{"echo one", "echo two"}));
    Type("ec");
    // Up stops at the oldest entry and stays there. Down past the newest one brings back the
    // unfinished "ec", which walking the history must not lose.
    const std::vector<std::pair<Key, std::string>> steps = {
        {Key::Up, "echo two"}, {Key::Up, "echo one"}, {Key::Up, "echo one"},
        {Key::Down, "echo two"}, {Key::Down, "ec"}, {Key::Down, "ec"},
    };
    for (const auto& [key, expected] : steps) {
        Tap(key);
        EXPECT_EQ(overlay->InputLine(), expected);
        EXPECT_EQ(overlay->Caret(), expected.size()) << "the caret goes to the end";
    }
    // The steps end on the draft "ec", so this recalls "echo two" again and Enter runs the
    // recalled text, not the draft.
    Tap(Key::Up);
    Tap(Key::Enter);
    EXPECT_EQ(LastShown(2), (std::vector<std::string>{"> echo two", "two"}));
}

TEST_F(OverlayFixture, TheCaretMovesAndDeletesWholeLetters) {
    Tap(Key::Backquote);
    Type("a\xC3\xB1`b");  // "añb", and a back-quote that is never typed
    // The literal is split because a hex escape takes every hex digit that follows, and b is one:
    // written together, \xB1b would be read as a single escape.
    EXPECT_EQ(overlay->InputLine(), "a\xC3\xB1" "b");
    Tap(Key::Left);
    Tap(Key::Backspace);
    // The caret stood between the two-byte letter and b. Backspace must take both bytes; removing
    // one would leave half a UTF-8 sequence in the line.
    EXPECT_EQ(overlay->InputLine(), "ab");
    EXPECT_EQ(overlay->Caret(), 1u);
    Type("x");
    EXPECT_EQ(overlay->InputLine(), "axb");
    EXPECT_EQ(overlay->ShownInput(), "> axb");
    Tap(Key::Left);
    Tap(Key::Left);
    Tap(Key::Left);  // stops at the start
    Tap(Key::Backspace);
    EXPECT_EQ(overlay->InputLine(), "axb");

    // A held Backspace repeats after a delay.
    Tap(Key::Right);
    Tap(Key::Right);
    Tap(Key::Right);
    // Three taps to the right put the caret at the end, so the digits are appended and the line is
    // 13 characters long.
    Type("0123456789");
    keyboard->keys.KeyDown(Key::Backspace);
    Frames(20);  // a third of a second: only the first press
    EXPECT_EQ(overlay->InputLine(), "axb012345678");
    Frames(30);
    keyboard->keys.KeyUp(Key::Backspace);
    Frames();
    // From 12 characters at least six more must go in these frames, while at least three must
    // remain. The bounds are loose so that the repeat rate can be tuned without touching the test.
    EXPECT_LT(overlay->InputLine().size(), std::string("axb012345678").size() - 5);
    EXPECT_GE(overlay->InputLine().size(), 3u);
}

TEST_F(OverlayFixture, FramesAndSecondsWaitOnTheHostLoop) {
    Enter("frames 30");
    // Read after the frame that ran the line, so that frame does not count toward the 30.
    const std::int64_t started = lateGame->frame;
    EXPECT_TRUE(overlay->Waiting());
    Type("print Probe.frame");
    // Typing and entering this line use up two of the 30 frames; the wait goes on while the
    // overlay takes input.
    Tap(Key::Enter);
    EXPECT_EQ(overlay->QueuedLines(), 1u) << "lines wait behind the frames";
    while (overlay->Waiting() && lateGame->frame < started + 100) Frames();
    // The loop above gives up after 100 frames, so a wait that does not end fails here instead of
    // hanging the test.
    EXPECT_EQ(lateGame->frame, started + 30);
    // The queued line runs in the very frame that ends the wait, as the printed count shows. Its
    // "> " echo is not between the two lines.
    EXPECT_EQ(LastShown(2), (std::vector<std::string>{"ran 30 frames", "Probe.frame = " + std::to_string(started + 30)}));

    // Real time, at 1/60 s a frame here; closing the overlay does not stop it.
    Enter("seconds 0.5");
    const std::int64_t secondsStarted = lateGame->frame;
    Tap(Key::Escape);
    while (overlay->Waiting() && lateGame->frame < secondsStarted + 100) Frames();
    // Half a second at 1/60 s is 30 frames, the Escape tap included. One frame of slack covers the
    // rounding of the summed frame times.
    EXPECT_NEAR(static_cast<double>(lateGame->frame - secondsStarted), 30, 1);
    // rfind from position 0 is a prefix test; the rest of the line is left open.
    EXPECT_EQ(overlay->Lines().back().text.rfind("ran 3", 0), 0u) << overlay->Lines().back().text;

    Enter("frames 0");
    // A wait of zero frames finishes within the frame that runs it and reports at once.
    EXPECT_FALSE(overlay->Waiting());
    EXPECT_EQ(overlay->Lines().back().text, "ran 0 frames");
}

TEST_F(OverlayFixture, DrawsWithItsOwnCameraAfterEveryOther) {
    auto renderer = std::make_unique<engine::RecordingRenderer>();
    // The reference is taken before ownership moves to the scene, so the test can still read what
    // was recorded.
    engine::RecordingRenderer& recorded = *renderer;
    scene.SetRenderer(std::move(renderer));
    auto* world = scene.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    world->depth = 0;
    engine::SceneObject* gameUi = engine::CreateUICamera(scene, "2D Camera", nullptr, 10);
    auto* late = scene.CreateObject("Late Camera")->AddComponent<engine::Camera>();
    // Far above the other depths set here, so being drawn last takes a depth above 500 and not
    // just one above the usual cameras.
    late->depth = 500;
    Tap(Key::Backquote);
    Frames();

    engine::Camera* own = overlay->GetCamera();
    ASSERT_NE(own, nullptr);
    EXPECT_GT(own->depth, 500);
    engine::SceneObject* panelObject = overlay->Object().FindChild("Console View/Console Panel");
    ASSERT_NE(panelObject, nullptr);
    auto* panel = panelObject->GetComponent<engine::Sprite>();
    ASSERT_NE(panel->Renderer(), nullptr);
    EXPECT_TRUE(recorded.Drew(*own, *panel->Renderer()));
    for (engine::Camera* other : {world, &gameUi->GetComponent<engine::UICamera>()->GetCamera(), late})
        EXPECT_FALSE(recorded.Drew(*other, *panel->Renderer())) << other->Object().Name();
    ASSERT_FALSE(recorded.Queue().Passes().empty());
    EXPECT_EQ(recorded.Queue().Passes().back().camera, own) << "drawn last";
    EXPECT_EQ(scene.FindComponent<engine::UICamera>()->Object().Name(), "2D Camera")
        << "the game's interface still finds its own 2D camera";

    // The panel spans the top third of the screen.
    const engine::Device& device = scene.GetDevice();
    const engine::Vec2 size = panel->DrawnSizePixels();
    EXPECT_FLOAT_EQ(size.x, static_cast<float>(device.screenWidth));
    EXPECT_NEAR(size.y, device.screenHeight / 3.0f, 1);
    const engine::Vec2 centre = engine::OrthographicWorldToScreen(*own, device, panelObject->GetTransform().Position());
    // Screen y grows upward from the bottom. On a screen 720 pixels high the panel is 240 high and
    // its centre lies at 720 - 120 = 600, which puts its top edge on the top of the screen.
    EXPECT_NEAR(centre.y, device.screenHeight - size.y / 2, 1);
    EXPECT_NEAR(centre.x, device.screenWidth / 2.0f, 1);
}

}  // namespace
