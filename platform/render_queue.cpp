// Render queue: collection, culling, sorting and batching of a frame's draw
// items (see render_queue.h for the batching rules).
#include "platform/render_queue.h"

#include <algorithm>
#include <cmath>

#include "platform/scene.h"

namespace engine {

namespace {

// A soft-edged rounded rectangle in the alpha channel: the footprint of a car.
std::shared_ptr<Texture> MakeShadowTexture() {
    auto t = std::make_shared<Texture>();
    t->name = "blob_shadow";
    t->width = t->height = 64;
    t->repeat = false;
    t->rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Samples at pixel centres, so the picture is symmetric: u is 0.984 at x = 0 and at x
            // = 63, and 0.016 at x = 31 and x = 32.
            float u = std::fabs((x + 0.5f) / 32.0f - 1.0f), v = std::fabs((y + 0.5f) / 32.0f - 1.0f);
            // Superellipse distance: squarish in the middle, round at the corners.
            float d = std::pow(std::pow(u, 4.0f) + std::pow(v, 4.0f), 0.25f);
            // Solid up to distance 0.6, then fading to nothing at 1; at 0.8 the alpha is about
            // half. The corner pixels lie at about 1.17, past the end of the fade.
            float a = 1.0f - SmoothStep01((d - 0.6f) / 0.4f);
            std::uint8_t* p = &t->rgba[(y * 64 + x) * 4];
            // The colour channels stay white, so the tint comes from the material and only alpha
            // carries the shape.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    return t;
}

// A round soft dot, bright in the middle: a particle without its own texture.
std::shared_ptr<Texture> MakeParticleTexture() {
    auto t = std::make_shared<Texture>();
    t->name = "soft_dot";
    t->width = t->height = 32;
    t->repeat = false;
    t->rgba.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float u = (x + 0.5f) / 16.0f - 1.0f, v = (y + 0.5f) / 16.0f - 1.0f;
            float a = 1.0f - SmoothStep01(std::sqrt(u * u + v * v));
            std::uint8_t* p = &t->rgba[(y * 32 + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // Squaring the alpha pulls the brightness towards the middle: halfway out, a is about
            // 0.5 and the stored alpha about 64 of 255.
            p[3] = static_cast<std::uint8_t>(std::lround(a * a * 255));
        }
    return t;
}

// A point lies on the inner side when a·x + b·y + c·z + d is zero or more. The normal (a, b, c) is
// not scaled to length 1, so the result has the right sign but is not a distance in world units.
struct Plane {
    float a, b, c, d;
};

// The six planes of the view volume from a view-projection matrix, facing in.
void FrustumPlanes(const Mat4& vp, Plane out[6]) {
    // The matrix is stored by column, m[column][row], so a row is gathered across the four
    // columns.
    auto row = [&](int r) { return Vec4{vp.m[0][r], vp.m[1][r], vp.m[2][r], vp.m[3][r]}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto make = [](Vec4 a, Vec4 b, float s) {
        return Plane{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
    };
    out[0] = make(r3, r0, 1);
    out[1] = make(r3, r0, -1);
    out[2] = make(r3, r1, 1);
    out[3] = make(r3, r1, -1);
    out[4] = make(r3, r2, 1);
    out[5] = make(r3, r2, -1);
}

// Rejects a box only when it lies wholly outside one plane, so a box near a corner of the view may
// pass without being seen, but a visible one is not dropped. The radius is the box's reach along
// the plane normal. For the plane x >= 0, a centre at -2 with extent 3 gives 1 and passes; with
// extent 1 it gives -1 and fails. Distance and radius share the normal's scale, so unnormalised
// planes work.
bool BoxVisible(const Plane planes[6], Vec3 centre, Vec3 extent) {
    for (int i = 0; i < 6; ++i) {
        const Plane& p = planes[i];
        float distance = p.a * centre.x + p.b * centre.y + p.c * centre.z + p.d;
        float radius = std::fabs(p.a) * extent.x + std::fabs(p.b) * extent.y + std::fabs(p.c) * extent.z;
        if (distance + radius < 0) return false;
    }
    return true;
}

// World-space box around a local box under an affine matrix.
void WorldBox(const Mat4& m, Vec3 lo, Vec3 hi, Vec3& centre, Vec3& extent) {
    // The centre moves as a point; each world extent adds up the absolute shares of the three
    // local ones, so the new box encloses the turned one. A cube of half size 0.5 turned 45
    // degrees about y gets x and z extents of about 0.707.
    Vec3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
    centre = m.TransformPoint(c);
    extent = {std::fabs(m.m[0][0]) * e.x + std::fabs(m.m[1][0]) * e.y + std::fabs(m.m[2][0]) * e.z,
              std::fabs(m.m[0][1]) * e.x + std::fabs(m.m[1][1]) * e.y + std::fabs(m.m[2][1]) * e.z,
              std::fabs(m.m[0][2]) * e.x + std::fabs(m.m[1][2]) * e.y + std::fabs(m.m[2][2]) * e.z};
}

// Rows of the inverse transpose of the matrix's 3×3 part, and its determinant.
float NormalMatrix(const Mat4& m, Vec3 rows[3]) {
    // Reads the stored columns into aRC, row first. The cofactors below divided by the determinant
    // are the inverse transpose, without a separate transpose step.
    float a00 = m.m[0][0], a01 = m.m[1][0], a02 = m.m[2][0];
    float a10 = m.m[0][1], a11 = m.m[1][1], a12 = m.m[2][1];
    float a20 = m.m[0][2], a21 = m.m[1][2], a22 = m.m[2][2];
    float c00 = a11 * a22 - a12 * a21, c01 = a12 * a20 - a10 * a22, c02 = a10 * a21 - a11 * a20;
    float c10 = a02 * a21 - a01 * a22, c11 = a00 * a22 - a02 * a20, c12 = a01 * a20 - a00 * a21;
    float c20 = a01 * a12 - a02 * a11, c21 = a02 * a10 - a00 * a12, c22 = a00 * a11 - a01 * a10;
    float det = a00 * c00 + a01 * c01 + a02 * c02;
    // A matrix flattened by a zero scale has no inverse; its rows become zero instead of infinite.
    float inv = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
    rows[0] = Vec3{c00, c01, c02} * inv;
    rows[1] = Vec3{c10, c11, c12} * inv;
    rows[2] = Vec3{c20, c21, c22} * inv;
    // The sign matters to BuildPass: a negative determinant means the matrix mirrors and turns the
    // triangle winding around.
    return det;
}

bool InMask(std::uint32_t mask, int layer, int noRenderLayer) {
    // The range check comes before the shift, which must not see a negative or oversized count.
    // Passing -1 as noRenderLayer excludes no layer, since negative layers are refused already.
    if (layer < 0 || layer >= Scene::kLayerCount || layer == noRenderLayer) return false;
    return (mask >> layer) & 1u;
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// The size of the picture actually drawn for a viewport, with its origin at 0, 0. A 1001 × 500
// viewport at scale 0.5 gives 501 × 250.
Camera::PixelRect ScaledDrawSize(const Camera::PixelRect& viewport, float renderScale) {
    Camera::PixelRect size{0, 0, viewport.width, viewport.height};
    // Written as a negated test so that NaN, like a scale of 1 or more, keeps the full size.
    if (!(renderScale < 1.0f) || viewport.width <= 0 || viewport.height <= 0) return size;
    // Negative scales count as zero, and the limits below then still leave one pixel each way.
    const float scale = std::max(renderScale, 0.0f);
    size.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(viewport.width) * scale)));
    size.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(viewport.height) * scale)));
    return size;
}

