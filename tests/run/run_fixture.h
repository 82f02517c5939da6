// Test helpers for the run controller: a headless scene with an in-memory
// store and the start scene, a run started through the manager's own run
// loading (no tutorial), stand-in cars, and readers for what the run showed
// and played.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/X.h"
#include "content/common_template.h"
#include "content/run_template.h"
#include "platform/headless/headless_driver.h"
#include "platform/headless/recording_audio.h"
#include "platform/memory_prefs.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_manager.h"
#include "run/Game.h"
#include "vehicles/PlayerCarLow.h"

namespace runtest {

// What a run is started with.
struct RunOptions {
    RaceMode mode = RaceMode::ENDLESS;
    int league = 1;
    int car = 0;
    int location = 1;
    int tutorialStep = -1;
    bool sounds = true;
    bool swipe = false;
};

// A player car template the run builds as its own: a body, a box and the
// player car component, as the car content will author them.
inline engine::Template TestPlayerCarTemplate() {
    return engine::Template{"TestCar", [](engine::SceneObject& car) {
                                auto* body = car.AddComponent<engine::RigidBody>();
                                body->mass = 1000;
                                body->constraints = engine::kFreezePositionY | engine::kFreezeRotationX |
                                                    engine::kFreezeRotationZ;
                                auto* box = car.AddComponent<engine::BoxCollider>();
                                box->center = {0, 0.6f, 0};
                                box->size = {1.8f, 1.2f, 4};
                                car.AddComponent<PlayerCarLow>();
                            }};
}

// The start scene whose run root has no cars, road or barriers: the run
// controller alone, which the stand-in cars below drive.
inline StartSceneTemplates WithoutCars() {
    StartSceneTemplates templates;
    templates.game = RunRootTemplate(RunTemplates{});
    return templates;
}

// The start scene whose run root builds the test car for every car number
// (and nothing else).
inline StartSceneTemplates WithTestCars() {
    RunTemplates run;
    run.playerCars.assign(kCarCount, TestPlayerCarTemplate());
    StartSceneTemplates templates;
    templates.game = RunRootTemplate(run);
    return templates;
}

class RunWorld {
public:
    explicit RunWorld(StartSceneTemplates templates = WithoutCars(),
                      std::unique_ptr<engine::AudioBackend> audio = nullptr)
        : scene_(Services(std::move(audio))), driver_(scene_) {
        scene_.GetLog().SetEcho(false);
        InstantiateStartScene(scene_, CommonTemplate(std::move(templates)));
        x_ = X::Instance(scene_);
    }

    // Starts a run the way the manager loads one, and stops at the frame
    // the run root was built in: the run has set itself up and run no frame.
    Game& Start(const RunOptions& o = {}) {
        X& x = *x_;
        x.StopAllRoutines();  // the boot's own loading
        x.gameMode = o.mode;
        x.league = o.league;
        x.carSelected = o.car;
        x.gameLocation = o.location;
        x.tutorialStep = o.tutorialStep;
        x.sounds = o.sounds;
        x.swipe = o.swipe;
        x.StartRoutine(x.LoadGame(false));
        for (int frame = 0; frame < 600 && !x.GameRoot(); ++frame) driver_.RunFrame();
        EXPECT_NE(x.GameRoot(), nullptr) << "the run root was never built";
        return *x.GameScript();
    }

    // A stand-in for the player's car: an object with a rigid body at `z`
    // driving at `speed`, which the run follows as its player.
    engine::RigidBody& StandInCar(float speed = 0, float z = 0) {
        Game& game = GetGame();
        engine::SceneObject* car = scene_.CreateObject("StandInCar", &game.Object());
        car->GetTransform().SetPosition({0, 0, z});
        auto* body = car->AddComponent<engine::RigidBody>();
        body->SetVelocity({0, 0, speed});
        game.player = car;
        return *body;
    }

    void Frames(int n) { driver_.RunFrames(n); }
    void Frame() { driver_.RunFrame(); }

    engine::Scene& GetScene() { return scene_; }
    engine::HeadlessDriver& Driver() { return driver_; }
    engine::ScriptedInput& Input() { return driver_.Input(); }
    X& Manager() { return *x_; }
    Game& GetGame() { return *x_->GameScript(); }
    engine::SceneObject& Root() { return *x_->GameRoot(); }
    engine::RecordingAudio& Audio() { return dynamic_cast<engine::RecordingAudio&>(scene_.Audio()); }
    engine::PreferenceStore& Prefs() { return scene_.Prefs(); }

    // Live run roots (not on their way out).
    int RunRoots() const {
        int count = 0;
        for (const auto& o : scene_.Objects())
            if (o->Name() == "Game(Clone)" && !o->IsBeingDestroyed()) ++count;
        return count;
    }

private:
    static engine::SceneServices Services(std::unique_ptr<engine::AudioBackend> audio) {
        engine::SceneServices services;
        services.prefs = std::make_unique<engine::MemoryPreferenceStore>();
        services.audio = std::move(audio);
        return services;
    }

    engine::Scene scene_;
    engine::HeadlessDriver driver_;
    X* x_ = nullptr;
};

// A registered field of a component, as text (the console's reading).
inline std::string Field(const engine::Component& c, std::string_view name) {
    const auto* getter = c.Class().FindField(name);
    if (!getter) return "<no field " + std::string(name) + ">";
    return engine::FormatFieldValue((*getter)(c));
}

inline std::string Text(const engine::TextMesh* t) { return t ? t->GetText() : "<no text mesh>"; }

// The calls of one kind the run's audio received, in order.
inline std::vector<engine::RecordingAudio::Call> CallsOf(const engine::RecordingAudio& audio,
                                                         engine::RecordingAudio::Call::Kind kind) {
    std::vector<engine::RecordingAudio::Call> out;
    for (const auto& c : audio.Calls())
        if (c.kind == kind) out.push_back(c);
    return out;
}

}  // namespace runtest
