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
#include "content/interface_sprites.h"
#include "content/low_poly.h"
#include "content/pause_window_template.h"
#include "content/result_screen_template.h"
#include "content/location_looks.h"
#include "content/road_gates.h"
#include "content/road_templates.h"
#include "content/run_fx_templates.h"
#include "content/window_widgets.h"
#include "platform/audio.h"
#include "platform/font.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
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

struct EngineSoundTier {
    const char* event;
    int tier;  // the synthesized engine: 1 small, 2 six-cylinder, 3 big eight-cylinder
    float volume;
};
constexpr std::array<EngineSoundTier, 3> kEngineSoundTiers = {{
    {"Level_Tier1_Engine", 1, 0.7f},
    {"Level_Tier2_Engine", 2, 0.75f},
    {"Level_Tier3_Engine", 3, 0.8f},
}};

// ---- World ----

constexpr Color kSkyColor = Color::FromBytes(150, 200, 235);
constexpr Vec3 kCameraNormalPosition{0, 4.2f, -10};
constexpr Vec3 kCameraNormalEuler{14, 0, 0};
constexpr Vec3 kCameraNitroPosition{0, 3.0f, -7};
constexpr Vec3 kCameraNitroEuler{8, 0, 0};
constexpr float kCameraFieldOfView = 45;
constexpr Vec3 kSunEuler{50, -30, 0};
// The 2D camera stands apart from the road so its items are never near it.
constexpr Vec3 kCamera2DPosition{0, 200, 0};
constexpr float kAnchorDepth = 10;
// Where the start line stands (the race gantries are in road_gates.cpp).
constexpr float kStartLineZ = 1.5f;

// One colour per location for the screen borders.
constexpr std::array<Color, 4> kBorderColors = {
    Color::FromBytes(120, 200, 90, 180),  // meadow green
    Color::FromBytes(255, 190, 60, 180),  // sunny yellow
    Color::FromBytes(90, 170, 230, 180),  // coast blue
    Color::FromBytes(230, 110, 80, 180),  // canyon red
};

// ---- Display colours ----
constexpr Color kPanelColor = Color(0.06f, 0.09f, 0.18f, 0.6f);
constexpr Color kButtonColor = Color(1, 1, 1, 0.22f);
constexpr Color kLabelColor = Color(0.85f, 0.9f, 1.0f, 0.9f);
constexpr Color kNitroColor = Color::FromBytes(255, 130, 20);
constexpr Color kComboColor = Color::FromBytes(90, 190, 255);
constexpr Color kNeedleColor = Color::FromBytes(240, 60, 50);
constexpr Color kPausedDimColor = Color(0, 0, 0, 0.7f);

// Depths (drawing order) of the display's layers.
constexpr int kHudDepth = 0;
constexpr int kWindowDepth = 20;
constexpr int kResultsDepth = 40;
constexpr int kCalibrationDepth = 60;

// The gauges sweep over the top of the dial from the left to the right.
constexpr float kGaugeMinAngle = 90;
constexpr float kGaugeMaxAngle = -90;

// ---- Sounds ----

// The results chime: two rising notes with a soft decay.
std::shared_ptr<const engine::AudioClip> ResultChime() {
    constexpr int kRate = 22050;
    constexpr float kPi = 3.14159265f;
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "snd_result";
    clip->sampleRate = kRate;
    clip->channels = 1;
    const std::array<float, 2> notes = {659.25f, 987.77f};  // E5, B5
    constexpr float kNoteSeconds = 0.22f;
    for (std::size_t n = 0; n < notes.size(); ++n) {
        const int count = static_cast<int>(kNoteSeconds * kRate * (n + 1 == notes.size() ? 2.0f : 1.0f));
        for (int i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float envelope = std::exp(-t * 6.0f) * std::min(1.0f, t * 200.0f);
            clip->samples.push_back(0.35f * envelope *
                                    (std::sin(2 * kPi * notes[n] * t) + 0.3f * std::sin(4 * kPi * notes[n] * t)));
        }
    }
    return clip;
}

// ---- Display helpers ----

