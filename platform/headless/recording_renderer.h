// Recording renderer: the headless twin of the GL renderer. It builds the
// same render queue every frame and keeps a record of the draw calls it
// would make, so tests can check what is drawn, by which camera, and how
// many draw calls a frame costs, without a GPU.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/render_queue.h"
#include "platform/scene.h"

namespace engine {

// One draw call as a backend would issue it.
struct RecordedDraw {
    std::uint32_t pass = 0;  // index of the camera pass
    BatchKind kind = BatchKind::Instanced;
    ShaderRole role = ShaderRole::StandardLit;
    bool blended = false;
    const Mesh* mesh = nullptr;  // instanced draws
    std::uint32_t itemCount = 0;
    std::uint32_t instanceCount = 0;
    std::uint32_t triangleCount = 0;
};

class RecordingRenderer : public FrameRenderer {
public:
    void Render(Scene& scene) override;

    const RenderQueue& Queue() const { return queue_; }
    std::uint64_t FramesRendered() const { return frames_; }
    // The last frame's draw calls, in drawing order.
    std::span<const RecordedDraw> Draws() const { return draws_; }
    std::size_t DrawCallCount() const { return draws_.size(); }
    std::size_t TriangleCount() const;
    // Whether the last frame drew this component (a renderer, particle
    // system or trail), with any camera or with the given one.
    bool Drew(const Component& source) const;
    bool Drew(const Camera& camera, const Component& source) const;
    // How many items of this kind the last frame drew.
    std::size_t ItemCount(DrawItemKind kind) const;

private:
    RenderQueue queue_;
    std::vector<RecordedDraw> draws_;
    std::uint64_t frames_ = 0;
};

}  // namespace engine
