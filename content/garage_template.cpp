// The garage root: the showroom, its camera on the orbit pivot, and the
// garage's whole interface on screen anchors. Sizes and places are in
// screen pixels for a screen whose shorter side is 720; every anchor
// scales its group with the screen, and the groups that would stand over
// the car on an upright phone take other places there.
#include "content/garage_template.h"

#include <array>
#include <memory>
#include <string>

#include "app/SceneNames.h"
#include "app/Texts.h"
#include "content/access_page_template.h"
#include "content/interface_resources.h"
#include "content/interface_sprites.h"
#include "content/pause_window_template.h"
#include "content/showroom.h"
#include "content/window_widgets.h"
#include "garage/Garage.h"
#include "garage/GarageFocus.h"
#include "garage/PaintController.h"
#include "garage/RimsController.h"
#include "garage/SetPartColor.h"
#include "garage/SetRims.h"
#include "garage/UpgradeController.h"
#include "platform/font.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "ui/AlertDialogScript.h"
#include "ui/AlphaControl.h"
#include "ui/DefaultUIController.h"
#include "ui/InfoPopup.h"
#include "ui/LString.h"
#include "ui/Palette.h"
#include "ui/SettingsGarage.h"
#include "ui/WindowFit.h"
#include "ui/carStatController.h"

namespace {

using engine::AnchorSide;
using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using widgets::Node;
using widgets::Px;

namespace names = garage_names;

// ---- Palettes: eight colours for each paintable part ----
const std::array<std::array<Color, 8>, 4> kPalettes = {{
    // Body: the free grey first, then bright and deep paints.
    {Color::FromBytes(163, 163, 163), Color::FromBytes(214, 36, 36), Color::FromBytes(250, 130, 20),
     Color::FromBytes(250, 206, 40), Color::FromBytes(40, 170, 90), Color::FromBytes(30, 110, 220),
     Color::FromBytes(120, 50, 200), Color::FromBytes(24, 24, 30)},
    // Second body part (trim).
    {Color::FromBytes(191, 191, 191), Color::FromBytes(30, 30, 34), Color::FromBytes(240, 240, 240),
     Color::FromBytes(200, 30, 40), Color::FromBytes(255, 180, 0), Color::FromBytes(0, 160, 200),
     Color::FromBytes(120, 200, 40), Color::FromBytes(255, 90, 170)},
    // Windows: the clear glass first (its alpha is the transparency).
    {Color(1, 1, 1, 0.16015625f), Color(0.1f, 0.1f, 0.12f, 0.7f), Color(0.2f, 0.45f, 0.9f, 0.5f),
     Color(0.2f, 0.8f, 0.5f, 0.45f), Color(0.95f, 0.6f, 0.1f, 0.45f), Color(0.85f, 0.15f, 0.2f, 0.5f),
     Color(0.6f, 0.3f, 0.9f, 0.5f), Color(0.75f, 0.78f, 0.85f, 0.6f)},
    // Rims.
    {Color::FromBytes(255, 255, 255), Color::FromBytes(40, 40, 44), Color::FromBytes(212, 175, 55),
     Color::FromBytes(200, 40, 40), Color::FromBytes(40, 120, 230), Color::FromBytes(240, 120, 20),
     Color::FromBytes(60, 200, 120), Color::FromBytes(170, 120, 80)},
}};

// ---- Sizes, pixels at the reference screen ----
constexpr float kCorner = 24;        // margin from the screen's edges
// The face of a round button is 8 pixels smaller than this and its icon half of it, so 92 gives an
// 84 pixel face and a 46 pixel icon. BuildSelectors repeats the radius, 46, as a plain number in
// its offsets, so a change here has to be carried over there.
constexpr Vec2 kRoundButtonPx{92, 92};
constexpr Vec2 kMenuButtonPx{176, 84};
// The menu and play sizes also place other groups: upright, the menu row stands above the play
// button and the side panels above the menu row, all worked out from these two heights.
constexpr Vec2 kPlayButtonPx{250, 96};
// The width has to hold the four paint tabs: 4 * 102 plus three gaps of 4 is 420 pixels of the
// 470.
constexpr Vec2 kSidePanelPx{470, 400};
constexpr Vec2 kUpgradePanelPx{470, 400};
constexpr Vec2 kModePanelPx{860, 420};
constexpr Vec2 kLeaguePanelPx{960, 470};
constexpr Vec2 kDialogPx{560, 330};
// Smaller than kDialogPx because the shop dialogs stand beside the car, not over it. Their anchor
// scales them with the screen, so they do without FitWindow.
constexpr Vec2 kShopDialogPx{420, 270};
constexpr Vec2 kInfoPx{620, 340};
constexpr float kSwatchPx = 78;
constexpr float kHidden = 1600;      // how far a panel's home lies off screen (scaled groups)
// A worked case: an upright 8K screen is 7680 pixels high, so its lower edge is 3840 below the
// middle. A league panel enlarged six times reaches 1410 above its own centre, and 3840 + 1410 =
// 5250 still lies short of 6000.
constexpr float kHiddenUnscaled = 6000;  // the same below the unscaled middle, for screens up to 8K
// The row of cells has a fixed pitch in BuildUpgradePanel, so this number also decides how far the
// bar runs towards the button.
constexpr int kUpgradeCells = 17;    // the highest maximum of any car
constexpr Color kPanelTint = Color::White();
constexpr Color kToggleOff = Color::FromBytes(60, 76, 120);
constexpr Color kOrange = Color::FromBytes(255, 150, 40);
constexpr Color kDimText = Color::FromBytes(170, 186, 220);

// A size in pixels as local units of the 2D camera.
Vec2 PxSize(float w, float h) { return {w / engine::kUIPixelsPerUnit, h / engine::kUIPixelsPerUnit}; }

// Makes a new anchor on each call, even for a side that already has one. Offsets count inwards
// from the side, so the same positive margin serves left and right alike. The portrait values are
// stored in every case, but hasPortraitPlacement is set only when `portrait` is true. Pass
// `scaled` as false for a group whose windows do their own scaling.
SceneObject* Anchor(SceneObject& camera2D, AnchorSide side, Vec2 offset = {}, bool portrait = false,
                    AnchorSide portraitSide = AnchorSide::Center, Vec2 portraitOffset = {}, bool scaled = true) {
    // The object is named after its landscape side only, so anchors on one side share a name. A
    // search by that name is clear only while the side has a single anchor; WireGuidedFirstVisit
    // relies on this for the upper right.
    SceneObject* o = camera2D.GetScene().CreateObject(engine::AnchorObjectName(side), &camera2D);
    auto* a = o->AddComponent<engine::ScreenAnchor>();
    a->side = side;
    a->offsetPixels = offset;
    a->scaleWithScreen = scaled;
    a->hasPortraitPlacement = portrait;
    a->portraitSide = portraitSide;
    a->portraitOffsetPixels = portraitOffset;
    return o;
}

// The operation is a plain string handed to the target, so the compiler does not check it:
// renaming an operation means searching for its text here as well. The returned press target lets
// a caller adjust it further.
engine::PressTarget* Press(SceneObject& o, SceneObject& target, std::string op) {
    auto* p = o.AddComponent<engine::PressTarget>();
    p->SetTarget(target, std::move(op));
    p->pressEvent = widgets::kClickEvent;
    return p;
}

// A round icon button (selectors, settings, back, info).
SceneObject* RoundButton(SceneObject& parent, std::string_view name, Vec3 at, std::string_view icon, Color tint,
                         int depth, SceneObject& target, std::string op, float sizePx = kRoundButtonPx.x) {
    SceneObject* b = Node(parent, name, at);
    // The dark circle is the full size and lies below the face, which is 8 pixels smaller and
    // raised by 3. What shows around the face is a rim that is thicker at the bottom, like a
    // shadow. One button uses three depths, from depth to depth + 2.
    widgets::AddSprite(*b, "circle", {sizePx, sizePx}, Color(0, 0, 0, 0.35f), depth);
    SceneObject* face = Node(*b, "Face", Px(0, 3));
    widgets::AddSprite(*face, "circle", {sizePx - 8, sizePx - 8}, tint, depth + 1);
    widgets::AddSprite(*Node(*b, "Icon", Px(0, 3)), icon, {sizePx * 0.5f, sizePx * 0.5f}, Color::White(), depth + 2);
    Press(*b, target, std::move(op));
    return b;
}

// A menu toggle: icon over a localised label, orange while on.
engine::ToggleButton* MenuToggle(SceneObject& parent, std::string_view name, Vec3 at, Vec2 sizePx,
                                 std::string_view icon, std::string_view textId, int depth, SceneObject& target,
                                 std::string op) {
    // The orange face is a separate child drawn one step above the blue one, so switching that
    // child on covers the blue face without recolouring it. Icon and label sit at depth + 2 and
    // stay readable in both states.
    SceneObject* b = Node(parent, name, at);
    engine::Sprite* face = widgets::AddSprite(*b, "button_face", sizePx, kToggleOff, depth, engine::SpriteMode::Sliced);
    SceneObject* on = Node(*b, "On");
    widgets::AddSprite(*on, "button_face", sizePx, kOrange, depth + 1, engine::SpriteMode::Sliced);
    widgets::AddSprite(*Node(*b, "Icon", Px(0, 14)), icon, {38, 38}, Color::White(), depth + 2);
    SceneObject* label = Node(*b, "Label", Px(0, -20));
    widgets::AddLabel(*label, textId, 22, depth + 2, true, Letters::UPPER_CASE);
    widgets::LimitWidth(*label, sizePx.x - 16);
    auto* t = b->AddComponent<engine::ToggleButton>();
    t->sprite = face;
    t->onObject = on;
    t->SetTarget(target, std::move(op));
    t->pressEvent = widgets::kClickEvent;
    // Turned off only after its sprite has been added, so the toggle starts in the off state. A
    // toggle that should start on needs SetOn(true) afterwards, as the body tab of the paint panel
    // gets.
    on->SetActive(false);
    return t;
}

// The band is 64 pixels high and the text is centred 32 below the panel's upper edge, in the
// middle of the band. Content below has to start at least 64 pixels down. The text is limited to
// the panel's width less 60, which keeps long translations off the edges.
SceneObject* Title(SceneObject& parent, Vec2 panelPx, std::string_view textId, int depth) {
    widgets::HeaderBand(parent, panelPx, 64, depth);
    SceneObject* title = Node(parent, "Title", Px(0, panelPx.y / 2 - 32));
    widgets::AddLabel(*title, textId, 32, depth + 1, true, Letters::UPPER_CASE);
    widgets::LimitWidth(*title, panelPx.x - 60);
    return title;
}

// A window in the middle of the screen: it grows and shrinks with the
// screen but always keeps its whole box (and its texts) on it.
void FitWindow(SceneObject& window, Vec2 boxPx) {
    // The design box is 20 pixels larger on each side than the window, so a 560 by 330 dialog is
    // fitted as 600 by 370 and keeps a margin at the screen's edge. Use this only below an anchor
    // that does not scale; otherwise the window would be scaled twice.
    auto* fit = window.AddComponent<WindowFit>();
    fit->designSize = {boxPx.x + 40, boxPx.y + 40};
}

// The pop of a dialog: a little larger, then settling.
std::shared_ptr<engine::AnimationClip> PopClip() {
    // Each call makes its own clip, so no two windows share one. The scale goes from 0.8 through
    // 1.05 at 0.14 seconds to exactly 1 at 0.22. The last key must stay at 1 and at the clip's
    // length, or the window would come to rest at a wrong size.
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "appear";
    clip->length = 0.22f;
    engine::AnimationClip::Curve scale;
    scale.property = engine::AnimationClip::Property::LocalScale;
    scale.keys = {{0, {0.8f, 0.8f, 1}}, {0.14f, {1.05f, 1.05f, 1}}, {0.22f, {1, 1, 1}}};
    clip->curves.push_back(scale);
    return clip;
}

// A sentence of the localisation shown as written (its "\n" as line
// breaks), for questions and explanations that a letter case would spoil.
engine::TextMesh* Sentence(SceneObject& o, std::string_view textId, float sizePx, int depth, float maxWidthPx,
                           bool bold) {
    // The text is looked up once, while the object is being built, and set as finished text,
    // unlike the labels that are given a text id. The loop below replaces the two characters
    // backslash and n by one line break; searching on from the same place is fine, since a line
    // break cannot match again.
    std::string text = LookUpText(o.GetScene(), textId);
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at)) text.replace(at, 2, "\n");
    engine::TextMesh* t = widgets::AddText(o, sizePx, depth, text, bold);
    t->SetLineSpacing(1.15f);
    widgets::LimitWidth(o, maxWidthPx);
    return t;
}

