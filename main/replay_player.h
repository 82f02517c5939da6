// Playing a run recording headless: the game boots with the settings, screen
// and car the run was driven with, the run starts from its recorded state,
// and every frame gets the real time and the input it had. The run that
// results is the recorded one, which the player checks against the outcome
// the recording wrote down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "run/RecordedFrames.h"
#include "run/RunRecording.h"

namespace engine {
class HeadlessDriver;
class Scene;
struct SceneServices;
}  // namespace engine

namespace nitro {

class RunRecorder;

// The services a replay's scene needs: the recording's screen and language,
// a profile in memory (a replay never touches the player's saves) and no
// data folder (it keeps no files).
void ApplyRecording(const RunRecording& recording, engine::SceneServices& services);

// Builds the start scene, sets the recorded settings and car, and starts the
// recorded run; the scene then reads its input from the recording.
void StartReplay(engine::Scene& scene, const RunRecording& recording);

// Runs every recorded frame through the figures' recorder. Returns true when
// the run's outcome is the recorded one; otherwise `mismatch` says what differs.
// Whether the run on the road ended as the recording says; otherwise
// `mismatch` says what differs.
bool MatchesRecording(engine::Scene& scene, const RunRecording& recording, std::string& mismatch);

bool PlayRecordedFrames(engine::Scene& scene, engine::HeadlessDriver& driver, RunRecorder& figures,
                        const RunRecording& recording, std::string& mismatch);

}  // namespace nitro
