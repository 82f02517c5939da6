// Quads of 2D items: the rectangles a sprite or a text is made of, in the
// object's local units (100 pixels per unit), and writing them into a mesh
// without reallocating once its arrays are large enough.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace engine {

// Makes room for at least `needed` elements, with as much again to spare
// when it has to grow: a label that gets a digit longer now and then (a
// distance, a clock) or a gauge that fills further then finds the room
// already there instead of allocating during a run.
template <class T>
void ReserveAhead(std::vector<T>& v, std::size_t needed) {
    if (v.capacity() < needed) v.reserve(needed < 8 ? 16 : 2 * needed);
}

struct Mesh;
struct SpriteDef;

struct UIQuad {
    Vec2 min, max;      // local units
    Vec2 uvMin, uvMax;  // texture coordinates at min and max
    Color color = Color::White();
};

struct UIRect {
    Vec2 min, max;
    Vec2 Size() const { return max - min; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

enum class SpriteMode : std::uint8_t {
    Plain,   // the sprite's rectangle stretched to its size
    Sliced,  // 9-sliced: borders keep their pixel size, the middle stretches
};

enum class FillDirection : std::uint8_t {
    Horizontal,  // from the left (reversed: from the right)
    Vertical,    // from the bottom (reversed: from the top)
    Radial,      // a sector from the origin angle, clockwise (reversed: counter-clockwise); drawn plain
};

// What a sprite looks like, apart from its colour.
struct SpriteShape {
    SpriteMode mode = SpriteMode::Plain;
    // Size in pixels before scaling; zero takes the sprite's own size.
    Vec2 dimensions{0, 0};
    Vec2 scale{1, 1};     // negative mirrors
    Vec2 pivot{0.5f, 0.5f};  // fraction of the size that sits at the object's origin
    // Clipping: the part of the sprite drawn, 0..1, from the left (bottom)
    // or, reversed, from the right (top).
    float fillAmount = 1;
    FillDirection fillDirection = FillDirection::Horizontal;
    bool fillReversed = false;
    // Radial fill: where the sector starts, degrees clockwise from the top.
    float fillOriginDegrees = 0;
};

// A corner of a triangle of a radial fill.
struct UIVertex {
    Vec2 position;  // local units
    Vec2 uv;
};

// Whether the sprite is drawn as triangles of a radial fill (a radial
// fill below 1) rather than quads.
bool IsRadialFill(const SpriteShape& shape);

// The sprite's size in pixels with its scale applied (signs kept).
Vec2 SpriteDrawnSize(const SpriteDef& def, const SpriteShape& shape);
// The rectangle a sprite covers unclipped, in local units.
UIRect SpriteBounds(const SpriteDef& def, const SpriteShape& shape);
// Appends the quads of a sprite. With a coverage level (see
// SpriteCoverageLevel) and an atlas that measured its coverage, the quads
// leave out what is transparent at that size; -1 draws every rectangle
// whole. Either way the same pixels show the same picture.
void BuildSpriteQuads(const SpriteDef& def, const SpriteShape& shape, Color color, std::vector<UIQuad>& out,
                      int coverageLevel = -1);
// The coverage level for a sprite drawn at `screenScale` (screen pixels
// per pixel of its own layout, along x and y, on a view that neither turns
// nor tilts it), or -1 when it is shrunk too far to leave anything out or
// its atlas has no coverage.
int SpriteCoverageLevel(const SpriteDef& def, const SpriteShape& shape, Vec2 screenScale);
// The same from the most texels any part of a sprite packs into one screen pixel.
int CoverageLevel(float texelsPerPixel);

// A full circle takes at most five triangles: one per stretch from corner
// to corner, and the stretch where the circle closes.
inline constexpr std::size_t kFullRadialFillVertices = 15;
// Appends the triangles (three vertices each) of a radial fill; with a
// coverage level, only their parts over what shows (as BuildSpriteQuads).
void BuildRadialFill(const SpriteDef& def, const SpriteShape& shape, std::vector<UIVertex>& out,
                     int coverageLevel = -1);
// The most vertices a radial fill of this sprite and level takes at any
// fill amount (`scratch` is used to work it out), so a filling gauge can
// have its room from the start.
std::size_t RadialFillVertexBound(const SpriteDef& def, const SpriteShape& shape, int coverageLevel,
                                  std::vector<UIVertex>& scratch);
// Makes room in a mesh for that many triangle vertices.
void ReserveTriangles(Mesh& mesh, std::size_t vertices);

// Rewrites `mesh` with the quads at local z 0, facing the 2D camera.
void WriteQuads(Mesh& mesh, const std::vector<UIQuad>& quads);
// Rewrites only the vertex colours (same quad count as the last write).
void WriteQuadColors(Mesh& mesh, const std::vector<UIQuad>& quads);
// Rewrites `mesh` with triangles in one colour.
void WriteTriangles(Mesh& mesh, const std::vector<UIVertex>& vertices, Color color);
// Sets every vertex colour.
void WriteUniformColor(Mesh& mesh, Color color);

}  // namespace engine
