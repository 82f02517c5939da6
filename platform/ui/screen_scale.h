// Screen scale: how much larger the 2D interface is drawn on a screen than
// on the size it was laid out for. Pieces of the interface are laid out in
// pixels for a screen whose shorter side is 720 pixels; on a 4K monitor
// they grow three times, on a small window they shrink, never below a size
// that stays legible nor beyond a sensible limit. The shorter side makes a
// phone held upright (720x1280) look like a 1280x720 window turned round.
//
// ScreenScale is the component for a piece that is not on a screen anchor
// (the floating score texts): it keeps its object's scale on the rule.
#pragma once

#include "platform/component.h"

namespace engine {

struct Device;

struct UIScaleRule {
    float referenceShortSide = 720;
    float minScale = 0.75f;
    float maxScale = 4.0f;

    // The scale for a screen of that size in pixels (1 for an empty screen).
    float For(float screenWidth, float screenHeight) const;
    float For(const Device& device) const;
};

class ScreenScale : public Component {
    ENGINE_CLASS(ScreenScale)
public:
    UIScaleRule rule;

    float CurrentScale() const { return scale_; }
    // Sets the object's scale for the screen now.
    void Apply();

    void OnEnable() override;
    void OnLateFrame() override;

private:
    float scale_ = 1;
};

}  // namespace engine
