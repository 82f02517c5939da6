// A small writer of one flat JSON object, for the headless run's figures:
// keys and texts escaped, numbers in plain decimal (never exponents, never
// NaN or infinity, which JSON cannot carry: those are written as null).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nitro {

class JsonObjectWriter {
public:
    JsonObjectWriter& Int(std::string_view key, std::int64_t value);
    // Plain decimal with up to `decimals` digits after the point, trailing
    // zeros dropped.
    JsonObjectWriter& Number(std::string_view key, double value, int decimals = 3);
    JsonObjectWriter& Text(std::string_view key, std::string_view value);
    JsonObjectWriter& Bool(std::string_view key, bool value);
    JsonObjectWriter& Null(std::string_view key);
    // A value already written as JSON (a nested object).
    JsonObjectWriter& Raw(std::string_view key, std::string_view json);

    // The object so far, closed.
    std::string Finish() const { return body_ + "}"; }

    // A text as a JSON string literal, quotes included.
    static std::string Quote(std::string_view text);
    // A number in plain decimal, as Number writes it.
    static std::string Decimal(double value, int decimals);

private:
    void Key(std::string_view key);
    std::string body_ = "{";
};

}  // namespace nitro
