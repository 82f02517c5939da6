// Building blocks of the game's windows; see window_widgets.h.
#include "content/window_widgets.h"

#include "content/sound_effects.h"
#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "ui/TextWidthLimit.h"

namespace widgets {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kHeaderOverlapPx = 0;  // the band sits flush with the panel's top edge
constexpr float kButtonIconPx = 36;
constexpr float kButtonInsetPx = 22;
constexpr float kButtonGapPx = 8;
constexpr float kButtonLabelPx = 30;
constexpr float kSwitchWidthPx = 104;
constexpr float kSwitchHeightPx = 56;
constexpr float kRowIconPx = 40;
constexpr float kRowLabelPx = 28;
constexpr float kRowPaddingPx = 24;
constexpr float kClickVolume = 0.6f;  // a light tick under the music
}  // namespace

// z is 0 in every result. A caller that needs distance from the camera has to give a Vec3 of its
// own.
Vec3 Px(float x, float y) { return {x / engine::kUIPixelsPerUnit, y / engine::kUIPixelsPerUnit, 0}; }

// The object is created under its parent before it is placed, so `at` counts from the parent's
// origin and not from the scene's.
SceneObject* Node(SceneObject& parent, std::string_view name, Vec3 at) {
    SceneObject* o = parent.GetScene().CreateObject(std::string(name), &parent);
    o->GetTransform().SetLocalPosition(at);
    return o;
}

engine::Sprite* AddSprite(SceneObject& o, std::string_view sprite, Vec2 sizePx, Color color, int depth,
                          engine::SpriteMode mode) {
    auto* s = o.AddComponent<engine::Sprite>();
    s->SetSprite(sprite);
    s->SetMode(mode);
    s->SetDimensions(sizePx);
    s->SetColor(color);
    s->SetDepth(depth);
    return s;
}

// Every text gets a shadow here. A caller that wants another effect sets it on the returned mesh
// afterwards.
engine::TextMesh* AddText(SceneObject& o, float sizePx, int depth, std::string_view text, bool bold,
                          engine::HorizontalAlignment h, engine::VerticalAlignment v, Color color) {
    auto* t = o.AddComponent<engine::TextMesh>();
    t->SetFontSize(sizePx);
    t->SetBold(bold);
    t->SetAlignment(h, v);
    t->SetColor(color);
    t->SetDepth(depth);
    t->SetEffect(engine::TextEffect::Shadow);
    t->SetText(text);
    return t;
}

engine::TextMesh* AddLabel(SceneObject& o, std::string_view textId, float sizePx, int depth, bool bold,
                           Letters letters, engine::HorizontalAlignment h, engine::VerticalAlignment v, Color color) {
    // The mesh is left empty because SetLocalizedText, added to the same object below, supplies
    // the words from the text id and the letter case.
    engine::TextMesh* t = AddText(o, sizePx, depth, {}, bold, h, v, color);
    auto* label = o.AddComponent<SetLocalizedText>();
    label->StringID = std::string(textId);
    label->letters = letters;
    return t;
}

// Only stores the limits in a component on the text's object; the measuring is left to
// TextWidthLimit. `text` should therefore be the object that carries the mesh, as in Button and
// SwitchRow.
void LimitWidth(SceneObject& text, float maxWidthPx, int maxLines) {
    auto* limit = text.AddComponent<TextWidthLimit>();
    limit->maxWidthPixels = maxWidthPx;
    limit->maxLines = maxLines;
}

engine::Sprite* AddPanel(SceneObject& o, Vec2 sizePx, int depth) {
    return AddSprite(o, "window_panel", sizePx, Color::White(), depth, engine::SpriteMode::Sliced);
}

SceneObject* HeaderBand(SceneObject& parent, Vec2 panelPx, float heightPx, int depth) {
    // Positions are centres, so half the band's height comes off the panel's top edge. For a panel
    // 400 px tall and a 60 px band the centre is at 200 - 30 = 170, and the band's top meets the
    // panel's at 200.
    SceneObject* band = Node(parent, "Header", Px(0, panelPx.y / 2 - heightPx / 2 + kHeaderOverlapPx));
    AddSprite(*band, "window_header", {panelPx.x, heightPx}, Color::White(), depth, engine::SpriteMode::Sliced);
    return band;
}

SceneObject* RowStrip(SceneObject& parent, std::string_view name, Vec3 at, Vec2 sizePx, int depth) {
    SceneObject* row = Node(parent, name, at);
    AddSprite(*row, "panel_r16", sizePx, kRowColor, depth, engine::SpriteMode::Sliced);
    return row;
}

SceneObject* HighlightStrip(SceneObject& parent, std::string_view name, Vec3 at, Vec2 sizePx, int depth) {
    SceneObject* row = Node(parent, name, at);
    AddSprite(*row, "panel_r16", sizePx, kHighlightRowColor, depth, engine::SpriteMode::Sliced);
    // The frame has a node of its own, since the row object already carries the fill's sprite.
    // Both take the same size, so the outline follows the strip's edge.
    AddSprite(*Node(*row, "Frame"), "frame_r16", sizePx, kHighlightFrameColor, depth, engine::SpriteMode::Sliced);
    return row;
}

