// Rotate: a constant spin.
#include "ui/Rotate.h"

#include "platform/scene.h"

// Scales the per-second rate by the smoothed frame time: 90 over 0.02 s turns 1.8 degrees.
const engine::ClassInfo& Rotate::StaticClass() {
    static const auto info = engine::DescribeClass<Rotate, engine::Component>("Rotate", [](auto&) {});
    return info;
}

void Rotate::OnFrame() { GetTransform().Rotate(rotation * GetScene().GetTime().SmoothDeltaTime()); }
