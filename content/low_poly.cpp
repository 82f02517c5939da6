// Low-poly builders: flat faces with two texture-coordinate sets, and small
// textures drawn by code.
#include "content/low_poly.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lowpoly {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Copies every corner into the mesh, so no vertex is shared between faces and each keeps its flat
// normal and colour. The five vertex arrays grow in step, and an index into one is valid in all. A
// polygon of n corners adds n vertices and n - 2 triangles; fewer than three corners add nothing.
void MeshBuilder::AddPolygon(std::span<const Vec3> corners, Vec3 normal, Color color) {
    if (corners.size() < 3) return;
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    for (const Vec3& p : corners) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(normal);
        mesh_.colors.push_back(color);
        // Reflection strip: across the car with x and z, up the strip with y.
        mesh_.uv0.push_back({p.x * 0.3f + p.z * 0.15f, p.y * 0.5f});
        mesh_.uv1.push_back({p.z * 0.2f + 0.5f, p.y * 0.3f + 0.2f});
    }
    // A fan over the convex polygon; each triangle wound so it faces `normal`
    // (front faces are those whose (b - a) × (c - a) points along the normal).
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) {
        const Vec3 a = corners[0], b = corners[i], c = corners[i + 1];
        // Tested per triangle, so callers may list corners clockwise or counter-clockwise. With
        // normal +y, corners (0,0,0), (0,0,1), (1,0,1) give the cross product (0,1,0) and keep
        // their order; listed backwards, the last two indices are swapped. A triangle without area
        // gives 0 and keeps its order.
        const bool facing = (b - a).Cross(c - a).Dot(normal) >= 0;
        mesh_.indices.push_back(base);
        mesh_.indices.push_back(base + (facing ? i : i + 1));
        mesh_.indices.push_back(base + (facing ? i + 1 : i));
    }
}

void MeshBuilder::AddBox(Vec3 c, Vec3 s, Color color) {
    const Vec3 h = s * 0.5f;
    const Vec3 lo = c - h, hi = c + h;
    const Vec3 faces[6][4] = {
        {{hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}},  // +x
        {{lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}},  // -x
        {{lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}},  // +y
        {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}},  // -y
        {{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}},  // +z
        {{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}},  // -z
    };
    // In the same order as the rows of faces, since the two tables are read with one index.
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) AddPolygon(faces[f], normals[f], color);
}

// The profile's x is used as z and its y as height. The caps have fixed normals, -x at x0 and +x
// at x1, so x0 has to be the smaller one for them to face outward.
void MeshBuilder::AddExtrusion(std::span<const Vec2> profile, float x0, float x1, Color color) {
    if (profile.size() < 3) return;
    Vec2 centre{};
    for (const Vec2& p : profile) centre = centre + p;
    // The mean of the corners lies inside a convex profile, which is what lets it decide the
    // outward side of each edge below.
    centre = centre / static_cast<float>(profile.size());

    std::vector<Vec3> left, right;
    for (const Vec2& p : profile) {
        left.push_back({x0, p.y, p.x});
        right.push_back({x1, p.y, p.x});
    }
    AddPolygon(left, {-1, 0, 0}, color);
    AddPolygon(right, {1, 0, 0}, color);
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const Vec2 a = profile[i], b = profile[(i + 1) % profile.size()];
        // Outward: perpendicular to the edge, away from the centre.
        Vec2 n{-(b.y - a.y), b.x - a.x};
        const Vec2 mid = (a + b) * 0.5f;
        // For the square (0,0), (1,0), (1,1), (0,1) the first edge gives n = (0,1), its middle is
        // (0.5,0) and the centre (0.5,0.5). The dot product is -0.5, so n turns to (0,-1), out
        // through the bottom.
        if (n.x * (mid.x - centre.x) + n.y * (mid.y - centre.y) < 0) n = n * -1.0f;
        const float len = n.Length();
        // Two equal neighbouring points make an edge without length; it gets no side face, and the
        // division below never sees a zero.
        if (len < 1e-6f) continue;
        n = n / len;
        const Vec3 quad[4] = {{x0, a.y, a.x}, {x1, a.y, a.x}, {x1, b.y, b.x}, {x0, b.y, b.x}};
        AddPolygon(quad, {0, n.y, n.x}, color);
    }
}

