// Wehicle: what cars do when they touch. Each car reacts by its own type:
// traffic wrecks, police never do, an opponent that runs into a car passes
// through it, and the player's car, by the run mode, shrugs a contact off,
// loses speed and half its nitro, raises the wanted meter that calls the
// police, or is out of the run. Instead of bouncing, a car that must get out
// of the way blinks: its collider goes off for a moment, it loses half its
// speed and flickers by switching layers. The player's car also notices
// when it is stuck against something and blinks free.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "app/X.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "vehicles/CarLayers.h"
#include "vehicles/RunContext.h"
#include "vehicles/Wehicle.h"

namespace {

// A normal with z below this points backward along the road: the car ran
// into the one ahead of it.
constexpr float kFrontContactNormalZ = -0.5f;
// A side contact this square pushes the player's car one lane away.
constexpr float kLanePushNormalX = 0.9f;
// A traffic car younger than this was spawned into whatever it touches.
constexpr float kSpawnOverlapSeconds = 0.1f;
// Objects with this in their lower-case name survive a spawn overlap.
constexpr const char* kOpponentName = "opponent";

// Collision shake of the camera.
constexpr float kHitShakeSeconds = 0.3f;
constexpr float kHitShakeAmount = 0.1f;
// Controller rumble: a short knock on a side touch, a harder one into the car ahead.
constexpr float kHitRumbleStrength = 0.45f;
constexpr float kHitRumbleSeconds = 0.15f;
constexpr float kFrontRumbleStrength = 0.9f;
constexpr float kFrontRumbleSeconds = 0.3f;
constexpr float kFrontShakeSeconds = 0.5f;
constexpr float kFrontShakeBase = 0.1f;
constexpr float kFrontShakePerSpeed = 0.1f;  // times forward speed over target speed
constexpr float kNitroFrontShakeAmount = 0.2f;

// The wanted meter and the police call.
constexpr int kWantedFrontContact = 2;
constexpr int kWantedSideContact = 1;
constexpr int kWantedPoliceCall = 7;
constexpr float kPoliceCallDelay = 3;

// Force that shoves a car away from the player's car during nitro.
constexpr float kNitroPushForce = 500000;
constexpr float kHitVolume = 1;

// A wreck slides to a stop.
constexpr float kWreckDrag = 5;
constexpr float kWreckAngularDrag = 5;

// Stuck detection and blinking.
constexpr float kStuckSeconds = 0.5f;
constexpr float kBlinkStep = 0.1f;
// The collider comes back this long after the flicker has ended.
constexpr float kColliderOffAfterBlink = 0.1f;
constexpr float kPassThroughSpeedFactor = 0.5f;
// Skid marks under the player's car when a contact halves its speed or
// shoves it a lane aside: as long as it passes through.
constexpr float kSkidSeconds = 0.6f;

bool NameContains(const std::string& name, const char* part) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(part) != std::string::npos;
}

}  // namespace

// ---- Contacts ----

void Wehicle::OnContactEnter(const engine::Contact& contact) {
    if (!contact.otherObject || !contact.otherCollider) return;
    const int layer = contact.otherObject->Layer();
    const int trafficLayer = GetScene().LayerFromName(car_layers::kTraffic);
    const bool onTraffic = trafficLayer >= 0 && layer == trafficLayer;
    // The car the other collider belongs to, if it is one.
    Wehicle* other = contact.otherObject->GetComponentInParent<Wehicle>();

    // Any contact knocks the car off its lane; its correction starts afresh.
    outOfPosDuration = 0;
    switch (wehicleType) {
        case WehicleType::OPPONENT:
            OnOpponentContact(contact, other, onTraffic);
            break;
        case WehicleType::TRAFFIC:
            OnTrafficContact(contact, other, layer);
            break;
        case WehicleType::POLICE:
            break;  // police cars never crash
        case WehicleType::PLAYER:
            OnPlayerContact(contact, other, onTraffic);
            break;
    }
}

void Wehicle::OnContactStay(const engine::Contact& contact) {
    if (wehicleType != WehicleType::PLAYER || !contact.otherCollider) return;
    if (AddCollision(contact.otherCollider->InstanceId())) StartAfterContacts(BlinkRestartCo());
}

void Wehicle::OnContactExit(const engine::Contact& contact) {
    if (contact.otherCollider) RemoveCollision(contact.otherCollider->InstanceId());
}

