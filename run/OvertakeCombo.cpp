// OvertakeCombo: the nitro each overtake fills, the combo countdown and its
// gauge, and the pooled floating score texts placed over the player's car.
#include "run/OvertakeCombo.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/X.h"
#include "platform/number_text.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/screen_scale.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_camera.h"
#include "run/DepthMaskProgress.h"
#include "run/Game.h"
#include "run/ScoreFade.h"
#include "vehicles/PlayerCarLow.h"

namespace {

constexpr int kScoreFadePoolSize = 10;
// A score text's line (its 40-pixel font and a little room) and about half
// the width of the widest one, in pixels of the 720-pixel layout.
constexpr float kScoreLinePx = 50;
constexpr float kScoreHalfWidthPx = 130;

// During a burn an overtake adds half a step and lengthens the burn.
constexpr float kBurnStepShare = 0.5f;
// Each overtake of the run tutorial fills this share of the tank.
constexpr float kTutorialFillShare = 0.35f;
// Distance of the score texts in front of the 2D camera: the boost text
// sits nearer, over the nitro texts.
constexpr float kNitroTextDepth = 7.13f;
constexpr float kBoostTextDepth = 2.0f;
constexpr const char* kBoostText = "=BOOST=";

// A number as the game writes it in texts: the shortest form that reads
// back as the same value ("50", "17.5").
std::string FormatNumber(float value) { return engine::ShortestNumberText(value); }

ScoreFade* FirstInactive(const std::vector<ScoreFade*>& pool) {
    for (ScoreFade* text : pool)
        if (text && !text->Object().ActiveSelf()) return text;
    return nullptr;
}

}  // namespace

void OvertakeCombo::CreateScorePool() {
    if (!game_.scoreFadePrefab || !game_.UICameraT) return;
    engine::Scene& scene = game_.GetScene();
    for (int i = 0; i < kScoreFadePoolSize; ++i) {
        engine::SceneObject* o = scene.Instantiate(game_.scoreFadePrefab, &game_.UICameraT->Owner());
        // A text waits put away until an overtake shows it.
        o->SetActive(false);
        game_.scoreFade.push_back(o->GetComponent<ScoreFade>());
    }
}

void OvertakeCombo::Update() {
    Game& g = game_;
    g.comboMeter -= g.GetScene().GetTime().DeltaTime();
    if (g.comboMeter <= 0) g.comboCount = 0;
    if (g.multyDepthProgress) g.multyDepthProgress->progress = g.comboMeter / g.comboDuration;
    if (g.sprComboCount) g.sprComboCount->SetText(std::to_string(g.comboCount) + "x");
}

void OvertakeCombo::Overtake() {
    Game& g = game_;
    if (!g.carScript) return;
    const X& x = g.App();
    PlayerCarLow& car = *g.carScript;
    if (car.nitro == 0 && x.tutorialStep == -1) return;

    if (car.nitroActive) {
        // Burning: half a step more fuel, beyond a full tank if need be.
        car.nitroLevel += kBurnStepShare * car.nitroStep;
        ++g.stats.boostOvertakes;
        ShowScoreText(kBoostTextDepth, kBoostText);
        return;
    }

    ++g.iOvertakes;
    ++g.comboCount;
    g.comboMeter = g.comboDuration;
    const float shown = car.nitroStep * static_cast<float>(g.comboCount);
    const float gain = x.tutorialStep >= 0 ? kTutorialFillShare * car.nitroCapacity : shown;
    car.nitroLevel = std::min(car.nitroCapacity, car.nitroLevel + gain);
    ShowScoreText(kNitroTextDepth, "NITRO +" + FormatNumber(shown));
}

ScoreFade* OvertakeCombo::ShowScoreText(float depth, const std::string& text) {
    ScoreFade* fade = FirstInactive(game_.scoreFade);
    // All texts are showing: the overtake scores without one.
    if (!fade) return nullptr;
    engine::Vec3 screen{};
    if (game_.gameCamera && game_.player)
        screen = game_.gameCamera->WorldToScreenPoint(game_.player->GetTransform().Position());
    // 100 pixels to a unit of the 2D camera, whose origin is the screen's centre.
    const engine::Device& device = game_.GetScene().GetDevice();
    const float ppu = engine::kUIPixelsPerUnit;
    engine::Vec3 at{screen.x / ppu - static_cast<float>(device.screenWidth) / (2 * ppu),
                    screen.y / ppu - static_cast<float>(device.screenHeight) / (2 * ppu), depth};
    // Two overtakes a few frames apart would put their texts on the same
    // spot: the new one goes a line below any text still standing there
    // (they rise at the same pace, so they stay a line apart).
    const float scale = engine::UIScaleRule{}.For(device);
    const float line = kScoreLinePx / ppu * scale, halfWidth = kScoreHalfWidthPx / ppu * scale;
    for (std::size_t tries = 0; tries < game_.scoreFade.size(); ++tries) {
        bool moved = false;
        for (const ScoreFade* other : game_.scoreFade) {
            if (!other || other == fade || !other->Object().ActiveSelf()) continue;
            const engine::Vec3 o = other->GetTransform().LocalPosition();
            if (std::fabs(o.x - at.x) < halfWidth && std::fabs(o.y - at.y) < line) {
                at.y = o.y - line;
                moved = true;
            }
        }
        if (!moved) break;
    }
    fade->GetTransform().SetLocalPosition(at);
    if (fade->_txt) fade->_txt->SetText(text);
    fade->Object().SetActive(true);
    return fade;
}