// Picks the level of detail, or null when the renderer should not be drawn at this depth. With
// focalPixels 1000, a threshold of 20 pixels per unit is passed beyond depth 50 and one of 10
// beyond depth 100. A threshold of zero or less switches its level off, and so does a focalPixels
// of zero or less for all of them.
const Mesh* MeshAtDistance(const MeshRenderer& r, float depth, float focalPixels) {
    if (focalPixels <= 0) return r.mesh.get();
    // A unit covers focalPixels / depth pixels there: below p pixels once
    // depth × p exceeds the focal length.
    auto below = [&](float pixelsPerUnit) { return pixelsPerUnit > 0 && depth * pixelsPerUnit > focalPixels; };
    // Tested from the farthest level to the nearest. A level whose mesh is missing or has no
    // indices falls through to the next finer one.
    if (below(r.hiddenPixelsPerUnit)) return nullptr;
    if (r.distantMesh && !r.distantMesh->indices.empty() && below(r.distantPixelsPerUnit)) return r.distantMesh.get();
    if (r.farMesh && !r.farMesh->indices.empty() && below(r.farPixelsPerUnit)) return r.farMesh.get();
    return r.mesh.get();
}

RenderQueue::RenderQueue() {
    // The textures come first because the materials below take shared pointers to them. Draw items
    // hold plain pointers to these materials, so the queue must outlive the use of its items.
    shadowTexture_ = MakeShadowTexture();
    particleTexture_ = MakeParticleTexture();

    shadowMaterial_ = std::make_shared<Material>();
    shadowMaterial_->name = "blob_shadow";
    shadowMaterial_->shader = ShaderRole::UnlitTransparent;
    shadowMaterial_->color = Color(0, 0, 0, 0.65f);
    shadowMaterial_->mainTexture = shadowTexture_;
    // The shadow is a flat quad with soft edges. Without depth writes, its transparent rim cannot
    // hide what is drawn later.
    shadowMaterial_->cullBack = false;
    shadowMaterial_->depthWrite = false;

    particleMaterial_ = std::make_shared<Material>();
    particleMaterial_->name = "default_particle";
    particleMaterial_->shader = ShaderRole::Additive;
    particleMaterial_->mainTexture = particleTexture_;
    particleMaterial_->cullBack = false;
    particleMaterial_->depthWrite = false;

    // The default trail has no texture, so its look comes from the vertex colour and the fade that
    // AppendTrail puts into alpha.
    trailMaterial_ = std::make_shared<Material>();
    trailMaterial_->name = "default_trail";
    trailMaterial_->shader = ShaderRole::UnlitTransparent;
    trailMaterial_->cullBack = false;
    trailMaterial_->depthWrite = false;
}

