// DesktopHost: SDL window, GL context, event loop, fullscreen, screenshots.
#include "platform/sdl/desktop_host.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "platform/image.h"
#include "platform/locale.h"
#include "platform/sdl/host_helpers.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_input.h"

namespace engine {

// The few GL calls the host makes itself (the renderer's name, reading a
// frame back whatever renderer drew it), loaded through SDL so the host
// needs no GL headers of its own.
struct DesktopHost::Gl {
    using GetStringFn = const unsigned char* (*)(unsigned);
    using ReadPixelsFn = void (*)(int, int, int, int, unsigned, unsigned, void*);
    using PixelStoreiFn = void (*)(unsigned, int);
    using ReadBufferFn = void (*)(unsigned);
    static constexpr unsigned kRenderer = 0x1F01, kRgba = 0x1908, kUnsignedByte = 0x1401, kPackAlignment = 0x0D05,
                              kBack = 0x0405;

    GetStringFn getString = nullptr;
    ReadPixelsFn readPixels = nullptr;
    PixelStoreiFn pixelStorei = nullptr;
    ReadBufferFn readBuffer = nullptr;

    // Runs once a context exists, since the functions are looked up for it. One missing function
    // fails the whole load, so the later calls don't test their pointers.
    bool Load() {
        getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
        readPixels = reinterpret_cast<ReadPixelsFn>(SDL_GL_GetProcAddress("glReadPixels"));
        pixelStorei = reinterpret_cast<PixelStoreiFn>(SDL_GL_GetProcAddress("glPixelStorei"));
        readBuffer = reinterpret_cast<ReadBufferFn>(SDL_GL_GetProcAddress("glReadBuffer"));
        return getString && readPixels && pixelStorei && readBuffer;
    }
};

namespace {

// Taken while the program is loaded, before main runs; ProcessStart (in
// host_helpers) reaches back before the loading of the libraries where it can.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

// The start is worked out on the first call and kept, so later calls return the same moment.
std::chrono::steady_clock::time_point ProcessStart() {
    static const std::chrono::steady_clock::time_point start = ProcessStartOnSteadyClock(kProgramStart);
    return start;
}

// How long a minimised or backgrounded game sleeps between looks at its events.
constexpr std::uint32_t kHiddenIdleMilliseconds = 20;

// The window and context are kept as untyped pointers and get their SDL types back where they are
// used.
SDL_Window* AsWindow(void* w) { return static_cast<SDL_Window*>(w); }

// At 10,000,000 counts per second, 166,667 counts are about 0.0167 s.
double Seconds(std::uint64_t counts) {
    return static_cast<double>(counts) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Sleeps with millisecond sleeps, then waits out the last fraction, so a
// 60 fps target holds without a busy loop.
void SleepFor(double seconds) {
    if (seconds <= 0) return;
    // The deadline is fixed before the sleep, so a sleep that runs late shortens the wait after it
    // instead of adding to it.
    const std::uint64_t end = SDL_GetPerformanceCounter() + static_cast<std::uint64_t>(seconds * SDL_GetPerformanceFrequency());
    // Sleeps about a millisecond short because the system may wake it late: 10.5 ms becomes a 9 ms
    // sleep and a short spin. Waits of 2 ms or less only spin.
    if (seconds > 0.002) SDL_Delay(static_cast<std::uint32_t>((seconds - 0.001) * 1000.0));
    while (SDL_GetPerformanceCounter() < end) {
    }
}

}  // namespace

// Created near the end of Open; until then pacing_ is null, which VsyncPaces tests for.
struct DesktopHost::Pacing {
    FramePacer pacer;
};

DesktopHost::DesktopHost(DesktopOptions options, Log& log) : options_(std::move(options)), log_(log) {}

// Releases in reverse order of creation: the context, its window, then the video subsystem. Each
// step has its own test because Open can stop after any of them.
DesktopHost::~DesktopHost() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(AsWindow(window_));
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Stores each handle in its member as soon as it exists, so that the destructor can release what a
// failed opening had already obtained. The order is fixed: video, context attributes, window,
// context, GL functions, then swap interval and pacing.
bool DesktopHost::Open() {
    if (window_) return true;
    if (!options_.rendererFactory) {
        log_.Error("window: no renderer to draw with");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log_.Error(std::string("window: cannot start video (") + SDL_GetError() + ")");
        return false;
    }
    videoStarted_ = true;
    // Without a display SDL falls back to drawing into memory, which would
    // run the whole game unseen. That is kept for a player who asks for it
    // by name (SDL_VIDEODRIVER=offscreen).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // The driver in use must equal the one asked for: a fallback to "offscreen" is refused when
    // the variable is unset or names another driver.
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        log_.Error("window: no display found (DISPLAY is not set, or its X server cannot be reached); "
                   "SDL_VIDEODRIVER=offscreen draws without one");
        return false;
    }
    // These must be set before the window is created, since SDL picks the window's pixel format
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // With high DPI allowed, the drawable can have more pixels than the window has units, which is
    // why the two sizes are tracked separately.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options_.windowWidth, options_.windowHeight, flags);
    if (!window) {
        log_.Error(std::string("window: cannot open (") + SDL_GetError() + ")");
        return false;
    }
    window_ = window;
    fullscreen_ = options_.fullscreen;
    // Remembered even when starting in fullscreen, so that leaving it has a size to go back to.
    windowedWidth_ = options_.windowWidth;
    windowedHeight_ = options_.windowHeight;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        log_.Error(std::string("window: no OpenGL 3.3 core context (") + SDL_GetError() + ")");
        return false;
    }
    context_ = context;
    gl_ = std::make_unique<Gl>();
    if (!gl_->Load()) {
        log_.Error("window: OpenGL functions missing");
        return false;
    }
    const unsigned char* name = gl_->getString(Gl::kRenderer);
    rendererName_ = name ? reinterpret_cast<const char*>(name) : "OpenGL";

