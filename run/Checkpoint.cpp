// Checkpoint: the gate's pass test, its reward and its move down the road.
#include "run/Checkpoint.h"

#include <string>

#include "app/X.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/text_mesh.h"
#include "run/FindGame.h"
#include "run/Game.h"
#include "vehicles/PlayerCarLow.h"

const engine::ClassInfo& Checkpoint::StaticClass() {
    static const auto info = engine::DescribeClass<Checkpoint, engine::Component>("Checkpoint", [](auto& c) {
        c.Field("distance", &Checkpoint::distance);
        c.Field("z", std::function<engine::FieldValue(const Checkpoint&)>([](const Checkpoint& gate) {
                    return static_cast<double>(gate.GetTransform().Position().z);
                }));
    });
    return info;
}

void Checkpoint::OnCreate() {
    if (!game) game = FindGameAbove(Object());
    const X* app = X::Instance(GetScene());
    // No gate in a race (the race has its finish) nor in the run tutorial.
    if (!app || app->gameMode == RaceMode::RACE || app->tutorialStep >= 0) {
        GetScene().Destroy(&Object());
        return;
    }
    GetTransform().Translate({0, 0, distance});
    boxCollider = Object().GetComponent<engine::BoxCollider>();
}

bool Checkpoint::Waiting() const { return boxCollider && boxCollider->Enabled(); }

void Checkpoint::OnFrame() {
    // A car too fast for the trigger to see it between two physics steps
    // still counts once it is past the gate.
    if (Waiting() && game && game->player && game->player->GetTransform().Position().z > GetTransform().Position().z)
        Pass();
}

void Checkpoint::OnTriggerEnter(engine::BoxCollider& other) {
    if (!Waiting() || !game || !game->player) return;
    if (other.Object().Name() == PlayerCarLow::kOvertakeColliderName) return;
    // Every car on the road shares the player's layer, so the gate itself
    // tells the player's car from the traffic driving through it.
    for (const engine::SceneObject* o = &other.Object(); o; o = o->Parent())
        if (o == game->player) {
            Pass();
            return;
        }
}

void Checkpoint::Pass() {
    game->timeLeft += kTimeBonusSeconds;
    game->checkpointCounter += 1;
    if (game->checkpointCounterTxt) game->checkpointCounterTxt->SetText(std::to_string(game->checkpointCounter) + "x");
    boxCollider->SetEnabled(false);
    StartRoutine(MoveForward());
}

engine::Routine Checkpoint::MoveForward() {
    co_await engine::WaitSeconds{kMoveDelaySeconds};
    distance *= kGapGrowth;
    GetTransform().Translate({0, 0, distance});
    if (boxCollider) boxCollider->SetEnabled(true);
}