// A price line: the coin and a value text; returns the text.
engine::TextMesh* PriceLine(SceneObject& parent, std::string_view name, Vec3 at, float sizePx, int depth) {
    SceneObject* line = Node(parent, name, at);
    // All distances follow the text size. At 40 the coin is 44 wide and centred at -64, so it ends
    // at -42, and the text starts at -36. The text is left aligned, so a longer price grows to the
    // right and never into the coin.
    widgets::AddSprite(*Node(*line, "icon", Px(-sizePx * 1.6f, 0)), "coin", {sizePx * 1.1f, sizePx * 1.1f},
                       Color::White(), depth);
    SceneObject* value = Node(*line, "txt", Px(-sizePx * 0.9f, 0));
    return widgets::AddText(*value, sizePx, depth, "", true, engine::HorizontalAlignment::Left,
                            engine::VerticalAlignment::Middle, Color::FromBytes(255, 220, 90));
}

// A dialog window: dim, panel, title, message, price, and its buttons.
AlertDialogScript* Dialog(SceneObject& parent, std::string_view name, std::string_view titleId,
                          std::string_view messageId, bool withPrice, Garage& garage, const char* confirmOp,
                          int depth, Vec2 sizePx = kDialogPx, bool fit = true) {
    // The parts stack from depth to depth + 2 and upwards: dim, panel, then title, texts and
    // buttons. A caller needs a base depth above everything the dialog has to cover.
    SceneObject* window = Node(parent, name);
    widgets::AddSprite(*Node(*window, "Dim"), "white", {6000, 6000}, widgets::kDimColor, depth);
    // The dim takes every press that misses the window.
    window->FindChild("Dim")->AddComponent<engine::PressTarget>();
    widgets::AddPanel(*Node(*window, "Panel"), sizePx, depth + 1);
    Title(*window, sizePx, titleId, depth + 2);
    auto* dialog = window->AddComponent<AlertDialogScript>();
    SceneObject* message = Node(*window, "Message", Px(0, withPrice ? sizePx.y / 2 - 118 : 20));
    Sentence(*message, messageId, 30, depth + 2, sizePx.x - 60, true);
    // Only dialogs with a price have an entry in alertText; it stays empty for the others, so code
    // that fills in a price must not take the first entry for granted.
    if (withPrice) dialog->alertText.push_back(PriceLine(*window, "Price", Px(20, sizePx.y / 2 - 184), 40, depth + 2));
    const float y = -sizePx.y / 2 + 56;
    // A null confirmOp makes a plain notice with a single OK button. Otherwise there are two:
    // confirming goes to the garage, while closing goes to the dialog itself. In a 560 wide box
    // each is 230 wide and centred at -144 and 144, which leaves 58 pixels between them.
    if (confirmOp) {
        widgets::Button(*window, "ConfirmButton", Px(-sizePx.x / 4 - 4, y), {sizePx.x / 2 - 50, 76}, widgets::kGreenButton, "check", LString::BUY,
                        depth + 2, garage, confirmOp);
        widgets::Button(*window, "CloseButton", Px(sizePx.x / 4 + 4, y), {sizePx.x / 2 - 50, 76}, widgets::kBlueButton, "cross", LString::BACK,
                        depth + 2, *dialog, "CloseWindow");
    } else {
        widgets::Button(*window, "CloseButton", Px(0, y), {230, 76}, widgets::kBlueButton, "check", LString::OK,
                        depth + 2, *dialog, "CloseWindow");
    }
    auto* anim = window->AddComponent<engine::Animation>();
    anim->clips.push_back(PopClip());
    anim->unscaledTime = true;
    // A dialog under the scaling shop anchor passes false here, because the anchor already sizes
    // it.
    if (fit) FitWindow(*window, sizePx);
    // Done last, when all children are in place. The window stays in the scene and is only hidden,
    // so the pointers kept in Garage remain usable between openings.
    window->SetActive(false);
    return dialog;
}

