// Sprite atlas: named sprites (pixel rectangles of one texture, with 9-slice
// borders) that content draws by code at start-up. The atlas also carries
// the one alpha-blended, unlit material that every sprite of it shares, so
// a panel full of sprites uses a single texture and material.
//
//   SpriteAtlasBuilder builder;
//   AddDefaultSprites(builder);              // panels, circle, arrows, ...
//   builder.Add("nitro_flame", 64, 96, [](SpriteCanvas& c) { ... });
//   std::shared_ptr<SpriteAtlas> atlas = builder.Build("ui");
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ui/sprite_canvas.h"

namespace engine {

struct Texture;
struct Material;

// Pixel rectangle of a texture, origin at its lower-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// 9-slice borders in pixels: the parts of the sprite that keep their size
// when it is stretched (rounded corners, frame edges).
struct SpriteBorder {
    float left = 0, right = 0, bottom = 0, top = 0;
    static constexpr SpriteBorder All(float px) { return {px, px, px, px}; }
    bool IsZero() const { return left == 0 && right == 0 && bottom == 0 && top == 0; }
};

struct SpriteDef {
    std::string name;
    PixelRect rect;
    SpriteBorder border;
    Vec2 uvMin, uvMax;  // texture coordinates of the rectangle's corners
    Vec2 SizePixels() const { return {static_cast<float>(rect.width), static_cast<float>(rect.height)}; }
};

class SpriteAtlas {
public:
    const std::string& Name() const { return name_; }
    // The sprite of that name, or null.
    const SpriteDef* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;
    std::size_t Count() const { return sprites_.size(); }

    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    // Unlit, alpha-blended, two-sided, no depth writes, no fog: shared by
    // every sprite of the atlas (tint comes from vertex colours).
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }

private:
    friend class SpriteAtlasBuilder;
    std::string name_;
    std::map<std::string, SpriteDef, std::less<>> sprites_;
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<Material> material_;
};

class SpriteAtlasBuilder {
public:
    using Painter = std::function<void(SpriteCanvas&)>;

    // Transparent pixels between sprites; their edge pixels are repeated
    // into it so smooth filtering never reads a neighbour.
    int padding = 2;
    int maxTextureSize = 4096;

    // Adds (or replaces) a sprite of width × height pixels drawn by `paint`.
    void Add(std::string name, int width, int height, Painter paint, SpriteBorder border = {});
    bool Has(std::string_view name) const;
    std::size_t Count() const { return entries_.size(); }

    // Packs and draws every sprite into one texture. Sprites that do not
    // fit in maxTextureSize are left out (the log of the caller says why:
    // `skipped` receives their names).
    std::shared_ptr<SpriteAtlas> Build(std::string name = "ui_atlas", std::vector<std::string>* skipped = nullptr) const;

private:
    struct Entry {
        std::string name;
        int width, height;
        Painter paint;
        SpriteBorder border;
    };
    std::vector<Entry> entries_;
};

// The material 2D items use: unlit, alpha blended, both sides, no depth
// writes, no fog, showing `texture`.
std::shared_ptr<Material> MakeUIMaterial(std::string name, std::shared_ptr<const Texture> texture);

}  // namespace engine
