// TrafficSpawner: spawning traffic and barriers by distance driven.
#include "run/TrafficSpawner.h"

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
// Traffic drives at this share of the player's target speed.
constexpr float kTrafficSpeedShare = 0.5f;
// New traffic appears this many segment lengths ahead of the camera.
constexpr float kSpawnAheadSegments = 3;
}  // namespace

engine::SceneObject* TrafficSpawner::CreatePooledCar(Game& game, const std::vector<engine::Template>& templates) {
    engine::Scene& scene = game.GetScene();
    // The list must hold at least one template, or there is nothing to index; CreatePool checks
    // this before it calls.
    const int pick = scene.GetRandom().Range(0, static_cast<int>(templates.size()));
    engine::SceneObject* o = scene.Instantiate(templates[static_cast<std::size_t>(pick)], engine::Vec3{},
                                               engine::Quat::Identity(), &game.Object());
    // The wheels are set up here, once, rather than at the car's first
    // spawn, so that spawning during the run builds no objects.
    if (auto* car = o->GetComponent<Wehicle>()) car->InitWheels();
    // Being inactive is what marks a pooled car as free: DrawFreeCar looks at nothing else.
    o->SetActive(false);
    return o;
}

void TrafficSpawner::CreatePool() {
    if (game_.trafficCar.empty()) return;
    for (int i = 0; i < game_.trafficPoolSize; ++i)
        game_.trafficPool.push_back(CreatePooledCar(game_, game_.trafficCar)->GetComponent<Wehicle>());
}

void TrafficSpawner::CreateBarrierPool() {
    if (!game_.barrierPrefab) return;
    engine::Scene& scene = game_.GetScene();
    for (int i = 0; i < game_.barrierPoolSize; ++i) {
        engine::SceneObject* o =
            scene.Instantiate(game_.barrierPrefab, engine::Vec3{}, engine::Quat::Identity(), &game_.Object());
        // An instance without a Barrier leaves a null entry here, which AddBarrier passes over.
        game_.barrierPool.push_back(o->GetComponent<Barrier>());
        o->SetActive(false);
    }
}

// Counts the distance driven and, past the threshold, runs one spawn event: a barrier if one is
// due, otherwise a car unless too many wait ahead. While a tutorial step is set it returns early,
// so the distance count and the shrinking stand still too.
void TrafficSpawner::Update() {
    const X& app = game_.App();
    // The tutorial places its own traffic.
    if (app.tutorialStep >= 0) return;
    engine::Random& random = game_.GetScene().GetRandom();

    sinceLastSpawn_ += game_.environmentSmoothStep;
    // The interval starts at 0, so the first event comes as soon as any distance has been driven,
    // unless a tutorial step holds it back.
    if (sinceLastSpawn_ > SpawnThreshold(nextInterval_, barrierDue_, app.gameMode)) {
        if (barrierDue_) {
            AddBarrier();
            barrierDue_ = false;
        } else if (FrontTrafficCount() <= kMaxFrontTraffic) {
            AddTraffic();
        }
        // Drawn after the flag was cleared above, so one barrier may be followed directly by
        // another.
        if (DrawBarrierDue(random, app.gameMode)) barrierDue_ = true;
        // The count restarts even when the event set nothing down, because the road was full or
        // the pool empty; the next try comes a whole interval later. The overshoot is dropped, not
        // carried over.
        sinceLastSpawn_ = 0;
        nextInterval_ = DrawTrafficInterval(random, game_.addTrafficDistance);
    }
    // Shrinks by time, not distance, on each frame that gets here, event or not. It follows the
    // draw, so a new interval still uses the base from before this step.
    game_.addTrafficDistance = ShrinkTrafficDistance(game_.addTrafficDistance, game_.minTrafficDistance,
                                                     game_.GetScene().GetTime().DeltaTime());
}

