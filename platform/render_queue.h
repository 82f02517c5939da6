// Render queue: what a frame draws, worked out without any graphics API.
// It walks the scene's cameras in depth order, collects the visible items of
// each (mesh renderers, blob shadows, particles, trails), sorts them (opaque
// front to back, then shadows, then blended back to front) and groups them
// into batches, so that a run frame needs a bounded number of draw calls
// however much traffic is on the road:
//   - items that share a draw state (shader role, textures, culling, depth
//     writes, fog) and a mesh become one instanced draw; colour, texture
//     offset and the model matrix travel per instance;
//   - small meshes that appear alone in a state are merged on the CPU into
//     the frame's dynamic vertex buffer, one draw per state;
//   - particles, trails and blob shadows are built into the same buffer, one
//     draw per run of a state;
//   - on an orthographic (2D) camera, a blended item moves back beside the
//     last earlier item of its draw state when nothing drawn between them
//     overlaps it on screen, so the sprites of one atlas and the texts of
//     one glyph page share draws without any pixel changing.
// Backends (GL, the headless recorder) consume the passes and batches. All
// storage is reused from frame to frame: no heap allocation once warmed up.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace engine {

class Scene;
class ParticleSystem;
class TrailRenderer;

// A vertex of the geometry the queue builds each frame, in world space.
struct DynamicVertex {
    Vec3 position;
    Vec3 normal;
    Color color;  // material colour × vertex colour (× the item's fade)
    Vec2 uv0;     // main texture scale and offset already applied
    Vec2 uv1;
};

// Per-instance values of an instanced draw.
struct InstanceData {
    Vec4 modelRow0, modelRow1, modelRow2;     // affine model matrix, by rows
    Vec4 normalRow0, normalRow1, normalRow2;  // inverse transpose of its 3×3 part (w unused)
    Color color;                              // the material colour
    Vec4 uvScaleOffset;                       // main texture scale (x, y) and offset (z, w)
};

// Everything that forces a separate draw call: what the shader, the bound
// textures and the fixed-function state need.
struct DrawState {
    ShaderRole role = ShaderRole::StandardLit;
    const Texture* mainTexture = nullptr;    // null: plain white
    const Texture* detailTexture = nullptr;  // null: plain white
    bool cullBack = true;
    bool depthWrite = true;
    bool fog = true;
    // A material of this state; backends read the textures' owners from it.
    const Material* material = nullptr;

    bool SameAs(const DrawState& o) const {
        return role == o.role && mainTexture == o.mainTexture && detailTexture == o.detailTexture &&
               cullBack == o.cullBack && depthWrite == o.depthWrite && fog == o.fog;
    }
};

enum class DrawItemKind : std::uint8_t { Mesh, BlobShadow, Particles, Trail };

// One visible thing of one camera.
struct DrawItem {
    DrawItemKind kind = DrawItemKind::Mesh;
    const Component* source = nullptr;  // the renderer, particle system or trail
    const Mesh* mesh = nullptr;         // Mesh items
    const Material* material = nullptr;
    const Mat4* model = nullptr;        // Mesh items: the object's world matrix
    std::uint16_t state = 0;            // index into States()
    bool blended = false;
    bool mirrored = false;              // the model matrix flips handedness
    int renderQueue = 0;
    int sortingOrder = 0;
    float depth = 0;                    // along the camera's view axis
    std::uint32_t sequence = 0;         // collection order, the last tie-break
};

enum class BatchKind : std::uint8_t {
    Instanced,  // one mesh, Instances()[firstInstance .. + instanceCount]
    Dynamic,    // DynamicIndices()[firstIndex .. + indexCount] of the frame's buffer
};

// One draw call.
struct DrawBatch {
    BatchKind kind = BatchKind::Instanced;
    std::uint16_t state = 0;
    bool blended = false;
    bool mirrored = false;                  // instanced: front faces are the other winding
    const MeshRenderer* renderer = nullptr; // instanced: owner of the mesh (first item)
    const Mesh* mesh = nullptr;
    std::uint32_t firstInstance = 0, instanceCount = 0;
    std::uint32_t firstIndex = 0, indexCount = 0;
    std::uint32_t itemCount = 0;            // items it draws
    int renderQueue = 0;
    float depth = 0;                        // nearest item, for the front-to-back order
};

