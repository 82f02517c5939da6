// Barriers, the police road block, the checkpoint gate and the race lines.
#include "content/road_gates.h"

#include <memory>
#include <string>

#include "content/hud_race_police.h"
#include "content/low_poly.h"
#include "content/road_templates.h"
#include "content/roadside_shapes.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "run/Barrier.h"
#include "run/Checkpoint.h"
#include "vehicles/Wehicle.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using lowpoly::MeshBuilder;
using roadside::Shade;
using MeshPtr = std::shared_ptr<engine::Mesh>;
using MaterialPtr = std::shared_ptr<engine::Material>;

constexpr Color C(int r, int g, int b) { return Color::FromBytes(r, g, b); }
constexpr Color kRed = C(214, 40, 34);
constexpr Color kWhite = C(242, 242, 238);
constexpr Color kAmber = C(255, 170, 30);
constexpr Color kSteel = C(70, 74, 82);
constexpr Color kBlack = C(26, 26, 30);
constexpr Color kPoliceBlue = C(30, 60, 150);
constexpr Color kSirenRed = C(255, 40, 30);
constexpr Color kSirenBlue = C(40, 110, 255);

// Barrier blocks: one per lane, wide enough to close it.
constexpr float kBlockWidth = 2.3f;
constexpr float kBlockHeight = 1.1f;
constexpr float kBlockDepth = 0.6f;
// The colliders reach a little below the road so the look-ahead rays, which
// run at road height, meet them.
constexpr float kBelowRoad = 0.3f;

// The gate's trigger spans the road and the height of every car.
constexpr Vec3 kGateTriggerCenter{0, 2, 0};
// Around the centre above, this covers x from -7 to 7, y from 0 to 4 and z from -0.5 to 0.5. It
// stops just short of the posts' concrete feet, whose inner edges are at 7.6 - 0.5 = 7.1.
constexpr Vec3 kGateTriggerSize{14, 4, 1};
constexpr float kGantryPostX = 7.6f;
constexpr float kGantryHeight = 6.2f;

// The material is white because the colours are passed to the mesh builder with each shape, so one
// lit material serves the barriers, the cars, the cones and the gantry frames.
MaterialPtr Lit() { return lowpoly::MakeMaterial(engine::ShaderRole::StandardLit, Color::White()); }
// Soft added light that fades with the haze like everything else.
MaterialPtr Glow() { return roadside::GlowMaterial(); }
// Unlit keeps lamp lenses, light bars, banners and the chequered line at their full colour
// whatever the scene's lighting does.
MaterialPtr Bright() { return lowpoly::MakeMaterial(engine::ShaderRole::Unlit, Color::White()); }

// Creates a named child and gives it a renderer only when there is a mesh. With a null mesh the
// child is a bare group node and the material is ignored; the lamp and light bar groups are made
// that way, so that a blink clip can scale everything below them at once. The name matters where
// AddBlink is given a path, because the path is matched against these child names.
SceneObject* Piece(SceneObject& parent, std::string_view name, const MeshPtr& mesh, const MaterialPtr& material,
                   Vec3 at = {}, float yaw = 0) {
    SceneObject* o = parent.GetScene().CreateObject(std::string(name), &parent);
    o->GetTransform().SetLocalPosition(at);
    if (yaw != 0) o->GetTransform().SetLocalEulerAngles({0, yaw, 0});
    if (mesh) {
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->SetSharedMaterial(material);
    }
    return o;
}