    // Vsync counts as on only if it was asked for and the driver accepted the interval. The pacer
    // gets this result, not the option.
    const bool vsync = options_.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync) SDL_GL_SetSwapInterval(0);
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    // Asks the first display when the window's own is unknown, and assumes 60 Hz when the mode
    // cannot be read.
    const int displayHz = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 ? mode.refresh_rate : 60;
    pacing_ = std::make_unique<Pacing>(Pacing{FramePacer(vsync, displayHz)});
    // No scene is attached yet, so this only fills in the drawable size that the log line and
    // Services use.
    UpdateDrawableSize(nullptr);
    log_.Info("window: " + std::to_string(drawableWidth_) + "x" + std::to_string(drawableHeight_) + " on " + rendererName_ +
              (vsync ? ", vsync" : ", no vsync"));
    return true;
}

// Call after Open, which finds the renderer name and drawable size passed on here. The services
// own the input source; input_ only borrows it so that HandleEvents can feed it.
SceneServices DesktopHost::Services() {
    SceneServices services;
    if (options_.audio) services.audio = std::make_unique<SdlAudio>(log_);
    auto input = std::make_unique<SdlInput>(log_);
    input_ = input.get();
    input_->SetWindowSize(options_.windowWidth, options_.windowHeight, drawableWidth_, drawableHeight_);
    services.input = std::move(input);
    services.renderer = options_.rendererFactory();
    services.device.graphicsDeviceName = rendererName_;
    services.device.screenWidth = drawableWidth_;
    services.device.screenHeight = drawableHeight_;
    services.device.systemLanguage = SystemLanguageFromEnvironment();
    return services;
}

