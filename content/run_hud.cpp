// The run's heads-up display; see run_hud.h. Sizes and places are in
// pixels at scale 1 (a screen whose shorter side is 720 pixels), from the
// anchor each group sits on; the anchors scale them with the screen.
#include "content/run_hud.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/hud_captions.h"
#include "content/interface_sprites.h"
#include "content/pause_window_template.h"
#include "content/result_screen_template.h"
#include "content/run_template.h"
#include "content/window_widgets.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "run/ComboReadout.h"
#include "run/DepthMaskProgress.h"
#include "run/Game.h"
#include "run/GaugeArc.h"
#include "ui/AlphaControl.h"
#include "ui/ColourSafeCue.h"
#include "ui/HudLayout.h"
#include "ui/RunTextIds.h"
#include "ui/TextBadge.h"
#include "ui/TouchControlsFade.h"
#include "ui/WindowFit.h"

namespace {

using engine::AnchorSide;
using engine::Color;
using engine::HorizontalAlignment;
using engine::SceneObject;
using engine::SpriteMode;
using engine::Vec2;
using engine::VerticalAlignment;
using widgets::AddSprite;
using widgets::Node;
using widgets::Px;

namespace names = run_names;

// ---- Colours ----
constexpr Color kPanelColor = Color(0.05f, 0.08f, 0.17f, 0.62f);
constexpr Color kPanelRimColor = Color(0.55f, 0.68f, 1.0f, 0.35f);
constexpr Color kButtonColor = Color(0.05f, 0.08f, 0.17f, 0.45f);
constexpr Color kButtonRimColor = Color(1, 1, 1, 0.75f);
constexpr Color kLabelColor = Color::FromBytes(170, 200, 255);
constexpr Color kNitroColor = Color::FromBytes(255, 140, 26);
constexpr Color kComboColor = Color::FromBytes(80, 210, 255);
constexpr Color kTrackColor = dial_look::kTrackColor;
constexpr Color kPoliceFill = Color::FromBytes(70, 130, 255);
constexpr Color kSirenRedLight = Color::FromBytes(255, 50, 50);
constexpr Color kSirenBlueLight = Color::FromBytes(50, 120, 255);
constexpr Color kOpponentMarker = Color::FromBytes(255, 86, 70);
constexpr Color kChequerLight = Color::FromBytes(245, 245, 245);
constexpr Color kChequerDark = Color::FromBytes(25, 25, 28);
constexpr Color kPausedDimColor = Color(0, 0, 0, 0.7f);
constexpr Color kFpsColor = Color(1, 1, 1, 0.55f);
// One colour per location for the screen borders (the locations are in
// location_looks.cpp).
constexpr std::array<Color, 4> kBorderColors = {
    Color::FromBytes(120, 190, 240, 180),  // snowy forest: ice blue
    Color::FromBytes(120, 200, 90, 180),   // countryside: meadow green
    Color::FromBytes(245, 150, 70, 180),   // canyon: sunset orange
    Color::FromBytes(225, 100, 170, 180),  // city at dusk: neon pink
};

// ---- Drawing order ----
constexpr int kHudDepth = 0;
constexpr int kWindowDepth = 20;
constexpr int kResultsDepth = 40;
constexpr int kCalibrationDepth = 60;

// The anchors stand apart from the 2D camera, in front of it.
constexpr float kAnchorDepth = 10;

// ---- Layout (pixels at scale 1) ----
// Margins from the screen's edges.
constexpr Vec2 kTopMarginPx{24, 20};
constexpr Vec2 kBottomMarginPx{36, 36};

// Top left: the distance panel.
constexpr Vec2 kDistancePanelPx{200, 96};
// Top centre: the clock or the race position, with what hangs below it.
constexpr Vec2 kCenterPanelPx{210, 100};
constexpr Vec2 kBadgePx{92, 32};
constexpr float kBarsY = -150;  // the police bar and the race progress bar, below the panel
constexpr float kProgressWidthPx = 360;
constexpr float kPoliceWidthPx = 240;
constexpr float kFlagSquarePx = 7;
// Top right: the pause button.
constexpr float kPauseButtonPx = 84;

// Bottom corners: the turn buttons.
constexpr float kTurnButtonPx = 156;
constexpr float kTurnIconPx = 64;

// The speed dial: at the right above the middle of a wide view (the car
// reaches up to the middle of the screen), below the pause button in an
// upright one.
constexpr float kDialPx = dial_look::kDialPx;
constexpr Vec2 kDialOffsetPx{kBottomMarginPx.x + kTurnButtonPx / 2, 384 + kDialPx / 2};
constexpr Vec2 kDialPortraitOffsetPx{kTopMarginPx.x + kDialPx / 2 - 6, 204 + kDialPx / 2};
constexpr float kNitroArcPx = dial_look::kNitroArcPx;
constexpr float kComboArcPx = dial_look::kComboArcPx;
constexpr float kNeedleLengthPx = 76;
// The gauges sweep over the top of the dial from the left to the right.
constexpr float kGaugeMinAngle = 90;
constexpr float kGaugeMaxAngle = -90;

// The nitro button: above the right turn button in a wide view, between
// the turn buttons in an upright one; always under the right thumb.
constexpr float kNitroButtonPx = 128;
constexpr Vec2 kNitroOffsetPx{kBottomMarginPx.x + kTurnButtonPx / 2,
                              kBottomMarginPx.y + kTurnButtonPx + 24 + kNitroButtonPx / 2};
constexpr Vec2 kNitroPortraitOffsetPx{0, kBottomMarginPx.y + kTurnButtonPx / 2};

// The coloured stripes along the screen's sides.
constexpr float kBorderPx = 10;

// ---- Helpers ----

engine::ScreenAnchor* MakeAnchor(SceneObject& camera2D, AnchorSide side, Vec2 offsetPx, SceneObject** object) {
    SceneObject* o = Node(camera2D, engine::AnchorObjectName(side), {0, 0, kAnchorDepth});
    auto* anchor = o->AddComponent<engine::ScreenAnchor>();
    anchor->side = side;
    anchor->offsetPixels = offsetPx;
    anchor->scaleWithScreen = true;
    *object = o;
    return anchor;
}

SceneObject* Anchor(SceneObject& camera2D, AnchorSide side, Vec2 offsetPx) {
    SceneObject* o = nullptr;
    MakeAnchor(camera2D, side, offsetPx, &o);
    return o;
}

// An anchor that stands elsewhere on an upright view.
SceneObject* Anchor(SceneObject& camera2D, AnchorSide side, Vec2 offsetPx, AnchorSide portraitSide,
                    Vec2 portraitOffsetPx) {
    SceneObject* o = nullptr;
    engine::ScreenAnchor* anchor = MakeAnchor(camera2D, side, offsetPx, &o);
    anchor->hasPortraitPlacement = true;
    anchor->portraitSide = portraitSide;
    anchor->portraitOffsetPixels = portraitOffsetPx;
    return o;
}

engine::TextMesh* AddText(SceneObject& o, float sizePx, int depth, std::string_view text, bool bold,
                          HorizontalAlignment h = HorizontalAlignment::Center,
                          VerticalAlignment v = VerticalAlignment::Middle, Color color = Color::White()) {
    return widgets::AddText(o, sizePx, depth, text, bold, h, v, color);
}

engine::TextMesh* AddLabel(SceneObject& o, std::string_view textId, float sizePx, int depth,
                           HorizontalAlignment h = HorizontalAlignment::Center,
                           VerticalAlignment v = VerticalAlignment::Middle) {
    return widgets::AddLabel(o, textId, sizePx, depth, true, Letters::UPPER_CASE, h, v, kLabelColor);
}

// A translucent rounded panel with a faint light rim, centred on `o`.
void HudPanel(SceneObject& o, Vec2 sizePx, int depth) {
    AddSprite(o, "panel_r16", sizePx, kPanelColor, depth, SpriteMode::Sliced);
    AddSprite(*Node(o, "Rim"), "frame_r16", sizePx, kPanelRimColor, depth, SpriteMode::Sliced);
}

void AddPress(SceneObject& o, engine::Component& target, std::string operation) {
    o.AddComponent<engine::PressTarget>()->SetTarget(target, std::move(operation));
}

// A round translucent button with a light rim and a white icon.
SceneObject* RoundButton(SceneObject& parent, std::string_view name, engine::Vec3 at, float sizePx,
                         std::string_view icon, float iconPx, int depth) {
    SceneObject* button = Node(parent, name, at);
    AddSprite(*button, "circle", {sizePx, sizePx}, kButtonColor, depth);
    AddSprite(*Node(*button, "Rim"), "hud_ring", {sizePx, sizePx}, kButtonRimColor, depth + 1);
    AddSprite(*Node(*button, "Icon"), icon, {iconPx, iconPx}, Color::White(), depth + 2);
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

// ---- The groups ----

SceneObject* BuildTopLeft(SceneObject& camera2D, Game& game) {
    SceneObject* anchor = Anchor(camera2D, AnchorSide::UpperLeft, kTopMarginPx);
    SceneObject* panel = Node(*anchor, hud_names::kDistancePanel, Px(kDistancePanelPx.x / 2, -kDistancePanelPx.y / 2));
    HudPanel(*panel, kDistancePanelPx, kHudDepth);
    const float left = -kDistancePanelPx.x / 2 + 18;
    AddLabel(*Node(*panel, "DistanceLabel", Px(left, 30)), "DISTANCE", 16, kHudDepth + 1, HorizontalAlignment::Left);
    game.distanceTxt = AddText(*Node(*panel, "DistanceText", Px(left, -10)), 46, kHudDepth + 1, "0", true,
                               HorizontalAlignment::Left);
    // The unit, at the panel's right edge on the number's line.
    widgets::AddLabel(*Node(*panel, "DistanceUnit", Px(kDistancePanelPx.x / 2 - 16, -18)), run_texts::DISTANCE_UNIT,
                      22, kHudDepth + 1, true, Letters::LOWER_CASE, HorizontalAlignment::Right,
                      VerticalAlignment::Middle, kLabelColor);
    game.fps = AddText(*Node(*anchor, "FPS", Px(4, -kDistancePanelPx.y - 10)), 14, kHudDepth, "FPS", false,
                       HorizontalAlignment::Left, VerticalAlignment::Top, kFpsColor);
    // The tilt reading, for testing devices; not shown.
    SceneObject* acc = Node(*anchor, "AccText", Px(4, -kDistancePanelPx.y - 30));
    game.accTxt = AddText(*acc, 14, kHudDepth, "ACC: 0", false, HorizontalAlignment::Left, VerticalAlignment::Top);
    acc->SetActive(false);
    return anchor;
}

// The checkpoint count: a small pill below the clock with a chequered flag,
// shown from the first checkpoint on.
void BuildCheckpointBadge(SceneObject& clock, Game& game) {
    SceneObject* holder = Node(clock, "Checkpoints", Px(0, -kCenterPanelPx.y - kBadgePx.y / 2 + 4));
    SceneObject* badge = Node(*holder, hud_names::kCheckpointBadge);
    AddSprite(*badge, "panel_r16", kBadgePx, kPanelColor, kHudDepth, SpriteMode::Sliced);
    AddSprite(*Node(*badge, "Rim"), "frame_r16", kBadgePx, kPanelRimColor, kHudDepth, SpriteMode::Sliced);
    AddSprite(*Node(*badge, "Flag", Px(-kBadgePx.x / 2 + 20, 0)), "icon_flag", {24, 24}, Color::White(), kHudDepth + 1);
    game.checkpointCounterTxt = AddText(*Node(*holder, "Text", Px(12, 0)), 20, kHudDepth + 1, "", true);
    auto* follow = holder->AddComponent<TextBadge>();
    follow->text = game.checkpointCounterTxt;
    follow->badge = badge;
    badge->SetActive(false);
}

// The busted bar: a red and a blue light before a track that fills in blue.
void BuildPoliceBar(SceneObject& anchor, Game& game) {
    SceneObject* police = Node(anchor, names::kPoliceBar, Px(0, kBarsY));
    const float backingWidth = kPoliceWidthPx + 100;
    HudPanel(*Node(*police, "Backing"), {backingWidth, 40}, kHudDepth - 1);
    const float barX = 22;
    AddSprite(*Node(*police, "Track", Px(barX, 0)), "bar", {kPoliceWidthPx, 16}, kTrackColor, kHudDepth,
              SpriteMode::Sliced);
    game.sprPoliceBar = AddSprite(*Node(*police, "Fill", Px(barX, 0)), "bar", {kPoliceWidthPx, 16}, kPoliceFill,
                                  kHudDepth + 1, SpriteMode::Sliced);
    game.sprPoliceBar->SetFillAmount(0);
    SceneObject* lights = Node(*police, "Lights", Px(barX - kPoliceWidthPx / 2 - 30, 0));
    AddSprite(*Node(*lights, "Red", Px(-10, 0)), "circle", {18, 18}, kSirenRedLight, kHudDepth + 1);
    AddSprite(*Node(*lights, "Blue", Px(10, 0)), "circle", {18, 18}, kSirenBlueLight, kHudDepth + 1);
}

// The race progress bar: a backing, a start tick, a chequered flag at the
// finish, and the bar itself whose five children are the cars' markers
// (opponents 0 to 3, the player 4, drawn over the others).
void BuildRaceProgress(SceneObject& anchor, Game& game) {
    SceneObject* progress = Node(anchor, names::kRaceProgress, Px(0, kBarsY));
    const float half = kProgressWidthPx / 2;
    HudPanel(*Node(*progress, "Backing"), {kProgressWidthPx + 76, 44}, kHudDepth - 1);
    SceneObject* bar = Node(*progress, "Bar");
    game.raceProgressSprite =
        AddSprite(*bar, "bar", {kProgressWidthPx, 12}, Color(1, 1, 1, 0.35f), kHudDepth, SpriteMode::Sliced);
    for (int i = 0; i < 5; ++i) {
        const bool isPlayer = i == 4;
        SceneObject* marker = Node(*bar, "Marker" + std::to_string(i));
        if (isPlayer)
            AddSprite(*marker, "hud_player_marker", {26, 32}, Color::White(), kHudDepth + 3)->SetPivot({0.5f, 0.03f});
        else
            AddSprite(*marker, "circle", {16, 16}, kOpponentMarker, kHudDepth + 2);
    }
    AddSprite(*Node(*progress, "StartTick", Px(-half, 0)), "white", {4, 24}, Color::White(), kHudDepth + 1);
    SceneObject* flag = Node(*progress, "FinishFlag", Px(half + 2 * kFlagSquarePx, 0));
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            AddSprite(*Node(*flag, "Square", Px((column - 1) * kFlagSquarePx, (row - 1.5f) * kFlagSquarePx)), "white",
                      {kFlagSquarePx, kFlagSquarePx}, (row + column) % 2 ? kChequerDark : kChequerLight, kHudDepth + 1);
    progress->SetActive(false);
}

SceneObject* BuildTopCenter(SceneObject& camera2D, Game& game) {
    SceneObject* anchor = Anchor(camera2D, AnchorSide::UpperCenter, {0, kTopMarginPx.y});
    const float panelY = -kCenterPanelPx.y / 2;

    // The endless clock, shown in endless runs; it pulses over its last ten seconds.
    SceneObject* clock = Node(*anchor, names::kTimeLeft);
    HudPanel(*Node(*clock, "Panel", Px(0, panelY)), kCenterPanelPx, kHudDepth);
    AddLabel(*Node(*clock, "Label", Px(0, panelY + 32)), "TIME_LEFT", 16, kHudDepth + 1);
    SceneObject* timeText = Node(*clock, names::kTimeLeftText, Px(0, panelY - 10));
    game.timeLeftTxt = AddText(*timeText, 52, kHudDepth + 1, "35", true);
    timeText->AddComponent<engine::Animation>()->clips.push_back(PulseClip(1.2f, 0.5f));
    BuildCheckpointBadge(*clock, game);
    game.timeLeftObj = clock;
    clock->SetActive(false);

    // The race position, shown in races.
    SceneObject* position = Node(*anchor, names::kRacePosition);
    HudPanel(*Node(*position, "Panel", Px(0, panelY)), kCenterPanelPx, kHudDepth);
    AddLabel(*Node(*position, "Label", Px(0, panelY + 32)), "POSITION", 16, kHudDepth + 1);
    game.racePositionTxt =
        AddText(*Node(*position, "PositionText", Px(0, panelY - 10)), 52, kHudDepth + 1, "1st", true);
    position->SetActive(false);

    BuildPoliceBar(*anchor, game);
    BuildRaceProgress(*anchor, game);
    return anchor;
}

SceneObject* BuildTopRight(SceneObject& camera2D, Game& game) {
    SceneObject* anchor = Anchor(camera2D, AnchorSide::UpperRight, kTopMarginPx);
    SceneObject* pause = RoundButton(*anchor, names::kPauseButton, Px(-kPauseButtonPx / 2, -kPauseButtonPx / 2),
                                     kPauseButtonPx, "pause", 36, kHudDepth);
    AddPress(*pause, game, "PauseGame");
    game.btnPause = pause;
    return anchor;
}

std::array<SceneObject*, 2> BuildTurnButtons(SceneObject& camera2D, Game& game) {
    const float c = kTurnButtonPx / 2;
    SceneObject* left = Anchor(camera2D, AnchorSide::LowerLeft, kBottomMarginPx);
    SceneObject* turnLeft =
        RoundButton(*left, names::kTurnLeftButton, Px(c, c), kTurnButtonPx, "arrow_left", kTurnIconPx, kHudDepth);
    AddPress(*turnLeft, game, "TurnLeftClicked");
    game.btnTurnLeft = turnLeft;

    SceneObject* right = Anchor(camera2D, AnchorSide::LowerRight, kBottomMarginPx);
    SceneObject* turnRight =
        RoundButton(*right, names::kTurnRightButton, Px(-c, c), kTurnButtonPx, "arrow_right", kTurnIconPx, kHudDepth);
    AddPress(*turnRight, game, "TurnRightClicked");
    game.btnTurnRight = turnRight;
    return {left, right};
}

// A gauge turning over the top of the dial, its arc filling a ring of that
// size in that colour, with a marker riding on its tip.
DepthMaskProgress* Gauge(SceneObject& dial, std::string_view name, float ringPx, Color color, float markerPx,
                         int depth) {
    SceneObject* holder = Node(dial, std::string(name) + "Arc");
    // The track, the dark upper half of the ring, is painted into the
    // dial's face; the arc fills it from the left.
    engine::Sprite* arc = AddSprite(*Node(*holder, "Fill"), "hud_ring", {ringPx, ringPx}, color, depth + 1);
    arc->SetFillDirection(engine::FillDirection::Radial);
    arc->SetFillOrigin(270);
    arc->SetFillAmount(0);

    SceneObject* gaugeObject = Node(dial, name);
    auto* gauge = gaugeObject->AddComponent<DepthMaskProgress>();
    gauge->minAngle = kGaugeMinAngle;
    gauge->maxAngle = kGaugeMaxAngle;
    gaugeObject->GetTransform().SetLocalEulerAngles({0, 0, kGaugeMinAngle});
    // The ring's middle line: 120 of the picture's 128-pixel half width.
    const float radius = ringPx / 2 * (120.0f / 128.0f);
    AddSprite(*Node(*gaugeObject, "Marker", Px(0, radius)), "circle", {markerPx, markerPx}, color, depth + 2);
    AddSprite(*Node(*gaugeObject, "MarkerCore", Px(0, radius)), "circle", {markerPx * 0.45f, markerPx * 0.45f},
              Color::White(), depth + 3);

    auto* follow = holder->AddComponent<GaugeArc>();
    follow->gauge = gauge;
    follow->arc = arc;
    follow->sweepFraction = 0.5f;
    return gauge;
}

// Colour-safe: a flame rides on the nitro gauge's tip, so the outer arc
// reads as the nitro tank without its orange.
void AddNitroFlameMarker(DepthMaskProgress& gauge, float ringPx, int depth) {
    const float radius = ringPx / 2 * (120.0f / 128.0f);
    SceneObject* flame = Node(gauge.Object(), "FlameMarker", Px(0, radius));
    AddSprite(*Node(*flame, "Backing"), "circle", {30, 30}, kPanelColor.WithAlpha(0.95f), depth);
    AddSprite(*Node(*flame, "Flame"), "icon_flame", {24, 24}, Color::White(), depth + 1);
    gauge.Object().AddComponent<ColourSafeCue>()->target = flame;
}

SceneObject* BuildSpeedometer(SceneObject& camera2D, Game& game) {
    SceneObject* anchor =
        Anchor(camera2D, AnchorSide::LowerRight, kDialOffsetPx, AnchorSide::UpperRight, kDialPortraitOffsetPx);
    SceneObject* dial = Node(*anchor, hud_names::kSpeedometer, Px(-0.0f, 0));
    // The anchor stands on the dial's centre: offsets count to it from the edges.
    AddSprite(*Node(*dial, "Face"), "hud_dial", {kDialPx, kDialPx}, Color::White(), kHudDepth);

    // Nitro tank on the outer ring, combo time on the inner one.
    game.nitroDepthProgress = Gauge(*dial, "NitroGauge", kNitroArcPx, kNitroColor, 18, kHudDepth + 1);
    AddNitroFlameMarker(*game.nitroDepthProgress, kNitroArcPx, kHudDepth + 4);
    game.multyDepthProgress = Gauge(*dial, "ComboGauge", kComboArcPx, kComboColor, 12, kHudDepth + 1);
    // The multiplier and its label show only while a combo runs.
    SceneObject* combo = Node(*dial, "Combo");
    game.sprComboCount = AddText(*Node(*combo, "ComboText", Px(0, -42)), 26, kHudDepth + 2, "", true,
                                 HorizontalAlignment::Center, VerticalAlignment::Middle, kComboColor);
    // What the multiplier is: the combo of quick overtakes, whose time runs
    // on the inner arc in the same colour.
    widgets::AddLabel(*Node(*combo, "ComboLabel", Px(0, -66)), run_texts::COMBO, 13, kHudDepth + 2, true,
                      Letters::UPPER_CASE, HorizontalAlignment::Center, VerticalAlignment::Middle,
                      kComboColor.WithAlpha(0.8f));
    auto* fader = combo->AddComponent<AlphaControl>();
    fader->initLists();
    auto* readout = combo->AddComponent<ComboReadout>();
    readout->game = &game;
    readout->fader = fader;

    // The speed needle points along its +x; its z angle shows the speed.
    SceneObject* needle = Node(*dial, "Needle");
    needle->GetTransform().SetLocalEulerAngles({0, 0, 135});
    engine::Sprite* blade = AddSprite(*Node(*needle, "Blade"), "hud_needle", {kNeedleLengthPx / 0.86f, 12},
                                      Color::White(), kHudDepth + 4);
    blade->SetPivot({0.14f, 0.5f});
    AddSprite(*Node(*dial, "Hub"), "hud_hub", {26, 26}, Color::White(), kHudDepth + 5);
    game.rpmIndicator = &needle->GetTransform();
    return anchor;
}

SceneObject* BuildNitroButton(SceneObject& camera2D, Game& game) {
    SceneObject* anchor =
        Anchor(camera2D, AnchorSide::LowerRight, kNitroOffsetPx, AnchorSide::LowerCenter, kNitroPortraitOffsetPx);
    // The button shows only while the tank is full, and pulses then.
    SceneObject* button = Node(*anchor, names::kNitroButton);
    AddSprite(*Node(*button, "Glow"), "glow", {kNitroButtonPx * 1.5f, kNitroButtonPx * 1.5f},
              kNitroColor.WithAlpha(0.55f), kHudDepth);
    AddSprite(*Node(*button, "Face"), "hud_nitro_button", {kNitroButtonPx, kNitroButtonPx}, Color::White(),
              kHudDepth + 1);
    AddSprite(*Node(*button, "Flame", Px(0, 14)), "icon_flame", {54, 54}, Color::White(), kHudDepth + 2);
    AddLabel(*Node(*button, "Label", Px(0, -32)), "NITRO", 20, kHudDepth + 2)->SetColor(Color::White());
    AddPress(*button, game, "NitroClicked");
    auto* pulse = button->AddComponent<engine::Animation>();
    pulse->clips.push_back(PulseClip(1.1f, 0.6f));
    game.btnNitro = button;
    game.nitroAnimation = pulse;
    button->SetActive(false);
    return anchor;
}

void BuildBorders(SceneObject& camera2D, Game& game) {
    SceneObject* left = Anchor(camera2D, AnchorSide::MiddleLeft, {0, 0});
    SceneObject* right = Anchor(camera2D, AnchorSide::MiddleRight, {0, 0});
    // Tall enough for any upright screen at the smallest scale.
    const Vec2 size{kBorderPx, 4000};
    game.borderSprite[0] = AddSprite(*Node(*left, "BorderLeft", Px(kBorderPx / 2, 0)), "white", size, Color::White(),
                                     kHudDepth - 2);
    game.borderSprite[1] = AddSprite(*Node(*right, "BorderRight", Px(-kBorderPx / 2, 0)), "white", size,
                                     Color::White(), kHudDepth - 2);
    game.borderColor.assign(kBorderColors.begin(), kBorderColors.end());
    // Flat strips at the screen's sides read as a rendering fault rather
    // than a frame: they take the location's colour but stay hidden.
    game.borderSprite[0]->Object().SetActive(false);
    game.borderSprite[1]->Object().SetActive(false);
}

// The turn and nitro buttons fade once keys drive and return on a touch.
void BuildTouchControlsFade(SceneObject& camera2D, Game& game) {
    auto* fade = Node(camera2D, "TouchControlsFade")->AddComponent<TouchControlsFade>();
    for (SceneObject* button : {game.btnTurnLeft, game.btnTurnRight, game.btnNitro})
        if (button) {
            auto* control = button->AddComponent<AlphaControl>();
            control->initLists();
            fade->controls.push_back(control);
        }
}

// The edge groups' anchors, for the layout.
struct HudGroups {
    SceneObject* distance = nullptr;
    SceneObject* center = nullptr;
    SceneObject* pause = nullptr;
    std::array<SceneObject*, 2> turns{};
    SceneObject* dial = nullptr;
    SceneObject* nitro = nullptr;
    SceneObject* captions = nullptr;
};

// The display size grows the edge groups where there is room (HudLayout).
// The speed dial is served first: on a wide screen it may move up beside
// the pause button, which frees the right thumb's column for the nitro and
// turn buttons to grow. On an upright screen the distance panel may move
// down to a second row on the left, under the bars, leaving the top row
// to the clock and the pause button. Growing groups stay out of the lane
// ahead and the car: on both kinds of screen the middle band from the
// car's rear up to the horizon.
void BuildHudLayout(SceneObject& camera2D, const HudGroups& groups) {
    auto* layout = Node(camera2D, "HudLayout")->AddComponent<HudLayout>();
    using Place = HudLayout::Place;
    const Vec2 dialBesidePausePx{kTopMarginPx.x + kPauseButtonPx + 24 + kDialPx / 2, kTopMarginPx.y + kDialPx / 2};
    const Vec2 distanceUnderBarsPx{kTopMarginPx.x, 220};
    auto serve = [layout](SceneObject* anchor, std::vector<Place> wide, std::vector<Place> upright, int tier) {
        layout->anchors.emplace_back(anchor->GetComponent<engine::ScreenAnchor>());
        layout->extraWide.push_back(std::move(wide));
        layout->extraUpright.push_back(std::move(upright));
        layout->tiers.push_back(tier);
    };
    serve(groups.dial, {{AnchorSide::UpperRight, dialBesidePausePx}}, {}, 0);
    serve(groups.nitro, {}, {}, 0);
    serve(groups.turns[0], {}, {}, 0);
    serve(groups.turns[1], {}, {}, 0);
    serve(groups.pause, {}, {}, 0);
    serve(groups.distance, {}, {{AnchorSide::UpperLeft, distanceUnderBarsPx}}, 0);
    serve(groups.center, {}, {}, 0);
    // The captions show now and then: they take the room the rest leaves.
    serve(groups.captions, {}, {}, 1);
    layout->keepOut.wide = {{0.3f, 0.2f}, {0.7f, 0.72f}};
    layout->keepOut.upright = {{0.2f, 0.26f}, {0.8f, 0.5f}};
}

// The widest the calibration message runs inside its 460-pixel panel.
constexpr float kCalibratingTextPx = 420;

// The windows fit themselves to the screen, so their anchor does not scale.
void BuildWindows(SceneObject& camera2D, Game& game) {
    SceneObject* center = Node(camera2D, engine::AnchorObjectName(AnchorSide::Center), {0, 0, kAnchorDepth});
    center->AddComponent<engine::ScreenAnchor>()->side = AnchorSide::Center;

    // The dimming of the paused run, faded in by the run controller.
    SceneObject* dark = Node(*center, names::kDarkBackground);
    AddSprite(*dark, "white", {8000, 8000}, kPausedDimColor, kWindowDepth - 1);
    // It takes the presses meant for the buttons under it: a paused run
    // ignores the turn, nitro and pause buttons as it ignores their keys.
    dark->AddComponent<engine::PressTarget>();
    game.darkBG = dark->AddComponent<AlphaControl>();
    dark->SetActive(false);

    game.settings = BuildPauseWindow(*center, game, kWindowDepth);
    game.resultScreen = BuildResultScreen(*center, game, kResultsDepth);

    // Tilt calibration, fitted like the other windows.
    SceneObject* calibratingFit = Node(*center, "CalibratingFit");
    calibratingFit->AddComponent<WindowFit>()->designSize = {520, 180};
    SceneObject* calibrating = Node(*calibratingFit, names::kCalibratingWindow);
    widgets::AddPanel(*Node(*calibrating, "Panel"), {460, 120}, kCalibrationDepth);
    SceneObject* calibratingText = Node(*calibrating, "Text");
    game.calibratingText = AddText(*calibratingText, 30, kCalibrationDepth + 1, "", true);
    // "Calibrating... hold your device still" and its translations are
    // wider than the panel at full size: two lines before they shrink.
    widgets::LimitWidth(*calibratingText, kCalibratingTextPx, 2);
    game.calibratingWindow = calibrating;
    calibrating->SetActive(false);
}

}  // namespace

void BuildRunHud(SceneObject& camera2D, Game& game) {
    BuildBorders(camera2D, game);
    HudGroups groups;
    groups.distance = BuildTopLeft(camera2D, game);
    groups.center = BuildTopCenter(camera2D, game);
    groups.pause = BuildTopRight(camera2D, game);
    groups.turns = BuildTurnButtons(camera2D, game);
    groups.dial = BuildSpeedometer(camera2D, game);
    groups.nitro = BuildNitroButton(camera2D, game);
    groups.captions = BuildSoundCaptions(camera2D);
    BuildHudLayout(camera2D, groups);
    BuildTouchControlsFade(camera2D, game);
    BuildWindows(camera2D, game);
}
