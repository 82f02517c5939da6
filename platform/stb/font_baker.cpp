// Font rasteriser backends: TrueType outlines through stb_truetype, and the
// built-in stroke font (stb_easy_font's segments) for machines without a
// font file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/font.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <stb_easy_font.h>

namespace engine {

namespace {

// Must be initialised in two steps: the constructor only takes the bytes, and every other method
// reads the info_ that a successful Init() fills in. Metrics are kept in font units and scaled on
// each call, so one object serves any pixel size.
class TrueTypeRasterizer final : public FontRasterizer {
public:
    // `bytes` must stay alive as long as the font: stb reads it in place.
    explicit TrueTypeRasterizer(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    bool Init() {
        // Index 0 picks the first font of a collection; a plain font file gives offset 0, and data
        // without a known font signature gives a negative one.
        int offset = stbtt_GetFontOffsetForIndex(bytes_.data(), 0);
        if (offset < 0) return false;
        if (!stbtt_InitFont(&info_, bytes_.data(), offset)) return false;
        stbtt_GetFontVMetrics(&info_, &ascent_, &descent_, &lineGap_);
        return true;
    }

    int GlyphIndex(char32_t codePoint) const override {
        return stbtt_FindGlyphIndex(&info_, static_cast<int>(codePoint));
    }
    FontLineMetrics LineMetrics(float pixels) const override {
        float s = Scale(pixels);
        // Descent is normally negative (below the baseline), a sign the stroke font's metrics
        // follow too.
        return {ascent_ * s, descent_ * s, lineGap_ * s};
    }
    float Advance(int glyph, float pixels) const override {
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info_, glyph, &advance, &bearing);
        return advance * Scale(pixels);
    }
    float Kerning(int left, int right, float pixels) const override {
        return stbtt_GetGlyphKernAdvance(&info_, left, right) * Scale(pixels);
    }
    bool Rasterize(int glyph, float pixels, GlyphBitmap& out) const override {
        out = {};
        // Glyphs without an outline, such as the space, return false with `out` emptied, though
        // Advance() still gives them a width.
        if (stbtt_IsGlyphEmpty(&info_, glyph)) return false;
        float s = Scale(pixels);
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBox(&info_, glyph, s, s, &x0, &y0, &x1, &y1);
        if (x1 <= x0 || y1 <= y0) return false;
        out.width = x1 - x0;
        out.height = y1 - y0;
        out.left = x0;
        // With y0 = -12 and y1 = 3 the bitmap is 15 rows high and its top edge lies 12 pixels
        // above the baseline.
        out.top = -y0;  // stb's y grows downward from the baseline
        out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
        stbtt_MakeGlyphBitmap(&info_, out.coverage.data(), out.width, out.height, out.width, s, s, glyph);
        return true;
    }

private:
    // Maps the em square, not ascent minus descent, to `pixels`: with 2048 units per em at 16
    // pixels the factor is 1/128, so an advance of 1024 becomes 8 pixels.
    float Scale(float pixels) const { return stbtt_ScaleForMappingEmToPixels(&info_, pixels); }

    // info_ points into this buffer after Init(), so it must not be resized or replaced.
    std::vector<std::uint8_t> bytes_;
    stbtt_fontinfo info_{};
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// Base letters for the built-in font: Latin-1 from U+00A0 and Latin
// Extended-A, so accented words stay readable without their accents.
constexpr char kLatin1Base[] =
    " !cL*Y|S\"ca<--r-"
    "o+23'uP.,1o>????"
    "AAAAAAACEEEEIIII"
    "DNOOOOOxOUUUUYPs"
    "aaaaaaaceeeeiiii"
    "dnooooo/ouuuuypy";
// Indexed by code point minus 0x100: U+0141 is entry 65, the second letter of the fifth row, 'L'.
constexpr char kLatinExtABase[] =
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "IiIiJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo"
    "OoOoRrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";
// The extra 1 is the terminating null. A dropped or added letter would shift all later entries and
// break the ranges FallbackCharFor() indexes.
static_assert(sizeof kLatin1Base == 96 + 1 && sizeof kLatinExtABase == 128 + 1);

// Always yields printable ASCII (32 to 126), which the stroke font relies on; control characters
// and anything unmapped become '?'.
char FallbackCharFor(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<char>(c);
    if (c >= 0xA0 && c < 0x100) return kLatin1Base[c - 0xA0];
    if (c >= 0x100 && c < 0x180) return kLatinExtABase[c - 0x100];
    switch (c) {
        case 0x20AC: return 'E';
        case 0x2018: case 0x2019: return '\'';
        case 0x201C: case 0x201D: case 0x201E: return '"';
        case 0x2013: case 0x2014: return '-';
        case 0x2026: return '.';
        case 0x2022: return '*';
        default: return '?';
    }
}

// stb_easy_font draws characters from axis-aligned segments on a grid about
// 10 units per em, capitals 7 units tall, y growing downward from the top.
class StrokeRasterizer final : public FontRasterizer {
public:
    static constexpr float kUnitsPerEm = 10.0f;
    static constexpr float kBaseline = 7.0f;  // grid row of the baseline

