// The garage's own interface pictures, drawn by code into the garage's
// sprite atlas next to the generic shapes and the game's windows:
//   "icon_paint", "icon_wheel", "icon_upgrade", "icon_settings", "icon_back",
//   "icon_info", "icon_lock", "icon_speed", "icon_handling"   white icons (64)
//   "swatch"           round paint swatch, white, tinted by the sprite colour (96)
//   "swatch_ring"      the selection ring around a swatch (96)
//   "rims_1" to "rims_10"   the ten rims designs seen from the side (128), in colour
//   "upgr_1", "upgr_2", "upgr_3"   an upgrade cell: bought, can be bought, beyond the car (24 × 40)
//   "1", "2", "3", "4"     best-place badges of the leagues: gold, silver, bronze, none (64)
//   "badge_chase"      the police chase's badge, a red and blue light (160 × 200), in colour
//   "focus_ring" [22]  the keyboard focus frame, 9-sliced
//   "saving"           a ring of dots that turns while the profile is written (64)
//   "turntable_glow"   soft light pool for the showroom floor (256)
#pragma once

namespace engine {
class SpriteAtlasBuilder;
}

void AddGarageSprites(engine::SpriteAtlasBuilder& builder);
