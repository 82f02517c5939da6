// RunDisplay: the gauges, labels and dimming of the run's heads-up display.
#include "run/RunDisplay.h"

#include <cmath>
#include <string>

#include "app/X.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_mesh.h"
#include "run/DepthMaskProgress.h"
#include "run/Game.h"
#include "ui/AlphaControl.h"
#include "vehicles/PlayerCarLow.h"

namespace {

// The paused run is dimmed, fading in over 0.3 s of real time.
constexpr float kPausedDimming = 0.8f;
constexpr float kDimmingFadeSeconds = 0.3f;

// Speed needle: 135 degrees at a standstill, 2 degrees less per unit of
// speed; each frame it turns by frame time × 10 of the remaining angle.
constexpr float kNeedleRestAngle = 135;
constexpr float kNeedleDegreesPerSpeed = 2;
constexpr float kNeedleTurnRate = 10;

// The last seconds of the endless clock shown in warning colours.
constexpr float kClockWarningSeconds = 10;

// The FPS label counts frames over windows just over half a second.
constexpr float kFpsWindowSeconds = 0.5f;

// The angle the shortest way from `from` to `to` (degrees, -180..180].
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

std::string WholeNumber(float value) { return std::to_string(std::lrint(value)); }

}  // namespace

void RunDisplay::ColourBorders() {
    const int location = game_.App().gameLocation;
    if (location < 0 || static_cast<std::size_t>(location) >= game_.borderColor.size()) return;
    for (engine::Sprite* border : game_.borderSprite)
        if (border) border->SetColor(game_.borderColor[location]);
}

void RunDisplay::ShowFpsLabelIfAsked() {
    if (game_.fps) game_.fps->Object().SetActive(game_.App().showFps);
}

void RunDisplay::PrepareDimming() {
    if (!game_.darkBG) return;
    game_.darkBG->initLists();
    game_.darkBG->setAlpha(kPausedDimming);
}

void RunDisplay::DimPaused() {
    AlphaControl* dim = game_.darkBG;
    if (!dim || dim->Object().ActiveSelf()) return;
    dim->Object().SetActive(true);
    dim->StartRoutine(dim->Fade(0, kPausedDimming, kDimmingFadeSeconds));
}

void RunDisplay::UndimUnlessCrashed() {
    AlphaControl* dim = game_.darkBG;
    if (dim && dim->Object().ActiveSelf() && !game_.CarInGameOver()) dim->Object().SetActive(false);
}

void RunDisplay::UpdateNitroGauge() {
    const PlayerCarLow* car = game_.carScript;
    if (!car) return;
    const float level = car->nitroLevel;
    const float capacity = car->nitroCapacity;
    if (game_.nitroDepthProgress) game_.nitroDepthProgress->progress = capacity > 0 ? level / capacity : 0.0f;
    engine::SceneObject* button = game_.btnNitro;
    if (!button) return;
    engine::Animation* blink = game_.nitroAnimation;
    if (level >= capacity && !button->ActiveSelf()) {
        button->SetActive(true);
        if (blink && !blink->IsPlaying()) blink->Play();
    } else if (level < capacity && button->ActiveSelf()) {
        button->SetActive(false);
        if (blink && blink->IsPlaying()) blink->Stop();
    }
}

void RunDisplay::UpdateNeedle() {
    engine::Transform* needle = game_.rpmIndicator;
    if (!needle) return;
    const engine::Vec3 euler = needle->LocalEulerAngles();
    const float target = kNeedleRestAngle - kNeedleDegreesPerSpeed * game_.PlayerForwardVelocity();
    const float step = engine::Clamp01(game_.GetScene().GetTime().DeltaTime() * kNeedleTurnRate);
    needle->SetLocalEulerAngles({euler.x, euler.y, euler.z + DeltaAngle(euler.z, target) * step});
}

void RunDisplay::UpdateDistanceLabel() {
    engine::TextMesh* label = game_.distanceTxt;
    if (!label || !game_.player) return;
    const float z = game_.PlayerZ();
    if (game_.App().gameMode == RaceMode::RACE) {
        // The distance left to the finish.
        const float raceDistance = game_.raceDistance;
        label->SetText(z > raceDistance ? std::string("---") : WholeNumber(raceDistance - z));
    } else if (!game_.IsGameOver()) {
        label->SetText(WholeNumber(z));
    }
}

void RunDisplay::ShowClock(float secondsLeft) {
    engine::Animation* blink = game_.timeAnimation;
    engine::TextMesh* label = game_.timeLeftTxt;
    if (secondsLeft <= kClockWarningSeconds) {
        if (blink && !blink->IsPlaying()) blink->Play();
        // White fading to red over the last ten seconds.
        const float f = engine::Clamp01((kClockWarningSeconds - secondsLeft) / kClockWarningSeconds);
        if (label) label->SetColor(engine::Color(1, 1 - f, 1 - f, 1));
    } else if (blink && blink->IsPlaying()) {
        blink->Stop();
        if (label) label->SetColor(engine::Color::White());
    }
    // Whole seconds, halves to the even one.
    if (label) label->SetText(std::to_string(std::lrint(secondsLeft)));
}

void RunDisplay::UpdateFps() {
    fpsWindow_ += game_.GetScene().GetTime().DeltaTime();
    ++framesCounted_;
    if (fpsWindow_ > kFpsWindowSeconds) {
        if (game_.fps) game_.fps->SetText("FPS " + std::to_string(2 * framesCounted_));
        framesCounted_ = 0;
        fpsWindow_ = 0;
    }
}