// One camera's share of the frame.
struct CameraPass {
    const Camera* camera = nullptr;
    Mat4 view, projection, viewProjection;
    Vec3 eye;
    Vec3 right, up, forward;  // the camera's axes in the world
    Camera::PixelRect viewport;
    // Size of the picture the pass draws (origin 0, 0): the viewport's own
    // size, or smaller by the camera's render scale, then stretched over
    // the viewport.
    Camera::PixelRect drawSize;
    bool clearColor = true;
    Color backgroundColor;
    bool vertexLit = false;
    std::uint32_t firstItem = 0, itemCount = 0;    // into Items()
    std::uint32_t firstBatch = 0, batchCount = 0;  // into Batches()
};

// The scene's light and fog for the frame, intensities applied.
struct FrameLighting {
    Color ambient;             // ambient colour × intensity
    bool hasLight = false;
    Vec3 lightDirection{0, -1, 0};  // the way the light travels
    Color lightColor;          // colour × intensity
    bool fog = false;
    Color fogColor;
    float fogStart = 0, fogEnd = 1;
};

// The size a viewport is drawn at for a render scale: each side scaled and
// rounded to the nearest pixel, at least one pixel; a scale of 1 or more (or
// not a number) and an empty viewport keep the viewport's size.
Camera::PixelRect ScaledDrawSize(const Camera::PixelRect& viewport, float renderScale);

// The mesh a renderer draws `depth` units in front of a perspective camera
// whose focal length is `focalPixels` pixels (0: an orthographic view, which
// always draws the full mesh): its distant, far or full mesh by how many
// pixels a unit covers there, or none where it is hidden.
const Mesh* MeshAtDistance(const MeshRenderer& renderer, float depth, float focalPixels);

class RenderQueue {
public:
    // Meshes up to this many vertices are merged on the CPU when they are the
    // only user of their mesh in a state; bigger or repeated ones are instanced.
    static constexpr std::size_t kMergeMaxVertices = 512;
    // Where blob shadows lie: just above the road surface at y = 0.
    static constexpr float kBlobShadowHeight = 0.02f;

    RenderQueue();

    // Works out the whole frame for the scene's current state.
    void Build(Scene& scene);

    std::span<const CameraPass> Passes() const { return passes_; }
    std::span<const DrawItem> Items() const { return items_; }
    std::span<const DrawBatch> Batches() const { return batches_; }
    std::span<const DrawState> States() const { return states_; }
    std::span<const InstanceData> Instances() const { return instances_; }
    std::span<const DynamicVertex> DynamicVertices() const { return vertices_; }
    std::span<const std::uint32_t> DynamicIndices() const { return indices_; }
    const FrameLighting& Lighting() const { return lighting_; }

    // The built-in look of blob shadows and of particles without a material.
    const std::shared_ptr<Material>& BlobShadowMaterial() const { return shadowMaterial_; }
    const std::shared_ptr<Material>& DefaultParticleMaterial() const { return particleMaterial_; }
    const std::shared_ptr<Material>& DefaultTrailMaterial() const { return trailMaterial_; }

private:
    void CollectComponents(Scene& scene);
    void BuildPass(const Camera& camera, int noRenderLayer);
    std::uint16_t StateFor(const Material& material, bool forceNoCull);
    void BatchOpaque(std::size_t first, std::size_t last);
    void BatchShadows(const CameraPass& pass, std::size_t first, std::size_t last);
    void BatchBlended(const CameraPass& pass, std::size_t first, std::size_t last);
    void GroupApart2D(const CameraPass& pass, std::size_t first, std::size_t last);
    void AppendInstance(const DrawItem& item);
    void AppendMerged(const DrawItem& item);
    void AppendShadow(const DrawItem& item);
    void AppendParticles(const CameraPass& pass, const DrawItem& item);
    void AppendTrail(const CameraPass& pass, const DrawItem& item);
    void AppendGenerated(const CameraPass& pass, const DrawItem& item);

    std::shared_ptr<Texture> shadowTexture_;
    std::shared_ptr<Texture> particleTexture_;
    std::shared_ptr<Material> shadowMaterial_;
    std::shared_ptr<Material> particleMaterial_;
    std::shared_ptr<Material> trailMaterial_;

    // Gathered once per frame from the scene's components.
    std::vector<const Camera*> cameras_;
    std::vector<const MeshRenderer*> renderers_;
    std::vector<const ParticleSystem*> particleSystems_;
    std::vector<const TrailRenderer*> trails_;

    std::vector<CameraPass> passes_;
    std::vector<DrawItem> items_;
    std::vector<DrawBatch> batches_;
    std::vector<DrawState> states_;
    std::vector<InstanceData> instances_;
    std::vector<DynamicVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Vec4> screenBoxes_;  // GroupApart2D's items on screen (min x, min y, max x, max y)
    FrameLighting lighting_;
};

}  // namespace engine
