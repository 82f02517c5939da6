// Sprite: atlas lookup by name, quad building and change tracking.
#include "platform/ui/sprite.h"

#include <cmath>

#include "platform/scene.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_resources.h"

namespace engine {

// Draws a named atlas picture by building its quads or radial triangles into a mesh on a
// MeshRenderer. Setters store a value and go through Changed, which marks geometry or only colour
// as dirty and calls Update, the one place where the mesh is rewritten. Getters that depend on the
// atlas entry call Update first, so they never answer from stale state. A renderer without a mesh
// counts as free to claim, and giving it the sprite's mesh is what marks it as taken.
MeshRenderer& ClaimMeshRenderer(SceneObject& object) {
    for (const auto& c : object.Components())
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && !r->mesh) return *r;
    return *object.AddComponent<MeshRenderer>();
}

void MoveToUILayer(SceneObject& object) {
    // An object already put on some other layer stays there; a negative result from UILayer also
    // leaves the layer unchanged.
    if (object.Layer() != 0) return;
    int layer = UILayer(object.GetScene());
    if (layer >= 0) object.SetLayer(layer);
}

const ClassInfo& Sprite::StaticClass() {
    static const auto info = DescribeClass<Sprite, Component>("Sprite", [](auto& c) {
        c.Operation("SetSprite", std::function<bool(Sprite&, std::span<const std::string>)>(
                                     [](Sprite& s, std::span<const std::string> args) {
                                         // False for a wrong number of arguments or a name without
                                         // an atlas entry, which a press target logs as refused
                                         // arguments.
                                         return args.size() == 1 && s.SetSprite(args[0]);
                                     }));
        c.Operation("SetFillAmount", &Sprite::SetFillAmount);
        c.Operation("SetAlpha", &Sprite::SetAlpha);
        c.Field("sprite", std::function<FieldValue(const Sprite&)>([](const Sprite& s) { return s.name_; }));
        c.Field("fillAmount", std::function<FieldValue(const Sprite&)>(
                                  [](const Sprite& s) { return static_cast<double>(s.shape_.fillAmount); }));
        c.Field("alpha", std::function<FieldValue(const Sprite&)>(
                             [](const Sprite& s) { return static_cast<double>(s.color_.a); }));
    });
    return info;
}

void Sprite::SetAtlas(std::shared_ptr<const SpriteAtlas> atlas) {
    if (atlas == atlas_) return;
    atlas_ = std::move(atlas);
    // Allows one new warning, since the name has to be looked up again in another atlas.
    warnedMissing_ = false;
    Changed(true);
}

bool Sprite::SetSprite(std::string_view name) {
    if (name != name_) {
        name_ = name;
        warnedMissing_ = false;
        Changed(true);
    }
    // Definition brings the lookup up to date first, so the result holds for the new name.
    return Definition() != nullptr;
}

const SpriteDef* Sprite::Definition() {
    Update();
    return def_;
}

void Sprite::SetMode(SpriteMode mode) {
    if (mode == shape_.mode) return;
    shape_.mode = mode;
    Changed(true);
}

void Sprite::SetDimensions(Vec2 pixels) {
    if (pixels == shape_.dimensions) return;
    shape_.dimensions = pixels;
    Changed(true);
}

void Sprite::SetScale(Vec2 scale) {
    if (scale == shape_.scale) return;
    shape_.scale = scale;
    Changed(true);
}

void Sprite::SetPivot(Vec2 pivot) {
    if (pivot == shape_.pivot) return;
    shape_.pivot = pivot;
    Changed(true);
}

void Sprite::SetFillAmount(float amount) {
    // Clamped before the comparison, so that 1.5 on a full sprite counts as 1 and causes no
    // rebuild.
    amount = Clamp01(amount);
    if (amount == shape_.fillAmount) return;
    shape_.fillAmount = amount;
    Changed(true);
}

void Sprite::SetFillDirection(FillDirection direction, bool reversed) {
    if (direction == shape_.fillDirection && reversed == shape_.fillReversed) return;
    shape_.fillDirection = direction;
    shape_.fillReversed = reversed;
    Changed(true);
}

void Sprite::SetFillOrigin(float degrees) {
    if (degrees == shape_.fillOriginDegrees) return;
    shape_.fillOriginDegrees = degrees;
    Changed(true);
}

void Sprite::SetColor(Color c) {
    if (c == color_) return;
    // Fading out to nothing or back in changes what is drawn, not only its colour.
    const bool shownChanges = (c.a > 0) != (color_.a > 0);
    color_ = c;
    Changed(shownChanges);
}

void Sprite::SetDepth(int sortingOrder) {
    depth_ = sortingOrder;
    // Before a renderer exists the value waits in depth_, and EnsureRenderer passes it on.
    if (renderer_) renderer_->sortingOrder = sortingOrder;
}

Vec2 Sprite::DrawnSizePixels() {
    Update();
    return def_ ? SpriteDrawnSize(*def_, shape_) : Vec2{};
}

UIRect Sprite::LocalBounds() {
    Update();
    return def_ ? SpriteBounds(*def_, shape_) : UIRect{};
}

const Mesh* Sprite::GetMesh() {
    Update();
    return mesh_.get();
}

void Sprite::OnCreate() {
    MoveToUILayer(Object());
    // The scene's resources may have appeared since the sprite was set up.
    if (!atlas_) geometryDirty_ = true;
    Update();
}

void Sprite::OnEnable() {
    // Update clears the dirty flag even when no atlas was found, so the lookup has to be asked for
    // again here.
    if (!atlas_) geometryDirty_ = true;
    Update();
    if (renderer_) renderer_->SetEnabled(true);
}

