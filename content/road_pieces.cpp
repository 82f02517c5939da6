// Placing the kit's meshes in a segment; see road_pieces.h.
#include "content/road_pieces.h"

#include <string>
#include <unordered_map>

#include "run/ActivateRandomChild.h"
#include "run/DecorHandler.h"
#include "run/RandomDecor.h"

namespace road_kit {

namespace {

struct FarStandIn {
    MeshPtr mesh;
    float pixelsPerUnit = 0;
};

// The stand-ins by the mesh they stand in for.
std::unordered_map<const engine::Mesh*, FarStandIn>& FarStandIns() {
    // The key is a bare address and does not keep its mesh alive, so a registered mesh has to live
    // as long as the table is used.
    static std::unordered_map<const engine::Mesh*, FarStandIn> standIns;
    return standIns;
}

}  // namespace

void SetFarStandIn(const MeshPtr& mesh, MeshPtr far, float pixelsPerUnit) {
    if (mesh && far) FarStandIns()[mesh.get()] = {std::move(far), pixelsPerUnit};
}

SceneObject* Piece(SceneObject& parent, std::string_view name, const MeshPtr& mesh, const MaterialPtr& material,
                   Vec3 at, float yaw, float scale) {
    SceneObject* o = parent.GetScene().CreateObject(std::string(name), &parent);
    engine::Transform& t = o->GetTransform();
    t.SetLocalPosition(at);
    if (yaw != 0) t.SetLocalEulerAngles({0, yaw, 0});
    if (scale != 1) t.SetLocalScale({scale, scale, scale});
    if (mesh) {
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->SetSharedMaterial(material);
        const auto& standIns = FarStandIns();
        if (const auto far = standIns.find(mesh.get()); far != standIns.end()) {
            r->farMesh = far->second.mesh;
            r->farPixelsPerUnit = far->second.pixelsPerUnit;
        }
    }
    return o;
}

SceneObject* Group(SceneObject& parent, std::string_view name, Vec3 at) {
    return Piece(parent, name, nullptr, nullptr, at);
}

SceneObject* Decor(SceneObject& handler, std::string_view name, const MeshPtr& mesh, const MaterialPtr& material,
                   Vec3 at, int chance, float yaw, float scale) {
    SceneObject* o = Piece(handler, name, mesh, material, at, yaw, scale);
    o->AddComponent<RandomDecor>()->spawnChance = chance;
    return o;
}

SceneObject* DecorGroup(SceneObject& parent, std::string_view name) {
    SceneObject* g = Group(parent, name);
    g->AddComponent<DecorHandler>();
    return g;
}

SceneObject* OneOf(SceneObject& parent, std::string_view name) {
    SceneObject* g = Group(parent, name);
    g->AddComponent<ActivateRandomChild>();
    return g;
}

}  // namespace road_kit
