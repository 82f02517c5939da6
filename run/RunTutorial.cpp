// RunTutorial: the scripted routine of the first run and the windows that
// the overtaking trigger opens when traffic, the police car or the road
// block reaches the player.
#include "run/RunTutorial.h"

#include <algorithm>
#include <string>

#include "app/X.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "run/Game.h"
#include "ui/LString.h"
#include "app/TutorialProperties.h"
#include "vehicles/PlayerCarLow.h"

namespace {

// The tutorial's opponent: lane 1, a fifth faster than the player.
constexpr int kTutorialOpponentLane = 1;
constexpr float kTutorialOpponentSpeedFactor = 1.2f;

// Every window of the run tutorial stops the game and counts as a step.
constexpr float kTutorialTimeScale = 0;
constexpr bool kCountsAsStep = true;

// The three cars ahead: lanes and distances ahead of the camera.
struct TutorialCar {
    int lane;
    float distance;
};
constexpr TutorialCar kTutorialCars[] = {{2, 60}, {3, 70}, {4, 80}};
// The police car comes with the player back in the middle lane.
constexpr int kPoliceLane = 2;
// The road block stands this far ahead of the player.
constexpr float kRoadBlockAhead = 65;

// The overtaking trigger starts tracking a car that reaches its front; in
// the tutorial that opens a window whose stop eases in over a few frames.
// Its front reaches this far ahead of the middle of the player's car in the
// tutorial, so the game stands still before the car ahead is reached and a
// lane change started then clears it.
constexpr float kTutorialTriggerFront = 11;
// The nitro window waits for the last of the three overtakes at most this
// long after its own wait (scaled seconds).
constexpr float kMostWaitForFullTank = 3;

// Waits of the routine, in scaled seconds.
constexpr float kBeforeFirstWindow = 2;
constexpr float kBetweenCars = 1;
constexpr float kBeforeNitroWindow = 1;
constexpr float kBeforePolice = 7;
constexpr float kBeforeButtonsBack = 1;
constexpr float kBeforeRoadBlock = 2;

// Steps the routine waits for.
constexpr int kStepNitro = 5;
constexpr int kStepPolice = 6;
constexpr int kStepRoadBlock = 7;

TutorialProperties RunWindow(std::string_view text, engine::SceneObject* object, bool clickable) {
    return TutorialProperties(std::string(text), object, clickable, kTutorialTimeScale, kCountsAsStep);
}

void Show(engine::SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// The trigger is still a child of the run root while the run sets itself up
// (the player's car takes it at its first frame).
void ReachFurtherAhead(engine::SceneObject& root) {
    engine::SceneObject* trigger = root.FindChild(PlayerCarLow::kOvertakeColliderName);
    auto* box = trigger ? trigger->GetComponent<engine::BoxCollider>() : nullptr;
    if (!box) return;
    const float back = box->center.z - box->size.z / 2;
    const float front = std::max(box->center.z + box->size.z / 2, kTutorialTriggerFront);
    box->SetCenter({box->center.x, box->center.y, (back + front) / 2});
    box->SetSize({box->size.x, box->size.y, front - back});
}

}  // namespace

void RunTutorial::Begin() {
    game_.CreateOpponentPool();
    Show(game_.btnTurnLeft, false);
    Show(game_.btnTurnRight, false);
    const float playerSpeed = game_.carScript ? game_.carScript->GetTargetSpeed() : 0.0f;
    game_.AddOpponent(kTutorialOpponentLane, kTutorialOpponentSpeedFactor * playerSpeed);
    game_.StartRoutine(game_.Tutorial());
}

engine::Routine RunTutorial::Script() {
    Game& g = game_;
    X& x = g.App();
    auto stepReached = [&x](int step) { return engine::WaitUntil{[&x, step] { return x.tutorialStep >= step; }}; };
    ReachFurtherAhead(g.Object());

    co_await engine::WaitSeconds{kBeforeFirstWindow};
    x.AddTutorialScreen(RunWindow(LString::TUTORIAL_1, nullptr, false));
    for (std::size_t i = 0; i < std::size(kTutorialCars); ++i) {
        g.AddTutorialTraffic(kTutorialCars[i].lane, kTutorialCars[i].distance);
        if (i + 1 < std::size(kTutorialCars)) co_await engine::WaitSeconds{kBetweenCars};
    }

    co_await stepReached(kStepNitro);
    co_await engine::WaitSeconds{kBeforeNitroWindow};
    // The window points at the nitro button, which shows once the last
    // overtake has filled the tank.
    const double giveUpAt = g.GetScene().GetTime().TimeSinceStart() + kMostWaitForFullTank;
    co_await engine::WaitUntil{[&g, giveUpAt] {
        return (g.btnNitro && g.btnNitro->ActiveSelf()) || g.GetScene().GetTime().TimeSinceStart() >= giveUpAt;
    }};
    x.AddTutorialScreen(RunWindow(LString::TUTORIAL_4, g.btnNitro, true));
    g.tutorialNitro = true;

    co_await stepReached(kStepPolice);
    co_await engine::WaitSeconds{kBeforePolice};
    if (g.carScript) g.carScript->MoveToLane(kPoliceLane);
    Show(g.btnTurnLeft, false);
    Show(g.btnTurnRight, false);
    g.AddPolice();

    co_await stepReached(kStepRoadBlock);
    co_await engine::WaitSeconds{kBeforeButtonsBack};
    Show(g.btnTurnLeft, true);
    Show(g.btnTurnRight, true);
    co_await engine::WaitSeconds{kBeforeRoadBlock};
    if (g.policeBarrier) {
        const engine::Vec3 at{0, g.player ? g.player->GetTransform().Position().y : 0.0f,
                              g.PlayerZ() + kRoadBlockAhead};
        g.GetScene().Instantiate(g.policeBarrier, at, engine::Quat::Identity(), &g.Object());
    }
}

void RunTutorial::Contact(TutorialContactKind contact) {
    const Game& g = game_;
    X& x = g.App();
    // Which window each contact opens at which step; other steps open nothing.
    struct ContactWindow {
        TutorialContactKind contact;
        int step;
        std::string_view text;
        engine::SceneObject* object;
        engine::SceneObject* shown;  // shown as the window opens
    };
    const ContactWindow table[] = {
        {TutorialContactKind::Traffic, 2, LString::TUTORIAL_2, g.btnTurnRight, g.btnTurnRight},
        {TutorialContactKind::Traffic, 3, LString::TUTORIAL_3, g.btnTurnRight, g.btnTurnRight},
        {TutorialContactKind::Traffic, 4, kTutorialNoText, g.btnTurnLeft, g.btnTurnLeft},
        {TutorialContactKind::Police, 6, LString::TUTORIAL_5, g.btnTurnRight, g.btnTurnRight},
        {TutorialContactKind::RoadBlock, 7, LString::TUTORIAL_6, nullptr, nullptr},
    };
    for (const ContactWindow& row : table) {
        if (row.contact != contact || row.step != x.tutorialStep) continue;
        Show(row.shown, true);
        x.AddTutorialScreen(RunWindow(row.text, row.object, true));
        return;
    }
}
