// DefaultUIController: a plain sliding panel of the garage (the mode and
// location panels, the back banner, as the authored garage chooses); it has
// no behaviour beyond the UIItem movements.
#pragma once

#include "ui/UIItem.h"

class DefaultUIController : public UIItem {
    ENGINE_CLASS(DefaultUIController)
public:
    // Records the home position with the default durations.
    void OnCreate() override;
};
