// Text layout: UTF-8 decoding and placing glyphs in lines (alignment,
// line spacing, word wrap), in pixels with y up and the text's anchor
// point at (0, 0). Pure functions of the text and the font, so they are
// tested without a scene; text meshes turn the result into quads.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace engine {

class Font;
class FontPage;
struct GlyphInfo;

// Appends the code points of UTF-8 text; malformed bytes become U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);
std::size_t CountCodePoints(std::string_view text);

enum class HorizontalAlignment : std::uint8_t { Left, Center, Right };
enum class VerticalAlignment : std::uint8_t { Top, Middle, Bottom };

struct TextStyle {
    float fontSize = 32;  // pixels per em
    HorizontalAlignment horizontal = HorizontalAlignment::Center;
    VerticalAlignment vertical = VerticalAlignment::Middle;
    float lineSpacing = 1;       // multiple of the font's line height
    float characterSpacing = 0;  // extra pixels between letters
    float maxWidth = 0;          // pixels; lines wrap at spaces beyond it (0: no wrapping)
};

struct PlacedGlyph {
    const GlyphInfo* glyph = nullptr;
    Vec2 min, max;  // pixels
    int line = 0;
};

struct TextLayout {
    const FontPage* page = nullptr;  // the page the glyphs come from
    float scale = 1;                 // font size / page size
    std::vector<PlacedGlyph> glyphs;  // visible glyphs only (no spaces)
    std::vector<float> lineWidths;    // pixels, by line
    // Code point ranges [first, last) of the lines, as wrapped.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> lineRanges;
    float width = 0;                  // widest line, pixels
    float height = 0;                 // from the top line's ascent to the last line's descent
    Vec2 min, max;                    // the block's rectangle (advances × line heights), pixels
    void Clear() {
        page = nullptr;
        glyphs.clear();
        lineWidths.clear();
        lineRanges.clear();
        width = height = 0;
        min = max = {};
    }
};

// Lays out code points; reuses the vectors of `out`.
void LayoutText(Font& font, const std::vector<char32_t>& text, const TextStyle& style, TextLayout& out);
// Width in pixels of the widest line of a UTF-8 text, unwrapped.
float MeasureTextWidth(Font& font, std::string_view utf8, float fontSize, float characterSpacing = 0);

}  // namespace engine
