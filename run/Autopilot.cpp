// Autopilot: looks down each lane, keeps to a lane with room ahead, changes
// one lane at a time into the freest lane it can reach without touching the
// cars beside it, fires the nitro once the button shows and the road ahead is
// clear, and presses retry a few seconds after the results are up.
#include "run/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/X.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/press_target.h"
#include "run/Barrier.h"
#include "run/Game.h"
#include "ui/AlphaControl.h"
#include "run/ResultScreen.h"
#include "ui/SettingsScript.h"
#include "vehicles/PlayerCarLow.h"

namespace {

// Half the width of a car (their colliders are 1.8 wide) and of a road
// block; a little margin so that a car drifting off its lane centre counts
// for the lane it leans into.
constexpr float kCarHalfWidth = 0.9f;
constexpr float kBlockHalfWidth = 1.15f;
constexpr float kSideMargin = 0.15f;
// Two cars this far apart centre to centre (along the road) touch.
constexpr float kCarLength = 4.6f;
// Cars farther behind than this cannot matter any more.
constexpr float kBehindOfInterest = 40;
// Speeds below this count as this, so a standing start still sees the road.
constexpr float kMinSpeed = 1;
// A lane change that is still going after this long is taken as stuck, and
// the driver may decide again.
constexpr float kStuckSteeringSeconds = 2;
// A fader at this alpha or more has finished showing its button.
constexpr float kShownAlpha = 0.99f;

struct Obstacle {
    float x;
    float z;
    float speed;
    float halfWidth;
    int lane;  // the lane a car is in or changing to; -1 for a block
};

void See(Autopilot::RoadView& view, const Obstacle& o, float playerZ, float playerSpeed, float laneChangeSeconds) {
    const float dz = o.z - playerZ;
    if (dz > Autopilot::kClearAhead || dz < -kBehindOfInterest) return;
    for (int k = 0; k < Wehicle::kLaneCount; ++k) {
        const bool inLane = std::fabs(o.x - Wehicle::kLaneX[static_cast<std::size_t>(k)]) <
                                o.halfWidth + kCarHalfWidth + kSideMargin ||
                            o.lane == k;
        if (!inLane) continue;
        Autopilot::LaneView& lane = view[static_cast<std::size_t>(k)];
        if (dz > 0 && dz < lane.gapAhead) {
            lane.gapAhead = dz;
            lane.speedAhead = o.speed;
        }
        // Beside: whatever the two cars would close up during a lane change
        // on top of the length of a car.
        const float behind = kCarLength + std::max(0.0f, o.speed - playerSpeed) * laneChangeSeconds;
        const float ahead = kCarLength + std::max(0.0f, playerSpeed - o.speed) * laneChangeSeconds;
        if (dz > -behind && dz < ahead) lane.besideTaken = true;
    }
}

void SeeCar(Autopilot::RoadView& view, const Wehicle& car, float playerZ, float playerSpeed, float laneChangeSeconds) {
    const engine::Vec3 p = car.GetTransform().Position();
    See(view, {p.x, p.z, car.ForwardSpeed(), kCarHalfWidth, car.GetLane()}, playerZ, playerSpeed, laneChangeSeconds);
}

}  // namespace

const engine::ClassInfo& Autopilot::StaticClass() {
    static const auto info = engine::DescribeClass<Autopilot, engine::Component>("Autopilot", [](auto& c) {
        c.Field("lanePresses", &Autopilot::lanePresses);
        c.Field("nitroPresses", &Autopilot::nitroPresses);
        c.Field("retries", &Autopilot::retries);
        c.Field("resumes", &Autopilot::resumes);
        c.Field("comfortSeconds", &Autopilot::comfortSeconds);
        c.Field("retryDelaySeconds", &Autopilot::retryDelaySeconds);
    });
    return info;
}

Autopilot::RoadView Autopilot::Look(const Game& game, float laneChangeSeconds) {
    RoadView view{};
    if (!game.carScript) return view;
    const PlayerCarLow& player = *game.carScript;
    const float playerZ = player.GetTransform().Position().z;
    const float playerSpeed = std::max(player.ForwardSpeed(), kMinSpeed);

    for (const Wehicle* car : game.trafficPool)
        if (car && car->Object().ActiveInHierarchy()) SeeCar(view, *car, playerZ, playerSpeed, laneChangeSeconds);
    for (const engine::SceneObject* police : game.policePool)
        if (police && police->ActiveInHierarchy())
            if (const auto* car = police->GetComponent<Wehicle>())
                SeeCar(view, *car, playerZ, playerSpeed, laneChangeSeconds);
    for (const Wehicle* car : game.opponentPool)
        if (car && car->Object().ActiveInHierarchy()) SeeCar(view, *car, playerZ, playerSpeed, laneChangeSeconds);
    for (const Barrier* barrier : game.barrierPool) {
        if (!barrier || !barrier->Object().ActiveInHierarchy()) continue;
        for (const engine::SceneObject* block : barrier->Children()) {
            if (!block->ActiveInHierarchy()) continue;
            const engine::Vec3 p = block->GetTransform().Position();
            See(view, {p.x, p.z, 0, kBlockHalfWidth, -1}, playerZ, playerSpeed, laneChangeSeconds);
        }
    }

    for (LaneView& lane : view) {
        if (lane.gapAhead >= kClearAhead) continue;
        const float closing = playerSpeed - lane.speedAhead;
        const float room = std::max(0.0f, lane.gapAhead - kCarLength);
        lane.timeToContact = closing > 0 ? std::min(kClearSeconds, room / closing) : kClearSeconds;
    }
    return view;
}