// A board of red and white diagonal stripes on the face toward the
// traffic (-z) and the back, centred on `c`.
void AddStripedBoard(MeshBuilder& b, Vec3 c, float width, float height, float depth, int stripes) {
    // The whole board is a white box, and only the red stripes are laid over it. The white stripes
    // are the gaps between them.
    b.AddBox(c, {width, height, depth}, kWhite);
    // Each stripe's top edge is shifted sideways by this much, which makes the diagonal. A board
    // 0.42 high leans its stripes by 0.252.
    const float slant = height * 0.6f;
    const float step = width / static_cast<float>(stripes);
    for (float face : {-1.0f, 1.0f}) {
        // The 0.005 lifts the stripes off the box's face, since at the same depth the two surfaces
        // would flicker against each other.
        const float z = c.z + face * (depth / 2 + 0.005f);
        // Every second step is painted, so `stripes` counts red and white together: 8 gives four
        // red stripes, at steps 0, 2, 4 and 6.
        for (int i = 0; i < stripes; i += 2) {
            float x0 = c.x - width / 2 + step * static_cast<float>(i);
            const float x1 = std::min(x0 + step, c.x + width / 2);
            // Clamping to the right edge keeps a slanted stripe from sticking out past the board.
            // With a width of 2.3 and 8 stripes, the last one starts at 0.575 and its top ends at
            // about 1.11, still inside 1.15.
            const float top0 = std::min(x0 + slant, c.x + width / 2), top1 = std::min(x1 + slant, c.x + width / 2);
            const Vec3 quad[4] = {{x0, c.y - height / 2, z}, {top0, c.y + height / 2, z}, {top1, c.y + height / 2, z},
                                  {x1, c.y - height / 2, z}};
            b.AddPolygon(quad, {0, 0, face}, kRed);
        }
    }
}

// Blinks the lamps below an object by scaling them away half the time.
void AddBlink(SceneObject& o, std::string_view path, float period, float offset) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "blink";
    clip->length = period;
    clip->loop = true;
    engine::AnimationClip::Curve curve;
    // The path is resolved from the object that carries the animation, so it must name a child
    // below `o`, with slashes between levels. Scaling that child to zero hides its own children
    // too, which is how a lens and its glow go out together.
    curve.path = std::string(path);
    curve.property = engine::AnimationClip::Property::LocalScale;
    // A step from one state to the other at half the period.
    const Vec3 on{1, 1, 1}, off{0, 0, 0};
    // `offset` is not a continuous phase: it only picks which half of the period is lit. Below 0.5
    // the lamp starts on, otherwise it starts off, so 0 and 0.5 give two lamps that alternate.
    const Vec3 first = offset < 0.5f ? on : off, second = offset < 0.5f ? off : on;
    const float half = period / 2;
    // Two keys 0.001 apart turn the interpolation between keys into a near-instant switch. For a
    // period of 0.8 the keys are at 0, 0.399, 0.4 and 0.8. The period must stay well above 0.002
    // so that the keys remain in rising order.
    curve.keys = {{0, first}, {half - 0.001f, first}, {half, second}, {period, second}};
    clip->curves.push_back(std::move(curve));
    // Each call adds its own animation component, so an object with two lamps gets two independent
    // clips, as the patrol cars do.
    auto* animation = o.AddComponent<engine::Animation>();
    animation->clips.push_back(std::move(clip));
    animation->playAutomatically = true;
}

MeshPtr BarrierBlock() {
    MeshBuilder b;
    // Two A-frame legs on rubber feet, a striped board and a lamp.
    for (float x : {-0.95f, 0.95f}) {
        b.AddBox({x, 0.06f, 0}, {0.3f, 0.12f, kBlockDepth + 0.2f}, kBlack);
        // The front and back legs lean together, from 0.32 off the centre at the bottom to 0.04 at
        // the top, which gives the A shape seen from the side.
        const Vec3 front[4] = {{x - 0.06f, 0.1f, -0.32f}, {x - 0.06f, 1.0f, -0.04f}, {x + 0.06f, 1.0f, -0.04f},
                               {x + 0.06f, 0.1f, -0.32f}};
        b.AddPolygon(front, {0, 0.3f, -1}, kSteel);
        const Vec3 back[4] = {{x - 0.06f, 0.1f, 0.32f}, {x + 0.06f, 0.1f, 0.32f}, {x + 0.06f, 1.0f, 0.04f},
                              {x - 0.06f, 1.0f, 0.04f}};
        b.AddPolygon(back, {0, 0.3f, 1}, kSteel);
    }
    AddStripedBoard(b, {0, 0.72f, -0.12f}, kBlockWidth, 0.42f, 0.06f, 8);
    // The lower board sits further forward than the upper one (z -0.22 against -0.12) because the
    // front legs slope outward towards the ground.
    AddStripedBoard(b, {0, 0.3f, -0.22f}, kBlockWidth - 0.2f, 0.22f, 0.05f, 8);
    // The lamp's housing ends at 1.02 + 0.09 = 1.11, exactly where the lens that AddBarrierPiece
    // places at 1.18 begins (1.18 - 0.07). Move both together, or the lens will float or sink in.
    b.AddBox({0.85f, 1.02f, -0.12f}, {0.12f, 0.18f, 0.12f}, kBlack);
    return b.Build("barrier_block");
}

