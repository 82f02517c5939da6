// AccessibilityPage: the rows' presses, choosing keys, and what the rows show.
#include "ui/AccessibilityPage.h"

#include <string>

#include "app/ProfileKeys.h"
#include "app/X.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/toggle_button.h"
#include "ui/KeyLabel.h"
#include "ui/LString.h"
#include "app/LocalizationManager.h"
#include "ui/WindowFit.h"

namespace keys = profile_keys;
using engine::Key;

namespace {

// Looked up anew on each call, so a Refresh after a change of language picks up the new words.
std::string Text(std::string_view id) { return LocalizationManager::Instance().GetText(id); }

// Stored values outside 1 to 3 read as automatic, which fits GraphicsClick: it moves on from such
// a value to 1, the step after automatic.
std::string_view GraphicsTextId(int stored) {
    switch (stored) {
        case 1: return LString::GRAPHICS_HIGH;
        case 2: return LString::GRAPHICS_LOW;
        case 3: return LString::GRAPHICS_LOWEST;
        default: return LString::GRAPHICS_AUTO;
    }
}

}  // namespace

// The description is built once, on the first call. Operations are registered under strings, so
// renaming a method leaves its registered name as it was, and whatever looks it up by name depends
// on that string.
const engine::ClassInfo& AccessibilityPage::StaticClass() {
    static const auto info = engine::DescribeClass<AccessibilityPage, engine::Component>("AccessibilityPage", [](auto& c) {
        c.Operation("Open", &AccessibilityPage::Open);
        c.Operation("Close", &AccessibilityPage::Close);
        c.Operation("CalmClick", &AccessibilityPage::CalmClick);
        c.Operation("ColourSafeClick", &AccessibilityPage::ColourSafeClick);
        c.Operation("CaptionsClick", &AccessibilityPage::CaptionsClick);
        c.Operation("RumbleClick", &AccessibilityPage::RumbleClick);
        c.Operation("ScaleClick", &AccessibilityPage::ScaleClick);
        c.Operation("GraphicsClick", &AccessibilityPage::GraphicsClick);
        c.Operation("ChooseControl", &AccessibilityPage::ChooseControl);
        c.Operation("ResetControls", &AccessibilityPage::ResetControls);
        c.Field("choosing", &AccessibilityPage::choosing_);
    });
    return info;
}

// Only switches the object on; the layout and the rows' contents are brought up to date in
// OnEnable.
void AccessibilityPage::Open() { Object().SetActive(true); }

void AccessibilityPage::Close() {
    // Done while the page is still active, so the waiting row gets its key text back. A later call
    // from OnDisable then finds nothing to end.
    EndChoosing();
    Object().SetActive(false);
}

void AccessibilityPage::OnEnable() {
    // Matches neither 0 nor 1, so the call below lays the page out even if the screen's shape is
    // the one used last time.
    laidOut_ = -1;
    OnLateFrame();
    Refresh();
}

void AccessibilityPage::OnLateFrame() {
    const engine::Device& device = GetScene().GetDevice();
    // A square screen counts as wide. The check runs each frame, but the layout is redone only
    // when the answer changes.
    const bool upright = device.screenHeight > device.screenWidth;
    if (laidOut_ != static_cast<int>(upright)) LayOut(upright);
}

void AccessibilityPage::LayOut(bool upright) {
    laidOut_ = upright ? 1 : 0;
    const engine::Vec2 size = upright ? uprightPanelPx : widePanelPx;
    constexpr float kUnitsPerPixel = 1.0f / engine::kUIPixelsPerUnit;
    // Takes pixels from the middle of the window and converts them to units. The local z is kept,
    // so the depth order stays as authored, and an object that is not set is skipped.
    auto place = [&](engine::SceneObject* o, float x, float y) {
        if (o) o->GetTransform().SetLocalPosition({x * kUnitsPerPixel, y * kUnitsPerPixel, o->GetTransform().LocalPosition().z});
    };
    place(leftColumn, upright ? 0 : -wideColumnX, upright ? uprightLeftY : 0);
    place(rightColumn, upright ? 0 : wideColumnX, upright ? uprightRightY : 0);
    // The band's middle lies half its height below the panel's top: 300 - 38 = 262 for the wide
    // panel, 535 - 38 = 497 for the upright one.
    place(header, 0, size.y / 2 - headerPx / 2);
    place(title, 0, size.y / 2 - headerPx / 2);
    if (panel) panel->SetDimensions(size);
    if (header)
        if (auto* band = header->GetComponent<engine::Sprite>()) band->SetDimensions({size.x, headerPx});
    // Leaves 20 pixels free on each side, so the wide panel of 1180 by 600 asks for 1220 by 640.
    if (fit) fit->designSize = {size.x + 40, size.y + 40};
}

// Covers a page that is switched off without Close; otherwise the keys would stay captured with no
// page left to take them.
void AccessibilityPage::OnDisable() { EndChoosing(); }

// Writes the settings held in X. Rumble and graphics quality are kept only as preferences, so
// their clicks write and flush for themselves.
void AccessibilityPage::Save() {
    X* x = X::Instance(GetScene());
    if (!x) return;
    engine::PreferenceStore& prefs = GetScene().Prefs();
    x->access.Save(prefs);
    prefs.Flush();
}

