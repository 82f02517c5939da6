// DriverInput: the turn and nitro buttons (and the keys that press them),
// the swipe gesture and the tilt calibration.
#include "run/DriverInput.h"

#include <algorithm>
#include <cmath>
#include <string>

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

}  // namespace

// ---- Buttons ----

void DriverInput::PressNitro() {
    Game& g = game_;
    // In the tutorial only once the tutorial asks for it.
    if ((g.App().tutorialStep == -1 || g.tutorialNitro) && g.carScript) {
        const bool burning = g.carScript->nitroActive;
        g.carScript->ActivateNitro();
        if (!burning && g.carScript->nitroActive) {
            ++g.stats.nitroFired;
            g.Rumble(kNitroRumbleStrength, kNitroRumbleSeconds);
            g.App().PlaySND(g.sndNitro, kNitroBurstVolume);
        }
    }
}

void DriverInput::SetSwipe(bool value) {
    game_.App().swipe = value;
    if (game_.btnTurnLeft) game_.btnTurnLeft->SetActive(!value);
    if (game_.btnTurnRight) game_.btnTurnRight->SetActive(!value);
}

// ---- Tilt ----

float DriverInput::Tilt() const {
    const X& x = game_.App();
    const float reading = game_.GetScene().GetInput().Acceleration().x;
    const float value = (reading + x.accCalibarationVal) * kTiltGain * static_cast<float>(x.steering + 1);
    return engine::Clamp(value, -kTiltLimit, kTiltLimit);
}

void DriverInput::Calibrate() {
    calibration_.Stop();
    calibration_ = game_.StartRoutine(CalibrationRoutine());
}

engine::Routine DriverInput::CalibrationRoutine() {
    engine::Scene& scene = game_.GetScene();
    X& x = game_.App();
    engine::TextMesh* text = game_.calibratingText;
    engine::SceneObject* window = game_.calibratingWindow;
    x.blockedInput = true;  // Escape leaves the pause window alone meanwhile
    if (text) text->SetText(LookUpText(scene, "CALIBRATING"));
    if (window) window->SetActive(true);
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
    if (text) text->SetText(LookUpText(scene, "CALIBRATED"));
    co_await engine::WaitSeconds{kCalibratedShownSeconds};
    if (window) window->SetActive(false);
    x.blockedInput = false;
}

// ---- The per-frame step ----

void DriverInput::Update() {
    engine::Scene& scene = game_.GetScene();
    if (game_.accTxt)
        game_.accTxt->SetText("ACC: " + engine::FormatFieldValue(double{scene.GetInput().Acceleration().x}));
    // Keys press the buttons as a click would, so they work as long as the
    // buttons do (also after the end of the run).
    UpdateKeyboard();
    if (game_.CarInGameOver()) return;
    if (game_.App().swipe) {
        UpdateTouch();
        UpdateSwipeGesture();
    }
}

void DriverInput::UpdateTouch() {
    Game& g = game_;
    const engine::Input& input = g.GetScene().GetInput();
    if (input.TouchCount() > 0) {
        g.touchDelta += input.Touches().front().deltaPosition.x;
        if (g.touchDelta != 0 && !g.swiped) g.touchDelta = 0;
    } else {
        g.swiped = false;
        g.touchDelta = 0;
        g.previousTouch = -1;
    }
}

float DriverInput::SwipeThresholdPixels() const {
    const float width = static_cast<float>(game_.GetScene().GetDevice().screenWidth);
    return std::max(kSwipeMinimumPixels, width * kSwipeScreenShare);
}

void DriverInput::UpdateSwipeGesture() {
    engine::Scene& scene = game_.GetScene();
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
        if (swipeTracking_ && t.fingerId == swipePointer_) touch = &t;
    if (!touch && !swipeTracking_ && input.TouchCount() > 0) touch = &input.Touches().front();
    if (touch) {
        pointer = touch->fingerId;
        position = touch->position;
        ended = touch->phase == engine::TouchPhase::Ended || touch->phase == engine::TouchPhase::Canceled;
        down = !ended;
    } else if (input.TouchCount() == 0 && (!swipeTracking_ || swipePointer_ == kMousePointer)) {
        position = input.MousePosition();
        down = input.GetMouseButton(engine::MouseButton::Left);
        ended = input.GetMouseButtonUp(engine::MouseButton::Left);
    }

    if (!swipeTracking_) {
        if (!down) return;
        swipeTracking_ = true;
        swipePointer_ = pointer;
        swipeStart_ = position;
        swipeDone_ = false;
        // A drag that starts on a button (pause, nitro) is that button's.
        auto* ui = scene.FindComponent<engine::UIManager>();
        swipeIgnored_ = ui && ui->IsActiveAndEnabled() && ui->IsOverTarget(position);
        return;
    }
    if (!down && !ended) {
        // The followed pointer is gone without an ending seen.
        swipeTracking_ = false;
        return;
    }
    if (!swipeIgnored_ && !swipeDone_) {
        const float dx = position.x - swipeStart_.x;
        const float dy = position.y - swipeStart_.y;
        if (std::fabs(dx) >= SwipeThresholdPixels() && std::fabs(dx) > std::fabs(dy)) {
            // One lane per swipe, however far it goes on.
            swipeDone_ = true;
            game_.swiped = true;
            if (dx < 0)
                game_.TurnLeftClicked();
            else
                game_.TurnRightClicked();
        }
    }
    if (ended) swipeTracking_ = false;
}

void DriverInput::UpdateKeyboard() {
    const X& x = game_.App();
    // A tutorial window reads the keys itself while it is open.
    if (x.tutorialActive) return;
    const engine::Input& input = game_.GetScene().GetInput();
    // The player's keys and controller buttons (ControlBindings).
    const ControlBindings& controls = x.access.controls;
    if (controls.Down(input, ControlAction::TurnLeft)) PressVisibleButton(game_.btnTurnLeft);
    if (controls.Down(input, ControlAction::TurnRight)) PressVisibleButton(game_.btnTurnRight);
    if (controls.Down(input, ControlAction::Nitro)) PressVisibleButton(game_.btnNitro);
}

void DriverInput::PressVisibleButton(engine::SceneObject* button) {
    // A hidden button ignores its key, and so does every button while the
    // interface's input is switched off.
    if (!button || !button->ActiveInHierarchy()) return;
    auto* ui = game_.GetScene().FindComponent<engine::UIManager>();
    if (ui && !ui->IsActiveAndEnabled()) return;
    auto* target = button->GetComponentInChildren<engine::PressTarget>();
    if (target && target->IsActiveAndEnabled()) target->Press();
}
