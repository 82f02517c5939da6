// Traffic and barrier spawning of the run controller: by distance driven,
// one car (or in the barrier modes sometimes a barrier) three segment
// lengths ahead, with the spawn interval shrinking toward the mode's floor.
#include <cmath>

#include "app/X.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "run/Barrier.h"
#include "run/Game.h"
#include "run/TrafficRules.h"
#include "vehicles/PlayerCarLow.h"

namespace {
// Cars waiting farther ahead than this many segment lengths count as "far ahead".
constexpr float kFrontTrafficSegments = 2;
// With more than this many cars far ahead a spawn event adds none.
constexpr int kMaxFrontTraffic = 4;
// An opponent closer than this (in z) to the spawn point keeps its lane free.
constexpr float kOpponentSpawnZone = 5;
// Traffic drives at this share of the player's target speed.
constexpr float kTrafficSpeedShare = 0.5f;
}  // namespace

void Game::UpdateTraffic() {
    const X& app = App();
    // The tutorial places its own traffic.
    if (app.tutorialStep >= 0) return;
    engine::Random& random = GetScene().GetRandom();

    distanceBuffer += environmentSmoothStep;
    if (distanceBuffer > SpawnThreshold(nexTrafficDistance, addBarrier, app.gameMode)) {
        if (addBarrier) {
            AddBarrier();
            addBarrier = false;
        } else if (GetNumOfFrontTraffic() <= kMaxFrontTraffic) {
            AddTraffic();
        }
        if (DrawBarrierDue(random, app.gameMode)) addBarrier = true;
        distanceBuffer = 0;
        nexTrafficDistance = DrawTrafficInterval(random, addTrafficDistance);
    }
    addTrafficDistance = ShrinkTrafficDistance(addTrafficDistance, minTrafficDistance, GetScene().GetTime().DeltaTime());
}

int Game::GetNumOfFrontTraffic() const {
    if (!carScript) return 0;
    const float limit = carScript->GetTransform().Position().z + kFrontTrafficSegments * segmentLength;
    int count = 0;
    for (const Wehicle* car : trafficPool)
        if (car && car->Object().ActiveInHierarchy() && car->GetTransform().Position().z > limit) ++count;
    return count;
}

void Game::AddTraffic() {
    if (!carScript) return;
    engine::Scene& scene = GetScene();
    engine::Random& random = scene.GetRandom();

    usableTraffic.clear();
    for (int i = 0; i < static_cast<int>(trafficPool.size()); ++i)
        if (trafficPool[i] && !trafficPool[i]->Object().ActiveSelf()) usableTraffic.push_back(i);
    if (usableTraffic.empty()) {
        scene.GetLog().Warning("no free traffic car");
        return;
    }
    Wehicle& car = *trafficPool[usableTraffic[random.Range(0, static_cast<int>(usableTraffic.size()))]];

    const int lane = DrawSpawnLane(random, carScript->LaneCount(), lastLane,
                                   [this](int spawnLane) { return IsOpponentInSpawnZone(spawnLane); });
    car.SetWehicleProperties(WehicleType::TRAFFIC, lane, Direction::NORMAL,
                             kTrafficSpeedShare * carScript->GetTargetSpeed(), this);
    engine::Transform& t = car.GetTransform();
    t.SetPosition({carScript->LaneX()[lane], t.Position().y, SpawnZ()});
    lastLane = lane;
}

void Game::AddBarrier() {
    engine::Scene& scene = GetScene();
    std::vector<Barrier*> free;
    for (Barrier* barrier : barrierPool)
        if (barrier && !barrier->Object().ActiveSelf()) free.push_back(barrier);
    if (free.empty()) {
        scene.GetLog().Warning("no free barrier");
        return;
    }
    Barrier& barrier = *free[scene.GetRandom().Range(0, static_cast<int>(free.size()))];
    barrier.GetTransform().SetPosition({0, 0, SpawnZ()});
    barrier.Object().SetActive(true);
}

bool Game::IsOpponentInSpawnZone(int spawnLane) const {
    const float spawnZ = SpawnZ();
    for (const Wehicle* opponent : opponentPool) {
        if (!opponent || !opponent->Object().ActiveInHierarchy() || opponent->GetLane() != spawnLane) continue;
        if (std::fabs(opponent->GetTransform().Position().z - spawnZ) < kOpponentSpawnZone) return true;
    }
    return false;
}

float Game::SpawnZ() const { return 3 * segmentLength - cameraOffset + distanceTraveled; }

int Game::ActiveTrafficCount() const {
    int count = 0;
    for (const Wehicle* car : trafficPool)
        if (car && car->Object().ActiveSelf()) ++count;
    return count;
}
