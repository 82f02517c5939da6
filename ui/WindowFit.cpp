// WindowFit: the window's scale from the screen size, and sharp texts.
#include "ui/WindowFit.h"

#include <algorithm>
#include <cmath>

#include "platform/scene.h"
#include "platform/ui/text_mesh.h"
#include "ui/TextWidthLimit.h"

// Scales the window to the screen and sets its texts at matching font sizes instead of stretching
// them. Apply, run on enable and in each late frame, asks ScaleFor for the scale, gathers the
// texts once, then refits them all if the scale changed, or just the reworded width-limited ones
// if not. Each fit starts from the recorded authored sizes, so rounding and shrinking do not build
// up.
const engine::ClassInfo& WindowFit::StaticClass() {
    static const auto info = engine::DescribeClass<WindowFit, engine::Component>("WindowFit", [](auto& c) {
        c.Operation("Apply", &WindowFit::Apply);
        c.Field("scale", &WindowFit::scale);
    });
    return info;
}

// With a reference height of 720 and a design size of 1280 by 720, a 1920 by 1080 screen at
// interface scale 1.5 gives 2.25, which the width then caps at 1.5. A design side of zero sets no
// cap.
float WindowFit::ScaleFor(float screenWidth, float screenHeight, float interfaceScale) const {
    if (screenWidth <= 0 || screenHeight <= 0) return 1;
    // The player's display scale grows the window as far as it still fits.
    float s = (referenceHeight > 0 ? screenHeight / referenceHeight : 1.0f) * std::max(interfaceScale, 0.1f);
    if (designSize.x > 0) s = std::min(s, screenWidth / designSize.x);
    if (designSize.y > 0) s = std::min(s, screenHeight / designSize.y);
    return s;
}

// Must run before the first scaling, because it records the current font sizes and local scales as
// the authored ones.
void WindowFit::CollectTexts() {
    collected = true;
    for (engine::TextMesh* text : Object().GetComponentsInChildren<engine::TextMesh>(true)) {
        const auto* limit = text->Object().GetComponent<TextWidthLimit>();
        texts.push_back({engine::Handle<engine::TextMesh>(text), text->FontSize(), text->GetTransform().LocalScale(),
                         limit ? limit->maxWidthPixels : 0.0f, text->Style().maxWidth, {},
                         limit ? limit->maxLines : 1, limit ? limit->minFontScale : 0.0f, {}});
    }
}

void WindowFit::FitText(FittedText& fitted) {
    engine::TextMesh* text = fitted.text.Get();
    if (!text) return;
    float size = fitted.fontSize * scale;
    text->SetFontSize(size);
    if (fitted.wrapWidthPixels > 0) text->SetMaxWidth(fitted.wrapWidthPixels * scale);
    // New words, or the ones this fit wrapped before (then start again
    // from the words as they were given).
    if (text->GetText() != fitted.shownText) fitted.sourceText = text->GetText();
    if (text->GetText() != fitted.sourceText) text->SetText(fitted.sourceText);
    // Kept apart from sourceText so that Apply does not take a line break added here for new words
    // and refit on every frame.
    fitted.shownText = fitted.sourceText;
    if (fitted.maxWidthPixels <= 0 || fitted.sourceText.empty()) return;
    const float allowed = fitted.maxWidthPixels * scale;
    const float floor = size * fitted.minFontScale;
    float width = text->SizePixels().x;
    if (width <= allowed) return;
    if (fitted.maxLines >= 2) {
        const std::string wrapped = TextWidthLimit::BreakNearMiddle(fitted.sourceText);
        if (wrapped != fitted.sourceText) {
            size *= TextWidthLimit::kTwoLineScale;
            text->SetText(wrapped);
            text->SetFontSize(size);
            fitted.shownText = wrapped;
            width = text->SizePixels().x;
            if (width <= allowed) return;
        }
    }
    // At size 20, a text 250 wide with 200 allowed drops to 16; a floor of 18 would win and leave
    // it wider than allowed.
    text->SetFontSize(std::max(size * allowed / width, floor));
}

void WindowFit::Apply() {
    const engine::Device& device = GetScene().GetDevice();
    const float s = ScaleFor(static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight),
                             device.interfaceScale);
    if (!collected) CollectTexts();
    if (std::abs(s - scale) < 1e-4f) {
        // Same scale: only texts whose words changed (a label filled from
        // the localisation, a number counting up) may need another size.
        for (FittedText& fitted : texts)
            if (fitted.maxWidthPixels > 0 && fitted.text && fitted.text->GetText() != fitted.shownText) FitText(fitted);
        return;
    }
    // Set before the loop because FitText reads it.
    scale = s;
    GetTransform().SetLocalScale({s, s, 1});
    for (FittedText& fitted : texts) {
        engine::TextMesh* text = fitted.text.Get();
        if (!text) continue;
        FitText(fitted);
        if (text->Effect() != engine::TextEffect::None)
            text->SetEffect(text->Effect(), textEffectColor, textEffectDistance * s);
        // Cancels the window's scale, already in the font size: at 1.5, a 20 font becomes 30 and
        // is not enlarged again.
        text->GetTransform().SetLocalScale({fitted.localScale.x / s, fitted.localScale.y / s, fitted.localScale.z});
    }
}

void WindowFit::OnEnable() { Apply(); }

void WindowFit::OnLateFrame() { Apply(); }
