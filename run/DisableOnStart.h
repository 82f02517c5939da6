// DisableOnStart: switches its own object off as soon as it is built, for
// helper objects that only matter while authoring a template.
#pragma once

#include "platform/component.h"

class DisableOnStart : public engine::Component {
    ENGINE_CLASS(DisableOnStart)
public:
    void OnCreate() override;
};
