// Roadside shape builders: faceted blobs, cones, prisms, mounds and houses.
#include "content/roadside_shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace roadside {

namespace {

// A small repeatable hash in -1..1 for the corner nudges.
float Jitter(unsigned a, unsigned b, unsigned seed) {
    // Unsigned products wrap, so the hash is defined for any input. The low 16 bits are then
    // mapped linearly: 0 gives -1 and 65535 gives 65535 / 32767.5 - 1 = 1.
    unsigned h = a * 2654435761u ^ (b + 0x9E3779B9u) * 2246822519u ^ seed * 3266489917u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xFFFF) / 32767.5f - 1.0f;
}

// Unit normal from the cross product of two edges. A triangle with almost no area has no
// direction, so it gets straight up instead of a division by nearly zero.
Vec3 NormalOf(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 n = (b - a).Cross(c - a);
    const float len = n.Length();
    return len > 1e-8f ? n / len : Vec3{0, 1, 0};
}

}  // namespace

// Compares the normal with the direction from `inside` to the middle of the triangle and flips it
// when they disagree, so callers need not care about winding. Only the normal turns; the corners
// keep their order.
void AddOutward(lowpoly::MeshBuilder& b, Vec3 a, Vec3 c, Vec3 d, Vec3 inside, Color color) {
    Vec3 n = NormalOf(a, c, d);
    const Vec3 middle = (a + c + d) / 3.0f;
    if (n.Dot(middle - inside) < 0) n = n * -1.0f;
    const Vec3 corners[3] = {a, c, d};
    b.AddPolygon(corners, n, color);
}

// There is no reference point here, so corner order decides the facing. AddCone relies on this
// with p0, apex, p1 for its sides.
void AddTriangle(lowpoly::MeshBuilder& b, Vec3 a, Vec3 c, Vec3 d, Color color) {
    const Vec3 corners[3] = {a, c, d};
    b.AddPolygon(corners, NormalOf(a, c, d), color);
}

// Lays out a grid of (rings + 1) × sides corners, then covers each cell with up to two triangles.
// `rings` and `sides` are divisors and must not be 0. With a flat bottom, `center` is the middle
// of the base and radius.y the full height.
void AddBlob(lowpoly::MeshBuilder& b, Vec3 center, Vec3 radius, int sides, int rings, Color color, unsigned seed,
             bool flatBottom) {
    // Corner (ring, side): ring 0 is the top pole, ring `rings` the bottom one
    // (or the rim of a flat bottom).
    std::vector<Vec3> corners;
    corners.reserve(static_cast<std::size_t>((rings + 1) * sides));
    for (int r = 0; r <= rings; ++r) {
        float polar = engine::kPi * static_cast<float>(r) / static_cast<float>(rings);
        // Halving the angle stops the last ring at the equator: with 4 rings the steps are 22.5
        // degrees instead of 45.
        if (flatBottom) polar *= 0.5f;
        // A pole is stored once per side so that indexing stays uniform. Its copies must coincide;
        // a nudge would give each a different height and tear the tip open.
        const bool pole = r == 0 || (r == rings && !flatBottom);
        for (int s = 0; s < sides; ++s) {
            const float azimuth = 2 * engine::kPi * static_cast<float>(s) / static_cast<float>(sides);
            const float nudge = pole ? 0.0f : 0.14f * Jitter(static_cast<unsigned>(r), static_cast<unsigned>(s), seed);
            const float ring = std::sin(polar) * (1 + nudge);
            corners.push_back({center.x + radius.x * ring * std::cos(azimuth),
                               center.y + radius.y * std::cos(polar) * (1 + 0.5f * nudge),
                               center.z + radius.z * ring * std::sin(azimuth)});
        }
    }
    // The side index wraps, so s + 1 on the last side returns to column 0 and closes the seam.
    const auto at = [&](int r, int s) { return corners[static_cast<std::size_t>(r * sides + (s + sides) % sides)]; };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            const Vec3 a = at(r, s), c = at(r, s + 1), d = at(r + 1, s), e = at(r + 1, s + 1);
            // The remainder picks one of three brightness steps, so neighbouring facets differ: r
            // 1, s 1, seed 0 gives 10 % 3 = 1 and a shade of 0.94.
            const float shade = 1.0f - 0.06f * static_cast<float>((s * 7 + r * 3 + static_cast<int>(seed)) % 3);
            // At the top pole a and c coincide, and at a bottom pole d and e do, so the triangle
            // that would have no area is left out. A flat bottom has a real rim there and keeps
            // both.
            if (r > 0) AddOutward(b, a, c, e, center, Shade(color, shade));
            if (r + 1 < rings || flatBottom) AddOutward(b, a, e, d, center, Shade(color, shade * 0.96f));
        }
    if (flatBottom) {
        std::vector<Vec3> rim;
        for (int s = sides - 1; s >= 0; --s) rim.push_back(at(rings, s));
        b.AddPolygon(rim, {0, -1, 0}, Shade(color, 0.5f));
    }
}

