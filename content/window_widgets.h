// Building blocks of the game's windows (the results screen, the pause
// window, the garage's settings panel): one look for panels, header bands,
// table rows, raised buttons and on/off rows, laid out in pixels from the
// parent object's origin.
#pragma once

#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_geometry.h"
#include "ui/SetLocalizedText.h"

namespace engine {
class AudioBackend;
class Component;
class SceneObject;
class Sprite;
class TextMesh;
class ToggleButton;
}  // namespace engine

namespace widgets {

// ---- Colours ----
inline constexpr engine::Color kLabelColor = engine::Color::FromBytes(196, 210, 240);
inline constexpr engine::Color kValueColor = engine::Color::White();
inline constexpr engine::Color kRowColor = engine::Color(1, 1, 1, 0.07f);
inline constexpr engine::Color kHighlightRowColor = engine::Color::FromBytes(255, 160, 40, 46);
inline constexpr engine::Color kHighlightFrameColor = engine::Color::FromBytes(255, 170, 60, 150);
inline constexpr engine::Color kDimColor = engine::Color(0, 0, 0, 0.6f);
inline constexpr engine::Color kGreenButton = engine::Color::FromBytes(66, 186, 98);
inline constexpr engine::Color kBlueButton = engine::Color::FromBytes(60, 122, 220);

// Pixels to local units of the 2D camera.
engine::Vec3 Px(float x, float y);

engine::SceneObject* Node(engine::SceneObject& parent, std::string_view name, engine::Vec3 at = {});

engine::Sprite* AddSprite(engine::SceneObject& o, std::string_view sprite, engine::Vec2 sizePx, engine::Color color,
                          int depth, engine::SpriteMode mode = engine::SpriteMode::Plain);

engine::TextMesh* AddText(engine::SceneObject& o, float sizePx, int depth, std::string_view text = {}, bool bold = false,
                          engine::HorizontalAlignment h = engine::HorizontalAlignment::Center,
                          engine::VerticalAlignment v = engine::VerticalAlignment::Middle,
                          engine::Color color = kValueColor);

// A text filled from the localisation when it starts.
engine::TextMesh* AddLabel(engine::SceneObject& o, std::string_view textId, float sizePx, int depth, bool bold,
                           Letters letters, engine::HorizontalAlignment h = engine::HorizontalAlignment::Center,
                           engine::VerticalAlignment v = engine::VerticalAlignment::Middle,
                           engine::Color color = kValueColor);

// The widest the text on `text` may be drawn (pixels at the window's
// authored size); a fitted window shrinks a longer text to it.
// A text as wide as this at most: it wraps onto up to `maxLines` lines
// first, then shrinks (TextWidthLimit).
void LimitWidth(engine::SceneObject& text, float maxWidthPx, int maxLines = 1);

// The window's panel (its size in pixels, centred on `o`).
engine::Sprite* AddPanel(engine::SceneObject& o, engine::Vec2 sizePx, int depth);
// The orange band along the top of a panel of that size.
engine::SceneObject* HeaderBand(engine::SceneObject& parent, engine::Vec2 panelPx, float heightPx, int depth);

// A table row: a faint rounded strip.
engine::SceneObject* RowStrip(engine::SceneObject& parent, std::string_view name, engine::Vec3 at,
                              engine::Vec2 sizePx, int depth);
// The highlighted row of a total: an orange strip with a frame.
engine::SceneObject* HighlightStrip(engine::SceneObject& parent, std::string_view name, engine::Vec3 at,
                                    engine::Vec2 sizePx, int depth);

// The click every window button and switch makes when pressed: an audio
// event that DefineClickEvent sets up.
inline constexpr std::string_view kClickEvent = "ui_click";
void DefineClickEvent(engine::AudioBackend& audio);

// A raised button tinted `tint` with an icon left of its localised label;
// a press calls `operation` on `target` and clicks.
engine::SceneObject* Button(engine::SceneObject& parent, std::string_view name, engine::Vec3 at, engine::Vec2 sizePx,
                            engine::Color tint, std::string_view icon, std::string_view textId, int depth,
                            engine::Component& target, std::string operation);

// An on/off row: icon, localised label, and a switch showing the state; a
// press flips the switch, calls `operation` on `target` and clicks.
engine::ToggleButton* SwitchRow(engine::SceneObject& parent, std::string_view name, engine::Vec3 at,
                                engine::Vec2 sizePx, std::string_view icon, std::string_view textId, int depth,
                                engine::Component& target, std::string operation);

}  // namespace widgets
