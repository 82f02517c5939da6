// The 2D interface toolkit, headless: presses through the interface
// manager, topmost targets, toggle buttons, screen anchors on resize,
// sprite geometry (sliced, clipped), text layout and glyph baking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/audio.h"
#include "platform/headless/headless_driver.h"
#include "platform/headless/recording_audio.h"
#include "platform/headless/recording_renderer.h"
#include "platform/ui/ui.h"

namespace {

using namespace engine;

// Receives the presses; its operations are what buttons name.
class Clicks : public Component {
    // The macro declares StaticClass, which is defined by hand below. A component class needs
    // both: the declaration here, and a description that registers its operations by name.
    ENGINE_CLASS(Clicks)
public:
    // One entry per operation that ran, in the order they ran. Tests compare the whole vector, so
    // a press that fires twice fails as surely as one that is missing. Tests that loop over cases
    // have to clear it between them.
    std::vector<std::string> calls;
    void Left() { calls.push_back("left"); }
    void Named(std::string what) { calls.push_back(what); }
};

// The description sits in a function-local static, so it is built on the first call and shared
// from then on. Buttons refer to an operation by the string registered here and not by the C++
// name: renaming a string breaks the tests that bind to it, although the code still compiles.
const ClassInfo& Clicks::StaticClass() {
    static const auto info = DescribeClass<Clicks, Component>("Clicks", [](auto& c) {
        c.Operation("Left", &Clicks::Left);
        // This one takes a single string, so a target bound to it must carry exactly one argument.
        // A test further down binds it with none to see the press fail.
        c.Operation("Named", &Clicks::Named);
    });
    return info;
}

// A headless scene at 1280 × 720 with the default atlas, DejaVu Sans, a 2D
// camera at the origin and an interface manager on it.
class UITest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, because drawing the atlas and loading the font
    // is work the tests can share. The font keeps its glyph pages between tests, so letters that
    // one test asked for are still on the page in the next. Tests that watch a page grow or stay
    // small therefore pick a font size that few others use.
    static void SetUpTestSuite() {
        SpriteAtlasBuilder builder;
        AddDefaultSprites(builder);
        atlas_ = builder.Build("test_ui");
        font_ = Font::LoadDefault(Log::Default());
    }
    // Drops the suite's references while the test program is still running, instead of leaving
    // them to the destruction of statics after main.
    static void TearDownTestSuite() {
        atlas_.reset();
        font_.reset();
    }

    // gtest builds a new fixture for each test, so the scene, its log and its audio record start
    // empty. The resources object comes before the objects that use it: the sprites and texts in
    // these tests set no atlas or font of their own, and SetSprite looks its name up at once.
    void SetUp() override {
        scene.GetLog().SetEcho(false);
        SetScreen(1280, 720);
        auto* res = scene.CreateObject("Common")->AddComponent<UIResources>();
        res->atlas = atlas_;
        res->font = font_;
        camera = CreateUICamera(scene, "2D Camera");
        manager = camera->AddComponent<UIManager>();
        clicks = scene.CreateObject("Game")->AddComponent<Clicks>();
    }

    // Changes only what the device reports. Cameras, anchors and scales catch up during the next
    // frame, so a test calls RunFrame between this and its checks.
    void SetScreen(int w, int h) {
        scene.GetDevice().screenWidth = w;
        scene.GetDevice().screenHeight = h;
    }

    // A button of w × h pixels at local (x, y, z) under the camera.
    PressTarget* Button(const std::string& name, Vec3 at, Vec2 sizePx, std::string op, int depth = 0) {
        // Position is in units and size in pixels, with 100 pixels to the unit and the origin at
        // the screen centre: {2, 1, 5} with {200, 100} covers pixels 740..940 by 410..510. The
        // press target gets no rectangle here; its hit area comes from the sprite beside it.
        SceneObject* o = scene.CreateObject(name, camera);
        o->GetTransform().SetLocalPosition(at);
        auto* sprite = o->AddComponent<Sprite>();
        sprite->SetSprite("panel_r16");
        sprite->SetMode(SpriteMode::Sliced);
        sprite->SetDimensions(sizePx);
        // The sorting order decides both what is drawn on top and which of two overlapping targets
        // takes a press.
        sprite->SetDepth(depth);
        auto* target = o->AddComponent<PressTarget>();
        target->SetTarget(*clicks, std::move(op));
        return target;
    }

    // A whole click inside one frame, at a point in pixels from the lower left corner of the
    // screen. Input is only queued by the first three calls; the press itself happens in RunFrame,
    // so the result can be read as soon as this returns.
    void Click(Vec2 at) {
        driver.Input().MouseMove(at);
        driver.Input().MouseDown(MouseButton::Left);
        driver.Input().MouseUp(MouseButton::Left);
        driver.RunFrame();
    }

    static std::shared_ptr<const SpriteAtlas> atlas_;
    static std::shared_ptr<Font> font_;

    // The scene has to be declared before the driver, which is built with a reference to it.
    // Members are destroyed in reverse order, so the driver also goes first.
    Scene scene;
    HeadlessDriver driver{scene};
    // The three pointers below are set in SetUp and do not own anything: the objects and
    // components belong to the scene and go with it.
    SceneObject* camera = nullptr;
    UIManager* manager = nullptr;
    Clicks* clicks = nullptr;
};

std::shared_ptr<const SpriteAtlas> UITest::atlas_;
std::shared_ptr<Font> UITest::font_;

// ---- Presses ----

TEST_F(UITest, PointerGesturesPressOnlyWhenReleasedOverTheTarget) {
    // 200 × 100 pixels centred 200 px right of and 100 px above the screen
    // centre: x 740..940, y 410..510.
    PressTarget* button = Button("button", {2, 1, 5}, {200, 100}, "Left");
    // The button's centre is 640 + 2 · 100 = 840 and 360 + 1 · 100 = 460. The edge point is one
    // pixel in from the lower left corner at (740, 410), so a rectangle that is slightly too small
    // or shifted misses it.
    const Vec2 inside{840, 460}, outside{300, 300}, edge{741, 411};
    struct Case {
        const char* name;
        // The gesture gets the driver as well as the input, so that each case decides where its
        // frame boundaries fall. The same events spread over other frames are a different case for
        // the manager.
        std::function<void(ScriptedInput&, HeadlessDriver&)> gesture;
        bool pressed;
    };
    const Case cases[] = {
        {"click inside", [&](ScriptedInput& in, HeadlessDriver& d) {
             // Button down and up arrive in different frames, so the manager has to remember the
             // held target from one to the next.
             in.MouseMove(inside), in.MouseDown(MouseButton::Left), d.RunFrame();
             in.MouseUp(MouseButton::Left), d.RunFrame();
         }, true},
        {"click just inside the corner", [&](ScriptedInput& in, HeadlessDriver& d) {
             // Down and up arrive before the manager runs at all. Looking only at whether the
             // button is down at frame time would miss this click.
             in.MouseMove(edge), in.MouseDown(MouseButton::Left), in.MouseUp(MouseButton::Left), d.RunFrame();
         }, true},
        {"click outside", [&](ScriptedInput& in, HeadlessDriver& d) {
             in.MouseMove(outside), in.MouseDown(MouseButton::Left), in.MouseUp(MouseButton::Left), d.RunFrame();
         }, false},
        {"down inside, released outside", [&](ScriptedInput& in, HeadlessDriver& d) {
             // The frame in the middle lets the manager see the pointer away from the target while
             // the button is still down. Letting go there must cancel the press.
             in.MouseMove(inside), in.MouseDown(MouseButton::Left), d.RunFrame();
             in.MouseMove(outside), d.RunFrame();
             in.MouseUp(MouseButton::Left), d.RunFrame();
         }, false},
        {"down outside, released inside", [&](ScriptedInput& in, HeadlessDriver& d) {
             // The press has to begin on the target too; a release over it is not enough.
             in.MouseMove(outside), in.MouseDown(MouseButton::Left), d.RunFrame();
             in.MouseMove(inside), in.MouseUp(MouseButton::Left), d.RunFrame();
         }, false},
        {"right button", [&](ScriptedInput& in, HeadlessDriver& d) {
             in.MouseMove(inside), in.MouseDown(MouseButton::Right), in.MouseUp(MouseButton::Right), d.RunFrame();
         }, false},
        {"tap over two frames", [&](ScriptedInput& in, HeadlessDriver& d) {
             // The first argument is the finger's id. Begin and end must carry the same one to
             // count as a single tap, and the cases use different ids so that none of them depends
             // on finger zero.
             in.TouchBegin(3, inside), d.RunFrame();
             in.TouchEnd(3, inside), d.RunFrame();
         }, true},
        {"tap within one frame", [&](ScriptedInput& in, HeadlessDriver& d) {
             in.TouchBegin(1, inside), in.TouchEnd(1, inside), d.RunFrame();
         }, true},
        {"tap also reported as a click", [&](ScriptedInput& in, HeadlessDriver& d) {
             // Here the same tap arrives twice, as a touch and as a mouse click, which is what a
             // platform that emulates a mouse from touches sends. It must give one press, not two.
             in.TouchBegin(4, inside), in.MouseMove(inside), in.MouseDown(MouseButton::Left), d.RunFrame();
             in.TouchEnd(4, inside), in.MouseUp(MouseButton::Left), d.RunFrame();
         }, true},
        {"tap, then its click released a frame later", [&](ScriptedInput& in, HeadlessDriver& d) {
             // The harder form of the same thing: the touch has already ended and pressed in the
             // second frame, and the emulated button comes up in the third. The late release must
             // not press again.
             in.TouchBegin(5, inside), in.MouseMove(inside), in.MouseDown(MouseButton::Left), d.RunFrame();
             in.TouchEnd(5, inside), d.RunFrame();
             in.MouseUp(MouseButton::Left), d.RunFrame();
         }, true},
        {"finger slides off", [&](ScriptedInput& in, HeadlessDriver& d) {
             // The finger's counterpart to the mouse released outside: the target is given up
             // because the touch ends off it.
             in.TouchBegin(2, inside), d.RunFrame();
             in.TouchMove(2, outside), d.RunFrame();
             in.TouchEnd(2, outside), d.RunFrame();
         }, false},
    };
    // The cases share one button and one scene, so a gesture that left something held would spoil
    // the next. That is why the held flag and the scale are checked after each of them.
    for (const Case& c : cases) {
        clicks->calls.clear();
        c.gesture(driver.Input(), driver);
        // One more frame with no new input, so that a press arriving late or a second time is
        // counted as well. The size check needs exactly one call, not at least one.
        driver.RunFrame();
        EXPECT_EQ(clicks->calls.size(), c.pressed ? 1u : 0u) << c.name;
        EXPECT_FALSE(button->IsHeld()) << c.name;
        EXPECT_EQ(button->GetTransform().LocalScale(), Vec3(1, 1, 1)) << c.name;
    }
}