void MeshBuilder::AddDisc(Vec2 c, float r, int sides, float x0, float x1, Color color) {
    std::vector<Vec2> profile;
    for (int i = 0; i < sides; ++i) {
        // The half step puts the middle of a side, not a corner, at angle 0. With 8 sides the
        // corners are at 22.5, 67.5 degrees and so on, so the disc also rests on a flat side, at
        // about 0.92 of the radius below the centre. Fewer than three sides are dropped by
        // AddExtrusion.
        const float a = (i + 0.5f) * 2 * engine::kPi / sides;
        profile.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    AddExtrusion(profile, x0, x1, color);
}

void MeshBuilder::AddGroundQuad(float x0, float z0, float x1, float z1, float y, Color color) {
    const Vec3 quad[4] = {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}};
    AddPolygon(quad, {0, 1, 0}, color);
    // Ground is mapped from above, one texture tile per 4 units.
    for (std::size_t i = mesh_.positions.size() - 4; i < mesh_.positions.size(); ++i) {
        const Vec3 p = mesh_.positions[i];
        // Replaces the coordinates AddPolygon has just written for these last four vertices. They
        // come from position, not from the quad's own corners, so neighbouring quads continue one
        // pattern: x = 8 is u = 2 in whichever quad it lies. Both sets get the same values.
        mesh_.uv0[i] = {p.x / 4, p.z / 4};
        mesh_.uv1[i] = {p.x / 4, p.z / 4};
    }
}

// The point `inside` only chooses between the two directions of a computed normal; AddPolygon then
// sets the winding to match.
void MeshBuilder::AddFacet(std::span<const Vec3> corners, Vec3 inside, Color color) {
    auto addTriangle = [&](Vec3 a, Vec3 b, Vec3 c) {
        Vec3 n = (b - a).Cross(c - a);
        if (n.LengthSquared() < 1e-12f) return;  // a corner repeated: nothing to draw
        n = n.Normalized();
        const Vec3 centre = (a + b + c) / 3.0f;
        if (n.Dot(centre - inside) < 0) n = -n;
        const Vec3 tri[3] = {a, b, c};
        AddPolygon(tri, n, color);
    };
    if (corners.size() == 3) {
        addTriangle(corners[0], corners[1], corners[2]);
        return;
    }
    if (corners.size() != 4) {
        // Larger faces are given flat and convex; one normal for all of them.
        Vec3 n{};
        // For a closed outline these cross products add up to twice its area along its normal,
        // wherever the origin is. One or two corners cancel to zero and leave at the next line.
        for (std::size_t i = 0; i < corners.size(); ++i) n += corners[i].Cross(corners[(i + 1) % corners.size()]);
        if (n.LengthSquared() < 1e-12f) return;
        n = n.Normalized();
        Vec3 centre{};
        for (const Vec3& c : corners) centre += c;
        centre = centre / static_cast<float>(corners.size());
        if (n.Dot(centre - inside) < 0) n = -n;
        AddPolygon(corners, n, color);
        return;
    }
    const Vec3 a = corners[0], b = corners[1], c = corners[2], d = corners[3];
    // The cross product of the diagonals is square to both, so it serves as the normal even when
    // the four corners are not quite flat or two neighbours coincide.
    const Vec3 n = (c - a).Cross(d - b);
    // Makes the flatness limit relative to size: a face with a longer diagonal of 2 may have
    // corners up to 0.004 off the plane through a.
    const float span = std::max((c - a).Length(), (d - b).Length());
    // Flat enough: one face; otherwise two triangles that meet at a crease.
    if (n.LengthSquared() > 1e-12f && std::abs((d - a).Dot(n.Normalized())) < 0.002f * span &&
        std::abs((b - a).Dot(n.Normalized())) < 0.002f * span) {
        Vec3 normal = n.Normalized();
        if (normal.Dot((a + b + c + d) / 4.0f - inside) < 0) normal = -normal;
        AddPolygon(corners, normal, color);
        return;
    }
    // The crease runs along the diagonal a-c. A half that has collapsed to a line is dropped by
    // addTriangle.
    addTriangle(a, b, c);
    addTriangle(a, c, d);
}

