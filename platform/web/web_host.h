// WebHost: the game in a web page. It makes a WebGL2 context on the page's
// canvas, gives the scene its page services (browser input, Web Audio, the
// GL renderer with the ES 3.00 shader prelude, device facts) and runs the
// frame loop on the browser's animation frames.
//
// The canvas's drawing buffer follows the canvas's CSS size (the page lays
// it out to fill the window in either orientation) times the screen's pixel
// ratio, capped (CanvasPixels). The page learns of the first frame and of
// the game's readiness through Module.nlOnFirstFrame and the host's
// figures (Figures()) through nl_stats.
//
// What the web entry point does:
//   engine::WebHost host;
//   if (!host.Open()) return 1;
//   engine::SceneServices services = host.Services();
//   services.prefs = ...;
//   static engine::Scene scene(std::move(services));   // lives for the page
//   host.Run(scene);                                   // does not return
#pragma once

#include <string>

#include "platform/log.h"
#include "platform/scene.h"

namespace engine {

class WebInput;

class WebHost {
public:
    explicit WebHost(const char* canvasSelector = "#canvas", Log& log = Log::Default());
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Makes the WebGL2 context; false, logged, when the browser has none.
    bool Open();
    SceneServices Services();

    // Hands the loop to the browser; never returns.
    [[noreturn]] void Run(Scene& scene);
    // One animation frame: canvas size, one scene frame.
    void Frame();

    // What the page reads for its figures: frames drawn, milliseconds from
    // the module's start to the first frame, and the mean time the last 120
    // frames took (the game's work and drawing, not the wait for the display).
    struct Figures {
        long long frames = 0;
        double firstFrameMs = 0;
        double meanFrameMs = 0;
        double meanIntervalMs = 0;
    };
    Figures GetFigures() const;

    // The page was hidden or lost the window's focus (false), or is back:
    // the sound output pauses with it and everything held is let go. The
    // game itself hears of it through its own entry points, which the page
    // calls by name (BrowserBlur, BrowserFocus), so no pause window opens.
    void SetPageFocused(bool focused);
    // A key pressed or let go by the page itself (the phone's back button in
    // the installed app, which the page turns into Escape).
    void PageKey(Key key, bool down);

    static WebHost* Current();

private:
    void UpdateCanvasSize();

    const char* canvas_;
    Log& log_;
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    std::string rendererName_;
    WebInput* input_ = nullptr;  // owned by the scene
    Scene* scene_ = nullptr;
    double cssWidth_ = 0, cssHeight_ = 0;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    double lastFrameMs_ = 0;
    long long frames_ = 0;
    double firstFrameMs_ = 0;
    static constexpr int kWindow = 120;
    double workMs_[kWindow] = {};
    double intervalMs_[kWindow] = {};
};

}  // namespace engine
