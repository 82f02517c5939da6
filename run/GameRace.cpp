// Race against opponents of the run controller: four league opponents that
// start level with the player, the race position shown as "1st" to "5th",
// the finish at the race distance and the progress bar with a marker per
// car.
#include <array>
#include <cmath>
#include <sstream>

#include "app/X.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_camera.h"
#include "run/Game.h"
#include "ui/ResultScreen.h"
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

}  // namespace

void Game::CreateOpponentPool() {
    engine::Scene& scene = GetScene();
    const int league = App().league;
    scene.GetLog().Info("league " + std::to_string(league));
    opponentPool.assign(static_cast<std::size_t>(opponentPoolSize), nullptr);
    for (int slot = 0; slot < opponentPoolSize; ++slot) {
        // Slots 0 and 1 from the league's first pair of templates, slots 2
        // and 3 from the pair after it.
        const int first = 2 * league - 2 + (slot < 2 ? 0 : 2);
        const int index = first + scene.GetRandom().Range(0, 2);
        if (index < 0 || static_cast<std::size_t>(index) >= opponentCar.size() || !opponentCar[index]) {
            scene.GetLog().Error("Game: no opponent template " + std::to_string(index) + " for league " +
                                 std::to_string(league));
            continue;
        }
        engine::SceneObject* o =
            scene.Instantiate(opponentCar[static_cast<std::size_t>(index)], engine::Vec3{}, engine::Quat::Identity(), &Object());
        opponentPool[static_cast<std::size_t>(slot)] = o->GetComponent<Wehicle>();
        o->SetActive(false);
    }
}

void Game::AddOpponents() {
    CreateOpponentPool();
    std::ostringstream line;
    line << "player target speed " << (carScript ? carScript->GetTargetSpeed() : 0.0f);
    GetScene().GetLog().Info(line.str());
    const int league = App().league;
    if (league < 1 || league > static_cast<int>(kOpponentSpeeds.size())) return;
    const auto& speeds = kOpponentSpeeds[static_cast<std::size_t>(league - 1)];
    for (std::size_t i = 0; i < kOpponentLanes.size(); ++i) AddOpponent(kOpponentLanes[i], speeds[i]);
}

void Game::AddOpponent(int lane, float speed) {
    if (lane < 0 || lane >= Wehicle::kLaneCount) return;
    usableTraffic.clear();
    for (std::size_t i = 0; i < opponentPool.size(); ++i)
        if (opponentPool[i] && !opponentPool[i]->Object().ActiveSelf()) usableTraffic.push_back(static_cast<int>(i));
    if (usableTraffic.empty()) return;
    Wehicle& car = *opponentPool[static_cast<std::size_t>(usableTraffic.front())];

    const float target = speed + GetScene().GetRandom().Range(-kOpponentSpeedSpread, kOpponentSpeedSpread);
    car.SetWehicleProperties(WehicleType::OPPONENT, lane, Direction::NORMAL, target, this);

    float z = PlayerZ();
    if (App().tutorialStep >= 0) z += segmentLength * kTutorialOpponentLeadSegments;
    engine::Transform& t = car.GetTransform();
    t.SetPosition({car.LaneX()[static_cast<std::size_t>(lane)], t.Position().y + kOpponentLift, z});
}

void Game::MakePlaceTexts() {
    // Looked up once: the position shows every frame of a race.
    for (int place = 1; place <= kRacePlaceTexts; ++place)
        placeTexts[static_cast<std::size_t>(place - 1)] = std::to_string(place) + LocalizedPlaceSuffix(GetScene(), place);
}

void Game::InitRaceProgress() {
    raceProgressCarPositions.fill(nullptr);
    if (!raceProgressSprite) return;
    engine::Log& log = GetScene().GetLog();
    int marker = 0;
    for (engine::SceneObject* child : raceProgressSprite->Object().Children()) {
        log.Info(child->Name());
        if (marker < kMarkerCount) raceProgressCarPositions[static_cast<std::size_t>(marker++)] = &child->GetTransform();
    }
}

void Game::UpdateRaceProgress() {
    if (!raceProgressSprite) return;
    const float width = raceProgressSprite->Dimensions().x / engine::kUIPixelsPerUnit;
    const float half = width / 2;
    // A marker from the bar's left end (the start) to its right end (the
    // finish); once its car has crossed the finish it stays where it is.
    auto place = [&](engine::Transform* marker, float z, float lift) {
        if (!marker || z >= raceDistance) return;
        marker->SetLocalPosition({width * (z / raceDistance) - half, 0, 0});
        marker->Translate({0, 0, -lift});
    };
    place(raceProgressCarPositions[kPlayerMarker], PlayerZ(), kPlayerMarkerLift);
    for (std::size_t slot = 0; slot < opponentPool.size() && slot < kPlayerMarker; ++slot)
        if (const Wehicle* opponent = opponentPool[slot])
            place(raceProgressCarPositions[slot], opponent->GetTransform().Position().z, kOpponentMarkerLift);
}

void Game::UpdateRace() {
    // Crossing the finish ends the race in that very frame; the position
    // shown stays that of the frame before.
    if (PlayerZ() > raceDistance) EndRun(RunEndReason::Finish);
    if (!gameOver && racePositionTxt) racePositionTxt->SetText(GetPosText());
}

int Game::GetPlayerRacePosition() const {
    // One place back for every active opponent strictly ahead of the player.
    const float z = PlayerZ();
    int position = 1;
    for (const Wehicle* opponent : opponentPool)
        if (opponent && opponent->Object().ActiveInHierarchy() && opponent->GetTransform().Position().z > z) ++position;
    return position;
}

std::string Game::GetPosText() const {
    const int position = GetPlayerRacePosition();
    return position >= 1 && position <= kRacePlaceTexts ? placeTexts[static_cast<std::size_t>(position - 1)] : "";
}

bool Game::IsOpponentActive() const {
    for (const Wehicle* opponent : opponentPool)
        if (opponent && opponent->Object().ActiveInHierarchy()) return true;
    return false;
}

bool Game::IsOpponentInSpawnZone(int spawnLane) const {
    const float spawnZ = SpawnZ();
    for (const Wehicle* opponent : opponentPool) {
        if (!opponent || !opponent->Object().ActiveInHierarchy() || opponent->GetLane() != spawnLane) continue;
        if (std::fabs(opponent->GetTransform().Position().z - spawnZ) < kOpponentSpawnZone) return true;
    }
    return false;
}
