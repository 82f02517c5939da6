// Text layout: UTF-8 decoding, line breaking with word wrap, alignment.
#include "platform/ui/text_layout.h"

#include <algorithm>

#include "platform/ui/font_atlas.h"

namespace engine {

// Turns UTF-8 text into code points, and code points into positioned glyphs. DecodeUtf8 appends to
// its output and puts a replacement where bytes are malformed, so no input makes it fail.
// LayoutText works in three passes: it splits the text into line ranges, measures each range, then
// places glyphs, because alignment needs the widths first. All three passes step through the text
// with the same advance calculation, so breaks, widths and positions agree. Measuring a width runs
// this whole path and keeps only the widest line.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::size_t i = 0, n = text.size();
    while (i < n) {
        auto b = static_cast<unsigned char>(text[i]);
        int extra;
        char32_t cp;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            extra = 1, cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2, cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3, cp = b & 0x07;
        } else {
            // Continuation bytes without a lead, C0, C1 and F5 upwards cannot start a sequence;
            // each gets its own replacement.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The second byte's range also rules out overlong forms, surrogates
        // and values past U+10FFFF.
        unsigned lo = 0x80, hi = 0xBF;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            unsigned c = j < n ? static_cast<unsigned char>(text[j]) : 0;
            if (j >= n || c < (k == 0 ? lo : 0x80) || c > (k == 0 ? hi : 0xBF)) {
                ok = false;
                break;
            }
            // For E2 82 AC the lead byte leaves 2, then 2 << 6 | 2 = 130, then 130 << 6 | 0x2C =
            // 0x20AC, the euro sign.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            // One replacement for the lead byte and the valid bytes after it;
            // decoding goes on at the byte that broke the sequence.
            out.push_back(kReplacement);
            i = j;
            continue;
        }
        out.push_back(cp);
        i = j;
    }
}

// Counts exactly what DecodeUtf8 emits, replacements included, so the result matches indices into
// its output.
std::size_t CountCodePoints(std::string_view text) {
    std::vector<char32_t> cps;
    DecodeUtf8(text, cps);
    return cps.size();
}

namespace {
// Break opportunities; the no-break space (U+00A0) keeps "1 000 €" together.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }
}  // namespace

