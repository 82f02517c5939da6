// Wehicle: lanes, speed control, lane changes, lane validation, removal
// behind the camera, traffic sensing and turn signals shared by every car.
#include "vehicles/Wehicle.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/X.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "vehicles/LaneSteering.h"
#include "vehicles/PlayerCarLow.h"
#include "vehicles/RunContext.h"

namespace {

// Both names have to match the ones SetUpCarLayers adds to the scene, because CheckTraffic finds
// the layers by name.
constexpr const char* kTrafficLayer = "traffic";
constexpr const char* kBarrierLayer = "barrier";

// Speed control.
constexpr float kNitroSpeedBonus = 20;
constexpr float kForceScale = 0.01f;
// Change of forward speed per second while a car is above its target. The rates are added to the
// speed, hence the minus sign.
constexpr float kTrafficOverSpeedRate = -10;
constexpr float kPoliceOverSpeedRate = -20;

// Police chase.
constexpr float kPoliceFrontOffset = 8;
constexpr float kPoliceFirstMoveDelay = 2.5f;
constexpr float kPoliceMoveDelay = 1.5f;
constexpr float kPoliceCatchUpSeconds = 2;
constexpr int kTutorialPoliceStep = 7;
constexpr float kPoliceLifeBeforeRemoval = 3;

// Lane validation: seconds off the lane centre before the car steers back.
constexpr float kOutOfPositionSeconds = 0.5f;
// Removal: how far behind the camera a car may drop, in segment lengths.
constexpr float kBehindCameraSegments = 0.02f;

// Sensing.
constexpr float kSensingInterval = 0.1f;
constexpr float kPoliceRayLength = 10;
constexpr float kOpponentRayLength = 40;
constexpr float kBrakeFactor = 0.95f;
constexpr float kSignalBlinkSeconds = 0.5f;

// Nitro level table: fill per overtake and burn time of a full tank.
struct NitroLevel {
    float step;
    float duration;
};
// Indexed by nitro level minus one, as levels count from 1 in SetNitroLevel.
constexpr NitroLevel kNitroLevels[] = {{50, 3}, {70, 4}, {80, 4}, {80, 5}};
// A full tank drains at this over the burn time, whatever the capacity.
constexpr float kNitroDrainTank = 500;

}  // namespace

const engine::ClassInfo& Wehicle::StaticClass() {
    static const auto info = engine::DescribeClass<Wehicle, engine::Component>("Wehicle", [](auto& c) {
        c.Operation("MoveLeft", &Wehicle::MoveLeft);
        c.Operation("MoveRight", &Wehicle::MoveRight);
        // Wrapped in a function because the argument arrives as text: a wrong count, a value that
        // is no number or a lane off the road returns false and leaves the car as it is.
        c.Operation("MoveToLane", std::function<bool(Wehicle&, std::span<const std::string>)>(
                                      [](Wehicle& car, std::span<const std::string> args) {
                                          if (args.size() != 1) return false;
                                          const auto lane = engine::detail::ParseArg<int>(args[0]);
                                          if (!lane || !car.IsLane(*lane)) return false;
                                          car.MoveToLane(*lane);
                                          return true;
                                      }));
        c.Operation("ActivateNitro", &Wehicle::ActivateNitro);
        c.Field("wehicleType", &Wehicle::wehicleType);
        c.Field("lane", &Wehicle::lane);
        c.Field("maxSpeed", &Wehicle::maxSpeed);
        c.Field("NKsteerSpeedInc", &Wehicle::NKsteerSpeedInc);
        c.Field("NKSteerActive", &Wehicle::NKSteerActive);
        c.Field("lastTurnLeft", &Wehicle::lastTurnLeft);
        c.Field("crashed", &Wehicle::crashed);
        c.Field("lifeTime", &Wehicle::lifeTime);
        c.Field("nitroLevel", &Wehicle::nitroLevel);
        c.Field("nitroActive", &Wehicle::nitroActive);
        c.Field("emergencyBraking", &Wehicle::emergencyBraking);
        // x, z and speed are worked out from the transform and the rigid body at the moment they
        // are read, so there is no stored copy to keep up to date.
        c.Field("x", std::function<engine::FieldValue(const Wehicle&)>(
                         [](const Wehicle& w) { return static_cast<double>(w.GetTransform().Position().x); }));
        c.Field("z", std::function<engine::FieldValue(const Wehicle&)>(
                         [](const Wehicle& w) { return static_cast<double>(w.GetTransform().Position().z); }));
        c.Field("speed", std::function<engine::FieldValue(const Wehicle&)>(
                             [](const Wehicle& w) { return static_cast<double>(w.ForwardSpeed()); }));
    });
    return info;
}

