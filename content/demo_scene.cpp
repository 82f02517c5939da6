// Demo scene: road, cars and a few 2D items, built by code.
#include "content/demo_scene.h"

#include <array>

#include "content/low_poly.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace {

using engine::Color;
using engine::Vec3;

// Builds a small road world and a 2D interface by code into a scene that the caller passes in.
// BuildDemoScene makes one cube mesh and hands it to BuildRoad and BuildCar, which turn it into
// asphalt, markings and car parts through AddBox. It then sets up the sprite atlas and fonts, and
// AddSprite places items measured in pixels below the 2D camera. The returned DemoScene holds
// plain pointers to components created in the scene, so they are good only as long as those
// components exist. The road runs along z, with x = 0 in the middle lane.
constexpr int kLanes = 5;
constexpr float kLaneWidth = 2.0f;
constexpr float kRoadLength = 120.0f;
constexpr float kDashLength = 2.5f;
constexpr float kDashGap = 4.0f;

// A unit cube, scaled by each object that uses it.
std::shared_ptr<engine::Mesh> MakeCube() {
    // Positions in this file count on the cube being centred on its origin: a box 0.1 high placed
    // at y = -0.05 has its top at exactly 0.
    lowpoly::MeshBuilder cube;
    cube.AddBox({0, 0, 0}, {1, 1, 1});
    return cube.Build("demo_cube");
}

std::shared_ptr<engine::Material> MakeMaterial(engine::ShaderRole role, Color color) {
    auto m = std::make_shared<engine::Material>();
    m->shader = role;
    m->color = color;
    return m;
}

// Position and size are local to the parent, so the parts of a car follow the car object. The mesh
// is the common cube for every box, and the caller decides through the material pointer which
// boxes share a look.
engine::SceneObject* AddBox(engine::Scene& scene, const char* name, engine::SceneObject* parent, Vec3 at, Vec3 size,
                            const std::shared_ptr<engine::Mesh>& cube, std::shared_ptr<engine::Material> material) {
    engine::SceneObject* o = scene.CreateObject(name, parent);
    o->GetTransform().SetLocalPosition(at);
    o->GetTransform().SetLocalScale(size);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = cube;
    r->SetSharedMaterial(std::move(material));
    return o;
}

void BuildRoad(engine::Scene& scene, const std::shared_ptr<engine::Mesh>& cube) {
    engine::SceneObject* road = scene.CreateObject("Road");
    const float halfWidth = kLanes * kLaneWidth * 0.5f;
    // Puts 10 units of road behind the origin: with a length of 120 the centre is at 50 and the
    // strip runs from z = -10 to 110.
    const float midZ = kRoadLength * 0.5f - 10.0f;
    AddBox(scene, "Asphalt", road, {0, -0.05f, midZ}, {kLanes * kLaneWidth + 0.6f, 0.1f, kRoadLength}, cube,
           MakeMaterial(engine::ShaderRole::StandardLit, Color::FromBytes(70, 72, 78)));
    auto grass = MakeMaterial(engine::ShaderRole::StandardLit, Color::FromBytes(96, 170, 72));
    // The inner edge of a verge meets the asphalt: 5 + 20.3 minus half of 40 is 5.3, which is half
    // of the asphalt's 10.6. The 0.3 has to change together with the asphalt's extra 0.6. The
    // verge's top is at -0.05, a little below the road.
    AddBox(scene, "VergeLeft", road, {-halfWidth - 20.3f, -0.1f, midZ}, {40, 0.1f, kRoadLength}, cube, grass);
    AddBox(scene, "VergeRight", road, {halfWidth + 20.3f, -0.1f, midZ}, {40, 0.1f, kRoadLength}, cube, grass);

    auto paint = MakeMaterial(engine::ShaderRole::Unlit, Color::FromBytes(235, 235, 225));
    // Lines are centred at y = 0.005 and 0.02 high, so their tops stand 0.015 above the asphalt
    // instead of sharing its plane, where the two surfaces would flicker.
    for (float side : {-1.0f, 1.0f})
        AddBox(scene, "EdgeLine", road, {side * (halfWidth - 0.1f), 0.005f, midZ}, {0.15f, 0.02f, kRoadLength}, cube, paint);
    // Starts at 1 and stops before kLanes because only the borders between lanes get dashes: four
    // rows, at x = -3, -1, 1 and 3.
    for (int lane = 1; lane < kLanes; ++lane) {
        const float x = -halfWidth + lane * kLaneWidth;
        for (float z = -8.0f; z < kRoadLength - 10.0f; z += kDashLength + kDashGap)
            AddBox(scene, "LaneDash", road, {x, 0.005f, z}, {0.12f, 0.02f, kDashLength}, cube, paint);
    }
}