void RenderQueue::CollectComponents(Scene& scene) {
    cameras_.clear();
    renderers_.clear();
    particleSystems_.clear();
    trails_.clear();
    // Stays null unless an active light is found; the first active one in the scene's list wins
    // and the rest are ignored.
    const DirectionalLight* light = nullptr;
    for (const MeshRenderer* r : scene.ComponentsOf<MeshRenderer>())
        if (r->IsActiveAndEnabled()) renderers_.push_back(r);
    for (const Camera* cam : scene.ComponentsOf<Camera>())
        if (cam->IsActiveAndEnabled() && !cam->hidden) cameras_.push_back(cam);
    for (const ParticleSystem* p : scene.ComponentsOf<ParticleSystem>())
        if (p->IsActiveAndEnabled()) particleSystems_.push_back(p);
    for (const TrailRenderer* t : scene.ComponentsOf<TrailRenderer>())
        if (t->IsActiveAndEnabled()) trails_.push_back(t);
    for (const DirectionalLight* l : scene.ComponentsOf<DirectionalLight>())
        if (l->IsActiveAndEnabled()) {
            light = l;
            break;
        }
    // Cameras by depth; equal depths keep creation order (insertion sort is
    // stable and there are only a few).
    for (std::size_t i = 1; i < cameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);

    const RenderSettings& settings = scene.GetRenderSettings();
    lighting_.ambient = settings.ambientColor * settings.ambientIntensity;
    // The intensity is meant for the colour only, so alpha is set to 1 after the product.
    lighting_.ambient.a = 1;
    lighting_.hasLight = light != nullptr;
    if (light) {
        lighting_.lightDirection = light->GetTransform().Forward().Normalized();
        lighting_.lightColor = light->color * light->intensity;
        lighting_.lightColor.a = 1;
    } else {
        // With no light the colour is black, while the direction still has length 1.
        lighting_.lightDirection = {0, -1, 0};
        lighting_.lightColor = Color(0, 0, 0, 1);
    }
    lighting_.fog = settings.fog;
    lighting_.fogColor = settings.fogColor;
    lighting_.fogStart = settings.fogStart;
    // Keeps the end above the start, so a fog range written the wrong way round or with no width
    // does not become zero or negative.
    lighting_.fogEnd = std::max(settings.fogEnd, settings.fogStart + 1e-3f);
}

// Returns the index of an equal state, adding one only if none matches. Equal indices therefore
// mean equal states, and sorting and batching compare just this number. Build clears the list, so
// an index holds only until the next Build.
std::uint16_t RenderQueue::StateFor(const Material& material, bool forceNoCull) {
    DrawState s;
    s.role = material.shader;
    s.mainTexture = material.mainTexture.get();
    s.detailTexture = material.detailTexture.get();
    // Generated quads and ribbons pass forceNoCull, so they show from both sides whatever their
    // material says.
    s.cullBack = material.cullBack && !forceNoCull;
    // Blended shaders do not write depth even if the material asks for it, so one transparent
    // surface does not cut holes in those behind it.
    s.depthWrite = material.depthWrite && !IsBlended(material.shader);
    s.fog = material.receivesFog;
    s.material = &material;
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].SameAs(s)) return static_cast<std::uint16_t>(i);
    states_.push_back(s);
    return static_cast<std::uint16_t>(states_.size() - 1);
}

// Rebuilds the whole queue for a frame. Passes, batches and items refer to one another by index,
// so the lists are cleared together. The passes append to the same shared lists and remember their
// own first index and count.
void RenderQueue::Build(Scene& scene) {
    passes_.clear();
    items_.clear();
    batches_.clear();
    states_.clear();
    instances_.clear();
    vertices_.clear();
    indices_.clear();
    CollectComponents(scene);
    const int noRender = scene.LayerFromName("no_render");
    // The cameras are already sorted by depth, so the passes come out in that order.
    for (const Camera* camera : cameras_) BuildPass(*camera, noRender);
}

