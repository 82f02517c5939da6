// Driver input of the run controller: the turn and nitro buttons (and the
// keys that press them), the swipe gesture, the speed needle, the distance
// label and the tilt calibration.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/ProfileKeys.h"
#include "app/Texts.h"
#include "app/X.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/ui/press_target.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_manager.h"
#include "run/Game.h"
#include "vehicles/PlayerCarLow.h"

namespace {

// Speed needle: 135 degrees at a standstill, 2 degrees less per unit of
// speed; each frame it turns by frame time × 10 of the remaining angle.
constexpr float kNeedleRestAngle = 135;
constexpr float kNeedleDegreesPerSpeed = 2;
constexpr float kNeedleTurnRate = 10;

// Tilt value: the calibrated sideways reading, doubled, times the
// sensitivity setting plus one, kept within ±0.5.
constexpr float kTiltGain = 2;
constexpr float kTiltLimit = 0.5f;
constexpr float kNitroBurstVolume = 0.8f;  // one-shot over the engine, below the crash
// A long soft rumble when the nitro fires.
constexpr float kNitroRumbleStrength = 0.35f;
constexpr float kNitroRumbleSeconds = 0.6f;

// Calibration: readings every 0.03 s for 3 s, then the result shows for 2 s.
constexpr float kCalibrationSeconds = 3;
constexpr float kCalibrationStepSeconds = 0.03f;
constexpr float kCalibratedShownSeconds = 2;

// Swipe: a horizontal movement of 6 % of the screen width (at least 24
// pixels), more sideways than up or down, changes one lane.
constexpr float kSwipeScreenShare = 0.06f;
constexpr float kSwipeMinimumPixels = 24;
constexpr int kMousePointer = -1;

// The angle the shortest way from `from` to `to` (degrees, -180..180].
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

std::string WholeNumber(float value) { return std::to_string(std::lrint(value)); }

}  // namespace

// ---- Buttons ----

void Game::TurnLeftClicked() {
    if (carScript) carScript->MoveLeft();
}

void Game::TurnRightClicked() {
    if (carScript) carScript->MoveRight();
}

void Game::NitroClicked() {
    // In the tutorial only once the tutorial asks for it.
    if ((App().tutorialStep == -1 || tutorialNitro) && carScript) {
        const bool burning = carScript->nitroActive;
        carScript->ActivateNitro();
        if (!burning && carScript->nitroActive) {
            ++stats.nitroFired;
            Rumble(kNitroRumbleStrength, kNitroRumbleSeconds);
            App().PlaySND(sndNitro, kNitroBurstVolume);
        }
    }
}

void Game::Rumble(float strength, float seconds) {
    engine::Scene& scene = GetScene();
    if (scene.Prefs().GetInt(profile_keys::kRumble, 1) == 1) scene.GetInput().Rumble(strength, seconds);
}

void Game::SetSwipe(bool value) {
    App().swipe = value;
    if (btnTurnLeft) btnTurnLeft->SetActive(!value);
    if (btnTurnRight) btnTurnRight->SetActive(!value);
}

// ---- Tilt ----

float Game::GetAcc() const {
    const X& x = App();
    const float reading = GetScene().GetInput().Acceleration().x;
    const float value = (reading + x.accCalibarationVal) * kTiltGain * static_cast<float>(x.steering + 1);
    return engine::Clamp(value, -kTiltLimit, kTiltLimit);
}

void Game::Calibrate() {
    calibration.Stop();
    calibration = StartRoutine(CalibrationRoutine());
}

engine::Routine Game::CalibrationRoutine() {
    engine::Scene& scene = GetScene();
    X& x = App();
    x.blockedInput = true;  // Escape leaves the pause window alone meanwhile
    if (calibratingText) calibratingText->SetText(LookUpText(scene, "CALIBRATING"));
    if (calibratingWindow) calibratingWindow->SetActive(true);
    float sum = 0;
    int count = 0;
    float elapsed = 0;
    do {
        co_await engine::WaitSeconds{kCalibrationStepSeconds};
        elapsed += kCalibrationStepSeconds;
        sum += scene.GetInput().Acceleration().x;
        ++count;
    } while (elapsed < kCalibrationSeconds);
    // The position held while calibrating reads 0 from now on.
    x.accCalibarationVal = -(sum / static_cast<float>(count));
    if (calibratingText) calibratingText->SetText(LookUpText(scene, "CALIBRATED"));
    co_await engine::WaitSeconds{kCalibratedShownSeconds};
    if (calibratingWindow) calibratingWindow->SetActive(false);
    x.blockedInput = false;
}

// ---- The per-frame step ----

void Game::UpdateInput() {
    engine::Scene& scene = GetScene();
    if (accTxt)
        accTxt->SetText("ACC: " + engine::FormatFieldValue(double{scene.GetInput().Acceleration().x}));
    // Keys press the buttons as a click would, so they work as long as the
    // buttons do (also after the end of the run).
    UpdateKeyboard();
    if (CarInGameOver()) return;
    if (App().swipe) {
        UpdateTouch();
        UpdateSwipeGesture();
    }
    UpdateNeedle();
    UpdateDistanceLabel();
}

