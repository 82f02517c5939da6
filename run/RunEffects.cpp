// RunEffects: see RunEffects.h.
#include "run/RunEffects.h"

#include <algorithm>
#include <cmath>

#include "app/X.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "run/Game.h"
#include "run/ScoreFade.h"
#include "app/LocalizationManager.h"
#include "ui/RunTextIds.h"
#include "vehicles/PlayerCarLow.h"
#include "vehicles/Wehicle.h"

namespace {

// Wind: streaks a second at full speed and under nitro, and where they
// appear, around the view ahead of the camera.
constexpr float kWindPerSecond = 90;
constexpr float kWindNitroPerSecond = 220;
constexpr float kWindFromSpeedShare = 0.55f;  // none below this share of the car's target speed
constexpr float kWindAheadMin = 8, kWindAheadMax = 45;
constexpr float kWindHalfWidth = 9;
constexpr float kWindLow = 0.3f, kWindHigh = 6;
// A streak drifts back a little faster than the road, so it reads as air.
constexpr float kWindBackSpeed = 14;
constexpr int kWindDotsPerStreak = 5;
constexpr float kWindDotSpacing = 0.4f;

// Sparks: a burst as the cars touch, then a stream for a moment.
constexpr int kSparksPerContact = 36;
constexpr int kSparksPerStreamFrame = 10;
constexpr int kSparksPerCrash = 110;
constexpr float kSparkSpeed = 6;
constexpr float kSparkSideSpeed = 4.5f, kSparkUpSpeed = 3.0f;
constexpr int kContactGlows = 3;
constexpr float kContactGlowSize = 7;  // times a spark's size
constexpr int kDebrisPerCrash = 40;
constexpr float kDebrisSpeed = 5;
constexpr float kSmokeSecondsAfterEnd = 2.5f;
constexpr int kSmokePerFrame = 2;
constexpr int kPlumeFirstPerFrame = 5, kPlumePerFrame = 3;
constexpr int kGhostPerFrame = 3;
// The close-call text stands above the overtake's own score text.
constexpr float kNearMissTextDepth = 6.5f;
constexpr float kNearMissTextRise = 0.7f;  // units of the 2D camera
// A close call needs the cars not to have touched just before.
constexpr float kContactQuietSeconds = 0.6f;
// A lane change begun while the car slides sideways this fast is a hard one.
constexpr float kHardChangeSideSpeed = 2.0f;

bool Active(const Wehicle* car) { return car && car->Object().ActiveInHierarchy(); }

}  // namespace

const engine::ClassInfo& RunEffects::StaticClass() {
    static const auto info = engine::DescribeClass<RunEffects, engine::Component>("RunEffects", [](auto& c) {
        c.Field("nearMisses", &RunEffects::nearMisses);
        c.Field("closePasses", &RunEffects::closePasses);
        c.Field("contacts", &RunEffects::contacts);
        c.Field("slowMotion", &RunEffects::slowMotion);
    });
    return info;
}

void RunEffects::Collect() {
    cars.clear();
    if (!game) return;
    for (Wehicle* car : game->trafficPool) cars.push_back(car);
    for (Wehicle* car : game->opponentPool) cars.push_back(car);
    lastAhead.assign(cars.size(), -1e9f);
}

