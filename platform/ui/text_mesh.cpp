// Text mesh: layout through the font's glyph pages, quads with the optional
// shadow or outline drawn first, change tracking.
#include "platform/ui/text_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/scene.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_resources.h"

namespace engine {

const ClassInfo& TextMesh::StaticClass() {
    // The function-local static builds the description on the first call; later calls return the
    // same object.
    static const auto info = DescribeClass<TextMesh, Component>("TextMesh", [](auto& c) {
        // The operation takes its arguments as a list of strings and refuses, leaving the text
        // alone, unless there is exactly one.
        c.Operation("SetText", std::function<bool(TextMesh&, std::span<const std::string>)>(
                                   [](TextMesh& t, std::span<const std::string> args) {
                                       if (args.size() != 1) return false;
                                       t.SetText(args[0]);
                                       return true;
                                   }));
        c.Field("text", std::function<FieldValue(const TextMesh&)>([](const TextMesh& t) { return t.text_; }));
        c.Field("alpha", std::function<FieldValue(const TextMesh&)>(
                             [](const TextMesh& t) { return static_cast<double>(t.color_.a); }));
    });
    return info;
}

void TextMesh::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    Changed(true);
}

// Clears fontFromResources_ even when the same font is passed, so a font set by hand is never
// dropped by a later SetBold. Passing null makes ResolveFont fall back to the scene's font.
void TextMesh::SetFont(std::shared_ptr<Font> font) {
    fontFromResources_ = false;
    if (font == font_) return;
    font_ = std::move(font);
    Changed(true);
}

// Drops only a font that came from UIResources, so that the Update inside Changed resolves the
// bold or regular one again. A font given through SetFont stays in use whatever the flag says.
void TextMesh::SetBold(bool bold) {
    if (bold == bold_) return;
    bold_ = bold;
    if (fontFromResources_) {
        font_.reset();
        fontFromResources_ = false;
    }
    Changed(true);
}

void TextMesh::SetFontSize(float pixels) {
    if (pixels == style_.fontSize) return;
    style_.fontSize = pixels;
    Changed(true);
}

void TextMesh::SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
    if (horizontal == style_.horizontal && vertical == style_.vertical) return;
    style_.horizontal = horizontal;
    style_.vertical = vertical;
    Changed(true);
}

void TextMesh::SetLineSpacing(float multiple) {
    if (multiple == style_.lineSpacing) return;
    style_.lineSpacing = multiple;
    Changed(true);
}

void TextMesh::SetCharacterSpacing(float pixels) {
    if (pixels == style_.characterSpacing) return;
    style_.characterSpacing = pixels;
    Changed(true);
}

void TextMesh::SetMaxWidth(float pixels) {
    if (pixels == style_.maxWidth) return;
    style_.maxWidth = pixels;
    Changed(true);
}

// Colour does not move any glyph, so this takes the cheap path in Update that skips layout.
void TextMesh::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    Changed(false);
}

// An effect adds or removes whole sets of quads and its distance moves them, so all three settings
// go through a full rebuild.
void TextMesh::SetEffect(TextEffect effect, Color effectColor, float distance) {
    if (effect == effect_ && effectColor == effectColor_ && distance == effectDistance_) return;
    effect_ = effect;
    effectColor_ = effectColor;
    effectDistance_ = distance;
    Changed(true);
}

// The value is kept in depth_ because the renderer may not exist yet; EnsureRenderer copies it
// over when it claims one.
void TextMesh::SetDepth(int sortingOrder) {
    depth_ = sortingOrder;
    if (renderer_) renderer_->sortingOrder = sortingOrder;
}

Vec2 TextMesh::SizePixels() {
    Update();
    return {layout_.width, layout_.height};
}

UIRect TextMesh::LocalBounds() {
    Update();
    return {layout_.min / kUIPixelsPerUnit, layout_.max / kUIPixelsPerUnit};
}

std::size_t TextMesh::GlyphCount() {
    Update();
    return layout_.glyphs.size();
}

std::size_t TextMesh::CodePointCount() {
    Update();
    return codePoints_.size();
}

const TextLayout& TextMesh::Layout() {
    Update();
    return layout_;
}

const Mesh* TextMesh::GetMesh() {
    Update();
    return mesh_.get();
}

void TextMesh::OnCreate() {
    MoveToUILayer(Object());
    // An earlier Update without a font has already cleared the dirty flags, so they must be raised
    // again for ResolveFont to get another try.
    if (!font_) geometryDirty_ = true;
    // Comes before Update so that the first layout already uses the scale the object is shown at.
    RefreshRenderScale();
    Update();
}

