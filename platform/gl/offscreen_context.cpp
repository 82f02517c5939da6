// Offscreen GL context through EGL: Mesa's surfaceless platform first (no
// display server at all), then the default display with a tiny pbuffer.
#include "platform/gl/offscreen_context.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstring>

namespace engine {

// The handles start as EGL's "none" values, which lets the destructor tell how far Create got and
// release only what exists. The surface stays EGL_NO_SURFACE for the whole life of a surfaceless
// context.
struct OffscreenGlContext::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
};

namespace {

// Matches whole names in a space-separated list, so looking for "EGL_EXT_platform" does not hit
// "EGL_EXT_platform_base". A partial hit is skipped and the search goes on behind it. The name
// must not be empty, as its length is the step of the scan.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// Returns an initialised display or EGL_NO_DISPLAY, and tells through surfaceless which route
// worked; Create picks the config and decides on a pbuffer from that flag.
EGLDisplay OpenDisplay(bool& surfaceless) {
    // Asking without a display gives the client extensions, which are known before any display is
    // opened. EGL versions lacking this query return null, which HasExtension treats as an empty
    // list.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) {
            surfaceless = true;
            return d;
        }
    }
    // Also reached when the surfaceless platform is listed but fails to initialise.
    surfaceless = false;
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
}

}  // namespace

// Every handle is stored in ctx as soon as it is made, so an early return through fail destroys
// ctx and its destructor frees the partial work. On success the new context is current on the
// calling thread with its framebuffer bound; error is written only on failure.
std::unique_ptr<OffscreenGlContext> OffscreenGlContext::Create(int width, int height, std::string* error) {
    auto fail = [&](const char* why) -> std::unique_ptr<OffscreenGlContext> {
        if (error) *error = why;
        return nullptr;
    };
    if (width <= 0 || height <= 0) return fail("the framebuffer size must be positive");

    std::unique_ptr<OffscreenGlContext> ctx(new OffscreenGlContext());
    ctx->egl_ = std::make_unique<Egl>();
    Egl& egl = *ctx->egl_;
    bool surfaceless = false;
    egl.display = OpenDisplay(surfaceless);
    if (egl.display == EGL_NO_DISPLAY) return fail("no EGL display (neither surfaceless nor default)");
    // The bound API is per-thread state that eglCreateContext reads, and its default is OpenGL ES,
    // so this has to come before the context is created.
    if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL cannot bind the desktop OpenGL API");

    // EGL_SURFACE_TYPE is spelled out even when it is 0, because leaving it out means
    // EGL_WINDOW_BIT, which would demand window support. No depth size is asked for, as depth
    // lives in a renderbuffer of the framebuffer object.
    const EGLint configAttributes[] = {
        EGL_SURFACE_TYPE, surfaceless ? 0 : EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_NONE,
    };
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig can succeed with zero matches, so the count is checked too.
    if (!eglChooseConfig(egl.display, configAttributes, &config, 1, &configCount) || configCount < 1)
        return fail("no EGL configuration for desktop OpenGL");

    const EGLint contextAttributes[] = {
        EGL_CONTEXT_MAJOR_VERSION, 3,
        EGL_CONTEXT_MINOR_VERSION, 3,
        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
        EGL_NONE,
    };
    egl.context = eglCreateContext(egl.display, config, EGL_NO_CONTEXT, contextAttributes);
    if (egl.context == EGL_NO_CONTEXT) return fail("EGL could not create an OpenGL 3.3 core context");

    // The pbuffer exists only so that the context can be made current; pictures go to the
    // framebuffer object, so 1 × 1 is enough whatever size was asked for.
    if (!surfaceless) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        egl.surface = eglCreatePbufferSurface(egl.display, config, pbufferAttributes);
        if (egl.surface == EGL_NO_SURFACE) return fail("EGL could not create a pbuffer");
    }
    // GL calls need a current context, so the framebuffer set-up below must stay after this.
    if (!eglMakeCurrent(egl.display, egl.surface, egl.surface, egl.context))
        return fail("EGL could not make the context current");

    // The drawing target: colour and depth renderbuffers of the asked size.
    ctx->width_ = width;
    ctx->height_ = height;
    GLuint fbo = 0, color = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // Stored before the completeness check, so that a failure there still lets the destructor
    // delete all three objects.
    ctx->framebuffer_ = fbo;
    ctx->colorBuffer_ = color;
    ctx->depthBuffer_ = depth;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return fail("the offscreen framebuffer is incomplete");
    return ctx;
}

// Leaves the thread with no current context, even if another one was current before; call
// MakeCurrent on that one before using GL again.
OffscreenGlContext::~OffscreenGlContext() {
    if (!egl_ || egl_->display == EGL_NO_DISPLAY) return;
    if (egl_->context != EGL_NO_CONTEXT) {
        // GL object names belong to a context, so this one must be current or the deletes would
        // hit objects of another.
        eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context);
        if (framebuffer_) {
            GLuint fbo = framebuffer_, color = colorBuffer_, depth = depthBuffer_;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &fbo);
            glDeleteRenderbuffers(1, &color);
            glDeleteRenderbuffers(1, &depth);
        }
        // A context that is still current is only marked for deletion, so it is released first.
        eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(egl_->display, egl_->context);
    }
    if (egl_->surface != EGL_NO_SURFACE) eglDestroySurface(egl_->display, egl_->surface);
    // The display stays initialised: EGL displays are shared by the process,
    // and another context may still use it.
}

// Rebinds the framebuffer as well, since code that used this context before may have left another
// one bound.
void OffscreenGlContext::MakeCurrent() {
    eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

// Describes whichever context is current, so this one should be; a null answer from GL becomes an
// empty string.
std::string OffscreenGlContext::RendererName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

// Blocks until the current context's GL commands have completed.
void OffscreenGlContext::Finish() { glFinish(); }

}  // namespace engine