// Built like Dialog but fixed in size, with a longer text in a lighter weight, no price, and an
// InfoPopup that receives the closing press. It returns the window object, not a script, since
// opening it needs no more than that object.
SceneObject* InfoWindow(SceneObject& parent, std::string_view name, std::string_view titleId,
                        std::string_view textId, int depth) {
    SceneObject* window = Node(parent, name);
    widgets::AddSprite(*Node(*window, "Dim"), "white", {6000, 6000}, widgets::kDimColor, depth);
    window->FindChild("Dim")->AddComponent<engine::PressTarget>();
    widgets::AddPanel(*Node(*window, "Panel"), kInfoPx, depth + 1);
    Title(*window, kInfoPx, titleId, depth + 2);
    SceneObject* text = Node(*window, "Text", Px(0, 20));
    Sentence(*text, textId, 26, depth + 2, kInfoPx.x - 60, false);
    auto* popup = window->AddComponent<InfoPopup>();
    widgets::Button(*window, "CloseButton", Px(0, -kInfoPx.y / 2 + 56), {220, 74}, widgets::kBlueButton, "check",
                    LString::OK, depth + 2, *popup, "Close");
    auto* anim = window->AddComponent<engine::Animation>();
    anim->clips.push_back(PopClip());
    anim->unscaledTime = true;
    // Nothing in this function starts the pop, so the clip is marked to play by itself.
    anim->playAutomatically = true;
    FitWindow(*window, kInfoPx);
    window->SetActive(false);
    return window;
}

// ---- The interface groups ----

void BuildTopBar(SceneObject& cam, SceneObject& root, Garage& g) {
    // The children are placed from the corner inwards: x grows to the right and y is negative
    // going down. The plates are 260 wide and centred at 130, so their left edges lie on the
    // margin. The coins end at -68 and the record starts at -75, which leaves a gap of 7.
    SceneObject* left = Anchor(cam, AnchorSide::UpperLeft, {kCorner, kCorner});
    SceneObject* coins = Node(*left, names::kCoins, Px(130, -36));
    widgets::AddSprite(*coins, "panel_r32", {260, 64}, Color(0, 0, 0, 0.45f), 10, engine::SpriteMode::Sliced);
    widgets::AddSprite(*Node(*coins, "icon", Px(-98, 0)), "coin", {46, 46}, Color::White(), 11);
    // The text is pushed into a list, and WireGuidedFirstVisit takes the front entry and climbs
    // from it to the coin plate and then to this anchor. Keep this text first in the list and
    // directly below the plate.
    g.coinsTxt.push_back(widgets::AddText(*Node(*coins, "value", Px(-64, 0)), 34, 11, "0", true,
                                          engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle,
                                          Color::FromBytes(255, 220, 90)));
    SceneObject* record = Node(*left, names::kRecord, Px(130, -100));
    widgets::AddSprite(*record, "panel_r32", {260, 50}, Color(0, 0, 0, 0.35f), 10, engine::SpriteMode::Sliced);
    SceneObject* label = Node(*record, "label", Px(-112, 0));
    widgets::AddLabel(*label, LString::HIGH_SCORE, 20, 11, true, Letters::UPPER_CASE,
                      engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle, kDimText);
    widgets::LimitWidth(*label, 130);
    g.textRecord0 = widgets::AddText(*Node(*record, "value", Px(112, 0)), 26, 11, "0", true,
                                     engine::HorizontalAlignment::Right, engine::VerticalAlignment::Middle);

    SceneObject* right = Anchor(cam, AnchorSide::UpperRight, {kCorner, kCorner});
    RoundButton(*right, names::kSettingsButton, Px(-46, -46), "icon_settings", kToggleOff, 12, root, "OpenSettings",
                84);
    SceneObject* saving = Node(*right, names::kSaving, Px(-46, -124));
    SceneObject* spinner = Node(*saving, "spinner");
    widgets::AddSprite(*spinner, "saving", {44, 44}, Color::White(), 12);
    auto* turn = spinner->AddComponent<engine::Animation>();
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "turn";
    clip->length = 1;
    clip->loop = true;
    engine::AnimationClip::Curve spin;
    spin.property = engine::AnimationClip::Property::LocalEuler;
    // One full turn a second. The last key, -360, looks the same as 0, so the loop starts again
    // without a visible jump.
    spin.keys = {{0, {0, 0, 0}}, {0.5f, {0, 0, -180}}, {1, {0, 0, -360}}};
    clip->curves.push_back(spin);
    turn->clips.push_back(clip);
    turn->playAutomatically = true;
    turn->unscaledTime = true;
    // Right aligned and ending 34 pixels left of the spinner's centre. The spinner is 44 wide, so
    // 12 pixels stay free and a longer translation grows away from it.
    SceneObject* savingText = Node(*saving, "label", Px(-34, 0));
    widgets::AddLabel(*savingText, LString::SAVING, 20, 12, true, Letters::UPPER_FIRST,
                      engine::HorizontalAlignment::Right, engine::VerticalAlignment::Middle);
    saving->SetActive(false);
    g.savingGo = saving;

    // The settings panel slides in from the right below its button.
    SceneObject* settingsPanel = BuildGarageSettingsPanel(*right, 20);
    // The hidden and the shown place have the same height, -375, so the panel moves only sideways.
    // Change both together, or it will slide in at a slant.
    settingsPanel->GetTransform().SetLocalPosition(Px(kHidden, -375));
    // The returned object itself has to carry SettingsGarage, since the pointer is used at once.
    // Its accessPage is linked much later, in BuildRoot, because that page does not exist yet.
    auto* settings = settingsPanel->GetComponent<SettingsGarage>();
    settings->showPosition = Px(-250, -375);
    g.settings = settings;

    // The back banner drops in beside the coins (upright: below them).
    SceneObject* backAnchor = Anchor(cam, AnchorSide::UpperLeft, {kCorner + 300, kCorner}, true, AnchorSide::UpperLeft,
                                     {kCorner, kCorner + 140});
    // The banner has an anchor of its own so that it can move on an upright screen without the
    // coins. In landscape the anchor lies at 324, 40 pixels right of the coin plate, which ends at
    // 284. Upright it lies 164 down, below the record plate, which ends at 149.
    SceneObject* back = Node(*backAnchor, names::kBackBanner, Px(0, kHidden));
    auto* banner = back->AddComponent<DefaultUIController>();
    banner->showPosition = Px(0, 0);
    // Depths 62 to 64 put the button above the dim at 50, so it stays visible and bright while the
    // mode or league panel is open.
    RoundButton(*back, names::kBackButton, Px(46, -46), "icon_back", widgets::kBlueButton, 62, root, "Back", 84);
    g.backBanner = banner;
}

