// PaintController: the paint panel's tabs and palettes.
#include "garage/PaintController.h"

#include "garage/Garage.h"
#include "platform/scene.h"
#include "platform/ui/toggle_button.h"
#include "ui/AlertDialogScript.h"

// Turns presses on four toggle buttons into sliding palettes, using one index, 0 to 3, for a tab,
// its palette and the car part it selects. Each registered click handler passes its index to
// TabClick, which closes the other tabs through CloseTab and then opens its own. The slides run as
// routines on the garage found in OnCreate, so without a garage no palette moves.
const engine::ClassInfo& PaintController::StaticClass() {
    static const auto info = engine::DescribeClass<PaintController, UIItem>("PaintController", [](auto& c) {
        c.Operation("BodyClick", &PaintController::BodyClick);
        c.Operation("FacilityClick", &PaintController::FacilityClick);
        c.Operation("WindowClick", &PaintController::WindowClick);
        c.Operation("RimsClick", &PaintController::RimsClick);
    });
    return info;
}

void PaintController::OnCreate() {
    if (engine::SceneObject* root = GetScene().Find("Garage(Clone)")) garage = root->GetComponent<Garage>();
    Init();
}

// The index is not range-checked, so callers must pass 0 to 3. The entry may be null, and callers
// test for that.
engine::ToggleButton* PaintController::Tab(int tab) const {
    const std::array<engine::ToggleButton*, 4> tabs{btnBody, btnFacility, btnWidow, btnRims};
    return tabs[static_cast<std::size_t>(tab)];
}

UIItem* PaintController::PaletteOf(int tab) const {
    const std::array<UIItem*, 4> palettes{palette1, palette2, palette3, palette4};
    return palettes[static_cast<std::size_t>(tab)];
}

void PaintController::BodyClick() { TabClick(0); }
void PaintController::FacilityClick() { TabClick(1); }
void PaintController::WindowClick() { TabClick(2); }
void PaintController::RimsClick() { TabClick(3); }

void PaintController::TabClick(int tab) {
    engine::ToggleButton* button = Tab(tab);
    if (!button) return;
    // While a palette is still sliding the press is refused. The button's state is flipped back,
    // so that it keeps matching its palette.
    for (int i = 0; i < 4; ++i)
        if (UIItem* p = PaletteOf(i); p && p->animating) {
            button->SetOn(!button->IsOn());
            return;
        }
    // The button's state here is the one after the press: off means the player pressed the open
    // tab, which just closes it.
    if (!button->IsOn()) {
        CloseTab(tab);
        return;
    }
    for (int i = 0; i < 4; ++i)
        if (i != tab) CloseTab(i);
    // The index is cast straight to CarPart, so the tab order and the enum's order must stay the
    // same.
    if (garage) garage->selectedPart = static_cast<CarPart>(tab);
    if (UIItem* p = PaletteOf(tab); p && garage) garage->StartRoutine(p->Show());
}

void PaintController::CloseTab(int tab) {
    // Closing the buy dialog puts the committed colour back on the car.
    if (garage && garage->buyColor) garage->buyColor->Object().SetActive(false);
    if (UIItem* p = PaletteOf(tab); p && garage) garage->StartRoutine(p->Hide());
    if (engine::ToggleButton* button = Tab(tab)) button->SetOn(false);
}

void PaintController::StartHiding() {
    for (int i = 0; i < 4; ++i) {
        if (UIItem* p = PaletteOf(i); p && garage) garage->StartRoutine(p->ForceHide());
        if (engine::ToggleButton* button = Tab(i)) button->SetOn(false);
    }
}
