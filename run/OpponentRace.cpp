// OpponentRace: the league's opponents, the race position, the finish and
// the progress bar.
#include "run/OpponentRace.h"

#include <cmath>
#include <sstream>

#include "app/X.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_camera.h"
#include "run/Game.h"
#include "run/ResultScreen.h"
#include "vehicles/PlayerCarLow.h"
#include "vehicles/Wehicle.h"

namespace {

// The opponents start beside the player (lane 2) in these lanes, taking pool
// slots 0 to 3 in this order.
constexpr std::array<int, 4> kOpponentLanes = {3, 1, 0, 4};
// Base target speed of each opponent slot, by league 1 to 4.
constexpr std::array<std::array<float, 4>, 4> kOpponentSpeeds = {{
    {44, 47, 44, 53},
    {47, 53, 59, 62},
    {59, 62, 65, 68},
    {65, 68, 71, 71},
}};
// Each opponent's speed is off its base by up to this much either way, so
// no two races are quite alike.
constexpr float kOpponentSpeedSpread = 1;
// An opponent closer than this (in z) to the spawn point keeps its lane free.
constexpr float kOpponentSpawnZone = 5;
// Opponents are set down a little above the road.
constexpr float kOpponentLift = 0.1f;
// In the run tutorial the opponent starts this share of a segment ahead.
constexpr float kTutorialOpponentLeadSegments = 1.0f / 3.0f;

// Progress bar: its markers sit just in front of the bar, the player's in
// front of the opponents'.
constexpr int kMarkerCount = 5;
constexpr int kPlayerMarker = 4;
constexpr float kPlayerMarkerLift = 0.051f;
constexpr float kOpponentMarkerLift = 0.05f;

// The object that groups a display element (its parent), for showing and
// hiding the whole group.
engine::SceneObject* GroupOf(const engine::Component* c) { return c ? c->Object().Parent() : nullptr; }

}  // namespace

void OpponentRace::CreateOpponentPool() {
    engine::Scene& scene = game_.GetScene();
    const int league = game_.App().league;
    scene.GetLog().Info("league " + std::to_string(league));
    std::vector<Wehicle*>& pool = game_.opponentPool;
    const std::vector<engine::Template>& templates = game_.opponentCar;
    pool.assign(static_cast<std::size_t>(game_.opponentPoolSize), nullptr);
    for (int slot = 0; slot < game_.opponentPoolSize; ++slot) {
        // Slots 0 and 1 from the league's first pair of templates, slots 2
        // and 3 from the pair after it.
        const int first = 2 * league - 2 + (slot < 2 ? 0 : 2);
        const int index = first + scene.GetRandom().Range(0, 2);
        if (index < 0 || static_cast<std::size_t>(index) >= templates.size() || !templates[index]) {
            scene.GetLog().Error("Game: no opponent template " + std::to_string(index) + " for league " +
                                 std::to_string(league));
            continue;
        }
        engine::SceneObject* o = scene.Instantiate(templates[static_cast<std::size_t>(index)], engine::Vec3{},
                                                   engine::Quat::Identity(), &game_.Object());
        pool[static_cast<std::size_t>(slot)] = o->GetComponent<Wehicle>();
        o->SetActive(false);
    }
}

void OpponentRace::AddOpponents() {
    CreateOpponentPool();
    std::ostringstream line;
    line << "player target speed " << (game_.carScript ? game_.carScript->GetTargetSpeed() : 0.0f);
    game_.GetScene().GetLog().Info(line.str());
    const int league = game_.App().league;
    if (league < 1 || league > static_cast<int>(kOpponentSpeeds.size())) return;
    const auto& speeds = kOpponentSpeeds[static_cast<std::size_t>(league - 1)];
    for (std::size_t i = 0; i < kOpponentLanes.size(); ++i) AddOpponent(kOpponentLanes[i], speeds[i]);
}

void OpponentRace::AddOpponent(int lane, float speed) {
    if (lane < 0 || lane >= Wehicle::kLaneCount) return;
    const std::vector<Wehicle*>& pool = game_.opponentPool;
    freeCars_.clear();
    for (std::size_t i = 0; i < pool.size(); ++i)
        if (pool[i] && !pool[i]->Object().ActiveSelf()) freeCars_.push_back(static_cast<int>(i));
    if (freeCars_.empty()) return;
    Wehicle& car = *pool[static_cast<std::size_t>(freeCars_.front())];

    const float target = speed + game_.GetScene().GetRandom().Range(-kOpponentSpeedSpread, kOpponentSpeedSpread);
    car.SetWehicleProperties(WehicleType::OPPONENT, lane, Direction::NORMAL, target, &game_);

    float z = game_.PlayerZ();
    if (game_.App().tutorialStep >= 0) z += game_.segmentLength * kTutorialOpponentLeadSegments;
    engine::Transform& t = car.GetTransform();
    t.SetPosition({car.LaneX()[static_cast<std::size_t>(lane)], t.Position().y + kOpponentLift, z});
}