// Ties the host to a scene, and runs by itself when RunOneFrame or PresentNow meets a scene other
// than the last one. A renderer the scene already has is kept.
void DesktopHost::Attach(Scene& scene) {
    attached_ = &scene;
    if (!scene.Renderer()) scene.SetRenderer(options_.rendererFactory());
    // A replay's scene reads its recorded input and keeps its recorded language.
    const bool replaying = static_cast<bool>(options_.replayFrameSeconds);
    // The window's own input, if the replay replaced it, is gone: its events go nowhere.
    if (replaying && scene.GetInputSource() != input_) input_ = nullptr;
    if (!replaying && (!input_ || scene.GetInputSource() != input_)) {
        // A scene made without Services(): give it the window's input.
        auto input = std::make_unique<SdlInput>(log_);
        // The pointer is taken before the move, after which the scene owns the source.
        input_ = input.get();
        scene.SetInputSource(std::move(input));
    }
    Device& device = scene.GetDevice();
    device.graphicsDeviceName = rendererName_;
    if (!replaying) device.systemLanguage = SystemLanguageFromEnvironment();
    UpdateDrawableSize(&scene);
    // Zero means there is no earlier frame, so time spent before attaching is not counted into the
    // first one.
    lastFrameCounter_ = 0;
}

// Reads both sizes again and gives them to the input, which needs window units as well as pixels:
// a 1280x720 window on a display with double density draws 2560x1440. A replayed scene keeps its
// own screen size.
void DesktopHost::UpdateDrawableSize(Scene* scene) {
    if (!window_) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(AsWindow(window_), &ww, &wh);
    SDL_GL_GetDrawableSize(AsWindow(window_), &drawableWidth_, &drawableHeight_);
    if (input_) input_->SetWindowSize(ww, wh, drawableWidth_, drawableHeight_);
    if (scene && !options_.replayFrameSeconds) {
        scene->GetDevice().screenWidth = drawableWidth_;
        scene->GetDevice().screenHeight = drawableHeight_;
    }
}

bool DesktopHost::VsyncPaces() const { return pacing_ && pacing_->pacer.VsyncPaces(); }

void DesktopHost::SetFullscreen(bool fullscreen) {
    if (!window_ || fullscreen == fullscreen_) return;
    // Must be read before the switch, because afterwards the window reports its fullscreen size.
    if (fullscreen) SDL_GetWindowSize(AsWindow(window_), &windowedWidth_, &windowedHeight_);
    if (SDL_SetWindowFullscreen(AsWindow(window_), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log_.Warning(std::string("window: cannot switch fullscreen (") + SDL_GetError() + ")");
        return;
    }
    // Without a window manager (a bare X server, a kiosk) nobody puts the old
    // size back on leaving fullscreen; ask for it explicitly.
    if (!fullscreen && windowedWidth_ > 0) SDL_SetWindowSize(AsWindow(window_), windowedWidth_, windowedHeight_);
    // Changed only after the switch succeeded, so that after a failure the next F11 tries the same
    // change again.
    fullscreen_ = fullscreen;
    UpdateDrawableSize(attached_);
}

// Empties SDL's event queue. F11 and F12 are handled here and kept from the game, and other input
// goes to input_. In a replay, pause and focus changes are not passed to the scene, but
// background_ and minimised_ are still tracked.
void DesktopHost::HandleEvents(Scene& scene) {
    const bool replaying = static_cast<bool>(options_.replayFrameSeconds);
    // Passes on only real changes, so minimising a window that is already in the background
    // doesn't pause the scene twice.
    auto setPaused = [&](bool paused) {
        if (!replaying && scene.ApplicationPaused() != paused) scene.SetApplicationPaused(paused);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            // Only noted here: the rest of the queue is still read, and RunOneFrame then stops
            // before running the frame.
            case SDL_APP_TERMINATING: quitEvent_ = true; break;
            case SDL_APP_WILLENTERBACKGROUND:
                background_ = true;
                setPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                background_ = false;
                // The window can be hidden for two reasons, minimised or in the background, and
                // the game resumes only when both are gone. If it was also minimised, coming to
                // the foreground leaves it paused until it is restored.
                if (!minimised_) setPaused(false);
                break;
            case SDL_WINDOWEVENT:

                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateDrawableSize(&scene); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_FOCUS_LOST: {
                        const bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                        if (replaying || focused == scene.ApplicationFocused()) break;
                        // Done before the scene hears of the loss, since keys let go in another
                        // window may never be reported here.
                        if (!focused && input_) input_->Reset();
                        scene.SetApplicationFocused(focused);  // sound follows focus there
                        break;
                    }
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised_ = true;
                        setPaused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        // A maximise event also comes for a window that was never minimised; then
                        // only the size is updated.
                        if (minimised_) {
                            minimised_ = false;
                            if (!background_) setPaused(false);
                        }
                        UpdateDrawableSize(&scene);
                        break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 || e.key.keysym.sym == SDLK_F12) {
                    // Holding the key sends repeats, which would flip fullscreen back and forth.
                    if (!e.key.repeat) {
                        if (e.key.keysym.sym == SDLK_F11) SetFullscreen(!fullscreen_);
                        else screenshotWanted_ = true;  // after the frame is drawn
                    }
                    break;
                }
                if (input_) input_->HandleEvent(e);
                break;
            case SDL_KEYUP:
                // Their presses were kept from the game, so their releases are too.
                if (e.key.keysym.sym == SDLK_F11 || e.key.keysym.sym == SDLK_F12) break;
                if (input_) input_->HandleEvent(e);
                break;
            default:
                if (input_) input_->HandleEvent(e);
                break;
        }
    }
}

