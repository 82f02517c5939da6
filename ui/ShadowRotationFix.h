// ShadowRotationFix: keeps a flat shadow (a quad lying on the ground) flat
// and under its parent while the parent turns: the shadow takes only the
// parent's heading.
#pragma once

#include "platform/component.h"

class ShadowRotationFix : public engine::Component {
    ENGINE_CLASS(ShadowRotationFix)
public:
    void OnFrame() override;
};
