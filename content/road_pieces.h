// Placing the kit's meshes in a segment: a piece is a child object with a
// renderer, a group an empty one; decorations carry the components that
// make pooled segments differ (a chance to stay, one child of several).
#pragma once

#include <string_view>

#include "content/road_kit.h"

namespace road_kit {

// A child of `parent` at `at` (turned `yaw` degrees about the vertical,
// scaled evenly), drawing `mesh` with `material`; no renderer without a mesh.
SceneObject* Piece(SceneObject& parent, std::string_view name, const MeshPtr& mesh, const MaterialPtr& material,
                   Vec3 at = {}, float yaw = 0, float scale = 1);
// Makes every piece that draws `mesh` draw `far` instead once a metre of it
// covers fewer than `pixelsPerUnit` pixels (the kit's meshes live for the
// process, so this is said once, when the kit is built).
void SetFarStandIn(const MeshPtr& mesh, MeshPtr far, float pixelsPerUnit);
// An empty child to hold others.
SceneObject* Group(SceneObject& parent, std::string_view name, Vec3 at = {});
// A decoration that stays with `chance` percent, under a DecorGroup.
SceneObject* Decor(SceneObject& handler, std::string_view name, const MeshPtr& mesh, const MaterialPtr& material,
                   Vec3 at, int chance, float yaw = 0, float scale = 1);
// A group whose decorations each draw their chance when the segment is built.
SceneObject* DecorGroup(SceneObject& parent, std::string_view name);
// A group that shows exactly one of its children.
SceneObject* OneOf(SceneObject& parent, std::string_view name);

// A place on one side of the road: `side` is -1 (left) or +1 (right), and x
// grows away from the road as side × x.
inline Vec3 At(float side, float x, float y, float z) { return {side * x, y, z}; }
// Buildings are authored facing -x; on the left side they turn to face the road.
inline float Facing(float side) { return side < 0 ? 180.0f : 0.0f; }

}  // namespace road_kit
