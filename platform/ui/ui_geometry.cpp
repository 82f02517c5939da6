// Quads of 2D items: sprite geometry (plain, 9-sliced, clipped) and mesh writing.
#include "platform/ui/ui_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/ui_camera.h"

namespace engine {

Vec2 SpriteDrawnSize(const SpriteDef& def, const SpriteShape& shape) {
    Vec2 base = shape.dimensions;
    if (base.x == 0) base.x = static_cast<float>(def.rect.width);
    if (base.y == 0) base.y = static_cast<float>(def.rect.height);
    return {base.x * shape.scale.x, base.y * shape.scale.y};
}

UIRect SpriteBounds(const SpriteDef& def, const SpriteShape& shape) {
    Vec2 size = SpriteDrawnSize(def, shape) / kUIPixelsPerUnit;
    // Mirroring flips the rectangle about the object's origin.
    float x0 = -shape.pivot.x * size.x, x1 = x0 + size.x;
    float y0 = -shape.pivot.y * size.y, y1 = y0 + size.y;
    return {{std::min(x0, x1), std::min(y0, y1)}, {std::max(x0, x1), std::max(y0, y1)}};
}

namespace {
// Clips a quad to [lo, hi] along one axis, keeping its texture mapping.
bool ClipQuad(UIQuad& q, bool vertical, float lo, float hi) {
    float& a = vertical ? q.min.y : q.min.x;
    float& b = vertical ? q.max.y : q.max.x;
    float& ua = vertical ? q.uvMin.y : q.uvMin.x;
    float& ub = vertical ? q.uvMax.y : q.uvMax.x;
    float na = std::max(a, lo), nb = std::min(b, hi);
    if (nb <= na) return false;
    float span = b - a;
    float nua = ua + (ub - ua) * (na - a) / span;
    float nub = ua + (ub - ua) * (nb - a) / span;
    a = na, b = nb, ua = nua, ub = nub;
    return true;
}
}  // namespace

int CoverageLevel(float texelsPerPixel) {
    if (!(texelsPerPixel > 0) || !std::isfinite(texelsPerPixel)) return -1;
    // A little slack, so that a pulse or a one-frame-late scale does not
    // reach past the margin chosen.
    const float lambda = std::log2(texelsPerPixel) + 0.15f;
    const int level = lambda <= 0 ? 0 : static_cast<int>(std::ceil(lambda));
    return level < SpriteCoverage::kLevels ? level : -1;
}

namespace {
float TexelsPerPixel(float texels, float units, float screenScale) {
    const float pixels = units * kUIPixelsPerUnit * screenScale;
    return texels > 0 && pixels > 0 ? texels / pixels : 0.0f;
}

// The borders in units after they shrank to fit the size (x: left and
// right, y: bottom and top).
void SlicedBorders(const SpriteDef& def, Vec2 size, float& l, float& r, float& b, float& t) {
    l = def.border.left / kUIPixelsPerUnit, r = def.border.right / kUIPixelsPerUnit;
    b = def.border.bottom / kUIPixelsPerUnit, t = def.border.top / kUIPixelsPerUnit;
    if (l + r > size.x) {
        float k = size.x / (l + r);
        l *= k, r *= k;
    }
    if (b + t > size.y) {
        float k = size.y / (b + t);
        b *= k, t *= k;
    }
}
}  // namespace

int SpriteCoverageLevel(const SpriteDef& def, const SpriteShape& shape, Vec2 screenScale) {
    if (!def.coverage || !(screenScale.x > 0) || !(screenScale.y > 0)) return -1;
    const Vec2 signedSize = SpriteDrawnSize(def, shape);
    const Vec2 size(std::fabs(signedSize.x) / kUIPixelsPerUnit, std::fabs(signedSize.y) / kUIPixelsPerUnit);
    if (size.x <= 0 || size.y <= 0) return -1;
    const float w = static_cast<float>(def.rect.width), h = static_cast<float>(def.rect.height);
    if (shape.mode != SpriteMode::Sliced || def.border.IsZero())
        return CoverageLevel(std::max(TexelsPerPixel(w, size.x, screenScale.x), TexelsPerPixel(h, size.y, screenScale.y)));
    // Each part of a 9-slice is stretched or squeezed on its own.
    float l, r, b, t;
    SlicedBorders(def, size, l, r, b, t);
    const float texelsX[3] = {def.border.left, w - def.border.left - def.border.right, def.border.right};
    const float unitsX[3] = {l, size.x - l - r, r};
    const float texelsY[3] = {def.border.bottom, h - def.border.bottom - def.border.top, def.border.top};
    const float unitsY[3] = {b, size.y - b - t, t};
    float most = 0;
    for (int k = 0; k < 3; ++k) {
        most = std::max(most, TexelsPerPixel(texelsX[k], unitsX[k], screenScale.x));
        most = std::max(most, TexelsPerPixel(texelsY[k], unitsY[k], screenScale.y));
    }
    return CoverageLevel(most);
}

void BuildSpriteQuads(const SpriteDef& def, const SpriteShape& shape, Color color, std::vector<UIQuad>& out,
                      int coverageLevel) {
    if (!def.coverage) coverageLevel = -1;
    Vec2 signedSize = SpriteDrawnSize(def, shape);
    float sx = signedSize.x < 0 ? -1.0f : 1.0f, sy = signedSize.y < 0 ? -1.0f : 1.0f;
    // Geometry is laid out unmirrored, then mirrored about the origin.
    Vec2 size(std::fabs(signedSize.x) / kUIPixelsPerUnit, std::fabs(signedSize.y) / kUIPixelsPerUnit);
    if (size.x <= 0 || size.y <= 0) return;
    float x0 = -shape.pivot.x * size.x, y0 = -shape.pivot.y * size.y;
    float x1 = x0 + size.x, y1 = y0 + size.y;
    float fill = Clamp01(shape.fillAmount);
    if (fill <= 0) return;

    std::size_t first = out.size();
    // Room for the most this sprite can add, at once: a trimmed sprite's
    // pieces would otherwise grow the list a few times when it first shows.
    const std::size_t parts = shape.mode == SpriteMode::Sliced && !def.border.IsZero() ? 9 : 1;
    const bool trims = coverageLevel >= 0 && def.coverage->trims[static_cast<std::size_t>(coverageLevel)];
    const std::size_t pieces = trims ? def.coverage->rects[static_cast<std::size_t>(coverageLevel)].size() : 1;
    if (out.capacity() < first + parts * pieces) out.reserve(first + parts * pieces);
    if (shape.mode == SpriteMode::Sliced && !def.border.IsZero()) {
        // Borders in units and in texture coordinates; borders wider than
        // the sprite shrink together so the corners meet in the middle.
        float l, r, b, t;
        SlicedBorders(def, size, l, r, b, t);
        float du = (def.uvMax.x - def.uvMin.x) / std::max(1, def.rect.width);
        float dv = (def.uvMax.y - def.uvMin.y) / std::max(1, def.rect.height);
        const float xs[4] = {x0, x0 + l, x1 - r, x1};
        const float ys[4] = {y0, y0 + b, y1 - t, y1};
        const float us[4] = {def.uvMin.x, def.uvMin.x + def.border.left * du, def.uvMax.x - def.border.right * du,
                             def.uvMax.x};
        const float vs[4] = {def.uvMin.y, def.uvMin.y + def.border.bottom * dv, def.uvMax.y - def.border.top * dv,
                             def.uvMax.y};
        const bool trim = coverageLevel >= 0 && def.coverage->trims[static_cast<std::size_t>(coverageLevel)];
        const float w = static_cast<float>(def.rect.width), h = static_cast<float>(def.rect.height);
        // The parts' edges in the sprite's texels.
        const float txs[4] = {0, def.border.left, w - def.border.right, w};
        const float tys[4] = {0, def.border.bottom, h - def.border.top, h};
        // A texel boundary inside a part, mapped through that part's stretch;
        // the part's own edges map exactly, so neighbours meet.
        auto map = [](float texel, const float* t, const float* to, int k) {
            if (texel <= t[k]) return to[k];
            if (texel >= t[k + 1]) return to[k + 1];
            return to[k] + (to[k + 1] - to[k]) * ((texel - t[k]) / (t[k + 1] - t[k]));
        };
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
                if (!trim) {
                    out.push_back({{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]},
                                   {us[col + 1], vs[row + 1]}, color});
                    continue;
                }
                // Only what shows of the part (nothing of a frame's middle).
                for (const SpriteCoverage::TexelRect& shows : def.coverage->rects[static_cast<std::size_t>(coverageLevel)]) {
                    const float left = std::max(static_cast<float>(shows.x0), txs[col]);
                    const float right = std::min(static_cast<float>(shows.x1), txs[col + 1]);
                    const float bottom = std::max(static_cast<float>(shows.y0), tys[row]);
                    const float top = std::min(static_cast<float>(shows.y1), tys[row + 1]);
                    if (right <= left || top <= bottom) continue;
                    out.push_back({{map(left, txs, xs, col), map(bottom, tys, ys, row)},
                                   {map(right, txs, xs, col), map(top, tys, ys, row)},
                                   {map(left, txs, us, col), map(bottom, tys, vs, row)},
                                   {map(right, txs, us, col), map(top, tys, vs, row)},
                                   color});
                }
            }
    } else {
        if (coverageLevel >= 0 && def.coverage->trims[static_cast<std::size_t>(coverageLevel)]) {
            // Only the rectangles that show; a texel boundary maps to the
            // same place and texture coordinate in every rectangle, so
            // neighbours meet without a gap or an overlap.
            const float w = static_cast<float>(def.rect.width), h = static_cast<float>(def.rect.height);
            auto x = [&](int texel) { return texel == def.rect.width ? x1 : x0 + size.x * (static_cast<float>(texel) / w); };
            auto y = [&](int texel) { return texel == def.rect.height ? y1 : y0 + size.y * (static_cast<float>(texel) / h); };
            auto u = [&](int texel) {
                return texel == def.rect.width ? def.uvMax.x
                                               : def.uvMin.x + (def.uvMax.x - def.uvMin.x) * (static_cast<float>(texel) / w);
            };
            auto v = [&](int texel) {
                return texel == def.rect.height ? def.uvMax.y
                                                : def.uvMin.y + (def.uvMax.y - def.uvMin.y) * (static_cast<float>(texel) / h);
            };
            for (const SpriteCoverage::TexelRect& r : def.coverage->rects[static_cast<std::size_t>(coverageLevel)])
                out.push_back({{x(r.x0), y(r.y0)}, {x(r.x1), y(r.y1)}, {u(r.x0), v(r.y0)}, {u(r.x1), v(r.y1)}, color});
        } else {
            out.push_back({{x0, y0}, {x1, y1}, def.uvMin, def.uvMax, color});
        }
    }

    if (fill < 1 && shape.fillDirection != FillDirection::Radial) {
        bool vertical = shape.fillDirection == FillDirection::Vertical;
        float lo = vertical ? y0 : x0, hi = vertical ? y1 : x1;
        float keep = (hi - lo) * fill;
        float clipLo = shape.fillReversed ? hi - keep : lo;
        float clipHi = shape.fillReversed ? hi : lo + keep;
        std::size_t w = first;
        for (std::size_t i = first; i < out.size(); ++i) {
            UIQuad q = out[i];
            if (ClipQuad(q, vertical, clipLo, clipHi)) out[w++] = q;
        }
        out.resize(w);
    }
    if (sx < 0 || sy < 0)
        for (std::size_t i = first; i < out.size(); ++i) {
            UIQuad& q = out[i];
            // Mirroring swaps the corners; the texture mapping swaps with them.
            if (sx < 0) {
                float a = -q.max.x, b = -q.min.x;
                q.min.x = a, q.max.x = b;
                std::swap(q.uvMin.x, q.uvMax.x);
            }
            if (sy < 0) {
                float a = -q.max.y, b = -q.min.y;
                q.min.y = a, q.max.y = b;
                std::swap(q.uvMin.y, q.uvMax.y);
            }
        }
}