// `base` is the centre of the footprint. No bottom face is built, so the shape is open from below.
void AddCone(lowpoly::MeshBuilder& b, Vec3 base, float radius, float height, int sides, Color color,
             float topRadius) {
    const Vec3 apex = base + Vec3{0, height, 0};
    for (int s = 0; s < sides; ++s) {
        const float a0 = 2 * engine::kPi * static_cast<float>(s) / static_cast<float>(sides);
        const float a1 = 2 * engine::kPi * static_cast<float>(s + 1) / static_cast<float>(sides);
        const Vec3 p0 = base + Vec3{radius * std::cos(a0), 0, radius * std::sin(a0)};
        const Vec3 p1 = base + Vec3{radius * std::cos(a1), 0, radius * std::sin(a1)};
        if (topRadius <= 0) {
            AddTriangle(b, p0, apex, p1, color);
        } else {
            const Vec3 t0 = apex + Vec3{topRadius * std::cos(a0), 0, topRadius * std::sin(a0)};
            const Vec3 t1 = apex + Vec3{topRadius * std::cos(a1), 0, topRadius * std::sin(a1)};
            const Vec3 quad[4] = {p0, t0, t1, p1};
            // Three corners are enough for the normal, because the bottom and top edges are
            // parallel and the quad is flat.
            b.AddPolygon(quad, NormalOf(p0, t0, t1), color);
            // One wedge of the top cap per side, with `apex` as its centre. The order t1, t0 makes
            // the normal point up.
            AddTriangle(b, apex, t1, t0, Shade(color, 1.05f));
        }
    }
}

// Equal radii make the walls vertical. The radius reaches the corners and the first one lies on
// +x, so four sides of radius 1 give a square about 1.41 wide, turned 45 degrees.
void AddPrismY(lowpoly::MeshBuilder& b, Vec3 base, float radius, float height, int sides, Color color) {
    AddCone(b, base, radius, height, sides, color, radius);
}

void AddMound(lowpoly::MeshBuilder& b, Vec3 center, float rx, float rz, float h, Color color, unsigned seed) {
    constexpr int kSides = 9;
    constexpr int kRings = 3;
    // Rings from the foot (0) to the peak.
    const float heights[kRings + 1] = {0.0f, 0.5f, 0.88f, 1.0f};
    // Even at full nudge the rings cannot cross: ring 1 is at least 0.7 × 0.84 = 0.59 wide, while
    // ring 2 is at most 0.36 × 1.16 = 0.42.
    const float widths[kRings + 1] = {1.0f, 0.7f, 0.36f, 0.0f};
    std::vector<Vec3> corners;
    for (int r = 0; r <= kRings; ++r)
        for (int s = 0; s < kSides; ++s) {
            const float a = 2 * engine::kPi * static_cast<float>(s) / kSides;
            // The foot keeps its even outline, and the copies of the peak stay at one height so
            // the top closes.
            const bool still = r == 0 || r == kRings;
            const float nudge = still ? 0.0f : 0.16f * Jitter(static_cast<unsigned>(r), static_cast<unsigned>(s), seed);
            const float w = widths[r] * (1 + nudge);
            corners.push_back({center.x + rx * w * std::cos(a), center.y + h * heights[r] * (1 + 0.4f * nudge),
                               center.z + rz * w * std::sin(a)});
        }
    const auto at = [&](int r, int s) { return corners[static_cast<std::size_t>(r * kSides + (s + kSides) % kSides)]; };
    // Faces point away from a point deep below the hill.
    const Vec3 inside = center - Vec3{0, h * 2, 0};
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSides; ++s) {
            const Vec3 a = at(r, s), c = at(r, s + 1), d = at(r + 1, s), e = at(r + 1, s + 1);
            const float shade = 1.0f - 0.05f * static_cast<float>((s + r * 2 + static_cast<int>(seed)) % 3);
            AddOutward(b, a, c, e, inside, Shade(color, shade));
            // In the last ring d and e are both the peak, so one triangle per side is enough
            // there.
            if (r + 1 < kRings) AddOutward(b, a, e, d, inside, Shade(color, shade * 0.97f));
        }
}