void TextMesh::OnEnable() {
    if (!font_) geometryDirty_ = true;
    RefreshRenderScale();
    Update();
    if (renderer_) renderer_->SetEnabled(true);
}

void TextMesh::OnDisable() {
    if (renderer_) renderer_->SetEnabled(false);
}

void TextMesh::OnLateFrame() {
    RefreshRenderScale();
    Update();
}

namespace {
constexpr float kRenderScaleStep = 0.25f;
constexpr float kMinRenderScale = 0.25f;
constexpr float kMaxRenderScale = 4.0f;
// A pulse of up to a fifth larger keeps the glyphs it has; a smaller size
// keeps them down to three quarters (drawing glyphs smaller costs nothing).
constexpr float kKeepAbove = 1.21f;
constexpr float kKeepBelow = 0.75f;
}  // namespace

// Picks the scale at which glyphs are laid out from the larger of the object's world x and y
// scales. A shown scale of 1.3 gives 1.3 / 0.25 = 5.2, rounded up to 6 steps, so 1.5. That choice
// then holds while the shown scale stays between 1.125 and 1.815, which keeps animations from
// forcing a new layout each frame.
void TextMesh::RefreshRenderScale() {
    const Vec3 world = GetTransform().LossyScale();
    const float shown = std::max(std::abs(world.x), std::abs(world.y));
    // The first call must skip this band test: a shown scale of 1.2 lies within the band around
    // the default 1, yet should start at 1.25.
    if (renderScaleKnown_ && shown <= renderScale_ * kKeepAbove && shown >= renderScale_ * kKeepBelow) return;
    // Up to the next step, so the glyphs are never drawn much larger than baked.
    const float wanted =
        std::clamp(std::ceil(shown / kRenderScaleStep - 1e-3f) * kRenderScaleStep, kMinRenderScale, kMaxRenderScale);
    renderScaleKnown_ = true;
    // Reached on every call while the shown scale is beyond the clamp, for example at 5 with
    // renderScale_ at 4; the early return avoids pointless rebuilds.
    if (wanted == renderScale_) return;
    renderScale_ = wanted;
    geometryDirty_ = true;
}

// Ends in Update, so when a setter returns the layout and mesh already match. A geometry change
// also raises colorDirty_, and Update clears both.
void TextMesh::Changed(bool geometry) {
    if (geometry) geometryDirty_ = true;
    colorDirty_ = true;
    Update();
}

bool TextMesh::ResolveFont() {
    if (font_) return true;
    if (UIResources* res = UIResources::Find(GetScene())) {
        // Without a bold font in the resources, bold text uses the regular one.
        font_ = bold_ && res->boldFont ? res->boldFont : res->font;
        fontFromResources_ = font_ != nullptr;
    }
    // Warns once per text mesh, since this runs again at every rebuild that still finds no font.
    if (!font_ && !warnedNoFont_) {
        GetScene().GetLog().Warning("Text mesh on " + Object().Name() +
                                    " has no font and the scene has no UIResources font");
        warnedNoFont_ = true;
    }
    return font_ != nullptr;
}

void TextMesh::EnsureRenderer() {
    if (!renderer_) {
        renderer_ = &ClaimMeshRenderer(Object());
        renderer_->sortingOrder = depth_;
    }
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>();
        mesh_->name = "text";
    }
    // Puts this text's mesh back if the renderer has come to point at another one.
    if (renderer_->mesh != mesh_) renderer_->mesh = mesh_;
}

// Brings code points, layout, quads and mesh in line with the settings. Getters, setters and the
// late frame all come through here, and it returns at once when nothing is dirty.
void TextMesh::Update() {
    // A glyph page that grew has moved every glyph's texture coordinates.
    if (layout_.page && layout_.page->Generation() != builtGeneration_) geometryDirty_ = true;
    if (!geometryDirty_ && !colorDirty_) return;
    EnsureRenderer();
    if (geometryDirty_) {
        // Cleared before the font is resolved, so that without a font the counts are zero and an
        // empty mesh is written.
        layout_.Clear();
        codePoints_.clear();
        // Room ahead for a text that grows (a byte or more per letter).
        ReserveAhead(codePoints_, text_.size());
        ReserveAhead(layout_.glyphs, text_.size());
        // One quad per glyph for each copy drawn: eight outline copies plus the text make 9, a
        // shadow plus the text make 2. Three letters with an outline reserve 27.
        ReserveAhead(quads_, text_.size() * (effect_ == TextEffect::Outline ? 9 : effect_ == TextEffect::Shadow ? 2 : 1));
        if (ResolveFont()) {
            DecodeUtf8(text_, codePoints_);
            LayoutAtRenderScale();
        }
        BuildQuads();
        WriteShownQuads();
        if (layout_.page) {
            // Recorded after BuildQuads has copied the texture coordinates, so a later growth of
            // the page shows up as a different number.
            builtGeneration_ = layout_.page->Generation();
            if (renderer_->SharedMaterial() != layout_.page->GetMaterial())
                renderer_->SetSharedMaterial(layout_.page->GetMaterial());
        }
        geometryDirty_ = false;
    } else {
        // Colour only: layout and quad positions stay, and the quads are recoloured in place.
        ApplyColors();
        if (color_.a > 0)
            WriteQuadColors(*mesh_, quads_);  // all of them again after a fade from nothing
        else
            WriteShownQuads();
    }
    colorDirty_ = false;
}