void Wehicle::OnOpponentContact(const engine::Contact& contact, Wehicle* other, bool onTraffic) {
    if (!onTraffic) return;
    if (contact.Normal().z >= kFrontContactNormalZ) return;
    // The opponent ran into the car ahead: it loses its nitro and passes
    // through; a traffic car it hit vanishes.
    nitroLevel = 0;
    if (other && other->wehicleType == WehicleType::TRAFFIC) StartAfterContacts(other->BlinkDisableCo());
    StartAfterContacts(BlinkRestartCo());
}

void Wehicle::OnTrafficContact(const engine::Contact& contact, Wehicle* other, int layer) {
    if (lifeTime < kSpawnOverlapSeconds) {
        // Spawned into something: both go, except an opponent, which the
        // race needs. The player's car is never taken off the road either.
        engine::SceneObject& touched = other ? other->Object() : *contact.otherObject;
        Object().SetActive(false);
        const bool keep = NameContains(touched.Name(), kOpponentName) ||
                          (other && other->wehicleType == WehicleType::PLAYER);
        if (!keep) touched.SetActive(false);
        return;
    }
    const engine::Scene& scene = GetScene();
    const int playerTraffic = scene.LayerFromName(car_layers::kPlayerTraffic);
    const int noRender = scene.LayerFromName(car_layers::kNoRender);
    if ((playerTraffic >= 0 && layer == playerTraffic) || (noRender >= 0 && layer == noRender)) return;
    CrashTraffic();
}

void Wehicle::OnPlayerContact(const engine::Contact& contact, Wehicle* other, bool onTraffic) {
    X* app = App();
    if (app && game) app->PlaySND(game->CarHitSound(), kHitVolume);
    // A new touch of the same collider measures its stuck time afresh.
    RemoveCollision(contact.otherCollider->InstanceId());
    if (game && !contact.points.empty()) game->MarkContact(contact.points.front().point);
    if (!onTraffic || !game || contact.points.empty()) return;
    game->CountTrafficContact();

    // A car without a manager (a bare car scene) drives by the endless rules.
    const RaceMode mode = app ? app->gameMode : RaceMode::ENDLESS;
    const bool endless = mode == RaceMode::ENDLESS;
    const engine::ContactPoint& first = contact.points.front();
    const engine::Vec3 n = first.normal;

    game->ShakeCamera(kHitShakeSeconds, kHitShakeAmount);
    game->RumbleController(kHitRumbleStrength, kHitRumbleSeconds);

    if (n.z < kFrontContactNormalZ) {
        // The player's car ran into the car ahead.
        game->CountFrontContact();
        game->RumbleController(kFrontRumbleStrength, kFrontRumbleSeconds);
        const float speedShare = maxSpeed != 0 ? ForwardSpeed() / maxSpeed : 0;
        game->ShakeCamera(kFrontShakeSeconds, kFrontShakePerSpeed * speedShare + kFrontShakeBase);
        switch (mode) {
            case RaceMode::RACE:
                if (nitroActive) {
                    nitroLevel *= 0.5f;
                    game->ShakeCamera(kFrontShakeSeconds, kNitroFrontShakeAmount);
                }
                if (other && other->wehicleType == WehicleType::TRAFFIC) StartAfterContacts(other->BlinkDisableCo());
                StartAfterContacts(BlinkRestartCo());
                game->MarkSkids(kSkidSeconds);
                break;
            case RaceMode::ENDLESS:
                game->RaiseWanted(kWantedFrontContact);
                if (nitroActive) nitroLevel *= 0.5f;
                StartAfterContacts(RestartCo());
                game->MarkSkids(kSkidSeconds);
                break;
            case RaceMode::CHASE:
            case RaceMode::BARRIER_1:
            case RaceMode::BARRIER_2:
                CrashPlayer();
                break;
        }
    } else if (nitroActive) {
        // A side contact under nitro shoves the other car away.
        if (endless) game->RaiseWanted(kWantedSideContact);
        if (contact.otherBody) contact.otherBody->AddForceAtPosition(n * -kNitroPushForce, first.point);
    } else if (other && (other->GetTransform().Position().z > GetTransform().Position().z ||
                         other->wehicleType == WehicleType::OPPONENT)) {
        // A side contact with a car ahead (or an opponent) pushes the
        // player's car one lane away from it when it came square from the side.
        if (endless) game->RaiseWanted(kWantedSideContact);
        const int laneBefore = lane;
        if (n.x < -kLanePushNormalX)
            MoveLeft();
        else if (n.x > kLanePushNormalX)
            MoveRight();
        if (lane != laneBefore) game->MarkSkids(kSkidSeconds);
    }

    if (endless && !game->PoliceOnTheWay() && game->WantedMeter() >= kWantedPoliceCall)
        StartRoutine(game->CallPolice(kPoliceCallDelay));
}

