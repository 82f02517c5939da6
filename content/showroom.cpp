// The showroom's meshes and lights; see showroom.h.
#include "content/showroom.h"

#include <cmath>
#include <memory>
#include <vector>

#include "content/low_poly.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;

// Builds a round studio out of flat-coloured rings and cylinder bands, all centred on the y axis.
// OnCircle supplies the corners, AddRing and AddBand turn them into facets in a MeshBuilder, and
// AddMesh hangs each finished mesh with its one material under the showroom object. BuildShowroom
// runs the three part builders and then adds the light. The parts share no state, but they meet
// only because they use the same radii, heights and side count.
constexpr float kPi = 3.14159265f;
constexpr int kSides = 48;
constexpr float kFloorY = -0.12f;
constexpr float kFloorRadius = 26;
constexpr float kBackdropRadius = 17;
constexpr float kBackdropHeight = 11;

// Mixes alpha too and does not clamp t, so callers keep it within 0 to 1.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Step kSides is a full turn and lands back on step 0 up to rounding, so loops that use i + 1
// close the circle without wrapping the index.
Vec3 OnCircle(float radius, int step, float y) {
    const float a = static_cast<float>(step) * 2 * kPi / kSides;
    return {radius * std::cos(a), y, radius * std::sin(a)};
}

// A flat ring from r0 to r1 at height y, in one colour, facing up.
void AddRing(lowpoly::MeshBuilder& b, float r0, float r1, float y, Color color) {
    // With r0 = 0 the first two corners coincide at the centre and each quad becomes a triangle;
    // the plate and the ceiling use this.
    for (int i = 0; i < kSides; ++i) {
        const Vec3 q[] = {OnCircle(r0, i, y), OnCircle(r0, i + 1, y), OnCircle(r1, i + 1, y), OnCircle(r1, i, y)};
        b.AddPolygon(q, {0, 1, 0}, color);
    }
}

// An upright band of the cylinder of `radius` from y0 to y1, facing inward
// (inward) or outward.
void AddBand(lowpoly::MeshBuilder& b, float radius, float y0, float y1, Color color, bool inward) {
    for (int i = 0; i < kSides; ++i) {
        const Vec3 q[] = {OnCircle(radius, i, y0), OnCircle(radius, i + 1, y0), OnCircle(radius, i + 1, y1),
                          OnCircle(radius, i, y1)};
        const Vec3 mid = (q[0] + q[2]) * 0.5f;
        // AddFacet turns the facet away from this point. For an inward band it lies beyond the
        // wall: a middle near (17, 5, 0) gives (34, 10, 0). The doubled height does no harm,
        // because the facet is upright.
        const Vec3 inside = inward ? mid * 2.0f : Vec3{0, mid.y, 0};
        b.AddFacet(q, inside, color);
    }
}

engine::MeshRenderer* AddMesh(SceneObject& parent, const char* name, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material) {
    SceneObject* o = parent.GetScene().CreateObject(name, &parent);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(material));
    return r;
}

void BuildFloor(SceneObject& showroom) {
    lowpoly::MeshBuilder floor;
    // Lighter under the car, fading to the dark edge of the studio.
    const Color centre = Color::FromBytes(40, 48, 70);
    const Color edge = Color::FromBytes(8, 10, 20);
    // The floor begins at the turntable's edge, leaving a hole that the plate covers, and runs
    // past the backdrop's radius of 17 so no gap shows at the wall's foot.
    const float radii[] = {kTurntableRadius, 4.2f, 5.5f, 7, 9, 11.5f, 14.5f, 18, kFloorRadius};
    for (std::size_t i = 0; i + 1 < std::size(radii); ++i) {
        // Nine radii make eight rings, so t is i / 7 and the last ring gets exactly the edge
        // colour. The list needs at least three radii, or this divides by zero.
        const float t = static_cast<float>(i) / static_cast<float>(std::size(radii) - 2);
        AddRing(floor, radii[i], radii[i + 1], kFloorY, Mix(centre, edge, std::pow(t, 0.7f)));
    }
    auto material = lowpoly::MakeMaterial(engine::ShaderRole::Specular, Color::White());
    material->receivesFog = false;
    AddMesh(showroom, "Floor", floor.Build("showroom_floor"), material);
}

