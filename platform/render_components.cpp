// Rendering components: mesh helpers, material copy-on-write, camera
// matrices and projections, and the behaviour of particles, trails and
// animations. Nothing here talks to a graphics API.
#include <algorithm>
#include <cmath>

#include "platform/render.h"
#include "platform/scene.h"

namespace engine {

// ---- Shader roles ----

namespace {
// Indexed by the numeric value of ShaderRole, so the order here has to match the enum's; a new
// role needs its name at the same position. Both lookups below read this table.
constexpr std::string_view kRoleNames[kShaderRoleCount] = {
    "StandardLit", "ReflectiveSpecular", "Specular", "TransparentDiffuse", "Unlit", "UnlitTransparent", "Additive",
};
}  // namespace

// A role outside the table gives an empty view. A negative value turns into a huge size_t in the
// cast and fails the same range test.
std::string_view ShaderRoleName(ShaderRole role) {
    auto index = static_cast<std::size_t>(role);
    return index < std::size(kRoleNames) ? kRoleNames[index] : std::string_view{};
}

// The match is exact and case-sensitive; an unknown name gives nullopt rather than a default role.
std::optional<ShaderRole> ShaderRoleFromName(std::string_view name) {
    for (int i = 0; i < kShaderRoleCount; ++i)
        if (kRoleNames[i] == name) return static_cast<ShaderRole>(i);
    return std::nullopt;
}

// ---- Mesh ----

void Mesh::RecalculateNormals() {
    // Resizes the normals to one per position, all zero, so the loop can add face normals into
    // them. AppendMerged uses mesh normals only when the two counts are equal.
    normals.assign(positions.size(), Vec3{});
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triangle with an index past the positions is skipped whole, so none of its corners is
        // read or written out of bounds.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Clockwise triangles seen from the front in a left-handed world: the
        // front normal is (b - a) x (c - a). Its length is twice the area,
        // which weights big faces more, as it should.
        Vec3 n = (positions[b] - positions[a]).Cross(positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        // The sum may be zero where no triangle uses the vertex or where its faces cancel out;
        // such a vertex points up instead of having no direction.
        n = n.Normalized();
        if (n.LengthSquared() == 0) n = Vec3::Up();
    }
    MarkChanged();
}

// Recomputes the box only when the mesh version differs from the cached one. Code that edits
// positions without changing the version keeps getting the old box, which would then be used for
// culling and shadow size.
static void UpdateBounds(const Mesh& mesh) {
    Mesh::BoundsCache& cache = mesh.boundsCache;
    if (cache.version == mesh.version) return;
    cache.version = mesh.version;
    if (mesh.positions.empty()) {
        // An empty mesh gets a zero-size box at the origin, since there is no first position to
        // start from.
        cache.min = cache.max = Vec3{};
        return;
    }
    Vec3 lo = mesh.positions[0], hi = mesh.positions[0];
    for (const Vec3& p : mesh.positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    cache.min = lo;
    cache.max = hi;
}

Vec3 Mesh::BoundsMin() const {
    UpdateBounds(*this);
    return boundsCache.min;
}

Vec3 Mesh::BoundsMax() const {
    UpdateBounds(*this);
    return boundsCache.max;
}

// ---- MeshRenderer ----

const ClassInfo& MeshRenderer::StaticClass() {
    // Built once, on the first call, and shared by later calls; the lambda lists the members that
    // can be reached by name.
    static const ClassInfo info = DescribeClass<MeshRenderer, Component>("MeshRenderer", [](auto& c) {
        c.Field("castsBlobShadow", &MeshRenderer::castsBlobShadow);
        c.Field("sortingOrder", &MeshRenderer::sortingOrder);
    });
    return info;
}

// Copy-on-write access. The first call clones the shared material, or makes a default one if there
// is none, and later calls return that same copy. Code that only reads should use SharedMaterial,
// as the render queue does, because calling this one splits the renderer from the shared material
// for good.
Material& MeshRenderer::GetMaterial() {
    if (!ownsMaterial_) {
        // The first change of a renderer's material copies the shared one,
        // so pooled cars can each get their own paint.
        material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        material_->MarkChanged();
        ownsMaterial_ = true;
    } else if (!material_) {
        // The renderer owns its material but the pointer is empty, so a default one is made to
        // keep the dereference below valid.
        material_ = std::make_shared<Material>();
    }
    return *material_;
}

// ---- Camera ----

const ClassInfo& Camera::StaticClass() {
    static const ClassInfo info = DescribeClass<Camera, Component>("Camera", [](auto& c) {
        c.Field("fieldOfView", &Camera::fieldOfView);
        c.Field("depth", &Camera::depth);
        c.Field("orthographic", &Camera::orthographic);
        c.Field("vertexLit", &Camera::vertexLit);
        c.Field("renderScale", &Camera::renderScale);
    });
    return info;
}

// Turns the viewport fractions into pixels, rounded to nearest: half of a 1125-pixel width is
// 562.5 and becomes 563. Width and height are at least 1, because ScreenToWorldPoint divides by
// them.
Camera::PixelRect Camera::PixelViewport() const {
    const Device& device = GetScene().GetDevice();
    PixelRect r;
    r.x = static_cast<int>(std::lround(viewportX * device.screenWidth));
    r.y = static_cast<int>(std::lround(viewportY * device.screenHeight));
    r.width = std::max(1, static_cast<int>(std::lround(viewportW * device.screenWidth)));
    r.height = std::max(1, static_cast<int>(std::lround(viewportH * device.screenHeight)));
    return r;
}

// Works from the unrounded sizes, so the result can differ slightly from the ratio of
// PixelViewport. An empty viewport or screen gives 1 instead of a division by zero.
float Camera::Aspect() const {
    const Device& device = GetScene().GetDevice();
    float w = viewportW * static_cast<float>(device.screenWidth);
    float h = viewportH * static_cast<float>(device.screenHeight);
    return (w > 0 && h > 0) ? w / h : 1.0f;
}

// On views narrower than keepWidthAspect the vertical angle is widened so that the horizontal
// extent stays what it was at that aspect. With fov 60, keepWidthAspect 1.5 and aspect 0.75, the
// half width is tan(30°) × 1.5 = 0.866, and 2 × atan(0.866 / 0.75) gives about 98.2 degrees. A
// keepWidthAspect of zero or less turns this off.
float Camera::VerticalFieldOfViewFor(float fov, float keepWidthAspect, float aspect) {
    if (keepWidthAspect <= 0 || aspect <= 0 || aspect >= keepWidthAspect) return fov;
    const float halfWidth = std::tan(fov * kDegToRad * 0.5f) * keepWidthAspect;
    return 2.0f * std::atan(halfWidth / aspect) / kDegToRad;
}

float Camera::VerticalFieldOfView() const {
    return VerticalFieldOfViewFor(fieldOfView + fieldOfViewOffset, keepWidthAspect, Aspect());
}

// Only position and rotation go in, so a scale on the camera's transform does not stretch the
// picture. ScreenToWorldPoint relies on the same two values.
Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    return Mat4::View(t.Position(), t.Rotation());
}

Mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    // orthographicSize is half the view's height. This branch returns before the lens shift, which
    // is why ScreenToWorldPoint undoes the shift for perspective cameras only.
    if (orthographic)
        return Mat4::Orthographic(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize,
                                  orthographicSize, nearClip, farClip);
    Mat4 projection = Mat4::Perspective(VerticalFieldOfViewFor(fieldOfView + fieldOfViewOffset, keepWidthAspect, aspect),
                                        aspect, nearClip, farClip);
    // Clip y minus lensShiftY times clip w: every point's screen y drops by
    // the shift (w is the depth in front of the camera).
    projection.m[2][1] -= lensShiftY * projection.m[2][3];
    return projection;
}

