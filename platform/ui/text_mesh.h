// Text mesh: a UTF-8 text drawn on the 2D camera with a font's glyph atlas.
// Font size in pixels, alignment around the object's origin (left, centre,
// right; top, middle, bottom), line spacing, optional word wrap, colour
// with alpha, and an optional shadow or outline in a second colour for
// legibility over busy backgrounds. Rebuilds its mesh only when the text or
// its look changed (a colour change rewrites vertex colours only). A fully
// transparent text (alpha 0) leaves its mesh empty; its bounds stay.
//
// A text drawn larger than its font size (under a group scaled with the
// screen) takes its glyphs from the font's page for the size it is shown
// at, so it stays sharp on a 4K screen; its layout in its own pixels does
// not change.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/render.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_geometry.h"

namespace engine {

class Font;

enum class TextEffect : std::uint8_t { None, Shadow, Outline };

class TextMesh : public Component, public Colorable {
    ENGINE_CLASS(TextMesh)
public:
    void SetText(std::string_view text);
    const std::string& GetText() const { return text_; }

    // The font; when none is set, the scene's UIResources font (its bold
    // font when bold is set).
    void SetFont(std::shared_ptr<Font> font);
    const std::shared_ptr<Font>& GetFont() const { return font_; }
    void SetBold(bool bold);

    void SetFontSize(float pixels);
    float FontSize() const { return style_.fontSize; }
    void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical);
    HorizontalAlignment Horizontal() const { return style_.horizontal; }
    VerticalAlignment Vertical() const { return style_.vertical; }
    void SetLineSpacing(float multiple);
    void SetCharacterSpacing(float pixels);
    // Wraps lines at spaces past this width in pixels (0: never).
    void SetMaxWidth(float pixels);
    const TextStyle& Style() const { return style_; }

    Color GetColor() const override { return color_; }
    void SetColor(Color c) override;
    // Shadow: one copy offset down-right by `distance` pixels; outline:
    // copies all around. The effect's alpha follows the text's alpha.
    void SetEffect(TextEffect effect, Color effectColor = Color(0, 0, 0, 0.7f), float distance = 2);
    TextEffect Effect() const { return effect_; }

    void SetDepth(int sortingOrder);
    int Depth() const { return depth_; }

    // After layout (done now if something changed):
    // the widest line and the block height, in pixels;
    Vec2 SizePixels();
    // the block's rectangle in local units;
    UIRect LocalBounds();
    // the glyphs drawn (spaces and line breaks excluded) and the code points.
    std::size_t GlyphCount();
    std::size_t CodePointCount();
    const TextLayout& Layout();
    const Mesh* GetMesh();
    MeshRenderer* Renderer() const { return renderer_; }
    // How many times its font size the text is drawn on screen, as its
    // glyphs are chosen (a step of a quarter, kept through small pulses).
    float RenderScale() const { return renderScale_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

private:
    void Changed(bool geometry);
    void Update();
    bool ResolveFont();
    void BuildQuads();
    void ApplyColors();
    void WriteShownQuads();
    void EnsureRenderer();
    void RefreshRenderScale();
    void LayoutAtRenderScale();

    std::string text_;
    std::vector<char32_t> codePoints_;
    std::shared_ptr<Font> font_;
    bool fontFromResources_ = false;
    bool bold_ = false;
    TextStyle style_;
    Color color_ = Color::White();
    TextEffect effect_ = TextEffect::None;
    Color effectColor_ = Color(0, 0, 0, 0.7f);
    float effectDistance_ = 2;
    int depth_ = 0;

    TextLayout layout_;
    std::vector<UIQuad> quads_;
    std::size_t effectQuads_ = 0;
    std::uint32_t builtGeneration_ = 0;
    MeshRenderer* renderer_ = nullptr;
    std::shared_ptr<Mesh> mesh_;
    bool geometryDirty_ = true;
    bool colorDirty_ = true;
    bool warnedNoFont_ = false;
    float renderScale_ = 1;
    bool renderScaleKnown_ = false;
};

}  // namespace engine