bool IsRadialFill(const SpriteShape& shape) {
    return shape.fillDirection == FillDirection::Radial && shape.fillAmount < 1;
}

namespace {
// A convex polygon: a triangle cut by up to four axis-aligned lines.
struct ClipPolygon {
    std::array<Vec2, 8> points;
    int count = 0;
};

// Keeps the part of `poly` on one side of the line x = value (axis 0) or
// y = value (axis 1). A crossing point is worked out from the edge's ends
// in one fixed order, so an edge shared by two pieces is cut at exactly the
// same point in both.
void ClipToAxis(ClipPolygon& poly, int axis, float value, bool keepGreater) {
    ClipPolygon kept;
    auto inside = [&](Vec2 p) {
        const float v = axis == 0 ? p.x : p.y;
        return keepGreater ? v >= value : v <= value;
    };
    for (int i = 0; i < poly.count; ++i) {
        Vec2 p = poly.points[static_cast<std::size_t>(i)];
        Vec2 q = poly.points[static_cast<std::size_t>((i + 1) % poly.count)];
        const bool inP = inside(p), inQ = inside(q);
        if (inP) kept.points[static_cast<std::size_t>(kept.count++)] = p;
        if (inP != inQ) {
            if (q.x < p.x || (q.x == p.x && q.y < p.y)) std::swap(p, q);
            Vec2 cut;
            if (axis == 0) {
                cut = {value, p.y + (q.y - p.y) * ((value - p.x) / (q.x - p.x))};
            } else {
                cut = {p.x + (q.x - p.x) * ((value - p.y) / (q.y - p.y)), value};
            }
            kept.points[static_cast<std::size_t>(kept.count++)] = cut;
        }
    }
    poly = kept;
}
}  // namespace

