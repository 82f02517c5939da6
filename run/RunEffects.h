// RunEffects: what makes a run feel fast and its knocks felt, on top of the
// run's rules and never changing them (speeds, timings and scores stay):
//   - wind streaks rushing past, more of them the faster the car goes and
//     most under nitro;
//   - a kick of the field of view as nitro fires, a punch at every contact
//     and sparks that stream from the point where the cars touch;
//   - close calls (a car passed with almost no room, in the middle of a lane
//     change) with a whoosh, a ping and a call-out; cars passed close in the
//     next lane with a whoosh;
//   - a tyre swish on every lane change and a squeal on a hard one (a change
//     begun while the car still slides sideways, or under nitro);
//   - a chime at every checkpoint and a start horn as a race begins;
//   - a short slow-motion beat when the run ends in a crash or a bust, which
//     the results then slow to a stop as before: a crash throws a shower of
//     sparks and debris and leaves a dark plume of smoke, a bust leaves tyre
//     smoke where the car was stopped;
//   - a shimmer of ghost light around a car that the nitro passes through.
// It sits on the run root beside the run controller and watches it; its own
// random numbers keep the run's seeded game the same.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/render.h"

class Game;
class Wehicle;

class RunEffects : public engine::Component {
    ENGINE_CLASS(RunEffects)
public:
    Game* game = nullptr;  // the run controller it watches
    // The effects' particle systems (built with the run root).
    engine::ParticleSystem* wind = nullptr;
    engine::ParticleSystem* sparks = nullptr;  // sparks at each contact
    engine::ParticleSystem* smoke = nullptr;  // pale tyre smoke after a crash or a bust
    engine::ParticleSystem* plume = nullptr;  // the dark smoke rising from a wreck
    engine::ParticleSystem* debris = nullptr;  // bits thrown off at a crash, falling back
    engine::ParticleSystem* ghost = nullptr;  // the ghost light around cars the nitro passes through
    // The sounds.
    std::shared_ptr<const engine::AudioClip> sndLaneChange, sndSqueal, sndNearMiss, sndClosePass, sndCheckpoint,
        sndStart;
    // Volumes of the sounds above, 0..1.
    float laneChangeVolume = 0.7f, squealVolume = 0.8f, nearMissVolume = 1.0f, closePassVolume = 0.55f,
          checkpointVolume = 0.9f, startVolume = 1.0f;

    // A car that passes the player's car with its centre less than this far
    // to the side is a close call (cars are about 1.9 wide, lanes 2.5 apart,
    // so only a pass in the middle of a lane change comes this close) ...
    float nearMissSideDistance = 2.15f;
    // ... and one within this much a close pass (the next lane); metres.
    float closePassSideDistance = 3.0f;
    // The field of view added as nitro fires, and taken away at a contact
    // (degrees); both die away over their time (seconds, real time).
    float nitroKickDegrees = 9, nitroKickSeconds = 0.45f;
    float contactPunchDegrees = -6, contactPunchSeconds = 0.3f;  // the punch at a contact: degrees and seconds
    float crashPunchDegrees = -11, crashPunchSeconds = 0.9f;     // and the harder, longer one of a crash
    // Seconds the sparks of a contact keep streaming from where the cars
    // touched (game time, so the slow-motion beat draws them out).
    float sparkStreamSeconds = 0.3f;
    // The time scale of the slow-motion beat of a crash or a bust.
    float slowMotionScale = 0.4f;

    int NearMisses() const { return nearMisses; }
    int ClosePasses() const { return closePasses; }
    int Contacts() const { return contacts; }
    bool SlowMotionStarted() const { return slowMotion; }
    // Where the sparks of the last contact fly from (world space).
    engine::Vec3 SparkPoint() const;

    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    void Collect();
    void WatchLaneChanges();
    void WatchPasses(float dt);
    void WatchContacts();
    // The sparks of the last contact: its first burst, or this frame's
    // share of its stream.
    void StreamSparks(float dt, bool first);
    void Wreck(bool crash);
    void WatchEnd(float realDt);
    void UpdateWind(float dt);
    void UpdateGhosts();
    void UpdateFieldOfView(float realDt);
    void Play(const std::shared_ptr<const engine::AudioClip>& clip, float volume);
    // Adds `count` particles at `at`, flying at `velocity` give or take
    // `spread` of its speed in every direction, with the system's own
    // lifetime and size, without drawing from the game's random numbers;
    // `sizeScale` makes them larger than the system's own size.
    void Burst(engine::ParticleSystem& system, engine::Vec3 at, engine::Vec3 velocity, float spread, int count,
               engine::Vec3 boxHalf = {}, float sizeScale = 1);

    std::vector<Wehicle*> cars;       // traffic and opponents
    std::vector<float> lastAhead;     // each car's z ahead of the player last frame
    // Particles being written for a system; room kept so bursts never allocate.
    std::vector<engine::ParticleSystem::Particle> scratch;
    engine::Random random{0x5eed};  // the effects' own random numbers, apart from the game's
    std::string nearMissText;  // the close call's call-out, in the player's language
    int lastLane = -1;  // the player's lane last frame, -1 before the first
    float lastShake = 0;  // the camera shake last frame; a rise means a contact
    int lastCheckpoints = 0;  // checkpoints passed as of last frame
    bool wasNitro = false;  // the nitro burned last frame
    bool slowMotion = false;  // the end's slow-motion beat has begun
    bool ended = false;  // the run's end (crash or bust) has been seen
    bool wrecked = false;  // that end was a crash (a bust leaves no wreck)
    float smokeSeconds = 0;  // real seconds of smoke left after the end
    float nitroKick = 0, punch = 0;  // field of view added now, degrees (nitro kick, contact punch)
    float punchSeconds = 0.3f;  // how fast the punch of now dies away
    int lastContactMarks = 0;  // the run's count of touches as of last frame
    float streamLeft = 0;  // seconds of spark stream left from the last contact
    engine::Vec3 sparkOffset{};  // where that contact was, from the player's car
    float sparkSide = 0;  // which way its sparks fly off sideways (-1 left, 1 right, 0 ahead)
    float sinceContact = 10;  // seconds since the last contact; close calls wait a moment after one
    float windCarry = 0;  // wind streaks owed from earlier frames (a fraction of one)
    int nearMisses = 0, closePasses = 0, contacts = 0;  // close calls, close passes and contacts counted this run
};
