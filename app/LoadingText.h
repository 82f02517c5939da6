// The text of the loading view, where the manager puts a hint while the next
// root loads. It keeps the text until the 2D toolkit's text mesh is there to
// draw it; the manager only ever sets it.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"

class LoadingText : public engine::Component {
    ENGINE_CLASS(LoadingText)
public:
    const std::string& Text() const { return text_; }
    void SetText(std::string_view text) { text_ = text; }

private:
    std::string text_;  // the hint to show while loading, in the player's language
};
