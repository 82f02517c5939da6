// carStatController: a sliding panel of the garage with no behaviour of its own
// beyond the UIItem movements (the authored garage decides which panels
// are of this kind).
#pragma once

#include "ui/UIItem.h"

class carStatController : public UIItem {
    ENGINE_CLASS(carStatController)
public:
    // Records the home position with the default durations.
    void OnCreate() override;
};