    // The glyph index is the ASCII code itself, so different code points can share a glyph.
    int GlyphIndex(char32_t codePoint) const override {
        return static_cast<unsigned char>(FallbackCharFor(codePoint));
    }
    FontLineMetrics LineMetrics(float pixels) const override {
        float s = pixels / kUnitsPerEm;
        return {9.0f * s, -3.0f * s, 0.5f * s};
    }
    float Advance(int glyph, float pixels) const override {
        if (glyph < 32 || glyph > 126) glyph = '?';
        // Only the low four bits hold the advance in grid units; 6 units at 20 pixels give 12
        // pixels.
        return (stb_easy_font_charinfo[glyph - 32].advance & 15) * pixels / kUnitsPerEm;
    }
    float Kerning(int, int, float) const override { return 0; }
    bool Rasterize(int glyph, float pixels, GlyphBitmap& out) const override {
        out = {};
        if (glyph <= 32 || glyph > 126) return false;
        char text[2] = {static_cast<char>(glyph), 0};
        float buffer[64 * 16];  // 4 vertices of 4 floats (x, y, z, colour) per segment
        int quads = stb_easy_font_print(0, 0, text, nullptr, buffer, sizeof buffer);
        if (quads <= 0) return false;
        float s = pixels / kUnitsPerEm;
        // Bounds of the segments in grid units.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (int i = 0; i < quads * 4; ++i) {
            float x = buffer[i * 4], y = buffer[i * 4 + 1];
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        // Rounding outward keeps partly covered edge pixels: a span from 1.5 to 7.5 gets left = 1
        // and width = 7.
        int left = static_cast<int>(std::floor(minX * s));
        int top = static_cast<int>(std::floor(minY * s));
        out.width = static_cast<int>(std::ceil(maxX * s)) - left;
        out.height = static_cast<int>(std::ceil(maxY * s)) - top;
        if (out.width <= 0 || out.height <= 0) return false;
        out.left = left;
        // The baseline snaps to a whole pixel: at 15 pixels it falls at 10.5 and rounds to 11, so
        // a glyph starting at row 0 gets top = 11.
        out.top = static_cast<int>(std::lround(kBaseline * s)) - top;
        out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
        for (int q = 0; q < quads; ++q) {
            const float* v = buffer + q * 16;
            // Vertices 0 and 2 are opposite corners of the rectangle, top left and bottom right;
            // subtracting left and top moves them into bitmap coordinates.
            float qx0 = v[0] * s - left, qy0 = v[1] * s - top, qx1 = v[8] * s - left, qy1 = v[9] * s - top;
            for (int y = 0; y < out.height; ++y) {
                // Length of the overlap between this pixel row and the segment: one spanning 0 to
                // 1.5 covers row 0 fully, row 1 by half, and row 2 comes out negative and clamps
                // to 0.
                float cy = std::clamp(std::min<float>(y + 1, qy1) - std::max<float>(y, qy0), 0.0f, 1.0f);
                if (cy <= 0) continue;
                for (int x = 0; x < out.width; ++x) {
                    float cx = std::clamp(std::min<float>(x + 1, qx1) - std::max<float>(x, qx0), 0.0f, 1.0f);
                    auto& px = out.coverage[static_cast<std::size_t>(y) * out.width + x];
                    // Coverage is overlap area, added up across segments so that two sharing a
                    // pixel fill it together; the cap keeps overlapping ones within a byte.
                    px = static_cast<std::uint8_t>(std::min(255.0f, px + cx * cy * 255.0f));
                }
            }
        }
        return true;
    }
    bool IsFallback() const override { return true; }
};

}  // namespace

std::unique_ptr<FontRasterizer> LoadTrueTypeFontFromMemory(std::vector<std::uint8_t> bytes, std::string* error) {
    if (bytes.size() < 12) {
        if (error) *error = "too short to be a font";
        return nullptr;
    }
    // The bytes move into their final owner before Init(), because stb keeps a pointer to them.
    auto font = std::make_unique<TrueTypeRasterizer>(std::move(bytes));
    if (!font->Init()) {
        if (error) *error = "not a TrueType font";
        return nullptr;
    }
    return font;
}

std::unique_ptr<FontRasterizer> LoadTrueTypeFont(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The reason is collected locally so the path can be put in front of it; `error` may be null
    // and is written only on failure.
    std::string why;
    auto font = LoadTrueTypeFontFromMemory(std::move(bytes), &why);
    if (!font && error) *error = path + ": " + why;
    return font;
}

std::unique_ptr<FontRasterizer> MakeFallbackFont() { return std::make_unique<StrokeRasterizer>(); }

}  // namespace engine
