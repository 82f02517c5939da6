// DisableOnStart: its object goes inactive at creation.
#include "run/DisableOnStart.h"

#include "platform/scene_object.h"

const engine::ClassInfo& DisableOnStart::StaticClass() {
    static const auto info = engine::DescribeClass<DisableOnStart, engine::Component>("DisableOnStart");
    return info;
}

void DisableOnStart::OnCreate() { Object().SetActive(false); }