// Room for the lateral speeds of the first half of a lane change (about 20
// physics steps for the slowest steering across one lane), so that lane
// changes do not allocate during a run.
constexpr std::size_t kLaneChangeRecordRoom = 64;

Wehicle::Wehicle() {
    // Set here as well as in OnCreate, so lane lookups already work on a car whose OnCreate has
    // not run yet.
    laneX = kLaneX;
    NKSpeedTmp.reserve(kLaneChangeRecordRoom);
}

X* Wehicle::App() const { return X::Instance(GetScene()); }

float Wehicle::ForwardSpeed() const { return RB ? RB->Velocity().z : 0; }

int Wehicle::GetClosestLane() const { return ClosestLane(laneX, GetTransform().Position().x); }

// ---- Creation, enabling, disabling ----

void Wehicle::OnCreate() {
    // Everything looked up here is kept for the life of the object. Later spawns reuse it and only
    // go through SetWehicleProperties.
    laneX = kLaneX;
    RB = Object().GetComponent<engine::RigidBody>();
    GetAllTransforms();
    boxCollider = Object().GetComponent<engine::BoxCollider>();
    measuredCollisions.clear();
}

// Each time the car is enabled it starts from a clean state: at rest, upright, not crashed. A
// speed set before enabling is therefore lost.
void Wehicle::OnEnable() {
    throttle = true;
    ResetValues();
}

// CheckTraffic loops without end, so it has to be stopped here. The braking flag is dropped too,
// because while it is set SpeedControl leaves out the chase of a police car.
void Wehicle::OnDisable() {
    sensing.Stop();
    if (wehicleType == WehicleType::POLICE) emergencyBraking = false;
}

// Called both on enabling and on spawning. Lane, target speed and nitro are left alone;
// SetWehicleProperties and its callers deal with those.
void Wehicle::ResetValues() {
    crashed = false;
    GetTransform().SetRotation(engine::Quat::Euler(0, 0, 0));
    if (RB) {
        RB->SetVelocity({0, 0, 0});
        RB->SetAngularVelocity({0, 0, 0});
    }
    // Clearing the left and right flags also tells running LeftSignals and RightSignals loops to
    // switch their lamp off and end at their next pass.
    signalsHazardActive = false;
    signalsRightActive = false;
    signalsLeftActive = false;
    pendingCollisionRoutines.clear();  // collisions: nothing left over from an earlier life
}

// Remembers the layer the car was created on and lists two levels below it, children and
// grandchildren. Anything deeper is not in the list, so SetLayer does not move it.
void Wehicle::GetAllTransforms() {
    originalLayer = Object().Layer();
    allTransformList.clear();
    for (engine::SceneObject* child : Object().Children()) {
        allTransformList.push_back(&child->GetTransform());
        for (engine::SceneObject* grandchild : child->Children()) allTransformList.push_back(&grandchild->GetTransform());
    }
}

// The car's own object is set separately because allTransformList holds only what is below it.
void Wehicle::SetLayer(int layer) {
    Object().SetLayer(layer);
    for (engine::Transform* t : allTransformList) t->Owner().SetLayer(layer);
}

void Wehicle::EnableCollider(bool enable) {
    if (boxCollider) boxCollider->SetEnabled(enable);
}

// ---- Spawning and lanes ----