// Projects to clip space, divides by w and maps -1..1 onto the viewport, with y growing upwards.
// For a viewport at x 100 and 800 wide, an NDC x of 0.5 lands at 100 + 0.75 × 800 = 700.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& t = GetTransform();
    Vec4 clip = ViewProjectionMatrix() * Vec4{world.x, world.y, world.z, 1};
    float w = clip.w;
    if (std::fabs(w) < 1e-12f) w = 1e-12f;
    PixelRect vp = PixelViewport();
    float sx = vp.x + (clip.x / w * 0.5f + 0.5f) * vp.width;
    float sy = vp.y + (clip.y / w * 0.5f + 0.5f) * vp.height;
    // Depth is measured along the view axis, not as straight distance, and is negative behind the
    // camera. Callers should test its sign before using x and y of a perspective view.
    float depth = (world - t.Position()).Dot(t.Forward());
    return {sx, sy, depth};
}

// The reverse of WorldToScreenPoint for points in front of the camera: screen.z is the same depth
// along the view axis.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Transform& t = GetTransform();
    PixelRect vp = PixelViewport();
    float ndcX = (screen.x - vp.x) / vp.width * 2.0f - 1.0f;
    float ndcY = (screen.y - vp.y) / vp.height * 2.0f - 1.0f;
    // ProjectionMatrix lowered every y by lensShiftY after the divide, so it is added back before
    // scaling.
    if (!orthographic) ndcY += lensShiftY;
    // A depth of zero or less is replaced by the near plane distance.
    float distance = screen.z > 0 ? screen.z : nearClip;
    // In the camera's own frame (+z forward) the point at view depth d under
    // NDC (x, y) is (x * halfWidth(d), y * halfHeight(d), d).
    float halfH, halfW;
    if (orthographic) {
        halfH = orthographicSize;
    } else {
        // The half height grows with depth: at 60 degrees and depth 10 it is 10 × tan(30°), about
        // 5.77 units.
        halfH = distance * std::tan(VerticalFieldOfView() * kDegToRad * 0.5f);
    }
    halfW = halfH * Aspect();
    Vec3 local{ndcX * halfW, ndcY * halfH, distance};
    return t.Position() + t.Rotation() * local;
}