// Builds one camera's pass: it gathers the items that pass the layer mask, with a view test for
// meshes, sorts them into opaque, shadow and blended groups, then turns each group into batches.
// Items keep plain pointers to renderers, meshes and materials, so the scene must not drop these
// while the queue is in use.
void RenderQueue::BuildPass(const Camera& camera, int noRenderLayer) {
    CameraPass pass;
    pass.camera = &camera;
    pass.view = camera.ViewMatrix();
    pass.projection = camera.ProjectionMatrix();
    pass.viewProjection = pass.projection * pass.view;
    const Transform& ct = camera.GetTransform();
    pass.eye = ct.Position();
    pass.right = ct.Right();
    pass.up = ct.Up();
    pass.forward = ct.Forward();
    pass.viewport = camera.PixelViewport();
    pass.drawSize = ScaledDrawSize(pass.viewport, camera.renderScale);
    pass.clearColor = camera.clearColor;
    pass.backgroundColor = camera.backgroundColor;
    pass.vertexLit = camera.vertexLit;
    // Items of earlier cameras lie before this index; the sorting below starts here so that it
    // leaves them alone.
    pass.firstItem = static_cast<std::uint32_t>(items_.size());

    Plane planes[6];
    FrustumPlanes(pass.viewProjection, planes);
    const std::uint32_t mask = camera.cullingMask;
    // No layer equals -1, so this camera also sees the layer that the others skip.
    if (camera.drawsNoRender) noRenderLayer = -1;
    // Numbers the items as they are collected. It settles ties in the sorts, since std::sort and
    // std::partition may reorder equal items and overlapping draws could then flicker between
    // frames.
    std::uint32_t sequence = 0;
    // Pixels of the drawn picture's height that one world unit covers at
    // distance 1 (the focal length in pixels); at distance d it covers this
    // / d, so a renderer's far mesh is drawn where d × farPixelsPerUnit
    // exceeds it (MeshAtDistance). A camera drawn at a lower render scale has fewer pixels to
    // a metre and so switches nearer. Orthographic views keep every mesh.
    const float focalPixels =
        camera.orthographic ? 0.0f
                            : static_cast<float>(pass.drawSize.height) /
                                  (2 * std::tan(camera.VerticalFieldOfView() * 0.5f * kDegToRad));

    for (const MeshRenderer* r : renderers_) {
        const Mesh* mesh = r->mesh.get();
        const Material* material = r->SharedMaterial().get();
        if (!mesh || !material || mesh->indices.empty() || mesh->positions.empty()) continue;
        if (!InMask(mask, r->Object().Layer(), noRenderLayer)) continue;
        const Mat4& model = r->GetTransform().LocalToWorld();
        Vec3 centre, extent;
        // Culling uses the full mesh's box at any distance, so switching to a coarser mesh cannot
        // change whether the object is visible.
        WorldBox(model, mesh->BoundsMin(), mesh->BoundsMax(), centre, extent);
        if (!BoxVisible(planes, centre, extent)) continue;
        // Depth along the view axis to the box centre; it drives both the choice of mesh and the
        // sort order.
        const float depth = (centre - pass.eye).Dot(pass.forward);
        mesh = MeshAtDistance(*r, depth, focalPixels);
        if (!mesh) continue;
        DrawItem item;
        item.kind = DrawItemKind::Mesh;
        item.source = r;
        item.mesh = mesh;
        item.material = material;
        // Only the pointer is kept. The Append methods read the matrix through it at the end of
        // this pass, so it must stay in place and unchanged until then.
        item.model = &model;
        item.state = StateFor(*material, false);
        item.blended = IsBlended(material->shader);
        Vec3 rows[3];
        item.mirrored = NormalMatrix(model, rows) < 0;
        item.renderQueue = material->renderQueue;
        item.sortingOrder = r->sortingOrder;
        item.depth = depth;
        item.sequence = sequence++;
        items_.push_back(item);
        // Reached only for a mesh that will be drawn, so a culled or hidden object casts no shadow
        // here. Orthographic cameras draw none.
        if (r->castsBlobShadow && !camera.orthographic) {
            DrawItem shadow = item;
            shadow.kind = DrawItemKind::BlobShadow;
            shadow.mesh = r->mesh.get();  // the footprint of the full mesh at any distance
            shadow.material = shadowMaterial_.get();
            shadow.state = StateFor(*shadowMaterial_, true);
            shadow.blended = true;
            // AppendShadow builds its quad from scratch in a fixed winding, so a mirroring matrix
            // has no effect on it.
            shadow.mirrored = false;
            shadow.sequence = sequence++;
            items_.push_back(shadow);
        }
    }

    for (const ParticleSystem* p : particleSystems_) {
        // Particles are checked for layer and emptiness only; there is no box to test against the
        // view.
        if (p->Particles().empty() || !InMask(mask, p->Object().Layer(), noRenderLayer)) continue;
        const Material* material = p->material ? p->material.get() : particleMaterial_.get();
        DrawItem item;
        item.kind = DrawItemKind::Particles;
        item.source = p;
        item.material = material;
        item.state = StateFor(*material, true);
        // Counted as blended whatever the material's shader, so particles sort far to near with
        // the transparent items.
        item.blended = true;
        item.renderQueue = material->renderQueue;
        item.depth = (p->GetTransform().Position() - pass.eye).Dot(pass.forward);
        item.sequence = sequence++;
        items_.push_back(item);
    }

    for (const TrailRenderer* t : trails_) {
        // A ribbon needs two points. AppendTrail relies on this when it divides by n - 1 and looks
        // back from the last point.
        if (t->Points().size() < 2 || !InMask(mask, t->Object().Layer(), noRenderLayer)) continue;
        const Material* material = t->material ? t->material.get() : trailMaterial_.get();
        DrawItem item;
        item.kind = DrawItemKind::Trail;
        item.source = t;
        item.material = material;
        item.state = StateFor(*material, true);
        item.blended = true;
        item.renderQueue = material->renderQueue;
        // The newest point stands for the whole trail when it is sorted.
        item.depth = (t->Points().back().position - pass.eye).Dot(pass.forward);
        item.sequence = sequence++;
        items_.push_back(item);
    }

    // Opaque items first, then blob shadows, then the blended ones.
    auto first = items_.begin() + pass.firstItem;
    // Two partitions split the pass's items into opaque, shadows and the rest. They do not keep
    // order within a group, which the sorts below restore.
    auto shadowsBegin = std::partition(first, items_.end(), [](const DrawItem& i) { return !i.blended; });
    auto blendedBegin = std::partition(shadowsBegin, items_.end(),
                                       [](const DrawItem& i) { return i.kind == DrawItemKind::BlobShadow; });
    // Queue value comes first, then the fields that must agree for items to share a draw: state,
    // mirroring and mesh. BatchOpaque depends on equal meshes lying side by side. Comparing mesh
    // pointers has no meaning beyond that grouping.
    std::sort(first, shadowsBegin, [](const DrawItem& a, const DrawItem& b) {
        if (a.renderQueue != b.renderQueue) return a.renderQueue < b.renderQueue;
        if (a.state != b.state) return a.state < b.state;
        if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.sequence < b.sequence;
    });
    std::sort(shadowsBegin, blendedBegin, [](const DrawItem& a, const DrawItem& b) { return a.sequence < b.sequence; });
    // Blended items go far to near so that nearer ones blend over farther ones; queue value and
    // sortingOrder take priority over depth.
    std::sort(blendedBegin, items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.renderQueue != b.renderQueue) return a.renderQueue < b.renderQueue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });

    // This has to come after the sort and before batching, because BatchBlended joins neighbours
    // in whatever order it finds them.
    if (camera.orthographic)
        GroupApart2D(pass, static_cast<std::size_t>(blendedBegin - items_.begin()), items_.size());

    pass.itemCount = static_cast<std::uint32_t>(items_.size()) - pass.firstItem;
    pass.firstBatch = static_cast<std::uint32_t>(batches_.size());
    const std::size_t opaqueEnd = static_cast<std::size_t>(shadowsBegin - items_.begin());
    const std::size_t shadowEnd = static_cast<std::size_t>(blendedBegin - items_.begin());
    // The order of these three calls is the drawing order. BatchOpaque must also run first because
    // it sorts from its own first batch to the end of the list, and would mix in shadow or blended
    // batches already added.
    BatchOpaque(pass.firstItem, opaqueEnd);
    BatchShadows(pass, opaqueEnd, shadowEnd);
    BatchBlended(pass, shadowEnd, items_.size());
    pass.batchCount = static_cast<std::uint32_t>(batches_.size()) - pass.firstBatch;
    passes_.push_back(pass);
}

