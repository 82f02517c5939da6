// WindowFit: scales a window of the 2D interface with the screen, so that
// it reads the same on a small laptop, a 4K monitor and a phone held
// upright. The window is laid out in pixels for a screen 720 pixels tall;
// it grows and shrinks with the screen's height, but never beyond what
// keeps its whole design box (panel, badge, buttons) on the screen.
//
// Texts below it are drawn at the size they are shown (their font size
// grows with the scale and their own object shrinks by as much), so they
// stay sharp instead of being a small text stretched. Text objects below a
// fitted window therefore carry no children. A text with a TextWidthLimit
// gets a smaller font whenever its words would be wider than the limit.
// A text that wraps keeps its wrapping width in step with its font, so it
// breaks into the same lines on every screen.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace engine {
class TextMesh;
}

class WindowFit : public engine::Component {
    ENGINE_CLASS(WindowFit)
public:
    // Screen height (pixels) at which the window shows at its authored size.
    float referenceHeight = 720;
    // The box (pixels at scale 1) that must stay on screen.
    engine::Vec2 designSize{640, 640};
    // The shadow of the texts below, which grows with them.
    engine::Color textEffectColor{0, 0, 0, 0.7f};
    float textEffectDistance = 2;  // shadow offset, pixels at scale 1

    // The scale for a screen of that size.
    float ScaleFor(float screenWidth, float screenHeight, float interfaceScale = 1) const;
    float CurrentScale() const { return scale; }

    // Applies the scale for the screen now.
    void Apply();

    void OnEnable() override;
    void OnLateFrame() override;

private:
    struct FittedText {
        engine::Handle<engine::TextMesh> text;
        float fontSize;
        engine::Vec3 localScale;
        float maxWidthPixels;   // 0: no limit
        float wrapWidthPixels;  // authored wrapping width; 0: no wrapping
        std::string shownText;  // the words the size was chosen for (as shown, wrapped or not)
        int maxLines = 1;
        float minFontScale = 0;
        std::string sourceText;  // the words before any wrapping
    };
    void CollectTexts();
    void FitText(FittedText& fitted);

    std::vector<FittedText> texts;  // the window's texts, each fitted to its width
    bool collected = false;  // the texts have been collected
    float scale = 0;  // the window's scale factor now; 0: none applied yet
};