// Example: font size 32 at render scale 1.5 is laid out at 48 pixels, and a glyph that comes out
// 30 pixels wide is stored as 20. Callers therefore see sizes in the text's own pixels at every
// render scale.
void TextMesh::LayoutAtRenderScale() {
    if (renderScale_ == 1) {
        LayoutText(*font_, codePoints_, style_, layout_);
        return;
    }
    // Laid out at the size it is shown, then brought back to its own pixels.
    TextStyle shown = style_;
    // Every style value in pixels must grow together, or lines would wrap at different places.
    // Line spacing is a multiple and stays as it is, and a maxWidth of 0 remains 0, still meaning
    // no wrapping.
    shown.fontSize *= renderScale_;
    shown.characterSpacing *= renderScale_;
    shown.maxWidth *= renderScale_;
    LayoutText(*font_, codePoints_, shown, layout_);
    const float back = 1 / renderScale_;
    for (PlacedGlyph& g : layout_.glyphs) {
        g.min = g.min * back;
        g.max = g.max * back;
    }
    for (float& w : layout_.lineWidths) w *= back;
    layout_.width *= back;
    layout_.height *= back;
    layout_.min = layout_.min * back;
    layout_.max = layout_.max * back;
    layout_.scale *= back;
}

namespace {
// One over the square root of two, so the diagonal copies lie as far from the text as the straight
// ones.
constexpr float kDiagonal = 0.70710678f;
constexpr std::array<Vec2, 8> kOutlineDirections = {
    Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1},
    Vec2{kDiagonal, kDiagonal}, Vec2{-kDiagonal, kDiagonal}, Vec2{kDiagonal, -kDiagonal}, Vec2{-kDiagonal, -kDiagonal}};
}  // namespace

// Fills quads_ with the effect copies first and the text last. With an outline and three glyphs,
// quads 0 to 23 are the effect and 24 to 26 the text.
void TextMesh::BuildQuads() {
    quads_.clear();
    effectQuads_ = 0;
    auto add = [&](Vec2 offsetPx, Color color) {
        for (const PlacedGlyph& g : layout_.glyphs)
            quads_.push_back({(g.min + offsetPx) / kUIPixelsPerUnit, (g.max + offsetPx) / kUIPixelsPerUnit,
                              g.glyph->uvMin, g.glyph->uvMax, color});
    };
    // Effects go first so the text itself draws over them.
    if (effect_ == TextEffect::Shadow) add({effectDistance_, -effectDistance_}, effectColor_);
    if (effect_ == TextEffect::Outline)
        for (Vec2 d : kOutlineDirections) add(d * effectDistance_, effectColor_);
    // Taken between the effect and the text; ApplyColors relies on this index to tell the two
    // apart.
    effectQuads_ = quads_.size();
    add({0, 0}, color_);
    ApplyColors();
}

void TextMesh::WriteShownQuads() {
    // A fully transparent text (its effect fades with it) draws nothing.
    static const std::vector<UIQuad> kNothing;
    // Only the mesh is emptied; quads_ and layout_ are kept, so the text can fade back in without
    // a new layout.
    WriteQuads(*mesh_, color_.a > 0 ? quads_ : kNothing);
}

void TextMesh::ApplyColors() {
    // Computed from the untouched effectColor_ each time, so repeated fades do not build up. An
    // effect alpha of 0.7 under a text alpha of 0.5 gives 0.35.
    Color effect = effectColor_.WithAlpha(effectColor_.a * color_.a);
    for (std::size_t i = 0; i < quads_.size(); ++i) quads_[i].color = i < effectQuads_ ? effect : color_;
}

}  // namespace engine
