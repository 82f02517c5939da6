// Rendering: the CPU-side data the game and the content builders fill in
// (meshes, textures, materials) and the components that put them on screen
// (mesh renderers, cameras, the directional light, particles, trails,
// animations). Backends (the GL renderer, the headless draw-call recorder)
// read these; nothing here talks to a graphics API.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

// Grows whenever CPU data changes, so a backend knows to upload it again.
using DataVersion = std::uint32_t;

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;   // empty: computed by RecalculateNormals
    std::vector<Color> colors;   // empty: white
    std::vector<Vec2> uv0;       // empty: zeros
    std::vector<Vec2> uv1;       // second set (lightmap-like detail, or alternative mapping)
    std::vector<std::uint32_t> indices;  // triangles, clockwise seen from the front
    DataVersion version = 1;

    void MarkChanged() { ++version; }
    // Smooth normals from the triangles (area weighted); then MarkChanged.
    void RecalculateNormals();
    // Axis-aligned bounds of the positions, computed once per version (so
    // change the positions, then call MarkChanged).
    Vec3 BoundsMin() const;
    Vec3 BoundsMax() const;

    // Cache of the bounds for the renderers' culling; not authored.
    struct BoundsCache {
        DataVersion version = 0;
        Vec3 min, max;
    };
    mutable BoundsCache boundsCache;
};

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4, rows bottom to top
    bool repeat = true;              // wrap (else clamp to edge)
    bool smooth = true;              // linear filtering with mipmaps (else nearest)
    DataVersion version = 1;
    void MarkChanged() { ++version; }
};

// How a material is shaded: the shader roles the game asks for.
enum class ShaderRole : std::uint8_t {
    StandardLit,         // diffuse lighting, main texture × colour × vertex colour
    ReflectiveSpecular,  // lit, specular highlight, main texture as a scrolling reflection strip
    Specular,            // lit with a specular highlight, no reflection
    TransparentDiffuse,  // lit, alpha blended
    Unlit,               // colour × texture × vertex colour, opaque
    UnlitTransparent,    // the same, alpha blended (sprites, text, particles, 2D interface)
    Additive,            // the same, added (glows, nitro flames, light flares)
};
inline constexpr int kShaderRoleCount = 7;

// The role's name as written above ("StandardLit", "UnlitTransparent", ...),
// so content and tools can name shaders by text.
std::string_view ShaderRoleName(ShaderRole role);
std::optional<ShaderRole> ShaderRoleFromName(std::string_view name);
// Roles drawn blended after the opaque ones (sorted back to front; they never
// write depth, whatever the material says).
constexpr bool IsBlended(ShaderRole role) {
    return role == ShaderRole::TransparentDiffuse || role == ShaderRole::UnlitTransparent ||
           role == ShaderRole::Additive;
}
constexpr bool IsLit(ShaderRole role) {
    return role == ShaderRole::StandardLit || role == ShaderRole::ReflectiveSpecular ||
           role == ShaderRole::Specular || role == ShaderRole::TransparentDiffuse;
}

struct Material {
    std::string name;
    ShaderRole shader = ShaderRole::StandardLit;
    Color color = Color::White();
    std::shared_ptr<const Texture> mainTexture;
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};
    std::shared_ptr<const Texture> detailTexture;
    // Draw order among transparent things of the same camera (higher later).
    int renderQueue = 0;
    // Culling: false draws both sides.
    bool cullBack = true;
    // Opaque roles only; blended roles never write depth.
    bool depthWrite = true;
    bool receivesFog = true;
    DataVersion version = 1;
    void MarkChanged() { ++version; }
};

// Anything with one tint colour (sprites, text meshes); animations and
// faders change its alpha through this.
class Colorable {
public:
    virtual ~Colorable() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color c) = 0;
};

