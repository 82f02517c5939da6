// Letter case of UTF-8 texts: a small decoder and encoder and the case tables
// of ASCII, Latin-1 and Latin Extended-A, written out as rules because the
// blocks are regular (capital and small letters side by side).
#include "ui/TextCase.h"

#include <cstddef>

namespace {

// In Latin Extended-A the capital and small letter of a pair sit next to
// each other; in these runs the capital has the even code point...
bool InEvenCapitalRun(char32_t c) { return (c >= 0x0100 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177); }
// ...and in these the odd one.
bool InOddCapitalRun(char32_t c) { return (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E); }

constexpr char32_t kDotlessSmallI = 0x0131;   // ı
constexpr char32_t kDottedCapitalI = 0x0130;  // İ
constexpr char32_t kLongS = 0x017F;           // ſ
constexpr char32_t kSmallYDiaeresis = 0x00FF;   // ÿ
constexpr char32_t kCapitalYDiaeresis = 0x0178; // Ÿ

// Reads one code point at `i` and advances `i`; false (and `i` past one byte)
// when the bytes there are not a valid UTF-8 sequence.
bool Decode(std::string_view text, std::size_t& i, char32_t& out) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        out = lead;
        ++i;
        return true;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80, out = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, out = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, out = lead & 0x07;
    } else {
        ++i;
        return false;
    }
    if (i + length > text.size()) {
        ++i;
        return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        out = (out << 6) | (byte(i + k) & 0x3F);
    }
    if (out < min || out > 0x10FFFF || (out >= 0xD800 && out <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += length;
    return true;
}

void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Applies `map` to every code point; invalid bytes are copied as they are.
template <class Map>
std::string MapCodePoints(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        char32_t c = 0;
        if (Decode(text, i, c))
            Encode(map(c), out);
        else
            out.append(text.substr(start, i - start));
    }
    return out;
}

bool IsLetterOrDigit(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (c < 0x0100) return c == 0xAA || c == 0xB5 || c == 0xBA || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    // Latin Extended-A and everything beyond it count as word characters,
    // except the blocks of spaces, dashes and quotes.
    if (c >= 0x2000 && c <= 0x206F) return false;  // general punctuation
    if (c >= 0x3000 && c <= 0x303F) return false;  // CJK punctuation
    return true;
}

bool IsApostrophe(char32_t c) { return c == '\'' || c == 0x2019; }

}  // namespace

char32_t UpperCaseOf(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if (c < 0x80) return c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == kSmallYDiaeresis) return kCapitalYDiaeresis;
    if (c == kDotlessSmallI) return 'I';
    if (c == kLongS) return 'S';
    if (InEvenCapitalRun(c) && c != kDottedCapitalI) return (c % 2 == 1) ? c - 1 : c;
    if (InOddCapitalRun(c)) return (c % 2 == 0) ? c - 1 : c;
    return c;
}

char32_t LowerCaseOf(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c == kCapitalYDiaeresis) return kSmallYDiaeresis;
    if (c == kDottedCapitalI) return 'i';
    if (InEvenCapitalRun(c) && c != kDotlessSmallI) return (c % 2 == 0) ? c + 1 : c;
    if (InOddCapitalRun(c)) return (c % 2 == 1) ? c + 1 : c;
    return c;
}

std::string Utf8ToUpper(std::string_view text) { return MapCodePoints(text, UpperCaseOf); }

std::string Utf8ToLower(std::string_view text) { return MapCodePoints(text, LowerCaseOf); }

std::string Utf8ToTitle(std::string_view text) {
    bool inWord = false;
    return MapCodePoints(text, [&inWord](char32_t c) {
        if (IsLetterOrDigit(c)) {
            const char32_t mapped = inWord ? LowerCaseOf(c) : UpperCaseOf(c);
            inWord = true;
            return mapped;
        }
        if (!(inWord && IsApostrophe(c))) inWord = false;
        return c;
    });
}

std::string Utf8ToTitleFor(std::string_view text, std::string_view language) {
    if (language == "en" || language.empty()) return Utf8ToTitle(text);
    const bool keepCase = language == "de";
    bool first = true;
    return MapCodePoints(text, [&first, keepCase](char32_t c) {
        if (IsLetterOrDigit(c) && first) {
            first = false;
            return UpperCaseOf(c);
        }
        return keepCase ? c : LowerCaseOf(c);
    });
}

std::string ExpandLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
