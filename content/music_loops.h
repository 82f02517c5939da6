// The game's music: five seamless loops synthesized from the song table in
// music_loops.cpp (the garage's and one per location), each with drums,
// bass, chords, an arpeggio where it suits and a lead melody.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/audio.h"

namespace sound {

// Entry 0 is the garage music, entry 1 + location the music of a run there.
inline constexpr int kMusicLoopCount = 5;
inline constexpr int kMusicSampleRate = 32000;
// Every loop's loudest sample: room under the mixer's limiter for the
// engine and the effects on top.
inline constexpr float kMusicPeak = 0.28f;

// The clip name of loop `index` ("music_garage", "music_location_0" ...).
std::string MusicLoopName(int index);
// The loop's length in bars and its tempo.
int MusicLoopBars(int index);
float MusicLoopBeatsPerMinute(int index);

// Synthesizes loop `index` (stereo, a whole number of bars, its end joining
// its start). When `cancel` becomes true the work stops early and the
// result is null; it is checked once a bar.
std::shared_ptr<const engine::AudioClip> RenderMusicLoop(int index, const std::atomic<bool>* cancel = nullptr);

}  // namespace sound