void BuildTurntable(SceneObject& showroom) {
    lowpoly::MeshBuilder top;
    const Color plate = Color::FromBytes(34, 38, 50);
    const Color inner = Color::FromBytes(44, 50, 64);
    AddRing(top, 0, kTurntableRadius * 0.55f, 0, inner);
    AddRing(top, kTurntableRadius * 0.55f, kTurntableRadius * 0.58f, 0, Color::FromBytes(40, 44, 56));
    AddRing(top, kTurntableRadius * 0.58f, kTurntableRadius - 0.12f, 0, plate);
    AddBand(top, kTurntableRadius, kFloorY, 0, Color::FromBytes(30, 34, 46), false);
    auto material = lowpoly::MakeMaterial(engine::ShaderRole::Specular, Color::White());
    material->receivesFog = false;
    AddMesh(showroom, "Turntable", top.Build("showroom_turntable"), material);

    // The glowing rim round the plate.
    lowpoly::MeshBuilder rim;
    // Fills the 0.12 strip the plate leaves free at its edge. The next ring spills light onto the
    // floor, raised by 0.004 so the two surfaces don't flicker in the same plane.
    AddRing(rim, kTurntableRadius - 0.12f, kTurntableRadius, 0.004f, Color::FromBytes(80, 170, 255));
    AddRing(rim, kTurntableRadius, kTurntableRadius + 0.35f, kFloorY + 0.004f, Color::FromBytes(14, 34, 70));
    auto glow = lowpoly::MakeMaterial(engine::ShaderRole::Additive, Color::White());
    glow->receivesFog = false;
    AddMesh(showroom, "TurntableRim", rim.Build("showroom_turntable_rim"), glow);
}

void BuildBackdrop(SceneObject& showroom) {
    lowpoly::MeshBuilder wall;
    const Color low = Color::FromBytes(16, 22, 44);
    const Color mid = Color::FromBytes(40, 58, 104);
    const Color high = Color::FromBytes(92, 118, 170);
    const float rows[] = {kFloorY, 0.8f, 2.2f, 4, 6, 8.5f, kBackdropHeight};
    for (std::size_t i = 0; i + 1 < std::size(rows); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(std::size(rows) - 2);
        // Six bands give t = 0, 0.2 and so on to 1. Band 2 is 80% of the way from low to mid, band
        // 3 is 20% from mid to high, and the last equals the ceiling's colour.
        const Color c = t < 0.5f ? Mix(low, mid, t * 2) : Mix(mid, high, (t - 0.5f) * 2);
        AddBand(wall, kBackdropRadius, rows[i], rows[i + 1], c, true);
    }
    // A ceiling that closes the studio above the light ring.
    AddRing(wall, 0, kBackdropRadius, kBackdropHeight, high);
    auto material = lowpoly::MakeMaterial(engine::ShaderRole::Unlit, Color::White());
    material->receivesFog = false;
    // The ceiling ring faces up, so it would vanish from below with back faces culled.
    material->cullBack = false;
    AddMesh(showroom, "Backdrop", wall.Build("showroom_backdrop"), material);

    // Light strips: short bright bars round the backdrop, and a halo above.
    lowpoly::MeshBuilder strips;
    const float r = kBackdropRadius - 0.05f;
    // Each bar spans two steps and skips one, giving 16 bars. kSides must stay a multiple of 3, or
    // the last bar breaks the spacing where the circle closes.
    for (int i = 0; i < kSides; i += 3) {
        const Vec3 q[] = {OnCircle(r, i, 6.6f), OnCircle(r, i + 2, 6.6f), OnCircle(r, i + 2, 6.9f),
                          OnCircle(r, i, 6.9f)};
        strips.AddFacet(q, Vec3{0, 6.75f, 0}, Color::FromBytes(150, 200, 255));
    }
    AddRing(strips, 3.6f, 4.0f, kBackdropHeight - 0.05f, Color::FromBytes(200, 225, 255));
    auto glow = lowpoly::MakeMaterial(engine::ShaderRole::Additive, Color::White());
    glow->receivesFog = false;
    // The bars face away from the axis and the halo faces up, so from inside the studio both are
    // seen from behind.
    glow->cullBack = false;
    AddMesh(showroom, "LightStrips", strips.Build("showroom_light_strips"), glow);
}

}  // namespace

// Each call creates another showroom and rebuilds its meshes; nothing here looks for an earlier
// one.
SceneObject* BuildShowroom(SceneObject& root) {
    SceneObject* showroom = root.GetScene().CreateObject("Showroom", &root);
    BuildFloor(*showroom);
    BuildTurntable(*showroom);
    BuildBackdrop(*showroom);
    // The key light: from high above, a little to the camera's right, warm.
    SceneObject* sun = root.GetScene().CreateObject("Directional Light", showroom);
    sun->GetTransform().SetLocalEulerAngles({52, -35, 0});
    auto* light = sun->AddComponent<engine::DirectionalLight>();
    light->color = Color::FromBytes(255, 244, 230);
    light->intensity = 0.35f;
    return showroom;
}