void Wehicle::SetWehicleProperties(WehicleType _wType, int _lane, Direction _dir, float _maxSpeed, RunContext* _game) {
    // The type goes first because the spawn steps further down branch on it. The order after that
    // matters too: reset, place in the lane, then activate and set in motion.
    wehicleType = _wType;
    direction = _dir;
    maxSpeed = _maxSpeed;
    if (RB) {
        // Without drag the force in SpeedControl can bring the car all the way to its target
        // speed; drag would hold it somewhat below. Sideways motion is damped in LaneChangeStep
        // instead.
        RB->SetDrag(0);
        RB->SetAngularDrag(0.05f);
    }
    game = _game;
    lifeTime = 0;

    ResetValues();
    SetLane(_lane);

    switch (wehicleType) {
        case WehicleType::PLAYER:
            // Not activated here: the player's car starts at rest and
            // accelerates by force.
            InitNitro();
            break;
        case WehicleType::TRAFFIC:
        case WehicleType::POLICE:
            InitLights();
            Object().SetActive(true);
            // Has to follow the activation: when that runs OnEnable, ResetValues sets the velocity
            // to zero and would wipe out a speed given earlier.
            AccToMax();
            sensing = StartRoutine(CheckTraffic());
            if (wehicleType == WehicleType::POLICE) {
                // The first lane move against the player waits 2.5 seconds, later ones 1.5.
                policeFrontOffset = kPoliceFrontOffset;
                policeMoveDelay = kPoliceFirstMoveDelay;
                // The first sensing step may already have braked behind
                // whatever stood ahead of the car's old place.
                emergencyBraking = false;
            }
            break;
        case WehicleType::OPPONENT:
            // Unlike traffic, an opponent gets no starting speed. It pulls away from rest by the
            // force in SpeedControl.
            Object().SetActive(true);
            InitNitro();
            sensing = StartRoutine(CheckTraffic());
            PaintOpponent();  // appearance
            break;
    }

    InitWheels();  // appearance: once per car object
    // Brings a reused car back to the layer it was created on, in case its last life ended while
    // it was on another one.
    SetLayer(originalLayer);
}

// Places the car in the lane at once, without steering. Start and target become the same x, so no
// distance is left to steer. A lane off the road changes nothing.
void Wehicle::SetLane(int _lane) {
    if (!IsLane(_lane)) return;
    lane = _lane;
    engine::Transform& t = GetTransform();
    engine::Vec3 p = t.Position();
    p.x = laneX[lane];
    t.SetPosition(p);
    steerStartPosition = p.x;
    steerTargetPosition = p.x;
}

// `lane` switches to the new lane at once, while the car is still on its way, so other cars
// already count it there. Calling this again during a change aims one lane further, starting from
// where the car is now.
void Wehicle::MoveLeft() {
    if (lane == 0) return;
    NKSteerActive = true;
    // Speeds left from an interrupted change must go, or the second half of this one would replay
    // them.
    NKSpeedTmp.clear();
    lastTurnLeft = true;
    if (RB) {
        engine::Vec3 v = RB->Velocity();
        // Drift to the right is cancelled so that the car does not first carry on the wrong way;
        // drift to the left is kept, as it already helps.
        if (v.x > 0) RB->SetVelocity({0, v.y, v.z});
    }
    lane -= 1;
    // The real position counts, not the lane centre: LaneChangeStep takes half of the distance
    // from here as the point where pushing turns into replaying.
    steerStartPosition = GetTransform().Position().x;
    steerTargetPosition = laneX[lane];
}

// The mirror of MoveLeft: the highest lane number is the right edge, and a drift to the left is
// what gets cancelled.
void Wehicle::MoveRight() {
    if (lane == LaneCount() - 1) return;
    NKSteerActive = true;
    NKSpeedTmp.clear();
    lastTurnLeft = false;
    if (RB) {
        engine::Vec3 v = RB->Velocity();
        if (v.x < 0) RB->SetVelocity({0, v.y, v.z});
    }
    lane += 1;
    steerStartPosition = GetTransform().Position().x;
    steerTargetPosition = laneX[lane];
}

// Can cross several lanes in one change, and also accepts the current lane, which steers a car
// that drifted off back to its centre. The side of the last turn stays as it was, so CheckTraffic
// keeps its preference.
void Wehicle::MoveToLane(int _lane) {
    // A lane that is not on the road is ignored.
    if (!IsLane(_lane)) return;
    NKSteerActive = true;
    NKSpeedTmp.clear();
    // Only a leftward drift is cancelled, whichever side the target is on.
    if (RB) {
        engine::Vec3 v = RB->Velocity();
        if (v.x < 0) RB->SetVelocity({0, v.y, v.z});
    }
    lane = _lane;
    steerStartPosition = GetTransform().Position().x;
    steerTargetPosition = laneX[lane];
}

// Sets the forward speed outright instead of building it up by force, so a spawned car moves with
// the flow from its first moment.
void Wehicle::AccToMax() {
    if (!RB) return;
    engine::Vec3 v = RB->Velocity();
    RB->SetVelocity({v.x, v.y, maxSpeed});
}

