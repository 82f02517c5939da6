// The game's own interface pictures, drawn by code into the sprite atlas next
// to the generic shapes: the window panel and its header band, the button
// face, the coin, the league medals and the endless badge, the sunburst
// behind a medal, the music and sound icons with their on/off switch, and
// the retry and garage icons.
//
// Names (9-slice borders in brackets):
//   "window_panel" [34]          dark blue rounded window with a light rim, in colour
//   "window_header" [34 sides and top]  orange band for the top of a window, in colour
//   "button_face" [30]           raised rounded button in greys, tinted by the sprite colour
//   "coin"                       gold coin with a star
//   "race_bronze", "race_silver", "race_gold", "race_platinum", "endless"
//                                medal on a ribbon (160 × 200), in colour
//   "sunburst"                   soft white rays fading outward
//   "icon_music", "icon_sound", "icon_retry", "icon_garage"   white icons
//   "switch_on", "switch_off"    on/off switch (104 × 56), in colour
// The run's display:
//   "hud_dial"                   speed dial face with its scale and the gauges' dark tracks (256), in colour
//   "hud_ring"                   thin white ring (256) whose radial fill draws the gauges' arcs
//   "hud_needle"                 red needle (128 × 16), pivot at 14 % of its length
//   "hud_hub"                    the needle's hub, in colour
//   "hud_nitro_button"           glowing orange button face, in colour
//   "hud_player_marker"          the player's pin on the race progress bar, in colour
//   "icon_flame", "icon_flag"    nitro flame and chequered flag icons
// Tutorial windows:
//   "caja", "caja2", "caja3" [32]  speech boxes: white, warm yellow, light blue, in colour
//   "key_cap" [20]               a keyboard key, in colour
//   "hint_finger", "hint_tap"    a pointing hand (96 × 128, tip at its top left) and tap rings
//   "pad_dpad"                   a controller's direction pad, right arm lit
//   "pad_button"                 a controller's green face button
//
// The loading view has its own small atlas (AddLoadingSprites): "logo_road",
// a road running into the distance under a flame (256 × 160), in colour.
#pragma once

#include "platform/math.h"

// The speed dial's sizes in the run's display (pixels at scale 1). The
// dial's picture has the dark upper halves of the two gauge rings painted
// in, where the display draws the gauges' arcs over it, so the sizes are
// shared.
namespace dial_look {
inline constexpr float kDialPx = 200;
inline constexpr float kNitroArcPx = 196;  // outer ring: the nitro tank
inline constexpr float kComboArcPx = 164;  // inner ring: the combo time
inline constexpr engine::Color kTrackColor = engine::Color(0, 0, 0, 0.45f);
// The ring's middle line and thickness in "hud_ring"'s 256 pixels.
inline constexpr float kRingRadius = 120;
inline constexpr float kRingThickness = 7;
}  // namespace dial_look

namespace engine {
class SceneObject;
class SpriteAtlasBuilder;
}  // namespace engine

// Also adds the garage's pictures (garage_sprites.h): the garage and the run
// draw from one atlas.
void AddInterfaceSprites(engine::SpriteAtlasBuilder& builder);
void AddLoadingSprites(engine::SpriteAtlasBuilder& builder);
