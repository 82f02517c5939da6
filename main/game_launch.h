// Building the game from its command line: the services a scene gets (the
// profile store, the device language, the seed) and the start scene, with
// a run started at once when the command line asks for one. The headless
// entry point and the windowed one share these.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "main/command_line.h"

namespace engine {
class PreferenceStore;
class Scene;
class SceneObject;
struct SceneServices;
}  // namespace engine

class X;

namespace nitro {

// The object that carries the autopilot when --autopilot is given.
inline constexpr const char* kAutopilotObjectName = "Autopilot";

// The device language: --lang, else the locale environment.
std::string DeviceLanguage(const CommandLine& cl);

// The folder of the player's saved files: --data-dir, else the default.
std::filesystem::path ProfileFolder(const CommandLine& cl);
// The profile file in that folder.
std::filesystem::path ProfileFile(const CommandLine& cl);
// Opens the profile in that folder, and tells the scene's device where the
// player's files are kept. Without --data-dir and without a known home
// folder it says on stderr where the profile goes; a home folder that does
// not exist is not created: progress then lives in memory (and no recording
// is kept), and stderr says so.
std::unique_ptr<engine::PreferenceStore> OpenProfileStore(const CommandLine& cl, engine::SceneServices& services);

// What is wrong with the files the command line names, before anything runs:
// a script that is not a readable file, a --stats-json path that is the
// profile (or one of its side files, or the script) or cannot be written, a
// --screenshot folder that does not exist. Empty when all is well.
std::string CheckCommandLineFiles(const CommandLine& cl);

// What the command line decides of a scene's services: the seed, the
// device language and, with --gpu-name, the graphics device name. The store,
// audio, input and renderer are the host's.
void ApplyCommandLine(const CommandLine& cl, engine::SceneServices& services);

// Builds the start scene (the manager boots in it and loads or creates the
// profile) and, when the command line asks for a run, starts it at once;
// with --autopilot it adds the driver (and starts an endless run when no
// other was asked for). `beforeRun`, when given, is called after the boot
// and before such a run is built (the window shows the loading view there).
// Returns the manager.
X* BuildGameScene(engine::Scene& scene, const CommandLine& cl, const std::function<void(X&)>& beforeRun = {});

// Switches the loading view on and hands the scene to `present` to be
// shown as it stands, without running a frame (so nothing of the game moves
// on): what the window shows while a run the command line asked for is
// built. The run's start switches the view off again.
void ShowLoadingView(X& manager, const std::function<void(engine::Scene&)>& present);

// Starts a run now: the boot's loading is cancelled, the manager's run
// fields are set (no tutorial, no entry fee) and the run root is built at
// once. Returns the run root.
engine::SceneObject* StartRunNow(X& manager, const RunRequest& run);

}  // namespace nitro
