// Barrier: a pooled row of road blocks.
#include "run/Barrier.h"

const engine::ClassInfo& Barrier::StaticClass() {
    static const auto info = engine::DescribeClass<Barrier, engine::Component>("Barrier");
    return info;
}

void Barrier::OnCreate() {}
void Barrier::OnEnable() {}
void Barrier::OnFrame() {}
