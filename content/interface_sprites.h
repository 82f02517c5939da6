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
#pragma once

namespace engine {
class SpriteAtlasBuilder;
}

void AddInterfaceSprites(engine::SpriteAtlasBuilder& builder);
