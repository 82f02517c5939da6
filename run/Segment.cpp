// Segment: a pooled road piece that recycles itself behind the camera.
#include "run/Segment.h"

const engine::ClassInfo& Segment::StaticClass() {
    static const auto info = engine::DescribeClass<Segment, engine::Component>("Segment");
    return info;
}

void Segment::SetBiome(Biome left, Biome right) {
    leftBiome = left;
    rightBiome = right;
}
void Segment::OnCreate() {}
void Segment::OnFrame() {}
void Segment::OnDisable() {}
