// TextWidthLimit: the widest a text may be drawn, in pixels at the window's
// authored size. A WindowFit above it shrinks the text's font until it fits,
// so a long translation of a button label stays on its button. A text with
// no WindowFit above it (a label on a screen anchor) shrinks its own font
// the same way whenever its text changes.
#pragma once

#include <string>

#include "platform/component.h"

class TextWidthLimit : public engine::Component {
    ENGINE_CLASS(TextWidthLimit)
public:
    // Never smaller than this share of the authored size.
    static constexpr float kSmallestShare = 0.55f;

    float maxWidthPixels = 0;  // 0: no limit

    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    bool fitsItself_ = false;  // no WindowFit above
    float authoredSize_ = 0;
    std::string fittedText_;
    bool fitted_ = false;
};