void BuildRadialFill(const SpriteDef& def, const SpriteShape& shape, std::vector<UIVertex>& out, int coverageLevel) {
    if (!def.coverage || (coverageLevel >= 0 && !def.coverage->trims[static_cast<std::size_t>(coverageLevel)]))
        coverageLevel = -1;
    Vec2 signedSize = SpriteDrawnSize(def, shape);
    Vec2 size(std::fabs(signedSize.x) / kUIPixelsPerUnit, std::fabs(signedSize.y) / kUIPixelsPerUnit);
    float fill = Clamp01(shape.fillAmount);
    if (size.x <= 0 || size.y <= 0 || fill <= 0) return;
    const float x0 = -shape.pivot.x * size.x, y0 = -shape.pivot.y * size.y;
    const float x1 = x0 + size.x, y1 = y0 + size.y;
    const Vec2 c((x0 + x1) * 0.5f, (y0 + y1) * 0.5f);
    const float sx = signedSize.x < 0 ? -1.0f : 1.0f, sy = signedSize.y < 0 ? -1.0f : 1.0f;

    // Angles in degrees clockwise from the top; the sector runs from `from` to `to`.
    float from = shape.fillOriginDegrees, to = from + fill * 360;
    if (shape.fillReversed) from -= fill * 360, to -= fill * 360;
    // Where the ray from the centre at angle a leaves the rectangle.
    auto edge = [&](float a) {
        Vec2 d(std::sin(a * kDegToRad), std::cos(a * kDegToRad));
        float t = 1e30f;
        if (d.x > 1e-7f) t = std::min(t, (x1 - c.x) / d.x);
        if (d.x < -1e-7f) t = std::min(t, (x0 - c.x) / d.x);
        if (d.y > 1e-7f) t = std::min(t, (y1 - c.y) / d.y);
        if (d.y < -1e-7f) t = std::min(t, (y0 - c.y) / d.y);
        return c + d * t;
    };
    // The sprite's texel boundaries in local units, as plain quads place them.
    auto texelX = [&](int texel) {
        return texel >= def.rect.width ? x1 : x0 + size.x * (static_cast<float>(texel) / static_cast<float>(def.rect.width));
    };
    auto texelY = [&](int texel) {
        return texel >= def.rect.height ? y1
                                        : y0 + size.y * (static_cast<float>(texel) / static_cast<float>(def.rect.height));
    };
    auto vertex = [&](Vec2 p) {
        Vec2 uv(def.uvMin.x + (p.x - x0) / size.x * (def.uvMax.x - def.uvMin.x),
                def.uvMin.y + (p.y - y0) / size.y * (def.uvMax.y - def.uvMin.y));
        return UIVertex{{p.x * sx, p.y * sy}, uv};
    };
    // Between two corners the ray stays on one edge, so one triangle per
    // stretch from corner to corner is exact.
    float corners[4];
    const Vec2 cornerPoints[4] = {{x1, y1}, {x1, y0}, {x0, y0}, {x0, y1}};
    for (int k = 0; k < 4; ++k) {
        Vec2 d = cornerPoints[k] - c;
        corners[k] = std::atan2(d.x, d.y) * kRadToDeg;
    }
    float a = from;
    while (a < to) {
        // The next corner angle after a (corners repeat every 360 degrees).
        float next = to;
        for (float corner : corners) {
            float k = std::floor((a - corner) / 360.0f) + 1;
            float candidate = corner + k * 360.0f;
            if (candidate <= a + 1e-4f) candidate += 360.0f;
            next = std::min(next, candidate);
        }
        const Vec2 ea = edge(a), en = edge(next);
        if (coverageLevel < 0) {
            out.push_back(vertex(c));
            out.push_back(vertex(ea));
            out.push_back(vertex(en));
        } else {
            // Only the parts of the sector triangle over what shows.
            for (const SpriteCoverage::TexelRect& r : def.coverage->rects[static_cast<std::size_t>(coverageLevel)]) {
                ClipPolygon poly;
                poly.points[0] = c, poly.points[1] = ea, poly.points[2] = en;
                poly.count = 3;
                ClipToAxis(poly, 0, texelX(r.x0), true);
                if (poly.count >= 3) ClipToAxis(poly, 0, texelX(r.x1), false);
                if (poly.count >= 3) ClipToAxis(poly, 1, texelY(r.y0), true);
                if (poly.count >= 3) ClipToAxis(poly, 1, texelY(r.y1), false);
                for (int k = 1; k + 1 < poly.count; ++k) {
                    out.push_back(vertex(poly.points[0]));
                    out.push_back(vertex(poly.points[static_cast<std::size_t>(k)]));
                    out.push_back(vertex(poly.points[static_cast<std::size_t>(k + 1)]));
                }
            }
        }
        a = next;
    }
}