// ---- Per frame ----

void Wehicle::OnFrame() {
    const float dt = GetScene().GetTime().DeltaTime();
    lifeTime += dt;
    // Uses the nitro state before UpdateNitro drains it, so the frame in which the tank runs dry
    // still gets the bonus.
    SpeedControl();
    if (wehicleType == WehicleType::PLAYER) UpdateNitro();
    // Appearance (WehicleAppearance.cpp).
    UpdateTilt();
    UpdateWheels();
    UpdateLights();
    // Runs before the lane check and the chase, so that a car switched off here does not start
    // another lane change.
    CheckForDisable();
    // Removal may have switched the car off; nothing more for it then.
    if (!Object().ActiveInHierarchy()) return;
    CheckValidLanePosition();
    if (wehicleType == WehicleType::POLICE) UpdatePlayerChase();
    if (wehicleType == WehicleType::OPPONENT) UpdateTextureScroll();  // appearance
}

// Works on the forward speed only and leaves steering to the physics step. With the throttle off
// or after a crash it does nothing, and the body just follows the physics.
void Wehicle::SpeedControl() {
    if (!throttle || crashed || !RB) return;
    const engine::Time& time = GetScene().GetTime();
    const float dt = time.DeltaTime();
    engine::Vec3 v = RB->Velocity();

    // Above the target: slowed at a fixed rate, no force.
    auto overSpeed = [&](float rate) {
        // Exactly at the target this is false and the force that follows is zero. Above it, a car
        // at 22 with target 20 and rate -10 drops to 21.8 in a smoothed frame of 0.02 seconds.
        if (v.z <= maxSpeed) return false;
        v.z += rate * time.SmoothDeltaTime();
        RB->SetVelocity(v);
        return true;
    };
    // Toward the target (negative above it), once per frame.
    auto force = [&] {
        // The force shrinks as the car nears its target. Nitro lifts that target by 20: at speed
        // 30 with maxSpeed 30 the push is zero without nitro, and baseForce * 20 * 0.01 * dt with
        // it.
        const float bonus = nitroActive ? kNitroSpeedBonus : 0;
        RB->AddForce({0, 0, baseForce * (maxSpeed + bonus - v.z) * kForceScale * dt});
    };

    switch (wehicleType) {
        case WehicleType::PLAYER: {
            const X* app = App();
            // Without an app the run is treated as endless mode.
            const bool endless = !app || app->gameMode == RaceMode::ENDLESS;
            // Each frame takes off the share dt of the speed: 30 becomes 29.4 in a frame of 0.02
            // seconds. The share is held between 0 and 1, so even a very long frame can stop the
            // car but not send it backwards.
            if (endless && game && game->RunTimeLeft() == 0) {
                // Time is up: coast down to a stop.
                v.z += (0 - v.z) * std::min(1.0f, std::max(0.0f, dt));
                RB->SetVelocity(v);
                return;
            }
            // The player has no fixed braking rate. Above the target, for instance once nitro has
            // run out, the force turns negative and eases the car down.
            force();
            return;
        }
        case WehicleType::TRAFFIC:
        case WehicleType::OPPONENT:
            if (!overSpeed(kTrafficOverSpeedRate)) force();
            return;
        case WehicleType::POLICE: {
            // After an emergency brake the chase is left out, so the low target speed set by
            // CheckTraffic is not overwritten here.
            if (!emergencyBraking && game && game->PlayerWehicle()) {
                const Wehicle& player = *game->PlayerWehicle();
                const float playerZ = player.GetTransform().Position().z;
                const float ownZ = GetTransform().Position().z;
                // With an offset of 8 and the player at z 100, a police car at 109 counts as in
                // front and one at 107 does not. Once it blocks, the flag keeps it in this branch
                // even if the player draws level, until their lanes differ.
                if (playerZ < ownZ - policeFrontOffset || policeBlockingPlayer) {
                    // In front of the player: block its lane, or keep pace.
                    if (lane == player.lane) {
                        policeBlockingPlayer = true;
                        // Half the player's target speed, so the player closes in on the police
                        // car and has to go round it.
                        maxSpeed = 0.5f * player.maxSpeed;
                    } else {
                        policeBlockingPlayer = false;
                        maxSpeed = player.maxSpeed;
                    }
                    // Being in front refills the catch-up time, so the next time it falls back it
                    // gets the full 2 seconds again.
                    chaseDuration = 0;
                } else {
                    const X* app = App();
                    // A step below 0 means that no tutorial step applies, and a missing app is
                    // treated the same way.
                    const int step = app ? app->tutorialStep : -1;
                    // Leaves before any braking or force, so during this step the police car
                    // simply keeps the speed it has.
                    if (step == kTutorialPoliceStep) return;
                    policeBlockingPlayer = false;
                    // Catch up fast for a while, then keep pace.
                    maxSpeed = (chaseDuration < kPoliceCatchUpSeconds || step >= 0) ? 1.5f * player.maxSpeed
                                                                                     : player.maxSpeed;
                    // Only time spent in this branch counts towards the 2 seconds. From tutorial
                    // step 0 on, the limit does not apply and the car stays at 1.5 times the
                    // player's target speed.
                    chaseDuration += dt;
                }
            }
            if (!overSpeed(kPoliceOverSpeedRate)) force();
            return;
        }
    }
}

