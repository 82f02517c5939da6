// Police chase of the run controller: the delayed police call with its siren
// sounds, spawning a police car behind the player in the lane that leaves it
// the most room, the busted bar that fills while police are on the road, and
// the two siren indicators that blink in opposite phase.
#include <array>

#include "app/X.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/sprite.h"
#include "run/Game.h"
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

void SetActive(engine::SceneObject* o, bool active) {
    if (o) o->SetActive(active);
}

engine::SceneObject* ObjectOf(engine::Component* c) { return c ? &c->Object() : nullptr; }

}  // namespace

bool Game::IsPoliceActive() const { return GetActivePoliceCount() > 0; }

int Game::GetActivePoliceCount() const {
    int count = 0;
    for (const engine::SceneObject* police : policePool)
        if (police && police->ActiveSelf()) ++count;
    return count;
}

engine::Routine Game::AddPolice(float delay) {
    // The routine runs on the player's car; this controller outlives it.
    if (PlayerZ() <= kPoliceMinPlayerZ) {
        co_await engine::NextFrame{};
        co_return;
    }
    ++stats.policeCalls;
    App().PlaySND(sndSiren, 1.0f);
    co_await engine::WaitSeconds{kPullOverDelaySeconds};

    App().PlaySND(sndPullOver, 1.0f);
    SetActive(ObjectOf(sirenLeft), true);
    SetActive(ObjectOf(sirenRight), true);
    StartRoutine(AnimateSirens());
    chaseActive = true;
    co_await engine::WaitSeconds{delay};

    AddPolice();
}

void Game::AddPolice() {
    if (!carScript) return;
    usableTraffic.clear();
    for (std::size_t i = 0; i < policePool.size(); ++i)
        if (policePool[i] && !policePool[i]->ActiveSelf()) usableTraffic.push_back(static_cast<int>(i));
    if (usableTraffic.empty()) {
        // Thirty cars are far more than any chase needs: say so if it happens.
        GetScene().GetLog().Warning("no free police car");
        return;
    }
    const int pick = usableTraffic[static_cast<std::size_t>(
        GetScene().GetRandom().Range(0, static_cast<int>(usableTraffic.size())))];
    engine::SceneObject& police = *policePool[static_cast<std::size_t>(pick)];
    auto* car = police.GetComponent<Wehicle>();
    if (!car) return;

    const int lane = GetLaneForPolice();
    car->SetWehicleProperties(WehicleType::POLICE, lane, Direction::NORMAL,
                              kPoliceSpeedFactor * carScript->GetTargetSpeed(), this);
    // Behind the player, where the camera stands.
    engine::Transform& t = car->GetTransform();
    t.SetPosition({carScript->LaneX()[static_cast<std::size_t>(lane)], t.Position().y, distanceTraveled});
}

int Game::GetLaneForPolice() const {
    // The rearmost z in each lane among the player and the traffic.
    std::array<float, Wehicle::kLaneCount> rear;
    rear.fill(kEmptyLane);
    if (carScript) rear[static_cast<std::size_t>(carScript->GetLane())] = PlayerZ();
    for (const Wehicle* car : trafficPool) {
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

void Game::UpdatePolice() {
    if (gameOver || busted || App().tutorialStep >= 0) return;
    engine::SceneObject* bar = sprPoliceBar ? sprPoliceBar->Object().Parent() : nullptr;
    const bool barShown = bar && bar->ActiveSelf();
    if (IsPoliceActive()) {
        if (bar && !barShown) bar->SetActive(true);
        bustedMeter += GetScene().GetTime().DeltaTime();
        // Fills from the left as the police stay on the road.
        if (sprPoliceBar) sprPoliceBar->SetFillAmount(bustedMeter / bustedDelay);
    } else if (barShown) {
        // Every police car has fallen behind: the chase is over.
        SetActive(ObjectOf(sirenLeft), false);
        SetActive(ObjectOf(sirenRight), false);
        chaseActive = false;
        bar->SetActive(false);
        bustedMeter = 0;
    }
    if (bustedMeter >= bustedDelay && !gameOver) {
        busted = true;
        EndRun(RunEndReason::Busted);
    }
}

engine::Routine Game::AnimateSirens() {
    if (!sirenLeft || !sirenRight) co_return;
    if (App().access.calm) {
        // Calm: both indicators burn steadily instead of blinking.
        sirenLeft->setAlpha(1);
        sirenRight->setAlpha(1);
        co_return;
    }
    // The fades run on the indicators themselves, so hiding them ends the
    // fades too; this routine stops at its next check.
    auto shown = [this] { return sirenLeft->Object().ActiveSelf() && sirenRight->Object().ActiveSelf(); };
    while (shown()) {
        sirenLeft->StartRoutine(sirenLeft->Fade(0, 1, kSirenHalfPeriodSeconds));
        co_await sirenRight->StartRoutine(sirenRight->Fade(1, 0, kSirenHalfPeriodSeconds));
        if (!shown()) break;
        sirenLeft->StartRoutine(sirenLeft->Fade(1, 0, kSirenHalfPeriodSeconds));
        co_await sirenRight->StartRoutine(sirenRight->Fade(0, 1, kSirenHalfPeriodSeconds));
    }
}