void RunEffects::OnFirstFrame() {
    Collect();
    // Calm: a car knocked through stays in view instead of flickering (its
    // layer, which the rules read, still flickers).
    if (game && game->gameCamera) game->gameCamera->drawsNoRender = AccessSettings::Of(GetScene()).calm;
    // Room for every particle the systems hold, so bursts never allocate.
    int most = 0;
    for (engine::ParticleSystem* p : {wind, sparks, smoke, plume, debris, ghost})
        if (p) most = std::max(most, p->maxParticles);
    scratch.reserve(static_cast<std::size_t>(most) + 64);
    // Each system's own list grows to its most once, here, not in a frame.
    for (engine::ParticleSystem* p : {wind, sparks, smoke, plume, debris, ghost})
        if (p) {
            scratch.assign(static_cast<std::size_t>(std::max(0, p->maxParticles)), engine::ParticleSystem::Particle{});
            p->SetParticles(scratch);
            p->Clear();
        }
    scratch.clear();
    nearMissText = LocalizationManager::Instance().GetText(run_texts::NEAR_MISS);
    if (game && game->carScript) lastLane = game->carScript->GetLane();
    if (game) lastCheckpoints = game->checkpointCounter, lastContactMarks = game->contactMarks;
    X* x = X::Instance(GetScene());
    if (x && x->gameMode == RaceMode::RACE && x->tutorialStep < 0) Play(sndStart, startVolume);
}

void RunEffects::Play(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
    if (!clip) return;
    if (X* x = X::Instance(GetScene())) x->PlaySND(clip, volume);
}

void RunEffects::Burst(engine::ParticleSystem& system, engine::Vec3 at, engine::Vec3 velocity, float spread,
                       int count, engine::Vec3 boxHalf, float sizeScale) {
    const auto& live = system.Particles();
    const std::size_t room = static_cast<std::size_t>(std::max(0, system.maxParticles));
    if (live.size() >= room) return;
    scratch.assign(live.begin(), live.end());
    const float speed = velocity.Length();
    for (int i = 0; i < count && scratch.size() < room && scratch.size() < scratch.capacity(); ++i) {
        engine::ParticleSystem::Particle p;
        p.position = at + engine::Vec3{random.Range(-1.0f, 1.0f) * boxHalf.x, random.Range(-1.0f, 1.0f) * boxHalf.y,
                                       random.Range(-1.0f, 1.0f) * boxHalf.z};
        const engine::Vec3 jitter{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        p.velocity = velocity + jitter * (spread * std::max(speed, 1.0f));
        p.lifetime = system.lifetime * random.Range(0.6f, 1.0f);
        p.size = system.startSize * sizeScale * random.Range(0.7f, 1.2f);
        scratch.push_back(p);
    }
    system.SetParticles(scratch);
}

void RunEffects::OnLateFrame() {
    if (!game || !game->carScript || !game->player) return;
    if (cars.size() != game->trafficPool.size() + game->opponentPool.size()) Collect();
    const engine::Time& time = GetScene().GetTime();
    const float dt = time.DeltaTime();
    const float realDt = time.UnscaledDeltaTime();
    sinceContact += dt;
    WatchContacts();
    StreamSparks(dt, false);
    if (dt > 0) {
        WatchLaneChanges();
        WatchPasses(dt);
        UpdateWind(dt);
        UpdateGhosts();
    }
    if (game->checkpointCounter > lastCheckpoints) Play(sndCheckpoint, checkpointVolume);
    lastCheckpoints = game->checkpointCounter;
    WatchEnd(realDt);
    UpdateFieldOfView(realDt);
}

void RunEffects::WatchLaneChanges() {
    PlayerCarLow& car = *game->carScript;
    const int lane = car.GetLane();
    if (lane == lastLane) return;
    const bool first = lastLane < 0;
    lastLane = lane;
    if (first || car.gameOver) return;
    Play(sndLaneChange, laneChangeVolume);
    const float side = car.RB ? std::fabs(car.RB->Velocity().x) : 0.0f;
    if (side > kHardChangeSideSpeed || car.nitroActive) Play(sndSqueal, squealVolume);
}

void RunEffects::WatchPasses(float /*dt*/) {
    const engine::Vec3 player = game->player->GetTransform().Position();
    const int noRender = GetScene().LayerFromName("no_render");
    bool nearMiss = false, closePass = false;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        Wehicle* car = cars[i];
        if (!Active(car)) {
            lastAhead[i] = -1e9f;
            continue;
        }
        const engine::Vec3 p = car->GetTransform().Position();
        const float ahead = p.z - player.z;
        const bool passed = lastAhead[i] > 0 && ahead <= 0;
        lastAhead[i] = ahead;
        // Cars blinking through (nitro, a knock) and wrecks do not count.
        if (!passed || car->IsCrashed() || car->Object().Layer() == noRender || game->carScript->gameOver) continue;
        const float side = std::fabs(p.x - player.x);
        if (side < nearMissSideDistance && sinceContact > kContactQuietSeconds)
            nearMiss = true;
        else if (side < closePassSideDistance)
            closePass = true;
    }
    if (nearMiss) {
        ++nearMisses;
        Play(sndNearMiss, nearMissVolume);
        if (!nearMissText.empty())
            if (ScoreFade* text = game->ShowScoreText(kNearMissTextDepth, nearMissText)) {
                engine::Transform& t = text->GetTransform();
                t.SetLocalPosition(t.LocalPosition() + engine::Vec3{0, kNearMissTextRise, 0});
            }
    } else if (closePass) {
        ++closePasses;
        Play(sndClosePass, closePassVolume);
    }
}