TEST_F(UITest, HeldTargetShrinksUntilReleased) {
    PressTarget* button = Button("button", {0, 0, 5}, {200, 100}, "Left");
    driver.Input().MouseMove({640, 360});
    driver.Input().MouseDown(MouseButton::Left);
    // Two frames, the second without any new event: the target must stay held and keep its smaller
    // scale, and not shrink again from the scale it already has.
    driver.RunFrames(2);
    EXPECT_TRUE(button->IsHeld());
    EXPECT_NEAR(button->GetTransform().LocalScale().x, button->pressedScale, 1e-6);
    driver.Input().MouseUp(MouseButton::Left);
    driver.RunFrame();
    // The exact scale has to come back, in the same frame as the release. A value that is merely
    // close would drift over many presses.
    EXPECT_EQ(button->GetTransform().LocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(clicks->calls, (std::vector<std::string>{"left"}));
}

TEST_F(UITest, ManagerSwitchedOffIgnoresAllInput) {
    Button("button", {2, 1, 5}, {200, 100}, "Left");
    // Disabling the component must stop mouse, touch and the direct PressAt call alike, so all
    // three are tried.
    manager->SetEnabled(false);
    Click({840, 460});
    driver.Input().TouchBegin(0, {840, 460});
    driver.Input().TouchEnd(0, {840, 460});
    driver.RunFrame();
    EXPECT_FALSE(manager->PressAt({840, 460}));
    EXPECT_TRUE(clicks->calls.empty());

    // Through its registered operation, as the game's EnableUIInput does.
    const auto* op = manager->Class().FindOperation("SetInputEnabled");
    // An assertion and not an expectation, because the pointer is called two lines below.
    ASSERT_NE(op, nullptr);
    // Registered operations take their arguments as text and convert them, so the flag is the
    // string "true" and not a bool.
    std::vector<std::string> on{"true"};
    EXPECT_TRUE((*op)(*manager, on));
    Click({840, 460});
    EXPECT_TRUE(manager->PressAt({840, 460}));
    // Two calls, from the Click and the PressAt just above. The click and the tap made while the
    // manager was off are dropped and not saved up for when it is switched on again.
    EXPECT_EQ(clicks->calls, (std::vector<std::string>{"left", "left"}));
}

TEST_F(UITest, PressAtByScreenPositionCallsTheNamedOperation) {
    Button("left", {-3, -2, 5}, {100, 100}, "Left");
    PressTarget* named = Button("named", {3, -2, 5}, {100, 100}, "Named");
    // The target passes these strings to the operation on each press; "Named" records the one it
    // gets, which is why "pause" shows up in the list.
    named->arguments = {"pause"};
    // (-3, -2) units from the centre is pixel (340, 160); (3, -2) is (940, 160).
    EXPECT_TRUE(manager->PressAt({340, 160}));
    EXPECT_TRUE(manager->PressAt({940, 160}));
    // The buttons cover x 290..390 and 890..990, so the screen's middle column lies between them.
    // PressAt reports false when nothing is under the point.
    EXPECT_FALSE(manager->PressAt({640, 160}));
    EXPECT_EQ(clicks->calls, (std::vector<std::string>{"left", "pause"}));
    // The console form: x and y as text.
    std::vector<std::string> args{"340", "160"};
    EXPECT_TRUE((*manager->Class().FindOperation("PressAt"))(*manager, args));
    EXPECT_EQ(clicks->calls.back(), "left");
    // By object name, as the console's "press" does.
    EXPECT_TRUE(manager->PressObject("named"));
    // An unknown name is reported by the return value, and it leaves the list of calls as it was.
    EXPECT_FALSE(manager->PressObject("no such button"));
    EXPECT_EQ(clicks->calls.back(), "pause");
}

TEST_F(UITest, AButtonWithAPressEventPostsItOnlyWhenItsOperationRuns) {
    PressTarget* clicking = Button("clicking", {-3, -2, 5}, {100, 100}, "Left");
    clicking->pressEvent = "ui_click";
    PressTarget* broken = Button("broken", {3, -2, 5}, {100, 100}, "NoSuchOperation");
    broken->pressEvent = "ui_click";
    Button("silent", {0, 2, 5}, {100, 100}, "Left");
    // The cast to a reference throws if the scene's audio is something else, so a changed default
    // shows up here and not as a count that stays at zero.
    auto& audio = dynamic_cast<RecordingAudio&>(scene.Audio());
    // Counts over the whole recording each time it is called. The checks below therefore compare
    // running totals, not what the last press added.
    auto clicksPosted = [&audio] {
        return std::count_if(audio.Calls().begin(), audio.Calls().end(), [](const RecordingAudio::Call& c) {
            return c.kind == RecordingAudio::Call::Kind::PostEvent && c.name == "ui_click";
        });
    };
    EXPECT_TRUE(manager->PressObject("clicking"));
    EXPECT_EQ(clicksPosted(), 1);
    scene.GetLog().SetEcho(false);
    // The button is found, but its operation name is not registered on the target. The event
    // belongs to an operation that ran, so the count must still be 1 afterwards. The silent
    // button, which names no event, leaves it there too.
    manager->PressObject("broken");  // no operation ran: no click
    EXPECT_TRUE(manager->PressObject("silent"));
    EXPECT_EQ(clicksPosted(), 1);
}

TEST_F(UITest, ButtonWithItsPictureOnAChildIsHitOverThePicture) {
    // "race" carries the target; "race/ButtonGraphics" the picture, shifted
    // right by one unit and drawn at twice its size.
    SceneObject* race = scene.CreateObject("race", camera);
    race->GetTransform().SetLocalPosition({0, 0, 5});
    auto* target = race->AddComponent<PressTarget>();
    target->SetTarget(*clicks, "Left");
    SceneObject* graphics = scene.CreateObject("ButtonGraphics", race);
    graphics->GetTransform().SetLocalPosition({1, 0, 0});
    graphics->GetTransform().SetLocalScale({2, 2, 1});
    auto* sprite = graphics->AddComponent<Sprite>();
    sprite->SetSprite("white");
    // The numbers work out as 50 px times the scale of 2, which is 100 px, around 640 + 100 = 740.
    // Vertically that gives 310..410. The points tried are ten pixels outside and inside the left
    // edge, then near the upper right corner and just past the right edge.
    sprite->SetDimensions({50, 50});  // 100 × 100 px on screen, x 690..790
    // Ten pixels left of the picture but close to the object that carries the target at (640,
    // 360): the hit area must follow the picture, not that object's own position.
    EXPECT_FALSE(manager->PressAt({680, 360}));
    EXPECT_TRUE(manager->PressAt({700, 360}));
    EXPECT_TRUE(manager->PressAt({785, 405}));
    EXPECT_FALSE(manager->PressAt({795, 360}));
    EXPECT_EQ(clicks->calls.size(), 2u);
}

TEST_F(UITest, TopmostTargetWins) {
    struct Case {
        const char* name;
        int depthA, depthB;
        float zA, zB;
        bool activeB;
        // Name of the button expected to take the press. The cases pin down the order of the
        // rules: sorting order first, then the smaller z, then the button created later.
        const char* winner;
    };
    const Case cases[] = {
        {"higher sorting order, even when farther", 0, 3, 2, 8, true, "b"},
        {"higher sorting order first", 5, 3, 8, 2, true, "a"},
        {"same order: nearer the camera", 1, 1, 2, 4, true, "a"},
        {"same order: nearer the camera (b)", 1, 1, 6, 4, true, "b"},
        {"same order and depth: created last", 0, 0, 5, 5, true, "b"},
        {"topmost inactive: the one below", 0, 3, 5, 5, false, "a"},
    };
    for (const Case& c : cases) {
        PressTarget* a = Button("a", {0, 0, c.zA}, {300, 300}, "Named", c.depthA);
        // Shifted by half a unit, so the two only partly overlap: the first covers x 490..790 and
        // the second 540..840. The click at 660 lies in both.
        PressTarget* b = Button("b", {0.5f, 0, c.zB}, {300, 300}, "Named", c.depthB);
        a->arguments = {"a"};
        b->arguments = {"b"};
        // An inactive object must be passed over altogether, even when its sorting order would put
        // it on top.
        b->Object().SetActive(c.activeB);
        clicks->calls.clear();
        Click({660, 360});
        EXPECT_EQ(clicks->calls, (std::vector<std::string>{c.winner})) << c.name;
        // Removed at once and not at the end of a frame, since the next case makes buttons with
        // the same names in the same place and those left over would compete with them.
        scene.DestroyImmediate(&a->Object());
        scene.DestroyImmediate(&b->Object());
    }
}

TEST_F(UITest, TargetIsFoundAboveAndBadBindingsOnlyWarn) {
    // No target set: the operation is looked up on the object and its ancestors.
    SceneObject* panel = scene.CreateObject("panel", camera);
    auto* panelClicks = panel->AddComponent<Clicks>();
    SceneObject* o = scene.CreateObject("button", panel);
    o->GetTransform().SetLocalPosition({0, 0, 5});
    auto* target = o->AddComponent<PressTarget>();
    // There is no sprite on this object or below it to give a hit area, so the target needs a
    // rectangle of its own.
    target->rectSize = {1, 1};
    target->operation = "Left";
    EXPECT_TRUE(manager->PressAt({640, 360}));
    EXPECT_EQ(panelClicks->calls, (std::vector<std::string>{"left"}));

    // Moved under another parent: after RefreshParentLink the new one is called.
    SceneObject* other = scene.CreateObject("other", camera);
    auto* otherClicks = other->AddComponent<Clicks>();
    o->SetParent(other, false);
    // Needed after a change of parent: the call makes the target look for the operation among its
    // new ancestors.
    target->RefreshParentLink();
    manager->PressAt({640, 360});
    EXPECT_EQ(otherClicks->calls, (std::vector<std::string>{"left"}));

    target->operation = "NoSuchOperation";
    // PressAt answers whether a target was hit, while Press, used below, answers whether the
    // operation ran. A button with a bad name therefore gives true here and false there.
    EXPECT_TRUE(manager->PressAt({640, 360}));  // something was there ...
    EXPECT_TRUE(scene.GetLog().Contains("NoSuchOperation"));  // ... and it said why nothing ran
    // Binding directly to the fixture's component replaces the lookup through ancestors. No
    // argument is given although the operation takes one string, so the press must fail without
    // calling it.
    target->SetTarget(*clicks, "Named");  // wrong argument count
    EXPECT_FALSE(target->Press());
    EXPECT_TRUE(clicks->calls.empty());
}

TEST_F(UITest, ToggleButtonShowsTheNewStateBeforeItsHandlerRuns) {
    SceneObject* o = scene.CreateObject("btnMusic", camera);
    o->GetTransform().SetLocalPosition({0, 0, 5});
    auto* sprite = o->AddComponent<Sprite>();
    auto* toggle = o->AddComponent<ToggleButton>();
    toggle->onSprite = "check";
    toggle->offSprite = "cross";
    SceneObject* mark = scene.CreateObject("on_mark", o);
    toggle->onObject = mark;
    // Setting the state applies it at once, with no frame needed: the sprite takes the picture for
    // "off" and the mark object is deactivated.
    toggle->SetOn(false);
    EXPECT_EQ(sprite->SpriteName(), "cross");
    EXPECT_FALSE(mark->ActiveSelf());

    toggle->SetTarget(*clicks, "Named", {"music"});
    Click({640, 360});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(sprite->SpriteName(), "check");
    EXPECT_TRUE(mark->ActiveSelf());
    // The handler gets the arguments it was bound with, not the new state. One that needs the
    // state has to ask the toggle.
    EXPECT_EQ(clicks->calls, (std::vector<std::string>{"music"}));
    Click({640, 360});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(sprite->SpriteName(), "cross");

    toggle->SetOn(true);  // shows, calls nothing
    // The two calls come from the two clicks. Setting the state from code must not run the
    // handler, or a settings screen that shows stored values would trigger its own actions.
    EXPECT_EQ(clicks->calls.size(), 2u);
    // The state is registered as a field under this name, so it can be found by name as operations
    // are.
    EXPECT_NE(toggle->Class().FindField("on"), nullptr);
}

// ---- Anchors ----

TEST_F(UITest, AnchorsFollowTheWindowSize) {
    struct Case {
        AnchorSide side;
        // Measured from the lower left corner, so (1, 1) is the upper right one. Multiplied by the
        // window size they give the pixel expected for the anchor.
        float fx, fy;  // fraction of the screen
    };
    const Case cases[] = {
        {AnchorSide::LowerLeft, 0, 0},    {AnchorSide::LowerCenter, 0.5f, 0}, {AnchorSide::LowerRight, 1, 0},
        {AnchorSide::MiddleLeft, 0, 0.5f}, {AnchorSide::Center, 0.5f, 0.5f},   {AnchorSide::MiddleRight, 1, 0.5f},
        {AnchorSide::UpperLeft, 0, 1},    {AnchorSide::UpperCenter, 0.5f, 1}, {AnchorSide::UpperRight, 1, 1},
    };
    std::vector<ScreenAnchor*> anchors;
    std::vector<SceneObject*> children;
    for (const Case& c : cases) {
        SceneObject* o = scene.CreateObject(AnchorObjectName(c.side), camera);
        // Anchoring moves an object across the screen only. The depth of 3 must come through each
        // resize unchanged, since it decides what is drawn in front.
        o->GetTransform().SetLocalPosition({0, 0, 3});
        auto* a = o->AddComponent<ScreenAnchor>();
        a->side = c.side;
        anchors.push_back(a);
        SceneObject* child = scene.CreateObject("child", o);
        child->GetTransform().SetLocalPosition({0.25f, -0.5f, 1});
        children.push_back(child);
    }
    EXPECT_EQ(anchors[0]->Object().Name(), "Anchor (LowerLeft)");
    // The enumerator is called Center but its object name says MiddleCenter, so the name cannot be
    // built from the enumerator's spelling. The indices here follow the order of the cases above.
    EXPECT_EQ(anchors[4]->Object().Name(), "Anchor (MiddleCenter)");

    Camera& cam = *camera->GetComponent<Camera>();
    // One scene goes through all the sizes in turn, so the anchors must be placed anew from the
    // current size and not moved on from where they were. The last one is taller than it is wide.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 600}, std::pair{2560, 1080}, std::pair{720, 1280}}) {
        SetScreen(w, h);
        driver.RunFrame();
        // Half the window's height in units at 100 pixels per unit: 3.6 at 720 high, 5.4 at 1080.
        // Tying it to the height keeps a unit at 100 pixels in each window, which the child
        // offsets below depend on.
        EXPECT_FLOAT_EQ(cam.orthographicSize, h / 200.0f);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            std::string what = std::string(AnchorSideName(cases[i].side)) + " at " + std::to_string(w) + "x" +
                               std::to_string(h);
            Vec3 p = anchors[i]->GetTransform().Position();
            Vec2 px = OrthographicWorldToScreen(cam, scene.GetDevice(), p);
            EXPECT_NEAR(px.x, cases[i].fx * w, 0.01) << what;
            EXPECT_NEAR(px.y, cases[i].fy * h, 0.01) << what;
            EXPECT_NEAR(p.z, 3, 1e-5) << what;
            // 100 pixels per unit: the child's offset is 25 px right, 50 px down.
            Vec2 childPx = OrthographicWorldToScreen(cam, scene.GetDevice(), children[i]->GetTransform().Position());
            EXPECT_NEAR(childPx.x - px.x, 25, 0.01) << what;
            EXPECT_NEAR(childPx.y - px.y, -50, 0.01) << what;
        }
    }
}