void RenderQueue::AppendInstance(const DrawItem& item) {
    const Mat4& m = *item.model;
    const Material& mat = *item.material;
    InstanceData d;
    // Gathers rows from the column-stored matrix, with the translation as fourth component. The
    // bottom row of an affine matrix is always 0, 0, 0, 1 and is left out.
    d.modelRow0 = {m.m[0][0], m.m[1][0], m.m[2][0], m.m[3][0]};
    d.modelRow1 = {m.m[0][1], m.m[1][1], m.m[2][1], m.m[3][1]};
    d.modelRow2 = {m.m[0][2], m.m[1][2], m.m[2][2], m.m[3][2]};
    Vec3 rows[3];
    NormalMatrix(m, rows);
    // The inverse transpose keeps normals at right angles to their surface when the scale differs
    // between axes.
    d.normalRow0 = {rows[0].x, rows[0].y, rows[0].z, 0};
    d.normalRow1 = {rows[1].x, rows[1].y, rows[1].z, 0};
    d.normalRow2 = {rows[2].x, rows[2].y, rows[2].z, 0};
    // Colour and texture placement come from this item's own material and travel with the
    // instance.
    d.color = mat.color;
    d.uvScaleOffset = {mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x,
                       mat.mainTextureOffset.y};
    instances_.push_back(d);
}

// Writes a mesh into the shared buffers in world space, with tint and texture placement already
// applied, so unlike meshes can go out in one draw.
void RenderQueue::AppendMerged(const DrawItem& item) {
    const Mesh& mesh = *item.mesh;
    const Mat4& m = *item.model;
    const Material& mat = *item.material;
    Vec3 rows[3];
    NormalMatrix(m, rows);
    // Mesh indices count from zero, so they are shifted by the number of vertices already in the
    // buffer.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const std::size_t n = mesh.positions.size();
    // An attribute is used only when it has one entry per position. Otherwise the vertex gets a
    // default: an up normal, the plain material colour or zero texture coordinates.
    const bool hasNormals = mesh.normals.size() == n, hasColors = mesh.colors.size() == n;
    const bool hasUv0 = mesh.uv0.size() == n, hasUv1 = mesh.uv1.size() == n;
    for (std::size_t i = 0; i < n; ++i) {
        DynamicVertex v;
        v.position = m.TransformPoint(mesh.positions[i]);
        Vec3 normal = hasNormals ? mesh.normals[i] : Vec3::Up();
        v.normal = Vec3{rows[0].Dot(normal), rows[1].Dot(normal), rows[2].Dot(normal)}.Normalized();
        v.color = hasColors ? Mul(mesh.colors[i], mat.color) : mat.color;
        Vec2 uv = hasUv0 ? mesh.uv0[i] : Vec2{};
        v.uv0 = {uv.x * mat.mainTextureScale.x + mat.mainTextureOffset.x,
                 uv.y * mat.mainTextureScale.y + mat.mainTextureOffset.y};
        v.uv1 = hasUv1 ? mesh.uv1[i] : Vec2{};
        vertices_.push_back(v);
    }
    // A mirroring matrix turns the winding around; swap two corners so front
    // faces keep the one winding the backend culls by.
    const std::size_t count = mesh.indices.size() - mesh.indices.size() % 3;
    for (std::size_t i = 0; i < count; i += 3) {
        std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // Triangles with a bad index are left out. The vertices were all added, so base stays
        // right for the remaining triangles.
        if (a >= n || b >= n || c >= n) continue;
        // For a mirrored item the corners 0, 1, 2 go out as 0, 2, 1.
        if (item.mirrored) std::swap(b, c);
        indices_.push_back(base + a);
        indices_.push_back(base + b);
        indices_.push_back(base + c);
    }
}