void RunEffects::WatchContacts() {
    // Every contact with traffic sets the collision shake afresh, and the
    // player's car tells where it touched.
    const float shake = game->screenShake;
    const bool marked = game->contactMarks != lastContactMarks;
    const bool contact = marked || shake > lastShake + 1e-3f;
    lastShake = shake;
    lastContactMarks = game->contactMarks;
    if (!contact) return;
    ++contacts;
    sinceContact = 0;
    if (!game->carScript->gameOver) {
        punch = contactPunchDegrees;
        punchSeconds = contactPunchSeconds;
    }
    const engine::Vec3 player = game->player->GetTransform().Position();
    engine::Vec3 at = game->lastContactPoint;
    if (!marked) {
        // A knock without a point (a shake alone): between the player's car
        // and the nearest car.
        engine::Vec3 other = player + engine::Vec3{0, 0, 2.5f};
        float best = 1e9f;
        auto consider = [&](engine::Vec3 p) {
            const float d = (p - player).LengthSquared();
            if (d < best) best = d, other = p;
        };
        for (Wehicle* car : cars)
            if (Active(car)) consider(car->GetTransform().Position());
        for (engine::SceneObject* police : game->policePool)
            if (police && police->ActiveInHierarchy()) consider(police->GetTransform().Position());
        at = (player + other) * 0.5f;
        at.y = 0.55f;
    }
    sparkOffset = at - player;
    // A touch at the side throws its sparks out that way; one at the nose
    // throws them up and to both sides.
    sparkSide = std::fabs(sparkOffset.x) > 0.6f ? (sparkOffset.x > 0 ? 1.0f : -1.0f) : 0.0f;
    streamLeft = sparkStreamSeconds;
    StreamSparks(0, true);
}

engine::Vec3 RunEffects::SparkPoint() const {
    return game && game->player ? game->player->GetTransform().Position() + sparkOffset : sparkOffset;
}

void RunEffects::StreamSparks(float dt, bool first) {
    if (!sparks) return;
    const engine::Vec3 carVelocity = game->carScript->RB ? game->carScript->RB->Velocity() : engine::Vec3{};
    // Streaks are seen against the chasing camera, which moves with the car.
    sparks->viewVelocity = {0, 0, carVelocity.z};
    if (streamLeft <= 0 || (!first && dt <= 0)) return;
    // A thick first burst, then a stream thinning out as the touch ends.
    const float share = std::min(1.0f, streamLeft / std::max(1e-3f, sparkStreamSeconds));
    const int count = first ? kSparksPerContact : static_cast<int>(std::ceil(kSparksPerStreamFrame * share));
    streamLeft -= dt;
    // Sparks scrape off backwards along the car (slower than the car, so
    // they trail behind it), up, and out to the side of the touch.
    const engine::Vec3 velocity = engine::Vec3{carVelocity.x, 0, carVelocity.z * 0.7f} +
                                  engine::Vec3{sparkSide * kSparkSideSpeed, kSparkUpSpeed, 0};
    Burst(*sparks, SparkPoint(), velocity, kSparkSpeed / std::max(1.0f, velocity.Length()), count,
          {0.15f, 0.1f, 0.15f});
    // A hot glow where the metal meets, riding with the car for a moment
    // (not in the calm setting, which keeps the screen free of flashes).
    if (first && !AccessSettings::Of(GetScene()).calm)
        Burst(*sparks, SparkPoint(), {carVelocity.x, 0, carVelocity.z}, 0, kContactGlows, {0.1f, 0.1f, 0.1f},
              kContactGlowSize);
}

