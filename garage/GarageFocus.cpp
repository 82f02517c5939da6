// GarageFocus: the keyboard and controller ring over the garage's buttons.
#include "garage/GarageFocus.h"

#include <algorithm>

#include "garage/Garage.h"
#include "platform/scene.h"
#include "platform/ui/press_target.h"
#include "platform/ui/sprite.h"
#include "platform/ui/toggle_button.h"
#include "ui/AlertDialogScript.h"
#include "ui/AlphaControl.h"
#include "ui/SettingsGarage.h"
#include "ui/UIItem.h"
#include "ui/MenuKeys.h"

namespace {

// Added once to the width and once to the height, so it is the total per axis and not a margin for
// each side.
constexpr float kRingPaddingPx = 14;

// A panel that is still sliding shut counts as open too, so its buttons stay in the ring's list
// until the slide ends. A null panel counts as closed.
bool Open(const UIItem* panel) { return panel && (panel->isShowed || panel->animating); }

}  // namespace

const engine::ClassInfo& GarageFocus::StaticClass() {
    static const auto info = engine::DescribeClass<GarageFocus, engine::Component>("GarageFocus", [](auto& c) {
        c.Operation("Move", &GarageFocus::Move);
        c.Operation("PressFocused", &GarageFocus::PressFocused);
        c.Field("visible", &GarageFocus::visible_);
        c.Field("layer", &GarageFocus::layer);
        c.Field("focusedName", &GarageFocus::focusedName);
    });
    return info;
}

// The Garage must sit on the same object: without it Targets stays empty and there is nothing to
// ring. The ring starts hidden until PlaceRing has a target to show.
void GarageFocus::OnCreate() {
    garage_ = Object().GetComponent<Garage>();
    if (ring) ring->Object().SetActive(false);
}

// Walks depth first, parent before children, and that order is the order in which Move steps. An
// inactive object or the rotation area cuts off its whole subtree, while a target that is disabled
// or has no operation is only left out itself and its children are still visited.
void GarageFocus::Collect(engine::SceneObject& object, std::vector<engine::PressTarget*>& out) const {
    if (!object.ActiveSelf()) return;
    if (garage_ && &object == garage_->rotationArea) return;
    if (auto* t = object.GetComponent<engine::PressTarget>(); t && t->Enabled() && !t->operation.empty())
        out.push_back(t);
    for (engine::SceneObject* child : object.Children()) Collect(*child, out);
}

// Builds the list anew on each call, so panels that open or close need not report here. The
// topmost layer wins: a dialog hides everything else, then the league panel, then the mode panel.
// For the showroom a last filter is needed because Collect checks activity only from the given
// object down and misses a parent that is switched off.
std::vector<engine::PressTarget*> GarageFocus::Targets() const {
    std::vector<engine::PressTarget*> out;
    if (!garage_) return out;
    Garage& g = *garage_;
    if (engine::SceneObject* dialog = g.OpenDialog()) {
        Collect(*dialog, out);
        return out;
    }
    if (Open(g.UIGameLocation)) {
        Collect(g.UIGameLocation->Object(), out);
        if (g.backBanner) Collect(g.backBanner->Object(), out);
        return out;
    }
    if (Open(g.UIGameMode)) {
        Collect(g.UIGameMode->Object(), out);
        if (g.backBanner) Collect(g.backBanner->Object(), out);
        return out;
    }
    // The open side panel first, then the showroom's own buttons.
    for (UIItem* panel : {g.paintController, g.rimsController, g.upgradeController, static_cast<UIItem*>(g.settings)})
        if (Open(panel)) Collect(panel->Object(), out);
    for (engine::SceneObject* o : std::initializer_list<engine::SceneObject*>{g.btnPaint ? &g.btnPaint->Object() : nullptr,
                                   g.btnWheels ? &g.btnWheels->Object() : nullptr,
                                   g.btnUpgrade ? &g.btnUpgrade->Object() : nullptr,
                                   g.lockedCarAlpha ? &g.lockedCarAlpha->Object() : nullptr, g.btnBplay})
        if (o) Collect(*o, out);
    if (engine::SceneObject* settingsButton = Object().FindChild("2DCamera/Anchor (UpperRight)/SettingsButton"))
        Collect(*settingsButton, out);
    // Only buttons that are really on screen.
    std::erase_if(out, [](engine::PressTarget* t) { return !t->Object().ActiveInHierarchy(); });
    return out;
}