// Redraws all rows from the current settings instead of tracking what changed, so it can follow
// any change. Without X it returns before touching a row.
void AccessibilityPage::Refresh() {
    X* x = X::Instance(GetScene());
    if (!x) return;
    const AccessSettings& a = x->access;
    if (btnCalm) btnCalm->SetOn(a.calm);
    if (btnColourSafe) btnColourSafe->SetOn(a.colourSafe);
    if (btnCaptions) btnCaptions->SetOn(a.captions);
    // A missing value counts as on. RumbleClick reads the same default, so the first press ever
    // turns rumble off.
    if (btnRumble) btnRumble->SetOn(GetScene().Prefs().GetInt(keys::kRumble, 1) == 1);
    if (txtScale) txtScale->SetText(std::to_string(a.interfaceScale) + "%");
    if (txtGraphics) txtGraphics->SetText(Text(GraphicsTextId(GetScene().Prefs().GetInt(keys::kGraphicsQuality, 0))));
    // The rows follow the order of ControlBindings::kAll, so one index serves the text, the action
    // and choosing_.
    for (std::size_t i = 0; i < txtControls.size(); ++i) {
        if (!txtControls[i]) continue;
        const ControlAction action = ControlBindings::kAll[i];
        txtControls[i]->SetText(static_cast<int>(i) == choosing_
                                    ? std::string("\u2026")
                                    : KeyLabel(a.controls.KeyOf(action)) + "   " + KeyLabel(a.controls.PadOf(action)));
    }
    if (prompt) prompt->SetActive(choosing_ >= 0);
    // Sentences as written, in the language of the moment.
    if (txtPrompt) txtPrompt->SetText(Text(LString::PRESS_KEY));
    if (txtNote) txtNote->SetText(Text(LString::NEXT_START));
}

void AccessibilityPage::CalmClick() {
    if (X* x = X::Instance(GetScene())) x->access.calm = !x->access.calm;
    Save();
    Refresh();
}

void AccessibilityPage::ColourSafeClick() {
    if (X* x = X::Instance(GetScene())) x->access.colourSafe = !x->access.colourSafe;
    Save();
    Refresh();
}

void AccessibilityPage::CaptionsClick() {
    if (X* x = X::Instance(GetScene())) x->access.captions = !x->access.captions;
    Save();
    Refresh();
}

void AccessibilityPage::RumbleClick() {
    engine::PreferenceStore& prefs = GetScene().Prefs();
    prefs.SetInt(keys::kRumble, prefs.GetInt(keys::kRumble, 1) == 1 ? 0 : 1);
    prefs.Flush();
    Refresh();
}

void AccessibilityPage::ScaleClick() {
    if (X* x = X::Instance(GetScene())) {
        // The new size is applied at once, so the player sees it on this page before deciding
        // whether to press again.
        x->access.interfaceScale = AccessSettings::NextScale(x->access.interfaceScale);
        x->access.ApplyScale(GetScene());
    }
    Save();
    Refresh();
}

void AccessibilityPage::GraphicsClick() {
    // Automatic, high, low, lowest, and round again; read once at start-up.
    engine::PreferenceStore& prefs = GetScene().Prefs();
    const int stored = prefs.GetInt(keys::kGraphicsQuality, 0);
    // Goes 0, 1, 2, 3 and back to 0. Any other stored value, say 7, goes to 1.
    prefs.SetInt(keys::kGraphicsQuality, stored >= 1 && stored < 3 ? stored + 1 : stored == 3 ? 0 : 1);
    prefs.Flush();
    Refresh();
}

void AccessibilityPage::ChooseControl(int action) {
    if (action < 0 || action >= ControlBindings::kActions) return;
    choosing_ = action;
    // The next key goes down for this page alone: the focus ring and the
    // garage do not see it (the key that chose the row is already down and
    // stays theirs).
    GetScene().GetInput().SetKeysCaptured(true);
    // Remembered so that OnFrame does not take the click that pressed this row for a click
    // elsewhere and end the wait at once.
    chosenOnFrame_ = GetScene().GetTime().FrameCount();
    Refresh();
}

void AccessibilityPage::EndChoosing() {
    // Lets Close, OnDisable and OnFrame all call this freely, and releases the keys only if this
    // page had captured them.
    if (choosing_ < 0) return;
    choosing_ = -1;
    GetScene().GetInput().SetKeysCaptured(false);
    // choosing_ is already -1 here, so the row shows its key again in place of the dots. A hidden
    // page is not redrawn; OnEnable does that later.
    if (Object().ActiveInHierarchy()) Refresh();
}

void AccessibilityPage::ResetControls() {
    if (X* x = X::Instance(GetScene())) x->access.controls.Reset();
    Save();
    Refresh();
}

void AccessibilityPage::OnFrame() {
    if (choosing_ < 0) return;
    engine::Input& input = GetScene().GetInput();
    // A click or a touch elsewhere leaves the key as it was (not the one
    // that chose the row in this frame).
    if (GetScene().GetTime().FrameCount() != chosenOnFrame_ &&
        (input.GetMouseButtonDown(engine::MouseButton::Left) || input.TouchCount() > 0)) {
        EndChoosing();
        return;
    }
    // Tested before the loop, so these two always cancel and can never be bound from this page.
    if (input.CapturedKeyDown(Key::Escape) || input.CapturedKeyDown(Key::PadEast)) {
        EndChoosing();
        return;
    }
    // Value 0 is skipped. If several keys go down in one frame, the first one in the enum's order
    // that can be bound wins.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        const auto key = static_cast<Key>(k);
        if (!input.CapturedKeyDown(key)) continue;
        X* x = X::Instance(GetScene());
        // A key that cannot be bound (Enter, Tab, F-keys) waits for another.
        if (!x || !x->access.controls.Bind(ControlBindings::kAll[static_cast<std::size_t>(choosing_)], key)) continue;
        // Saved first, then EndChoosing redraws the row with the new key. The return is needed:
        // choosing_ is now -1, and another pass with a pressed key would use it as an index into
        // kAll.
        Save();
        EndChoosing();
        return;
    }
}