void LayoutText(Font& font, const std::vector<char32_t>& text, const TextStyle& style, TextLayout& out) {
    out.Clear();
    float size = std::max(style.fontSize, 1.0f);
    FontPage& page = font.PageFor(size);
    // Glyph measures are in the page's pixels; k brings them to the wanted size, e.g. 24 on a
    // 32-pixel page gives 0.75.
    const float k = size / static_cast<float>(page.PixelSize());
    out.page = &page;
    out.scale = k;
    FontLineMetrics metrics = font.LineMetrics(size);
    const float lineHeight = (metrics.ascent - metrics.descent + metrics.lineGap) * style.lineSpacing;
    const auto count = static_cast<std::uint32_t>(text.size());

    // Advance of text[i] after the glyph `prev` (-1 at a line start).
    auto advanceOf = [&](std::uint32_t i, int& prev, float penX) {
        const GlyphInfo& g = page.Glyph(text[i]);
        float a = g.advance * k;
        if (prev >= 0) a += font.Kerning(prev, g.glyphIndex, size);
        // Spacing goes between glyphs only, so a pen still at the line start adds none.
        if (penX > 0) a += style.characterSpacing;
        prev = g.glyphIndex;
        return a;
    };

    // Lines, wrapped at the last space before the line grows past maxWidth.
    std::uint32_t lineStart = 0;
    float x = 0;
    int prev = -1;
    // Signed and wider than the indices, so that -1 compares below a lineStart of 0.
    std::int64_t lastSpace = -1;
    for (std::uint32_t i = 0; i < count; ++i) {
        char32_t c = text[i];
        if (c == U'\n') {
            out.lineRanges.emplace_back(lineStart, i);
            lineStart = i + 1, x = 0, prev = -1, lastSpace = -1;
            continue;
        }
        if (c == U'\r') continue;
        float a = advanceOf(i, prev, x);
        // A space never triggers a wrap itself; it may hang past maxWidth, and the next visible
        // character breaks there.
        if (IsSpace(c)) {
            lastSpace = i;
        } else if (style.maxWidth > 0 && x + a > style.maxWidth && lastSpace >= lineStart) {
            // With advances of 10 and maxWidth 50, "aaa bbb" overflows at index 5 (60 > 50): the
            // line is [0, 3) and the next starts at 4, dropping the space. A word with no space
            // before it on its line runs over instead.
            auto breakAt = static_cast<std::uint32_t>(lastSpace);
            out.lineRanges.emplace_back(lineStart, breakAt);
            lineStart = breakAt + 1, x = 0, prev = -1, lastSpace = -1;
            i = breakAt;  // lay the rest out again from the new line's start
            continue;
        }
        x += a;
    }
    // A final newline opens one more, empty line: "a\n" gives [0, 1) and [2, 2). Testing count
    // first keeps back() off an empty vector.
    if (lineStart < count || count == 0 || text.back() == U'\n') out.lineRanges.emplace_back(lineStart, count);
    if (count == 0) out.lineRanges.clear();

    // Widths, without trailing spaces.
    for (auto [first, last] : out.lineRanges) {
        float pen = 0, width = 0;
        int p = -1;
        for (std::uint32_t i = first; i < last; ++i) {
            if (text[i] == U'\r') continue;
            pen += advanceOf(i, p, pen);
            if (!IsSpace(text[i])) width = pen;
        }
        out.lineWidths.push_back(width);
        out.width = std::max(out.width, width);
    }

    const std::size_t lines = out.lineRanges.size();
    if (lines == 0) return;
    out.height = metrics.ascent - metrics.descent + static_cast<float>(lines - 1) * lineHeight;
    // The anchor is y = 0 with y up: a height of 40 puts the top at 0, 20 or 40.
    float top = 0;
    if (style.vertical == VerticalAlignment::Middle) top = out.height * 0.5f;
    if (style.vertical == VerticalAlignment::Bottom) top = out.height;
    auto lineX = [&](float width) {
        switch (style.horizontal) {
            case HorizontalAlignment::Left: return 0.0f;
            case HorizontalAlignment::Center: return -width * 0.5f;
            case HorizontalAlignment::Right: return -width;
        }
        return 0.0f;
    };
    out.min = {lineX(out.width), top - out.height};
    out.max = {out.min.x + out.width, top};

    for (std::size_t line = 0; line < lines; ++line) {
        auto [first, last] = out.lineRanges[line];
        float baseline = top - metrics.ascent - static_cast<float>(line) * lineHeight;
        float pen = lineX(out.lineWidths[line]);
        // advanceOf needs the distance from the line's start; a centred line's pen begins negative
        // and would otherwise lose its spacing.
        float start = pen;
        int p = -1;
        for (std::uint32_t i = first; i < last; ++i) {
            if (text[i] == U'\r') continue;
            const GlyphInfo& g = page.Glyph(text[i]);
            // The pen moves by the kerning and spacing before the glyph, and
            // by its advance after it.
            float before = advanceOf(i, p, pen - start) - g.advance * k;
            pen += before;
            if (g.hasBitmap) {
                Vec2 min(pen + g.offset.x * k, baseline + g.offset.y * k);
                // Keeps the glyph's address, so the layout depends on the page's glyphs staying in
                // place.
                out.glyphs.push_back({&g, min, min + g.size * k, static_cast<int>(line)});
            }
            pen += g.advance * k;
        }
    }
}

float MeasureTextWidth(Font& font, std::string_view utf8, float fontSize, float characterSpacing) {
    std::vector<char32_t> cps;
    DecodeUtf8(utf8, cps);
    TextStyle style;
    style.fontSize = fontSize;
    style.characterSpacing = characterSpacing;
    style.horizontal = HorizontalAlignment::Left;
    TextLayout layout;
    LayoutText(font, cps, style, layout);
    return layout.width;
}

}  // namespace engine