TEST_F(UITest, AnchorOffsetsPointInward) {
    SceneObject* o = scene.CreateObject("Anchor (UpperRight)", camera);
    auto* a = o->AddComponent<ScreenAnchor>();
    a->side = AnchorSide::UpperRight;
    a->offsetPixels = {20, 30};
    // Places the object at once, without a frame. The offset is given as distances in from the
    // anchored sides, so for the upper right corner both are subtracted: 1280 - 20 = 1260 and 720
    // - 30 = 690.
    a->Apply();
    Vec2 px = OrthographicWorldToScreen(*camera->GetComponent<Camera>(), scene.GetDevice(), o->GetTransform().Position());
    EXPECT_NEAR(px.x, 1280 - 20, 0.01);
    EXPECT_NEAR(px.y, 720 - 30, 0.01);
}


TEST(UIScaleRuleTest, ScalesByTheShorterSideWithinItsLimits) {
    const UIScaleRule rule;  // 720-pixel shorter side, 0.75 to 4
    struct Case {
        float w, h, scale;
    };
    // The scale is the shorter side divided by 720, then limited: 1080 gives 1.5, 320 gives 0.44
    // and is raised to 0.75, 4320 gives 6 and is lowered to 4. A width of zero is a case apart: it
    // gives 1, where the limits alone would give 0.75.
    const Case cases[] = {
        {1280, 720, 1},      {720, 1280, 1},    {1920, 1080, 1.5f}, {1080, 1920, 1.5f}, {800, 600, 600.0f / 720},
        {3840, 2160, 3},     {2560, 1080, 1.5f}, {480, 320, 0.75f}, {7680, 4320, 4},    {0, 720, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(rule.For(c.w, c.h), c.scale, 1e-5f) << c.w << "x" << c.h;
}

TEST_F(UITest, ScalingAnchorGrowsItsGroupAndOffsetsAndMovesOnUprightViews) {
    SceneObject* o = scene.CreateObject("Anchor (LowerRight)", camera);
    auto* a = o->AddComponent<ScreenAnchor>();
    a->side = AnchorSide::LowerRight;
    a->offsetPixels = {100, 50};
    // With this on, the anchor writes its object's scale and multiplies its pixel offsets by the
    // same factor, so the children grow and the gap to the screen edge grows with them.
    a->scaleWithScreen = true;
    // Side and offsets are swapped for the portrait ones while the view is upright. The ordinary
    // ones stay stored and return when the window is wide again.
    a->hasPortraitPlacement = true;
    a->portraitSide = AnchorSide::UpperRight;
    a->portraitOffsetPixels = {40, 200};
    SceneObject* child = scene.CreateObject("child", o);
    child->GetTransform().SetLocalPosition({-0.5f, 0.25f, 0});  // 50 px left, 25 px up at scale 1

    Camera& cam = *camera->GetComponent<Camera>();
    struct Case {
        int w, h;
        float scale;
        Vec2 anchorPx;  // where the anchor lands, pixels from the lower left
    };
    // At 3840 × 2160 the scale is 3, so the anchor lands at 3840 - 300 = 3540 and 150. At 1080 ×
    // 1920 the portrait placement applies with a scale of 1.5: 1080 - 60 = 1020 across, and 1920 -
    // 300 = 1620 up from the bottom.
    const Case cases[] = {
        {1280, 720, 1, {1180, 50}},
        {3840, 2160, 3, {3540, 150}},
        {800, 600, 600.0f / 720, {800 - 100 * 600.0f / 720, 50 * 600.0f / 720}},
        {720, 1280, 1, {680, 1080}},
        {1080, 1920, 1.5f, {1020, 1620}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SetScreen(c.w, c.h);
        driver.RunFrame();
        EXPECT_NEAR(a->CurrentScale(), c.scale, 1e-5f);
        // Upright means strictly taller than wide, judged from the window and not from the scale:
        // 1280 × 720 and 720 × 1280 both have scale 1 but different placements.
        EXPECT_EQ(a->InPortrait(), c.h > c.w);
        const Vec2 px = OrthographicWorldToScreen(cam, scene.GetDevice(), o->GetTransform().Position());
        EXPECT_NEAR(px.x, c.anchorPx.x, 0.01);
        EXPECT_NEAR(px.y, c.anchorPx.y, 0.01);
        const Vec2 childPx = OrthographicWorldToScreen(cam, scene.GetDevice(), child->GetTransform().Position());
        EXPECT_NEAR(childPx.x - px.x, -50 * c.scale, 0.01);
        EXPECT_NEAR(childPx.y - px.y, 25 * c.scale, 0.01);
    }

    // Without scaling the group keeps its own scale and pixel offsets.
    a->scaleWithScreen = false;
    // The last case left the object at a scale of 1.5. With scaling off the anchor no longer
    // writes it, so it has to be put back by hand before checking that it is left alone.
    o->GetTransform().SetLocalScale({1, 1, 1});
    SetScreen(3840, 2160);
    driver.RunFrame();
    EXPECT_EQ(a->CurrentScale(), 1.0f);
    EXPECT_EQ(o->GetTransform().LocalScale().x, 1.0f);
    const Vec2 px = OrthographicWorldToScreen(cam, scene.GetDevice(), o->GetTransform().Position());
    // The offset is 100 pixels again and not 300, on a screen where the rule would give a scale of
    // 3.
    EXPECT_NEAR(px.x, 3840 - 100, 0.01);
}

TEST_F(UITest, ScreenScaleKeepsAPieceOffAnchorsOnTheRule) {
    SceneObject* o = scene.CreateObject("ScoreText", camera);
    auto* s = o->AddComponent<ScreenScale>();
    for (auto [w, h, scale] : {std::tuple{1280, 720, 1.0f}, std::tuple{3840, 2160, 3.0f}, std::tuple{720, 1280, 1.0f},
                               std::tuple{640, 360, 0.75f}}) {
        // For 640 × 360 the plain ratio would be 0.5, so that case checks that the lower limit of
        // 0.75 applies here as well. Depth keeps a scale of 1 throughout, so the piece's children
        // do not move towards or away from the camera.
        SetScreen(w, h);
        driver.RunFrame();
        EXPECT_NEAR(s->CurrentScale(), scale, 1e-5f);
        EXPECT_NEAR(o->GetTransform().LossyScale().x, scale, 1e-5f);
        EXPECT_EQ(o->GetTransform().LossyScale().z, 1.0f);
    }
}

// ---- Sprites ----

// Rectangle covered by a mesh's positions.
UIRect MeshRect(const Mesh& mesh) {
    // Starts inside out, so that the first position sets both corners. A mesh with no positions
    // returns this inverted rectangle, with min above max, so a caller that expects an empty mesh
    // should look at its indices instead.
    UIRect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const Vec3& p : mesh.positions) {
        r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
        r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
    }
    return r;
}

TEST_F(UITest, SlicedSpriteKeepsItsBorders) {
    const SpriteDef* def = atlas_->Find("panel_r16");
    ASSERT_NE(def, nullptr);
    const float border = def->border.left;  // the same on every side
    ASSERT_GT(border, 0);
    struct Case {
        Vec2 size;
        float expectedBorderPx;  // borders shrink when the sprite is smaller than both
    };
    // A 20 × 20 sprite has no room for both full borders, so each takes half of the side: 10
    // pixels. The other two sizes leave the borders as they are, however far the middle is
    // stretched.
    const Case cases[] = {{{300, 100}, border}, {{600, 40}, border}, {{20, 20}, 10}};
    for (const Case& c : cases) {
        std::vector<UIQuad> quads;
        SpriteShape shape;
        shape.mode = SpriteMode::Sliced;
        shape.dimensions = c.size;
        BuildSpriteQuads(*def, shape, Color::White(), quads);
        std::string what = std::to_string(c.size.x) + "x" + std::to_string(c.size.y);
        ASSERT_FALSE(quads.empty()) << what;
        float minX = 1e9f, maxX = -1e9f;
        for (const UIQuad& q : quads) {
            // Pieces with no width or height must be left out and not added as empty quads. The
            // smallest size tests this, since its borders meet and nothing remains between them.
            EXPECT_GT(q.max.x, q.min.x) << what;
            EXPECT_GT(q.max.y, q.min.y) << what;
            minX = std::min(minX, q.min.x), maxX = std::max(maxX, q.max.x);
        }
        EXPECT_NEAR((maxX - minX) * 100, c.size.x, 1e-3) << what;
        // The lower-left corner piece: border pixels on screen, border texels of the atlas.
        const UIQuad& corner = quads.front();
        EXPECT_NEAR((corner.max.x - corner.min.x) * 100, c.expectedBorderPx, 1e-3) << what;
        EXPECT_NEAR((corner.max.y - corner.min.y) * 100, c.expectedBorderPx, 1e-3) << what;
        float texels = (corner.uvMax.x - corner.uvMin.x) * atlas_->GetTexture()->width;
        // Compared with the full border even when the piece on screen is only 10 pixels wide: the
        // whole corner of the picture is squeezed into the smaller space, not cut.
        EXPECT_NEAR(texels, border, 1e-3) << what;
    }
    // Plain mode stretches the whole picture over one quad.
    std::vector<UIQuad> plain;
    SpriteShape shape;
    shape.dimensions = {300, 100};
    BuildSpriteQuads(*def, shape, Color::White(), plain);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].uvMin, def->uvMin);
    EXPECT_EQ(plain[0].uvMax, def->uvMax);
}

TEST_F(UITest, ClippedSpriteCoversItsFillAmount) {
    const SpriteDef* bar = atlas_->Find("bar");
    ASSERT_NE(bar, nullptr);
    struct Case {
        const char* name;
        SpriteMode mode;
        FillDirection direction;
        bool reversed;
        float fill;
        UIRect expected;  // units; the bar is 4 × 0.2 units (400 × 20 px) around the origin
    };
    // The filled part is measured along the bar's length: 40 % of 4 units is 1.6, so it ends at -2
    // + 1.6 = -0.4. At 2 % it ends at -1.92, within the first border piece, which must then be cut
    // itself. Reversed, a quarter runs from 1 to 2.
    const Case cases[] = {
        {"plain 40 %", SpriteMode::Plain, FillDirection::Horizontal, false, 0.4f, {{-2, -0.1f}, {-0.4f, 0.1f}}},
        {"sliced 40 %", SpriteMode::Sliced, FillDirection::Horizontal, false, 0.4f, {{-2, -0.1f}, {-0.4f, 0.1f}}},
        {"sliced 2 %, inside the end cap", SpriteMode::Sliced, FillDirection::Horizontal, false, 0.02f,
         {{-2, -0.1f}, {-1.92f, 0.1f}}},
        {"from the right", SpriteMode::Plain, FillDirection::Horizontal, true, 0.25f, {{1, -0.1f}, {2, 0.1f}}},
        {"upward", SpriteMode::Plain, FillDirection::Vertical, false, 0.5f, {{-2, -0.1f}, {2, 0}}},
        {"full", SpriteMode::Sliced, FillDirection::Horizontal, false, 1, {{-2, -0.1f}, {2, 0.1f}}},
    };
    SceneObject* o = scene.CreateObject("sprPoliceBar", camera);
    auto* sprite = o->AddComponent<Sprite>();
    sprite->SetSprite("bar");
    sprite->SetDimensions({400, 20});
    for (const Case& c : cases) {
        sprite->SetMode(c.mode);
        sprite->SetFillDirection(c.direction, c.reversed);
        sprite->SetFillAmount(c.fill);
        // The mesh reflects the setters as soon as it is asked for; no frame runs between the
        // change and the check.
        UIRect r = MeshRect(*sprite->GetMesh());
        EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-5) << c.name;
        EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-5) << c.name;
        EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-5) << c.name;
        EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-5) << c.name;
        // The hit rectangle stays the whole bar.
        EXPECT_NEAR(sprite->LocalBounds().Size().x, 4, 1e-5) << c.name;
    }
    // Clipping cuts the picture too (a plain bar at 40 % shows 40 % of its texels).
    sprite->SetMode(SpriteMode::Plain);
    sprite->SetFillDirection(FillDirection::Horizontal);
    sprite->SetFillAmount(0.4f);
    float maxU = 0;
    for (const Vec2& uv : sprite->GetMesh()->uv0) maxU = std::max(maxU, uv.x);
    // The texture coordinate is cut in proportion to the shape. Shrinking the quad alone would
    // squeeze the whole picture into the filled part.
    EXPECT_NEAR(maxU, bar->uvMin.x + 0.4f * (bar->uvMax.x - bar->uvMin.x), 1e-6);
    // Nothing filled means no triangles at all, not a quad without width.
    sprite->SetFillAmount(0);
    EXPECT_TRUE(sprite->GetMesh()->indices.empty());
}

TEST_F(UITest, RadialFillCoversItsSector) {
    struct Case {
        const char* name;
        Vec2 sizePx;
        float fill, origin;
        bool reversed;
        float area;     // square units
        UIRect bounds;  // of the drawn triangles
    };
    // Angles run clockwise from the top, in degrees, so an origin of 90 starts at the right. A 100
    // × 100 sprite is one square unit. An eighth of the turn reaches the upper right corner, a
    // triangle of 0.5 · 0.5 / 2 = 0.125 with the same bounds as the quarter.
    const Case cases[] = {
        {"a quarter from the top", {100, 100}, 0.25f, 0, false, 0.25f, {{0, 0}, {0.5f, 0.5f}}},
        {"an eighth: up to the corner", {100, 100}, 0.125f, 0, false, 0.125f, {{0, 0}, {0.5f, 0.5f}}},
        {"half", {100, 100}, 0.5f, 0, false, 0.5f, {{0, -0.5f}, {0.5f, 0.5f}}},
        {"a quarter counter-clockwise", {100, 100}, 0.25f, 0, true, 0.25f, {{-0.5f, 0}, {0, 0.5f}}},
        {"a quarter from the right", {100, 100}, 0.25f, 90, false, 0.25f, {{0, -0.5f}, {0.5f, 0}}},
        {"three quarters of a wide one", {200, 100}, 0.75f, 0, false, 1.5f, {{-1, -0.5f}, {1, 0.5f}}},
    };
    auto* sprite = scene.CreateObject("nitroDepthProgress", camera)->AddComponent<Sprite>();
    sprite->SetSprite("white");
    sprite->SetFillDirection(FillDirection::Radial);
    for (const Case& c : cases) {
        sprite->SetDimensions(c.sizePx);
        sprite->SetFillDirection(FillDirection::Radial, c.reversed);
        sprite->SetFillOrigin(c.origin);
        sprite->SetFillAmount(c.fill);
        const Mesh& mesh = *sprite->GetMesh();
        ASSERT_EQ(mesh.indices.size() % 3, 0u) << c.name;
        float area = 0;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            // Half the cross product of two edges gives a triangle's area. The absolute value is
            // taken because reversing the direction may turn the winding round. Summing the areas
            // finds triangles that overlap, while the bounds below find a sector on the wrong
            // side.
            Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                 d = mesh.positions[mesh.indices[i + 2]];
            area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        EXPECT_NEAR(area, c.area, 1e-4) << c.name;
        UIRect r = MeshRect(mesh);
        EXPECT_NEAR(r.min.x, c.bounds.min.x, 1e-4) << c.name;
        EXPECT_NEAR(r.min.y, c.bounds.min.y, 1e-4) << c.name;
        EXPECT_NEAR(r.max.x, c.bounds.max.x, 1e-4) << c.name;
        EXPECT_NEAR(r.max.y, c.bounds.max.y, 1e-4) << c.name;
    }
    sprite->SetFillAmount(1);
    EXPECT_EQ(sprite->GetMesh()->indices.size(), 6u) << "a full gauge is the plain picture";
    sprite->SetFillAmount(0.3f);
    sprite->SetColor(Color(0, 1, 0, 0.5f));
    // The last vertex is checked while the gauge is partly filled, so the colour must reach the
    // vertices of the sector too and not just those of a plain quad.
    EXPECT_EQ(sprite->GetMesh()->colors.back(), Color(0, 1, 0, 0.5f));
}

TEST_F(UITest, SpriteRebuildsOnlyWhenSomethingChanged) {
    SceneObject* o = scene.CreateObject("panel", camera);
    auto* sprite = o->AddComponent<Sprite>();
    sprite->SetSprite("panel_r8");
    driver.RunFrame();
    // The same mesh object is used for the rest of the test: rebuilding changes its contents and
    // version but does not replace it, and the renderer holds on to it.
    const Mesh* mesh = sprite->GetMesh();
    DataVersion v = mesh->version;
    driver.RunFrames(3);
    // Setting the name and colour the sprite already has must not count as a change, because game
    // code may call the setters every frame.
    sprite->SetSprite("panel_r8");
    sprite->SetColor(Color::White());
    EXPECT_EQ(mesh->version, v) << "unchanged sprite rebuilt";

    // A copy, to be compared after the colour change. A new colour must leave the geometry as it
    // was.
    auto positions = mesh->positions;
    sprite->SetColor(Color(1, 0, 0, 0.5f));
    EXPECT_GT(mesh->version, v);
    EXPECT_EQ(mesh->positions, positions);
    EXPECT_EQ(mesh->colors.front(), Color(1, 0, 0, 0.5f));
    // Colorable, as the faders use it.
    Colorable* colorable = sprite;
    colorable->SetColor(colorable->GetColor().WithAlpha(0.25f));
    EXPECT_FLOAT_EQ(mesh->colors.back().a, 0.25f);

    // A sprite and a text on one object draw through separate renderers.
    auto* text = o->AddComponent<TextMesh>();
    text->SetText("OK");
    // Each component needs its own renderer, because one holds a single mesh, and the sprite and
    // the text draw from different textures.
    EXPECT_NE(text->Renderer(), sprite->Renderer());
    EXPECT_EQ(sprite->Renderer()->mesh.get(), mesh);
    EXPECT_EQ(o->Layer(), scene.LayerFromName("UI"));
    // Sprites share the atlas's own material and do not copy it, with the tint kept in the vertex
    // colours. Sprites of different colours can then still be drawn together.
    EXPECT_EQ(sprite->Renderer()->SharedMaterial(), atlas_->GetMaterial());
    EXPECT_EQ(atlas_->GetMaterial()->shader, ShaderRole::UnlitTransparent);
}

TEST_F(UITest, UnknownSpriteDrawsNothingAndWarns) {
    auto* sprite = scene.CreateObject("x", camera)->AddComponent<Sprite>();
    // The failure is reported by the return value and in the log, and it leaves an empty mesh. The
    // component stays usable, as the valid name below shows.
    EXPECT_FALSE(sprite->SetSprite("no_such_sprite"));
    EXPECT_TRUE(sprite->GetMesh()->indices.empty());
    EXPECT_TRUE(scene.GetLog().Contains("no_such_sprite"));
    EXPECT_TRUE(sprite->SetSprite("circle"));
    EXPECT_EQ(sprite->GetMesh()->indices.size(), 6u);
}

TEST(SpriteAtlasTest, DrawsEverySpriteIntoItsOwnRectangle) {
    SpriteAtlasBuilder builder;
    AddDefaultSprites(builder);
    builder.Add("dot", 9, 9, [](SpriteCanvas& c) { c.Fill(shapes::Circle(c.Centre(), 3), Color(1, 0, 0)); });
    auto atlas = builder.Build();
    const Texture& tex = *atlas->GetTexture();
    ASSERT_EQ(atlas->Count(), builder.Count());
    // The texture is stored row by row with four bytes to a pixel, alpha last. The row is widened
    // to size_t before it is multiplied.
    auto alphaAt = [&](int x, int y) { return tex.rgba[(static_cast<std::size_t>(y) * tex.width + x) * 4 + 3]; };
    std::vector<const SpriteDef*> defs;
    for (const std::string& name : atlas->Names()) defs.push_back(atlas->Find(name));
    for (std::size_t i = 0; i < defs.size(); ++i)
        for (std::size_t j = i + 1; j < defs.size(); ++j) {
            const PixelRect &a = defs[i]->rect, &b = defs[j]->rect;
            // Two rectangles are apart if one ends before the other begins, on at least one axis.
            // Touching edges count as apart, since x + width is the first column no longer
            // covered.
            bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << defs[i]->name << " overlaps " << defs[j]->name;
        }
    // A circle: solid in the middle, clear in the corners.
    const PixelRect& circle = atlas->Find("circle")->rect;
    EXPECT_EQ(alphaAt(circle.x + 32, circle.y + 32), 255);
    EXPECT_EQ(alphaAt(circle.x + 1, circle.y + 1), 0);
    const PixelRect& dot = atlas->Find("dot")->rect;
    // The dot is 9 × 9, so its middle pixel is 4 in from each side and well within the radius of
    // 3. Red at full and green at zero show that its own colour landed in its own rectangle.
    const std::uint8_t* centre = &tex.rgba[(static_cast<std::size_t>(dot.y + 4) * tex.width + dot.x + 4) * 4];
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 0);
}

TEST(SpriteAtlasTest, TheTextureIsNoTallerThanItsShelvesNeed) {
    // The width stays the smallest power of two that holds the sprites with
    // the height no larger; the height is only the rows used (to 16).
    SpriteAtlasBuilder builder;
    for (int i = 0; i < 3; ++i)
        builder.Add("box" + std::to_string(i), 60, 60, [](SpriteCanvas& c) { c.Fill(shapes::Circle(c.Centre(), 20), Color(0, 1, 0)); });
    auto atlas = builder.Build();
    const Texture& tex = *atlas->GetTexture();
    EXPECT_EQ(tex.width, 128);
    EXPECT_EQ(tex.height, 128);  // 2 × 64 rows: already a multiple of 16
    // The builder can be used again after Build: it keeps the three boxes and packs all four
    // sprites anew, while the first atlas stays as it was.
    builder.Add("thin", 120, 10, [](SpriteCanvas& c) { c.Fill(shapes::Circle(c.Centre(), 4), Color(1, 0, 0)); });
    auto taller = builder.Build();
    const Texture& t2 = *taller->GetTexture();
    // Too tall for 128 wide, so 256 wide: the boxes in one row of 64, the
    // thin one in a row of 14 below; 78 rows make 80, not 128.
    EXPECT_EQ(t2.width, 256);
    EXPECT_EQ(t2.height, 80);
    EXPECT_EQ(t2.rgba.size(), static_cast<std::size_t>(t2.width) * t2.height * 4);
    // Texture coordinates follow the real height.
    const SpriteDef* thin = taller->Find("thin");
    ASSERT_NE(thin, nullptr);
    // The coordinate times the height must give back the row where the sprite ends. Had it been
    // divided by the height before trimming to 80 rows, sprites would show the wrong part of the
    // texture.
    EXPECT_FLOAT_EQ(thin->uvMax.y * static_cast<float>(t2.height), static_cast<float>(thin->rect.y + thin->rect.height));
    const std::uint8_t* centre = &t2.rgba[(static_cast<std::size_t>(thin->rect.y + 5) * t2.width + thin->rect.x + 60) * 4];
    EXPECT_EQ(centre[0], 255);
}

// ---- Text ----

// Filling skips blocks that one distance shows to be empty or full; it must
// paint exactly what looking at every pixel would, for every kind of shape,
// at edges that run along block borders, through corners and off the canvas.
TEST(SpriteCanvasTest, FillPaintsExactlyWhatAPixelByPixelFillPaints) {
    // The reference to compare with. It measures each pixel at its centre, and the shape gives a
    // distance that is negative inside: -0.5 or less is full coverage, 0 on the edge is half, and
    // 0.5 or more is none. Fill has to follow the same formula.
    auto pixelByPixel = [](SpriteCanvas& c, const Shape& shape, const Paint& paint) {
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x) {
                Vec2 p(x + 0.5f, y + 0.5f);
                float coverage = Clamp01(0.5f - shape(p));
                if (coverage > 0) c.Blend(x, y, paint(p), coverage);
            }
    };
    struct Case {
        const char* name;
        int width, height;
        Shape shape;
    };
    // Each case strains the skipping of blocks differently: edges that coincide with block
    // borders, a circle smaller than a pixel that a coarse look could miss, combined shapes, a
    // shape covering the whole canvas and one that misses it, and sizes that are not a whole
    // number of blocks.
    const Case cases[] = {
        {"rounded rect", 96, 64, shapes::RoundedRect({8, 8}, {88, 56}, 12)},
        {"edges on block borders", 64, 64, shapes::RoundedRect({8, 8}, {40, 32}, 0)},
        {"tiny circle", 61, 37, shapes::Circle({30.2f, 18.7f}, 0.4f)},
        {"ring", 128, 128, shapes::Ring({64, 64}, 40, 6)},
        {"segment", 100, 30, shapes::Segment({-10, 5}, {110, 25}, 2.5f)},
        {"self-crossing polygon", 80, 80, shapes::Polygon({{10, 10}, {70, 70}, {70, 10}, {10, 70}})},
        {"polyline", 70, 50, shapes::Polyline({{5, 5}, {35, 45}, {65, 5}}, 3)},
        {"cut-out outline", 90, 90,
         shapes::Outline(shapes::Subtract(shapes::Circle({45, 45}, 35), shapes::Grow(shapes::Circle({60, 45}, 10), 2)),
                         3)},
        {"intersection, moved", 64, 64,
         shapes::Translate(shapes::Intersection(shapes::Circle({20, 20}, 18), shapes::Circle({34, 20}, 18)), {5, 12})},
        {"covers everything", 33, 17, shapes::Circle({16, 8}, 500)},
        {"misses the canvas", 40, 40, shapes::Circle({-100, -100}, 5)},
        {"one pixel", 1, 1, shapes::Circle({0.5f, 0.5f}, 0.3f)},
    };
    // Colour and alpha both change from pixel to pixel, so a block found to be full must still ask
    // the paint for each pixel and may not fill with one colour.
    const Paint paint = paints::RadialGradient({20, 20}, 60, Color(1, 0.5f, 0, 0.8f), Color(0, 0.2f, 1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteCanvas fast(c.width, c.height), slow(c.width, c.height);
        // Over something already painted, so blending is compared as well.
        for (SpriteCanvas* canvas : {&fast, &slow}) canvas->Clear(Color(0.1f, 0.9f, 0.3f, 0.5f));
        fast.Fill(c.shape, paint);
        pixelByPixel(slow, c.shape, paint);
        int differing = 0;
        // Exact equality, without a tolerance: skipping may save work but must not change the
        // result, not even by rounding.
        for (std::size_t i = 0; i < fast.Pixels().size(); ++i)
            if (!(fast.Pixels()[i] == slow.Pixels()[i])) ++differing;
        EXPECT_EQ(differing, 0);
    }
}

TEST(TextLayoutTest, DecodesUtf8) {
    struct Case {
        const char* text;
        std::vector<char32_t> expected;
    };
    // A bad sequence gives one replacement character (0xFFFD) per rejected byte, after which
    // decoding goes on with the next byte. The surrogate's three bytes therefore give three of
    // them, and the "z" that follows is still read.
    const Case cases[] = {
        {"Straße Ñandú Ça", {U'S', U't', U'r', U'a', 0xDF, U'e', U' ', 0xD1, U'a', U'n', U'd', 0xFA, U' ', 0xC7, U'a'}},
        {"€ œ «»¿¡", {0x20AC, U' ', 0x153, U' ', 0xAB, 0xBB, 0xBF, 0xA1}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"a\xC3", {U'a', 0xFFFD}},              // cut short
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},        // overlong
        {"\xED\xA0\x80z", {0xFFFD, 0xFFFD, 0xFFFD, U'z'}},  // a surrogate: lead byte, then the strays
        {"\xFF\xFE", {0xFFFD, 0xFFFD}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> out;
        DecodeUtf8(c.text, out);
        EXPECT_EQ(out, c.expected) << c.text;
    }
    // The letters ß, Ñ, ú and Ç take two bytes each, so the text has 19 bytes but 15 code points.
    // Counting bytes would be wrong here.
    EXPECT_EQ(CountCodePoints("Straße Ñandú Ça"), 15u);
}

