// The locations' looks: one table of skies and palettes, and the backdrop
// of each location drawn on the horizon.
#include "content/location_looks.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/GraphicsQuality.h"
#include "app/X.h"
#include "content/low_poly.h"
#include "content/road_templates.h"
#include "content/roadside_shapes.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;
using roadside::Shade;

constexpr Color C(int r, int g, int b) { return Color::FromBytes(r, g, b); }

// The run keeps the scene's ambient light as its controller sets it (a cool,
// strong fill), so the albedos here are about half the colour seen on screen
// and the sun is kept moderate.
const std::array<LocationStyle, kLocationCount> kStyles = {{
    {"snow", LocationKind::Snow,
     {C(206, 222, 238), 22, 118, C(255, 244, 228), 0.55f, {32, -35, 0}},
     C(112, 156, 212), C(176, 196, 222), C(150, 172, 204),
     C(52, 55, 62), C(235, 238, 240), C(96, 98, 104), C(150, 154, 164), C(128, 136, 150),
     C(28, 70, 58), C(20, 52, 46), C(74, 52, 40), C(92, 94, 104), C(120, 160, 190), C(110, 106, 104),
     C(120, 72, 50), C(70, 60, 64), C(170, 40, 40), C(255, 214, 140)},
    {"countryside", LocationKind::Countryside,
     {C(186, 216, 238), 34, 124, C(255, 240, 214), 0.72f, {48, -32, 0}},
     C(88, 150, 222), C(150, 186, 206), C(120, 164, 168),
     C(60, 62, 68), C(240, 240, 234), C(118, 110, 92), C(66, 116, 42), C(92, 130, 48),
     C(52, 108, 38), C(32, 82, 38), C(88, 60, 38), C(104, 102, 100), C(46, 104, 160), C(120, 96, 64),
     C(176, 158, 126), C(150, 60, 44), C(160, 42, 34), C(255, 220, 150)},
    {"canyon", LocationKind::Canyon,
     {C(242, 208, 168), 40, 124, C(255, 232, 196), 0.8f, {56, -60, 0}},
     C(110, 164, 218), C(224, 168, 132), C(206, 132, 96),
     C(62, 60, 64), C(242, 236, 220), C(150, 120, 92), C(176, 124, 78), C(156, 100, 62),
     C(66, 112, 56), C(50, 90, 48), C(96, 66, 44), C(160, 84, 52), C(60, 120, 150), C(170, 128, 84),
     C(196, 150, 110), C(140, 80, 52), C(40, 110, 150), C(255, 214, 140)},
    {"city", LocationKind::City,
     {C(226, 146, 128), 26, 120, C(255, 178, 120), 0.55f, {14, -24, 0}},
     C(74, 62, 124), C(150, 104, 130), C(104, 76, 116),
     C(44, 45, 52), C(230, 226, 214), C(84, 84, 90), C(58, 76, 54), C(96, 96, 104),
     C(44, 84, 46), C(30, 62, 40), C(70, 50, 40), C(96, 96, 104), C(40, 70, 110), C(104, 100, 96),
     C(112, 104, 112), C(90, 58, 54), C(200, 70, 50), C(255, 206, 120), true},
}};

// The backdrop is built this far ahead of the camera; the run draws it
// shrunk toward the eye until it stands just past the haze (LocationLook).
// Its shapes lie between kBackdropNearest and kBackdropFarthest ahead, the
// sky last, close behind the silhouettes, so the camera's far plane can
// stay close to the haze's end.
constexpr float kBackdropDistance = 420;
constexpr float kBackdropNearest = kBackdropDistance - 20;
constexpr float kSkyDistance = kBackdropDistance + 4;
constexpr float kBackdropFarthest = kSkyDistance;
// The sky and the sun were laid out for this distance; nearer, they are
// drawn smaller by the same share, so they look the same from the eye.
constexpr float kSkyLayoutDistance = kBackdropDistance + 40;
constexpr float kBackdropHalfWidth = 900;
// The silhouettes reach just below the horizon, where the hazy ground ends;
// nothing lower is ever seen.
constexpr float kSilhouetteFoot = -14;