SceneObject* Button(SceneObject& parent, std::string_view name, Vec3 at, Vec2 sizePx, Color tint,
                    std::string_view icon, std::string_view textId, int depth, engine::Component& target,
                    std::string operation) {
    SceneObject* button = Node(parent, name, at);
    AddSprite(*button, "button_face", sizePx, tint, depth, engine::SpriteMode::Sliced);
    // The icon near the left end, the label in the middle of the rest, both
    // a little above the face's middle because the lip takes the bottom.
    const float y = 3;
    const bool hasIcon = !icon.empty();
    // A running left edge for what is still to be placed. On a 250 px button it starts at -125 +
    // 22 = -103, the icon is centred at -85, and the edge then moves on by 36 + 8 to -59.
    float labelLeft = -sizePx.x / 2 + kButtonInsetPx;
    if (hasIcon) {
        AddSprite(*Node(*button, "Icon", Px(labelLeft + kButtonIconPx / 2, y)), icon, {kButtonIconPx, kButtonIconPx},
                  Color::White(), depth + 1);
        labelLeft += kButtonIconPx + kButtonGapPx;
    }
    const float labelRight = sizePx.x / 2 - kButtonInsetPx;
    // Centred in the space left over: from -59 to 103 on that 250 px button, so at x 22 with 162
    // px for the text. Without an icon the space is -103 to 103 and the label sits at x 0.
    SceneObject* label = Node(*button, "Label", Px((labelLeft + labelRight) / 2, y));
    AddLabel(*label, textId, kButtonLabelPx, depth + 1, true, Letters::UPPER_CASE);
    // A long label takes two lines on its button before it shrinks.
    LimitWidth(*label, labelRight - labelLeft, 2);
    auto* press = button->AddComponent<engine::PressTarget>();
    // The target is handed over by reference and the operation as a string, so the component has
    // to offer an operation of exactly that name.
    press->SetTarget(target, std::move(operation));
    press->pressEvent = kClickEvent;
    return button;
}

engine::ToggleButton* SwitchRow(SceneObject& parent, std::string_view name, Vec3 at, Vec2 sizePx,
                                std::string_view icon, std::string_view textId, int depth, engine::Component& target,
                                std::string operation) {
    SceneObject* row = RowStrip(parent, name, at, sizePx, depth);
    // In a row 500 px wide, left is -226, the icon's centre -206 and the label's start -170. The
    // switch begins at 130, and the label may be 130 - 12 + 170 = 288 px wide.
    const float left = -sizePx.x / 2 + kRowPaddingPx;
    AddSprite(*Node(*row, "Icon", Px(left + kRowIconPx / 2, 0)), icon, {kRowIconPx, kRowIconPx}, kLabelColor,
              depth + 1);
    const float labelLeft = left + kRowIconPx + 16;
    // The extra 8 px let the switch stand nearer the edge than the icon does: 16 px from the right
    // end instead of 24.
    const float switchLeft = sizePx.x / 2 - kRowPaddingPx + 8 - kSwitchWidthPx;
    SceneObject* label = Node(*row, "Label", Px(labelLeft, 0));
    // Left alignment makes the node's x the start of the text, so labels in rows of equal width
    // line up whatever their length.
    AddLabel(*label, textId, kRowLabelPx, depth + 1, true, Letters::UPPER_FIRST, engine::HorizontalAlignment::Left,
             engine::VerticalAlignment::Middle);
    // No line count is given, so the default of one applies: a long label shrinks here, whereas
    // Button lets it wrap onto a second line first.
    LimitWidth(*label, switchLeft - 12 - labelLeft);
    SceneObject* knob = Node(*row, "Switch", Px(switchLeft + kSwitchWidthPx / 2, 0));
    engine::Sprite* state =
        AddSprite(*knob, "switch_on", {kSwitchWidthPx, kSwitchHeightPx}, Color::White(), depth + 1);
    // The whole row is the button; the switch shows its state.
    auto* toggle = row->AddComponent<engine::ToggleButton>();
    toggle->onSprite = "switch_on";
    toggle->offSprite = "switch_off";
    // The toggle sits on the row but the picture on the child node, so it needs this pointer to
    // swap the on and off sprites.
    toggle->sprite = state;
    toggle->SetTarget(target, std::move(operation));
    toggle->pressEvent = kClickEvent;
    return toggle;
}

// Buttons and switches refer to the click by name alone, so the event has to be defined on the
// backend that plays their presses.
void DefineClickEvent(engine::AudioBackend& audio) {
    engine::AudioEventDefinition click;
    click.name = kClickEvent;
    click.clip = sound::ButtonClick();
    click.volume = kClickVolume;
    audio.DefineEvent(std::move(click));
}

}  // namespace widgets