void BuildSelectors(SceneObject& cam, SceneObject& root, Garage& g) {
    // Landscape: at the bottom, in the gap between the menus and play, with
    // the car's number between them. Upright: the arrows beside the car and
    // the number at the top.
    constexpr float kRowY = kCorner + 46;
    // The middle of the free gap, counted from the screen's centre, for a 1280 by 720 screen. The
    // menus end at 24 + 3 * 176 + 2 * 12 = 576 and play starts at 1280 - 24 - 250 = 1006. Their
    // middle is 791, about 150 right of 640. Changing the menu or play width moves this gap.
    constexpr float kGapCentre = 150;
    constexpr float kUprightY = 190;
    // Each arrow and the counter has its own anchor, because upright they go to three different
    // sides. In landscape the arrows stand 130 either side of the gap's centre; with a radius of
    // 46 and a counter 120 wide, 24 pixels stay free between them.
    SceneObject* previous = Anchor(cam, AnchorSide::LowerCenter, {kGapCentre - 130, kRowY}, true,
                                   AnchorSide::MiddleLeft, {kCorner + 46, kUprightY});
    g.previousCar = RoundButton(*previous, names::kPreviousCar, {}, "arrow_left", kToggleOff, 12, root, "PreviousCar");
    SceneObject* next = Anchor(cam, AnchorSide::LowerCenter, {kGapCentre + 130, kRowY}, true,
                               AnchorSide::MiddleRight, {kCorner + 46, kUprightY});
    g.nextCar = RoundButton(*next, names::kNextCar, {}, "arrow_right", kToggleOff, 12, root, "NextCar");
    SceneObject* counterAnchor =
        Anchor(cam, AnchorSide::LowerCenter, {kGapCentre, kRowY}, true, AnchorSide::UpperCenter, {0, kCorner + 32});
    SceneObject* counter = Node(*counterAnchor, names::kCarCounter);
    widgets::AddSprite(*counter, "panel_r32", {120, 54}, Color(0, 0, 0, 0.45f), 11, engine::SpriteMode::Sliced);
    g.carCounter = widgets::AddText(*Node(*counter, "value"), 26, 12, "", true);
    // Garage receives the anchors and not the buttons, since the placement of these groups is held
    // by the ScreenAnchor on the anchor object.
    for (SceneObject* o : {previous, next, counterAnchor}) g.narrowAnchors.push_back(o->GetComponent<engine::ScreenAnchor>());
}

// The overlay hangs 140 below its anchor, so its centre is 140 from the top in landscape and 290
// upright, where the anchor itself is 150 lower. That leaves room for the car's number, which is
// at the top on an upright screen.
void BuildLockedOverlay(SceneObject& cam, SceneObject& root, Garage& g) {
    SceneObject* top = Anchor(cam, AnchorSide::UpperCenter, {0, 0}, true, AnchorSide::UpperCenter, {0, 150});
    SceneObject* overlay = Node(*top, names::kLockedCar, Px(0, -140));
    widgets::AddSprite(*overlay, "panel_r32", {420, 110}, Color(0, 0, 0, 0.55f), 14, engine::SpriteMode::Sliced);
    widgets::AddSprite(*Node(*overlay, "lock", Px(-168, 0)), "icon_lock", {52, 52}, Color::White(), 15);
    SceneObject* label = Node(*overlay, "label", Px(-130, 22));
    widgets::AddLabel(*label, LString::LOCKED, 24, 15, true, Letters::UPPER_CASE, engine::HorizontalAlignment::Left,
                      engine::VerticalAlignment::Middle, kDimText);
    widgets::LimitWidth(*label, 140);
    // Starts empty, as the price depends on the car shown; Garage keeps the pointer to fill it in.
    // The text begins at -136 and the buy button at 25, so the price has about 160 pixels.
    g.lockedCarPriceValue = widgets::AddText(*Node(*overlay, "price", Px(-136, -18)), 36, 15, "", true,
                                             engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle,
                                             Color::FromBytes(255, 220, 90));
    widgets::Button(*overlay, names::kBuyCarButton, Px(110, 0), {170, 76}, widgets::kGreenButton, "coin", LString::BUY,
                    16, g, "BuyCarDialog");
    // The panel takes the presses that miss its button (they do nothing),
    // so the guided first visit can ask the player to look at it first.
    overlay->AddComponent<engine::PressTarget>()->rectSize = PxSize(420, 110);
    // One control on the overlay's root for the whole group. WireGuidedFirstVisit also uses this
    // pointer to reach the buy button, which therefore has to remain a child of the overlay.
    g.lockedCarAlpha = overlay->AddComponent<AlphaControl>();
    (void)root;
}

void BuildMenuBar(SceneObject& cam, SceneObject& root, Garage& g) {
    // Landscape: the three menus at the lower left, play at the lower right.
    // Upright: the menus in a row above a wide play button.
    SceneObject* menus = Anchor(cam, AnchorSide::LowerLeft, {kCorner, kCorner}, true, AnchorSide::LowerCenter,
                                {-kMenuButtonPx.x * 1.5f - 12, kCorner + kPlayButtonPx.y + 16});
    // The row is three buttons of 176 with gaps of 12, 552 in all, built to the right from the
    // anchor. Upright the anchor is moved left by 1.5 * 176 + 12 = 276, half of that, which
    // centres the row. A fourth button would need a new upright offset.
    const float step = kMenuButtonPx.x + 12;
    g.btnPaint = MenuToggle(*menus, names::kPaintButton, Px(kMenuButtonPx.x / 2, kMenuButtonPx.y / 2), kMenuButtonPx,
                            "icon_paint", LString::PAINT, 12, root, "PaintClick");
    g.btnWheels = MenuToggle(*menus, names::kWheelsButton, Px(kMenuButtonPx.x / 2 + step, kMenuButtonPx.y / 2),
                             kMenuButtonPx, "icon_wheel", LString::WHEELS, 12, root, "WheelsClick");
    g.btnUpgrade = MenuToggle(*menus, names::kUpgradeButton, Px(kMenuButtonPx.x / 2 + 2 * step, kMenuButtonPx.y / 2),
                              kMenuButtonPx, "icon_upgrade", LString::UPGRADE, 12, root, "UpgradeClick");
    // The button extends left of its anchor by its full width, as suits a right-hand corner.
    // Upright the anchor is shifted right by half the width, 125, so the button's centre at -125
    // ends up in the middle of the screen.
    SceneObject* play = Anchor(cam, AnchorSide::LowerRight, {kCorner, kCorner}, true, AnchorSide::LowerCenter,
                               {kPlayButtonPx.x / 2, kCorner});
    g.btnBplay = widgets::Button(*play, names::kPlayButton, Px(-kPlayButtonPx.x / 2, kPlayButtonPx.y / 2),
                                 kPlayButtonPx, widgets::kGreenButton, "play", LString::PLAY, 12, g, "StartGame");
}