void MeshBuilder::AddTube(Vec2 c, float r, int sides, float z0, float z1, Color color) {
    std::vector<Vec3> near, far;
    for (int i = 0; i < sides; ++i) {
        const float angle = (i + 0.5f) * 2 * engine::kPi / sides;
        near.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle), z0});
        far.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle), z1});
    }
    // z0 may be larger than z1; the caps' normals swap with it and still point away from each
    // other.
    const float dir = z1 >= z0 ? 1.0f : -1.0f;
    AddPolygon(near, {0, 0, -dir}, color);
    AddPolygon(far, {0, 0, dir}, color);
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        // Halfway between corners i and i + 1, which sit at i + 0.5 and i + 1.5 steps. With 8
        // sides the first face spans 22.5 to 67.5 degrees and faces 45.
        const float angle = (i + 1.0f) * 2 * engine::kPi / sides;
        const Vec3 quad[4] = {near[i], near[j], far[j], far[i]};
        AddPolygon(quad, {std::cos(angle), std::sin(angle), 0}, color);
    }
}

// Multiplies the colours already stored, so it affects only faces added so far, and a second call
// darkens them again. Call it after the parts that should be shaded are in.
void MeshBuilder::ShadeByFacing(float up, float side, float down, float lowY, float lowFactor) {
    for (std::size_t i = 0; i < mesh_.colors.size(); ++i) {
        const float ny = mesh_.normals[i].y;
        // Slanted faces blend between the factors: with up 1 and side 0.8, a normal with y = 0.5
        // gives 0.9.
        float f = ny >= 0 ? engine::Lerp(side, up, ny) : engine::Lerp(side, down, -ny);
        // Decided per vertex, so a face that crosses lowY fades from one brightness to the other.
        if (mesh_.positions[i].y < lowY) f *= lowFactor;
        Color& c = mesh_.colors[i];
        c = Color(c.r * f, c.g * f, c.b * f, c.a);
    }
}

// `other` must be a different builder, because its arrays are read while these grow. Normals and
// texture coordinates are copied unchanged, so ground quads keep the mapping of the place they
// were built at.
void MeshBuilder::Append(const MeshBuilder& other, Vec3 offset) {
    // Taken before any vertex is added: with 24 vertices here, the other builder's index 0 becomes
    // 24.
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    for (const Vec3& p : other.mesh_.positions) mesh_.positions.push_back(p + offset);
    mesh_.normals.insert(mesh_.normals.end(), other.mesh_.normals.begin(), other.mesh_.normals.end());
    mesh_.colors.insert(mesh_.colors.end(), other.mesh_.colors.begin(), other.mesh_.colors.end());
    mesh_.uv0.insert(mesh_.uv0.end(), other.mesh_.uv0.begin(), other.mesh_.uv0.end());
    mesh_.uv1.insert(mesh_.uv1.end(), other.mesh_.uv1.begin(), other.mesh_.uv1.end());
    for (std::uint32_t i : other.mesh_.indices) mesh_.indices.push_back(base + i);
}