MeshPtr LampLens(float size) {
    MeshBuilder b;
    b.AddBox({0, 0, 0}, {size, size, size}, kAmber);
    return b.Build("barrier_lamp");
}

MeshPtr GlowQuad(Color color, float size, const char* name) {
    // The glow is set 0.05 towards -z, the side the traffic comes from.
    const roadside::GlowSpot spot{{0, 0, -0.05f}, size, color};
    return roadside::BuildGlowQuads(name, {&spot, 1});
}

// The meshes and materials that barrier pieces share. It is built once per template and held by a
// shared pointer, so the pieces of each spawned copy draw the same meshes instead of building new
// ones.
struct BarrierLook {
    MeshPtr block, lens, glow;
    MaterialPtr lit, bright, glowMaterial;
};

std::shared_ptr<const BarrierLook> MakeBarrierLook() {
    auto look = std::make_shared<BarrierLook>();
    look->block = BarrierBlock();
    look->lens = LampLens(0.14f);
    look->glow = GlowQuad(Shade(kAmber, 0.9f), 0.9f, "barrier_glow");
    look->lit = Lit();
    look->bright = Bright();
    look->glowMaterial = Glow();
    return look;
}

// One barrier piece with its blinking lamp, on the barrier layer with a
// collider of the block's size.
SceneObject* AddBarrierPiece(SceneObject& parent, std::string_view name, const BarrierLook& look, Vec3 at, int layer,
                             float blinkOffset, float yaw = 0) {
    SceneObject* block = Piece(parent, name, look.block, look.lit, at, yaw);
    block->SetLayer(layer);
    auto* box = block->AddComponent<engine::BoxCollider>();
    // The box reaches from -0.3 to 1.1: its height is 1.1 + 0.3 = 1.4 and its centre (1.1 - 0.3) /
    // 2 = 0.4. Centre and size must change together, or the bottom no longer reaches below the
    // road.
    box->center = {0, (kBlockHeight - kBelowRoad) / 2, 0};
    box->size = {kBlockWidth, kBlockHeight + kBelowRoad, kBlockDepth};
    SceneObject* lamp = Piece(*block, "Lamp", nullptr, nullptr, {0.85f, 1.18f, -0.12f});
    lamp->SetLayer(layer);
    Piece(*lamp, "Lens", look.lens, look.bright)->SetLayer(layer);
    Piece(*lamp, "Glow", look.glow, look.glowMaterial)->SetLayer(layer);
    // The clip sits on the block and scales the group "Lamp", so the lens and the glow blink while
    // the block and its collider stay as they are.
    AddBlink(*block, "Lamp", 0.8f, blinkOffset);
    return block;
}

// ---- Police road block ----

MeshPtr PatrolCar() {
    MeshBuilder b;
    // Side silhouette along z (length 4.4), extruded across x (width 1.9).
    const Vec2 lower[] = {{-2.2f, 0.25f}, {2.2f, 0.25f}, {2.25f, 0.75f}, {2.0f, 0.95f}, {-2.05f, 0.98f}, {-2.25f, 0.7f}};
    b.AddExtrusion(lower, -0.95f, 0.95f, kWhite);
    const Vec2 doors[] = {{-1.1f, 0.3f}, {1.0f, 0.3f}, {1.0f, 0.9f}, {-1.1f, 0.9f}};
    for (float x : {-0.96f, 0.96f}) {
        // The door panel is a slab 0.01 thick whose outer face lies 0.02 outside the body's side
        // at 0.95, so the blue shows clearly over the white. The two ends are swapped for the left
        // side to keep x0 below x1.
        const float x0 = x < 0 ? x - 0.01f : x, x1 = x < 0 ? x : x + 0.01f;
        b.AddExtrusion(doors, x0, x1, kPoliceBlue);
    }
    const Vec2 cabin[] = {{-1.3f, 0.95f}, {1.0f, 0.95f}, {0.45f, 1.45f}, {-0.95f, 1.45f}};
    b.AddExtrusion(cabin, -0.82f, 0.82f, C(40, 50, 64));
    b.AddBox({0, 1.47f, -0.25f}, {1.5f, 0.05f, 1.3f}, kWhite);  // roof
    b.AddBox({0, 1.56f, -0.25f}, {1.2f, 0.14f, 0.3f}, kBlack);  // light bar base
    // The wheels are eight-sided discs reaching from x 0.7 to 0.92 on each side, a little inside
    // the body's flanks. With their centre at 0.35 and a radius of 0.34 they end 0.01 above the
    // road.
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.4f, 1.35f}) b.AddDisc({z, 0.35f}, 0.34f, 8, x < 0 ? x - 0.12f : x - 0.1f, x < 0 ? x + 0.1f : x + 0.12f, kBlack);
    return b.Build("patrol_car");
}

