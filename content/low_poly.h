// Small builders for the plain low-poly look of the cars and the road: flat
// shaded meshes made of boxes, convex polygons and side silhouettes
// extruded across the car, and a few textures drawn by code.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/math.h"
#include "platform/render.h"

namespace lowpoly {

// Collects flat-shaded faces into one mesh. Every face gets its own corners
// (so normals stay flat), a vertex colour, and two texture-coordinate sets:
// the first for the reflection strip, the second a calm side mapping that
// the cheaper quality levels use instead.
class MeshBuilder {
public:
    // A convex polygon, corners in order around it, facing `normal`.
    void AddPolygon(std::span<const engine::Vec3> corners, engine::Vec3 normal,
                    engine::Color color = engine::Color::White());
    void AddBox(engine::Vec3 center, engine::Vec3 size, engine::Color color = engine::Color::White());
    // A convex side silhouette, points (z, y) in order around it, extruded
    // across x from x0 to x1.
    void AddExtrusion(std::span<const engine::Vec2> profileZY, float x0, float x1,
                      engine::Color color = engine::Color::White());
    // A regular polygon of `sides` around (z, y) with radius r, extruded
    // across x (wheels).
    void AddDisc(engine::Vec2 centerZY, float radius, int sides, float x0, float x1,
                 engine::Color color = engine::Color::White());
    // A flat rectangle on the ground plane y, from (x0, z0) to (x1, z1),
    // textured from above with one tile per 4 units.
    void AddGroundQuad(float x0, float z0, float x1, float z1, float y, engine::Color color = engine::Color::White());
    // A flat face through three or four corners (in any winding) that faces
    // away from `inside`. A four-corner face that is not flat is split into
    // two triangles, each with its own normal, for the faceted look.
    void AddFacet(std::span<const engine::Vec3> corners, engine::Vec3 inside,
                  engine::Color color = engine::Color::White());
    // A prism along z: a regular polygon of `sides` around (x, y) with
    // radius r, from z0 to z1 (exhaust tips, round lamps, light domes).
    void AddTube(engine::Vec2 centerXY, float radius, int sides, float z0, float z1,
                 engine::Color color = engine::Color::White());
    // Every face of another builder, moved by `offset`.
    void Append(const MeshBuilder& other, engine::Vec3 offset = {});
    std::size_t TriangleCount() const { return mesh_.indices.size() / 3; }
    // Darkens the vertex colours by which way each face looks: faces that
    // look straight up keep `up` of their colour, sideways faces `side`,
    // faces looking down `down`, and everything below `lowY` another
    // `lowFactor` (a painted body keeps its colour under a strong sun and
    // reads as rounder).
    void ShadeByFacing(float up, float side, float down, float lowY = -1e9f, float lowFactor = 1);

    bool Empty() const { return mesh_.positions.empty(); }
    std::shared_ptr<engine::Mesh> Build(std::string name) const;

private:
    engine::Mesh mesh_;
};

std::shared_ptr<engine::Material> MakeMaterial(engine::ShaderRole role, engine::Color color,
                                               std::shared_ptr<const engine::Texture> mainTexture = nullptr);

// Draw order of the opaque scenery (a material's render queue): whatever
// stands on the ground first, then the ground itself, so the road and the
// meadows hidden under cars, trees and houses fail the depth test instead
// of being shaded and then covered (a software renderer pays for every
// pixel); then the marks lying on the ground, and the far backdrop last.
inline constexpr int kQueueGround = 1;
inline constexpr int kQueueOnGround = 2;
inline constexpr int kQueueBackdrop = 3;

// A vertical strip from sky to horizon to ground, for reflective bodies. The
// shader adds it over the paint by its alpha, so it is mostly faint (the
// paint keeps its colour) with a few bright streaks that slide over the
// body as the car moves.
std::shared_ptr<const engine::Texture> ReflectionStrip();
// The same for windows: nearly clear, so dark glass stays dark, with one
// soft streak of sky.
std::shared_ptr<const engine::Texture> GlassReflectionStrip();
// A soft, almost white detail texture used in place of the reflection at
// the cheaper quality levels.
std::shared_ptr<const engine::Texture> SoftDetail();
// A small noisy tile of one colour (asphalt, grass, soil).
std::shared_ptr<const engine::Texture> NoiseTile(std::string name, engine::Color base, float variation,
                                                 unsigned seed);

}  // namespace lowpoly