class MeshRenderer : public Component {
    ENGINE_CLASS(MeshRenderer)
public:
    std::shared_ptr<Mesh> mesh;
    // Whether it drops a blob shadow on the road.
    bool castsBlobShadow = false;
    float blobShadowSize = 1.0f;
    // Drawing order for 2D items: higher depth draws later (on top).
    int sortingOrder = 0;
    // A coarser stand-in drawn instead of `mesh` once the object is so far
    // from a perspective camera that one world unit covers fewer than
    // `farPixelsPerUnit` pixels of the drawn picture's height there (so the
    // switch happens at the same size on any screen, and nearer on a camera
    // drawn at a lower render scale). Null: always `mesh`.
    std::shared_ptr<Mesh> farMesh;
    float farPixelsPerUnit = 0;
    // A still coarser stand-in for further away, drawn once a unit covers
    // fewer than `distantPixelsPerUnit` pixels (set it below
    // farPixelsPerUnit). Null: the far mesh (or `mesh`) stays.
    std::shared_ptr<Mesh> distantMesh;
    float distantPixelsPerUnit = 0;
    // Not drawn at all once a unit covers fewer than this many pixels (0:
    // at any distance): a small part that the coarser meshes of the other
    // parts already show there, like a car's wheels, which its far shell
    // carries as plain tyres.
    float hiddenPixelsPerUnit = 0;
    // The mesh drawn when `drawn` is this renderer's mesh or a stand-in.
    const std::shared_ptr<Mesh>& MeshDrawn(const Mesh* drawn) const {
        if (farMesh && farMesh.get() == drawn) return farMesh;
        if (distantMesh && distantMesh.get() == drawn) return distantMesh;
        return mesh;
    }

    // The material this renderer shares with others (as authored).
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> m) {
        material_ = std::move(m);
        ownsMaterial_ = false;
    }
    // This renderer's own material: copied from the shared one on first use,
    // so that changing it changes no other renderer.
    Material& GetMaterial();
    void SetMaterial(std::shared_ptr<Material> m) {
        material_ = std::move(m);
        ownsMaterial_ = true;
    }
    bool OwnsMaterial() const { return ownsMaterial_; }

private:
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
};

class Camera : public Component {
    ENGINE_CLASS(Camera)
public:
    float fieldOfView = 60;  // vertical, degrees
    // When above 0: on a viewport narrower than this aspect (width over
    // height) the horizontal field of view stays what `fieldOfView` gives at
    // this aspect and the vertical one is derived from it, so an upright
    // screen sees as far to the sides as a wide one. 0 keeps the vertical
    // field whatever the shape.
    float keepWidthAspect = 0;
    // Degrees added to the field of view for the picture only (a kick or a
    // punch of an effect); `fieldOfView` itself stays as the game set it.
    float fieldOfViewOffset = 0;
    // Moves the picture of a perspective camera down by this fraction of its
    // half height (a lens shift: the view direction and the field stay, the
    // frame slides over the scene). 0 frames the view direction in the middle.
    float lensShiftY = 0;
    float nearClip = 0.3f;
    float farClip = 1000;
    bool orthographic = false;
    // Half the view height in world units, for orthographic cameras.
    float orthographicSize = 5;
    // Cameras draw in increasing depth order; later ones draw over earlier ones.
    float depth = 0;
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn; "no_render" never is ...
    bool drawsNoRender = false;               // ... unless this is set
    // Draws nothing, while everything else about it stays (the game keeps
    // reading it): another camera shows the scene in its place.
    bool hidden = false;
    bool clearColor = true;   // else only depth is cleared
    Color backgroundColor = Color::FromBytes(120, 180, 230);
    // Vertex lighting instead of per-pixel lighting (the cheap quality path).
    bool vertexLit = false;
    // Share of the viewport's width and height the picture is drawn at, in
    // (0, 1]. Below 1 the camera draws into a smaller offscreen picture that
    // is then stretched over its viewport: a fill-bound renderer pays about
    // the square of it. Projection, far-mesh switch and screen points stay
    // those of the full viewport. The cheap quality levels use it.
    float renderScale = 1;
    // Viewport as fractions of the screen.
    float viewportX = 0, viewportY = 0, viewportW = 1, viewportH = 1;

    // Width over height of the camera's viewport on the device's screen.
    float Aspect() const;
    // The vertical field of view used for the projection, in degrees:
    // `fieldOfView`, widened on narrow viewports by `keepWidthAspect`.
    float VerticalFieldOfView() const;
    // The same for a given aspect (width over height).
    static float VerticalFieldOfViewFor(float fieldOfView, float keepWidthAspect, float aspect);
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }
    // The viewport in screen pixels (origin lower-left): x, y, width, height.
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    PixelRect PixelViewport() const;
    // Screen pixels (origin lower-left) and the distance in front of the
    // camera along its view axis (negative: behind it).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The world point under a screen position (pixels, origin lower-left) at
    // the distance screen.z in front of the camera along its view axis; a z
    // of 0 or less gives the point on the near plane.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
};

// The one directional light of a scene: shines along its object's forward axis.
class DirectionalLight : public Component {
    ENGINE_CLASS(DirectionalLight)
public:
    Color color = Color::White();
    float intensity = 1.0f;
};

