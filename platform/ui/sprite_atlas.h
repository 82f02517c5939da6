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

#include <array>
#include <cstdint>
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

// Where a sprite's picture shows anything, so that a 2D item can leave out
// the transparent parts (a ring's hole, a round button's corners, a frame's
// middle): a software renderer shades every pixel of a triangle, transparent
// or not. Smooth filtering reads texels around a pixel's own, further the
// more the sprite is shrunk on screen (each mipmap level doubles the reach),
// so each level of shrinking has its own margin: a part is left out only
// where every texel within that margin (neighbours in the atlas included)
// is fully transparent, and the picture drawn stays the same to the pixel.
struct SpriteCoverage {
    // Level k serves a sprite shown at up to 2^k texels per screen pixel
    // (level 0: shown at its size or larger); past the last level the
    // sprite is drawn whole.
    static constexpr int kLevels = 4;
    // Texels of margin per level: at least 1.5 × 2^k, what bilinear
    // filtering between mipmap levels k - 1 and k reaches, and one more;
    // an enlarged sprite (level 0) is read from its own level only, at most
    // a texel and a half around a pixel.
    static constexpr std::array<int, kLevels> kMarginTexels = {2, 4, 7, 13};

    // A rectangle of the sprite's own texels, [x0, x1) × [y0, y1) from its
    // lower-left corner.
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // Per level: rectangles that together cover every part of the sprite
    // that may show, laid on a grid of cells, side by side without overlap
    // (a 9-sliced sprite cuts them at its borders).
    std::array<std::vector<TexelRect>, kLevels> rects;
    // Whether a level leaves anything out at all (else draw the sprite whole).
    std::array<bool, kLevels> trims{};
};

struct SpriteDef {
    std::string name;
    PixelRect rect;
    SpriteBorder border;
    Vec2 uvMin, uvMax;  // texture coordinates of the rectangle's corners
    // Null: drawn whole (an atlas built without trimming).
    std::shared_ptr<const SpriteCoverage> coverage;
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
    // Works out each sprite's coverage, so that 2D items draw only where it
    // shows; off, every sprite is drawn as its whole rectangle.
    bool trimTransparent = true;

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