// Lays a quad under the object, turned with its heading and sized from its mesh box. Height and
// tilt do not lift or tip it.
void RenderQueue::AppendShadow(const DrawItem& item) {
    // The cast is valid because shadow items are copies of mesh items, whose source is a
    // MeshRenderer.
    const auto* r = static_cast<const MeshRenderer*>(item.source);
    const Mesh& mesh = *item.mesh;
    const Mat4& m = *item.model;
    Vec3 lo = mesh.BoundsMin(), hi = mesh.BoundsMax();
    Vec3 centre = m.TransformPoint((lo + hi) * 0.5f);
    // The quad lies at one fixed height, however high the object is.
    centre.y = kBlobShadowHeight;
    // Dropping y keeps the turn about the vertical axis and removes the tilt.
    Vec3 right{m.m[0][0], 0, m.m[0][2]};
    Vec3 forward{m.m[2][0], 0, m.m[2][2]};
    // The scale comes from the full axis including y, so a tilted object does not get a narrower
    // shadow.
    float scaleX = Vec3{m.m[0][0], m.m[0][1], m.m[0][2]}.Length();
    float scaleZ = Vec3{m.m[2][0], m.m[2][1], m.m[2][2]}.Length();
    right = right.Normalized();
    // An axis that points straight up has nothing left after flattening; the world's right takes
    // its place.
    if (right.LengthSquared() == 0) right = Vec3::Right();
    // Right × up is forward in this left-handed world.
    forward = right.Cross(Vec3::Up());
    // Larger than the footprint so the soft edge shows around it.
    float halfX = ((hi.x - lo.x) * 0.5f * scaleX * 1.3f + 0.25f) * r->blobShadowSize;
    // A box 4.5 long at scale 1 gives 2.25 × 1.3 + 0.25 = 3.175 for half the length, before
    // blobShadowSize. The constant part still leaves a small shadow for a box of no length.
    float halfZ = ((hi.z - lo.z) * 0.5f * scaleZ * 1.3f + 0.25f) * r->blobShadowSize;
    Vec3 ax = right * halfX, az = forward * halfZ;
    const Color color = item.material->color;
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const Vec3 corners[4] = {centre - ax - az, centre + ax - az, centre + ax + az, centre - ax + az};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], Vec3::Up(), color, uvs[i], uvs[i]});
    // Two triangles over corners 0, 3, 2 and 0, 2, 1, both clockwise seen from above, the front
    // winding that RecalculateNormals also assumes.
    const std::uint32_t quad[6] = {0, 3, 2, 0, 2, 1};
    for (std::uint32_t q : quad) indices_.push_back(base + q);
}

// Writes a camera-facing quad per particle from the pass's right and up axes, so the geometry is
// valid for this camera only and is made anew for each pass.
void RenderQueue::AppendParticles(const CameraPass& pass, const DrawItem& item) {
    const auto* ps = static_cast<const ParticleSystem*>(item.source);
    const Material& mat = *item.material;
    const Mat4& emitter = ps->GetTransform().LocalToWorld();
    // A ratio rather than a size, so particles whose own size differs from startSize shrink or
    // grow in proportion. With startSize 2 and endSize 0.5 it is 0.25, and a particle of size 2 at
    // half its life is drawn 2 × 0.625 = 1.25 wide.
    const float shrink = ps->startSize > 0 ? ps->endSize / ps->startSize : 1.0f;
    for (const ParticleSystem::Particle& p : ps->Particles()) {
        // The share of life used up, 0 to 1; a particle without a lifetime takes its final look.
        float t = p.lifetime > 0 ? Clamp01(p.age / p.lifetime) : 1.0f;
        float half = p.size * Lerp(1.0f, shrink, t) * 0.5f;
        Color color = Mul(Lerp(ps->startColor, ps->endColor, t), mat.color);
        // Local particles follow the emitter's current matrix, while world-space ones already hold
        // their place.
        Vec3 centre = ps->worldSpace ? p.position : emitter.TransformPoint(p.position);
        Vec3 ax = pass.right * half, ay = pass.up * half;
        if (ps->stretch > 0) {
            // A streak: the quad's long side follows the motion across the
            // view, its head at the particle, its tail where it was.
            Vec3 motion = p.velocity - ps->viewVelocity;
            // Removes the part of the motion along the view axis, so the streak lies flat in the
            // picture.
            motion -= pass.forward * motion.Dot(pass.forward);
            const float length = motion.Length() * ps->stretch;
            // Slow particles keep the plain quad. With a size of zero or more this test also rules
            // out zero motion, which the next line divides by.
            if (length > half) {
                const Vec3 along = motion * (1.0f / motion.Length());
                // For length 4 and half 0.5 the quad reaches 2.5 each way and its centre moves
                // back by 2, so it runs from 0.5 ahead of the particle to 4.5 behind it.
                ay = along * (0.5f * length + half);
                ax = pass.forward.Cross(along).Normalized() * half;
                centre -= along * (0.5f * length);
            }
        }
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        const Vec3 corners[4] = {centre - ax - ay, centre + ax - ay, centre + ax + ay, centre - ax + ay};
        const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            Vec2 uv{uvs[i].x * mat.mainTextureScale.x + mat.mainTextureOffset.x,
                    uvs[i].y * mat.mainTextureScale.y + mat.mainTextureOffset.y};
            // The normal faces back at the camera. The first coordinates carry the material's
            // scale and offset, the second stay 0 to 1.
            vertices_.push_back({corners[i], -pass.forward, color, uv, uvs[i]});
        }
        const std::uint32_t quad[6] = {0, 3, 2, 0, 2, 1};
        for (std::uint32_t q : quad) indices_.push_back(base + q);
    }
}

