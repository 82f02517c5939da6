// Building the game from its command line; see game_launch.h.
#include "main/game_launch.h"

#include "app/SceneNames.h"
#include "app/X.h"
#include "content/common_template.h"
#include "platform/locale.h"
#include "platform/scene.h"
#if !defined(__EMSCRIPTEN__)
#include "platform/sqlite/sqlite_prefs.h"
#endif
#include "run/Autopilot.h"
#include "run/Game.h"

namespace nitro {

std::string DeviceLanguage(const CommandLine& cl) {
    return cl.language.empty() ? engine::SystemLanguageFromEnvironment() : cl.language;
}

#if !defined(__EMSCRIPTEN__)
// The web page keeps its profile in the browser (main/web_main.cpp).
std::filesystem::path ProfileFolder(const CommandLine& cl) {
    return cl.dataDir.empty() ? engine::DefaultDataDir() : std::filesystem::path(cl.dataDir);
}

std::unique_ptr<engine::PreferenceStore> OpenProfileStore(const CommandLine& cl, engine::SceneServices& services) {
    const std::filesystem::path dataDir = ProfileFolder(cl);
    // The player's other files (the best runs' recordings) live beside the profile.
    services.device.dataFolder = dataDir.string();
    return std::make_unique<engine::SqlitePreferenceStore>(dataDir / engine::kProfileFileName);
}
#endif

void ApplyCommandLine(const CommandLine& cl, engine::SceneServices& services) {
    services.seed = cl.seed;
    services.device.systemLanguage = DeviceLanguage(cl);
    if (!cl.gpuName.empty()) services.device.graphicsDeviceName = cl.gpuName;
}

X* BuildGameScene(engine::Scene& scene, const CommandLine& cl) {
    InstantiateStartScene(scene);
    X* manager = X::Instance(scene);
    if (manager) manager->showFps = cl.showFps;
    // The autopilot drives a run: an endless one unless another was asked for.
    std::optional<RunRequest> run = cl.run;
    if (cl.autopilot && !run) run.emplace();
    if (manager && run) StartRunNow(*manager, *run);
    // Beside the start scene, not under a run root, so that it stays for
    // every run that follows a retry.
    if (cl.autopilot) scene.CreateObject(kAutopilotObjectName)->AddComponent<Autopilot>();
    return manager;
}

engine::SceneObject* StartRunNow(X& manager, const RunRequest& run) {
    engine::Scene& scene = manager.GetScene();
    // The boot has begun loading the garage (or the first run's tutorial);
    // that loading stops here, before it has built anything.
    manager.StopAllRoutines();
    if (manager.loadingCamera) manager.loadingCamera->SetActive(false);
    X::ResetTimeScale(scene);

    manager.gameMode = run.mode;
    manager.league = run.league;
    manager.carSelected = run.car;
    manager.gameLocation = run.location;
    manager.tutorialStep = -1;
    manager.gamePaused = false;

    engine::SceneObject* root = scene.Instantiate(manager.game, engine::Vec3{}, engine::Quat::Identity());
    manager.gameScript = root->GetComponent<Game>();
    manager.obj2DCam = root->FindChild(kCamera2DObjectName);
    return root;
}

}  // namespace nitro