// The player and opponents are not removed here. A police car is left alone for its first 3
// seconds, so one that starts behind the camera has time to pass it.
void Wehicle::CheckForDisable() {
    const bool removable = wehicleType == WehicleType::TRAFFIC ||
                           (wehicleType == WehicleType::POLICE && lifeTime > kPoliceLifeBeforeRemoval);
    if (!removable || !game) return;
    const std::optional<float> camera = game->RunCameraZ();
    if (!camera) return;
    const float cameraZ = *camera;
    // The allowance follows the road: with segments of 100 metres a car is removed once it is more
    // than 2 metres behind the camera.
    if (GetTransform().Position().z < cameraZ - kBehindCameraSegments * game->RoadSegmentLength()) {
        game->ClearWanted();
        // Switching off is enough: the car stays in its pool for a later spawn, and OnDisable ends
        // its sensing.
        Object().SetActive(false);
    }
}

// Catches cars that were pushed off their lane centre without steering. During a lane change being
// off centre is normal, and a wreck is left where it lies, so both set the time back to zero.
void Wehicle::CheckValidLanePosition() {
    if (NKSteerActive || crashed) {
        outOfPosDuration = 0;
        return;
    }
    if (std::fabs(GetTransform().Position().x - laneX[lane]) > posValidDelta)
        outOfPosDuration += GetScene().GetTime().DeltaTime();
    if (outOfPosDuration > kOutOfPositionSeconds) MakePositionCorrection();
}

// Takes the nearest lane, not the one the car had: a car shoved most of the way across settles in
// the new lane instead of swinging back.
void Wehicle::MakePositionCorrection() {
    outOfPosDuration = 0;
    MoveToLane(GetClosestLane());
}

// ---- Physics step ----

void Wehicle::OnPhysicsStep() {
    // Done before the body is checked and steered, so a collision reaction started here comes
    // ahead of this step's lane change.
    StartPendingCollisionRoutines();  // collisions
    if (!RB) return;
    const float step = GetScene().GetTime().DeltaTime();
    // Velocity and forces do not move a kinematic body, so it is shifted by hand, one unit per
    // second along its own forward direction whatever maxSpeed says.
    if (RB->isKinematic) {
        engine::Transform& t = GetTransform();
        RB->MovePosition(t.Position() + t.Forward() * step);
        return;
    }
    // Traffic always changes lanes gently.
    if (wehicleType == WehicleType::TRAFFIC) NKsteerSpeedInc = 0.5f;
    engine::Vec3 v = RB->Velocity();
    // Replaces only the sideways part, so forward speed and falling stay with SpeedControl and
    // gravity. The push is per step and not scaled by time, so a different physics rate would
    // change how lane changes look.
    v.x = LaneChangeStep(GetTransform().Position().x, v.x, steerStartPosition, steerTargetPosition, NKsteerSpeedInc,
                         NKSteerActive, NKSteerDir, NKSpeedTmp);
    RB->SetVelocity(v);
}

// ---- Pause ----

void Wehicle::PauseRB() {
    // The flag is set even without a body, so PlayerCarLow::OnFrame does not ask for the pause
    // again every frame.
    paused = true;
    if (!RB) return;
    // Read before the body is put to sleep, to keep the driving speed. A second call during the
    // same pause would overwrite it, which is why the player's car checks `paused` first.
    storedVelocity = RB->Velocity();
    RB->Sleep();
}