// Runs one turn of the loop: events, the scene's frame, any screenshot, the swap, then the pacing
// sleep. Returns false when the loop should end: no window, a quit event, the wanted number of
// frames reached, or the game asking to quit.
bool DesktopHost::RunOneFrame(Scene& scene) {
    if (!window_) return false;
    if (attached_ != &scene) Attach(scene);
    const std::uint64_t start = SDL_GetPerformanceCounter();
    // The first frame has no predecessor: count it as one display frame.
    const double realSeconds = lastFrameCounter_ ? Seconds(start - lastFrameCounter_) : 1.0 / 60.0;
    // Time runs from start to start and so includes the swap and the sleep. Idle turns update it
    // too, so a game that was hidden for a minute doesn't get that minute as one long frame.
    lastFrameCounter_ = start;

    // Text input follows what the game asked for last frame, before this frame's events are read.
    if (input_) input_->FollowTextInputWanted(scene.GetInput().TextInputWanted());
    HandleEvents(scene);
    if (quitEvent_) return false;
    // A capture run goes on drawing while hidden, otherwise it would never reach its frame count.
    const bool capturing = !options_.screenshotPath.empty();
    if ((minimised_ || background_) && !capturing) {
        // Nothing to draw and the game is paused: idle until the window comes back.
        SDL_Delay(kHiddenIdleMilliseconds);
        return true;
    }

    // A replay supplies the frame's length itself; the measured time is then unused.
    scene.RunFrame(options_.replayFrameSeconds ? options_.replayFrameSeconds(scene) : realSeconds);
    ++framesRun_;
    if (options_.onFrameDrawn) options_.onFrameDrawn(*this, scene);
    // The picture is read before the swap, because the back buffer's content is undefined after
    // it.
    if (screenshotWanted_) {
        screenshotWanted_ = false;
        SaveScreenshot();
    }
    // Without a capture, 0 frames means no limit. A capture needs at least one: frames 0 takes the
    // first frame and frames 5 the fifth.
    const int wanted = capturing ? std::max(1, options_.frames) : options_.frames;
    if (wanted > 0 && framesRun_ >= wanted) {
        if (capturing) captureStatus_ = WriteScreenshot(options_.screenshotPath) ? 0 : 1;
        captureDone_ = true;
    }
    SwapAndNote();
    // Tested after the swap, so the last frame is still shown.
    if (captureDone_) return false;

    // Includes the swap, so time spent waiting there for vsync is part of what the pacer sees.
    const double frameSeconds = Seconds(SDL_GetPerformanceCounter() - start);
    SleepFor(pacing_->pacer.SleepAfter(frameSeconds, scene.GetDevice().targetFrameRate));
    return !scene.GetDevice().quitRequested;
}