// Pixels from the parent to local units of the 2D camera.
Vec3 Px(float x, float y) { return {x / engine::kUIPixelsPerUnit, y / engine::kUIPixelsPerUnit, 0}; }

using widgets::Node;

using widgets::AddSprite;

// The display's texts: the windows' text helpers, white by default, labels in capitals.
engine::TextMesh* AddText(SceneObject& o, float sizePx, int depth, std::string_view text = {}, bool bold = false,
                          engine::HorizontalAlignment h = engine::HorizontalAlignment::Center,
                          engine::VerticalAlignment v = engine::VerticalAlignment::Middle, Color color = Color::White()) {
    return widgets::AddText(o, sizePx, depth, text, bold, h, v, color);
}

// A text filled from the localisation when the label starts.
engine::TextMesh* AddLabel(SceneObject& o, std::string_view textId, float sizePx, int depth, bool bold = false,
                           engine::HorizontalAlignment h = engine::HorizontalAlignment::Center,
                           engine::VerticalAlignment v = engine::VerticalAlignment::Middle, Color color = Color::White()) {
    return widgets::AddLabel(o, textId, sizePx, depth, bold, Letters::UPPER_CASE, h, v, color);
}

engine::PressTarget* AddPress(SceneObject& o, engine::Component& target, std::string operation) {
    auto* press = o.AddComponent<engine::PressTarget>();
    press->SetTarget(target, std::move(operation));
    return press;
}

// A round button with an icon.
SceneObject* RoundButton(SceneObject& parent, std::string_view name, Vec3 at, float sizePx, Color color,
                         std::string_view icon, float iconPx, int depth) {
    SceneObject* button = Node(parent, name, at);
    AddSprite(*button, "circle", {sizePx, sizePx}, color, depth);
    if (!icon.empty()) AddSprite(*Node(*button, "Icon"), icon, {iconPx, iconPx}, Color::White(), depth + 1);
    return button;
}

std::shared_ptr<engine::AnimationClip> PulseClip(float scale, float seconds) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "pulse";
    clip->length = seconds;
    clip->loop = true;
    engine::AnimationClip::Curve curve;
    curve.property = engine::AnimationClip::Property::LocalScale;
    curve.keys = {{0, {1, 1, 1}}, {seconds / 2, {scale, scale, 1}}, {seconds, {1, 1, 1}}};
    clip->curves.push_back(std::move(curve));
    return clip;
}

SceneObject* Anchor(SceneObject& camera2D, engine::AnchorSide side, Vec2 offsetPx) {
    SceneObject* o = Node(camera2D, engine::AnchorObjectName(side), {0, 0, kAnchorDepth});
    auto* anchor = o->AddComponent<engine::ScreenAnchor>();
    anchor->side = side;
    anchor->offsetPixels = offsetPx;
    return o;
}

// The interface's sprites and fonts, when no earlier object of the scene
// brought them.
void EnsureInterfaceResources(SceneObject& root) {
    engine::Scene& scene = root.GetScene();
    if (engine::UIResources::Find(scene)) return;
    engine::SpriteAtlasBuilder atlas;
    engine::AddDefaultSprites(atlas);
    AddInterfaceSprites(atlas);
    auto* resources = root.AddComponent<engine::UIResources>();
    resources->atlas = atlas.Build("run_ui");
    resources->font = engine::Font::LoadDefault(scene.GetLog());
    resources->boldFont = engine::Font::LoadDefault(scene.GetLog(), true);
}

// ---- The display ----