// Gives the car back the speed it had at the pause, so it needs a PauseRB before it. The body is
// woken first and then set moving.
void Wehicle::WakeUpRB() {
    paused = false;
    if (!RB) return;
    RB->WakeUp();
    RB->SetVelocity(storedVelocity);
}

// ---- Nitro ----

void Wehicle::InitNitro() {
    // Emptied first because a reused car comes through here at each spawn and would otherwise list
    // its effects twice. Without a "nitro" child the list stays empty, and nitro still works, just
    // without an effect.
    nitroParticles.clear();
    if (engine::SceneObject* holder = Object().FindChild("nitro")) {
        for (engine::SceneObject* child : holder->Children())
            if (auto* particles = child->GetComponent<engine::ParticleSystem>()) nitroParticles.push_back(particles);
    }
}

// Level 2 reads row 1: a step of 70 and 4 seconds. Any level outside 1 to 4 is ignored and the
// earlier values stay.
void Wehicle::SetNitroLevel(int _level) {
    if (_level < 1 || _level > 4) return;
    nitroStep = kNitroLevels[_level - 1].step;
    nitroDuration = kNitroLevels[_level - 1].duration;
}

void Wehicle::ActivateNitro() {
    // Only an exactly full tank starts nitro, so whatever fills it has to stop precisely at
    // nitroCapacity. It also means that a burn already under way cannot be started again.
    if (nitroLevel != nitroCapacity) return;
    nitroActive = true;
    for (engine::ParticleSystem* p : nitroParticles) p->Play();
}

void Wehicle::UpdateNitro() {
    const bool effectPlaying = !nitroParticles.empty() && nitroParticles.front()->IsPlaying();
    // A playing effect is enough to keep the tank draining, even when nitroActive is off.
    if (!nitroActive && !effectPlaying) return;
    // With a duration of 3 seconds about 167 units go per second, or 3.3 in a frame of 0.02
    // seconds. A duration of 0 drains nothing, which also avoids dividing by zero.
    if (nitroDuration > 0) nitroLevel -= GetScene().GetTime().DeltaTime() * kNitroDrainTank / nitroDuration;
    if (nitroLevel <= 0) {
        nitroLevel = 0;
        nitroActive = false;
        for (engine::ParticleSystem* p : nitroParticles) p->Stop();
    }
}

// ---- Traffic sensing ----

