// PaintController: the paint panel. Four tabs (body, second body part,
// windows, rims colour), each sliding in its own palette of eight colour
// swatches; at most one palette is open. When the panel itself starts to
// hide, every palette goes home and every tab switches off.
#pragma once

#include <array>

#include "ui/UIItem.h"

namespace engine {
class ToggleButton;
}

class Garage;

class PaintController : public UIItem {
    ENGINE_CLASS(PaintController)
public:
    engine::ToggleButton* btnBody = nullptr;      // scene
    engine::ToggleButton* btnFacility = nullptr;  // scene
    engine::ToggleButton* btnWidow = nullptr;     // scene
    engine::ToggleButton* btnRims = nullptr;      // scene
    UIItem* palette1 = nullptr;  // scene
    UIItem* palette2 = nullptr;  // scene
    UIItem* palette3 = nullptr;  // scene
    UIItem* palette4 = nullptr;  // scene
    Garage* garage = nullptr;  // the garage that applies the choices

    void BodyClick();
    void FacilityClick();
    void WindowClick();
    void RimsClick();

    void StartHiding() override;
    void OnCreate() override;

private:
    // Tab `tab` (0 body ... 3 rims) was pressed.
    void TabClick(int tab);
    void CloseTab(int tab);
    engine::ToggleButton* Tab(int tab) const;
    UIItem* PaletteOf(int tab) const;
};