// Scene-wide look: ambient light and distance fog.
struct RenderSettings {
    Color ambientColor = Color::FromBytes(150, 160, 180);
    float ambientIntensity = 1.0f;
    bool fog = true;
    Color fogColor = Color::FromBytes(190, 215, 235);
    float fogStart = 60;
    float fogEnd = 220;
};

// A simple particle emitter: billboards that fly out, fade and shrink.
class ParticleSystem : public Component {
    ENGINE_CLASS(ParticleSystem)
public:
    bool playOnEnable = false;
    bool looping = true;
    float duration = 1.0f;      // seconds of emission for non-looping systems
    float emissionRate = 30;    // particles per second
    float lifetime = 0.5f;      // seconds
    float startSpeed = 2;       // units per second
    Vec3 direction{0, 0, -1};   // local direction of flight
    float spread = 0.3f;        // random deviation, fraction of the speed
    float startSize = 0.4f;
    float endSize = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    bool worldSpace = true;     // particles stay where emitted (else follow the emitter)
    int maxParticles = 128;
    std::shared_ptr<Material> material;  // Additive or UnlitTransparent
    float gravity = 0;          // pull toward the ground, units per second squared (debris falls)
    // Streaks: a particle is drawn stretched along its motion by the way it
    // travels in this many seconds, so fast sparks read as lines; 0 draws
    // round billboards. The motion is taken against `viewVelocity`, the
    // velocity of the eye it is seen from (a chasing camera), since that is
    // the motion a viewer sees.
    float stretch = 0;
    Vec3 viewVelocity{};

    // Starts emitting from the start (a non-looping system emits for
    // `duration` seconds and plays until its last particle has died).
    void Play();
    // Stops emitting; live particles fly on and fade unless cleared.
    void Stop(bool clear = false);
    bool IsPlaying() const { return playing_; }
    void Clear() { particles_.clear(); }
    // Emits this many particles at once, playing or not (up to maxParticles).
    void Emit(int count);

    struct Particle {
        Vec3 position;       // world space, or the emitter's local space when !worldSpace
        Vec3 velocity;
        float age = 0;       // seconds lived
        float lifetime = 1;  // seconds it lives in all; remaining = lifetime - age
        float size = 0.4f;   // size at birth; it shrinks toward endSize / startSize of it
    };
    const std::vector<Particle>& Particles() const { return particles_; }
    // Replaces the live particles (kept up to maxParticles).
    void SetParticles(std::span<const Particle> particles);

    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

private:
    void EmitOne();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitAccumulator_ = 0;
    float playTime_ = 0;
};

// A ribbon left behind a moving object (skid marks).
class TrailRenderer : public Component {
    ENGINE_CLASS(TrailRenderer)
public:
    float time = 2.0f;          // seconds a point stays
    float width = 0.3f;
    float minVertexDistance = 0.2f;
    bool emitting = true;
    Color color = Color(0.1f, 0.1f, 0.1f, 0.6f);
    std::shared_ptr<Material> material;
    // Ribbons lie flat (normal up), as skid marks on the road do.
    bool flat = true;

    void Clear() { points_.clear(); }

    struct Point {
        Vec3 position;
        float age = 0;
    };
    const std::vector<Point>& Points() const { return points_; }

    void OnEnable() override;
    void OnLateFrame() override;

private:
    std::vector<Point> points_;
};

// Authored clips: key frames of the local position, rotation, scale or a
// colour alpha of objects below the animated one, played on scaled time.
struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    struct Key {
        float time;
        Vec3 value;  // position, Euler angles in degrees, scale, or (alpha, 0, 0)
    };
    // Alpha sets the alpha of every Colorable component on the target object.
    enum class Property : std::uint8_t { LocalPosition, LocalEuler, LocalScale, Alpha };
    struct Curve {
        std::string path;  // child path below the animated object; empty: itself
        Property property = Property::LocalPosition;
        std::vector<Key> keys;  // in time order, linear between keys
    };
    std::vector<Curve> curves;
};

class Animation : public Component {
    ENGINE_CLASS(Animation)
public:
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    bool playAutomatically = false;
    // Plays on unscaled time (interface animations that run while paused).
    bool unscaledTime = false;

    // Plays the named clip (or the first one) from its start; false if unknown.
    bool Play(const std::string& clip = {});
    void Stop();
    bool IsPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(const std::string& clip) const { return playing_ && playing_->name == clip; }

    void OnEnable() override;
    void OnLateFrame() override;

private:
    void Apply(float t);
    const AnimationClip* playing_ = nullptr;
    float time_ = 0;
};

}  // namespace engine
