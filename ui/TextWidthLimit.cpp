// TextWidthLimit: a limit read by the window fitting.
#include "ui/TextWidthLimit.h"

const engine::ClassInfo& TextWidthLimit::StaticClass() {
    static const auto info = engine::DescribeClass<TextWidthLimit, engine::Component>("TextWidthLimit", [](auto& c) {
        c.Field("maxWidthPixels", &TextWidthLimit::maxWidthPixels);
    });
    return info;
}