std::size_t RadialFillVertexBound(const SpriteDef& def, const SpriteShape& shape, int coverageLevel,
                                  std::vector<UIVertex>& scratch) {
    if (!def.coverage || coverageLevel < 0) return kFullRadialFillVertices;
    // The whole circle, plus what the sector's cut edge may add: it splits
    // a piece in two at most once per rectangle.
    SpriteShape full = shape;
    full.fillAmount = 1;
    scratch.clear();
    BuildRadialFill(def, full, scratch, coverageLevel);
    return scratch.size() + 6 * def.coverage->rects[static_cast<std::size_t>(coverageLevel)].size() +
           kFullRadialFillVertices;
}

void ReserveTriangles(Mesh& mesh, std::size_t vertices) {
    ReserveAhead(mesh.positions, vertices);
    ReserveAhead(mesh.normals, vertices);
    ReserveAhead(mesh.colors, vertices);
    ReserveAhead(mesh.uv0, vertices);
    ReserveAhead(mesh.indices, vertices);
}

void WriteTriangles(Mesh& mesh, const std::vector<UIVertex>& vertices, Color color) {
    std::size_t n = vertices.size() - vertices.size() % 3;
    ReserveAhead(mesh.positions, n);
    ReserveAhead(mesh.normals, n);
    ReserveAhead(mesh.colors, n);
    ReserveAhead(mesh.uv0, n);
    ReserveAhead(mesh.indices, n);
    mesh.positions.resize(n);
    mesh.normals.resize(n);
    mesh.colors.resize(n);
    mesh.uv0.resize(n);
    mesh.indices.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        mesh.positions[i] = {vertices[i].position.x, vertices[i].position.y, 0};
        mesh.uv0[i] = vertices[i].uv;
        mesh.normals[i] = {0, 0, -1};
        mesh.colors[i] = color;
        mesh.indices[i] = static_cast<std::uint32_t>(i);
    }
    mesh.MarkChanged();
}