// `base` is the middle of the footprint at ground level and `size` the full extents of the body.
// size.x must not be 0, as half of it divides the eave drop.
void AddGableHouse(lowpoly::MeshBuilder& b, Vec3 base, Vec3 size, float roofHeight, Color wall, Color roof,
                   float overhang) {
    b.AddBox(base + Vec3{0, size.y / 2, 0}, size, wall);
    // The gable ends are wall colour, the two roof planes overhang a little.
    const float hx = size.x / 2, hz = size.z / 2, top = base.y + size.y;
    const Vec2 gable[] = {{-hx, 0}, {hx, 0}, {0, roofHeight}};
    for (float z : {-hz, hz}) {
        const Vec3 tri[3] = {{base.x - hx, top, base.z + z}, {base.x + hx, top, base.z + z},
                             {base.x, top + roofHeight, base.z + z}};
        const Vec3 n = {0, 0, z < 0 ? -1.0f : 1.0f};
        b.AddPolygon(tri, n, wall);
    }
    (void)gable;
    const float ox = hx + overhang, oz = hz + overhang;
    // Continues the roof slope past the wall, so the plane still meets the wall's top edge. With
    // hx 3, roofHeight 2 and overhang 0.3, the eaves sit 0.2 below the wall top.
    const float drop = roofHeight * overhang / hx;
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 eave0{base.x + side * ox, top - drop, base.z - oz};
        const Vec3 eave1{base.x + side * ox, top - drop, base.z + oz};
        const Vec3 ridge0{base.x, top + roofHeight, base.z - oz};
        const Vec3 ridge1{base.x, top + roofHeight, base.z + oz};
        const Vec3 quad[4] = {eave0, ridge0, ridge1, eave1};
        Vec3 n = NormalOf(eave0, ridge0, ridge1);
        // Both sides use the same corner order, which is mirrored on the left, so the normal there
        // comes out facing inward and has to be turned.
        if (n.x * side < 0) n = n * -1.0f;
        b.AddPolygon(quad, n, Shade(roof, side < 0 ? 0.92f : 1.0f));
        // The underside, so the roof is not see-through from below.
        b.AddPolygon(quad, n * -1.0f, Shade(roof, 0.6f));
    }
}

void AddFacadeDetails(lowpoly::MeshBuilder& b, Vec3 base, Vec3 size, Color window, Color door, int windows) {
    // The boxes are 0.05 thick and centred 0.02 outside the wall, so they stick out 0.045 and sink
    // in 0.005, without a face in the wall's own plane.
    const float x = base.x - size.x / 2 - 0.02f;
    const float span = size.z;
    for (int i = 0; i < windows; ++i) {
        const float z = base.z - span / 2 + span * (static_cast<float>(i) + 0.5f) / static_cast<float>(windows);
        // The slot at windows / 2 becomes the door: 3 gives window, door, window, and 4 puts the
        // door in the third slot. A single slot stays a window.
        if (windows > 1 && i == windows / 2) {
            b.AddBox({x, base.y + 0.9f, z}, {0.05f, 1.8f, 0.9f}, door);
            continue;
        }
        b.AddBox({x, base.y + size.y * 0.55f, z}, {0.05f, 0.8f, 0.8f}, window);
    }
}