void RunEffects::Wreck(bool crash) {
    const engine::Vec3 car = game->player->GetTransform().Position();
    const engine::Vec3 carVelocity = game->carScript->RB ? game->carScript->RB->Velocity() : engine::Vec3{};
    if (!crash) return;
    // The shower of the crash: from where the car struck, or its nose.
    const engine::Vec3 at = contacts > 0 && sinceContact < 0.5f ? SparkPoint() : car + engine::Vec3{0, 0.6f, 2.2f};
    if (sparks) {
        Burst(*sparks, at, engine::Vec3{carVelocity.x, 3.5f, carVelocity.z * 0.5f},
              kSparkSpeed * 1.6f / std::max(1.0f, carVelocity.Length()), kSparksPerCrash, {0.4f, 0.2f, 0.3f});
        if (!AccessSettings::Of(GetScene()).calm)
            Burst(*sparks, at, {carVelocity.x, 0, carVelocity.z}, 0, kContactGlows + 1, {0.2f, 0.2f, 0.2f},
                  kContactGlowSize * 1.4f);
    }
    if (debris)
        Burst(*debris, at + engine::Vec3{0, 0.3f, 0}, engine::Vec3{carVelocity.x, 5.5f, carVelocity.z * 0.6f},
              kDebrisSpeed / std::max(1.0f, carVelocity.Length()), kDebrisPerCrash, {0.5f, 0.3f, 0.4f});
    streamLeft = sparkStreamSeconds * 2;
    sparkOffset = at - car;
}

void RunEffects::WatchEnd(float realDt) {
    PlayerCarLow& car = *game->carScript;
    const bool crash = car.gameOver;
    const bool bust = game->busted;
    if (!ended && (crash || bust)) {
        ended = true;
        slowMotion = true;
        smokeSeconds = kSmokeSecondsAfterEnd;
        // A beat of slow motion; the results then slow it to a stop.
        game->slowMotionBeat = true;
        X::SetTimeScale(GetScene(), slowMotionScale);
        punch = crash ? crashPunchDegrees : contactPunchDegrees * 1.5f;
        punchSeconds = crash ? crashPunchSeconds : contactPunchSeconds;
        wrecked = crash && !bust;
        Wreck(wrecked);
    }
    if (smokeSeconds > 0) {
        smokeSeconds -= realDt;
        const engine::Vec3 p = game->player->GetTransform().Position();
        // Tyre smoke at the rear wheels; from a wreck also a dark plume
        // out of the bonnet, thickest at first.
        if (smoke) Burst(*smoke, p + engine::Vec3{0, 0.5f, -1.2f}, {0, 1.0f, 0}, 0.4f, kSmokePerFrame, {1.0f, 0.2f, 0.4f});
        if (plume && wrecked) {
            // It catches: a wisp while the sparks fly, then thick, then thinning.
            const float since = kSmokeSecondsAfterEnd - smokeSeconds;
            const int puffs = since < 0.3f ? 1 : since < 1.3f ? kPlumeFirstPerFrame : kPlumePerFrame;
            Burst(*plume, p + engine::Vec3{0, 1.1f, 1.2f}, {0, 2.4f, 0}, 0.3f, puffs, {0.5f, 0.2f, 0.6f});
        }
    }
}

