// Playing a run recording; see replay_player.h.
#include "main/replay_player.h"

#include <memory>

#include "app/X.h"
#include "main/command_line.h"
#include "main/game_launch.h"
#include "main/run_recorder.h"
#include "platform/headless/headless_driver.h"
#include "platform/scene.h"
#include "run/Autopilot.h"
#include "run/Game.h"
#include "run/RecordedFrames.h"
#include "run/RecordedInput.h"

namespace nitro {

// Works on services that are already filled in, so it has to come after ApplyCommandLine and
// before the scene is built from them: the recording's screen size replaces whatever was set.
void ApplyRecording(const RunRecording& recording, engine::SceneServices& services) {
    services.device.screenWidth = recording.screenWidth;
    services.device.screenHeight = recording.screenHeight;
    // A recording without a language leaves the one already in the services.
    if (!recording.language.empty()) services.device.systemLanguage = recording.language;
    services.device.dataFolder.clear();
    services.prefs.reset();
}

void StartReplay(engine::Scene& scene, const RunRecording& recording) {
    // Default options, so that the real command line has no say in how the replay's scene is
    // built.
    CommandLine quiet;
    X* manager = BuildGameScene(scene, quiet);
    if (!manager) return;
    // The settings and the car's state go in before StartRunNow below, so the run starts with them
    // in place.
    manager->swipe = recording.swipe;
    manager->steering = recording.steering;
    manager->access.controls = recording.controls;
    manager->access.interfaceScale = recording.interfaceScale;
    manager->access.ApplyScale(scene);
    manager->playerCars[recording.car] = recording.carStat;
    // The manager keeps a pointer, not a copy: the recording must outlive its use by the scene.
    manager->replayToPlay = &recording;
    // The autopilot's presses are not input: it drives the replay as it drove
    // the run, seeing each frame before or after the run's controller as then.
    auto addAutopilot = [&] { scene.CreateObject(kAutopilotObjectName)->AddComponent<Autopilot>(); };
    // A value of 2 creates the autopilot before the run is started, 1 after it, and with other
    // values there is none.
    if (recording.autopilot == 2) addAutopilot();
    StartRunNow(*manager, RunRequest{recording.mode, recording.league, recording.car, recording.location});
    if (recording.autopilot == 1) addAutopilot();
    scene.SetInputSource(std::make_unique<RecordedInput>(recording));
}

bool MatchesRecording(engine::Scene& scene, const RunRecording& recording, std::string& mismatch) {
    X* manager = X::Instance(scene);
    const Game* run = manager ? manager->GameScript<Game>() : nullptr;
    if (!run) {
        mismatch = "the replayed run is gone before its last frame";
        return false;
    }
    // Compares exactly, without a tolerance, because the same input and frame times should give
    // the same figures to the last bit.
    auto differs = [&](const char* what, double recorded, double replayed) {
        if (recorded == replayed) return false;
        mismatch = std::string(what) + " was " + std::to_string(recorded) + " and is " + std::to_string(replayed);
        return true;
    };
    // Stops at the first difference: if distance and overtakes are both off, only the distance is
    // reported. When all agree, mismatch is left as it was.
    return !(differs("the distance", recording.distance, run->DistanceTraveled()) ||
             differs("the run's time", recording.duration, run->GameDuration()) ||
             differs("the overtakes", recording.overtakes, run->iOvertakes) ||
             differs("the race place", recording.racePlace, run->stats.racePlace));
}

bool PlayRecordedFrames(engine::Scene& scene, engine::HeadlessDriver& driver, RunRecorder& figures,
                        const RunRecording& recording, std::string& mismatch) {
    // Frames go one at a time through RunFrame and not RunFrames, so neither a quit request nor a
    // run target cuts the replay short.
    RecordedFrames frames(recording);
    while (!frames.Done()) figures.RunFrame(driver, frames.Next(scene));
    return MatchesRecording(scene, recording, mismatch);
}

}  // namespace nitro