void OpponentRace::ShowRaceObjects() {
    Game& g = game_;
    if (g.racePositionTxt) g.racePositionTxt->Object().SetActive(true);
    SetActive(GroupOf(g.racePositionTxt), true);
    if (g.finishLine) {
        g.finishLine->GetTransform().Translate({0, 0, g.raceDistance});
        g.finishLine->SetActive(true);
    }
    SetActive(g.startLine, true);
    if (g.raceProgressSprite) g.raceProgressSprite->Object().SetActive(true);
    SetActive(GroupOf(g.raceProgressSprite), true);
}

void OpponentRace::MakePlaceTexts() {
    // Looked up once: the position shows every frame of a race.
    for (int place = 1; place <= kPlaceTexts; ++place)
        placeTexts_[static_cast<std::size_t>(place - 1)] =
            std::to_string(place) + LocalizedPlaceSuffix(game_.GetScene(), place);
}

void OpponentRace::InitRaceProgress() {
    auto& markers = game_.raceProgressCarPositions;
    markers.fill(nullptr);
    if (!game_.raceProgressSprite) return;
    engine::Log& log = game_.GetScene().GetLog();
    int marker = 0;
    for (engine::SceneObject* child : game_.raceProgressSprite->Object().Children()) {
        log.Info(child->Name());
        if (marker < kMarkerCount) markers[static_cast<std::size_t>(marker++)] = &child->GetTransform();
    }
}

void OpponentRace::UpdateRaceProgress() {
    const engine::Sprite* bar = game_.raceProgressSprite;
    if (!bar) return;
    const float raceDistance = game_.raceDistance;
    const float width = bar->Dimensions().x / engine::kUIPixelsPerUnit;
    const float half = width / 2;
    // A marker from the bar's left end (the start) to its right end (the
    // finish); once its car has crossed the finish it stays where it is.
    auto place = [&](engine::Transform* marker, float z, float lift) {
        if (!marker || z >= raceDistance) return;
        marker->SetLocalPosition({width * (z / raceDistance) - half, 0, 0});
        marker->Translate({0, 0, -lift});
    };
    const auto& markers = game_.raceProgressCarPositions;
    const std::vector<Wehicle*>& pool = game_.opponentPool;
    place(markers[kPlayerMarker], game_.PlayerZ(), kPlayerMarkerLift);
    for (std::size_t slot = 0; slot < pool.size() && slot < kPlayerMarker; ++slot)
        if (const Wehicle* opponent = pool[slot])
            place(markers[slot], opponent->GetTransform().Position().z, kOpponentMarkerLift);
}

void OpponentRace::UpdateRace() {
    // Crossing the finish ends the race in that very frame; the position
    // shown stays that of the frame before.
    if (game_.PlayerZ() > game_.raceDistance) game_.EndRun(RunEndReason::Finish);
    if (!game_.IsGameOver() && game_.racePositionTxt) game_.racePositionTxt->SetText(PositionText());
}

int OpponentRace::PlayerPosition() const {
    // One place back for every active opponent strictly ahead of the player.
    const float z = game_.PlayerZ();
    int position = 1;
    for (const Wehicle* opponent : game_.opponentPool)
        if (opponent && opponent->Object().ActiveInHierarchy() && opponent->GetTransform().Position().z > z) ++position;
    return position;
}

std::string OpponentRace::PositionText() const {
    const int position = PlayerPosition();
    return position >= 1 && position <= kPlaceTexts ? placeTexts_[static_cast<std::size_t>(position - 1)] : "";
}

bool OpponentRace::AnyOpponentActive() const {
    for (const Wehicle* opponent : game_.opponentPool)
        if (opponent && opponent->Object().ActiveInHierarchy()) return true;
    return false;
}

bool OpponentRace::OpponentNear(int lane, float spawnZ) const {
    for (const Wehicle* opponent : game_.opponentPool) {
        if (!opponent || !opponent->Object().ActiveInHierarchy() || opponent->GetLane() != lane) continue;
        if (std::fabs(opponent->GetTransform().Position().z - spawnZ) < kOpponentSpawnZone) return true;
    }
    return false;
}
