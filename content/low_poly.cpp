// Low-poly builders: flat faces with two texture-coordinate sets, and small
// textures drawn by code.
#include "content/low_poly.h"

#include <cmath>
#include <vector>

namespace lowpoly {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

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
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) AddPolygon(faces[f], normals[f], color);
}

void MeshBuilder::AddExtrusion(std::span<const Vec2> profile, float x0, float x1, Color color) {
    if (profile.size() < 3) return;
    Vec2 centre{};
    for (const Vec2& p : profile) centre = centre + p;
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
        if (n.x * (mid.x - centre.x) + n.y * (mid.y - centre.y) < 0) n = n * -1.0f;
        const float len = n.Length();
        if (len < 1e-6f) continue;
        n = n / len;
        const Vec3 quad[4] = {{x0, a.y, a.x}, {x1, a.y, a.x}, {x1, b.y, b.x}, {x0, b.y, b.x}};
        AddPolygon(quad, {0, n.y, n.x}, color);
    }
}

void MeshBuilder::AddDisc(Vec2 c, float r, int sides, float x0, float x1, Color color) {
    std::vector<Vec2> profile;
    for (int i = 0; i < sides; ++i) {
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
        mesh_.uv0[i] = {p.x / 4, p.z / 4};
        mesh_.uv1[i] = {p.x / 4, p.z / 4};
    }
}

std::shared_ptr<engine::Mesh> MeshBuilder::Build(std::string name) const {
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

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(engine::Clamp01(v) * 255)); }

void Put(engine::Texture& t, int x, int y, Color c) {
    std::uint8_t* p = &t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4];
    p[0] = Byte(c.r);
    p[1] = Byte(c.g);
    p[2] = Byte(c.b);
    p[3] = Byte(c.a);
}

// A small, repeatable hash noise in 0..1.
float Hash(unsigned x, unsigned y, unsigned seed) {
    unsigned h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

}  // namespace

std::shared_ptr<const engine::Texture> ReflectionStrip() {
    static const std::shared_ptr<const engine::Texture> strip = [] {
        auto t = std::make_shared<engine::Texture>();
        t->name = "reflection_strip";
        t->width = 4;
        t->height = 64;
        t->rgba.resize(static_cast<std::size_t>(t->width) * t->height * 4);
        for (int y = 0; y < t->height; ++y) {
            const float v = static_cast<float>(y) / (t->height - 1);  // 0 ground, 1 sky
            Color c;
            if (v < 0.45f) c = Lerp(Color(0.55f, 0.55f, 0.58f), Color(0.75f, 0.75f, 0.78f), v / 0.45f);
            else if (v < 0.55f) c = Color(1, 1, 1);  // the bright horizon line
            else c = Lerp(Color(0.95f, 0.97f, 1.0f), Color(0.8f, 0.88f, 1.0f), (v - 0.55f) / 0.45f);
            for (int x = 0; x < t->width; ++x) Put(*t, x, y, c);
        }
        return t;
    }();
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
                const float v = 0.92f + 0.08f * static_cast<float>(y) / 15;
                Put(*t, x, y, Color(v, v, v));
            }
        return t;
    }();
    return detail;
}

std::shared_ptr<const engine::Texture> NoiseTile(std::string name, Color base, float variation, unsigned seed) {
    auto t = std::make_shared<engine::Texture>();
    t->name = std::move(name);
    t->width = t->height = 32;
    t->rgba.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float n = 1 + variation * (Hash(x, y, seed) * 2 - 1);
            Put(*t, x, y, Color(base.r * n, base.g * n, base.b * n, base.a));
        }
    return t;
}

}  // namespace lowpoly