// Builds a ribbon with two vertices per point, one on each side, and joins neighbouring points
// with a quad.
void RenderQueue::AppendTrail(const CameraPass& pass, const DrawItem& item) {
    const auto* trail = static_cast<const TrailRenderer*>(item.source);
    const auto& points = trail->Points();
    const Material& mat = *item.material;
    const std::size_t n = points.size();
    const float half = trail->width * 0.5f;
    // A trail time of zero or less would break the division by life below, so 1 is used.
    const float life = trail->time > 0 ? trail->time : 1.0f;
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    Vec3 lastSide = Vec3::Right();
    for (std::size_t i = 0; i < n; ++i) {
        // The direction leads to the next point; the last point has none and reuses the segment
        // before it.
        Vec3 along = (i + 1 < n) ? points[i + 1].position - points[i].position
                                 : points[i].position - points[i - 1].position;
        // A flat trail lies on the ground plane. Otherwise the ribbon turns its face to the camera
        // at each point.
        Vec3 normal = trail->flat ? Vec3::Up() : (pass.eye - points[i].position).Normalized();
        Vec3 side = normal.Cross(along).Normalized();
        // Coinciding points, or a direction parallel to the normal, give no side. The previous one
        // is reused so the ribbon keeps its width there.
        if (side.LengthSquared() == 0) side = lastSide;
        lastSide = side;
        // Older points fade out.
        Color color = Mul(trail->color, mat.color);
        // With a trail time of 2, a point aged 0.5 keeps three quarters of its alpha.
        color.a *= 1.0f - Clamp01(points[i].age / life);
        // Runs from 0 at the oldest point to 1 at the newest, by point number and not by length.
        float v = static_cast<float>(i) / static_cast<float>(n - 1);
        Vec2 uvA{0 * mat.mainTextureScale.x + mat.mainTextureOffset.x, v * mat.mainTextureScale.y + mat.mainTextureOffset.y};
        Vec2 uvB{1 * mat.mainTextureScale.x + mat.mainTextureOffset.x, uvA.y};
        vertices_.push_back({points[i].position - side * half, normal, color, uvA, Vec2{0, v}});
        vertices_.push_back({points[i].position + side * half, normal, color, uvB, Vec2{1, v}});
    }
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        std::uint32_t a = base + 2 * i;
        // a and a + 1 are the two sides of point i, a + 2 and a + 3 those of the next point.
        const std::uint32_t quad[6] = {a, a + 2, a + 3, a, a + 3, a + 1};
        for (std::uint32_t q : quad) indices_.push_back(q);
    }
}

// Sends an item to the method that writes its vertices and indices. Only particles and trails need
// the pass, since their shape depends on the camera.
void RenderQueue::AppendGenerated(const CameraPass& pass, const DrawItem& item) {
    switch (item.kind) {
        case DrawItemKind::Mesh: AppendMerged(item); break;
        case DrawItemKind::BlobShadow: AppendShadow(item); break;
        case DrawItemKind::Particles: AppendParticles(pass, item); break;
        case DrawItemKind::Trail: AppendTrail(pass, item); break;
    }
}