int Autopilot::ChooseMove(const RoadView& view, int lane, int onlyDirection) const {
    if (lane < 0 || lane >= Wehicle::kLaneCount) return 0;
    const float here = view[static_cast<std::size_t>(lane)].timeToContact;
    if (here >= comfortSeconds) return 0;
    // The freest lane reachable one lane at a time, each lane on the way
    // free beside the car and giving time to cross it; nearer lanes win
    // ties, and the left is looked at first.
    int move = 0;
    float best = here + switchGainSeconds;
    for (int direction : {-1, 1}) {
        if (onlyDirection != 0 && direction != onlyDirection) continue;
        int steps = 0;
        for (int k = lane + direction; k >= 0 && k < Wehicle::kLaneCount; k += direction) {
            ++steps;
            const LaneView& next = view[static_cast<std::size_t>(k)];
            if (next.besideTaken ||
                next.timeToContact < laneChangeSeconds * static_cast<float>(steps) + crossingMarginSeconds)
                break;
            if (next.timeToContact > best) {
                best = next.timeToContact;
                move = direction;
            }
        }
    }
    if (move != 0 || here >= emergencySeconds) return move;
    // About to run into the car ahead with no free way out: the roomier
    // neighbouring lane, car beside or not.
    for (int direction : {-1, 1}) {
        if (onlyDirection != 0 && direction != onlyDirection) continue;
        const int k = lane + direction;
        if (k < 0 || k >= Wehicle::kLaneCount) continue;
        const float t = view[static_cast<std::size_t>(k)].timeToContact;
        if (t > best) {
            best = t;
            move = direction;
        }
    }
    return move;
}

void Autopilot::OnFrame() {
    engine::Scene& scene = GetScene();
    X* x = X::Instance(scene);
    Game* game = x ? x->GameScript() : nullptr;
    if (!game || !game->IsActiveAndEnabled()) return;
    if (game->Object().InstanceId() != runId) {
        runId = game->Object().InstanceId();
        resultsShownAt = -1;
        retried = false;
        steeringSeconds = 0;
    }
    if (x->gamePaused) {
        WatchPause(*game);
        return;
    }
    pausedAt = -1;
    // A tutorial window waits for the player.
    if (x->tutorialActive) return;
    if (game->IsGameOver()) {
        WatchResults(*game);
        return;
    }
    Drive(*game);
}

void Autopilot::Drive(Game& game) {
    if (!game.carScript || game.carScript->gameOver) return;
    PlayerCarLow& car = *game.carScript;
    const float dt = GetScene().GetTime().DeltaTime();
    const int lane = car.GetLane();
    // A lane change under way may only be carried on further the same way
    // (a press restarts it from where the car is); one that has gone on too
    // long is taken as stuck and anything goes.
    int onlyDirection = 0;
    if (car.IsSteering()) {
        steeringSeconds += dt;
        if (steeringSeconds < kStuckSteeringSeconds) {
            const float towards = car.LaneX()[static_cast<std::size_t>(lane)] - car.GetTransform().Position().x;
            onlyDirection = towards < 0 ? -1 : 1;
        }
    } else {
        steeringSeconds = 0;
    }

    const RoadView view = Look(game, laneChangeSeconds);
    const int move = ChooseMove(view, lane, onlyDirection);
    if (move != 0) {
        ++lanePresses;
        if (move < 0)
            game.TurnLeftClicked();
        else
            game.TurnRightClicked();
        return;
    }
    // The nitro button shows only with a full tank.
    if (!car.IsSteering() && game.btnNitro && game.btnNitro->ActiveInHierarchy() &&
        view[static_cast<std::size_t>(lane)].timeToContact >= nitroClearSeconds) {
        ++nitroPresses;
        game.NitroClicked();
    }
}

void Autopilot::WatchPause(Game& game) {
    // Not while the pause window is kept open on purpose (the calibration).
    if (X::Instance(GetScene())->blockedInput) return;
    auto* window = game.settings ? game.settings->GetComponent<SettingsScript>() : nullptr;
    AlphaControl* button = window ? window->btnContinue : nullptr;
    if (!button || !button->Object().ActiveInHierarchy()) return;
    const double now = GetScene().GetTime().RealTimeSinceStart();
    if (pausedAt < 0) pausedAt = now;
    if (now - pausedAt < resumeDelaySeconds) return;
    pausedAt = -1;
    auto* target = button->Object().GetComponentInChildren<engine::PressTarget>();
    if (!target || !target->IsActiveAndEnabled()) return;
    ++resumes;
    target->Press();
}

void Autopilot::WatchResults(Game& game) {
    auto* results = game.resultScreen ? game.resultScreen->GetComponent<ResultScreen>() : nullptr;
    if (!results) return;
    // The endless layout offers retry; the race layout only the way back,
    // and there the attract mode races again instead (RestartGame is what
    // retry calls).
    AlphaControl* retry = results->btnRetryAlpha;
    const bool retryOffered = retry && retry->Object().ActiveInHierarchy();
    AlphaControl* last = retryOffered ? retry : results->btnGarageAlpha;
    if (!last || !last->Object().ActiveInHierarchy() || last->GetAlpha() < kShownAlpha) return;

    const double now = GetScene().GetTime().RealTimeSinceStart();
    if (resultsShownAt < 0) resultsShownAt = now;
    if (now - resultsShownAt < retryDelaySeconds || retried) return;
    retried = true;
    ++retries;
    auto* button = retryOffered ? retry->Object().GetComponentInChildren<engine::PressTarget>() : nullptr;
    if (button && button->IsActiveAndEnabled())
        button->Press();
    else
        game.RestartGame();
}
