// Sprite: atlas lookup by name, quad building and change tracking.
#include "platform/ui/sprite.h"

#include "platform/scene.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_resources.h"

namespace engine {

MeshRenderer& ClaimMeshRenderer(SceneObject& object) {
    for (const auto& c : object.Components())
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && !r->mesh) return *r;
    return *object.AddComponent<MeshRenderer>();
}

void MoveToUILayer(SceneObject& object) {
    if (object.Layer() != 0) return;
    int layer = UILayer(object.GetScene());
    if (layer >= 0) object.SetLayer(layer);
}

const ClassInfo& Sprite::StaticClass() {
    static const auto info = DescribeClass<Sprite, Component>("Sprite", [](auto& c) {
        c.Operation("SetSprite", std::function<bool(Sprite&, std::span<const std::string>)>(
                                     [](Sprite& s, std::span<const std::string> args) {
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
    warnedMissing_ = false;
    Changed(true);
}

bool Sprite::SetSprite(std::string_view name) {
    if (name != name_) {
        name_ = name;
        warnedMissing_ = false;
        Changed(true);
    }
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
    color_ = c;
    Changed(false);
}

void Sprite::SetDepth(int sortingOrder) {
    depth_ = sortingOrder;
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
    if (!atlas_) geometryDirty_ = true;
    Update();
    if (renderer_) renderer_->SetEnabled(true);
}

void Sprite::OnDisable() {
    if (renderer_) renderer_->SetEnabled(false);
}

void Sprite::OnLateFrame() { Update(); }

void Sprite::Changed(bool geometry) {
    if (geometry) geometryDirty_ = true;
    colorDirty_ = true;
    Update();
}

bool Sprite::ResolveAtlas() {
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
    if (renderer_->mesh != mesh_) renderer_->mesh = mesh_;
    return *renderer_;
}

void Sprite::Update() {
    if (!geometryDirty_ && !colorDirty_) return;
    MeshRenderer& r = EnsureRenderer();
    if (geometryDirty_) {
        bool haveAtlas = ResolveAtlas();
        def_ = haveAtlas && !name_.empty() ? atlas_->Find(name_) : nullptr;
        if (!def_ && !name_.empty() && haveAtlas && !warnedMissing_) {
            GetScene().GetLog().Warning("Sprite \"" + name_ + "\" is not in the atlas " + atlas_->Name() + " (object " +
                                        Object().Name() + ")");
            warnedMissing_ = true;
        }
        quads_.clear();
        triangles_.clear();
        if (def_ && IsRadialFill(shape_)) {
            // A full circle's sectors, so a filling gauge never has to grow.
            ReserveAhead(triangles_, kFullRadialFillVertices);
            BuildRadialFill(*def_, shape_, triangles_);
            WriteTriangles(*mesh_, triangles_, color_);
        } else {
            if (def_) BuildSpriteQuads(*def_, shape_, color_, quads_);
            WriteQuads(*mesh_, quads_);
        }
        if (haveAtlas && r.SharedMaterial() != atlas_->GetMaterial()) r.SetSharedMaterial(atlas_->GetMaterial());
        geometryDirty_ = false;
    } else if (!triangles_.empty()) {
        WriteUniformColor(*mesh_, color_);
    } else {
        for (UIQuad& q : quads_) q.color = color_;
        WriteQuadColors(*mesh_, quads_);
    }
    colorDirty_ = false;
}

}  // namespace engine