std::shared_ptr<engine::Material> BackdropMaterial(engine::ShaderRole role) {
    auto m = lowpoly::MakeMaterial(role, Color::White());
    // It stands beyond the haze and carries its own haze in its colours.
    m->receivesFog = false;
    m->cullBack = false;
    m->renderQueue = lowpoly::kQueueBackdrop;
    return m;
}

// A row of silhouettes: each a polygon from the ground line up to its outline.
void AddRidge(lowpoly::MeshBuilder& b, float z, float baseY, std::span<const float> heights, float step,
              Color color) {
    const float x0 = -step * static_cast<float>(heights.size() - 1) / 2;
    for (std::size_t i = 0; i + 1 < heights.size(); ++i) {
        const float xa = x0 + step * static_cast<float>(i), xb = xa + step;
        const Vec3 quad[4] = {{xa, baseY, z}, {xa, heights[i], z}, {xb, heights[i + 1], z}, {xb, baseY, z}};
        b.AddPolygon(quad, {0, 0, -1}, color);
    }
}

// A block of the city's skyline, seen from the eye in front of it (at x 0,
// low z): its front, its top and the side that faces the middle, nothing
// the eye never sees (the backdrop is drawn two-sided, so every face drawn
// costs its pixels even where another covers it).
void AddSkylineBlock(lowpoly::MeshBuilder& b, Vec3 center, Vec3 size, Color color) {
    const Vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    const Vec3 front[4] = {{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}};
    b.AddPolygon(front, {0, 0, -1}, color);
    const Vec3 top[4] = {{lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}};
    b.AddPolygon(top, {0, 1, 0}, color);
    const float sideX = center.x < 0 ? hi.x : lo.x;
    const Vec3 side[4] = {{sideX, lo.y, lo.z}, {sideX, hi.y, lo.z}, {sideX, hi.y, hi.z}, {sideX, lo.y, hi.z}};
    b.AddPolygon(side, {center.x < 0 ? 1.0f : -1.0f, 0, 0}, color);
}

struct Backdrop {
    std::shared_ptr<engine::Mesh> sky, silhouettes, glow, sun;
};

// The sky: a tall wall behind everything, its colour running from the
// horizon's up to the sky's top, most of the change close to the horizon.
std::shared_ptr<engine::Mesh> MakeSkyMesh(const LocationStyle& s) {
    // Tall enough for the wide-open view of an upright phone under nitro;
    // the colour reaches the sky's top at kGradientTop and stays there.
    constexpr int kRows = 14;
    constexpr float kBottom = -20, kTop = 1000, kGradientTop = 280;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = std::string("sky_") + s.name;
    const float z = kSkyDistance;
    const float shrink = kSkyDistance / kSkyLayoutDistance;
    for (int i = 0; i <= kRows; ++i) {
        const float t = static_cast<float>(i) / kRows;
        const float y = kBottom + (kTop - kBottom) * t * t * t;
        const float above = std::min(1.0f, std::max(0.0f, y) / kGradientTop);
        const Color c = Lerp(s.sky.horizon, s.skyTop, std::min(1.0f, std::sqrt(above) * 1.15f));
        for (float x : {-kBackdropHalfWidth, kBackdropHalfWidth}) {
            mesh->positions.push_back({x * shrink, y * shrink, z});
            mesh->normals.push_back({0, 0, -1});
            mesh->colors.push_back(c);
            mesh->uv0.push_back({0, 0});
            mesh->uv1.push_back({0, 0});
        }
    }
    for (std::uint32_t i = 0; i < kRows; ++i) {
        const std::uint32_t a = i * 2;
        for (std::uint32_t index : {a, a + 2, a + 1, a + 1, a + 2, a + 3}) mesh->indices.push_back(index);
    }
    mesh->MarkChanged();
    return mesh;
}