void BuildTopLeft(SceneObject& camera2D, Game& game) {
    using engine::HorizontalAlignment;
    using engine::VerticalAlignment;
    SceneObject* anchor = Anchor(camera2D, engine::AnchorSide::UpperLeft, {28, 24});
    AddLabel(*Node(*anchor, "DistanceLabel"), "DISTANCE", 18, kHudDepth, false, HorizontalAlignment::Left,
             VerticalAlignment::Top, kLabelColor);
    game.distanceTxt = AddText(*Node(*anchor, "DistanceText", Px(0, -24)), 42, kHudDepth, "0", true,
                               HorizontalAlignment::Left, VerticalAlignment::Top);
    game.fps = AddText(*Node(*anchor, "FPS", Px(0, -78)), 16, kHudDepth, "FPS", false, HorizontalAlignment::Left,
                       VerticalAlignment::Top, Color(1, 1, 1, 0.6f));
    // The tilt reading, for testing devices; not shown.
    SceneObject* acc = Node(*anchor, "AccText", Px(0, -100));
    game.accTxt = AddText(*acc, 14, kHudDepth, "ACC: 0", false, HorizontalAlignment::Left, VerticalAlignment::Top);
    acc->SetActive(false);
}

void BuildTopCenter(SceneObject& camera2D, Game& game) {
    SceneObject* anchor = Anchor(camera2D, engine::AnchorSide::UpperCenter, {0, 20});

    // The endless clock, shown in endless runs.
    SceneObject* clock = Node(*anchor, names::kTimeLeft);
    AddSprite(*Node(*clock, "Panel", Px(0, -52)), "panel_r16", {210, 104}, kPanelColor, kHudDepth,
              engine::SpriteMode::Sliced);
    AddLabel(*Node(*clock, "Label", Px(0, -16)), "TIME_LEFT", 16, kHudDepth + 1, false,
             engine::HorizontalAlignment::Center, engine::VerticalAlignment::Top, kLabelColor);
    SceneObject* timeText = Node(*clock, names::kTimeLeftText, Px(0, -66));
    game.timeLeftTxt = AddText(*timeText, 50, kHudDepth + 1, "35", true);
    auto* pulse = timeText->AddComponent<engine::Animation>();
    pulse->clips.push_back(PulseClip(1.2f, 0.5f));
    game.checkpointCounterTxt = AddText(*Node(*clock, "Checkpoints", Px(0, -122)), 18, kHudDepth + 1, "", false,
                                        engine::HorizontalAlignment::Center, engine::VerticalAlignment::Top);
    game.timeLeftObj = clock;
    clock->SetActive(false);

    // The race position, shown in races.
    SceneObject* position = Node(*anchor, names::kRacePosition);
    AddSprite(*Node(*position, "Panel", Px(0, -52)), "panel_r16", {210, 104}, kPanelColor, kHudDepth,
              engine::SpriteMode::Sliced);
    AddLabel(*Node(*position, "Label", Px(0, -16)), "POSITION", 16, kHudDepth + 1, false,
             engine::HorizontalAlignment::Center, engine::VerticalAlignment::Top, kLabelColor);
    game.racePositionTxt = AddText(*Node(*position, "PositionText", Px(0, -66)), 50, kHudDepth + 1, "1st", true);
    position->SetActive(false);

    // The race progress bar with a marker per opponent and one for the player.
    SceneObject* progress = Node(*anchor, names::kRaceProgress, Px(0, -140));
    SceneObject* bar = Node(*progress, "Bar");
    game.raceProgressSprite = AddSprite(*bar, "bar", {420, 16}, Color(1, 1, 1, 0.35f), kHudDepth,
                                        engine::SpriteMode::Sliced);
    for (int i = 0; i < 5; ++i) {
        const bool isPlayer = i == 4;
        SceneObject* marker = Node(*bar, "Marker" + std::to_string(i));
        AddSprite(*marker, "circle", isPlayer ? Vec2{26, 26} : Vec2{20, 20},
                  isPlayer ? Color::White() : Color::FromBytes(230, 80, 60), kHudDepth + (isPlayer ? 2 : 1));
    }
    progress->SetActive(false);
}

