// Shapes of the roadside, added to a low-poly mesh builder: faceted blobs
// (tree crowns, bushes, rocks, hills), cones and upright prisms (pines,
// cacti, silos, towers), gable houses and thin rails. All faces are flat
// shaded with one colour each, so a whole tree or house is one mesh that
// the renderer instances along the road.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "content/low_poly.h"
#include "platform/math.h"
#include "platform/render.h"

namespace roadside {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// The colour scaled in brightness, alpha kept.
constexpr Color Shade(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }

// A triangle; its normal comes from its winding (counter-clockwise seen from the front).
void AddTriangle(lowpoly::MeshBuilder& b, Vec3 a, Vec3 c, Vec3 d, Color color);
// A triangle facing away from the point `inside`.
void AddOutward(lowpoly::MeshBuilder& b, Vec3 a, Vec3 c, Vec3 d, Vec3 inside, Color color);
// A faceted ellipsoid around `center` with radii `radius`: `sides` around,
// `rings` from top to bottom; `seed` nudges the corners so no two look alike.
void AddBlob(lowpoly::MeshBuilder& b, Vec3 center, Vec3 radius, int sides, int rings, Color color,
             unsigned seed = 0, bool flatBottom = false);
// An upright cone (apex up) or a frustum when `topRadius` > 0.
void AddCone(lowpoly::MeshBuilder& b, Vec3 base, float radius, float height, int sides, Color color,
             float topRadius = 0);
// An upright prism: a regular polygon footprint from y0 to y1.
void AddPrismY(lowpoly::MeshBuilder& b, Vec3 base, float radius, float height, int sides, Color color);
// A low hill: a faceted dome with radii rx, rz and height h, standing on y 0.
void AddMound(lowpoly::MeshBuilder& b, Vec3 center, float rx, float rz, float h, Color color, unsigned seed);
// A house body with a gable roof whose ridge runs along z, facing -x.
void AddGableHouse(lowpoly::MeshBuilder& b, Vec3 base, Vec3 size, float roofHeight, Color wall, Color roof,
                   float overhang = 0.3f);
// Dark windows and a door on the -x face of a house body of `size` at `base`.
void AddFacadeDetails(lowpoly::MeshBuilder& b, Vec3 base, Vec3 size, Color window, Color door, int windows);
// A vertical quad facing -z (toward the chasing camera), for glows and signs.
void AddQuadFacingCamera(lowpoly::MeshBuilder& b, Vec3 center, float width, float height, Color color);
// A flat ground rectangle split into tiles of at most `tile` units, so the
// per-vertex haze stays smooth across large pieces.
void AddTiledGround(lowpoly::MeshBuilder& b, float x0, float z0, float x1, float z1, float y, float tile,
                    Color color = Color::White());

// Soft round lights: camera-facing quads mapped 0..1 for the glow texture.
struct GlowSpot {
    Vec3 center;
    float size;
    Color color;
};
std::shared_ptr<engine::Mesh> BuildGlowQuads(std::string name, std::span<const GlowSpot> spots);
// A white disc that fades to nothing at its rim, for added-light materials.
std::shared_ptr<const engine::Texture> SoftGlowTexture();
// An added-light material with the soft glow texture.
std::shared_ptr<engine::Material> GlowMaterial();

}  // namespace roadside
