// Overtakes and combos of the run controller: the nitro each overtake
// fills, the combo countdown and its gauge, the pooled floating score texts
// placed over the player's car, and the pooled skid marks laid under the
// car when a contact knocks it about.
#include <algorithm>
#include <string>

#include "app/X.h"
#include "platform/number_text.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_camera.h"
#include "run/BreakingSkid.h"
#include "run/DepthMaskProgress.h"
#include "run/Game.h"
#include "run/ScoreFade.h"
#include "vehicles/PlayerCarLow.h"

namespace {

// Pool sizes.
constexpr int kSkidPoolSize = 4;
constexpr int kScoreFadePoolSize = 10;

// During a burn an overtake adds half a step and lengthens the burn.
constexpr float kBurnStepShare = 0.5f;
// Each overtake of the run tutorial fills this share of the tank.
constexpr float kTutorialFillShare = 0.35f;
// Distance of the score texts in front of the 2D camera: the boost text
// sits nearer, over the nitro texts.
constexpr float kNitroTextDepth = 7.13f;
constexpr float kBoostTextDepth = 2.0f;
constexpr const char* kBoostText = "=BOOST=";

// Skid marks: just above the road and its markings, under the rear wheels
// (measured in from the back corners of the car's collider).
constexpr float kSkidHeight = 0.02f;
constexpr float kSkidInsetFromSide = 0.2f;
constexpr float kSkidInsetFromBack = 0.85f;

// A number as the game writes it in texts: the shortest form that reads
// back as the same value ("50", "17.5").
std::string FormatNumber(float value) { return engine::ShortestNumberText(value); }

ScoreFade* FirstInactive(const std::vector<ScoreFade*>& pool) {
    for (ScoreFade* text : pool)
        if (text && !text->Object().ActiveSelf()) return text;
    return nullptr;
}

// Where the rear wheels of the car meet the road, left then right.
std::array<engine::Vec3, 2> RearWheelsOnRoad(const engine::SceneObject& car) {
    engine::Vec3 center{0, 0, 0};
    engine::Vec3 size{1.8f, 1, 4.2f};
    if (const auto* box = car.GetComponent<engine::BoxCollider>()) {
        center = box->center;
        size = box->size;
    }
    const float x = std::max(size.x / 2 - kSkidInsetFromSide, 0.0f);
    const float z = center.z - size.z / 2 + kSkidInsetFromBack;
    std::array<engine::Vec3, 2> wheels{};
    for (int i = 0; i < 2; ++i) {
        engine::Vec3 p = car.GetTransform().TransformPoint({center.x + (i == 0 ? -x : x), 0, z});
        p.y = kSkidHeight;
        wheels[i] = p;
    }
    return wheels;
}

}  // namespace

// ---- Pools (setup steps 14 and 15) ----

void Game::CreateSkidAndScorePools() {
    engine::Scene& scene = GetScene();
    if (skidPrefab)
        for (int i = 0; i < kSkidPoolSize; ++i) {
            engine::SceneObject* o = scene.Instantiate(skidPrefab, engine::Vec3{}, engine::Quat::Identity(), &Object());
            skids.push_back(o->GetComponent<BreakingSkid>());
        }
    if (scoreFadePrefab && UICameraT)
        for (int i = 0; i < kScoreFadePoolSize; ++i) {
            engine::SceneObject* o = scene.Instantiate(scoreFadePrefab, &UICameraT->Owner());
            // A text waits put away until an overtake shows it.
            o->SetActive(false);
            scoreFade.push_back(o->GetComponent<ScoreFade>());
        }
}

// ---- Combo ----

void Game::UpdateCombo() {
    comboMeter -= GetScene().GetTime().DeltaTime();
    if (comboMeter <= 0) comboCount = 0;
    if (multyDepthProgress) multyDepthProgress->progress = comboMeter / comboDuration;
    if (sprComboCount) sprComboCount->SetText(std::to_string(comboCount) + "x");
}

void Game::Overtake() {
    if (!carScript) return;
    const X& x = App();
    PlayerCarLow& car = *carScript;
    if (car.nitro == 0 && x.tutorialStep == -1) return;

    if (car.nitroActive) {
        // Burning: half a step more fuel, beyond a full tank if need be.
        car.nitroLevel += kBurnStepShare * car.nitroStep;
        ++stats.boostOvertakes;
        ShowScoreText(kBoostTextDepth, kBoostText);
        return;
    }

    ++iOvertakes;
    ++comboCount;
    comboMeter = comboDuration;
    const float shown = car.nitroStep * static_cast<float>(comboCount);
    const float gain = x.tutorialStep >= 0 ? kTutorialFillShare * car.nitroCapacity : shown;
    car.nitroLevel = std::min(car.nitroCapacity, car.nitroLevel + gain);
    ShowScoreText(kNitroTextDepth, "NITRO +" + FormatNumber(shown));
}

ScoreFade* Game::ShowScoreText(float depth, const std::string& text) {
    ScoreFade* fade = FirstInactive(scoreFade);
    // All texts are showing: the overtake scores without one.
    if (!fade) return nullptr;
    engine::Vec3 screen{};
    if (gameCamera && player) screen = gameCamera->WorldToScreenPoint(player->GetTransform().Position());
    // 100 pixels to a unit of the 2D camera, whose origin is the screen's centre.
    const engine::Device& device = GetScene().GetDevice();
    const float ppu = engine::kUIPixelsPerUnit;
    fade->GetTransform().SetLocalPosition({screen.x / ppu - static_cast<float>(device.screenWidth) / (2 * ppu),
                                           screen.y / ppu - static_cast<float>(device.screenHeight) / (2 * ppu),
                                           depth});
    if (fade->_txt) fade->_txt->SetText(text);
    fade->Object().SetActive(true);
    return fade;
}

// ---- Skid marks ----

BreakingSkid* Game::GetInactiveSkid() const {
    for (BreakingSkid* skid : skids)
        if (skid && !skid->activeTrail) return skid;
    return nullptr;
}

void Game::StartSkids(float seconds) {
    if (!player || seconds <= 0) return;
    if (skidSecondsLeft > 0 && skidLaying.IsRunning()) {
        // Already laying marks: they go on at least this long.
        skidSecondsLeft = std::max(skidSecondsLeft, seconds);
        return;
    }
    const std::array<engine::Vec3, 2> wheels = RearWheelsOnRoad(*player);
    bool any = false;
    for (std::size_t i = 0; i < layingSkids.size(); ++i) {
        layingSkids[i] = GetInactiveSkid();
        if (!layingSkids[i]) continue;
        layingSkids[i]->Activate();
        layingSkids[i]->GetTransform().SetPosition(wheels[i]);
        any = true;
    }
    if (!any) return;
    skidSecondsLeft = seconds;
    skidLaying = StartRoutine(LaySkids());
}

engine::Routine Game::LaySkids() {
    // Follow the rear wheels; when the time is up the skids stay where they
    // are and their streaks fade with age.
    while (skidSecondsLeft > 0) {
        co_await engine::NextFrame{};
        skidSecondsLeft -= GetScene().GetTime().DeltaTime();
        if (!player) break;
        const std::array<engine::Vec3, 2> wheels = RearWheelsOnRoad(*player);
        for (std::size_t i = 0; i < layingSkids.size(); ++i)
            if (layingSkids[i]) layingSkids[i]->GetTransform().SetPosition(wheels[i]);
    }
    skidSecondsLeft = 0;
    layingSkids = {};
}