// Builds three levels that move or switch separately: the panel, which slides in from the left;
// the tabs, which send their presses to PaintController; and four palettes, which slide inside the
// panel. The wheels panel uses the same anchor and the same shown place, so two open panels would
// cover each other.
void BuildPaintPanel(SceneObject& anchor, SceneObject& root, Garage& g) {
    SceneObject* panel = Node(anchor, names::kPaintPanel, Px(-kHidden, 0));
    auto* paint = panel->AddComponent<PaintController>();
    paint->showPosition = Px(kSidePanelPx.x / 2, 30);
    widgets::AddPanel(*Node(*panel, "Panel"), kSidePanelPx, 20);
    Title(*panel, kSidePanelPx, LString::PAINT, 21);
    const std::array<std::string_view, 4> tabNames{names::kBodyTab, names::kFacilityTab, names::kWindowTab,
                                                   names::kRimsTab};
    const std::array<std::string_view, 4> tabTexts{LString::BODY, LString::FACILITY, LString::WINDOW, LString::RIMS};
    const std::array<const char*, 4> tabOps{"BodyClick", "FacilityClick", "WindowClick", "RimsClick"};
    std::array<engine::ToggleButton*, 4> tabs{};
    const Vec2 tabPx{102, 64};
    for (int i = 0; i < 4; ++i) {
        // The tabs are 102 wide with a pitch of 106, so their centres are -157, -51, 55 and 161.
        // The row runs from -208 to 212 inside a panel that reaches from -235 to 235.
        const float x = -kSidePanelPx.x / 2 + 27 + tabPx.x / 2 + static_cast<float>(i) * (tabPx.x + 4);
        SceneObject* b = Node(*panel, tabNames[i], Px(x, kSidePanelPx.y / 2 - 112));
        engine::Sprite* face = widgets::AddSprite(*b, "button_face", tabPx, kToggleOff, 22, engine::SpriteMode::Sliced);
        SceneObject* on = Node(*b, "On");
        widgets::AddSprite(*on, "button_face", tabPx, kOrange, 23, engine::SpriteMode::Sliced);
        on->SetActive(false);
        SceneObject* label = Node(*b, "Label", Px(0, 3));
        widgets::AddLabel(*label, tabTexts[i], 17, 24, true, Letters::UPPER_CASE);
        widgets::LimitWidth(*label, tabPx.x - 10);
        auto* t = b->AddComponent<engine::ToggleButton>();
        t->sprite = face;
        t->onObject = on;
        t->SetTarget(*paint, tabOps[i]);
        t->pressEvent = widgets::kClickEvent;
        tabs[i] = t;
    }
    // The index order is body, facility, window, rims, the same as in tabNames, tabTexts, tabOps
    // and kPalettes. Reordering one of these arrays without the others would put the wrong text,
    // operation or colours on a tab.
    paint->btnBody = tabs[0];
    paint->btnFacility = tabs[1];
    paint->btnWidow = tabs[2];
    paint->btnRims = tabs[3];
    // The body tab is on when the panel first opens.
    tabs[0]->SetOn(true);
    // The palettes: each slides in under the tabs from below the panel's
    // window (hidden behind it there... off screen, far below).
    std::array<UIItem*, 4> palettes{};
    for (int p = 0; p < 4; ++p) {
        // The place is relative to the panel, so a hidden palette travels along with the panel and
        // stays 1600 pixels below its centre.
        SceneObject* palette = Node(*panel, "palette" + std::to_string(p + 1), Px(0, -kHidden));
        auto* item = palette->AddComponent<Palette>();
        item->showPosition = Px(0, -40);
        palettes[p] = item;
        // Garage gets the transforms in palette order besides the controller's own pointers, so
        // both refer to the same four objects.
        g.paletteTransform[p] = &palette->GetTransform();
        // Eight swatches in two rows of four; the last child is swatch 0, so
        // the children are made from the dearest colour to the free one.
        for (int child = 0; child < 8; ++child) {
            // The place on screen comes from index, not from the order of creation. Child 0 is
            // index 7, at x 138 and y -55 in the lower right; child 7 is index 0, at x -138 and y
            // 55 in the upper left.
            const int index = 7 - child;
            const float x = (static_cast<float>(index % 4) - 1.5f) * (kSwatchPx + 14);
            const float y = index < 4 ? 55 : -55;
            SceneObject* s = Node(*palette, "color_" + std::to_string(index), Px(x, y));
            engine::Sprite* sprite = widgets::AddSprite(*s, "swatch", {kSwatchPx, kSwatchPx}, kPalettes[p][index], 25);
            if (p == 2) {  // windows: show the tint on a dark ground so it can be seen
                widgets::AddSprite(*Node(*s, "ground"), "circle", {kSwatchPx - 4, kSwatchPx - 4},
                                   Color::FromBytes(20, 26, 44), 24);
                // Only the picture of the swatch becomes more opaque; kPalettes keeps the real
                // transparency. The clear glass goes from 0.16 to 0.51, and 0.7 would give 1.05,
                // which the limit holds at 1.
                sprite->SetColor(kPalettes[p][index].WithAlpha(std::min(1.0f, kPalettes[p][index].a + 0.35f)));
            }
            // The names of the lock and the ring come from SetPartColor, so builder and script
            // cannot drift apart. Both are left switched on here; the builder does not know which
            // colours are owned or chosen. The depths keep the ring and the lock above the swatch
            // at 25.
            SceneObject* locked = Node(*s, SetPartColor::kLockedChild, Px(22, -22));
            widgets::AddSprite(*locked, "circle", {34, 34}, Color(0, 0, 0, 0.7f), 26);
            widgets::AddSprite(*Node(*locked, "icon"), "icon_lock", {22, 22}, Color::White(), 27);
            SceneObject* selected = Node(*s, SetPartColor::kSelectedChild);
            widgets::AddSprite(*selected, "swatch_ring", {kSwatchPx + 14, kSwatchPx + 14}, kOrange, 26);
            // The swatch is told its picture but no index, price or palette. Its place among its
            // siblings is the only order the builder gives it besides its name, so do not add
            // other children to a palette carelessly.
            auto* swatch = s->AddComponent<SetPartColor>();
            swatch->sprite = sprite;
            auto* press = s->AddComponent<engine::PressTarget>();
            press->SetTarget(*swatch, "setColor");
            press->pressEvent = widgets::kClickEvent;
            press->rectSize = PxSize(kSwatchPx, kSwatchPx);
        }
    }
    paint->palette1 = palettes[0];
    paint->palette2 = palettes[1];
    paint->palette3 = palettes[2];
    paint->palette4 = palettes[3];
    g.paintController = paint;
    (void)root;
}

// The same home and shown place as the paint panel, under the same anchor. The ten swatches have
// no tabs or palettes above them; each one receives the id of its rims directly.
void BuildWheelsPanel(SceneObject& anchor, Garage& g) {
    SceneObject* panel = Node(anchor, names::kWheelsPanel, Px(-kHidden, 0));
    auto* rims = panel->AddComponent<RimsController>();
    rims->showPosition = Px(kSidePanelPx.x / 2, 30);
    widgets::AddPanel(*Node(*panel, "Panel"), kSidePanelPx, 20);
    Title(*panel, kSidePanelPx, LString::WHEELS, 21);
    SceneObject* list = Node(*panel, "rims", Px(0, -30));
    g.rimsTransform = &list->GetTransform();
    const float cell = 74;
    for (int id = 1; id <= 10; ++id) {
        const int i = id - 1;
        // Two rows of five with a pitch of 76. Id 7 has i = 6, column 1, so it lies at x = (1 - 2)
        // * 76 = -76 in the lower row at -10. There is no third row: an eleventh id would land on
        // top of id 6.
        const float x = (static_cast<float>(i % 5) - 2) * (cell + 2);
        const float y = i < 5 ? 80 : -10;
        SceneObject* s = Node(*list, "rims_" + std::to_string(id), Px(x, y));
        // The id is part of the sprite's name, so ids start at 1 and a picture called rims_1 to
        // rims_10 must exist for each.
        widgets::AddSprite(*Node(*s, "picture"), "rims_" + std::to_string(id), {cell, cell}, Color::White(), 25);
        SceneObject* lock = Node(*s, "lock", Px(-25, 25));  // moved onto the corner by the swatch
        widgets::AddSprite(*lock, "icon_lock", {26, 26}, Color::White(), 26);
        auto* swatch = s->AddComponent<SetRims>();
        swatch->id = id;
        auto* press = s->AddComponent<engine::PressTarget>();
        press->SetTarget(*swatch, "setColor");
        press->pressEvent = widgets::kClickEvent;
        press->rectSize = PxSize(cell, cell);
    }
    g.rimsController = rims;
}

