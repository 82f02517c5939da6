// A car scene with a run controller that is never set up: its object stays
// inactive, so its frame loop never runs, and the test fills in what the
// cars read from it (the pools, the player's car, the camera). The cars
// themselves drive with their own per-frame and physics steps.
#pragma once

#include <string>

#include "car_fixture.h"
#include "run/Game.h"
#include "vehicles/PlayerCarLow.h"

namespace cartest {

// A car whose turn memory a test may set (it is otherwise only set by
// turning).
class TestCar : public Wehicle {
public:
    using Wehicle::lastTurnLeft;
};

class RoadWorld : public CarWorld {
public:
    RoadWorld() {
        engine::SceneObject* run = GetScene().CreateObject("run");
        run->SetActive(false);
        game = run->AddComponent<Game>();
        camera = GetScene().CreateObject("camera");
        camera->GetTransform().SetPosition({0, 4, -100});
        game->cameraTransform = &camera->GetTransform();
        // The player's car, parked far behind unless a test moves it.
        player = &AddCar<PlayerCarLow>("player", {0, 0, -200}, trafficLayer);
        player->SetWehicleProperties(WehicleType::PLAYER, 2, Direction::NORMAL, 0, game);
        game->carScript = player;
        game->player = &player->Object();
    }

    Game* game = nullptr;
    engine::SceneObject* camera = nullptr;
    PlayerCarLow* player = nullptr;
    int spawned = 0;

    // A computer-driven car spawned the way the run spawns it (from a pool
    // place far away, so its first look at spawn sees nothing) and placed at
    // z, entered in the pool its type belongs to.
    TestCar& Spawn(WehicleType type, int lane, float z, float speed) {
        TestCar& car = AddCar<TestCar>(Name(type), {0, 0, -1000.0f - 10.0f * spawned++}, trafficLayer);
        car.Object().SetActive(false);
        if (type == WehicleType::TRAFFIC) game->trafficPool.push_back(&car);
        if (type == WehicleType::OPPONENT) game->opponentPool.push_back(&car);
        if (type == WehicleType::POLICE) game->policePool.push_back(&car.Object());
        car.SetWehicleProperties(type, lane, Direction::NORMAL, speed, game);
        car.GetTransform().SetPosition({Wehicle::kLaneX[lane], 0, z});
        return car;
    }

    // The player's car in a lane at z, with a target speed.
    void PlacePlayer(int lane, float z, float speed) {
        player->SetLane(lane);
        player->SetTargetSpeed(speed);
        player->GetTransform().SetPosition({Wehicle::kLaneX[lane], 0, z});
        player->RB->SetVelocity({0, 0, speed});
    }

    void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }

private:
    std::string Name(WehicleType type) {
        switch (type) {
            case WehicleType::POLICE: return "police";
            case WehicleType::OPPONENT: return "opponent";
            default: return "traffic";
        }
    }
};

}  // namespace cartest
