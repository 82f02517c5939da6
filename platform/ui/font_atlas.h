// Fonts for text meshes: a TrueType font (DejaVu Sans, found at run time)
// with glyph atlases baked on demand. Each atlas page holds one baked pixel
// size; a text of another size draws from the nearest larger page, scaled,
// so a handful of textures serve every text of the game. Glyphs are drawn
// into a page the first time a text uses them, so any letter the font has
// is available, not just a fixed range, and a page holds only what is used.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/font.h"
#include "platform/math.h"

namespace engine {

class Log;
struct Texture;
struct Material;

struct GlyphInfo {
    int glyphIndex = 0;
    // False when the font has no glyph for the code point (the font's
    // missing-glyph box, or '?', is drawn instead).
    bool present = false;
    bool hasBitmap = false;  // false for blanks such as space
    float advance = 0;       // pixels at the page's size
    Vec2 offset;             // lower-left corner from the pen on the baseline, pixels
    Vec2 size;               // pixels
    Vec2 uvMin, uvMax;
    int pixelX = 0, pixelY = 0;  // lower-left corner in the page
};

class Font;

class FontPage {
public:
    FontPage(Font& font, int pixelSize);
    int PixelSize() const { return pixelSize_; }
    // The glyph of a code point, drawn into the page if it is new.
    const GlyphInfo& Glyph(char32_t codePoint);
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    // Grows when the page's texture is enlarged: texture coordinates of
    // every glyph change then, so texts built before must be rebuilt.
    std::uint32_t Generation() const { return generation_; }

private:
    GlyphInfo Bake(char32_t codePoint);
    bool Reserve(int w, int h, int& x, int& y);
    bool Grow();
    void RefreshUVs();

    Font& font_;
    int pixelSize_;
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<Material> material_;
    std::array<GlyphInfo, 256> latin1_{};
    std::array<bool, 256> latin1Baked_{};
    std::unordered_map<char32_t, GlyphInfo> others_;
    GlyphBitmap scratch_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::uint32_t generation_ = 0;
};

class Font {
public:
    // Pages are baked at these sizes; a text uses the smallest one at least
    // as large as its font size (the largest one for anything bigger).
    static constexpr std::array<int, 14> kPageSizes = {12, 14, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 128};
    static constexpr int kMaxPageTexture = 2048;

    Font(std::string name, std::unique_ptr<FontRasterizer> rasterizer);
    ~Font();

    // Looks for `fileName` in the search directories (and `extraDirectories`
    // first). When it is nowhere, writes a clear error to `log` and returns
    // the built-in stroke font, so text stays readable.
    static std::shared_ptr<Font> Load(std::string_view fileName, Log& log,
                                      const std::vector<std::string>& extraDirectories = {});
    // DejaVu Sans, regular or bold, read from its file.
    static std::shared_ptr<Font> LoadDefault(Log& log, bool bold = false);
    // The same font shared by everything in the process: loaded the first
    // time it is asked for, with its glyph pages kept from then on, so a new
    // run or screen draws its texts without baking them again. A font that
    // could not be found is not kept (every caller logs the problem and gets
    // the built-in stroke font).
    static std::shared_ptr<Font> SharedDefault(Log& log, bool bold = false);
    // Where fonts are looked for: a "fonts" folder beside the working
    // directory (and at the root of the web build's file system), then the
    // system's DejaVu folders.
    static const std::vector<std::string>& SearchDirectories();

    const std::string& Name() const { return name_; }
    bool IsFallback() const { return rasterizer_->IsFallback(); }
    const FontRasterizer& Rasterizer() const { return *rasterizer_; }

    FontPage& PageFor(float pixels);
    FontLineMetrics LineMetrics(float pixels) const { return rasterizer_->LineMetrics(pixels); }
    float Kerning(int leftGlyph, int rightGlyph, float pixels) const;

private:
    std::string name_;
    std::unique_ptr<FontRasterizer> rasterizer_;
    std::array<std::unique_ptr<FontPage>, kPageSizes.size()> pages_;
};

}  // namespace engine
