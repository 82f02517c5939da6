// Building the game from its command line; see game_launch.h.
#include "main/game_launch.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/memory_prefs.h"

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
#include "ui/LoadingHint.h"
#include "ui/SetLocalizedText.h"

namespace nitro {

std::string DeviceLanguage(const CommandLine& cl) {
    return cl.language.empty() ? engine::SystemLanguageFromEnvironment() : cl.language;
}

#if !defined(__EMSCRIPTEN__)
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    namespace fs = std::filesystem;
    std::error_code ea, eb;
    if (fs::equivalent(a, b, ea)) return true;
    // A file that does not exist yet is the same when the names are.
    const fs::path ca = fs::weakly_canonical(a, ea);
    const fs::path cb = fs::weakly_canonical(b, eb);
    if (ea || eb) return fs::absolute(a, ea).lexically_normal() == fs::absolute(b, eb).lexically_normal();
    return ca == cb;
}

}  // namespace

// The web page keeps its profile in the browser (main/web_main.cpp).
std::filesystem::path ProfileFolder(const CommandLine& cl) {
    return cl.dataDir.empty() ? engine::DefaultDataDir() : std::filesystem::path(cl.dataDir);
}

std::filesystem::path ProfileFile(const CommandLine& cl) { return ProfileFolder(cl) / engine::kProfileFileName; }

std::unique_ptr<engine::PreferenceStore> OpenProfileStore(const CommandLine& cl, engine::SceneServices& services) {
    const std::filesystem::path file = ProfileFile(cl);
    // The player's other files (the best runs' recordings) live beside the profile.
    services.device.dataFolder = ProfileFolder(cl).string();
    // Only the default folder is looked at: a folder the player named is
    // made as asked.
    const bool ownChoice = !cl.dataDir.empty() || !Env("NITROLANES_DATA_DIR").empty() ||
                           std::filesystem::path(Env("XDG_DATA_HOME")).is_absolute();
    if (!ownChoice) {
        std::error_code ec;
        const std::string home = Env("HOME");
        if (home.empty()) {
            std::fprintf(stderr,
                         "nitrolanes: no home folder is known (HOME is not set); the profile goes to '%s' "
                         "(--data-dir chooses another folder)\n",
                         std::filesystem::absolute(file, ec).string().c_str());
        } else if (!std::filesystem::is_directory(home, ec)) {
            std::fprintf(stderr,
                         "nitrolanes: the home folder '%s' does not exist and is not made; progress will not be "
                         "saved this run (--data-dir chooses a folder)\n",
                         home.c_str());
            // Nor are the recordings kept there.
            services.device.dataFolder.clear();
            return std::make_unique<engine::MemoryPreferenceStore>();
        }
    }
    return std::make_unique<engine::SqlitePreferenceStore>(file);
}

std::string CheckCommandLineFiles(const CommandLine& cl) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!cl.scriptPath.empty() && cl.scriptPath != "-") {
        if (fs::is_directory(cl.scriptPath, ec)) return "the script \"" + cl.scriptPath + "\" is a folder, not a file";
        std::ifstream probe(cl.scriptPath);
        if (!probe) return "cannot read the script \"" + cl.scriptPath + "\"";
    }
    if (!cl.screenshotPath.empty()) {
        const fs::path folder = fs::path(cl.screenshotPath).parent_path();
        if (!folder.empty() && !fs::is_directory(folder, ec))
            return "the folder of --screenshot \"" + cl.screenshotPath + "\" does not exist (it is not made)";
    }
    if (!cl.statsJsonPath.empty() && cl.statsJsonPath != "-") {
        const fs::path stats = cl.statsJsonPath;
        const fs::path profile = ProfileFile(cl);
        std::vector<fs::path> held = {profile};
        for (const char* side : {"-wal", "-shm", "-journal"}) held.push_back(fs::path(profile.string() + side));
        if (!cl.scriptPath.empty() && cl.scriptPath != "-") held.push_back(cl.scriptPath);
        for (const fs::path& h : held)
            if (SameFile(stats, h))
                return "--stats-json \"" + cl.statsJsonPath + "\" names a file the game keeps open (\"" + h.string() +
                       "\"); choose another file";
        if (fs::is_directory(stats, ec)) return "--stats-json \"" + cl.statsJsonPath + "\" is a folder, not a file";
        // Opened for writing now (without emptying it), so a path that cannot
        // be written is found before the run rather than after it.
        const bool existed = fs::exists(stats, ec);
        {
            std::ofstream probe(stats, std::ios::binary | std::ios::app);
            if (!probe) return "cannot write the figures to \"" + cl.statsJsonPath + "\"";
        }
        if (!existed) fs::remove(stats, ec);
    }
    return {};
}
#endif

void ApplyCommandLine(const CommandLine& cl, engine::SceneServices& services) {
    services.seed = cl.seed;
    services.device.systemLanguage = DeviceLanguage(cl);
    if (!cl.gpuName.empty()) services.device.graphicsDeviceName = cl.gpuName;
}

X* BuildGameScene(engine::Scene& scene, const CommandLine& cl, const std::function<void(X&)>& beforeRun) {
    InstantiateStartScene(scene);
    X* manager = X::Instance(scene);
    if (manager) manager->showFps = cl.showFps;
    // The autopilot drives a run: an endless one unless another was asked for.
    std::optional<RunRequest> run = cl.run;
    if (cl.autopilot && !run) run.emplace();
    if (manager && run) {
        if (beforeRun) beforeRun(*manager);
        StartRunNow(*manager, *run);
    }
    // Beside the start scene, not under a run root, so that it stays for
    // every run that follows a retry.
    if (cl.autopilot) scene.CreateObject(kAutopilotObjectName)->AddComponent<Autopilot>();
    return manager;
}

void ShowLoadingView(X& manager, const std::function<void(engine::Scene&)>& present) {
    if (!manager.loadingCamera) return;
    manager.loadingCamera->SetActive(true);
    // No frame runs before it is shown, so its texts are filled here.
    for (SetLocalizedText* text : manager.loadingCamera->GetComponentsInChildren<SetLocalizedText>()) text->Apply();
    for (LoadingHint* hint : manager.loadingCamera->GetComponentsInChildren<LoadingHint>()) hint->Show();
    present(manager.GetScene());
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
    // The run's music in place of the garage's the boot asked for.
    manager.WantMusic(run.location + 1, true);
    manager.tutorialStep = -1;
    manager.gamePaused = false;

    engine::SceneObject* root = scene.Instantiate(manager.game, engine::Vec3{}, engine::Quat::Identity());
    manager.gameScript = root->GetComponent<Game>();
    manager.obj2DCam = root->FindChild(kCamera2DObjectName);
    return root;
}

}  // namespace nitro
