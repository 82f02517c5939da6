// ButtonRow: keeps the active buttons below it side by side and centred,
// so a window that hides one of its buttons (the results of a race have no
// retry) still shows the others in the middle. Each child's width is the
// size of its sprite.
#pragma once

#include "platform/component.h"

class ButtonRow : public engine::Component {
    ENGINE_CLASS(ButtonRow)
public:
    float spacingPixels = 24;  // between two buttons

    // Lays the active children out now.
    void Apply();

    void OnEnable() override;
    void OnLateFrame() override;
};