void BuildTopRight(SceneObject& camera2D, Game& game) {
    SceneObject* anchor = Anchor(camera2D, engine::AnchorSide::UpperRight, {28, 24});
    SceneObject* pause = RoundButton(*anchor, names::kPauseButton, Px(-40, -40), 80, kPanelColor, "pause", 36, kHudDepth);
    AddPress(*pause, game, "PauseGame");
    game.btnPause = pause;

    // The busted bar, shown by the police.
    SceneObject* police = Node(*anchor, names::kPoliceBar, Px(-250, -40));
    AddSprite(*Node(*police, "Track"), "bar", {240, 16}, Color(0, 0, 0, 0.45f), kHudDepth, engine::SpriteMode::Sliced);
    game.sprPoliceBar = AddSprite(*Node(*police, "Fill"), "bar", {240, 16}, Color::FromBytes(60, 120, 255),
                                  kHudDepth + 1, engine::SpriteMode::Sliced);
    game.sprPoliceBar->SetFillAmount(0);
}

void BuildTurnButtons(SceneObject& camera2D, Game& game) {
    SceneObject* left = Anchor(camera2D, engine::AnchorSide::LowerLeft, {40, 40});
    SceneObject* turnLeft = RoundButton(*left, names::kTurnLeftButton, Px(80, 80), 160, kButtonColor, "arrow_left", 70,
                                        kHudDepth);
    AddPress(*turnLeft, game, "TurnLeftClicked");
    game.btnTurnLeft = turnLeft;

    SceneObject* right = Anchor(camera2D, engine::AnchorSide::LowerRight, {40, 40});
    SceneObject* turnRight = RoundButton(*right, names::kTurnRightButton, Px(-80, 80), 160, kButtonColor,
                                         "arrow_right", 70, kHudDepth);
    AddPress(*turnRight, game, "TurnRightClicked");
    game.btnTurnRight = turnRight;
}

void BuildSpeedometer(SceneObject& camera2D, Game& game) {
    // Above the right turn button, so the road ahead of the car stays clear.
    SceneObject* anchor = Anchor(camera2D, engine::AnchorSide::LowerRight, {40, 40});
    SceneObject* dial = Node(*anchor, "Speedometer", Px(-115, 300));
    AddSprite(*Node(*dial, "Back"), "circle", {190, 190}, kPanelColor, kHudDepth);
    AddSprite(*Node(*dial, "Ring"), "ring", {180, 180}, Color(1, 1, 1, 0.5f), kHudDepth + 1);

    // Nitro tank: a marker that travels over the dial's rim.
    SceneObject* nitroGauge = Node(*dial, "NitroGauge");
    auto* nitro = nitroGauge->AddComponent<DepthMaskProgress>();
    nitro->minAngle = kGaugeMinAngle;
    nitro->maxAngle = kGaugeMaxAngle;
    nitroGauge->GetTransform().SetLocalEulerAngles({0, 0, kGaugeMinAngle});
    AddSprite(*Node(*nitroGauge, "Marker", Px(0, 84)), "glow", {34, 34}, kNitroColor, kHudDepth + 2);
    game.nitroDepthProgress = nitro;

    // Combo time: a smaller marker inside the rim, and the multiplier.
    SceneObject* comboGauge = Node(*dial, "ComboGauge");
    auto* combo = comboGauge->AddComponent<DepthMaskProgress>();
    combo->minAngle = kGaugeMinAngle;
    combo->maxAngle = kGaugeMaxAngle;
    comboGauge->GetTransform().SetLocalEulerAngles({0, 0, kGaugeMinAngle});
    AddSprite(*Node(*comboGauge, "Marker", Px(0, 64)), "circle", {16, 16}, kComboColor, kHudDepth + 2);
    game.multyDepthProgress = combo;
    game.sprComboCount = AddText(*Node(*dial, "ComboText", Px(0, -44)), 22, kHudDepth + 2, "", true);

    // The speed needle points along its +x; its z angle shows the speed.
    SceneObject* needle = Node(*dial, "Needle");
    needle->GetTransform().SetLocalEulerAngles({0, 0, 135});
    engine::Sprite* bar = AddSprite(*Node(*needle, "Bar"), "white", {70, 6}, kNeedleColor, kHudDepth + 3);
    bar->SetPivot({0, 0.5f});
    AddSprite(*Node(*dial, "Hub"), "circle", {20, 20}, Color::White(), kHudDepth + 4);
    game.rpmIndicator = &needle->GetTransform();

    // The nitro button shows only while the tank is full.
    SceneObject* nitroButton = RoundButton(*anchor, names::kNitroButton, Px(-290, 80), 124, kNitroColor, {}, 0, kHudDepth);
    AddLabel(*Node(*nitroButton, "Label"), "NITRO", 24, kHudDepth + 1, true);
    AddPress(*nitroButton, game, "NitroClicked");
    auto* nitroPulse = nitroButton->AddComponent<engine::Animation>();
    nitroPulse->clips.push_back(PulseClip(1.12f, 0.6f));
    game.btnNitro = nitroButton;
    game.nitroAnimation = nitroPulse;
    nitroButton->SetActive(false);
}

