// Class descriptions: lookups through the base chain and value formatting.
#include "platform/registry.h"

#include <cmath>
#include <cstdio>

namespace engine {

const ClassInfo::Operation* ClassInfo::FindOperation(std::string_view op) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& [name, fn] : c->operations)
            if (name == op) return &fn;
    return nullptr;
}

const ClassInfo::Getter* ClassInfo::FindField(std::string_view field) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& [name, fn] : c->fields)
            if (name == field) return &fn;
    return nullptr;
}

bool ClassInfo::IsA(std::string_view className) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c->name == className) return true;
    return false;
}

std::string FormatFieldValue(const FieldValue& value) {
    if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&value)) {
        if (std::isnan(*d)) return "nan";
        if (std::isinf(*d)) return *d > 0 ? "inf" : "-inf";
        // Plain decimal, shortest text that reads back as the same float
        // (the game's numbers are single precision).
        char buf[64];
        for (int precision = 1; precision <= 9; ++precision) {
            std::snprintf(buf, sizeof buf, "%.*g", precision, *d);
            if (static_cast<float>(std::strtod(buf, nullptr)) == static_cast<float>(*d)) break;
        }
        std::string s = buf;
        if (s.find('e') != std::string::npos) {
            // Exponent forms are not plain decimal: print in fixed notation.
            std::snprintf(buf, sizeof buf, "%.9f", *d);
            s = buf;
            while (!s.empty() && s.back() == '0') s.pop_back();
            if (!s.empty() && s.back() == '.') s.pop_back();
        }
        return s;
    }
    return std::get<std::string>(value);
}

}  // namespace engine