void Game::UpdateNeedle() {
    if (!rpmIndicator) return;
    const engine::Vec3 euler = rpmIndicator->LocalEulerAngles();
    const float target = kNeedleRestAngle - kNeedleDegreesPerSpeed * PlayerForwardVelocity();
    const float step = engine::Clamp01(GetScene().GetTime().DeltaTime() * kNeedleTurnRate);
    rpmIndicator->SetLocalEulerAngles({euler.x, euler.y, euler.z + DeltaAngle(euler.z, target) * step});
}

void Game::UpdateDistanceLabel() {
    if (!distanceTxt || !player) return;
    const float z = PlayerZ();
    if (App().gameMode == RaceMode::RACE) {
        // The distance left to the finish.
        distanceTxt->SetText(z > raceDistance ? std::string("---") : WholeNumber(raceDistance - z));
    } else if (!gameOver) {
        distanceTxt->SetText(WholeNumber(z));
    }
}

void Game::UpdateTouch() {
    const engine::Input& input = GetScene().GetInput();
    if (input.TouchCount() > 0) {
        touchDelta += input.Touches().front().deltaPosition.x;
        if (touchDelta != 0 && !swiped) touchDelta = 0;
    } else {
        swiped = false;
        touchDelta = 0;
        previousTouch = -1;
    }
}

float Game::SwipeThresholdPixels() const {
    const float width = static_cast<float>(GetScene().GetDevice().screenWidth);
    return std::max(kSwipeMinimumPixels, width * kSwipeScreenShare);
}

void Game::UpdateSwipeGesture() {
    engine::Scene& scene = GetScene();
    const engine::Input& input = scene.GetInput();

    // The pointer of this frame: the followed finger, else the first finger,
    // else the mouse (hosts that also report a tap as a click are read
    // through their touches only).
    bool down = false;
    bool ended = false;
    int pointer = kMousePointer;
    engine::Vec2 position{};
    const engine::Touch* touch = nullptr;
    for (const engine::Touch& t : input.Touches())
        if (swipeTracking && t.fingerId == swipePointer) touch = &t;
    if (!touch && !swipeTracking && input.TouchCount() > 0) touch = &input.Touches().front();
    if (touch) {
        pointer = touch->fingerId;
        position = touch->position;
        ended = touch->phase == engine::TouchPhase::Ended || touch->phase == engine::TouchPhase::Canceled;
        down = !ended;
    } else if (input.TouchCount() == 0 && (!swipeTracking || swipePointer == kMousePointer)) {
        position = input.MousePosition();
        down = input.GetMouseButton(engine::MouseButton::Left);
        ended = input.GetMouseButtonUp(engine::MouseButton::Left);
    }

    if (!swipeTracking) {
        if (!down) return;
        swipeTracking = true;
        swipePointer = pointer;
        swipeStart = position;
        swipeDone = false;
        // A drag that starts on a button (pause, nitro) is that button's.
        auto* ui = scene.FindComponent<engine::UIManager>();
        swipeIgnored = ui && ui->IsActiveAndEnabled() && ui->IsOverTarget(position);
        return;
    }
    if (!down && !ended) {
        // The followed pointer is gone without an ending seen.
        swipeTracking = false;
        return;
    }
    if (!swipeIgnored && !swipeDone) {
        const float dx = position.x - swipeStart.x;
        const float dy = position.y - swipeStart.y;
        if (std::fabs(dx) >= SwipeThresholdPixels() && std::fabs(dx) > std::fabs(dy)) {
            // One lane per swipe, however far it goes on.
            swipeDone = true;
            swiped = true;
            if (dx < 0)
                TurnLeftClicked();
            else
                TurnRightClicked();
        }
    }
    if (ended) swipeTracking = false;
}

void Game::UpdateKeyboard() {
    const X& x = App();
    // A tutorial window reads the keys itself while it is open.
    if (x.tutorialActive) return;
    const engine::Input& input = GetScene().GetInput();
    // The player's keys and controller buttons (ControlBindings).
    const ControlBindings& controls = x.access.controls;
    if (controls.Down(input, ControlAction::TurnLeft)) PressVisibleButton(btnTurnLeft);
    if (controls.Down(input, ControlAction::TurnRight)) PressVisibleButton(btnTurnRight);
    if (controls.Down(input, ControlAction::Nitro)) PressVisibleButton(btnNitro);
}

void Game::PressVisibleButton(engine::SceneObject* button) {
    // A hidden button ignores its key, and so does every button while the
    // interface's input is switched off.
    if (!button || !button->ActiveInHierarchy()) return;
    auto* ui = GetScene().FindComponent<engine::UIManager>();
    if (ui && !ui->IsActiveAndEnabled()) return;
    auto* target = button->GetComponentInChildren<engine::PressTarget>();
    if (target && target->IsActiveAndEnabled()) target->Press();
}
