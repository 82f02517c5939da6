// The OpenGL renderer: draws the scene's cameras with OpenGL 3.3 core on the
// desktop (functions loaded through libepoxy) or OpenGL ES 3.0 / WebGL2 on
// the web, from one set of GLSL ES 3.00 shaders with a version prelude.
// It draws into the current context: its default framebuffer or a given
// framebuffer object. The window host creates the context and calls it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace engine {

struct GlRendererOptions {
    // Framebuffer object to draw into; 0 is the context's default framebuffer.
    unsigned framebuffer = 0;
    // OpenGL ES 3.0 / WebGL2 shader prelude instead of desktop GL 3.3 core.
    bool gles = false;
};

// What the last frame cost.
struct GlFrameStats {
    std::size_t drawCalls = 0;
    std::size_t triangles = 0;
    std::size_t items = 0;
    std::size_t cameras = 0;
    // Size of the offscreen picture a scaled camera drew into (0 when every
    // camera drew at its viewport's size).
    int scaledWidth = 0, scaledHeight = 0;
};

class GlRenderer : public FrameRenderer {
public:
    // Draws every camera of the scene into the framebuffer, in depth order.
    void Render(Scene& scene) override = 0;
    virtual void SetFramebuffer(unsigned framebuffer) = 0;
    // Pixels of the target framebuffer, RGBA rows from bottom to top; false
    // if the rectangle is empty or GL reports an error.
    virtual bool ReadPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) = 0;
    // The GL renderer string, for the device's graphics device name.
    virtual std::string DeviceName() const = 0;
    virtual const GlFrameStats& LastFrame() const = 0;
    // Whether shaders compiled and the context was usable; the log says why not.
    virtual bool Ready() const = 0;
};

// Needs a current GL 3.3 core (or ES 3.0) context. Shader problems are
// written to the scene's log at the first frame.
std::unique_ptr<GlRenderer> CreateGlRenderer(GlRendererOptions options = {});

// Reads the whole width × height of the renderer's framebuffer and writes it
// to a PNG file.
bool SaveScreenshot(GlRenderer& renderer, int width, int height, const std::string& path);

}  // namespace engine
