// Palette: one colour palette of the paint panel, a sliding panel of colour
// swatches shown by its tab; the paint panel force-hides all four when it
// hides itself. No behaviour beyond the UIItem movements.
#pragma once

#include "ui/UIItem.h"

class Palette : public UIItem {
    ENGINE_CLASS(Palette)
public:
    // Records the home position with the default durations.
    void OnCreate() override;
};