Backdrop MakeBackdrop(const LocationStyle& s) {
    lowpoly::MeshBuilder far, glow;
    const float z = kBackdropDistance;
    // Silhouettes fade into the horizon colour at their foot.
    const Color back = s.farBack, front = s.farFront;
    switch (s.kind) {
        case LocationKind::Countryside: {
            const float hills[] = {-6, 14, 22, 18, 26, 34, 24, 16, 20, 30, 22, 12, 18, 26, 20, 8, -6};
            AddRidge(far, z, kSilhouetteFoot, hills, 110, back);
            const float near[] = {-6, 6, 12, 9, 4, 10, 16, 11, 6, 12, 8, 14, 7, 3, -6};
            AddRidge(far, z - 20, kSilhouetteFoot, near, 130, front);
            break;
        }
        case LocationKind::Snow: {
            // Jagged peaks with snow caps.
            const float peaks[] = {-6, 30, 18, 52, 26, 64, 34, 44, 22, 58, 30, 40, 16, 48, 20, -6};
            AddRidge(far, z, kSilhouetteFoot, peaks, 120, back);
            const float step = 120;
            const float x0 = -step * (std::size(peaks) - 1) / 2.0f;
            for (std::size_t i = 1; i + 1 < std::size(peaks); ++i) {
                if (peaks[i] < 35 || peaks[i] < peaks[i - 1] || peaks[i] < peaks[i + 1]) continue;
                const float x = x0 + step * static_cast<float>(i);
                const float cap = 0.32f;
                const Vec3 tri[3] = {{x - step * cap, peaks[i] - (peaks[i] - peaks[i - 1]) * cap, z - 1},
                                     {x, peaks[i], z - 1},
                                     {x + step * cap, peaks[i] - (peaks[i] - peaks[i + 1]) * cap, z - 1}};
                far.AddPolygon(tri, {0, 0, -1}, Lerp(C(250, 252, 255), s.sky.horizon, 0.25f));
            }
            const float woods[] = {-6, 8, 10, 7, 11, 9, 6, 10, 12, 8, 9, 11, 7, -6};
            AddRidge(far, z - 20, kSilhouetteFoot, woods, 140, front);
            break;
        }
        case LocationKind::Canyon: {
            // Flat-topped mesas and buttes.
            const float mesas[] = {-6, 4, 36, 38, 36, 8, 6, 28, 30, 10, 4, 44, 46, 45, 6, 20, 22, 4, -6};
            AddRidge(far, z, kSilhouetteFoot, mesas, 100, back);
            const float near[] = {-6, 2, 3, 16, 17, 4, 2, 3, 2, 12, 13, 3, -6};
            AddRidge(far, z - 20, kSilhouetteFoot, near, 160, front);
            break;
        }
        case LocationKind::City: {
            // A skyline of blocks with lit windows.
            float x = -kBackdropHalfWidth;
            unsigned n = 0;
            while (x < kBackdropHalfWidth) {
                const float w = 22 + static_cast<float>((n * 37) % 30);
                const float h = 14 + static_cast<float>((n * 53) % 62) * (std::fabs(x) < 300 ? 1.0f : 0.6f);
                AddSkylineBlock(far, {x + w / 2, (h + kSilhouetteFoot) / 2, z - static_cast<float>(n % 3) * 6},
                                {w, h - kSilhouetteFoot, 2}, n % 2 ? back : front);
                for (float wy = 4; wy < h - 3; wy += 6)
                    for (float wx = 4; wx < w - 3; wx += 6)
                        if ((static_cast<unsigned>(wx * 3 + wy * 7) + n) % 7 < 2)
                            roadside::AddQuadFacingCamera(glow, {x + wx, wy, z - 9}, 2.2f, 2.6f, Shade(s.lamp, 0.35f));
                x += w + 2;
                ++n;
            }
            break;
        }
    }
    // At dusk the setting sun glows low over the skyline (in daylight the sun
    // stands behind the camera, where the light comes from).
    Backdrop d;
    if (s.kind == LocationKind::City) {
        const float shrink = (kBackdropFarthest - 1) / (kSkyLayoutDistance - 20);
        const Vec3 sunAt{-140 * shrink, 26 * shrink, kBackdropFarthest - 1};
        const roadside::GlowSpot sunSpots[] = {{sunAt, 90 * shrink, Shade(s.sky.sunColor, 0.9f)},
                                               {sunAt + Vec3{0, 0, -1}, 320 * shrink, Shade(s.sky.sunColor, 0.3f)}};
        d.sun = roadside::BuildGlowQuads(std::string("sun_") + s.name, sunSpots);
    }
    d.sky = MakeSkyMesh(s);
    d.silhouettes = far.Build(std::string("skyline_") + s.name);
    d.glow = glow.Build(std::string("sky_glow_") + s.name);
    return d;
}

