// Palette: records its home position when it is created.
#include "ui/Palette.h"

const engine::ClassInfo& Palette::StaticClass() {
    static const auto info = engine::DescribeClass<Palette, UIItem>("Palette");
    return info;
}

void Palette::OnCreate() { Init(); }
