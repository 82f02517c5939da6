// Contact sheets of every car, rendered offscreen (EGL, Mesa's software
// renderer) to PNG files, for looking at the cars as a player would: the
// twelve player cars from behind and above (as the run camera sees them)
// and from the front, the traffic, police and opponent cars, and the ten
// rims sets on the garage model from the side. It also prints each
// template's triangle count. The level sheets show the computer-driven cars
// from behind at the two distances where they switch to coarser meshes, each
// car once at the finer and once at the coarser level (levels_*.png, a car
// as many pixels high as in a 720-pixel-high run there): crop and enlarge
// them to compare.
//
//   car_sheet OUTPUT_FOLDER
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "content/car_templates.h"
#include "content/low_poly.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/offscreen_context.h"
#include "platform/image.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

using namespace engine;

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;

const Color kPaints[] = {
    Color::FromBytes(214, 40, 40),  Color::FromBytes(38, 92, 200),  Color::FromBytes(250, 196, 48),
    Color::FromBytes(42, 157, 143), Color::FromBytes(240, 120, 30), Color::FromBytes(131, 56, 236),
    Color::FromBytes(163, 163, 163), Color::FromBytes(30, 30, 34),  Color::FromBytes(240, 240, 240),
    Color::FromBytes(60, 170, 90),  Color::FromBytes(200, 30, 90),  Color::FromBytes(20, 60, 120),
};

std::size_t Triangles(SceneObject& root) {
    std::vector<MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers, false);
    std::size_t n = 0;
    for (MeshRenderer* r : renderers)
        if (r->mesh && r->Object().ActiveInHierarchy()) n += r->mesh->indices.size() / 3;
    return n;
}

struct Sheet {
    std::unique_ptr<Scene> scene;
    SceneObject* camera = nullptr;

    Sheet() {
        SceneServices services;
        services.device.screenWidth = kWidth;
        services.device.screenHeight = kHeight;
        scene = std::make_unique<Scene>(std::move(services));
        scene->GetLog().SetEcho(false);
        RenderSettings& look = scene->GetRenderSettings();
        look.fog = false;
        camera = scene->CreateObject("camera");
        auto* cam = camera->AddComponent<Camera>();
        cam->fieldOfView = 40;
        cam->backgroundColor = Color::FromBytes(150, 190, 230);
        SceneObject* sun = scene->CreateObject("sun");
        sun->GetTransform().SetEulerAngles({50, -30, 0});
        sun->AddComponent<DirectionalLight>();
        lowpoly::MeshBuilder ground;
        ground.AddGroundQuad(-60, -60, 60, 60, 0, Color::FromBytes(95, 98, 105));
        SceneObject* g = scene->CreateObject("ground");
        auto* r = g->AddComponent<MeshRenderer>();
        r->mesh = ground.Build("ground");
        r->SetSharedMaterial(lowpoly::MakeMaterial(ShaderRole::StandardLit, Color::White()));
    }

    SceneObject* Place(const Template& t, Vec3 at, float yaw = 0) {
        SceneObject* o = scene->Instantiate(t, at, Quat::Euler(0, yaw, 0));
        return o;
    }

    void Shoot(GlRenderer& gl, Vec3 eye, Vec3 euler, const std::string& path) {
        camera->GetTransform().SetPosition(eye);
        camera->GetTransform().SetEulerAngles(euler);
        gl.Render(*scene);
        // Opaque pixels: the windows' colour carries a low alpha that the
        // game never shows, but an image viewer would.
        std::vector<std::uint8_t> rgba;
        if (!gl.ReadPixels(0, 0, kWidth, kHeight, rgba)) return;
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        if (!WritePng(path, kWidth, kHeight, rgba)) std::fprintf(stderr, "could not write %s\n", path.c_str());
        else std::printf("%s\n", path.c_str());
    }
};

void Paint(SceneObject& car, Color c) {
    if (SceneObject* body = car.FindChild(car_names::kBody))
        if (auto* r = body->GetComponent<MeshRenderer>()) {
            r->GetMaterial().color = c * 0.8f;
            r->GetMaterial().MarkChanged();
        }
    if (SceneObject* glass = car.FindChild(car_names::kGlass))
        if (auto* r = glass->GetComponent<MeshRenderer>()) {
            r->GetMaterial().color = Color(1, 1, 1, 0.16f) * 0.06f;
            r->GetMaterial().MarkChanged();
        }
}

// Cars in rows of `perRow`, 3.4 apart across and 8 apart along the road.
std::vector<Vec3> Grid(std::size_t count, std::size_t perRow) {
    std::vector<Vec3> at;
    for (std::size_t i = 0; i < count; ++i) {
        const float col = static_cast<float>(i % perRow) - (perRow - 1) / 2.0f;
        const float row = static_cast<float>(i / perRow);
        at.push_back({col * 3.4f, 0, row * 9.0f});
    }
    return at;
}

