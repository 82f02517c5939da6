// The generic shapes every interface needs, drawn in white so a sprite's
// colour tints them: rounded panels, circle, ring, bars, arrows, pause and
// play icons, check mark, cross. Content adds its own icons next to them.
//
// Names (9-slice borders in brackets):
//   "white" [3]              plain square, for backgrounds and lines
//   "panel_r8" [10], "panel_r16" [18], "panel_r32" [34]   rounded panels
//   "panel_shaded_r16" [18]  rounded panel, white at the top fading to grey
//   "frame_r16" [18]         outline of a rounded panel, 4 px wide
//   "bar" [left/right 8]     a 16 px tall capsule for progress bars
//   "circle", "ring", "glow" (soft radial fade)
//   "arrow_left", "arrow_right", "pause", "play", "check", "cross"
#pragma once

namespace engine {

class SpriteAtlasBuilder;

void AddDefaultSprites(SpriteAtlasBuilder& builder);

}  // namespace engine