std::shared_ptr<engine::Mesh> MeshBuilder::Build(std::string name) const {
    // A copy, so the builder can go on collecting faces without touching meshes already handed
    // out.
    auto mesh = std::make_shared<engine::Mesh>(mesh_);
    mesh->name = std::move(name);
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<engine::Material> MakeMaterial(engine::ShaderRole role, Color color,
                                               std::shared_ptr<const engine::Texture> mainTexture) {
    auto m = std::make_shared<engine::Material>();
    m->shader = role;
    m->color = color;
    m->mainTexture = std::move(mainTexture);
    return m;
}

namespace {

// Clamping comes first so that values outside 0..1 saturate instead of wrapping: 1.1 gives 255,
// and 0.5 gives 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(engine::Clamp01(v) * 255)); }

void Put(engine::Texture& t, int x, int y, Color c) {
    // Rows follow each other at four bytes a texel: in a texture 32 wide, x = 3, y = 2 starts at
    // byte 268. The pixels must be resized beforehand and x and y lie within the texture.
    std::uint8_t* p = &t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4];
    p[0] = Byte(c.r);
    p[1] = Byte(c.g);
    p[2] = Byte(c.b);
    p[3] = Byte(c.a);
}

// A small, repeatable hash noise in 0..1.
float Hash(unsigned x, unsigned y, unsigned seed) {
    // Unsigned arithmetic wraps by definition, so the overflow here is intended and the same
    // inputs repeat the same value.
    unsigned h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

}  // namespace

namespace {

// A strip 4 texels wide and 64 high; `shade` gives the colour (with the
// strength of the reflection as alpha) at v from 0 (bottom) to 1 (top).
template <class Shade>
std::shared_ptr<engine::Texture> Strip(std::string name, Shade shade) {
    auto t = std::make_shared<engine::Texture>();
    t->name = std::move(name);
    t->width = 4;
    t->height = 64;
    t->rgba.resize(static_cast<std::size_t>(t->width) * t->height * 4);
    for (int y = 0; y < t->height; ++y) {
        // Dividing by height - 1 makes the last row exactly 1. The shade is asked once per row, as
        // all four texels across are alike.
        const Color c = shade(static_cast<float>(y) / (t->height - 1));
        for (int x = 0; x < t->width; ++x) Put(*t, x, y, c);
    }
    return t;
}

// 1 at `centre`, falling smoothly to 0 at `width` away.
float Streak(float v, float centre, float width) {
    // Distance as a fraction of the width: for centre 0.3 and width 0.07, v = 0.335 gives d = 0.5
    // and a result of 0.5.
    const float d = std::abs(v - centre) / width;
    if (d >= 1) return 0;
    const float s = 1 - d;
    return s * s * (3 - 2 * s);
}

}  // namespace

std::shared_ptr<const engine::Texture> ReflectionStrip() {
    // Drawn on the first call and then shared by every caller, hence the const texture.
    static const std::shared_ptr<const engine::Texture> strip = Strip("reflection_strip", [](float v) {
        // A faint cool sky everywhere, a bright horizon streak and a second,
        // softer one; the strip repeats as it scrolls.
        const float sky = 0.12f + 0.08f * v;
        // The streaks cover 0.23 to 0.37 and 0.60 to 0.84, so they never overlap. With the sky
        // added, alpha peaks at about 0.89 and 0.53.
        const float streak = 0.75f * Streak(v, 0.3f, 0.07f) + 0.35f * Streak(v, 0.72f, 0.12f);
        // The main streak reaches pure white before its peak, 0.75 * 1.5 being clamped to 1; the
        // softer one gets only about halfway there.
        const Color tint = Lerp(Color(0.7f, 0.82f, 1.0f), Color(1, 1, 1), engine::Clamp01(streak * 1.5f));
        return tint.WithAlpha(engine::Clamp01(sky + streak));
    });
    return strip;
}

std::shared_ptr<const engine::Texture> GlassReflectionStrip() {
    static const std::shared_ptr<const engine::Texture> strip = Strip("glass_reflection_strip", [](float v) {
        // Outside v = 0.35 to 0.55 only the base alpha of 0.06 remains; at the centre it is 0.61.
        const float streak = 0.55f * Streak(v, 0.45f, 0.1f);
        return Color(0.75f, 0.85f, 1.0f).WithAlpha(0.06f + streak);
    });
    return strip;
}

std::shared_ptr<const engine::Texture> SoftDetail() {
    static const std::shared_ptr<const engine::Texture> detail = [] {
        auto t = std::make_shared<engine::Texture>();
        t->name = "soft_detail";
        t->width = t->height = 16;
        t->rgba.resize(16 * 16 * 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Rises from 0.92 in the first row to 1 in the last, the same across each row.
                const float v = 0.92f + 0.08f * static_cast<float>(y) / 15;
                Put(*t, x, y, Color(v, v, v));
            }
        return t;
    }();
    return detail;
}

// Makes a new texture on every call, unlike the shared strips above, so a caller wanting to share
// a tile has to keep it. The same arguments draw the same pixels.
std::shared_ptr<const engine::Texture> NoiseTile(std::string name, Color base, float variation, unsigned seed) {
    auto t = std::make_shared<engine::Texture>();
    t->name = std::move(name);
    t->width = t->height = 32;
    t->rgba.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // One factor for all three channels changes brightness but not hue: a variation of 0.1
            // gives 0.9 to 1.1. Results above 1 are clamped in Byte.
            const float n = 1 + variation * (Hash(x, y, seed) * 2 - 1);
            Put(*t, x, y, Color(base.r * n, base.g * n, base.b * n, base.a));
        }
    return t;
}

}  // namespace lowpoly
