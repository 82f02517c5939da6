// What the 2D interface costs a frame, read from a built render queue: the
// screen area its triangles cover (every pixel a software renderer shades,
// transparent ones included, counted once per layer) split into blended and
// opaque draws, and its draw calls and texture switches. The benchmarks and
// tests read it; nothing at run time does.
#pragma once

#include <cstddef>

namespace engine {

class RenderQueue;
struct CameraPass;

struct UIDrawStats {
    double blendedPixels = 0;  // summed triangle areas, in the viewport's pixels
    double opaquePixels = 0;
    std::size_t drawCalls = 0;
    std::size_t textureSwitches = 0;  // draws whose main texture differs from the draw before
    std::size_t items = 0;
    std::size_t triangles = 0;

    double Pixels() const { return blendedPixels + opaquePixels; }
    UIDrawStats& operator+=(const UIDrawStats& o);
};

// One pass of the queue.
UIDrawStats MeasurePass(const RenderQueue& queue, const CameraPass& pass);
// Every orthographic pass of the queue (the 2D interface's cameras).
UIDrawStats MeasureUIPasses(const RenderQueue& queue);

}  // namespace engine