void BuildBorders(SceneObject& camera2D, Game& game) {
    SceneObject* left = Anchor(camera2D, engine::AnchorSide::MiddleLeft, {0, 0});
    SceneObject* right = Anchor(camera2D, engine::AnchorSide::MiddleRight, {0, 0});
    game.borderSprite[0] = AddSprite(*Node(*left, "BorderLeft", Px(5, 0)), "white", {10, 4000}, Color::White(), kHudDepth);
    game.borderSprite[1] =
        AddSprite(*Node(*right, "BorderRight", Px(-5, 0)), "white", {10, 4000}, Color::White(), kHudDepth);
    game.borderColor.assign(kBorderColors.begin(), kBorderColors.end());
}

void BuildWindows(SceneObject& camera2D, Game& game) {
    SceneObject* center = Anchor(camera2D, engine::AnchorSide::Center, {0, 0});

    // The dimming of the paused run, faded in by the run controller.
    SceneObject* dark = Node(*center, names::kDarkBackground);
    AddSprite(*dark, "white", {8000, 8000}, kPausedDimColor, kWindowDepth - 1);
    game.darkBG = dark->AddComponent<AlphaControl>();
    dark->SetActive(false);

    // The pause window and the results screen.
    game.settings = BuildPauseWindow(*center, game, kWindowDepth);
    game.resultScreen = BuildResultScreen(*center, game, kResultsDepth);

    // Tilt calibration.
    SceneObject* calibrating = Node(*center, names::kCalibratingWindow);
    AddSprite(*Node(*calibrating, "Panel"), "panel_r16", {460, 120}, kPanelColor.WithAlpha(0.92f), kCalibrationDepth,
              engine::SpriteMode::Sliced);
    game.calibratingText = AddText(*Node(*calibrating, "Text"), 30, kCalibrationDepth + 1, "", true);
    game.calibratingWindow = calibrating;
    calibrating->SetActive(false);
}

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
    game->sndResult = ResultChime();

    // The world: camera, its two target placements, the sun, start and finish.
    SceneObject* camera = Node(root, names::kMainCamera, kCameraNormalPosition);
    camera->GetTransform().SetLocalEulerAngles(kCameraNormalEuler);
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->fieldOfView = kCameraFieldOfView;
    cam->backgroundColor = kSkyColor;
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

    // The 2D camera (found by name by the manager) with the interface manager.
    SceneObject* camera2D = Node(root, kCamera2DObjectName, kCamera2DPosition);
    engine::SetUpUICamera(*camera2D);
    game->UICameraT = &camera2D->GetTransform();
    Node(*camera2D, kInterfaceManagerObjectName)->AddComponent<engine::UIManager>();

    BuildBorders(*camera2D, *game);
    BuildTopLeft(*camera2D, *game);
    BuildTopCenter(*camera2D, *game);
    BuildTopRight(*camera2D, *game);
    BuildTurnButtons(*camera2D, *game);
    BuildSpeedometer(*camera2D, *game);
    BuildWindows(*camera2D, *game);
    BuildRacePoliceHud(root, *camera2D, *game);
}

}  // namespace

void DefineEngineSoundEvents(engine::AudioBackend& audio) {
    for (const EngineSoundTier& tier : kEngineSoundTiers) {
        engine::AudioEventDefinition definition;
        definition.name = tier.event;
        definition.engineTier = tier.tier;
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
