// TextWidthLimit: the widest a text may be drawn, in pixels at the window's
// authored size. A WindowFit above it makes a long translation fit: a text
// allowed two lines first breaks at the space nearest its middle (at a
// slightly smaller size, so both lines sit where one did); only what is
// still too wide shrinks, and never below a floor that stays readable. A
// text with no WindowFit above it (a label on a screen anchor) shrinks its
// own font the same way, down to the same floor, whenever its text changes.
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

    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    bool fitsItself_ = false;  // no WindowFit above: this component fits the text
    float authoredSize_ = 0;   // the text's font size as authored, in pixels
    std::string fittedText_;   // the words the size was last chosen for
    bool fitted_ = false;      // a size has been chosen once
};