// Draws and shows the scene as it stands, without reading events or running its frame. The frame
// clock is left alone unless the scene is newly attached, so the next frame's time includes this
// call.
void DesktopHost::PresentNow(Scene& scene) {
    if (!window_) return;
    if (attached_ != &scene) Attach(scene);
    if (FrameRenderer* renderer = scene.Renderer()) renderer->Render(scene);
    SwapAndNote();
}

// Both ways of showing a frame end here, so the start-up time is logged once, whichever comes
// first.
void DesktopHost::SwapAndNote() {
    SDL_GL_SwapWindow(AsWindow(window_));
    if (presented_) return;
    presented_ = true;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                          ProcessStart());
    log_.Info("window: first frame presented " + std::to_string(ms.count()) + " ms after the program started");
}

// Opens the window if needed and returns the program's exit status: 1 when it cannot open, the
// screenshot's result after a finished capture, otherwise the status the game set. A capture cut
// short by quitting also gives the game's status.
int DesktopHost::Run(Scene& scene) {
    if (!window_ && !Open()) return 1;
    while (RunOneFrame(scene)) {
    }
    return captureDone_ && !options_.screenshotPath.empty() ? captureStatus_ : scene.GetDevice().quitStatus;
}

// Copies the back buffer as four bytes per pixel, so it must run after drawing and before the
// swap. OpenGL delivers the bottom row first, and the rows are passed on in that order. On failure
// the outputs are left untouched.
bool DesktopHost::ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!gl_ || drawableWidth_ <= 0 || drawableHeight_ <= 0) return false;
    width = drawableWidth_;
    height = drawableHeight_;
    // Widened before multiplying so that the product is not computed in int; 1280x720 needs
    // 3,686,400 bytes.
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    gl_->readBuffer(Gl::kBack);
    // Rows follow each other without padding, matching the buffer's width × 4 bytes per row.
    gl_->pixelStorei(Gl::kPackAlignment, 1);
    gl_->readPixels(0, 0, width, height, Gl::kRgba, Gl::kUnsignedByte, rgba.data());
    // The window has no use for alpha; a screenshot should not be see-through.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool DesktopHost::WriteScreenshot(const std::filesystem::path& path) {
    // Messages go to the attached scene's log, or to the host's own before there is a scene.
    Log& log = attached_ ? attached_->GetLog() : log_;
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadFrame(rgba, w, h)) {
        log.Error("screenshot: no frame to read");
        return false;
    }
    std::error_code ec;
    // An error here is not reported by itself; if the folder is missing, writing the file fails
    // and that is logged.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!WritePng(path.string(), w, h, rgba)) {
        log.Error("screenshot: cannot write " + path.string());
        return false;
    }
    log.Info("screenshot: " + path.string());
    return true;
}

// Picks a folder and a file name, then writes the current frame there. Returns the path written,
// or an empty path on failure.
std::filesystem::path DesktopHost::SaveScreenshot() {
    const std::filesystem::path data = options_.dataFolder.empty() ? DefaultDataDir() : options_.dataFolder;
    // Either variable may be unset and is then passed as null. The folder test uses the error code
    // form, so a path that cannot be examined counts as no folder instead of throwing.
    const std::filesystem::path folder = ScreenshotFolder(std::getenv("XDG_PICTURES_DIR"), std::getenv("HOME"), data,
                                                          [](const std::filesystem::path& p) {
                                                              std::error_code ec;
                                                              return std::filesystem::is_directory(p, ec);
                                                          });
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The name is chosen with a test for files already in the folder, so that a second picture
    // within the same second can be told from the first.
    const std::string name = ScreenshotFileName(local, [&](const std::string& n) {
        std::error_code ec;
        return std::filesystem::exists(folder / n, ec);
    });
    const std::filesystem::path path = folder / name;
    return WriteScreenshot(path) ? path : std::filesystem::path();
}

}  // namespace engine
