// Class descriptions for components: a name, the operations a button or the
// automation console may call by name, and the fields it may read.
//
//   class Game : public engine::Component {
//       ENGINE_CLASS(Game)
//   ...
//   const engine::ClassInfo& Game::StaticClass() {
//       static const auto info = engine::DescribeClass<Game>("Game", [](auto& c) {
//           c.Operation("TurnRightClicked", &Game::TurnRightClicked);
//           c.Field("timeLeft", &Game::timeLeft);
//       });
//       return info;
//   }
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Component;

// A field's value as read for inspection.
using FieldValue = std::variant<bool, std::int64_t, double, std::string>;
// Text form: booleans as true/false, numbers in plain decimal.
std::string FormatFieldValue(const FieldValue& value);

struct ClassInfo {
    using Operation = std::function<bool(Component&, std::span<const std::string> args)>;
    using Getter = std::function<FieldValue(const Component&)>;

    std::string name;
    std::vector<std::pair<std::string, Operation>> operations;
    std::vector<std::pair<std::string, Getter>> fields;
    const ClassInfo* base = nullptr;

    // Searches this class and then its bases.
    const Operation* FindOperation(std::string_view op) const;
    const Getter* FindField(std::string_view field) const;
    // Whether this class is `other` or derives from it.
    bool IsA(std::string_view className) const;
};

namespace detail {
template <class T>
std::optional<T> ParseArg(const std::string& text) {
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        return T(text);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (text == "true" || text == "1") return true;
        if (text == "false" || text == "0") return false;
        return std::nullopt;
    } else if constexpr (std::is_enum_v<T>) {
        auto v = ParseArg<std::underlying_type_t<T>>(text);
        if (!v) return std::nullopt;
        return static_cast<T>(*v);
    } else if constexpr (std::is_floating_point_v<T>) {
        try {
            std::size_t used = 0;
            double d = std::stod(text, &used);
            if (used != text.size()) return std::nullopt;
            // No operation takes a NaN or an infinity, nor a number beyond
            // what its type holds.
            if (!std::isfinite(d) || !std::isfinite(static_cast<T>(d))) return std::nullopt;
            return static_cast<T>(d);
        } catch (...) {
            return std::nullopt;
        }
    } else {
        static_assert(std::is_integral_v<T>, "operation argument type not supported");
        T v{};
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
        return v;
    }
}

template <class T>
FieldValue ToFieldValue(const T& v) {
    if constexpr (std::is_same_v<T, bool>) return v;
    else if constexpr (std::is_enum_v<T>) return static_cast<std::int64_t>(v);
    else if constexpr (std::is_integral_v<T>) return static_cast<std::int64_t>(v);
    else if constexpr (std::is_floating_point_v<T>) return static_cast<double>(v);
    else return std::string(v);
}
}  // namespace detail

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // Operations: member functions whose arguments parse from text (bool,
    // integers, floats, enums as numbers, strings). The result is ignored.
    template <class R, class... Args>
    ClassBuilder& Operation(std::string name, R (T::*fn)(Args...)) {
        info_.operations.emplace_back(std::move(name), [fn](Component& c, std::span<const std::string> args) {
            if (args.size() != sizeof...(Args)) return false;
            return Invoke(static_cast<T&>(c), fn, args, std::index_sequence_for<Args...>{});
        });
        return *this;
    }
    // Any callable taking the component and the raw argument texts.
    ClassBuilder& Operation(std::string name, std::function<bool(T&, std::span<const std::string>)> fn) {
        info_.operations.emplace_back(std::move(name), [fn = std::move(fn)](Component& c, std::span<const std::string> a) {
            return fn(static_cast<T&>(c), a);
        });
        return *this;
    }
    template <class F>
    ClassBuilder& Field(std::string name, F T::*member) {
        info_.fields.emplace_back(std::move(name), [member](const Component& c) {
            return detail::ToFieldValue(static_cast<const T&>(c).*member);
        });
        return *this;
    }
    // A derived value, computed on reading.
    ClassBuilder& Field(std::string name, std::function<FieldValue(const T&)> getter) {
        info_.fields.emplace_back(std::move(name), [getter = std::move(getter)](const Component& c) {
            return getter(static_cast<const T&>(c));
        });
        return *this;
    }

private:
    template <class R, class... Args, std::size_t... I>
    static bool Invoke(T& self, R (T::*fn)(Args...), [[maybe_unused]] std::span<const std::string> args,
                       std::index_sequence<I...>) {
        std::tuple<std::optional<std::decay_t<Args>>...> parsed{detail::ParseArg<std::decay_t<Args>>(args[I])...};
        if (!(std::get<I>(parsed).has_value() && ... && true)) return false;
        (self.*fn)(*std::get<I>(parsed)...);
        return true;
    }
    ClassInfo& info_;
};

// Builds the description of class T, whose base class is Base.
template <class T, class Base = void>
ClassInfo DescribeClass(std::string name, const std::function<void(ClassBuilder<T>&)>& describe = {}) {
    ClassInfo info;
    info.name = std::move(name);
    if constexpr (!std::is_void_v<Base>) info.base = &Base::StaticClass();
    ClassBuilder<T> builder(info);
    if (describe) describe(builder);
    return info;
}

}  // namespace engine

// Declares the class description of a component class; define
// `const engine::ClassInfo& Type::StaticClass()` in its source file.
#define ENGINE_CLASS(Type)                                                        \
public:                                                                           \
    static const ::engine::ClassInfo& StaticClass();                             \
    const ::engine::ClassInfo& Class() const override { return StaticClass(); } \
                                                                                  \
private:
