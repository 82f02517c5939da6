// The tutorial window's layout; see tutorial_window_template.h.
#include "content/tutorial_window_template.h"

#include <memory>
#include <string>

#include "content/window_widgets.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "ui/AlphaControl.h"
#include "ui/LString.h"
#include "ui/TutorialScreen.h"
#include "ui/WindowFit.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using widgets::AddSprite;
using widgets::Node;
using widgets::Px;

namespace names = tutorial_names;

// ---- Drawing order: over the run's and the garage's windows (its dialogs
// go up to 92), under nothing ----
constexpr int kDimDepth = 96;
// Base of a small stack: box 106, its text 107, key caps and pads 108, the arrows and names on
// them 109, the confirm button's face 110, its icon and label 111. All of it has to stay below
// kLiftedDepth.
constexpr int kBoxDepth = 106;
constexpr int kLiftedDepth = 116;  // the lifted object, above the dimming
constexpr int kSelectorDepth = 146;

// ---- Layout (pixels at the authored size) ----
// The box hangs from this height above the screen's middle.
constexpr float kBoxTopPx = 236;
constexpr float kTextPx = 30;
// Both the width at which the text wraps and the starting width of the box sprite, so changing it
// moves the two together.
constexpr float kTextWrapPx = 520;
constexpr Vec2 kDesignPx{640, 620};
constexpr Vec2 kConfirmPx{250, 78};
constexpr float kKeyPx = 72;

constexpr Color kDimColor = Color(0.02f, 0.03f, 0.08f, 0.62f);
constexpr Color kTextColor = Color::FromBytes(22, 30, 58);
constexpr Color kKeyArrowColor = Color::FromBytes(40, 52, 84);
constexpr Color kSelectorColor = Color::FromBytes(255, 190, 60);

// Depth of the window's objects in front of the 2D camera: the dimming
// behind, the box and the ring in front of it.
constexpr float kDimZ = 9;
constexpr float kContentZ = 6;

// A pulse of three keys whose first and last values agree, so the loop restarts without a jump.
// With 1.0, 1.12 and 0.8 s the scale is 1.0 at 0 s, 1.12 at 0.4 s and 1.0 again at 0.8 s.
std::shared_ptr<engine::AnimationClip> ScaleLoop(std::string name, float low, float high, float seconds) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = std::move(name);
    clip->length = seconds;
    clip->loop = true;
    engine::AnimationClip::Curve curve;
    curve.property = engine::AnimationClip::Property::LocalScale;
    curve.keys = {{0, {low, low, 1}}, {seconds / 2, {high, high, 1}}, {seconds, {low, low, 1}}};
    clip->curves.push_back(std::move(curve));
    return clip;
}

// The finger moves 10 px left and 14 px up within 0.35 s, holds there until 0.5 s and is back at
// 0.9 s.
std::shared_ptr<engine::AnimationClip> TapLoop() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "tap";
    clip->length = 0.9f;
    clip->loop = true;
    engine::AnimationClip::Curve curve;
    curve.property = engine::AnimationClip::Property::LocalPosition;
    // The curve drives the local position itself, so this has to equal the position BuildSelector
    // gives the finger node. Otherwise the finger jumps when the clip starts.
    const Vec3 rest = Px(34, -58);
    const Vec3 pressed = Px(24, -44);
    curve.keys = {{0, rest}, {0.35f, pressed}, {0.5f, pressed}, {0.9f, rest}};
    clip->curves.push_back(std::move(curve));
    return clip;
}

// Plays a looping clip on real time: the game may stand still.
void Loop(SceneObject& o, std::shared_ptr<engine::AnimationClip> clip) {
    auto* animation = o.AddComponent<engine::Animation>();
    animation->clips.push_back(std::move(clip));
    animation->playAutomatically = true;
    animation->unscaledTime = true;
}

// A key cap with an arrow turned by `degrees` (0 points right).
SceneObject* ArrowKey(SceneObject& parent, std::string_view name, Vec3 at, float degrees) {
    SceneObject* key = Node(parent, name, at);
    AddSprite(*key, "key_cap", {kKeyPx, kKeyPx}, Color::White(), kBoxDepth + 2, engine::SpriteMode::Sliced);
    SceneObject* arrow = Node(*key, "Arrow", Px(0, 3));
    // Only the arrow's own node is turned. The cap stays upright, and the arrow's 3 px lift, set
    // in the cap's space, points up for every direction.
    arrow->GetTransform().SetLocalEulerAngles({0, 0, degrees});
    AddSprite(*arrow, "arrow_right", {34, 34}, kKeyArrowColor, kBoxDepth + 3);
    return key;
}

// Builds the keyboard and controller hints and stores each in the screen's fields. The
// alternatives share one origin because they are meant to be shown in turn, and the hints and
// their two groups start inactive.
void BuildKeyHints(SceneObject& fit, TutorialScreen& screen) {
    SceneObject* keys = Node(fit, "KeyHints", {0, 0, 0});
    screen.keyUI = keys;
    screen.rightKey = ArrowKey(*keys, "RightKey", {}, 0);
    screen.leftKey = ArrowKey(*keys, "LeftKey", {}, 180);
    // Up, or the space bar beside it.
    SceneObject* up = Node(*keys, "UpKey");
    // The pair is spread around the origin: this 72 px cap spans -116 to -44 and the 170 px space
    // bar -25 to 145, which leaves 19 px between them.
    ArrowKey(*up, "Up", Px(-80, 0), 90);
    AddSprite(*Node(*up, "Space", Px(60, 0)), "key_cap", {170, kKeyPx}, Color::White(), kBoxDepth + 2,
              engine::SpriteMode::Sliced);
    screen.upKey = up;
    // Return, which answers the garage's windows.
    SceneObject* enter = Node(*keys, "EnterKey");
    AddSprite(*enter, "key_cap", {kKeyPx * 1.4f, kKeyPx}, Color::White(), kBoxDepth + 2, engine::SpriteMode::Sliced);
    AddSprite(*Node(*enter, "Glyph", Px(0, 3)), "key_enter", {40, 40}, kKeyArrowColor, kBoxDepth + 3);
    screen.enterKey = enter;
    // The key the player chose, by its name.
    SceneObject* bound = Node(*keys, "BoundKey");
    AddSprite(*bound, "key_cap", {170, kKeyPx}, Color::White(), kBoxDepth + 2, engine::SpriteMode::Sliced);
    // The label starts empty. The screen keeps the mesh so that the name can be set once the key
    // is known.
    screen.boundKeyText = widgets::AddText(*Node(*bound, "Name", Px(0, 3)), 30, kBoxDepth + 3, "", true,
                                  engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle,
                                  kKeyArrowColor);
    screen.boundKey = bound;
    for (SceneObject* o : {screen.rightKey, screen.leftKey, screen.upKey, screen.enterKey, bound, keys}) o->SetActive(false);

    SceneObject* pad = Node(fit, "PadHints", {0, 0, 0});
    screen.padUI = pad;
    auto dpad = [&](std::string_view name, float degrees) {
        SceneObject* o = Node(*pad, name);
        // The sprite sits on this very node, so the whole pad picture turns, unlike ArrowKey,
        // where the cap stays as it is.
        o->GetTransform().SetLocalEulerAngles({0, 0, degrees});
        AddSprite(*o, "pad_dpad", {84, 84}, Color::White(), kBoxDepth + 2);
        return o;
    };
    screen.padRight = dpad("PadRight", 0);
    screen.padLeft = dpad("PadLeft", 180);
    SceneObject* padUp = Node(*pad, "PadUp");
    AddSprite(*Node(*padUp, "Button"), "pad_button", {72, 72}, Color::White(), kBoxDepth + 2);
    screen.padUp = padUp;
    SceneObject* boundPad = Node(*pad, "BoundPad");
    AddSprite(*boundPad, "pad_button", {84, 84}, Color::White(), kBoxDepth + 2);
    screen.boundPadText = widgets::AddText(*Node(*boundPad, "Name"), 26, kBoxDepth + 3, "", true,
                                  engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle,
                                  Color::White());
    screen.boundPad = boundPad;
    // The group is switched off along with its hints, so showing one takes activating both the
    // hint and the group.
    for (SceneObject* o : {screen.padRight, screen.padLeft, screen.padUp, boundPad, pad}) o->SetActive(false);
}

// Ring and frame are two shapes for the same marker. The ring is left active inside the inactive
// selector, while frame and finger are off, so activating the selector alone shows just the ring.
void BuildSelector(SceneObject& window, TutorialScreen& screen) {
    SceneObject* selector = Node(window, names::kSelector, {0, 0, kContentZ});
    SceneObject* ring = Node(*selector, "Ring");
    screen.selectorRing = AddSprite(*ring, "ring", {200, 200}, kSelectorColor, kSelectorDepth);
    // The pulse scales the ring's own node and not the selector, so the selector's position and
    // scale stay free and the finger does not pulse along. The 200 px ring swells to 224 px.
    Loop(*ring, ScaleLoop("pulse", 1.0f, 1.12f, 0.8f));
    SceneObject* frame = Node(*selector, "Frame");
    screen.selectorFrame =
        AddSprite(*frame, "tutorial_frame", {200, 100}, kSelectorColor, kSelectorDepth, engine::SpriteMode::Sliced);
    Loop(*frame, ScaleLoop("pulse", 1.0f, 1.06f, 0.8f));
    frame->SetActive(false);
    // The finger taps toward the middle of the ring from its lower right.
    SceneObject* finger = Node(*selector, "Finger", Px(34, -58));
    AddSprite(*finger, "hint_finger", {72, 96}, Color::White(), kSelectorDepth + 2);
    // A child of the finger, so it follows the tapping movement. One depth lower, it is drawn
    // behind the finger but still over the ring.
    AddSprite(*Node(*finger, "Tap", Px(-10, 38)), "hint_tap", {48, 48}, Color(1, 1, 1, 0.8f), kSelectorDepth + 1);
    Loop(*finger, TapLoop());
    finger->SetActive(false);
    screen.fingerUI = finger;
    screen.selector = selector;
    selector->SetActive(false);
}

// Assembles the window on the given object. The TutorialScreen component comes first because the
// later steps store their objects in its fields and the confirm button takes it as its press
// target.
void BuildWindow(SceneObject& window) {
    auto* screen = window.AddComponent<TutorialScreen>();
    screen->alphaControl = window.AddComponent<AlphaControl>();
    screen->liftedDepth = kLiftedDepth;

    // The screen anchors the window takes over from the 2D camera.
    Node(window, engine::AnchorObjectName(engine::AnchorSide::LowerLeft));
    Node(window, engine::AnchorObjectName(engine::AnchorSide::LowerRight));

    // The dimmed screen takes every press that is not meant for the window.
    SceneObject* dim = Node(window, "BG", {0, 0, kDimZ});
    // Hangs from the window and not from the fitted node, so WindowFit's design size does not
    // govern it. At 8000 px it is over eleven times the 720 px authored height, enough for very
    // wide screens.
    AddSprite(*dim, "white", {8000, 8000}, kDimColor, kDimDepth);
    dim->AddComponent<engine::PressTarget>();
    screen->bg = dim;

    // Holds the lifted object while the window is open.
    screen->btnTutorialAction = Node(window, "TutorialAction");

    // Box, text, hints and confirm button go under this node and are fitted together. The selector
    // stays outside, directly under the window.
    SceneObject* fit = Node(window, "TutorialFit", {0, 0, kContentZ});
    fit->AddComponent<WindowFit>()->designSize = kDesignPx;

    SceneObject* box = Node(*fit, names::kBox, Px(0, kBoxTopPx));
    screen->sprCaja = AddSprite(*box, "caja", {kTextWrapPx, 120}, Color::White(), kBoxDepth, engine::SpriteMode::Sliced);
    // With the pivot at the top centre, a change of height moves only the lower edge. At 120 px
    // the box reaches from 236 down to 116.
    screen->sprCaja->SetPivot({0.5f, 1.0f});

    // 60 px below the top edge is the middle of the 120 px box, y 176, which suits the text's
    // middle alignment.
    SceneObject* text = Node(*fit, names::kText, Px(0, kBoxTopPx - 60));
    engine::TextMesh* mesh = widgets::AddText(*text, kTextPx, kBoxDepth + 1, {}, true, engine::HorizontalAlignment::Center,
                                              engine::VerticalAlignment::Middle, kTextColor);
    // AddText has already switched a shadow on, so this has to come after it.
    mesh->SetEffect(engine::TextEffect::None);
    mesh->SetMaxWidth(kTextWrapPx);
    mesh->SetLineSpacing(1.1f);
    screen->tutorialText = mesh;
    screen->objText = text;

    BuildKeyHints(*fit, *screen);

    SceneObject* confirm = widgets::Button(*fit, names::kConfirmButton, {}, kConfirmPx, widgets::kGreenButton, "check",
                                           LString::CONTINUE, kBoxDepth + 4, *screen, "Confirm");
    // Starts hidden; the screen holds the pointer it needs to bring the button up.
    confirm->SetActive(false);
    screen->btnConfirm = confirm;

    BuildSelector(window, *screen);
}

}  // namespace

engine::Template TutorialWindowTemplate() {
    // Nothing is built here. The lambda runs on the window object it is handed and captures
    // nothing, so windows made from the template share no state through it.
    return engine::Template{std::string(names::kWindow), [](SceneObject& window) { BuildWindow(window); }};
}
