// The game's one-shot sounds, synthesized from the parameter tables in
// sound_effects.cpp once per process, the first time each is asked for: the collision, the police siren and its
// pull-over call, the busted slam, the results jingle, the nitro burst and
// the button click, and the run's moments below. Every clip is mono, starts and ends in silence, and has
// its loudest sample at its table's peak.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio.h"

namespace sound {

inline constexpr int kEffectSampleRate = 44100;

std::shared_ptr<const engine::AudioClip> CollisionSound();   // "snd_hit"
std::shared_ptr<const engine::AudioClip> SirenWail();        // "snd_siren"
std::shared_ptr<const engine::AudioClip> PullOverCall();     // "snd_pull_over"
std::shared_ptr<const engine::AudioClip> BustedSlam();       // "snd_busted"
std::shared_ptr<const engine::AudioClip> ResultJingle();     // "snd_result"
std::shared_ptr<const engine::AudioClip> NitroBurst();       // "snd_nitro"
std::shared_ptr<const engine::AudioClip> ButtonClick();      // "snd_click"
// The run's moments: a tyre swish for a lane change, a squeal for a hard
// one, a whoosh and a bright ping for a close call, a plain whoosh for a
// car passed close alongside, a chime for a checkpoint and a start horn
// for a race.
std::shared_ptr<const engine::AudioClip> LaneChange();       // "snd_lane"
std::shared_ptr<const engine::AudioClip> TyreSqueal();       // "snd_squeal"
std::shared_ptr<const engine::AudioClip> NearMiss();         // "snd_near_miss"
std::shared_ptr<const engine::AudioClip> ClosePass();        // "snd_close_pass"
std::shared_ptr<const engine::AudioClip> CheckpointChime();  // "snd_checkpoint"
std::shared_ptr<const engine::AudioClip> StartCue();         // "snd_start"

// Every one-shot above, for checks and tools.
std::vector<std::shared_ptr<const engine::AudioClip>> AllEffects();

// The loudest peak any one-shot is given.
float LoudestEffectPeak();

}  // namespace sound
