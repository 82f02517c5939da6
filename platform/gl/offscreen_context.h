// Offscreen GL context: an OpenGL 3.3 core context through EGL with no
// window and no X server (Mesa's surfaceless platform, or a pbuffer), with
// a framebuffer object of a fixed size to draw into. Tests, benchmarks and
// screenshots of the headless game use it.
#pragma once

#include <memory>
#include <string>

namespace engine {

class OffscreenGlContext {
public:
    // Creates and makes current a context with a width × height colour and
    // depth framebuffer; null (with the reason in `error`) if the machine
    // has no usable EGL.
    static std::unique_ptr<OffscreenGlContext> Create(int width, int height, std::string* error = nullptr);
    ~OffscreenGlContext();
    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

    void MakeCurrent();
    // The framebuffer object to give the renderer.
    unsigned Framebuffer() const { return framebuffer_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The GL renderer string ("llvmpipe (LLVM ...)" on Mesa's software path).
    std::string RendererName() const;
    // Waits until the GPU (or the software rasteriser) has finished.
    void Finish();

private:
    OffscreenGlContext() = default;
    struct Egl;
    std::unique_ptr<Egl> egl_;
    unsigned framebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