MeshPtr LightBar(Color color, const char* name) {
    MeshBuilder b;
    b.AddBox({0, 0, 0}, {0.5f, 0.14f, 0.26f}, color);
    return b.Build(name);
}

MeshPtr Cone() {
    MeshBuilder b;
    b.AddBox({0, 0.03f, 0}, {0.55f, 0.06f, 0.55f}, kBlack);
    // Three stacked tapered sections make the cone. Each starts at the height and radius where the
    // one below ends (0.36 and 0.14, then 0.48 and 0.11), so a change to one section has to be
    // carried into the next.
    roadside::AddCone(b, {0, 0.06f, 0}, 0.24f, 0.3f, 8, C(255, 110, 20), 0.14f);
    roadside::AddCone(b, {0, 0.36f, 0}, 0.14f, 0.12f, 8, kWhite, 0.11f);
    roadside::AddCone(b, {0, 0.48f, 0}, 0.11f, 0.3f, 8, C(255, 110, 20), 0.02f);
    return b.Build("traffic_cone");
}

// ---- Gantries ----

// Two lattice posts and a beam across the road, a banner hanging from it.
MeshPtr GantryFrame(Color postColor) {
    MeshBuilder b;
    for (float x : {-kGantryPostX, kGantryPostX}) {
        b.AddBox({x, 0.2f, 0}, {1.0f, 0.4f, 1.0f}, C(150, 148, 142));
        for (float dz : {-0.25f, 0.25f}) b.AddBox({x, kGantryHeight / 2, dz}, {0.22f, kGantryHeight, 0.22f}, postColor);
        // The rungs between the two uprights stand at 0.8, 1.9, 3.0, 4.1 and 5.2; the next would
        // be 6.3, above the post's top at 6.2.
        for (float y = 0.8f; y < kGantryHeight; y += 1.1f) b.AddBox({x, y, 0}, {0.1f, 0.1f, 0.5f}, postColor);
    }
    for (float dz : {-0.25f, 0.25f})
        b.AddBox({0, kGantryHeight, dz}, {2 * kGantryPostX + 0.3f, 0.24f, 0.22f}, postColor);
    return b.Build("gantry_frame");
}

// A banner under the beam: two colours in blocks, a white border.
MeshPtr Banner(Color a, Color c, int blocks, const char* name) {
    MeshBuilder b;
    // The width comes to 14 and the centre height to 5.35. With its border the banner reaches up
    // to 6.1, just into the beam whose underside is at 6.08, so no gap shows between them.
    const float width = 2 * kGantryPostX - 1.2f, height = 1.3f, y = kGantryHeight - 0.85f;
    b.AddBox({0, y, 0}, {width + 0.2f, height + 0.2f, 0.16f}, kWhite);
    const float block = width / static_cast<float>(blocks);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < blocks; ++i)
            for (float face : {-1.0f, 1.0f}) {
                const float x = -width / 2 + block * (static_cast<float>(i) + 0.5f);
                // The coloured blocks lie at 0.09 from the middle, 0.01 outside the white box's
                // faces at 0.08. Adding the row to the column index shifts the second row by one
                // block, which makes the chequer.
                roadside::AddQuadFacingCamera(b, {x, y + (static_cast<float>(row) - 0.5f) * height / 2, face * 0.09f},
                                              block, height / 2, (i + row) % 2 ? c : a);
            }
    return b.Build(name);
}

