// Sprite canvas: shape distance functions, paints and anti-aliased filling.
#include "platform/ui/sprite_canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    float len2 = Dot(ba, ba);
    float h = len2 > 0 ? Clamp01(Dot(pa, ba) / len2) : 0;
    return (pa - ba * h).Length();
}
}  // namespace

namespace shapes {

Shape RoundedRect(Vec2 min, Vec2 max, float radius) {
    Vec2 centre = (min + max) * 0.5f;
    Vec2 half = (max - min) * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    return [=](Vec2 p) {
        float qx = std::fabs(p.x - centre.x) - half.x + radius;
        float qy = std::fabs(p.y - centre.y) - half.y + radius;
        float outside = Vec2(std::max(qx, 0.0f), std::max(qy, 0.0f)).Length();
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Shape Circle(Vec2 centre, float radius) {
    return [=](Vec2 p) { return (p - centre).Length() - radius; };
}

Shape Ring(Vec2 centre, float radius, float thickness) {
    return [=](Vec2 p) { return std::fabs((p - centre).Length() - radius) - thickness * 0.5f; };
}

Shape Segment(Vec2 a, Vec2 b, float halfWidth) {
    return [=](Vec2 p) { return SegmentDistance(p, a, b) - halfWidth; };
}

Shape Polygon(std::vector<Vec2> points) {
    return [pts = std::move(points)](Vec2 p) {
        if (pts.size() < 3) return std::numeric_limits<float>::max();
        float best = std::numeric_limits<float>::max();
        bool inside = false;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            Vec2 a = pts[j], b = pts[i];
            best = std::min(best, SegmentDistance(p, a, b));
            // Even-odd crossing test along +x.
            if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
        }
        return inside ? -best : best;
    };
}

Shape Polyline(std::vector<Vec2> points, float halfWidth) {
    return [pts = std::move(points), halfWidth](Vec2 p) {
        float best = std::numeric_limits<float>::max();
        for (std::size_t i = 1; i < pts.size(); ++i) best = std::min(best, SegmentDistance(p, pts[i - 1], pts[i]));
        if (pts.size() == 1) best = (p - pts[0]).Length();
        return best - halfWidth;
    };
}

Shape Union(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

Shape Intersection(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

Shape Subtract(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), -b(p)); };
}

Shape Grow(Shape s, float pixels) {
    return [s = std::move(s), pixels](Vec2 p) { return s(p) - pixels; };
}

Shape Outline(Shape s, float width) {
    return [s = std::move(s), width](Vec2 p) { return std::fabs(s(p)) - width * 0.5f; };
}

Shape Translate(Shape s, Vec2 offset) {
    return [s = std::move(s), offset](Vec2 p) { return s(p - offset); };
}

}  // namespace shapes

namespace paints {

Paint Solid(Color c) {
    return [c](Vec2) { return c; };
}

Paint VerticalGradient(float y0, Color bottom, float y1, Color top) {
    return [=](Vec2 p) { return Lerp(bottom, top, y1 != y0 ? Clamp01((p.y - y0) / (y1 - y0)) : 0.0f); };
}

Paint HorizontalGradient(float x0, Color left, float x1, Color right) {
    return [=](Vec2 p) { return Lerp(left, right, x1 != x0 ? Clamp01((p.x - x0) / (x1 - x0)) : 0.0f); };
}

Paint RadialGradient(Vec2 centre, float radius, Color inner, Color outer) {
    return [=](Vec2 p) { return Lerp(inner, outer, radius > 0 ? Clamp01((p - centre).Length() / radius) : 1.0f); };
}

}  // namespace paints

SpriteCanvas::SpriteCanvas(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * height_, Color::Clear()) {}

Color SpriteCanvas::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void SpriteCanvas::Set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void SpriteCanvas::Clear(Color c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void SpriteCanvas::Blend(int x, int y, Color src, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float a = Clamp01(src.a * coverage);
    if (a <= 0) return;
    Color& dst = pixels_[static_cast<std::size_t>(y) * width_ + x];
    // Straight-alpha "over".
    float outA = a + dst.a * (1 - a);
    if (outA <= 0) {
        dst = Color::Clear();
        return;
    }
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
    dst = Color(mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA);
}

// Every shape above is a distance function that changes by at most one pixel
// per pixel moved (min, max, abs, negation and shifting keep that), so one
// distance at a block's centre tells whether the whole block lies outside the
// shape's edge, wholly inside it, or needs looking at pixel by pixel. Sprites
// are mostly empty around each shape, so this skips nearly all of the
// distance evaluations a pixel-by-pixel fill would make, and paints exactly
// the same pixels (a small margin covers rounding in the distances).
void SpriteCanvas::FillBlock(const Shape& shape, const Paint& paint, int x0, int y0, int x1, int y1) {
    constexpr int kPixelBlock = 2;  // blocks this small are filled pixel by pixel
    constexpr float kRounding = 0.01f;
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    if (w > kPixelBlock || h > kPixelBlock) {
        Vec2 centre(x0 + w * 0.5f, y0 + h * 0.5f);
        // The farthest pixel centre from the block's centre.
        float reach = Vec2((w - 1) * 0.5f, (h - 1) * 0.5f).Length() + kRounding;
        float d = shape(centre);
        if (d - reach >= 0.5f) return;  // no pixel reaches the edge's smoothing
        if (d + reach <= -0.5f) {       // every pixel fully covered
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) Blend(x, y, paint(Vec2(x + 0.5f, y + 0.5f)), 1.0f);
            return;
        }
        int xm = x0 + w / 2, ym = y0 + h / 2;
        if (w <= kPixelBlock) xm = x1;
        if (h <= kPixelBlock) ym = y1;
        FillBlock(shape, paint, x0, y0, xm, ym);
        FillBlock(shape, paint, xm, y0, x1, ym);
        FillBlock(shape, paint, x0, ym, xm, y1);
        FillBlock(shape, paint, xm, ym, x1, y1);
        return;
    }
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Vec2 p(x + 0.5f, y + 0.5f);
            // Coverage falls from 1 to 0 across one pixel centred on the edge.
            float coverage = Clamp01(0.5f - shape(p));
            if (coverage > 0) Blend(x, y, paint(p), coverage);
        }
}

void SpriteCanvas::Fill(const Shape& shape, const Paint& paint) { FillBlock(shape, paint, 0, 0, width_, height_); }

void SpriteCanvas::Fill(const Shape& shape, Color color) { Fill(shape, paints::Solid(color)); }

}  // namespace engine
