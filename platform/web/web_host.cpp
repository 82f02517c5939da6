// WebHost: WebGL2 context, canvas size and the browser's frame loop.
#include "platform/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <GLES3/gl3.h>

#include "platform/gl/gl_renderer.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_helpers.h"
#include "platform/web/web_input.h"

namespace engine {

namespace {

// Connects a scene to the page: creates the WebGL2 context, builds the scene's services and runs
// one scene frame per animation frame. The calls go Open, Services, Run: Open finds the renderer
// name and sizes, Services copies them into the device facts and remembers the input object, and
// Run stores the scene, without which Frame and SetPageFocused do nothing. Each animation frame
// enters through FrameCallback, refreshes the canvas size before the scene runs, then records the
// timings that GetFigures averages. This pointer is the host constructed last, for Current().
WebHost* gHost = nullptr;

void FrameCallback(void* host) { static_cast<WebHost*>(host)->Frame(); }

// The renderer's name: the real GPU where the browser tells it.
EM_JS(char*, nl_gpu_name, (), {
    var canvas = Module.canvas;
    var gl = canvas && canvas.getContext('webgl2');
    var name = 'WebGL2';
    if (gl) {
        var info = gl.getExtension('WEBGL_debug_renderer_info');
        name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
    }
    var size = lengthBytesUTF8(name) + 1;
    var ptr = _malloc(size);
    stringToUTF8(name, ptr, size);
    return ptr;
});

EM_JS(void, nl_first_frame, (double ms), {
    if (Module.nlOnFirstFrame) Module.nlOnFirstFrame(ms);
});

}  // namespace

WebHost::WebHost(const char* canvasSelector, Log& log) : canvas_(canvasSelector), log_(log) { gHost = this; }

WebHost::~WebHost() {
    if (context_) emscripten_webgl_destroy_context(context_);
    // A host constructed later has already replaced the pointer and stays current.
    if (gHost == this) gHost = nullptr;
}

WebHost* WebHost::Current() { return gHost; }

bool WebHost::Open() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_TRUE;
    attrs.antialias = EM_FALSE;  // phones: fill rate goes to the picture, not to edges
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context_ = emscripten_webgl_create_context(canvas_, &attrs);
    // Failure comes back as zero or a negative error code. It is reset to 0 below because the
    // destructor destroys the context for any non-zero value.
    if (context_ <= 0) {
        log_.Error("window: this browser has no WebGL2 (error " + std::to_string(context_) + ")");
        context_ = 0;
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    // The name arrives in a buffer from _malloc that the caller owns, so it is copied into
    // rendererName_ and then freed.
    char* name = nl_gpu_name();
    rendererName_ = name;
    free(name);
    UpdateCanvasSize();
    log_.Info("window: " + std::to_string(pixelWidth_) + "x" + std::to_string(pixelHeight_) + " on " + rendererName_);
    return true;
}

SceneServices WebHost::Services() {
    SceneServices services;
    services.audio = std::make_unique<WebAudio>(log_);
    auto input = std::make_unique<WebInput>(canvas_);
    // Ownership moves into the services below; this plain pointer stays behind for size changes,
    // page keys and focus loss, and is valid only while the input object lives.
    input_ = input.get();
    input_->SetCanvasSize(cssWidth_, cssHeight_, pixelWidth_, pixelHeight_);
    services.input = std::move(input);
    GlRendererOptions gl;
    gl.gles = true;
    services.renderer = CreateGlRenderer(gl);
    services.device.graphicsDeviceName = rendererName_;
    services.device.screenWidth = pixelWidth_;
    services.device.screenHeight = pixelHeight_;
    return services;
}

void WebHost::UpdateCanvasSize() {
    double w = 0, h = 0;
    if (emscripten_get_element_css_size(canvas_, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return;
    const CanvasSize size = CanvasPixels(w, h, emscripten_get_device_pixel_ratio());
    // Setting a canvas's size clears its drawing buffer, even to the same numbers, so an unchanged
    // size must stop here.
    if (w == cssWidth_ && h == cssHeight_ && size.width == pixelWidth_ && size.height == pixelHeight_) return;
    cssWidth_ = w;
    cssHeight_ = h;
    pixelWidth_ = size.width;
    pixelHeight_ = size.height;
    emscripten_set_canvas_element_size(canvas_, pixelWidth_, pixelHeight_);
    if (input_) input_->SetCanvasSize(cssWidth_, cssHeight_, pixelWidth_, pixelHeight_);
    if (scene_) {
        scene_->GetDevice().screenWidth = pixelWidth_;
        scene_->GetDevice().screenHeight = pixelHeight_;
    }
}

void WebHost::Run(Scene& scene) {
    scene_ = &scene;
    // The scene's screen is the canvas's, whatever the services said.
    cssWidth_ = 0;
    // The zeroed width differs from that of any canvas with some width, so the unchanged-size
    // check does not return early and the sizes reach the scene just stored.
    UpdateCanvasSize();
    lastFrameMs_ = 0;
    // A rate of 0 means the browser's animation frames, and EM_TRUE leaves this function by a
    // thrown JavaScript exception, so the line after it is not reached.
    emscripten_set_main_loop_arg(FrameCallback, this, 0, EM_TRUE);
    __builtin_unreachable();
}

void WebHost::Frame() {
    if (!scene_) return;
    const double start = emscripten_get_now();
    // The first frame has no predecessor: count it as one display frame.
    const double interval = lastFrameMs_ > 0 ? start - lastFrameMs_ : 1000.0 / 60.0;
    lastFrameMs_ = start;
    UpdateCanvasSize();
    scene_->RunFrame(interval / 1000.0);
    const double work = emscripten_get_now() - start;
    // A ring of the last kWindow frames: frame 120 overwrites slot 0. Both arrays use the same
    // slot, so the count goes up only after both writes.
    workMs_[frames_ % kWindow] = work;
    intervalMs_[frames_ % kWindow] = interval;
    ++frames_;
    if (frames_ == 1) {
        firstFrameMs_ = emscripten_get_now();
        nl_first_frame(firstFrameMs_);
    }
}

void WebHost::SetPageFocused(bool focused) {
    if (!scene_) return;
    scene_->Audio().SetPaused(!focused);
    if (!focused && input_) input_->Reset();
}

// Shares the holder count of the browser's key events, so each press needs its own release or the
// key stays held.
void WebHost::PageKey(Key key, bool down) {
    if (input_ && key != Key::Unknown) input_->QueueKey(key, down);
}

WebHost::Figures WebHost::GetFigures() const {
    Figures f;
    f.frames = frames_;
    f.firstFrameMs = firstFrameMs_;
    // Until the ring is full only the first frames_ slots hold data. With no frames yet the loop
    // is skipped, so nothing is divided by zero and the means stay 0.
    const int n = frames_ < kWindow ? static_cast<int>(frames_) : kWindow;
    for (int i = 0; i < n; ++i) {
        f.meanFrameMs += workMs_[i] / n;
        f.meanIntervalMs += intervalMs_[i] / n;
    }
    return f;
}

}  // namespace engine