// ---- DirectionalLight ----

const ClassInfo& DirectionalLight::StaticClass() {
    static const ClassInfo info = DescribeClass<DirectionalLight, Component>("DirectionalLight", [](auto& c) {
        c.Field("intensity", &DirectionalLight::intensity);
    });
    return info;
}

// ---- ParticleSystem ----

const ClassInfo& ParticleSystem::StaticClass() {
    static const ClassInfo info = DescribeClass<ParticleSystem, Component>("ParticleSystem", [](auto& c) {
        c.Operation("Play", &ParticleSystem::Play);
        c.Field("isPlaying", std::function<FieldValue(const ParticleSystem&)>(
                                 [](const ParticleSystem& p) { return FieldValue(p.IsPlaying()); }));
        c.Field("particleCount", std::function<FieldValue(const ParticleSystem&)>([](const ParticleSystem& p) {
                    return FieldValue(static_cast<std::int64_t>(p.Particles().size()));
                }));
    });
    return info;
}

// Restarts the emission clock but leaves live particles flying. Room for maxParticles is reserved
// here so that emission during frames need not reallocate.
void ParticleSystem::Play() {
    playing_ = true;
    playTime_ = 0;
    emitAccumulator_ = 0;
    if (particles_.capacity() < static_cast<std::size_t>(std::max(0, maxParticles)))
        particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
}

// Without clear, live particles still age and move until they die, because OnLateFrame updates
// them before it looks at playing_.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitAccumulator_ = 0;
    if (clear) particles_.clear();
}