// The position is the point on the ground below the car's middle. Wheels are 0.66 high and centred
// at 0.33, so they touch y = 0 there, and they stick out 0.1 beyond the body's sides. The cabin
// starts at 0.875, slightly inside the body that ends at 0.9, which leaves no gap.
void BuildCar(engine::Scene& scene, const char* name, Vec3 at, Color paint, const std::shared_ptr<engine::Mesh>& cube) {
    engine::SceneObject* car = scene.CreateObject(name);
    car->GetTransform().SetPosition(at);
    AddBox(scene, "Body", car, {0, 0.55f, 0}, {1.8f, 0.7f, 4.0f}, cube, MakeMaterial(engine::ShaderRole::Specular, paint));
    AddBox(scene, "Cabin", car, {0, 1.15f, -0.3f}, {1.5f, 0.55f, 2.0f}, cube,
           MakeMaterial(engine::ShaderRole::Specular, Color::FromBytes(40, 50, 70)));
    auto tyre = MakeMaterial(engine::ShaderRole::StandardLit, Color::FromBytes(25, 25, 28));
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.3f, 1.3f}) AddBox(scene, "Wheel", car, {x, 0.33f, z}, {0.3f, 0.66f, 0.66f}, cube, tyre);
}

// Takes the centre in pixels relative to the parent and divides it by kUIPixelsPerUnit for the
// transform, while the size stays in pixels. Passing {0, 0} centres the sprite on its parent.
engine::Sprite* AddSprite(engine::Scene& scene, const char* name, engine::SceneObject* parent, engine::Vec2 centerPx,
                          const char* sprite, engine::SpriteMode mode, engine::Vec2 sizePx, Color color, int depth) {
    engine::SceneObject* o = scene.CreateObject(name, parent);
    o->GetTransform().SetLocalPosition({centerPx.x / engine::kUIPixelsPerUnit, centerPx.y / engine::kUIPixelsPerUnit, 0});
    auto* s = o->AddComponent<engine::Sprite>();
    s->SetSprite(sprite);
    s->SetMode(mode);
    s->SetDimensions(sizePx);
    s->SetColor(color);
    s->SetDepth(depth);
    return s;
}

}  // namespace

