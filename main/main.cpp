// The game's entry point: reads the command line, builds the game's scene
// and runs it in a window, or with the headless driver for a number of
// frames or seconds, or under an automation console script (docs/console.md).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "main/command_line.h"
#include "main/console_hooks.h"
#include "main/game_launch.h"
#include "main/replay_player.h"
#include "main/run_recorder.h"
#include "main/run_window.h"
#include "platform/console.h"
#include "platform/headless/headless_driver.h"
#include "platform/heap_counter.h"
#include "platform/scene.h"
#include "run/ReplayRecorder.h"

namespace {

// Frames a headless run lasts when neither --frames nor --seconds is given.
constexpr std::int64_t kDefaultHeadlessFrames = 600;

// The run's length in frames from --frames or --seconds, if either is given.
std::optional<std::int64_t> FrameLimit(const nitro::CommandLine& cl, double frameSeconds) {
    if (cl.frames) return *cl.frames;
    if (cl.seconds) return static_cast<std::int64_t>(std::ceil(*cl.seconds / frameSeconds - 1e-6));
    return std::nullopt;
}

// Runs the script's lines until its end, a quit, the game quitting or the
// frame limit. Returns the exit status.
int RunScript(engine::Scene& scene, engine::HeadlessDriver& driver, nitro::RunRecorder& recorder,
              std::istream& script, std::optional<std::int64_t> limit) {
    std::int64_t framesRun = 0;
    bool limitReached = false;
    engine::Console::Hooks hooks = nitro::InterfaceHooks(scene);
    hooks.frameSeconds = driver.FrameSeconds();
    hooks.runFrames = [&](std::int64_t frames) {
        std::int64_t allowed = frames;
        if (limit) allowed = std::min(frames, *limit - framesRun);
        recorder.RunFrames(driver, allowed);
        framesRun += allowed;
        if (allowed < frames) limitReached = true;
    };
    engine::Console console(scene, &driver.Input(), std::cout, hooks);

    int errors = 0;
    std::string line;
    while (engine::ReadConsoleLine(script, line)) {
        if (!console.Execute(line)) ++errors;
        if (console.QuitRequested()) return console.QuitStatus();
        if (scene.GetDevice().quitRequested) return scene.GetDevice().quitStatus;
        if (limitReached) {
            std::fprintf(stderr, "nitrolanes: the script stopped at the limit of %lld frames\n",
                         static_cast<long long>(*limit));
            break;
        }
    }
    return errors > 0 ? 1 : 0;
}

// Writes the run's figures to a file, or to standard output for "-".
bool WriteStats(const std::string& path, const std::string& json) {
    if (path == "-") {
        std::fputs(json.c_str(), stdout);
        std::fflush(stdout);
        return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << json;
    out.close();
    if (!out) {
        std::fprintf(stderr, "nitrolanes: cannot write the figures to \"%s\"\n", path.c_str());
        return false;
    }
    return true;
}

// Plays a run recording headless and prints its figures; exit status 1 when
// the replay does not come out as the recorded run did, 2 when the file
// cannot be used.
int RunReplay(const nitro::CommandLine& cl) {
    std::string error;
    const std::optional<RunRecording> recording = ReplayRecorder::Load(cl.replayPath, error);
    if (!recording) {
        std::fprintf(stderr, "nitrolanes: cannot replay %s\n", error.c_str());
        return 2;
    }
    engine::SceneServices services;
    nitro::ApplyCommandLine(cl, services);
    nitro::ApplyRecording(*recording, services);
    engine::Scene scene(std::move(services));
    engine::HeadlessDriver driver(scene);
    nitro::StartReplay(scene, *recording);
    nitro::RunRecorder recorder(scene, &engine::HeapAllocations);
    std::string mismatch;
    const bool same = nitro::PlayRecordedFrames(scene, driver, recorder, *recording, mismatch);
    std::printf("replayed %u frames\n", recording->FrameCount());
    if (!cl.statsJsonPath.empty() && !WriteStats(cl.statsJsonPath, recorder.Json())) return 1;
    if (!same) {
        std::fprintf(stderr, "nitrolanes: the replay did not come out as the recorded run: %s\n", mismatch.c_str());
        return 1;
    }
    return 0;
}

int RunHeadless(const nitro::CommandLine& cl) {
    // The script is opened first, so a bad name changes nothing.
    std::ifstream scriptFile;
    std::istream* script = nullptr;
    if (cl.scriptPath == "-") {
        script = &std::cin;
    } else if (!cl.scriptPath.empty()) {
        scriptFile.open(cl.scriptPath);
        if (!scriptFile) {
            std::fprintf(stderr, "nitrolanes: cannot read the script \"%s\"\n", cl.scriptPath.c_str());
            return 2;
        }
        script = &scriptFile;
    }

    engine::SceneServices services;
    nitro::ApplyCommandLine(cl, services);
    services.prefs = nitro::OpenProfileStore(cl, services);
    engine::Scene scene(std::move(services));
    engine::HeadlessDriver driver(scene);
    nitro::BuildGameScene(scene, cl);
    nitro::RunRecorder recorder(scene, &engine::HeapAllocations);
    if (cl.runs) recorder.SetRunTarget(*cl.runs);

    const std::optional<std::int64_t> limit = FrameLimit(cl, driver.FrameSeconds());
    int status = 0;
    if (script) {
        status = RunScript(scene, driver, recorder, *script, limit);
    } else {
        // With a run target and no limit, the runs decide when to stop.
        const std::int64_t frames =
            limit.value_or(cl.runs ? std::numeric_limits<std::int64_t>::max() : kDefaultHeadlessFrames);
        recorder.RunFrames(driver, frames);
        std::printf("ran %llu frames\n", static_cast<unsigned long long>(scene.GetTime().FrameCount()));
        status = scene.GetDevice().quitStatus;
    }
    if (!cl.statsJsonPath.empty() && !WriteStats(cl.statsJsonPath, recorder.Json() + "\n")) return 1;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    nitro::ParseResult parsed = nitro::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "nitrolanes: %s\n", parsed.error.c_str());
        return 2;
    }
    const nitro::CommandLine& cl = parsed.options;
    if (cl.help) {
        std::fputs(nitro::UsageText().c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("nitrolanes %s\n", NITRO_VERSION);
        return 0;
    }
    if (const std::string problem = nitro::CheckCommandLineFiles(cl); !problem.empty()) {
        std::fprintf(stderr, "nitrolanes: %s\n", problem.c_str());
        return 2;
    }
    if (!cl.replayPath.empty() && cl.headless) return RunReplay(cl);
    // Without --headless a script runs in the window, on the window's frames.
    if (cl.headless) return RunHeadless(cl);
    return nitro::RunWindow(cl);
}