int TrafficSpawner::FrontTrafficCount() const {
    if (!game_.carScript) return 0;
    // With the player at z = 100 and segments of 32 units the limit is 164; a car exactly on it is
    // not counted.
    const float limit = game_.carScript->GetTransform().Position().z + kFrontTrafficSegments * game_.segmentLength;
    int count = 0;
    for (const Wehicle* car : game_.trafficPool)
        if (car && car->Object().ActiveInHierarchy() && car->GetTransform().Position().z > limit) ++count;
    return count;
}

Wehicle* TrafficSpawner::DrawFreeCar() {
    const std::vector<Wehicle*>& pool = game_.trafficPool;
    // The list is a member so that clearing it keeps its storage and later draws need not allocate
    // again. It holds indexes into the pool, valid only within this call.
    freeCars_.clear();
    for (int i = 0; i < static_cast<int>(pool.size()); ++i)
        if (pool[i] && !pool[i]->Object().ActiveSelf()) freeCars_.push_back(i);
    engine::Scene& scene = game_.GetScene();
    if (freeCars_.empty()) {
        scene.GetLog().Warning("no free traffic car");
        return nullptr;
    }
    return pool[freeCars_[scene.GetRandom().Range(0, static_cast<int>(freeCars_.size()))]];
}

void TrafficSpawner::AddTraffic() {
    PlayerCarLow* player = game_.carScript;
    if (!player) return;
    Wehicle* car = DrawFreeCar();
    if (!car) return;

    // Drawn only once a car is in hand, so a failed spawn leaves the lane draw and the last lane
    // as they were.
    const int lane = DrawSpawnLane(game_.GetScene().GetRandom(), player->LaneCount(), lastLane_,
                                   [this](int spawnLane) { return game_.IsOpponentInSpawnZone(spawnLane); });
    car->SetWehicleProperties(WehicleType::TRAFFIC, lane, Direction::NORMAL,
                              kTrafficSpeedShare * player->GetTargetSpeed(), &game_);
    engine::Transform& t = car->GetTransform();
    t.SetPosition({player->LaneX()[lane], t.Position().y, SpawnZ()});
    lastLane_ = lane;
}

void TrafficSpawner::AddInLane(int lane, float z) {
    PlayerCarLow* player = game_.carScript;
    // The lane comes from the caller and indexes LaneX below, so it is checked first; an unknown
    // lane adds nothing and uses up no car.
    if (!player || lane < 0 || lane >= player->LaneCount()) return;
    Wehicle* car = DrawFreeCar();
    if (!car) return;
    car->SetWehicleProperties(WehicleType::TRAFFIC, lane, Direction::NORMAL,
                              kTrafficSpeedShare * player->GetTargetSpeed(), &game_);
    engine::Transform& t = car->GetTransform();
    t.SetPosition({player->LaneX()[static_cast<std::size_t>(lane)], t.Position().y, z});
}

void TrafficSpawner::AddBarrier() {
    engine::Scene& scene = game_.GetScene();
    freeBarriers_.clear();
    for (Barrier* barrier : game_.barrierPool)
        if (barrier && !barrier->Object().ActiveSelf()) freeBarriers_.push_back(barrier);
    if (freeBarriers_.empty()) {
        scene.GetLog().Warning("no free barrier");
        return;
    }
    Barrier& barrier = *freeBarriers_[scene.GetRandom().Range(0, static_cast<int>(freeBarriers_.size()))];
    // Moved while still inactive, so it never shows at the place where it was last used.
    barrier.GetTransform().SetPosition({0, 0, SpawnZ()});
    barrier.Object().SetActive(true);
}

float TrafficSpawner::SpawnZ() const {
    // With segments of 32, a camera offset of 10 and 500 driven, this is 96 - 10 + 500 = 586.
    return kSpawnAheadSegments * game_.segmentLength - game_.CameraOffset() + game_.DistanceTraveled();
}

int TrafficSpawner::ActiveCount() const {
    int count = 0;
    // Tests the object's own flag, as DrawFreeCar does, so a car is either counted here or free to
    // be drawn. FrontTrafficCount differs: it also needs the parents to be active.
    for (const Wehicle* car : game_.trafficPool)
        if (car && car->Object().ActiveSelf()) ++count;
    return count;
}