engine::Routine Wehicle::CheckTraffic() {
    engine::Scene& scene = GetScene();
    // Looked up once per start of the routine. A negative number means that the scene has no such
    // layer, and the checks below then skip that kind of obstacle.
    const int trafficLayer = scene.LayerFromName(kTrafficLayer);
    const int barrierLayer = scene.LayerFromName(kBarrierLayer);
    while (true) {
        // Set on each pass because the side windows in IsCarOnLeft and IsCarOnRight are scaled by
        // it too. Traffic and player cars keep the length they already have.
        if (wehicleType == WehicleType::POLICE) rayLength = kPoliceRayLength;
        if (wehicleType == WehicleType::OPPONENT) rayLength = kOpponentRayLength;

        const engine::Transform& t = GetTransform();
        const engine::Vec3 origin = t.Position();
        const engine::Vec3 forward = t.Forward();
        engine::PhysicsWorld& physics = scene.Physics();

        // One ray serves both looks ahead: the barrier look reaches twice as
        // far as the car look along the same line, so the nearest thing the
        // car look would hit is this ray's nearest hit when that lies within
        // its length, and nothing otherwise.
        const auto nearest = physics.Raycast(origin, forward, 2 * rayLength, engine::kAllLayers);

        // A barrier ahead stops the car for good.
        if (nearest && barrierLayer >= 0 && nearest->collider->Object().Layer() == barrierLayer) maxSpeed = 0;

        // A car ahead in the lane: swerve, or slow down behind it.
        if (const auto* hit = nearest && nearest->distance <= rayLength ? &*nearest : nullptr) {
            engine::SceneObject& other = hit->collider->Object();
            // A car that is on another layer at this moment, such as one flickering on the undrawn
            // layer, is not reacted to.
            if (trafficLayer >= 0 && other.Layer() == trafficLayer) {
                // Searches upwards because the collider that was hit may sit on a part below the
                // car's own object.
                if (const Wehicle* ahead = other.GetComponentInParent<Wehicle>()) {
                    bool react = false;
                    switch (ahead->wehicleType) {
                        case WehicleType::TRAFFIC:
                        case WehicleType::OPPONENT:
                            react = true;
                            break;
                        case WehicleType::PLAYER:
                            // Police do not treat the player as an obstacle.
                            react = wehicleType != WehicleType::POLICE;
                            break;
                        case WehicleType::POLICE:
                            break;
                    }
                    // Compares target speeds, not the speeds of the moment: a car ahead that aims
                    // to go faster will pull away by itself. While a lane change is running the
                    // car does not start another.
                    if (react && !NKSteerActive && ahead->maxSpeed <= maxSpeed) {
                        const int last = LaneCount() - 1;
                        auto tryLeft = [&] {
                            if (lane > 0 && !IsCarOnLeft()) {
                                MoveLeft();
                                return true;
                            }
                            return false;
                        };
                        auto tryRight = [&] {
                            if (lane < last && !IsCarOnRight()) {
                                MoveRight();
                                return true;
                            }
                            return false;
                        };
                        bool moved = false;
                        // In an outer lane only one side exists, so that side is tried first.
                        if (lane == last) moved = tryLeft();
                        if (!moved && lane == 0) moved = tryRight();
                        // Prefers the side of the last turn. The second side is tried only if the
                        // first one fails, so a car makes at most one move per pass. The helpers
                        // check the road's edge themselves, so trying a side that is not there
                        // does no harm.
                        if (!moved) moved = lastTurnLeft ? (tryLeft() || tryRight()) : (tryRight() || tryLeft());
                        // Opponents never brake for cars.
                        if (!moved && wehicleType != WehicleType::OPPONENT) {
                            // Behind a car aiming for 20 the target becomes 19, so the gap opens
                            // slowly. On the next pass 20 is no longer at or below 19, and the car
                            // does not brake further for it.
                            maxSpeed = kBrakeFactor * ahead->maxSpeed;
                            if (wehicleType == WehicleType::POLICE) {
                                // From now on SpeedControl leaves this target alone instead of
                                // going back to chase speed.
                                emergencyBraking = true;
                                scene.GetLog().Info("emergency brake");
                            }
                        }
                    }
                }
            }
        }
        // Ten looks per second instead of one per frame keep the cost of the rays low with many
        // cars on the road.
        co_await engine::WaitSeconds{kSensingInterval};
    }
}

namespace {

// The z window around a car in which a car in the neighbouring lane counts
// as being beside it.
struct SideWindow {
    float behind;
    float ahead;
};

// A police car with a ray of 10 looks 3 behind and 10 ahead on its left, but only 1 behind and 7
// ahead on its right. Opponents use fixed distances, because their ray of 40 would make the window
// far too long to find a gap.
SideWindow WindowFor(WehicleType type, float rayLength, bool left) {
    switch (type) {
        case WehicleType::POLICE:
            return left ? SideWindow{0.3f * rayLength, rayLength} : SideWindow{0.1f * rayLength, 0.7f * rayLength};
        case WehicleType::OPPONENT:
            return {2, 20};
        default:
            return {0.75f * rayLength, 1.3f * rayLength};
    }
}

// Whether a car that may stand beside this one is in `lane` within the z
// window. Police cars never count.
bool CarInWindow(const Wehicle* car, int lane, float lowZ, float highZ) {
    // Accepts no car at all, since the run may not have placed the player yet. Pooled cars that
    // are switched off still hold an old lane and position, so they must be left out.
    if (!car || !car->Object().ActiveInHierarchy() || car->wehicleType == WehicleType::POLICE) return false;
    // This is the lane a car is heading for, so one that is just moving over already blocks it.
    if (car->GetLane() != lane) return false;
    const float z = car->GetTransform().Position().z;
    return z > lowZ && z < highZ;
}

}  // namespace