void AddQuadFacingCamera(lowpoly::MeshBuilder& b, Vec3 c, float w, float h, Color color) {
    const Vec3 quad[4] = {{c.x - w / 2, c.y - h / 2, c.z}, {c.x - w / 2, c.y + h / 2, c.z},
                          {c.x + w / 2, c.y + h / 2, c.z}, {c.x + w / 2, c.y - h / 2, c.z}};
    b.AddPolygon(quad, {0, 0, -1}, color);
}

void AddTiledGround(lowpoly::MeshBuilder& b, float x0, float z0, float x1, float z1, float y, float tile,
                    Color color) {
    // Rounding up keeps tiles within the limit: 10 units at tile 4 give 3 tiles of 3.33. At least
    // one tile is made, even for a zero extent; `tile` itself must not be 0.
    const int nx = std::max(1, static_cast<int>(std::ceil(std::fabs(x1 - x0) / tile)));
    const int nz = std::max(1, static_cast<int>(std::ceil(std::fabs(z1 - z0) / tile)));
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j)
            b.AddGroundQuad(x0 + (x1 - x0) * i / nx, z0 + (z1 - z0) * j / nz, x0 + (x1 - x0) * (i + 1) / nx,
                            z0 + (z1 - z0) * (j + 1) / nz, y, color);
}

// Puts all spots into one mesh, four vertices and six indices each. The vertex arrays must grow
// together, since one index addresses them all.
std::shared_ptr<engine::Mesh> BuildGlowQuads(std::string name, std::span<const GlowSpot> spots) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = std::move(name);
    for (const GlowSpot& g : spots) {
        // Taken before this spot's corners are added, so the second spot's indices become 4, 5, 6,
        // 4, 6, 7.
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        const float h = g.size / 2;
        const Vec3 corners[4] = {g.center + Vec3{-h, -h, 0}, g.center + Vec3{-h, h, 0}, g.center + Vec3{h, h, 0},
                                 g.center + Vec3{h, -h, 0}};
        const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i = 0; i < 4; ++i) {
            mesh->positions.push_back(corners[i]);
            mesh->normals.push_back({0, 0, -1});
            mesh->colors.push_back(g.color);
            mesh->uv0.push_back(uvs[i]);
            mesh->uv1.push_back(uvs[i]);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
    }
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<const engine::Texture> SoftGlowTexture() {
    // Built on the first call and shared by every later one.
    static const std::shared_ptr<const engine::Texture> glow = [] {
        auto t = std::make_shared<engine::Texture>();
        t->name = "soft_glow";
        t->width = t->height = 32;
        t->repeat = false;
        t->rgba.resize(32 * 32 * 4);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / 16 - 1, dy = (static_cast<float>(y) + 0.5f) / 16 - 1;
                // Texels in the corners lie beyond distance 1. Without the clamp, pow would get a
                // negative base and return NaN.
                const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
                // A bright core with a long soft fall-off.
                const float v = std::pow(1 - d, 2.2f);
                // The gain of 1.2 pushes the four centre texels past 1, so the clamp is needed
                // before the value becomes a byte.
                const auto byte = static_cast<std::uint8_t>(std::lround(std::min(1.0f, v * 1.2f) * 255));
                std::uint8_t* p = &t->rgba[static_cast<std::size_t>(y * 32 + x) * 4];
                p[0] = p[1] = p[2] = byte;
                // Alpha carries the same fade as the colour, so the disc also fades out in the
                // transparent smoke material that AddParticles builds from it.
                p[3] = byte;
            }
        return t;
    }();
    return glow;
}

std::shared_ptr<engine::Material> GlowMaterial() {
    return lowpoly::MakeMaterial(engine::ShaderRole::Additive, Color::White(), SoftGlowTexture());
}

}  // namespace roadside