void ParticleSystem::EmitOne() {
    // At the cap the new particle is dropped; no older one is replaced.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Random& random = GetScene().GetRandom();
    Vec3 dir = direction.Normalized();
    if (dir.LengthSquared() == 0) dir = Vec3::Forward();
    // Braced initialisation evaluates left to right, so x, y and z take their random numbers in a
    // fixed order.
    Vec3 jitter{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    // The sum is not normalised again, so spread varies the speed as well as the direction: with
    // direction (0, 0, 1) and spread 0.5, z runs from 0.5 to 1.5 times startSpeed.
    Vec3 velocityLocal = (dir + jitter * spread) * startSpeed;
    Particle p;
    p.lifetime = lifetime;
    p.size = startSize;
    // World-space particles stay behind when the emitter moves. Local ones start at its origin and
    // are carried along by its matrix in AppendParticles.
    if (worldSpace) {
        const Transform& t = GetTransform();
        p.position = t.Position();
        p.velocity = t.TransformDirection(velocityLocal);
    } else {
        p.position = Vec3{};
        p.velocity = velocityLocal;
    }
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    std::size_t n = std::min(particles.size(), static_cast<std::size_t>(std::max(0, maxParticles)));
    particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    // A pooled object comes back without the flames of its last life.
    Stop(true);
}

void ParticleSystem::OnLateFrame() {
    const float dt = GetScene().GetTime().DeltaTime();
    // Age and move the live ones; drop the dead, keeping the order of birth.
    std::size_t kept = 0;
    // Compacts in place: kept never runs ahead of i, so no particle is overwritten before it has
    // been read.
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        // Velocity changes before position, so gravity already acts on this frame's step.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    if (!playing_) return;
    bool emitting = looping || playTime_ < duration;
    if (emitting) {
        float span = dt;
        // Cuts the last step of a one-shot effect at its duration: with duration 1, playTime_ 0.95
        // and dt 0.1, only 0.05 seconds emit.
        if (!looping) span = std::min(dt, duration - playTime_);
        emitAccumulator_ += emissionRate * span;
        // The fraction carries over to the next frame. At 30 per second and 60 frames per second
        // each frame adds 0.5, so one particle appears every second frame.
        int count = static_cast<int>(emitAccumulator_);
        emitAccumulator_ -= static_cast<float>(count);
        Emit(count);
    }
    playTime_ += dt;
    // A one-shot effect counts as playing until its last particle has died, not just until
    // emission ends.
    if (!looping && playTime_ >= duration && particles_.empty()) playing_ = false;
}

// ---- TrailRenderer ----

const ClassInfo& TrailRenderer::StaticClass() {
    static const ClassInfo info = DescribeClass<TrailRenderer, Component>("TrailRenderer", [](auto& c) {
        c.Field("emitting", &TrailRenderer::emitting);
        c.Field("pointCount", std::function<FieldValue(const TrailRenderer&)>([](const TrailRenderer& t) {
                    return FieldValue(static_cast<std::int64_t>(t.Points().size()));
                }));
    });
    return info;
}

void TrailRenderer::OnEnable() {
    // A pooled trail starts a fresh streak where it reappears.
    points_.clear();
    if (points_.capacity() < 64) points_.reserve(64);
}

void TrailRenderer::OnLateFrame() {
    const float dt = GetScene().GetTime().DeltaTime();
    // Counting is enough to know which points to erase: new points enter at the back with age 0
    // and all age by the same dt.
    std::size_t expired = 0;
    for (Point& p : points_) {
        p.age += dt;
        if (p.age > time) ++expired;
    }
    // Points are in age order (oldest first), so the expired ones lead.
    if (expired) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));

    // With emitting off the existing points have still aged above, so the streak fades out instead
    // of freezing.
    if (!emitting) return;
    Vec3 here = GetTransform().Position();
    // The floor stops an object at rest from adding a point each frame, even when
    // minVertexDistance is zero.
    float minDistance = std::max(minVertexDistance, 1e-4f);
    if (points_.empty() || (here - points_.back().position).LengthSquared() >= minDistance * minDistance)
        points_.push_back({here, 0});
}