TEST_F(UITest, TextMeshDrawsEveryLetterOfTheSixLanguages) {
    auto* text = scene.CreateObject("txt", camera)->AddComponent<TextMesh>();
    text->SetText("Straße Ñandú Ça");
    EXPECT_EQ(text->CodePointCount(), 15u);
    EXPECT_EQ(text->GlyphCount(), 13u);  // the two spaces draw nothing
    // Two triangles, so six indices, for each glyph that draws something.
    EXPECT_EQ(text->GetMesh()->indices.size(), 13u * 6);
    EXPECT_EQ(text->GetText(), "Straße Ñandú Ça");

    const std::string letters = "ßñçãõéèêàâùûüöäíóúœ¿¡«»€ÄÖÜÑÇÉÈÊÀÂÙÛÍÓÚÃÕŒ";
    std::vector<char32_t> cps;
    DecodeUtf8(letters, cps);
    FontPage& page = font_->PageFor(32);
    // The flag tells whether the font itself has the letter. Counting glyphs would not do, because
    // missing ones are drawn as boxes and counted too.
    for (char32_t c : cps) EXPECT_TRUE(page.Glyph(c).present) << "U+" << std::hex << static_cast<int>(c);
    EXPECT_FALSE(font_->IsFallback()) << "DejaVu Sans is installed by the setup script";
}

TEST_F(UITest, MeasuredWidthGrowsWithTheText) {
    float previous = 0;
    for (const char* s : {"S", "Straße", "Straße Ñandú", "Straße Ñandú Ça"}) {
        // The strings build on each other, so each step adds letters and must add width, including
        // those outside ASCII.
        float w = MeasureTextWidth(*font_, s, 32);
        EXPECT_GT(w, previous) << s;
        previous = w;
    }
    // Twice the size, twice the width (within a pixel of rounding).
    EXPECT_NEAR(MeasureTextWidth(*font_, "Garage", 64), 2 * MeasureTextWidth(*font_, "Garage", 32), 1.0);
    EXPECT_EQ(MeasureTextWidth(*font_, "", 32), 0);
}

TEST_F(UITest, AlignmentPlacesTheBlockAroundTheOrigin) {
    auto* text = scene.CreateObject("txt", camera)->AddComponent<TextMesh>();
    text->SetText("Ñandú\nÇa va");
    text->SetFontSize(40);
    // Converted from pixels to units, in which the bounds and the mesh are given.
    const Vec2 size = text->SizePixels() / 100;
    ASSERT_GT(size.x, 0);
    ASSERT_GT(size.y, 0);
    struct Case {
        HorizontalAlignment h;
        VerticalAlignment v;
        float minX, maxY;  // expected, in text-block sizes
    };
    // The origin is the point the text is aligned to, and y runs upwards. Left and top put the
    // block to the right of and below it, so min x and max y are 0. Right and bottom put it to the
    // left and above, at -1 and 1 block sizes.
    const Case cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top, 0, 0},
        {HorizontalAlignment::Center, VerticalAlignment::Middle, -0.5f, 0.5f},
        {HorizontalAlignment::Right, VerticalAlignment::Bottom, -1, 1},
        {HorizontalAlignment::Right, VerticalAlignment::Top, -1, 0},
    };
    for (const Case& c : cases) {
        text->SetAlignment(c.h, c.v);
        UIRect r = text->LocalBounds();
        EXPECT_NEAR(r.min.x, c.minX * size.x, 1e-4);
        EXPECT_NEAR(r.max.y, c.maxY * size.y, 1e-4);
        // The glyphs lie inside the block, horizontally.
        UIRect drawn = MeshRect(*text->GetMesh());
        // The slack of 0.05 units is 5 pixels: a letter's picture may reach slightly past the
        // width used for its layout.
        EXPECT_GE(drawn.min.x, r.min.x - 0.05f);
        EXPECT_LE(drawn.max.x, r.max.x + 0.05f);
    }
    // Lines are aligned one by one: right-aligned lines all end at the origin.
    text->SetAlignment(HorizontalAlignment::Right, VerticalAlignment::Top);
    const TextLayout& layout = text->Layout();
    ASSERT_EQ(layout.lineWidths.size(), 2u);
    // The lines must differ in width, or aligning them one by one could not be told from aligning
    // the block as a whole.
    EXPECT_NE(layout.lineWidths[0], layout.lineWidths[1]);
}

TEST_F(UITest, LongTextWrapsAtSpaces) {
    auto* text = scene.CreateObject("tutorialText", camera)->AddComponent<TextMesh>();
    text->SetFontSize(24);
    text->SetText("Überhole die Autos, um den Nitrotank zu füllen");
    EXPECT_EQ(text->Layout().lineWidths.size(), 1u);
    // Taken before wrapping. Spaces are not counted as glyphs, so a space that becomes a line
    // break does not change the number.
    const std::size_t letters = text->GlyphCount();
    // The limit is in pixels of the text, the same measure as the line widths checked below.
    text->SetMaxWidth(200);
    const TextLayout& layout = text->Layout();
    EXPECT_GT(layout.lineWidths.size(), 2u);
    for (float w : layout.lineWidths) EXPECT_LE(w, 200.0f);
    EXPECT_EQ(text->GlyphCount(), letters) << "wrapping drops no letter";
    // No-break spaces hold a number and its unit together.
    text->SetText("Preis: 1\u00A0000\u00A0€");
    // Ten pixels is too narrow for either part. The text still breaks only at the ordinary space
    // after "Preis:", giving two lines: a piece without a place to break stays whole and runs past
    // the limit.
    text->SetMaxWidth(10);
    EXPECT_EQ(text->Layout().lineWidths.size(), 2u);
}

TEST_F(UITest, MissingGlyphsAndBadBytesDoNotBreakText) {
    auto* text = scene.CreateObject("txt", camera)->AddComponent<TextMesh>();
    // The literal is split before the "b" because a hex escape takes in all the hex digits that
    // follow it: written together, \xFFb would be read as one escape.
    text->SetText("a\xE4\xB8\xAD\xF0\x9F\x98\x80\xFF" "b");  // a, CJK, emoji, a stray byte, b
    EXPECT_EQ(text->CodePointCount(), 5u);
    EXPECT_EQ(text->GlyphCount(), 5u) << "missing letters show as boxes";
    FontPage& page = font_->PageFor(32);
    EXPECT_FALSE(page.Glyph(0x4E2D).present);
    // A missing letter still moves the pen forward, so its box does not lie on top of the next
    // letter.
    EXPECT_GT(page.Glyph(0x4E2D).advance, 0);
    text->SetText("");
    EXPECT_EQ(text->GlyphCount(), 0u);
    EXPECT_TRUE(text->GetMesh()->indices.empty());
}

TEST_F(UITest, ShadowAndOutlineDrawUnderTheText) {
    auto* text = scene.CreateObject("txt", camera)->AddComponent<TextMesh>();
    text->SetText("GO");
    text->SetColor(Color(1, 1, 0, 0.5f));
    const std::size_t glyphs = text->GlyphCount();
    struct Case {
        TextEffect effect;
        std::size_t copies;
    };
    for (Case c : {Case{TextEffect::None, 0}, Case{TextEffect::Shadow, 1}, Case{TextEffect::Outline, 8}}) {
        text->SetEffect(c.effect, Color(0, 0, 0, 0.8f), 2);
        const Mesh& mesh = *text->GetMesh();
        // The effect draws whole copies of the text before the text itself: for the outline that
        // is (8 + 1) · 2 letters · 6 indices = 108.
        ASSERT_EQ(mesh.indices.size(), (c.copies + 1) * glyphs * 6);
        // Effect quads come first (drawn under), their alpha following the text's.
        if (c.copies > 0) {
            // The effect's own alpha is multiplied by the text's, 0.8 · 0.5 = 0.4, so that a
            // fading text takes its shadow with it.
            EXPECT_FLOAT_EQ(mesh.colors.front().a, 0.8f * 0.5f);
        }
        EXPECT_EQ(mesh.colors.back(), Color(1, 1, 0, 0.5f));
    }
}

TEST_F(UITest, TextRebuildsOnlyWhenItChanges) {
    auto* text = scene.CreateObject("distanceTxt", camera)->AddComponent<TextMesh>();
    text->SetText("1234 m");
    driver.RunFrame();
    const Mesh* mesh = text->GetMesh();
    DataVersion v = mesh->version;
    driver.RunFrames(3);
    // The same string again must not cause a new layout, since a distance display sets its text
    // far more often than the number changes.
    text->SetText("1234 m");
    EXPECT_EQ(mesh->version, v);
    text->SetText("1235 m");
    EXPECT_GT(mesh->version, v);
}

