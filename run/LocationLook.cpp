// LocationLook: applies the location's sky, haze and sun, and keeps the
// backdrop on the horizon.
#include "run/LocationLook.h"

#include <algorithm>

#include "app/GraphicsQuality.h"
#include "app/X.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace {
// The road behind the start: one segment length.
constexpr float kLeadInLength = 32;
}  // namespace

const engine::ClassInfo& LocationLook::StaticClass() {
    static const auto info = engine::DescribeClass<LocationLook, engine::Component>("LocationLook", [](auto& c) {
        c.Field("location", std::function<engine::FieldValue(const LocationLook&)>(
                                [](const LocationLook& l) { return static_cast<std::int64_t>(l.location); }));
    });
    return info;
}

void LocationLook::OnCreate() {
    if (looks.empty()) return;
    const X* app = X::Instance(GetScene());
    // A location outside the table shows the first look rather than none.
    const int wanted = app ? app->gameLocation : 0;
    location = wanted >= 0 && wanted < static_cast<int>(looks.size()) ? wanted : 0;
    Apply(looks[static_cast<std::size_t>(location)], app ? RunHazeScale(app->quality) : 1.0f);
    const auto index = static_cast<std::size_t>(location);
    engine::Scene& scene = GetScene();
    if (index < backdrops.size() && backdrops[index]) backdrop = scene.Instantiate(backdrops[index], &Object());
    engine::SceneObject* road = Object().Parent();
    if (index < leadIns.size() && leadIns[index])
        leadIn = scene.Instantiate(leadIns[index], {0, 0, -kLeadInLength}, engine::Quat::Identity(), road);
    OnLateFrame();
}

void LocationLook::Apply(const LocationSky& sky, float hazeScale) {
    engine::RenderSettings& settings = GetScene().GetRenderSettings();
    settings.fog = true;
    settings.fogColor = sky.horizon;
    settings.fogStart = sky.fogStart * hazeScale;
    settings.fogEnd = std::max(sky.fogEnd * hazeScale, settings.fogStart + 1);
    if (backdropNear > 0 && backdropFar >= backdropNear) {
        backdropScale = (settings.fogEnd + kBackdropGap) / backdropNear;
        GetTransform().SetLocalScale({backdropScale, backdropScale, backdropScale});
        if (camera) camera->farClip = backdropFar * backdropScale + kFarPlaneGap;
    }
    if (camera) camera->backgroundColor = sky.horizon;
    if (sun) {
        sun->color = sky.sunColor;
        sun->intensity = sky.sunIntensity;
        sun->GetTransform().SetEulerAngles(sky.sunEuler);
    }
}

void LocationLook::OnLateFrame() {
    // The backdrop stands at a fixed distance ahead of the camera and, seen
    // from the eye, on the ground, so the horizon line of the road and of
    // the backdrop agree.
    if (!camera) return;
    GetTransform().SetPosition(PlaceFor(camera->GetTransform().Position()));
}
