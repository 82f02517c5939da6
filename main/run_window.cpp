// The windowed game; see run_window.h.
#include "main/run_window.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "main/console_hooks.h"
#include "main/game_launch.h"
#include "platform/console_overlay.h"
#include "platform/scene.h"
#include "platform/sdl/desktop_host.h"
#include "platform/sqlite/sqlite_prefs.h"

namespace nitro {

namespace {
// Frames a --screenshot capture renders when --frames is not given: enough
// for the start scene to settle.
constexpr int kDefaultCaptureFrames = 60;
}  // namespace

int RunWindow(const CommandLine& cl) {
    engine::DesktopOptions options;
    options.windowWidth = cl.windowWidth;
    options.windowHeight = cl.windowHeight;
    options.fullscreen = cl.fullscreen;
    options.screenshotPath = cl.screenshotPath;
    if (cl.frames) options.frames = static_cast<int>(*cl.frames);
    if (!cl.screenshotPath.empty() && !cl.frames) options.frames = kDefaultCaptureFrames;
    options.dataFolder = cl.dataDir.empty() ? engine::DefaultDataDir() : std::filesystem::path(cl.dataDir);
    // A --script runs its lines on the window's frames, printing to standard output.
    std::unique_ptr<engine::ConsoleFeed> script;
    if (!cl.scriptPath.empty() && !(script = engine::ConsoleFeed::Open(cl.scriptPath))) {
        std::fprintf(stderr, "nitrolanes: cannot read the script \"%s\"\n", cl.scriptPath.c_str());
        return 2;
    }
    options.onFrameDrawn = [&script](engine::DesktopHost&, engine::Scene&) { if (script) script->OnFrameDrawn(); };

    engine::DesktopHost host(options);
    if (!host.Open()) {
        std::fprintf(stderr, "nitrolanes: no window could be opened (see above); --headless runs without one\n");
        return 1;
    }
    engine::SceneServices services = host.Services();
    ApplyCommandLine(cl, services);
    services.prefs = OpenProfileStore(cl, services);
    int status = 0;
    {
        // The scene goes before the host: its renderer needs the GL context.
        engine::Scene scene(std::move(services));
        BuildGameScene(scene, cl);
        // The back-quote console: the same commands as a headless script.
        scene.CreateObject("Console Overlay")->AddComponent<engine::ConsoleOverlay>(InterfaceHooks(scene));
        if (script) script->Start(scene, nullptr, std::cout, InterfaceHooks(scene));
        status = host.Run(scene);
        script.reset();
    }
    return status;
}

}  // namespace nitro
