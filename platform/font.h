// Font rasteriser: turns the outlines of a TrueType font into coverage
// bitmaps, one glyph at a time, with the metrics text layout needs. The 2D
// toolkit packs the bitmaps into glyph atlases (platform/ui/font_atlas.h).
// The TrueType reader lives in platform/stb/font_baker.cpp; a built-in
// stroke font stands in when no font file can be found, so text stays
// readable (ASCII only) instead of vanishing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One glyph drawn at a pixel size. Coverage rows run from top to bottom.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    // Pixels from the pen position to the bitmap's left edge, and from the
    // baseline up to its top edge.
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;  // width × height, 0 to 255
};

// Line metrics at a pixel size: ascent above the baseline (positive),
// descent below it (negative), extra gap between lines.
struct FontLineMetrics {
    float ascent = 0;
    float descent = 0;
    float lineGap = 0;
};

class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;

    // Glyph index of a code point; 0 when the font has no glyph for it.
    virtual int GlyphIndex(char32_t codePoint) const = 0;
    // Metrics for an em size of `pixels`.
    virtual FontLineMetrics LineMetrics(float pixels) const = 0;
    // Horizontal advance of a glyph, in pixels.
    virtual float Advance(int glyph, float pixels) const = 0;
    // Extra advance between two glyphs (usually negative), in pixels.
    virtual float Kerning(int left, int right, float pixels) const = 0;
    // Draws a glyph; false (and an empty bitmap) for blank glyphs like space.
    virtual bool Rasterize(int glyph, float pixels, GlyphBitmap& out) const = 0;
    // True for the built-in stand-in font.
    virtual bool IsFallback() const { return false; }
};

// Reads a TrueType file. Null, with the reason in `error`, when the file is
// missing or not a font.
std::unique_ptr<FontRasterizer> LoadTrueTypeFont(const std::string& path, std::string* error = nullptr);
// The same from bytes already in memory (a font packed into the program).
std::unique_ptr<FontRasterizer> LoadTrueTypeFontFromMemory(std::vector<std::uint8_t> bytes,
                                                           std::string* error = nullptr);
// The built-in stroke font: printable ASCII; other letters map to their base
// letter where one exists (é to e), else to '?'.
std::unique_ptr<FontRasterizer> MakeFallbackFont();

}  // namespace engine
