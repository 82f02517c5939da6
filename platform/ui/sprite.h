// Sprite: a picture from a sprite atlas by name, drawn on the 2D camera.
// Plain (stretched to its size), 9-sliced (borders keep their pixel size;
// set the size in pixels), and clipped (a fill amount 0..1 across, up or
// round: a bar at 0.4 shows its left 40 %, a radial gauge at 0.25 a quarter
// of its circle). Colour with alpha, scale, pivot.
//
// The sprite writes its quads into a mesh on a MeshRenderer of its object
// (one is added when the object has no free one) with the atlas's shared
// material, and rebuilds only when something it shows has changed; a
// colour change rewrites vertex colours only. Objects on the "Default"
// layer are moved to the "UI" layer when the sprite is created.
//
// What is drawn is only what shows: a fully transparent sprite (alpha 0)
// leaves its mesh empty, and on the 2D camera the quads leave out the
// transparent parts of the picture (see SpriteCoverage), chosen for the
// size the sprite has on screen. Its bounds, and so what a press target
// on it answers to, stay the whole rectangle.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/render.h"
#include "platform/ui/ui_geometry.h"

namespace engine {

class SpriteAtlas;
struct SpriteDef;

class Sprite : public Component, public Colorable {
    ENGINE_CLASS(Sprite)
public:
    // The atlas; when none is set, the scene's UIResources atlas.
    void SetAtlas(std::shared_ptr<const SpriteAtlas> atlas);
    const std::shared_ptr<const SpriteAtlas>& Atlas() const { return atlas_; }

    // Shows the named sprite; false (and a warning) when the atlas has none
    // of that name, in which case nothing is drawn.
    bool SetSprite(std::string_view name);
    const std::string& SpriteName() const { return name_; }
    // The atlas entry shown, or null.
    const SpriteDef* Definition();

    void SetMode(SpriteMode mode);
    SpriteMode Mode() const { return shape_.mode; }
    // Size in pixels (before scale); zero takes the sprite's own size.
    void SetDimensions(Vec2 pixels);
    Vec2 Dimensions() const { return shape_.dimensions; }
    void SetScale(Vec2 scale);
    Vec2 Scale() const { return shape_.scale; }
    void SetPivot(Vec2 pivot);
    Vec2 Pivot() const { return shape_.pivot; }
    // Clipping: 1 shows all of it.
    void SetFillAmount(float amount);
    float FillAmount() const { return shape_.fillAmount; }
    void SetFillDirection(FillDirection direction, bool reversed = false);
    // Where a radial fill starts, degrees clockwise from the top.
    void SetFillOrigin(float degrees);
    const SpriteShape& Shape() const { return shape_; }

    Color GetColor() const override { return color_; }
    void SetColor(Color c) override;
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { SetColor(color_.WithAlpha(a)); }

    // Drawing order among 2D items (the renderer's sorting order): higher on top.
    void SetDepth(int sortingOrder);
    int Depth() const { return depth_; }

    // Size drawn, in pixels (dimensions or the sprite's own size, scaled).
    Vec2 DrawnSizePixels();
    // Unclipped rectangle in local units.
    UIRect LocalBounds();
    // The mesh as it will be drawn (built now if something changed).
    const Mesh* GetMesh();
    // The coverage level the mesh was built for (-1: the whole rectangle).
    int CoverageLevelDrawn() const { return coverageLevel_; }
    MeshRenderer* Renderer() const { return renderer_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

private:
    void Changed(bool geometry);
    void Update();
    bool ResolveAtlas();
    MeshRenderer& EnsureRenderer();
    // The coverage level for the sprite's size on screen now.
    int CoverageLevelNow();

    std::shared_ptr<const SpriteAtlas> atlas_;
    std::string name_;
    const SpriteDef* def_ = nullptr;
    bool warnedMissing_ = false;
    SpriteShape shape_;
    Color color_ = Color::White();
    int depth_ = 0;
    MeshRenderer* renderer_ = nullptr;
    std::shared_ptr<Mesh> mesh_;
    std::vector<UIQuad> quads_;
    std::vector<UIVertex> triangles_;  // a radial fill
    bool geometryDirty_ = true;
    bool colorDirty_ = true;
    int coverageLevel_ = -1;  // the coverage level the mesh was built for (-1: whole)
    // The sprite and level the radial fill's room was made for.
    const SpriteDef* radialRoomDef_ = nullptr;
    int radialRoomLevel_ = -2;
};

// Gets a MeshRenderer of `object` that no other 2D item uses (one without a
// mesh), or adds one.
MeshRenderer& ClaimMeshRenderer(SceneObject& object);
// Moves an object on the "Default" layer to the "UI" layer.
void MoveToUILayer(SceneObject& object);

}  // namespace engine