void Sprite::OnDisable() {
    if (renderer_) renderer_->SetEnabled(false);
}

void Sprite::OnLateFrame() {
    // A group scaled with the screen (or pulsing) may need other margins.
    if (def_ && def_->coverage && CoverageLevelNow() != coverageLevel_) geometryDirty_ = true;
    Update();
}

// Chooses how tightly the quads may follow the visible part of the picture; -1 means the whole
// rectangle is drawn.
int Sprite::CoverageLevelNow() {
    // Only the 2D camera draws the "UI" layer, at 100 pixels per unit; a
    // scene without a renderer draws nothing.
    if (!def_ || !def_->coverage || !GetScene().Renderer() || Object().Layer() != UILayer(GetScene())) return -1;
    // The first two rows are the object's x and y axes in world space, and their lengths are its
    // scale on screen, parents included.
    const Mat4& m = GetTransform().LocalToWorld();
    const Vec3 ax{m.m[0][0], m.m[0][1], m.m[0][2]}, ay{m.m[1][0], m.m[1][1], m.m[1][2]};
    const float sx = ax.Length(), sy = ay.Length();
    // Turned or tilted, neighbouring quads would no longer meet on exact
    // pixel boundaries: such a sprite is drawn whole.
    constexpr float kStraight = 1e-5f;
    // Each limit is multiplied by the axis length, so the test judges the angle and not the size
    // of the sprite.
    if (std::fabs(ax.y) > kStraight * sx || std::fabs(ax.z) > kStraight * sx || std::fabs(ay.x) > kStraight * sy ||
        std::fabs(ay.z) > kStraight * sy)
        return -1;
    return SpriteCoverageLevel(*def_, shape_, {sx, sy});
}

void Sprite::Changed(bool geometry) {
    if (geometry) geometryDirty_ = true;
    // Set for geometry changes too; a rebuild writes the colour along with the shape, and Update
    // then clears both flags.
    colorDirty_ = true;
    Update();
}

bool Sprite::ResolveAtlas() {
    // An atlas taken from the scene's resources is stored like one that was set, so it is not
    // looked up again.
    if (!atlas_)
        if (UIResources* res = UIResources::Find(GetScene())) atlas_ = res->atlas;
    return atlas_ != nullptr;
}

MeshRenderer& Sprite::EnsureRenderer() {
    if (!renderer_) {
        renderer_ = &ClaimMeshRenderer(Object());
        renderer_->sortingOrder = depth_;
    }
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>();
        mesh_->name = "sprite";
    }
    // Puts the sprite's mesh back if something else has replaced it on the renderer.
    if (renderer_->mesh != mesh_) renderer_->mesh = mesh_;
    return *renderer_;
}

void Sprite::Update() {
    if (!geometryDirty_ && !colorDirty_) return;
    MeshRenderer& r = EnsureRenderer();
    if (geometryDirty_) {
        bool haveAtlas = ResolveAtlas();
        // The entry lives inside the atlas, which atlas_ keeps alive, so def_ must be looked up
        // again whenever atlas_ changes.
        def_ = haveAtlas && !name_.empty() ? atlas_->Find(name_) : nullptr;
        if (!def_ && !name_.empty() && haveAtlas && !warnedMissing_) {
            GetScene().GetLog().Warning("Sprite \"" + name_ + "\" is not in the atlas " + atlas_->Name() + " (object " +
                                        Object().Name() + ")");
            warnedMissing_ = true;
        }
        quads_.clear();
        triangles_.clear();
        // Has to follow the lookup, because CoverageLevelNow reads def_. OnLateFrame compares
        // against this value to notice when the sprite needs another level.
        coverageLevel_ = CoverageLevelNow();
        // Nothing to draw when fully transparent (the mesh keeps its room).
        const bool shown = color_.a > 0;
        if (def_ && IsRadialFill(shape_)) {
            // Room for a full circle's pieces, so a filling gauge never has to grow.
            if (def_ != radialRoomDef_ || coverageLevel_ != radialRoomLevel_) {
                // The call is handed triangles_ to work in, so the list is cleared afterwards and
                // nothing left in it gets drawn.
                const std::size_t room = RadialFillVertexBound(*def_, shape_, coverageLevel_, triangles_);
                triangles_.clear();
                ReserveAhead(triangles_, room);
                ReserveTriangles(*mesh_, room);
                radialRoomDef_ = def_;
                radialRoomLevel_ = coverageLevel_;
            }
            if (shown) BuildRadialFill(*def_, shape_, triangles_, coverageLevel_);
            // Written even when the sprite is hidden: the empty list is what removes the previous
            // picture from the mesh.
            WriteTriangles(*mesh_, triangles_, color_);
        } else {
            // Without an entry or with alpha 0, quads_ stays empty and the write below empties the
            // mesh.
            if (def_ && shown) BuildSpriteQuads(*def_, shape_, color_, quads_, coverageLevel_);
            WriteQuads(*mesh_, quads_);
        }
        if (haveAtlas && r.SharedMaterial() != atlas_->GetMaterial()) r.SetSharedMaterial(atlas_->GetMaterial());
        geometryDirty_ = false;
    } else if (!triangles_.empty()) {
        // Both lists are cleared on each rebuild and just one is filled, so a non-empty triangles_
        // means the mesh holds a radial fill. A hidden radial fill goes to the quad branch, where
        // there is nothing to recolour.
        WriteUniformColor(*mesh_, color_);
    } else {
        // The stored quads take the colour as well, to stay in step with the mesh.
        for (UIQuad& q : quads_) q.color = color_;
        WriteQuadColors(*mesh_, quads_);
    }
    colorDirty_ = false;
}

}  // namespace engine
