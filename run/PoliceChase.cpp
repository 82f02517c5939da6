// PoliceChase: the police call with its siren sounds, spawning a police car
// behind the player, the busted bar and the blinking siren indicators.
#include "run/PoliceChase.h"

#include <array>

#include "app/X.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/sprite.h"
#include "run/Game.h"
#include "run/TrafficSpawner.h"
#include "ui/AlphaControl.h"
#include "vehicles/PlayerCarLow.h"

namespace {

// Below this distance the road is still too young for a chase: a call ends
// without police.
constexpr float kPoliceMinPlayerZ = 1000;
// The pull-over call follows the siren after this long.
constexpr float kPullOverDelaySeconds = 0.5f;
// Police drive a tenth faster than the player's target speed when they
// arrive; their chase rule takes over from there.
constexpr float kPoliceSpeedFactor = 1.1f;
// One half of the siren blink.
constexpr float kSirenHalfPeriodSeconds = 0.5f;
// No car seen in a lane yet.
constexpr float kEmptyLane = -1;

engine::SceneObject* ObjectOf(engine::Component* c) { return c ? &c->Object() : nullptr; }

}  // namespace

void PoliceChase::PrepareSirens() {
    if (game_.sirenLeft) game_.sirenLeft->initLists();
    if (game_.sirenRight) game_.sirenRight->initLists();
}

void PoliceChase::CreatePool() {
    if (game_.policeCar.empty()) return;
    for (int i = 0; i < game_.policePoolSize; ++i)
        game_.policePool.push_back(TrafficSpawner::CreatePooledCar(game_, game_.policeCar));
}

int PoliceChase::ActiveCount() const {
    int count = 0;
    for (const engine::SceneObject* police : game_.policePool)
        if (police && police->ActiveSelf()) ++count;
    return count;
}

engine::Routine PoliceChase::Call(float delay) {
    // The routine runs on the player's car; the run controller outlives it.
    if (game_.PlayerZ() <= kPoliceMinPlayerZ) {
        co_await engine::NextFrame{};
        co_return;
    }
    ++game_.stats.policeCalls;
    game_.App().PlaySND(game_.sndSiren, 1.0f);
    co_await engine::WaitSeconds{kPullOverDelaySeconds};

    game_.App().PlaySND(game_.sndPullOver, 1.0f);
    SetActive(ObjectOf(game_.sirenLeft), true);
    SetActive(ObjectOf(game_.sirenRight), true);
    game_.StartRoutine(AnimateSirens());
    game_.chaseActive = true;
    co_await engine::WaitSeconds{delay};

    AddPolice();
}

void PoliceChase::AddPolice() {
    PlayerCarLow* player = game_.carScript;
    if (!player) return;
    const std::vector<engine::SceneObject*>& pool = game_.policePool;
    freeCars_.clear();
    for (std::size_t i = 0; i < pool.size(); ++i)
        if (pool[i] && !pool[i]->ActiveSelf()) freeCars_.push_back(static_cast<int>(i));
    engine::Scene& scene = game_.GetScene();
    if (freeCars_.empty()) {
        // Thirty cars are far more than any chase needs: say so if it happens.
        scene.GetLog().Warning("no free police car");
        return;
    }
    const int pick =
        freeCars_[static_cast<std::size_t>(scene.GetRandom().Range(0, static_cast<int>(freeCars_.size())))];
    auto* car = pool[static_cast<std::size_t>(pick)]->GetComponent<Wehicle>();
    if (!car) return;

    const int lane = LaneForPolice();
    car->SetWehicleProperties(WehicleType::POLICE, lane, Direction::NORMAL,
                              kPoliceSpeedFactor * player->GetTargetSpeed(), &game_);
    // Behind the player, where the camera stands.
    engine::Transform& t = car->GetTransform();
    t.SetPosition({player->LaneX()[static_cast<std::size_t>(lane)], t.Position().y, game_.DistanceTraveled()});
}

int PoliceChase::LaneForPolice() const {
    // The rearmost z in each lane among the player and the traffic.
    std::array<float, Wehicle::kLaneCount> rear;
    rear.fill(kEmptyLane);
    if (game_.carScript) rear[static_cast<std::size_t>(game_.carScript->GetLane())] = game_.PlayerZ();
    for (const Wehicle* car : game_.trafficPool) {
        if (!car || !car->Object().ActiveSelf()) continue;
        const int k = car->GetLane();
        if (k < 0 || k >= Wehicle::kLaneCount) continue;
        float& r = rear[static_cast<std::size_t>(k)];
        const float z = car->GetTransform().Position().z;
        if (r > z || r == kEmptyLane) r = z;
    }
    // The lane whose rearmost car is farthest ahead, or the first empty one
    // after lane 0; lane 0 is only the starting candidate.
    int best = 0;
    for (int k = 1; k < Wehicle::kLaneCount; ++k) {
        if (rear[static_cast<std::size_t>(k)] == kEmptyLane) return k;
        if (rear[static_cast<std::size_t>(k)] > rear[static_cast<std::size_t>(best)]) best = k;
    }
    return best;
}

void PoliceChase::Update() {
    Game& g = game_;
    if (g.IsGameOver() || g.busted || g.App().tutorialStep >= 0) return;
    engine::SceneObject* bar = g.sprPoliceBar ? g.sprPoliceBar->Object().Parent() : nullptr;
    const bool barShown = bar && bar->ActiveSelf();
    if (ActiveCount() > 0) {
        if (bar && !barShown) bar->SetActive(true);
        g.bustedMeter += g.GetScene().GetTime().DeltaTime();
        // Fills from the left as the police stay on the road.
        if (g.sprPoliceBar) g.sprPoliceBar->SetFillAmount(g.bustedMeter / g.bustedDelay);
    } else if (barShown) {
        // Every police car has fallen behind: the chase is over.
        SetActive(ObjectOf(g.sirenLeft), false);
        SetActive(ObjectOf(g.sirenRight), false);
        g.chaseActive = false;
        bar->SetActive(false);
        g.bustedMeter = 0;
    }
    if (g.bustedMeter >= g.bustedDelay && !g.IsGameOver()) {
        g.busted = true;
        g.EndRun(RunEndReason::Busted);
    }
}

engine::Routine PoliceChase::AnimateSirens() {
    AlphaControl* left = game_.sirenLeft;
    AlphaControl* right = game_.sirenRight;
    if (!left || !right) co_return;
    if (game_.App().access.calm) {
        // Calm: both indicators burn steadily instead of blinking.
        left->setAlpha(1);
        right->setAlpha(1);
        co_return;
    }
    // The fades run on the indicators themselves, so hiding them ends the
    // fades too; this routine stops at its next check.
    auto shown = [left, right] { return left->Object().ActiveSelf() && right->Object().ActiveSelf(); };
    while (shown()) {
        left->StartRoutine(left->Fade(0, 1, kSirenHalfPeriodSeconds));
        co_await right->StartRoutine(right->Fade(1, 0, kSirenHalfPeriodSeconds));
        if (!shown()) break;
        left->StartRoutine(left->Fade(1, 0, kSirenHalfPeriodSeconds));
        co_await right->StartRoutine(right->Fade(0, 1, kSirenHalfPeriodSeconds));
    }
}
