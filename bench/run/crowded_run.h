// A real run with a crowded road, for the benchmarks: the game's start scene
// and run root from content/, an endless run started the way the command
// line starts one, driven by the headless driver at 60 frames a second, and
// every car of the traffic pool put on the road through the run's own spawn
// operation (SetWehicleProperties, then a place in a lane). The run itself
// spawns by distance and keeps only a handful of cars ahead, so the fixture
// tops the road up again between frames whenever cars fall behind the
// camera, and starts a fresh run if this one ended.
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "app/X.h"
#include "content/common_template.h"
#include "main/game_launch.h"
#include "platform/handle.h"
#include "platform/headless/headless_driver.h"
#include "platform/memory_prefs.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/transform.h"
#include "run/Game.h"
#include "vehicles/PlayerCarLow.h"
#include "vehicles/Wehicle.h"

namespace bench {

struct CrowdedRunOptions {
    std::unique_ptr<engine::FrameRenderer> renderer;  // none: headless
    int screenWidth = 1280;
    int screenHeight = 720;
    // The name the quality rules read at boot ("Headless" gives HIGH).
    std::string graphicsDeviceName = "Headless";
    std::uint64_t seed = 1;
    // Traffic cars kept on the road (at most the pool's 60).
    int trafficCars = 60;
    // The run's location, 0 to 3 (the garage's runs drive at 1).
    int location = 1;
};

class CrowdedRun {
public:
    // Traffic stays this far apart in a lane, and is placed from this far
    // ahead of the player's car (so it is not dropped onto it).
    static constexpr float kLaneSpacing = 16;
    static constexpr float kFirstCarAhead = 18;
    // Cars topped up later start this far ahead (beyond what the run shows
    // sharply, as the run's own spawns do).
    static constexpr float kRefillAhead = 120;

    explicit CrowdedRun(CrowdedRunOptions options = {}) {
        engine::SceneServices services;
        services.prefs = std::make_unique<engine::MemoryPreferenceStore>();
        services.renderer = std::move(options.renderer);
        services.device.screenWidth = options.screenWidth;
        services.device.screenHeight = options.screenHeight;
        services.device.graphicsDeviceName = options.graphicsDeviceName;
        services.seed = options.seed;
        scene_ = std::make_unique<engine::Scene>(std::move(services));
        scene_->GetLog().SetEcho(false);
        driver_ = std::make_unique<engine::HeadlessDriver>(*scene_);
        InstantiateStartScene(*scene_);
        manager_ = X::Instance(*scene_);
        trafficCars_ = options.trafficCars;
        location_ = options.location;
        StartRun();
    }

    engine::Scene& GetScene() { return *scene_; }
    X& Manager() { return *manager_; }
    Game& GetGame() { return *manager_->GameScript<Game>(); }

    // One frame of 1/60 s.
    void Frame() { driver_->RunFrame(); }

    // Puts every free car of the traffic pool back on the road and keeps the
    // run going (a fresh run when this one has ended, a clock that never
    // runs out). Call it between measured frames. Returns the cars alive.
    int KeepCrowded() {
        Game* game = manager_->GameScript<Game>();
        if (!game || game->IsGameOver()) {
            StartRun();
            game = manager_->GameScript<Game>();
        }
        // The endless clock would end the run in a minute.
        game->timeLeft = std::max(game->timeLeft, 60.0f);
        PlayerCarLow* player = game->carScript;
        if (!player) return 0;
        const float playerZ = player->GetTransform().Position().z;

        // The frontmost car of each lane.
        std::array<float, Wehicle::kLaneCount> front;
        front.fill(playerZ + kFirstCarAhead - kLaneSpacing);
        for (Wehicle* car : game->trafficPool)
            if (car && car->Object().ActiveSelf())
                front[car->GetLane()] = std::max(front[car->GetLane()], car->GetTransform().Position().z);

        const bool firstFill = alive_ == 0;
        int alive = 0;
        for (Wehicle* car : game->trafficPool)
            if (car && car->Object().ActiveSelf()) ++alive;
        for (Wehicle* car : game->trafficPool) {
            if (alive >= trafficCars_) break;
            if (!car || car->Object().ActiveSelf()) continue;
            // The lane whose front car is nearest gets the next one.
            const int lane = static_cast<int>(std::min_element(front.begin(), front.end()) - front.begin());
            float z = front[lane] + kLaneSpacing;
            if (!firstFill) z = std::max(z, playerZ + kRefillAhead);
            car->SetWehicleProperties(WehicleType::TRAFFIC, lane, Direction::NORMAL,
                                      0.5f * player->GetTargetSpeed(), game);
            engine::Transform& t = car->GetTransform();
            t.SetPosition({player->LaneX()[lane], t.Position().y, z});
            front[lane] = z;
            ++alive;
        }
        alive_ = alive;
        return alive;
    }

    int TrafficAlive() const {
        int alive = 0;
        if (const Game* game = manager_->GameScript<Game>())
            for (const Wehicle* car : game->trafficPool)
                if (car && car->Object().ActiveSelf()) ++alive;
        return alive;
    }

    // Runs frames until the player's car is at speed, the road is full and
    // every pool and buffer has grown to its working size.
    void WarmUp(int frames = 240) {
        for (int i = 0; i < frames; ++i) {
            KeepCrowded();
            Frame();
        }
        KeepCrowded();
    }

private:
    void StartRun() {
        // A run that ended stays until retry; it goes at the end of the next frame.
        scene_->Destroy(root_.Get());
        nitro::RunRequest run;
        run.mode = RaceMode::ENDLESS;
        run.location = location_;
        root_ = nitro::StartRunNow(*manager_, run);
        alive_ = 0;
        // Its first frame sets the run up (first-frame callbacks, the camera).
        Frame();
        KeepCrowded();
    }

    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
    X* manager_ = nullptr;
    engine::Handle<engine::SceneObject> root_;
    int alive_ = 0;
    int trafficCars_ = 60;
    int location_ = 1;
};

}  // namespace bench
