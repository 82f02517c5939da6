// TextWidthLimit: the widest a text may be drawn, in pixels at the window's
// authored size. A WindowFit above it makes a long translation fit: a text
// allowed two lines first breaks at the space nearest its middle (at a
// slightly smaller size, so both lines sit where one did); only what is
// still too wide shrinks, and never below a floor that stays readable.
#pragma once

#include <string>

#include "platform/component.h"

class TextWidthLimit : public engine::Component {
    ENGINE_CLASS(TextWidthLimit)
public:
    float maxWidthPixels = 0;  // 0: no limit
    int maxLines = 1;          // 2: may wrap onto a second line
    // The smallest share of its size a text shrinks to.
    float minFontScale = 0.6f;
    // The size of a text wrapped onto two lines, as a share of its own.
    static constexpr float kTwoLineScale = 0.8f;

    // The text broken at the space nearest its middle; the text itself
    // when it has no space or already has a line break.
    static std::string BreakNearMiddle(const std::string& text);
};