SceneObject* AddRenderer(SceneObject& parent, std::string name, std::shared_ptr<engine::Mesh> mesh,
                         std::shared_ptr<engine::Material> material) {
    SceneObject* o = parent.GetScene().CreateObject(std::move(name), &parent);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(material));
    return o;
}

}  // namespace

const std::array<LocationStyle, kLocationCount>& LocationStyles() { return kStyles; }

bool CarLampsGlowAt(int location) {
    return location >= 0 && location < kLocationCount && kStyles[static_cast<std::size_t>(location)].carLampsGlow;
}

namespace {

engine::Template BackdropTemplate(int location) {
    const LocationStyle& s = kStyles[static_cast<std::size_t>(location)];
    return {std::string("Backdrop_") + s.name, [location](SceneObject& root) {
                // Built the first time a run there needs them, then kept.
                static std::array<std::shared_ptr<const Backdrop>, kLocationCount> built;
                std::shared_ptr<const Backdrop>& d = built[static_cast<std::size_t>(location)];
                if (!d) d = std::make_shared<const Backdrop>(MakeBackdrop(kStyles[static_cast<std::size_t>(location)]));
                static const auto unlit = BackdropMaterial(engine::ShaderRole::Unlit);
                static const auto added = BackdropMaterial(engine::ShaderRole::Additive);
                static const auto sunGlow = [] {
                    auto m = roadside::GlowMaterial();
                    m->receivesFog = false;
                    return m;
                }();
                AddRenderer(root, "SkyGradient", d->sky, unlit);
                AddRenderer(root, "Silhouettes", d->silhouettes, unlit);
                // The skyline's lit windows: hundreds of specks, left out at the cheap levels.
                const X* app = X::Instance(root.GetScene());
                if (!app || DrawsSkylineWindows(app->quality)) AddRenderer(root, "Windows", d->glow, added);
                if (d->sun) AddRenderer(root, "Sun", d->sun, sunGlow);
            }};
}

}  // namespace

SceneObject* BuildLocationSky(SceneObject& root, engine::Camera* camera, engine::DirectionalLight* sun) {
    SceneObject* skyObject = root.GetScene().CreateObject("Sky", &root);
    auto* look = skyObject->AddComponent<LocationLook>();
    look->camera = camera;
    look->sun = sun;
    look->backdropNear = kBackdropNearest;
    // The camera looks down a little, so the lowest parts of the sky and of
    // the sun's halo lie a little deeper along its view than the sky's wall.
    look->backdropFar = kBackdropFarthest + 10;
    for (int i = 0; i < kLocationCount; ++i) {
        look->looks.push_back(kStyles[static_cast<std::size_t>(i)].sky);
        look->backdrops.push_back(BackdropTemplate(i));
        look->leadIns.push_back(RoadLeadInTemplate(i));
    }
    return skyObject;
}