// A chequered strip across the asphalt.
MeshPtr ChequeredLine() {
    MeshBuilder b;
    constexpr int kSquares = 16;
    constexpr float kWidth = 12.8f;
    // Squares are 12.8 / 16 = 0.8 wide, so the strip spans x from -6.4 to 6.4 and its two rows
    // cover z from -0.8 to 0.8 around the object's origin.
    const float square = kWidth / kSquares;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < kSquares; ++i) {
            const float x = -kWidth / 2 + square * static_cast<float>(i);
            const float z = (static_cast<float>(row) - 1) * square;
            b.AddGroundQuad(x, z, x + square, z + square, 0.014f, (i + row) % 2 ? kBlack : kWhite);
        }
    return b.Build("chequered_line");
}

}  // namespace

// The look is built here, once, when the template is made. The returned function captures the
// shared pointer and runs for each copy, adding one block per lane, with neighbouring lanes
// blinking in opposite halves of the period.
engine::Template BarrierTemplate() {
    auto look = MakeBarrierLook();
    return {"Barrier", [look](SceneObject& root) {
                engine::Scene& scene = root.GetScene();
                const int layer = scene.AddLayer(road_names::kBarrierLayer);
                root.SetLayer(layer);
                root.AddComponent<Barrier>();
                for (int lane = 0; lane < Wehicle::kLaneCount; ++lane)
                    AddBarrierPiece(root, "Block_" + std::to_string(lane), *look, {Wehicle::kLaneX[lane], 0, 0}, layer,
                                    lane % 2 ? 0.5f : 0.0f);
            }};
}

// Meshes and materials are built before the function is returned, and it captures copies of the
// shared pointers. They therefore live as long as the template does, and each spawned road block
// reuses them.
engine::Template PoliceRoadBlockTemplate() {
    auto barrier = MakeBarrierLook();
    auto car = PatrolCar();
    auto cone = Cone();
    auto red = LightBar(kSirenRed, "light_bar_red");
    auto blue = LightBar(kSirenBlue, "light_bar_blue");
    auto redGlow = GlowQuad(kSirenRed, 2.2f, "siren_glow_red");
    auto blueGlow = GlowQuad(kSirenBlue, 2.2f, "siren_glow_blue");
    auto lit = Lit();
    auto bright = Bright();
    auto glow = Glow();
    return {"PoliceRoadBlock", [=](SceneObject& root) {
                engine::Scene& scene = root.GetScene();
                const int layer = scene.AddLayer(road_names::kBarrierLayer);
                root.SetLayer(layer);
                // Two patrol cars parked nose to nose across the middle lanes,
                // barriers closing the outer lanes, cones in front.
                const struct {
                    // Turned by 75 degrees, each car reaches about 2.17 along x from its centre to
                    // the middle of its nose, so both noses pass x = 0 by about 0.17 and leave no
                    // gap between the cars.
                    float x, yaw;
                } cars[] = {{-2.0f, 75}, {2.0f, -75}};
                for (std::size_t i = 0; i < std::size(cars); ++i) {
                    SceneObject* o = Piece(root, "PatrolCar", car, lit, {cars[i].x, 0, 0}, cars[i].yaw);
                    o->SetLayer(layer);
                    auto* box = o->AddComponent<engine::BoxCollider>();
                    // The box runs from -0.3 to 1.5, reaching as far below the road as the barrier
                    // blocks do, so the look-ahead rays meet the cars too.
                    box->center = {0, 0.6f, 0};
                    box->size = {1.9f, 1.8f, 4.5f};
                    // The bar turns back to face the road, so its glows face the traffic.
                    SceneObject* bar = Piece(*o, "LightBar", nullptr, nullptr, {0, 1.68f, -0.25f}, -cars[i].yaw);
                    const bool redFirst = i == 0;
                    SceneObject* left = Piece(*bar, "Red", red, bright, {-0.3f, 0, 0});
                    Piece(*left, "Glow", redGlow, glow, {0, 0, 0});
                    SceneObject* right = Piece(*bar, "Blue", blue, bright, {0.3f, 0, 0});
                    Piece(*right, "Glow", blueGlow, glow, {0, 0, 0});
                    // The second car has the halves swapped, so the left car's red and the right
                    // car's blue are lit at the same moment. The paths start at the car and must
                    // match the names given to the bar and its lights above.
                    AddBlink(*o, "LightBar/Red", 0.5f, redFirst ? 0.0f : 0.5f);
                    AddBlink(*o, "LightBar/Blue", 0.5f, redFirst ? 0.5f : 0.0f);
                }
                // With a width of 2.3 these barriers cover 3.85 to 6.15 on each side. That
                // overlaps the cars, which reach out to about 4.4, and closes nearly all of the
                // way to the asphalt's edge.
                for (float x : {-5.0f, 5.0f})
                    AddBarrierPiece(root, "Barrier", *barrier, {x, 0, 0.5f}, layer, x < 0 ? 0.0f : 0.5f);
                // The remainder keeps the sign of x, so the cone at -1 stands at z = -2.6 and the
                // one at 1 at z = -3.4, while the even positions stay at -3. The cones get no
                // collider and block nothing.
                for (float x : {-6.0f, -4.0f, -1.0f, 1.0f, 4.0f, 6.0f})
                    Piece(root, "Cone", cone, lit, {x, 0, -3.0f - 0.4f * (static_cast<int>(x) % 2)})->SetLayer(layer);
            }};
}

