// Drawing sprites by code: a small canvas with anti-aliased shapes given as
// signed distance functions (negative inside, in pixels) and paints
// (solid colours, gradients). Content draws its panels and icons with it
// when it builds the sprite atlas at start-up.
//
//   canvas.Fill(shapes::RoundedRect({2, 2}, {62, 62}, 12), Color::White());
//   canvas.Fill(shapes::Segment({16, 32}, {48, 32}, 4), paints::VerticalGradient(0, top, 64, bottom));
#pragma once

#include <functional>
#include <vector>

#include "platform/math.h"

namespace engine {

// Signed distance to a shape's edge in pixels: negative inside. A shape's
// distance changes by at most one pixel per pixel moved (true of every shape
// below and of their combinations); filling relies on that to skip the empty
// parts of a sprite.
using Shape = std::function<float(Vec2)>;
// Colour of a paint at a point.
using Paint = std::function<Color(Vec2)>;

namespace shapes {
// Axis-aligned rectangle from `min` to `max` with rounded corners.
Shape RoundedRect(Vec2 min, Vec2 max, float radius);
Shape Circle(Vec2 centre, float radius);
// A ring centred on the circle of `radius`, `thickness` wide.
Shape Ring(Vec2 centre, float radius, float thickness);
// A stroke from a to b with round ends, `halfWidth` on each side.
Shape Segment(Vec2 a, Vec2 b, float halfWidth);
// A closed polygon (any winding; self-crossings fill by the even-odd rule).
Shape Polygon(std::vector<Vec2> points);
// A polygon stroked along its points (open), round joins.
Shape Polyline(std::vector<Vec2> points, float halfWidth);
Shape Union(Shape a, Shape b);
Shape Intersection(Shape a, Shape b);
// `a` with `b` cut out.
Shape Subtract(Shape a, Shape b);
// Grows (positive) or shrinks (negative) a shape.
Shape Grow(Shape s, float pixels);
// The outline of a shape, `width` wide, centred on its edge.
Shape Outline(Shape s, float width);
Shape Translate(Shape s, Vec2 offset);
}  // namespace shapes

namespace paints {
Paint Solid(Color c);
// From `bottom` at y0 to `top` at y1.
Paint VerticalGradient(float y0, Color bottom, float y1, Color top);
// From `left` at x0 to `right` at x1.
Paint HorizontalGradient(float x0, Color left, float x1, Color right);
// From `inner` at the centre to `outer` at `radius` and beyond.
Paint RadialGradient(Vec2 centre, float radius, Color inner, Color outer);
}  // namespace paints

// Pixels of one sprite, y up, colours with straight alpha. Pixel (x, y)
// covers the square from (x, y) to (x + 1, y + 1).
class SpriteCanvas {
public:
    SpriteCanvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Vec2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    Vec2 Centre() const { return Size() * 0.5f; }

    Color Get(int x, int y) const;
    void Set(int x, int y, Color c);
    void Clear(Color c = Color::Clear());
    // Paints over what is there where the shape covers, its edge smoothed
    // over one pixel.
    void Fill(const Shape& shape, const Paint& paint);
    void Fill(const Shape& shape, Color color);
    // Blends a colour over one pixel with a coverage of 0..1.
    void Blend(int x, int y, Color c, float coverage);

    const std::vector<Color>& Pixels() const { return pixels_; }

private:
    // Fills the pixels from (x0, y0) up to (x1, y1), splitting the block
    // where the shape's edge may run through it.
    void FillBlock(const Shape& shape, const Paint& paint, int x0, int y0, int x1, int y1);

    int width_, height_;
    std::vector<Color> pixels_;
};

}  // namespace engine
