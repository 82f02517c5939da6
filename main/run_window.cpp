// The windowed game; see run_window.h.
#include "main/run_window.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <future>
#include <iostream>
#include <system_error>

#include "content/interface_resources.h"
#include "main/console_hooks.h"
#include "main/game_launch.h"
#include "main/replay_player.h"
#include "platform/console_overlay.h"
#include "platform/scene.h"
#include "platform/gl/gl_renderer.h"
#include "platform/sdl/desktop_host.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "run/ReplayRecorder.h"

namespace nitro {

namespace {
// Frames a --screenshot capture renders when --frames is not given: enough
// for the start scene to settle.
constexpr int kDefaultCaptureFrames = 60;
}  // namespace

// Plays a run recording in the window, at the size it was driven in, and
// ends with its last frame (status 1 if it did not come out as recorded).
int ReplayInWindow(const CommandLine& cl) {
    std::string error;
    const std::optional<RunRecording> recording = ReplayRecorder::Load(cl.replayPath, error);
    if (!recording) {
        std::fprintf(stderr, "nitrolanes: cannot replay %s\n", error.c_str());
        return 2;
    }
    engine::DesktopOptions options;
    options.rendererFactory = [] { return engine::CreateGlRenderer(); };
    options.windowWidth = recording->screenWidth;
    options.windowHeight = recording->screenHeight;
    options.screenshotPath = cl.screenshotPath;
    options.frames = static_cast<int>(recording->FrameCount());
    if (cl.frames) options.frames = static_cast<int>(std::min<std::int64_t>(*cl.frames, options.frames));
    RecordedFrames frames(*recording);
    options.replayFrameSeconds = [&](engine::Scene& scene) { return frames.Next(scene); };
    engine::DesktopHost host(options);
    if (!host.Open()) {
        std::fprintf(stderr, "nitrolanes: no window could be opened (see above); --headless runs without one\n");
        return 1;
    }
    engine::SceneServices services = host.Services();
    ApplyCommandLine(cl, services);
    ApplyRecording(*recording, services);
    int status = 0;
    {
        engine::Scene scene(std::move(services));
        StartReplay(scene, *recording);
        status = host.Run(scene);
        std::string mismatch;
        if (status == 0 && frames.Done() && !MatchesRecording(scene, *recording, mismatch)) {
            std::fprintf(stderr, "nitrolanes: the replay did not come out as the recorded run: %s\n", mismatch.c_str());
            status = 1;
        }
    }
    return status;
}

int RunWindow(const CommandLine& cl) {
    if (!cl.replayPath.empty()) return ReplayInWindow(cl);
    // Opening the window (loading the GL driver) takes a while; the loading
    // view's pictures and fonts are made meanwhile on a thread of their own.
    std::future<void> prepared;
    try {
        prepared = std::async(std::launch::async, &PrepareStartResources);
    } catch (const std::system_error&) {
        // No thread to be had: the boot makes them itself.
    }
    engine::DesktopOptions options;
    options.rendererFactory = [] { return engine::CreateGlRenderer(); };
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
        // A run asked for on the command line takes a while to build: the
        // loading view is shown meanwhile, so the window is not left empty.
        BuildGameScene(scene, cl, [&host](X& manager) {
            ShowLoadingView(manager, [&host](engine::Scene& s) { host.PresentNow(s); });
        });
        // The back-quote console: the same commands as a headless script.
        scene.CreateObject("Console Overlay")->AddComponent<engine::ConsoleOverlay>(InterfaceHooks(scene));
        if (script) script->Start(scene, nullptr, std::cout, InterfaceHooks(scene));
        status = host.Run(scene);
        script.reset();
    }
    return status;
}

}  // namespace nitro