DemoScene BuildDemoScene(engine::Scene& scene) {
    DemoScene demo;
    auto cube = MakeCube();

    engine::RenderSettings& look = scene.GetRenderSettings();
    look.ambientColor = Color::FromBytes(150, 160, 185);
    // Fog and camera background use the same colour, so the far end of the road, about 119 units
    // from the camera and beyond fogEnd, melts into the sky.
    look.fogColor = DemoColors::kSky;
    look.fogStart = 40;
    look.fogEnd = 110;

    engine::SceneObject* sun = scene.CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<engine::DirectionalLight>()->intensity = 1.0f;

    engine::SceneObject* camera = scene.CreateObject("Main Camera");
    camera->GetTransform().SetPosition({0, 4.2f, -9});
    camera->GetTransform().SetEulerAngles({16, 0, 0});
    demo.worldCamera = camera->AddComponent<engine::Camera>();
    demo.worldCamera->fieldOfView = 55;
    demo.worldCamera->backgroundColor = DemoColors::kSky;

    BuildRoad(scene, cube);
    BuildCar(scene, "PlayerCar", {0, 0, 0}, Color::FromBytes(210, 30, 35), cube);
    // Lane centres are whole multiples of kLaneWidth from the middle: this car is one lane to the
    // left at x = -2, the yellow one two lanes to the right at x = 4.
    BuildCar(scene, "TrafficBlue", {-kLaneWidth, 0, 16}, Color::FromBytes(40, 90, 220), cube);
    BuildCar(scene, "TrafficYellow", {kLaneWidth * 2, 0, 9}, Color::FromBytes(245, 200, 30), cube);

    // The interface: shared resources, then the 2D camera and its items.
    engine::SpriteAtlasBuilder atlas;
    // These are the only sprites put into this atlas, so the names used below (panel_r16, bar,
    // check, cross) have to come from them.
    engine::AddDefaultSprites(atlas);
    auto* resources = scene.CreateObject("Common")->AddComponent<engine::UIResources>();
    resources->atlas = atlas.Build("demo_ui");
    resources->font = engine::Font::SharedDefault(scene.GetLog());
    resources->boldFont = engine::Font::SharedDefault(scene.GetLog(), true);

    engine::SceneObject* ui = engine::CreateUICamera(scene, "2D Camera");
    demo.uiCamera = ui->GetComponent<engine::Camera>();
    ui->AddComponent<engine::UIManager>();

    demo.panel = AddSprite(scene, "Panel", ui, DemoLayout::kPanelCenter, "panel_r16", engine::SpriteMode::Sliced,
                           DemoLayout::kPanelSize, DemoColors::kPanel, 0);
    engine::SceneObject* text = scene.CreateObject("Title", ui);
    text->GetTransform().SetLocalPosition(
        {DemoLayout::kPanelCenter.x / engine::kUIPixelsPerUnit, DemoLayout::kPanelCenter.y / engine::kUIPixelsPerUnit, 0});
    demo.text = text->AddComponent<engine::TextMesh>();
    demo.text->SetBold(true);
    demo.text->SetFontSize(DemoLayout::kTextSize);
    demo.text->SetAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
    demo.text->SetColor(DemoColors::kText);
    demo.text->SetDepth(1);
    demo.text->SetText(DemoLayout::kText);

    demo.barTrack = AddSprite(scene, "BarTrack", ui, DemoLayout::kBarCenter, "bar", engine::SpriteMode::Sliced,
                              DemoLayout::kBarSize, DemoColors::kBarTrack, 0);
    // Same centre and size as the track but one depth higher, so the fill lies exactly over it. At
    // 0.4 it shows 160 of the 400 pixels and the track stays visible in the rest.
    demo.barFill = AddSprite(scene, "BarFill", ui, DemoLayout::kBarCenter, "bar", engine::SpriteMode::Sliced,
                             DemoLayout::kBarSize, DemoColors::kBarFill, 1);
    demo.barFill->SetFillAmount(DemoLayout::kBarFill);

    engine::Sprite* button = AddSprite(scene, "SoundToggle", ui, DemoLayout::kToggleCenter, "panel_r16",
                                       engine::SpriteMode::Sliced, DemoLayout::kToggleSize, Color::FromBytes(245, 245, 250), 0);
    engine::Sprite* on = AddSprite(scene, "On", &button->Object(), {0, 0}, "check", engine::SpriteMode::Plain, {36, 36},
                                   Color::FromBytes(40, 170, 70), 1);
    engine::Sprite* off = AddSprite(scene, "Off", &button->Object(), {0, 0}, "cross", engine::SpriteMode::Plain, {36, 36},
                                    Color::FromBytes(200, 50, 50), 1);
    // The button component sits on the background sprite's object, and both marks are its
    // children. They are assigned before SetOn, so that call already has the pair to work with.
    demo.toggle = button->Object().AddComponent<engine::ToggleButton>();
    demo.toggle->onObject = &on->Object();
    demo.toggle->offObject = &off->Object();
    demo.toggle->SetOn(true);
    return demo;
}