TEST_F(UITest, TextShownLargerTakesSharperGlyphsAndKeepsItsLayout) {
    SceneObject* group = scene.CreateObject("group", camera);
    auto* text = scene.CreateObject("distanceTxt", group)->AddComponent<TextMesh>();
    text->SetFontSize(40);
    text->SetText("1234");
    driver.RunFrame();
    const Vec2 size = text->SizePixels();
    EXPECT_EQ(text->RenderScale(), 1.0f);
    // At its normal size the text uses a page of exactly its own font size.
    EXPECT_EQ(text->Layout().page->PixelSize(), 40);

    // Three times larger on screen: glyphs from the page for 120 pixels (the
    // 128 page), the layout in the text's own pixels as before.
    group->GetTransform().SetLocalScale({3, 3, 1});
    // The scale on screen is picked up during a frame, not when the parent's transform is changed.
    driver.RunFrame();
    EXPECT_EQ(text->RenderScale(), 3.0f);
    EXPECT_EQ(text->Layout().page->PixelSize(), 128);
    // Allows 5 %, because the advances come from the 128 page and, scaled back to 40, need not
    // match those of the 40 page exactly.
    EXPECT_NEAR(text->SizePixels().x, size.x, size.x * 0.05f);
    EXPECT_NEAR(text->SizePixels().y, size.y, size.y * 0.05f);

    // A pulse of a tenth keeps the glyphs (no rebuild every frame of it).
    const DataVersion v = text->GetMesh()->version;
    group->GetTransform().SetLocalScale({3.3f, 3.3f, 1});
    driver.RunFrame();
    // The scale in use stays at 3 although the group is now at 3.3: small changes are ignored, and
    // the mesh version shows that nothing was rebuilt.
    EXPECT_EQ(text->RenderScale(), 3.0f);
    EXPECT_EQ(text->GetMesh()->version, v);

    // Back at its size, back to its own page.
    group->GetTransform().SetLocalScale({1, 1, 1});
    driver.RunFrame();
    EXPECT_EQ(text->RenderScale(), 1.0f);
    EXPECT_EQ(text->Layout().page->PixelSize(), 40);
}

TEST_F(UITest, GrowingGlyphPageRefreshesEarlierTexts) {
    auto* text = scene.CreateObject("txt", camera)->AddComponent<TextMesh>();
    text->SetFontSize(90);  // a page of its own, filled fast
    text->SetText("A");
    FontPage& page = font_->PageFor(90);
    std::uint32_t generation = page.Generation();
    // Enough new letters to enlarge the page.
    for (char32_t c = 0x100; c < 0x180 && page.Generation() == generation; ++c) page.Glyph(c);
    // Without a grown page the rest of the test would pass without having tested anything.
    ASSERT_NE(page.Generation(), generation);
    // The text learns of the new generation during a frame. Until then its mesh still holds
    // coordinates for the old texture size.
    driver.RunFrame();
    const GlyphInfo& a = page.Glyph(U'A');
    float maxU = 0;
    for (const Vec2& uv : text->GetMesh()->uv0) maxU = std::max(maxU, uv.x);
    // The text is a single "A", so the largest u in its mesh is that letter's right edge. It must
    // equal the coordinate the page gives now.
    EXPECT_FLOAT_EQ(maxU, a.uvMax.x);
}

// A page holds the letters texts have used, not a whole alphabet ahead: a
// two-letter title at the largest size keeps the page's first texture.
TEST_F(UITest, GlyphPageHoldsOnlyTheLettersTextsUse) {
    auto* text = scene.CreateObject("txt", camera)->AddComponent<TextMesh>();
    text->SetFontSize(128);
    text->SetText("GO");
    driver.RunFrame();
    // Taken from the text's layout and not asked for by size, so it is the page that the text
    // really draws from.
    const FontPage& page = *text->Layout().page;
    ASSERT_EQ(page.PixelSize(), 128);
    EXPECT_EQ(page.GetTexture()->width, 256);
    EXPECT_EQ(page.GetTexture()->height, 256);
}

TEST(FontTest, MissingFontFileFallsBackToTheBuiltInFont) {
    Log log;
    log.SetEcho(false);
    auto font = Font::Load("NoSuchFont.ttf", log);
    // Loading returns a usable font even when the file is missing; the failure shows in IsFallback
    // and in a single logged error.
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsFallback());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("NoSuchFont.ttf"));
    // Still readable: letters have glyphs and accents fall back to the base letter.
    FontPage& page = font->PageFor(24);
    EXPECT_TRUE(page.Glyph(U'A').hasBitmap);
    // É shares the glyph of E here: the built-in font drops the accent instead of drawing a box.
    EXPECT_EQ(page.Glyph(0xC9).glyphIndex, page.Glyph(U'E').glyphIndex);
    EXPECT_GT(MeasureTextWidth(*font, "Straße", 24), MeasureTextWidth(*font, "Stra", 24));
}

// ---- 2D camera ----

TEST_F(UITest, TheUILayerIsDrawnOnlyByTheUICamera) {
    Camera& ui = *camera->GetComponent<Camera>();
    // Culling masks have one bit per layer, so the layer's number is the position of its bit.
    const std::uint32_t uiMask = 1u << scene.LayerFromName("UI");
    EXPECT_EQ(ui.cullingMask, uiMask);
    EXPECT_TRUE(ui.orthographic);
    EXPECT_FLOAT_EQ(ui.orthographicSize, 720 / 200.0f);
    auto* main = scene.CreateObject("Main Camera")->AddComponent<Camera>();
    // The main camera was created after the UI camera and did nothing about its own mask. By the
    // end of a frame the UI bit must have been taken out of it, while its other layers stay.
    driver.RunFrame();
    EXPECT_EQ(main->cullingMask & uiMask, 0u);
    EXPECT_NE(main->cullingMask, 0u);
    // 100 pixels per unit, origin at the screen centre.
    Vec2 px = OrthographicWorldToScreen(ui, scene.GetDevice(), {1, -2, 5});
    EXPECT_NEAR(px.x, 740, 1e-3);
    EXPECT_NEAR(px.y, 160, 1e-3);
    // The renderer's own projection agrees, so presses land where things are drawn.
    Vec3 drawn = ui.WorldToScreenPoint({1, -2, 5});
    EXPECT_NEAR(drawn.x, 740, 1e-2);
    EXPECT_NEAR(drawn.y, 160, 1e-2);
}

TEST_F(UITest, TwoDItemsDrawOnlyThroughTheUICameraInDepthOrder) {
    auto recorder = std::make_unique<RecordingRenderer>();
    // The scene takes ownership of the renderer below, so a plain pointer is kept to read the
    // recording. It stays valid as long as the scene keeps this renderer.
    RecordingRenderer* rec = recorder.get();
    scene.SetRenderer(std::move(recorder));
    auto* main = scene.CreateObject("Main Camera")->AddComponent<Camera>();
    auto make = [&](const char* name, float z, int depth) {
        SceneObject* o = scene.CreateObject(name, camera);
        o->GetTransform().SetLocalPosition({0, 0, z});
        auto* s = o->AddComponent<Sprite>();
        s->SetSprite("panel_r16");
        s->SetDepth(depth);
        return s;
    };
    Sprite* back = make("back", 5, 0);
    // A child of the rearmost sprite, at the same depth of 5. Its higher sorting order must still
    // bring it in front of the sprite at depth 3, which is neither its parent nor nearer in that
    // order.
    auto* label = scene.CreateObject("label", &back->Object())->AddComponent<TextMesh>();
    label->SetText("Garage");
    label->SetDepth(1);
    Sprite* nearer = make("nearer", 3, 0);
    Sprite* top = make("top", 8, 2);  // farthest, but its sorting order puts it on top
    driver.RunFrame();

    const Camera& ui = *camera->GetComponent<Camera>();
    std::vector<const Component*> order;
    for (const CameraPass& pass : rec->Queue().Passes()) {
        // The queue holds a pass for each camera, and only the UI camera's order matters here.
        if (pass.camera != &ui) continue;
        // The items of all passes lie in one list, and a pass is a range of it. The index is
        // counted from the pass's first item, not from zero.
        for (std::uint32_t i = 0; i < pass.itemCount; ++i) order.push_back(rec->Queue().Items()[pass.firstItem + i].source);
    }
    // Drawing goes from the bottom up. Within sorting order 0 the farther sprite (z 5) comes
    // before the nearer one (z 3), then order 1, then order 2, although that last one is the
    // farthest at z 8.
    const std::vector<const Component*> expected = {back->Renderer(), nearer->Renderer(), label->Renderer(),
                                                    top->Renderer()};
    EXPECT_EQ(order, expected);
    // The main camera must have drawn none of the four, or they would appear a second time in the
    // 3D view.
    for (const Component* r : expected) EXPECT_FALSE(rec->Drew(*main, *r));
}

}  // namespace