// Draws every part of a car at one level (0 full, 1 far, 2 distant),
// whatever the distance: the stand-ins become the meshes, and parts hidden
// from the far level on are switched off.
void ForceLevel(SceneObject& car, int level) {
    std::vector<MeshRenderer*> renderers;
    car.GetComponentsInChildren(renderers, true);
    for (MeshRenderer* r : renderers) {
        if (level >= 1 && r->hiddenPixelsPerUnit > 0) r->SetEnabled(false);
        if (level >= 1 && r->farMesh) r->mesh = r->farMesh;
        if (level >= 2 && r->distantMesh) r->mesh = r->distantMesh;
        r->farMesh = nullptr;
        r->distantMesh = nullptr;
        r->hiddenPixelsPerUnit = 0;
    }
}

// The computer-driven cars in one row, seen from behind and a little above
// as the run's camera sees traffic down the road, at the distance where a
// metre covers `pixelsPerUnit` pixels of a 720-pixel-high run view (45°),
// drawn at `level`.
void ShootLevels(GlRenderer& gl, float pixelsPerUnit, int level, const std::string& path) {
    Sheet sheet;
    std::vector<Template> cars = TrafficCarTemplates();
    for (auto& t : PoliceCarTemplates()) cars.push_back(t);
    for (auto& t : OpponentCarTemplates()) cars.push_back(t);
    // The sheet's view is 900 pixels high at 40°: a car as many pixels high
    // as in the run stands this far away.
    const float depth = kHeight / (2 * std::tan(20.0f * kDegToRad)) / pixelsPerUnit;
    // Two rows, the second lifted over the first.
    const std::size_t perRow = (cars.size() + 1) / 2;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const float x = (static_cast<float>(i % perRow) - (perRow - 1) / 2.0f) * 2.8f;
        SceneObject* car = sheet.Place(cars[i], {x, i < perRow ? 0.0f : 4.0f, depth});
        for (const char* lamp : {"light_bar_red", "light_bar_blue"})
            if (SceneObject* o = car->FindChild(lamp)) o->SetActive(true);
        ForceLevel(*car, level);
    }
    sheet.Shoot(gl, {0, 2 + 0.06f * depth, 0}, {3.4f, 0, 0}, path);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : ".";
    std::string error;
    auto context = OffscreenGlContext::Create(kWidth, kHeight, &error);
    if (!context) {
        std::fprintf(stderr, "car_sheet: no offscreen GL context: %s\n", error.c_str());
        return 1;
    }
    auto gl = CreateGlRenderer({context->Framebuffer(), false});

    {
        Sheet sheet;
        const auto cars = PlayerCarTemplates();
        const auto at = Grid(cars.size(), 6);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            SceneObject* car = sheet.Place(cars[i], at[i]);
            Paint(*car, kPaints[i % 12]);
            std::printf("%-22s %zu triangles\n", cars[i].name.c_str(), Triangles(*car));
        }
        sheet.Shoot(*gl, {0, 9, -16}, {22, 0, 0}, out + "/players_rear.png");
        sheet.Shoot(*gl, {0, 6, 30}, {14, 180, 0}, out + "/players_front.png");
        sheet.Shoot(*gl, {-16, 4, 4.5f}, {10, 90, 0}, out + "/players_side.png");
    }
    {
        Sheet sheet;
        std::vector<Template> cars = TrafficCarTemplates();
        for (auto& t : PoliceCarTemplates()) cars.push_back(t);
        for (auto& t : OpponentCarTemplates()) cars.push_back(t);
        const auto at = Grid(cars.size(), 9);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            SceneObject* car = sheet.Place(cars[i], at[i] * 1.1f);
            // Light bars and brake lamps as they look lit.
            for (const char* lamp : {"light_bar_red", "light_bar_blue", "brake_lights"})
                if (SceneObject* o = car->FindChild(lamp)) o->SetActive(true);
            std::printf("%-28s %zu triangles\n", cars[i].name.c_str(), Triangles(*car));
        }
        sheet.Shoot(*gl, {0, 14, -24}, {26, 0, 0}, out + "/others_rear.png");
        sheet.Shoot(*gl, {0, 10, 46}, {16, 180, 0}, out + "/others_front.png");
    }
    {
        Sheet sheet;
        const auto models = GarageCarTemplates();
        for (int set = 1; set <= 10; ++set) {
            const Vec3 at{0, 0, (set - 5.5f) * 5.2f};
            SceneObject* car = sheet.Place(models[static_cast<std::size_t>(set - 1)], at, 0);
            // The model's own creation shows set 1 without a profile; show
            // this row's set.
            for (SceneObject* child : car->Children())
                if (child->Name().rfind("wheel_set_", 0) == 0)
                    child->SetActive(child->Name() == "wheel_set_" + std::to_string(set));
            Paint(*car, kPaints[static_cast<std::size_t>(set)]);
        }
        sheet.Shoot(*gl, {18, 2.2f, 0}, {4, -90, 0}, out + "/rims_side.png");
        sheet.Shoot(*gl, {7, 1.0f, -8}, {4, -60, 0}, out + "/rims_close.png");
    }
    for (float pixelsPerUnit : {20.0f, 10.0f})
        for (int level : {pixelsPerUnit > 15 ? 0 : 1, pixelsPerUnit > 15 ? 1 : 2})
            ShootLevels(*gl, pixelsPerUnit, level,
                        out + "/levels_" + std::to_string(static_cast<int>(pixelsPerUnit)) + "px_" +
                            (level == 0 ? "full" : level == 1 ? "far" : "distant") + ".png");
    return 0;
}
