// The run root's authored world and display; see run_template.h. Sizes and
// places of the display are in screen pixels from the anchor they sit on.
#include "content/run_template.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "app/SceneNames.h"
#include "content/car_templates.h"
#include "content/hud_race_police.h"
#include "content/interface_resources.h"
#include "content/low_poly.h"
#include "content/pause_window_template.h"
#include "content/result_screen_template.h"
#include "content/location_looks.h"
#include "content/road_gates.h"
#include "content/road_templates.h"
#include "content/run_hud.h"
#include "content/run_fx_templates.h"
#include "content/sound_effects.h"
#include "content/sound_engine_tiers.h"
#include "content/window_widgets.h"
#include "platform/audio.h"
#include "platform/font.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "run/CameraFraming.h"
#include "run/CameraNearCull.h"
#include "run/DepthMaskProgress.h"
#include "run/Game.h"
#include "ui/AlphaControl.h"
#include "ui/SetLocalizedText.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace names = run_names;

// ---- Engine sound tiers ----

// Each engine event plays the synthesized engine of its tier (the voicings
// are in sound_engine_tiers.cpp). The volumes keep the engine about as loud
// as the music and its loudest sample under 0.2, so the music, the engine
// and an effect together stay under the mixer's limiter.
struct EngineSoundTier {
    const char* event;
    int tier;  // the synthesized engine: 1 small four, 2 six-cylinder, 3 big eight-cylinder
    float volume;
};
constexpr std::array<EngineSoundTier, 3> kEngineSoundTiers = {{
    {"Level_Tier1_Engine", 1, 0.24f},
    {"Level_Tier2_Engine", 2, 0.24f},
    {"Level_Tier3_Engine", 3, 0.20f},
}};

// ---- World ----

constexpr Color kSkyColor = Color::FromBytes(150, 200, 235);
constexpr Vec3 kCameraNormalPosition{0, 4.2f, -10};
constexpr Vec3 kCameraNormalEuler{14, 0, 0};
constexpr Vec3 kCameraNitroPosition{0, 3.0f, -7};
constexpr Vec3 kCameraNitroEuler{8, 0, 0};
constexpr float kCameraFieldOfView = 45;
constexpr float kCameraKeepWidthAspect = 16.0f / 9.0f;
constexpr Vec3 kSunEuler{50, -30, 0};
// The 2D camera stands apart from the road so its items are never near it.
constexpr Vec3 kCamera2DPosition{0, 200, 0};
// Where the start line stands (the race gantries are in road_gates.cpp).
constexpr float kStartLineZ = 1.5f;

// ---- Display helpers ----

using widgets::Node;

// ---- The root ----

void BuildRunRoot(SceneObject& root, const RunTemplates& templates) {
    engine::Scene& scene = root.GetScene();
    EnsureInterfaceResources(root);
    DefineEngineSoundEvents(scene.Audio());

    auto* game = root.AddComponent<Game>();
    game->playerCar = templates.playerCars;
    game->trafficCar = templates.trafficCars;
    game->policeCar = templates.policeCars;
    game->opponentCar = templates.opponentCars;
    game->theme1Segments = templates.roadSegments;
    game->barrierPrefab = templates.barrier;
    game->skidPrefab = templates.skid;
    game->scoreFadePrefab = templates.scoreFade;
    game->policeBarrier = templates.policeBarrier;
    game->sndResult = sound::ResultJingle();
    game->carHit2 = sound::CollisionSound();
    game->sndNitro = sound::NitroBurst();

    // The world: camera, its two target placements, the sun, start and finish.
    SceneObject* camera = Node(root, names::kMainCamera, kCameraNormalPosition);
    camera->GetTransform().SetLocalEulerAngles(kCameraNormalEuler);
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->fieldOfView = kCameraFieldOfView;
    // An upright phone sees all five lanes: the width a 16:9 screen sees is
    // kept and the height follows.
    cam->keepWidthAspect = kCameraKeepWidthAspect;
    cam->backgroundColor = kSkyColor;
    // Cars that come too close to the camera are not drawn cut open.
    root.AddComponent<CameraNearCull>()->game = game;
    // On a tall screen the picture slides down so the car stands low in it.
    root.AddComponent<CameraFraming>()->game = game;
    game->cameraTransform = &camera->GetTransform();
    SceneObject* normal = Node(root, "CameraNormal", kCameraNormalPosition);
    normal->GetTransform().SetLocalEulerAngles(kCameraNormalEuler);
    game->normalCameraTransform = &normal->GetTransform();
    SceneObject* nitro = Node(root, "CameraNitro", kCameraNitroPosition);
    nitro->GetTransform().SetLocalEulerAngles(kCameraNitroEuler);
    game->nitroCameraTransform = &nitro->GetTransform();

    SceneObject* sun = Node(root, "Directional Light");
    sun->GetTransform().SetLocalEulerAngles(kSunEuler);
    auto* sunLight = sun->AddComponent<engine::DirectionalLight>();
    // The location's sky, haze and sunlight, and its backdrop on the horizon.
    BuildLocationSky(root, cam, sunLight);

    SceneObject* start = Node(root, names::kStartLine, {0, 0, kStartLineZ});
    BuildRaceLine(*start, false);
    start->SetActive(false);
    game->startLine = start;
    // Moved forward by the race distance when a race starts.
    SceneObject* finish = Node(root, names::kFinishLine);
    BuildRaceLine(*finish, true);
    finish->SetActive(false);
    game->finishLine = finish;

    // The overtaking trigger, taken along by the player's car.
    BuildOvertakeTrigger(root);
    // Wind, sparks, smoke, ghost light and the run's moment sounds.
    BuildRunEffects(root, *game);

    // The 2D camera (found by name by the manager) with the interface manager.
    SceneObject* camera2D = Node(root, kCamera2DObjectName, kCamera2DPosition);
    engine::SetUpUICamera(*camera2D);
    game->UICameraT = &camera2D->GetTransform();
    Node(*camera2D, kInterfaceManagerObjectName)->AddComponent<engine::UIManager>();

    BuildRunHud(*camera2D, *game);
    BuildRacePoliceHud(root, *camera2D, *game);
}

}  // namespace

void DefineEngineSoundEvents(engine::AudioBackend& audio) {
    for (const EngineSoundTier& tier : kEngineSoundTiers) {
        engine::AudioEventDefinition definition;
        definition.name = tier.event;
        definition.engine = sound::EngineTimbreForTier(tier.tier);
        definition.loop = true;
        definition.volume = tier.volume;
        audio.DefineEvent(std::move(definition));
    }
}

RunTemplates DefaultRunTemplates() {
    RunTemplates t;
    t.playerCars = PlayerCarTemplates();
    t.trafficCars = TrafficCarTemplates();
    t.policeCars = PoliceCarTemplates();
    t.opponentCars = OpponentCarTemplates();
    t.roadSegments = RoadSegmentTemplates();
    t.barrier = BarrierTemplate();
    AddRunEffectTemplates(t);  // skid marks and score texts
    t.policeBarrier = PoliceRoadBlockTemplate();
    return t;
}

engine::Template RunRootTemplate(RunTemplates templates) {
    return engine::Template{"Game", [templates = std::move(templates)](engine::SceneObject& root) {
                                BuildRunRoot(root, templates);
                            }};
}