void RunEffects::UpdateWind(float dt) {
    if (!wind || !game->gameCamera) return;
    PlayerCarLow& car = *game->carScript;
    const float target = std::max(1.0f, car.GetTargetSpeed());
    const float speed = car.RB ? car.RB->Velocity().z : 0.0f;
    const float share = std::clamp((speed / target - kWindFromSpeedShare) / (1.0f - kWindFromSpeedShare), 0.0f, 1.0f);
    const float rate = car.nitroActive ? kWindNitroPerSecond : kWindPerSecond * share * share;
    windCarry += rate * dt;
    const int count = static_cast<int>(windCarry);
    if (count <= 0) return;
    windCarry -= static_cast<float>(count);
    const engine::Vec3 eye = game->gameCamera->GetTransform().Position();
    const auto& live = wind->Particles();
    const std::size_t room = std::min(static_cast<std::size_t>(std::max(0, wind->maxParticles)), scratch.capacity());
    scratch.assign(live.begin(), live.end());
    for (int i = 0; i < count && scratch.size() + kWindDotsPerStreak <= room; ++i) {
        engine::Vec3 at{eye.x + random.Range(-kWindHalfWidth, kWindHalfWidth), random.Range(kWindLow, kWindHigh),
                        eye.z + random.Range(kWindAheadMin, kWindAheadMax)};
        // Not straight over the road ahead of the car, where the player looks.
        if (std::fabs(at.x - eye.x) < 2.2f && at.y < 3.0f) at.x += at.x < eye.x ? -2.5f : 2.5f;
        const float lifetime = wind->lifetime * random.Range(0.7f, 1.0f);
        // A streak: a short line of soft dots along the road, the front
        // ones a little larger.
        for (int dot = 0; dot < kWindDotsPerStreak; ++dot) {
            engine::ParticleSystem::Particle p;
            p.position = at + engine::Vec3{0, 0, kWindDotSpacing * static_cast<float>(dot)};
            p.velocity = {0, 0, -kWindBackSpeed};
            p.lifetime = lifetime;
            p.size = wind->startSize * (1.0f - 0.12f * static_cast<float>(dot));
            scratch.push_back(p);
        }
    }
    wind->SetParticles(scratch);
}

void RunEffects::UpdateGhosts() {
    if (!ghost || !game->carScript->nitroActive || AccessSettings::Of(GetScene()).calm) return;
    const int noRender = GetScene().LayerFromName("no_render");
    const engine::Vec3 player = game->player->GetTransform().Position();
    for (Wehicle* car : cars) {
        if (!Active(car) || car->Object().Layer() != noRender) continue;
        const engine::Vec3 p = car->GetTransform().Position();
        if (std::fabs(p.z - player.z) > 12) continue;
        // Cold light where the car is, as the nitro passes through it.
        Burst(*ghost, p + engine::Vec3{0, 0.8f, 0}, {0, 0.6f, 0}, 0.15f, kGhostPerFrame, {0.9f, 0.6f, 2.0f});
    }
}

void RunEffects::UpdateFieldOfView(float realDt) {
    engine::Camera* camera = game->gameCamera;
    if (!camera) return;
    const bool nitro = game->carScript->nitroActive;
    if (nitro && !wasNitro) nitroKick = nitroKickDegrees;
    wasNitro = nitro;
    nitroKick *= std::exp(-realDt / std::max(1e-3f, nitroKickSeconds));
    punch *= std::exp(-realDt / std::max(1e-3f, punchSeconds));
    if (std::fabs(nitroKick) < 0.01f) nitroKick = 0;
    if (std::fabs(punch) < 0.01f) punch = 0;
    // Calm: the view does not jump.
    camera->fieldOfViewOffset = AccessSettings::Of(GetScene()).calm ? 0.0f : nitroKick + punch;
}
