// TextWidthLimit: a limit read by the window fitting, or applied by the
// text itself where no window fits it.
#include "ui/TextWidthLimit.h"

#include <algorithm>

#include "platform/scene_object.h"
#include "platform/ui/text_mesh.h"
#include "ui/WindowFit.h"

// Shrinks a text's font to a pixel width; line breaking is a separate static helper. OnFirstFrame
// records whether this component does the fitting and the starting font size, and OnLateFrame does
// nothing without both.
const engine::ClassInfo& TextWidthLimit::StaticClass() {
    static const auto info = engine::DescribeClass<TextWidthLimit, engine::Component>("TextWidthLimit", [](auto& c) {
        c.Field("maxWidthPixels", &TextWidthLimit::maxWidthPixels);
        c.Field("maxLines", &TextWidthLimit::maxLines);
    });
    return info;
}

// Distances count bytes, and a tie keeps the earlier space: "ab cd ef" has middle 4 and spaces at
// 2 and 5, so 5 becomes the break.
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

void TextWidthLimit::OnFirstFrame() {
    fitsItself_ = Object().GetComponentInParent<WindowFit>() == nullptr;
    if (auto* text = Object().GetComponent<engine::TextMesh>()) authoredSize_ = text->FontSize();
}

void TextWidthLimit::OnLateFrame() {
    if (!fitsItself_ || maxWidthPixels <= 0 || authoredSize_ <= 0) return;
    auto* text = Object().GetComponent<engine::TextMesh>();
    // Only new words cause a refit; changing the limit alone does not.
    if (!text || (fitted_ && text->GetText() == fittedText_)) return;
    // Measure at the authored size, or an earlier shrink would skew the ratio.
    text->SetFontSize(authoredSize_);
    const float width = text->SizePixels().x;
    // Size 40, width 400, limit 300 gives 30; width 800 would give 15, so the 0.6 floor holds it
    // at 24.
    if (width > maxWidthPixels)
        text->SetFontSize(std::max(authoredSize_ * minFontScale, authoredSize_ * maxWidthPixels / width));
    fittedText_ = text->GetText();
    fitted_ = true;
}