// ---- Stuck detection ----

bool Wehicle::AddCollision(int id) {
    for (MeasueredCollision& c : measuredCollisions) {
        if (c.id != id) continue;
        c.duration += GetScene().GetTime().PhysicsStep();
        if (c.duration > kStuckSeconds) {
            GetScene().GetLog().Info("STUCKED");
            return true;
        }
        return false;
    }
    measuredCollisions.push_back({id, 0});
    return false;
}

void Wehicle::RemoveCollision(int id) {
    auto it = std::find_if(measuredCollisions.begin(), measuredCollisions.end(),
                           [id](const MeasueredCollision& c) { return c.id == id; });
    if (it != measuredCollisions.end()) measuredCollisions.erase(it);
}

// ---- Crash outcomes ----

void Wehicle::CrashTraffic() {
    StartRoutine(HazardLights());
    maxSpeed = 0;
    crashed = true;
    if (RB) {
        RB->SetDrag(kWreckDrag);
        RB->SetAngularDrag(kWreckAngularDrag);
    }
    sensing.Stop();
}

void Wehicle::CrashPlayer() {
    crashed = true;
    if (RB) RB->SetDrag(kWreckDrag);
    nitroLevel = 0;
    CollisionGameOver();
}

// ---- Blinking ----

void Wehicle::StartAfterContacts(engine::Routine routine) {
    if (GetScene().GetTime().InPhysicsStep())
        pendingCollisionRoutines.push_back(std::move(routine));
    else
        StartRoutine(std::move(routine));
}

void Wehicle::StartPendingCollisionRoutines() {
    if (pendingCollisionRoutines.empty()) return;
    std::vector<engine::Routine> due = std::move(pendingCollisionRoutines);
    pendingCollisionRoutines.clear();
    for (engine::Routine& routine : due) StartRoutine(std::move(routine));
}

engine::Routine Wehicle::Blink() {
    engine::Scene& scene = GetScene();
    const int hidden = scene.AddLayer(car_layers::kNoRender);
    // Toggles on a fixed schedule from the start, so that waits that end a
    // frame late do not add up and stretch the flicker.
    const double start = scene.GetTime().TimeSinceStart();
    const int toggles = static_cast<int>(std::ceil(blinkDuration / kBlinkStep - 1e-4f));
    for (int i = 1; i <= toggles; ++i) {
        SetLayer(Object().Layer() == originalLayer ? hidden : originalLayer);
        const double next = start + static_cast<double>(kBlinkStep) * i;
        co_await engine::WaitSeconds{static_cast<float>(next - scene.GetTime().TimeSinceStart())};
    }
    SetLayer(originalLayer);
}

engine::Routine Wehicle::BlinkDisableCo() {
    // Already taken off the road (say, spawned into something) before its
    // turn came: nothing to do.
    if (!Object().ActiveInHierarchy()) co_return;
    EnableCollider(false);
    StartRoutine(Blink());
    co_await engine::WaitSeconds{blinkDuration + kColliderOffAfterBlink};
    EnableCollider(true);
    Object().SetActive(false);
}

engine::Routine Wehicle::BlinkRestartCo() {
    if (!Object().ActiveInHierarchy()) co_return;
    EnableCollider(false);
    if (RB) RB->SetVelocity(RB->Velocity() * kPassThroughSpeedFactor);
    StartRoutine(Blink());
    co_await engine::WaitSeconds{blinkDuration + kColliderOffAfterBlink};
    EnableCollider(true);
}

engine::Routine Wehicle::RestartCo() {
    if (!Object().ActiveInHierarchy()) co_return;
    EnableCollider(false);
    if (RB) RB->SetVelocity(RB->Velocity() * kPassThroughSpeedFactor);
    co_await engine::WaitSeconds{blinkDuration + kColliderOffAfterBlink};
    EnableCollider(true);
}
