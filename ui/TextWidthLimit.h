// TextWidthLimit: the widest a text may be drawn, in pixels at the window's
// authored size. A WindowFit above it shrinks the text's font until it fits,
// so a long translation of a button label stays on its button.
#pragma once

#include "platform/component.h"

class TextWidthLimit : public engine::Component {
    ENGINE_CLASS(TextWidthLimit)
public:
    float maxWidthPixels = 0;  // 0: no limit
};
