// TextWidthLimit: a limit read by the window fitting.
#include "ui/TextWidthLimit.h"

const engine::ClassInfo& TextWidthLimit::StaticClass() {
    static const auto info = engine::DescribeClass<TextWidthLimit, engine::Component>("TextWidthLimit", [](auto& c) {
        c.Field("maxWidthPixels", &TextWidthLimit::maxWidthPixels);
        c.Field("maxLines", &TextWidthLimit::maxLines);
    });
    return info;
}

std::string TextWidthLimit::BreakNearMiddle(const std::string& text) {
    if (text.find('\n') != std::string::npos) return text;
    const std::size_t middle = text.size() / 2;
    std::size_t best = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == ' ' && (best == std::string::npos || (i > middle ? i - middle : middle - i) <
                                                                  (best > middle ? best - middle : middle - best)))
            best = i;
    if (best == std::string::npos) return text;
    std::string out = text;
    out[best] = '\n';
    return out;
}