// False means only that no car was found there: it is also the answer when there is no lane on
// that side or no run. Callers have to make sure that the lane exists before they move.
bool Wehicle::IsCarOnLeft() const {
    if (lane == 0 || !game) return false;
    const SideWindow w = WindowFor(wehicleType, rayLength, true);
    const float z = GetTransform().Position().z;
    // The car itself may be in these lists, but it is in its own lane and so cannot match the
    // neighbouring one.
    for (const Wehicle* car : game->TrafficCars())
        if (CarInWindow(car, lane - 1, z - w.behind, z + w.ahead)) return true;
    for (const Wehicle* car : game->OpponentCars())
        if (CarInWindow(car, lane - 1, z - w.behind, z + w.ahead)) return true;
    // The player is asked for separately, so neither traffic nor police steers into its side.
    return CarInWindow(game->PlayerWehicle(), lane - 1, z - w.behind, z + w.ahead);
}

// The counterpart of IsCarOnLeft for the next higher lane; for police cars the window is shorter
// on this side.
bool Wehicle::IsCarOnRight() const {
    if (lane == LaneCount() - 1 || !game) return false;
    const SideWindow w = WindowFor(wehicleType, rayLength, false);
    const float z = GetTransform().Position().z;
    for (const Wehicle* car : game->TrafficCars())
        if (CarInWindow(car, lane + 1, z - w.behind, z + w.ahead)) return true;
    for (const Wehicle* car : game->OpponentCars())
        if (CarInWindow(car, lane + 1, z - w.behind, z + w.ahead)) return true;
    return CarInWindow(game->PlayerWehicle(), lane + 1, z - w.behind, z + w.ahead);
}

// Moves a police car that is level with or ahead of the player one lane at a time towards the
// player's lane, where SpeedControl then makes it block.
void Wehicle::UpdatePlayerChase() {
    if (!game || !game->PlayerWehicle()) return;
    const Wehicle& player = *game->PlayerWehicle();
    if (GetTransform().Position().z < player.GetTransform().Position().z) return;
    if (policeMoveDelay > 0) {
        // The wait runs down only while the police car is not behind, since the check above
        // returns first.
        policeMoveDelay -= GetScene().GetTime().DeltaTime();
        return;
    }
    if (player.lane < lane && !IsCarOnLeft()) {
        MoveLeft();
    } else if (player.lane > lane && !IsCarOnRight()) {
        MoveRight();
    }
    // Restarts even when no move was made, so a police car that found the way taken looks again
    // only 1.5 seconds later.
    policeMoveDelay = kPoliceMoveDelay;
}

// ---- Turn signals ----

engine::Routine Wehicle::HazardLights() {
    // Only one hazard loop may run at a time; a second would switch the same lamps out of step.
    if (signalsHazardActive) co_return;
    signalsHazardActive = true;
    // Takes over from the turn signals: their loops see the cleared flag at their next pass,
    // within about half a second, and end.
    signalsLeftActive = false;
    signalsRightActive = false;
    bool on = false;
    // There is no way out of this loop from inside. It blinks until the routine itself is stopped.
    while (true) {
        // Both sides in step: on first, then each pass the opposite.
        on = !on;
        if (signalsLeft) signalsLeft->SetActive(on);
        if (signalsRight) signalsRight->SetActive(on);
        co_await engine::WaitSeconds{kSignalBlinkSeconds};
    }
}

engine::Routine Wehicle::LeftSignals() {
    // The flag does two jobs: it turns away a second start while the signal is blinking, and
    // clearing it from outside is how the signal is stopped.
    if (signalsLeftActive) co_return;
    signalsLeftActive = true;
    bool on = false;
    while (true) {
        // Checked before the lamp is switched, so the signal always ends dark. The lamp is lit at
        // 0 seconds, dark at 0.5 and lit again at 1, and a stop takes effect at the next of these
        // moments.
        if (!signalsLeftActive) {
            if (signalsLeft) signalsLeft->SetActive(false);
            co_return;
        }
        on = !on;
        if (signalsLeft) signalsLeft->SetActive(on);
        co_await engine::WaitSeconds{kSignalBlinkSeconds};
    }
}

engine::Routine Wehicle::RightSignals() {
    // Works like LeftSignals with its own flag, so each side can be started and stopped without
    // touching the other.
    if (signalsRightActive) co_return;
    signalsRightActive = true;
    bool on = false;
    while (true) {
        if (!signalsRightActive) {
            if (signalsRight) signalsRight->SetActive(false);
            co_return;
        }
        on = !on;
        if (signalsRight) signalsRight->SetActive(on);
        co_await engine::WaitSeconds{kSignalBlinkSeconds};
    }
}