void GarageFocus::Move(int step) {
    const std::vector<engine::PressTarget*> targets = Targets();
    if (targets.empty()) return;
    visible_ = true;
    auto at = std::find(targets.begin(), targets.end(), focused_.Get());
    // With no current target, -1 makes a forward step land on the first entry and 0 makes a
    // backward step land on the last.
    int index = at == targets.end() ? (step > 0 ? -1 : 0) : static_cast<int>(at - targets.begin());
    const int n = static_cast<int>(targets.size());
    // The remainder keeps the sign in C++, hence the added n: with 5 targets, stepping back from 0
    // gives -1, then 4, and stepping forward from 4 gives 0.
    index = ((index + step) % n + n) % n;
    focused_ = targets[static_cast<std::size_t>(index)];
}

void GarageFocus::PressFocused() {
    engine::PressTarget* t = focused_.Get();
    const std::vector<engine::PressTarget*> targets = Targets();
    // A target that has left the list is not pressed; the ring goes to the first entry instead, so
    // confirming with nothing focused only selects.
    if (!t || std::find(targets.begin(), targets.end(), t) == targets.end()) {
        Move(1);
        return;
    }
    t->Press();
}

void GarageFocus::OnLateFrame() {
    if (garage_ && garage_->TutorialRunning()) {
        // The guided first visit's windows take the keys (Enter answers
        // them); the ring and the arrows would lead elsewhere.
        visible_ = false;
        focused_ = nullptr;
        PlaceRing();
        return;
    }
    engine::Input& input = GetScene().GetInput();
    if (menu_keys::Next(input)) Move(1);
    if (menu_keys::Previous(input)) Move(-1);
    if (menu_keys::Confirm(input)) {
        visible_ = true;
        PressFocused();
    }
    // The arrows step through the cars while nothing is open but the stat
    // bars (which a locked car opens by itself and which take no arrows).
    if (garage_ && !garage_->OpenDialog() && !Open(garage_->paintController) && !Open(garage_->rimsController) &&
        !Open(garage_->settings) && !Open(garage_->UIGameMode) && !Open(garage_->UIGameLocation)) {
        if (menu_keys::Left(input)) garage_->PreviousCar();
        if (menu_keys::Right(input)) garage_->NextCar();
    }
    // Checked after the keys, so a pointer press in the same frame hides the ring. The focus
    // itself is kept, and the next key carries on from that button.
    if (input.GetMouseButtonDown(engine::MouseButton::Left) || input.TouchCount() > 0) visible_ = false;
    PlaceRing();
    layer = !garage_                                ? "showroom"
            : garage_->OpenDialog()                 ? "dialog"
            : Open(garage_->UIGameLocation)          ? "leagues"
            : Open(garage_->UIGameMode)              ? "modes"
                                                    : "showroom";
    // Read after PlaceRing, which may have replaced the focused target.
    focusedName = focused_ ? focused_->Object().Name() : "";
}

void GarageFocus::PlaceRing() {
    if (!ring) return;
    engine::PressTarget* t = focused_.Get();
    if (t) {
        const std::vector<engine::PressTarget*> targets = Targets();
        if (std::find(targets.begin(), targets.end(), t) == targets.end()) {
            // What was ringed went away (a panel closed): the ring moves on.
            focused_ = targets.empty() ? nullptr : targets.front();
            t = focused_.Get();
        }
    }
    const bool show = visible_ && t;
    if (ring->Object().ActiveSelf() != show) ring->Object().SetActive(show);
    if (!show) return;
    const engine::UIRect rect = t->HitRect();
    engine::Transform& target = t->Object().GetTransform();
    const engine::Vec2 centre = (rect.min + rect.max) * 0.5f;
    const engine::Vec3 world = target.TransformPoint({centre.x, centre.y, 0});
    engine::Transform& ringT = ring->Object().GetTransform();
    // The ring keeps its own z, so only its place on the screen follows the target.
    ringT.SetPosition({world.x, world.y, ringT.Position().z});
    const engine::Vec3 targetScale = target.LossyScale();
    const engine::Vec3 ringScale = ringT.Owner().Parent() ? ringT.Owner().Parent()->GetTransform().LossyScale()
                                                           : engine::Vec3{1, 1, 1};
    const engine::Vec2 size = rect.Size();
    // The target's scale is multiplied in and that of the ring's parent divided out, since the
    // ring inherits the latter. A width of 2 at target scale 1.5 and parent scale 1 gives 300 + 14
    // = 314.
    ring->SetDimensions({size.x * 100 * targetScale.x / ringScale.x + kRingPaddingPx,
                         size.y * 100 * targetScale.y / ringScale.y + kRingPaddingPx});
}