// Expects the sort order from BuildPass. Within a group of equal queue value and state, runs of
// one mesh become instanced draws and the small single meshes are merged into one dynamic draw.
// With meshes A, A, A, B, C in a group, B and C small, the result is one batch of three instances
// and one merged batch.
void RenderQueue::BatchOpaque(std::size_t first, std::size_t last) {
    const std::size_t batchesBegin = batches_.size();
    std::size_t i = first;
    while (i < last) {
        // One group: the items of one render queue value and draw state.
        std::size_t groupEnd = i;
        while (groupEnd < last && items_[groupEnd].renderQueue == items_[i].renderQueue &&
               items_[groupEnd].state == items_[i].state)
            ++groupEnd;
        // SIZE_MAX means this group has no merged batch yet; it is made when the first small
        // single mesh turns up.
        std::size_t mergedBatch = SIZE_MAX;
        std::size_t j = i;
        while (j < groupEnd) {
            std::size_t runEnd = j + 1;
            while (runEnd < groupEnd && items_[runEnd].mesh == items_[j].mesh &&
                   items_[runEnd].mirrored == items_[j].mirrored)
                ++runEnd;
            const DrawItem& head = items_[j];
            const bool alone = runEnd - j == 1;
            // A lone mesh above kMergeMaxVertices goes out as a single instance, which avoids
            // copying all its vertices each frame.
            if (alone && head.mesh->positions.size() <= kMergeMaxVertices) {
                if (mergedBatch == SIZE_MAX) {
                    DrawBatch b;
                    b.kind = BatchKind::Dynamic;
                    b.state = head.state;
                    b.firstIndex = static_cast<std::uint32_t>(indices_.size());
                    b.renderQueue = head.renderQueue;
                    b.depth = head.depth;
                    mergedBatch = batches_.size();
                    batches_.push_back(b);
                }
                // The merged batch may grow after instanced ones were added in between. Its
                // indices still form one unbroken range, because instanced draws write only to
                // instances_.
                AppendMerged(head);
                // Looked up by index each time, since adding batches may have moved the storage.
                DrawBatch& b = batches_[mergedBatch];
                b.indexCount = static_cast<std::uint32_t>(indices_.size()) - b.firstIndex;
                b.itemCount++;
                b.depth = std::min(b.depth, head.depth);
            } else {
                DrawBatch b;
                b.kind = BatchKind::Instanced;
                b.state = head.state;
                // Instances use the mesh's own indices, which cannot be swapped per item as
                // AppendMerged does, so a run holds one winding and the batch records it.
                b.mirrored = head.mirrored;
                b.renderer = static_cast<const MeshRenderer*>(head.source);
                b.mesh = head.mesh;
                b.firstInstance = static_cast<std::uint32_t>(instances_.size());
                b.renderQueue = head.renderQueue;
                b.depth = head.depth;
                for (std::size_t k = j; k < runEnd; ++k) {
                    AppendInstance(items_[k]);
                    b.depth = std::min(b.depth, items_[k].depth);
                }
                b.instanceCount = static_cast<std::uint32_t>(runEnd - j);
                b.itemCount = b.instanceCount;
                batches_.push_back(b);
            }
            j = runEnd;
        }
        i = groupEnd;
    }
    // Near batches first, so the depth test rejects what they hide.
    std::sort(batches_.begin() + static_cast<std::ptrdiff_t>(batchesBegin), batches_.end(),
              [](const DrawBatch& a, const DrawBatch& b) {
                  // The queue value still outranks depth. Moving batches around is harmless to
                  // their data, since each holds only ranges into the buffers.
                  if (a.renderQueue != b.renderQueue) return a.renderQueue < b.renderQueue;
                  return a.depth < b.depth;
              });
}

void RenderQueue::BatchShadows(const CameraPass& pass, std::size_t first, std::size_t last) {
    // With no shadows no batch is added, so there is no empty draw and items_[first] is not read.
    if (first == last) return;
    DrawBatch b;
    b.kind = BatchKind::Dynamic;
    // Shadow items share one material and so one state; the first item speaks for them all and a
    // single draw covers the group.
    b.state = items_[first].state;
    b.blended = true;
    b.firstIndex = static_cast<std::uint32_t>(indices_.size());
    b.depth = items_[first].depth;
    for (std::size_t i = first; i < last; ++i) AppendGenerated(pass, items_[i]);
    b.indexCount = static_cast<std::uint32_t>(indices_.size()) - b.firstIndex;
    b.itemCount = static_cast<std::uint32_t>(last - first);
    batches_.push_back(b);
}

void RenderQueue::BatchBlended(const CameraPass& pass, std::size_t first, std::size_t last) {
    // Order matters here, so only neighbours in the sorted order share a draw.
    std::size_t open = SIZE_MAX;  // the batch the next item may join
    for (std::size_t i = first; i < last; ++i) {
        const DrawItem& item = items_[i];
        // Large meshes are drawn as instances. Small meshes, particles and trails are written out
        // as vertices.
        const bool instanced = item.kind == DrawItemKind::Mesh && item.mesh->positions.size() > kMergeMaxVertices;
        if (open != SIZE_MAX) {
            DrawBatch& b = batches_[open];
            if (b.state == item.state) {
                // Instances can join only if mesh and winding agree as well as the state, because
                // the whole batch is drawn from one mesh.
                if (instanced && b.kind == BatchKind::Instanced && b.mesh == item.mesh && b.mirrored == item.mirrored) {
                    AppendInstance(item);
                    b.instanceCount++;
                    b.itemCount++;
                    continue;
                }
                // Dynamic batches can mix small meshes, particles and trails of equal state, since
                // their vertices are already in world space.
                if (!instanced && b.kind == BatchKind::Dynamic) {
                    AppendGenerated(pass, item);
                    // The new indices follow directly on this batch's range, because it is the
                    // last one to have written to the buffer.
                    b.indexCount = static_cast<std::uint32_t>(indices_.size()) - b.firstIndex;
                    b.itemCount++;
                    continue;
                }
            }
        }
        DrawBatch b;
        b.state = item.state;
        b.blended = true;
        b.renderQueue = item.renderQueue;
        b.depth = item.depth;
        b.itemCount = 1;
        if (instanced) {
            b.kind = BatchKind::Instanced;
            b.mirrored = item.mirrored;
            // The first item's renderer stands for the whole batch, including instances that join
            // later.
            b.renderer = static_cast<const MeshRenderer*>(item.source);
            b.mesh = item.mesh;
            b.firstInstance = static_cast<std::uint32_t>(instances_.size());
            b.instanceCount = 1;
            AppendInstance(item);
        } else {
            b.kind = BatchKind::Dynamic;
            b.firstIndex = static_cast<std::uint32_t>(indices_.size());
            AppendGenerated(pass, item);
            b.indexCount = static_cast<std::uint32_t>(indices_.size()) - b.firstIndex;
        }
        // Taken before the push, so it is the new batch's index. The earlier batch can no longer
        // be joined: items with states A, B, A give three draws, as putting the third into the
        // first would draw it before B.
        open = batches_.size();
        batches_.push_back(b);
    }
}

}  // namespace engine