// ---- Animation ----

const ClassInfo& Animation::StaticClass() {
    static const ClassInfo info = DescribeClass<Animation, Component>("Animation", [](auto& c) {
        c.Operation("Play", std::function<bool(Animation&, std::span<const std::string>)>(
                                [](Animation& a, std::span<const std::string> args) {
                                    return a.Play(args.empty() ? std::string{} : args[0]);
                                }));
        c.Operation("Stop", &Animation::Stop);
        c.Field("isPlaying", std::function<FieldValue(const Animation&)>(
                                 [](const Animation& a) { return FieldValue(a.IsPlaying()); }));
    });
    return info;
}

// An empty name picks the first clip that is not null. The pose at time 0 is applied at once, not
// on the next late frame. If nothing matches, the current clip plays on. playing_ is a plain
// pointer, so the clip must stay alive in clips while it plays.
bool Animation::Play(const std::string& clip) {
    for (const auto& c : clips) {
        if (!c) continue;
        if (clip.empty() || c->name == clip) {
            playing_ = c.get();
            time_ = 0;
            Apply(0);
            return true;
        }
    }
    return false;
}

// The objects keep the pose they had; nothing is put back.
void Animation::Stop() {
    playing_ = nullptr;
    time_ = 0;
}

void Animation::OnEnable() {
    if (playAutomatically && !clips.empty()) Play();
}

void Animation::OnLateFrame() {
    if (!playing_) return;
    const Time& clock = GetScene().GetTime();
    time_ += unscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime();
    const float length = std::max(playing_->length, 0.0f);
    if (playing_->loop) {
        // time_ itself keeps growing and only the sample time wraps: length 1.5 at time 4 samples
        // 1.0. A loop of zero length holds its first pose.
        float t = length > 0 ? std::fmod(time_, length) : 0.0f;
        Apply(t);
    } else if (time_ >= length) {
        // The last pose holds after a one-shot clip ends.
        Apply(length);
        // Cleared only after Apply, which does nothing once playing_ is null.
        playing_ = nullptr;
    } else {
        Apply(time_);
    }
}

// Expects keys sorted by time. Times outside the range hold the first or last value.
static Vec3 Evaluate(const std::vector<AnimationClip::Key>& keys, float t) {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The early returns leave t strictly between the first and last key, so both neighbours exist.
    // For keys at 0, 1 and 3 and t = 1.5, prev is 1, next is 3 and f is 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const AnimationClip::Key& k) { return time < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float f = span > 0 ? (t - prev->time) / span : 1.0f;
    return Lerp(prev->value, next->value, f);
}

void Animation::Apply(float t) {
    if (!playing_) return;
    for (const AnimationClip::Curve& curve : playing_->curves) {
        if (curve.keys.empty()) continue;
        // An empty path drives this object itself. A path that finds no child is skipped, and the
        // other curves still apply.
        SceneObject* target = curve.path.empty() ? &Object() : Object().FindChild(curve.path);
        if (!target) continue;
        Vec3 v = Evaluate(curve.keys, t);
        Transform& tr = target->GetTransform();
        switch (curve.property) {
            case AnimationClip::Property::LocalPosition: tr.SetLocalPosition(v); break;
            case AnimationClip::Property::LocalEuler: tr.SetLocalEulerAngles(v); break;
            case AnimationClip::Property::LocalScale: tr.SetLocalScale(v); break;
            case AnimationClip::Property::Alpha:
                // Alpha curves use only the x of the value and change every colorable component on
                // the target, leaving its other colour channels to the current colour.
                for (const auto& component : target->Components())
                    if (auto* colorable = dynamic_cast<Colorable*>(component.get()))
                        colorable->SetColor(colorable->GetColor().WithAlpha(v.x));
                break;
        }
    }
}

}  // namespace engine
