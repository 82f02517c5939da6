// DesktopHost: the game's desktop window. It opens a resizable, high-DPI
// aware SDL window with an OpenGL 3.3 core context, gives the scene its
// desktop services (SDL audio, SDL input, the GL renderer, device facts) and
// runs the frame loop: events → scene frame → swap, at the display's vsync
// or, where that does not pace, at Device::targetFrameRate by sleeping.
//
// Keys the host keeps for itself: F11 toggles desktop fullscreen, F12 saves
// a screenshot (PNG, timestamped) into the pictures folder and logs its path.
// SDL's text input is on only while the game wants typed text
// (Input::TextInputWanted, read at the start of every frame).
//
// What main does:
//   engine::DesktopHost host(options);
//   if (!host.Open()) return 1;
//   engine::SceneServices services = host.Services();  // audio, input, renderer, device
//   services.prefs = ...;
//   engine::Scene scene(std::move(services));            // destroyed before the host
//   return host.Run(scene);
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/scene.h"

namespace engine {

class DesktopHost;

struct DesktopOptions {
    std::string title = "Nitro Lanes";
    int windowWidth = 1280;   // in points (--window-size WxH)
    int windowHeight = 720;
    bool fullscreen = false;  // desktop fullscreen from the start
    bool vsync = true;
    // Tests: a window that is never shown (pixels are still read back).
    bool hidden = false;
    // Capture: with a path, run `frames` frames (at least one), write the
    // last one to this PNG file and end with status 0 (1 if writing failed).
    std::string screenshotPath;
    int frames = 0;  // without a screenshot path: end after this many frames (0 = until quit)
    // Where F12 screenshots go when there is no pictures folder; empty: the profile's data folder.
    std::filesystem::path dataFolder;
    // Makes the frame renderer once the GL context exists (the entry point
    // hands over the GL renderer, so the host itself needs none of its code).
    // Required: a host without one does not open.
    std::function<std::unique_ptr<FrameRenderer>()> rendererFactory;
    // Makes the audio backend; false: a silent recording backend (tests of the window alone).
    bool audio = true;
    // Called after each frame is drawn and before it is shown: the moment
    // ReadFrame sees that frame (tests and frame grabbers read pixels here).
    std::function<void(DesktopHost&, Scene&)> onFrameDrawn;
    // Playing a recording: each frame's real time comes from here (called
    // once a frame, before it runs) instead of the clock, the scene keeps the
    // screen size it was given (the recorded presses hit the buttons where
    // they were), and focus and background changes are not passed on (the
    // recorded ones are). Empty: a live game.
    std::function<double(Scene&)> replayFrameSeconds;
};

class SdlInput;

class DesktopHost {
public:
    explicit DesktopHost(DesktopOptions options, Log& log = Log::Default());
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Opens the window and its GL context; false, with the reason logged, when there is no display or no GL 3.3.
    bool Open();
    bool IsOpen() const { return window_ != nullptr; }

    // The scene's desktop services: audio, input source, renderer and the
    // device facts (GL renderer name, drawable size, system language).
    SceneServices Services();

    // Runs the loop until the game quits, the window is closed, or a capture
    // ends. Returns the exit status: Device::quitStatus, or the capture's.
    int Run(Scene& scene);
    // One pass of the loop: events, one scene frame, swap, pacing. False when the loop should end.
    bool RunOneFrame(Scene& scene);
    // Draws the scene as it stands and shows it, without running a frame (no
    // time passes, no callback runs): something to look at while the first
    // frame is still being built, such as the loading view.
    void PresentNow(Scene& scene);

    // The pixels of the frame just drawn, RGBA, rows bottom to top. Only
    // meaningful between drawing and showing it: in onFrameDrawn (the host
    // reads there itself for screenshots).
    bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height);
    // Reads the frame just drawn and writes it as PNG; false (logged) on failure.
    bool WriteScreenshot(const std::filesystem::path& path);
    // F12: a timestamped screenshot in the pictures folder; the path, or empty on failure.
    std::filesystem::path SaveScreenshot();
    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const { return fullscreen_; }

    int DrawableWidth() const { return drawableWidth_; }
    int DrawableHeight() const { return drawableHeight_; }
    const std::string& GraphicsDeviceName() const { return rendererName_; }
    bool VsyncPaces() const;

private:
    struct Gl;
    void Attach(Scene& scene);
    void HandleEvents(Scene& scene);
    void UpdateDrawableSize(Scene* scene);
    void SwapAndNote();

    DesktopOptions options_;
    Log& log_;
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    std::unique_ptr<Gl> gl_;
    std::string rendererName_;
    bool videoStarted_ = false;
    bool fullscreen_ = false;
    bool minimised_ = false;   // the window is minimised
    bool background_ = false;  // a phone sent the app to the background
    bool quitEvent_ = false;
    bool screenshotWanted_ = false;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    int windowedWidth_ = 0, windowedHeight_ = 0;  // the size to return to from fullscreen
    int framesRun_ = 0;
    bool presented_ = false;  // a frame has been shown
    bool captureDone_ = false;
    int captureStatus_ = 0;
    std::uint64_t lastFrameCounter_ = 0;
    SdlInput* input_ = nullptr;  // owned by the scene
    Scene* attached_ = nullptr;
    struct Pacing;
    std::unique_ptr<Pacing> pacing_;
};

}  // namespace engine
