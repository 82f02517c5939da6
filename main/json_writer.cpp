// The flat JSON object writer; see json_writer.h.
#include "main/json_writer.h"

#include <cmath>
#include <cstdio>

namespace nitro {

// Works byte by byte and serves keys and values alike, since Key and Text both go through it.
std::string JsonObjectWriter::Quote(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative; without this cast it would
        // pass the test below 0x20 and be escaped as a control character.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    // UTF-8 passes through as it is.
                    out += ch;
                }
        }
    }
    out += '"';
    return out;
}

std::string JsonObjectWriter::Decimal(double value, int decimals) {
    // The bare word, without quotes, so Number stays valid JSON for NaN and infinity.
    if (!std::isfinite(value)) return "null";
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;
    // Room for the largest double written out in full.
    char buffer[400];
    // The largest double has 309 digits before the point; sign, point and at most 9 decimals bring
    // it to 320 characters, so the clamp above keeps the text whole.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // Only a text with a point is trimmed: 2.500 becomes 2.5 and 3.000 becomes 3, but 100 written
    // with no decimals must keep its zeros.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A value that rounds to zero from below is plain zero.
    if (text == "-0") text = "0";
    return text;
}

void JsonObjectWriter::Key(std::string_view key) {
    // The body starts as a lone brace, so a size above 1 means a member is already there and needs
    // a comma after it.
    if (body_.size() > 1) body_ += ',';
    body_ += Quote(key);
    body_ += ':';
}

JsonObjectWriter& JsonObjectWriter::Int(std::string_view key, std::int64_t value) {
    Key(key);
    body_ += std::to_string(value);
    return *this;
}

JsonObjectWriter& JsonObjectWriter::Number(std::string_view key, double value, int decimals) {
    Key(key);
    body_ += Decimal(value, decimals);
    return *this;
}

JsonObjectWriter& JsonObjectWriter::Text(std::string_view key, std::string_view value) {
    Key(key);
    body_ += Quote(value);
    return *this;
}

JsonObjectWriter& JsonObjectWriter::Bool(std::string_view key, bool value) {
    Key(key);
    body_ += value ? "true" : "false";
    return *this;
}

JsonObjectWriter& JsonObjectWriter::Null(std::string_view key) {
    Key(key);
    body_ += "null";
    return *this;
}

JsonObjectWriter& JsonObjectWriter::Raw(std::string_view key, std::string_view json) {
    Key(key);
    // Goes in unquoted and unchecked, so the caller must pass one complete JSON value.
    body_ += json;
    return *this;
}

}  // namespace nitro