void WriteUniformColor(Mesh& mesh, Color color) {
    std::fill(mesh.colors.begin(), mesh.colors.end(), color);
    mesh.MarkChanged();
}

void WriteQuads(Mesh& mesh, const std::vector<UIQuad>& quads) {
    std::size_t n = quads.size();
    ReserveAhead(mesh.positions, n * 4);
    ReserveAhead(mesh.normals, n * 4);
    ReserveAhead(mesh.colors, n * 4);
    ReserveAhead(mesh.uv0, n * 4);
    ReserveAhead(mesh.indices, n * 6);
    mesh.positions.resize(n * 4);
    mesh.normals.resize(n * 4);
    mesh.colors.resize(n * 4);
    mesh.uv0.resize(n * 4);
    mesh.indices.resize(n * 6);
    for (std::size_t i = 0; i < n; ++i) {
        const UIQuad& q = quads[i];
        std::size_t v = i * 4;
        // Corners in clockwise order seen from the camera (looking along +z).
        mesh.positions[v + 0] = {q.min.x, q.min.y, 0};
        mesh.positions[v + 1] = {q.min.x, q.max.y, 0};
        mesh.positions[v + 2] = {q.max.x, q.max.y, 0};
        mesh.positions[v + 3] = {q.max.x, q.min.y, 0};
        mesh.uv0[v + 0] = {q.uvMin.x, q.uvMin.y};
        mesh.uv0[v + 1] = {q.uvMin.x, q.uvMax.y};
        mesh.uv0[v + 2] = {q.uvMax.x, q.uvMax.y};
        mesh.uv0[v + 3] = {q.uvMax.x, q.uvMin.y};
        for (int k = 0; k < 4; ++k) {
            mesh.normals[v + k] = {0, 0, -1};
            mesh.colors[v + k] = q.color;
        }
        auto base = static_cast<std::uint32_t>(v);
        std::uint32_t* idx = &mesh.indices[i * 6];
        idx[0] = base, idx[1] = base + 1, idx[2] = base + 2;
        idx[3] = base, idx[4] = base + 2, idx[5] = base + 3;
    }
    mesh.MarkChanged();
}

void WriteQuadColors(Mesh& mesh, const std::vector<UIQuad>& quads) {
    if (mesh.colors.size() != quads.size() * 4) {
        WriteQuads(mesh, quads);
        return;
    }
    for (std::size_t i = 0; i < quads.size(); ++i)
        for (int k = 0; k < 4; ++k) mesh.colors[i * 4 + k] = quads[i].color;
    mesh.MarkChanged();
}

}  // namespace engine