// Comes in from the right, unlike the other two side panels. Each row has its own price text,
// whose address is passed through the table so that one loop can fill three different members of
// Garage.
void BuildUpgradePanel(SceneObject& anchor, Garage& g) {
    SceneObject* panel = Node(anchor, names::kUpgradePanel, Px(kHidden, 0));
    auto* upgrades = panel->AddComponent<UpgradeController>();
    upgrades->showPosition = Px(-kUpgradePanelPx.x / 2, -45);
    widgets::AddPanel(*Node(*panel, "Panel"), kUpgradePanelPx, 20);
    Title(*panel, kUpgradePanelPx, LString::UPGRADE, 21);
    struct Row {
        const char* name;
        std::string_view textId;
        const char* icon;
        const char* op;
        engine::TextMesh** price;
    };
    // The row called braking is the nitro upgrade for the player: it carries the NITRO text and
    // the flame, while its node, operation and price member keep the braking name. Keep the four
    // columns of a row together when editing.
    const Row rows[] = {
        {"speed", LString::SPEED, "icon_speed", "UpgradeSpeed", &g.upgradeSpeedText},
        {"handling", LString::HANDLING, "icon_handling", "UpgradeHandling", &g.upgradeHandlingText},
        {"braking", LString::NITRO, "icon_flame", "UpgradeBraking", &g.upgradeBrakingText},
    };
    for (int r = 0; r < 3; ++r) {
        // The rows lie at 70, -30 and -130. The strips are 90 high, which leaves 10 pixels between
        // them.
        const float y = 70 - static_cast<float>(r) * 100;
        SceneObject* row = Node(*panel, rows[r].name, Px(0, y));
        widgets::AddSprite(*Node(*row, "strip"), "panel_r16", {kUpgradePanelPx.x - 30, 90}, widgets::kRowColor, 21,
                           engine::SpriteMode::Sliced);
        widgets::AddSprite(*Node(*row, "icon", Px(-200, 16)), rows[r].icon, {30, 30}, kDimText, 22);
        SceneObject* label = Node(*row, "label", Px(-178, 16));
        widgets::AddLabel(*label, rows[r].textId, 22, 22, true, Letters::UPPER_CASE,
                          engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
        widgets::LimitWidth(*label, 170);
        // The cells are 13 wide with a pitch of 15. Seventeen of them end at about 42 in the row,
        // and the button starts at 105. Up to 21 cells would fit, ending at 102.5; a twenty-second
        // would run into the button.
        SceneObject* progress = Node(*row, "progress", Px(-212, -22));
        // The full number of cells is made for each row whatever the car, and all start with the
        // same sprite. Showing a lower maximum or a bought level is therefore a matter of changing
        // existing cells.
        for (int i = 0; i < kUpgradeCells; ++i)
            widgets::AddSprite(*Node(*progress, "cell_" + std::to_string(i), Px(8 + static_cast<float>(i) * 15, 0)),
                               UpgradeController::kCanBuySprite, {13, 26}, Color::White(), 22);
        *rows[r].price = widgets::AddText(*Node(*row, "price", Px(80, 16)), 24, 22, "", true,
                                          engine::HorizontalAlignment::Right, engine::VerticalAlignment::Middle,
                                          Color::FromBytes(255, 220, 90));
        SceneObject* button = Node(*row, "button", Px(160, 0));
        widgets::AddSprite(*button, "button_face", {110, 70}, widgets::kGreenButton, 22, engine::SpriteMode::Sliced);
        widgets::AddSprite(*Node(*button, "icon", Px(0, 3)), "icon_upgrade", {36, 36}, Color::White(), 23);
        auto* press = button->AddComponent<engine::PressTarget>();
        press->SetTarget(*upgrades, rows[r].op);
        press->pressEvent = widgets::kClickEvent;
    }
    g.upgradeController = upgrades;
}

// The mode panel: endless, race (with the best place of each league) and chase.
void BuildModePanel(SceneObject& centre, SceneObject& root, Garage& g) {
    // Uses the unscaled distance because the middle anchor does not scale with the screen. With
    // kHidden, a panel on a very large screen could still show at the lower edge.
    SceneObject* panel = Node(centre, names::kModePanel, Px(0, -kHiddenUnscaled));
    auto* item = panel->AddComponent<DefaultUIController>();
    item->showPosition = Px(0, 0);
    widgets::AddPanel(*Node(*panel, "Panel"), kModePanelPx, 60);
    Title(*panel, kModePanelPx, LString::CHOOSE_MODE, 61);
    struct Mode {
        const char* name;
        std::string_view textId;
        const char* badge;
        const char* op;
        float x;
    };
    // The order on screen differs from the mode numbers in the operations: race stands in the
    // middle but is mode 3, and chase is mode 2. The 250 wide buttons at -275, 0 and 275 leave
    // gaps of 25 and end 30 from the panel's edge.
    const Mode modes[] = {{"endless", LString::ENDLESS, "endless", "SetGameMode1", -275},
                          {"race", LString::RACE, "race_gold", "SetGameMode3", 0},
                          {"chase", LString::CHASE, "badge_chase", "SetGameMode2", 275}};
    for (const Mode& m : modes) {
        SceneObject* button = Node(*panel, m.name, Px(m.x, -20));
        SceneObject* graphics = Node(*button, "ButtonGraphics");
        // The middle button is picked out in orange by its x of 0, so moving the race button away
        // from the centre would also change its colour.
        widgets::AddSprite(*graphics, "button_face", {250, 280}, m.x == 0 ? kOrange : widgets::kBlueButton, 62,
                           engine::SpriteMode::Sliced);
        widgets::AddSprite(*Node(*graphics, "badge", Px(0, 40)), m.badge, {104, 130}, Color::White(), 63);
        SceneObject* label = Node(*graphics, "label", Px(0, -62));
        widgets::AddLabel(*label, m.textId, 28, 63, true, Letters::UPPER_CASE);
        widgets::LimitWidth(*label, 230);
        auto* press = button->AddComponent<engine::PressTarget>();
        press->SetTarget(root, m.op);
        press->pressEvent = widgets::kClickEvent;
        press->rectSize = PxSize(250, 280);
        // Only race has leagues, so only this button gets the four place icons, at -75, -25, 25
        // and 75. All start with the sprite "4"; their names count from 1, like the leagues.
        if (std::string_view(m.name) == "race") {
            SceneObject* icons = Node(*graphics, "gameModeItem", Px(0, -106));
            for (int l = 1; l <= 4; ++l)
                widgets::AddSprite(*Node(*icons, "place_league_" + std::to_string(l), Px(-75 + (l - 1) * 50.0f, 0)), "4",
                                   {40, 40}, Color::White(), 64);
        }
    }
    // The two info buttons are children of the panel and not of the mode buttons. Each sits 20
    // pixels in from the upper right corner of its mode button: endless ends at -150 and race at
    // 125, and both reach up to 120. They have to be moved by hand if a mode button moves.
    g.objEndlessInfoBtn = RoundButton(*panel, "endless_info", Px(-170, 100), "icon_info", widgets::kBlueButton, 64,
                                      root, "ShowEndlessInfo", 54);
    g.objRaceInfoBtn = RoundButton(*panel, "race_info", Px(105, 100), "icon_info", widgets::kBlueButton, 64, root,
                                   "ShowRaceInfo", 54);
    FitWindow(*panel, kModePanelPx);
    g.UIGameMode = item;
}

// Makes four cards that each contain both states: prize, record and entry price, and also the
// locked text and a cover. The builder does not choose between them, since that depends on the
// player's progress.
void BuildLeaguePanel(SceneObject& centre, SceneObject& root, Garage& g) {
    SceneObject* panel = Node(centre, names::kLeaguePanel, Px(0, -kHiddenUnscaled));
    auto* item = panel->AddComponent<DefaultUIController>();
    item->showPosition = Px(0, 0);
    widgets::AddPanel(*Node(*panel, "Panel"), kLeaguePanelPx, 60);
    Title(*panel, kLeaguePanelPx, LString::CHOOSE_LEAGUE, 61);
    const std::array<std::string_view, 4> titles{LString::BRONZE, LString::SILVER, LString::GOLD, LString::PLATINUM};
    const std::array<const char*, 4> badges{"race_bronze", "race_silver", "race_gold", "race_platinum"};
    for (int l = 0; l < 4; ++l) {
        // The centres are -342, -114, 114 and 342. The cards are 214 wide, so 14 pixels lie
        // between them and the outer ones end at 449 in a panel that reaches 480.
        const float x = (static_cast<float>(l) - 1.5f) * 228;
        SceneObject* button = Node(*panel, "league_" + std::to_string(l + 1), Px(x, -26));
        SceneObject* graphics = Node(*button, "ButtonGraphics");
        widgets::AddSprite(*graphics, "button_face", {214, 350}, widgets::kBlueButton, 62, engine::SpriteMode::Sliced);
        widgets::AddSprite(*Node(*graphics, "badge", Px(0, 100)), badges[l], {84, 105}, Color::White(), 63);
        SceneObject* title = Node(*graphics, "title", Px(0, 30));
        widgets::AddLabel(*title, titles[l], 24, 63, true, Letters::UPPER_CASE);
        widgets::LimitWidth(*title, 196);
        SceneObject* details = Node(*graphics, "gameModeItem");
        SceneObject* prize = Node(*details, "first_prize", Px(0, -12));
        SceneObject* prizeLabel = Node(*prize, "label", Px(0, 12));
        widgets::AddLabel(*prizeLabel, LString::FIRST_PRIZE, 16, 63, true, Letters::UPPER_CASE,
                          engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle, kDimText);
        widgets::LimitWidth(*prizeLabel, 190);
        widgets::AddText(*Node(*prize, "first_prize_value", Px(0, -10)), 22, 63, "", true);
        SceneObject* best = Node(*details, "best_time", Px(0, -70));
        SceneObject* bestLabel = Node(*best, "label", Px(0, 12));
        widgets::AddLabel(*bestLabel, LString::RECORD, 16, 63, true, Letters::UPPER_CASE,
                          engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle, kDimText);
        widgets::LimitWidth(*bestLabel, 190);
        widgets::AddText(*Node(*best, "best_time_value", Px(0, -10)), 22, 63, "", true);
        // This only looks like a button: it has no press target. The whole card takes the press,
        // so a press on the badge or the prize chooses the league too.
        SceneObject* entry = Node(*details, "entry_btn", Px(0, -134));
        widgets::AddSprite(*entry, "button_face", {180, 60}, widgets::kGreenButton, 63, engine::SpriteMode::Sliced);
        widgets::AddSprite(*Node(*entry, "icon", Px(-58, 3)), "coin", {34, 34}, Color::White(), 64);
        widgets::AddText(*Node(*entry, "txt", Px(12, 3)), 26, 64, "", true);
        SceneObject* lockedText = Node(*entry, "txt_locked", Px(0, 3));
        widgets::AddLabel(*lockedText, LString::LOCKED, 22, 64, true, Letters::UPPER_CASE);
        widgets::LimitWidth(*lockedText, 170);
        // The cover has the card's size and depths 65 and 66, above the card's own parts at 62 to
        // 64. New parts of the card must stay below 65 to be shaded with the rest.
        SceneObject* locked = Node(*graphics, "locked");
        widgets::AddSprite(*locked, "panel_r32", {214, 350}, Color(0.05f, 0.07f, 0.14f, 0.6f), 65,
                           engine::SpriteMode::Sliced);
        widgets::AddSprite(*Node(*locked, "icon", Px(0, 100)), "icon_lock", {64, 64}, Color::White(), 66);
        auto* press = button->AddComponent<engine::PressTarget>();
        // The operation's name is put together from the card's number, SetLeague1 to SetLeague4,
        // so a search for the complete name will not find this place.
        press->SetTarget(root, "SetLeague" + std::to_string(l + 1));
        press->pressEvent = widgets::kClickEvent;
        press->rectSize = PxSize(214, 350);
    }
    FitWindow(*panel, kLeaguePanelPx);
    g.UIGameLocation = item;
}

// The guided first visit: what it hides until the player gets to it, and
// what its windows point at.
void WireGuidedFirstVisit(SceneObject& cam, Garage& g) {
    // Climbs from the value text to the plate. A node put between the text and the plate would
    // make this, and the anchor taken from it below, point to the wrong objects.
    SceneObject* coins = g.coinsTxt.empty() ? nullptr : g.coinsTxt.front()->Object().Parent();
    g.hasGarageTutorial = true;
    // The place in the list is its meaning, as the numbers beside the entries say, so an entry
    // that cannot be found stays as null and is not left out. Entry 1 is the anchor of all three
    // menus, and entry 3 is the anchor that holds both the coins and the record.
    g.hideOnTutorial = {
        // 0: the settings stay away for the whole visit.
        cam.FindChild(engine::AnchorObjectName(AnchorSide::UpperRight) + "/" + std::string(names::kSettingsButton)),
        // 1 and 2 come with the first car: its menus and its number.
        g.btnPaint ? g.btnPaint->Object().Parent() : nullptr,
        g.carCounter ? g.carCounter->Object().Parent() : nullptr,
        // 3: the coins (and the best score beside them), before they count up.
        coins ? coins->Parent() : nullptr,
    };
    // Also used by index. The children are found by name: "ConfirmButton" exists only because the
    // car dialog was built with a confirm operation, and "endless" has to stay a child of the mode
    // panel.
    g.tutorialObjects = {
        coins,  // not pointed at: the count-up shows on it
        g.lockedCarAlpha ? g.lockedCarAlpha->Object().FindChild(std::string(names::kBuyCarButton)) : nullptr,
        g.buyCar ? g.buyCar->Object().FindChild("ConfirmButton") : nullptr,
        g.UIGameMode ? g.UIGameMode->Object().FindChild("endless") : nullptr,
    };
}

// Fills an empty root in an order the parts depend on: Garage first, since all builders store
// their pointers in it; then the camera that the anchors hang from; then the groups; and last the
// wiring that reads the stored pointers back.
void BuildRoot(SceneObject& root) {
    // The controller comes first; the panels record their homes when they
    // are created, right after it and before any slide takes a step.
    Garage& g = *root.AddComponent<Garage>();

    BuildShowroom(root);
    SceneObject* pivot = Node(root, "CameraPivotY");
    pivot->GetTransform().SetLocalEulerAngles({0, 135, 0});
    // The camera is a child of the pivot and stands back along its z axis, so turning the pivot
    // about y leads it round the car at a constant distance and height.
    SceneObject* camera = Node(*pivot, "Main Camera", {0, kShowroomCameraHeight, -kShowroomCameraDistance});
    // The tilt is worked out so that the camera looks at the pivot's axis at kShowroomLookHeight:
    // the height difference over the distance gives the angle, and 57.29578 turns radians into
    // degrees. It follows by itself when one of the showroom constants changes.
    camera->GetTransform().SetLocalEulerAngles(
        {std::atan2(kShowroomCameraHeight - kShowroomLookHeight, kShowroomCameraDistance) * 57.29578f, 0, 0});
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->fieldOfView = 40;
    cam->backgroundColor = Color::FromBytes(16, 22, 44);
    cam->farClip = 120;

    // The interface.
    EnsureInterfaceResources(root);
    // Stands 300 units above the showroom, which keeps the interface's objects well away from the
    // car in the shared scene.
    SceneObject* cam2D = Node(root, kCamera2DObjectName, {0, 300, 0});
    engine::SetUpUICamera(*cam2D);
    Node(*cam2D, kInterfaceManagerObjectName)->AddComponent<engine::UIManager>();

    // The middle's windows fit themselves to the screen.
    SceneObject* centre = Anchor(*cam2D, AnchorSide::Center, {}, false, AnchorSide::Center, {}, false);
    // The rotation area: everywhere no button is.
    SceneObject* area = Node(*centre, names::kRotationArea);
    auto* areaPress = area->AddComponent<engine::PressTarget>();
    // These are local units and not pixels, unlike the other press areas, which go through PxSize.
    // The area only has to be larger than any screen.
    areaPress->rectSize = {200, 200};
    areaPress->SetTarget(root, "RotationRelease");
    g.rotationArea = area;

    BuildTopBar(*cam2D, root, g);
    BuildSelectors(*cam2D, root, g);
    BuildLockedOverlay(*cam2D, root, g);
    BuildMenuBar(*cam2D, root, g);
    // Upright, the panels stand centred above the menus, under the car.
    const float menusTop = kCorner + kPlayButtonPx.y + 16 + kMenuButtonPx.y + 20;
    // menusTop is 24 + 96 + 16 + 84 + 20 = 240. The offsets cancel the panels' own shown places:
    // -235 + 235 centres the panel, and the -30 here takes back the 30 in showPosition. The panel
    // then stands from 240 to 640 above the lower edge. The anchor on the right does the same with
    // its 45.
    SceneObject* leftPanels = Anchor(*cam2D, AnchorSide::MiddleLeft, {kCorner, 0}, true, AnchorSide::LowerCenter,
                                     {-kSidePanelPx.x / 2, menusTop + kSidePanelPx.y / 2 - 30});
    BuildPaintPanel(*leftPanels, root, g);
    BuildWheelsPanel(*leftPanels, g);
    SceneObject* rightPanels = Anchor(*cam2D, AnchorSide::MiddleRight, {kCorner, 0}, true, AnchorSide::LowerCenter,
                                      {kUpgradePanelPx.x / 2, menusTop + kUpgradePanelPx.y / 2 + 45});
    BuildUpgradePanel(*rightPanels, g);

    // The dim behind the mode and league panels, then the panels.
    SceneObject* dim = Node(*centre, names::kBackgroundDim);
    // The depths form layers: 10 to 16 for the bars and the locked overlay, 20 to 27 for the side
    // panels, 50 for this dim, 60 to 66 for the mode and league panels, then 80 for explanations
    // and 90 for dialogs. Something new has to take a depth inside its layer.
    widgets::AddSprite(*dim, "white", {8000, 8000}, Color(0.02f, 0.03f, 0.08f, 1), 50);
    g.spriteBG = dim->AddComponent<AlphaControl>();
    BuildModePanel(*centre, root, g);
    BuildLeaguePanel(*centre, root, g);

    g.objEndlessInfo = InfoWindow(*centre, names::kEndlessInfo, LString::ENDLESS, LString::INFO_ENDLESS, 80);
    g.objRaceInfo = InfoWindow(*centre, names::kRaceInfo, LString::RACE, LString::INFO_RACE, 80);
    // The same text serves as title and message, and the null operation leaves only the OK button.
    g.noMoney = Dialog(*centre, names::kNoMoneyDialog, LString::NO_ENOUGH_MONEY, LString::NO_ENOUGH_MONEY, false,
                       g, nullptr, 90);
    g.buyCar = Dialog(*centre, names::kBuyCarDialog, LString::BUY, LString::BUY_CAR, true, g, "ConfirmBuyCar", 90);
    // The shop's dialogs stand beside the car, which shows what is for sale.
    SceneObject* shop = Anchor(*cam2D, AnchorSide::MiddleRight, {kCorner + kShopDialogPx.x / 2, -10}, true,
                               AnchorSide::UpperCenter, {0, 150 + kShopDialogPx.y / 2});
    // The anchor's offset is the margin plus half the dialog's width, 24 + 210, so the dialog's
    // right edge keeps the margin. Upright, 150 plus half its height puts its upper edge 150 below
    // the top. The anchor scales, hence the false for fitting.
    g.buyRims = Dialog(*shop, names::kBuyRimsDialog, LString::BUY, LString::BUY_RIMS, true, g, "ConfirmBuyRims", 90,
                       kShopDialogPx, false);
    g.buyColor = Dialog(*shop, names::kBuyColorDialog, LString::BUY, LString::BUY_COLOR, true, g, "ConfirmBuyColor",
                        90, kShopDialogPx, false);
    // Replaces the dark dim with a faint one, so the car and the rims or colour on offer remain
    // visible. The dim still covers the screen and takes the presses beside the dialog. This
    // relies on the child being called "Dim", as Dialog names it.
    for (AlertDialogScript* d : {g.buyRims, g.buyColor})
        d->Object().FindChild("Dim")->GetComponent<engine::Sprite>()->SetColor(Color(0, 0, 0, 0.12f));
    // The accessibility page, over everything but the focus ring.
    g.accessPage = BuildAccessibilityPage(*centre, 120);
    // Linked here because the settings panel was built with the top bar, long before this page.
    if (g.settings) g.settings->accessPage = g.accessPage;
    g.adButton = Node(*centre, "adButton");
    g.adButton->SetActive(false);

    // The cover that fades out when the garage appears.
    SceneObject* cover = Node(*centre, names::kCover);
    // Depth 200 lies above everything else, including the focus ring at 150 and the accessibility
    // page, whose base is 120.
    widgets::AddSprite(*cover, "white", {8000, 8000}, Color::FromBytes(8, 10, 20), 200);
    g.spriteFG = cover->AddComponent<AlphaControl>();
    g.splash = Node(*centre, "splash");

    // The focus ring of the keyboard and the controller.
    SceneObject* ring = Node(*centre, names::kFocusRing);
    // A sliced sprite, so the ring can take the size of the control it surrounds without its
    // corners being stretched.
    widgets::AddSprite(*ring, "focus_ring", {100, 100}, Color::FromBytes(255, 210, 80), 150, engine::SpriteMode::Sliced);

    auto* focus = root.AddComponent<GarageFocus>();
    focus->ring = ring->GetComponent<engine::Sprite>();

    // Has to stay after all the builders: it reads the coins, menus, counter, dialogs and mode
    // panel from Garage, and anything not yet built would go into its lists as null.
    WireGuidedFirstVisit(*cam2D, g);
}

}  // namespace

// The template holds only a name and a function; nothing is built until it is given a root. The
// function captures nothing, so each root gets its own objects and its own Garage.
engine::Template GarageRootTemplate() {
    return engine::Template{"Garage", [](SceneObject& root) { BuildRoot(root); }};
}