SceneObject* BuildCheckpointGate(SceneObject& root) {
    // The meshes are static, built on the first call and reused by later gates for the rest of the
    // process. The materials below are made anew on each call.
    static const MeshPtr frame = GantryFrame(C(60, 64, 72));
    static const MeshPtr banner = Banner(C(255, 150, 20), C(255, 222, 80), 12, "checkpoint_banner");
    static const MeshPtr lampMesh = LampLens(0.3f);
    static const MeshPtr glowMesh = GlowQuad(kAmber, 2.0f, "checkpoint_glow");
    const MaterialPtr lit = Lit(), bright = Bright(), glow = Glow();

    // Authored at the road's start; the gate moves itself 500 ahead.
    SceneObject* gate = root.GetScene().CreateObject(std::string(race_police_names::kCheckpointGate), &root);
    // The collider is a trigger on the gate object itself, next to the Checkpoint component, and
    // the frame, banner and lamps are its children. Moving the gate object therefore carries the
    // trigger and the visible parts together.
    auto* trigger = gate->AddComponent<engine::BoxCollider>();
    trigger->center = kGateTriggerCenter;
    trigger->size = kGateTriggerSize;
    trigger->isTrigger = true;
    gate->AddComponent<Checkpoint>();
    Piece(*gate, "Frame", frame, lit);
    Piece(*gate, "Banner", banner, bright);
    // Lamps on the posts' tops blink in turn.
    SceneObject* lamps = Piece(*gate, "Lamps", nullptr, nullptr);
    for (int i = 0; i < 2; ++i) {
        const float x = i ? kGantryPostX : -kGantryPostX;
        SceneObject* lamp = Piece(*lamps, i ? "Right" : "Left", lampMesh, bright, {x, kGantryHeight + 0.3f, 0});
        Piece(*lamp, "Glow", glowMesh, glow);
        // Both clips are placed on the gate, so their paths go through the "Lamps" group. Opposite
        // offsets light the right lamp in the half of the period when the left one is out.
        AddBlink(*gate, i ? "Lamps/Right" : "Lamps/Left", 0.7f, i ? 0.5f : 0.0f);
    }
    return gate;
}

void BuildRaceLine(SceneObject& line, bool finish) {
    // The frame, banner and stripe are built once and shared by each line made here. They are
    // placed at the given object's origin, so the caller decides where the line stands by placing
    // `line`.
    static const MeshPtr frame = GantryFrame(C(230, 230, 226));
    static const MeshPtr chequer = Banner(kWhite, kBlack, 14, "race_banner");
    static const MeshPtr stripe = ChequeredLine();
    const MaterialPtr lit = Lit(), bright = Bright();
    Piece(line, "Line", stripe, bright);
    Piece(line, "Frame", frame, lit);
    Piece(line, "Banner", chequer, bright);
    (void)finish;
}
