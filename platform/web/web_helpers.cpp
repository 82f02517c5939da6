// The web host's pure decisions: key codes, tilt, canvas size.
#include "platform/web/web_helpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <utility>

namespace engine {

// Turns raw browser values into the engine's own: key code strings into keys, gamepad button
// numbers into pad buttons, device acceleration into gravity units on the screen's axes, and a CSS
// size into a drawing-buffer size. Each function works from its arguments alone and keeps no
// state, so the order of calls does not matter. Input outside the known range gets a neutral
// answer (an unknown key, no button, an unturned vector, a size of at least 1×1) and is not
// reported as an error.
Key KeyFromBrowserCode(std::string_view code) {
    static constexpr std::array<std::pair<std::string_view, Key>, 18> kNamed{{
        {"ArrowLeft", Key::Left},      {"ArrowRight", Key::Right},      {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},      {"Space", Key::Space},           {"Enter", Key::Enter},
        {"NumpadEnter", Key::Enter},   {"Escape", Key::Escape},         {"Backspace", Key::Backspace},
        {"Tab", Key::Tab},             {"Backquote", Key::Backquote},   {"ShiftLeft", Key::LeftShift},
        {"ShiftRight", Key::RightShift}, {"ControlLeft", Key::LeftControl}, {"ControlRight", Key::RightControl},
        {"AltLeft", Key::LeftAlt},     {"AltRight", Key::RightAlt},     {"BrowserBack", Key::Escape},
    }};
    for (const auto& [name, key] : kNamed)
        if (name == code) return key;
    // Relies on the letters of Key being consecutive from Key::A: "KeyC" gives 'C' - 'A' = 2, so A
    // plus 2. The length is tested first, so code[3] exists when it is read.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code[5] - '0'));
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        int n = 0;
        for (char c : code.substr(1)) {
            if (c < '0' || c > '9') return Key::Unknown;
            n = n * 10 + (c - '0');
        }
        // "F11" has built n as 1, then 1 * 10 + 1 = 11, and gives F1 + 10; "F0" and "F13" fail
        // this range and end as Unknown.
        if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
    }
    return Key::Unknown;
}

std::optional<PadButton> PadButtonFromStandardIndex(int index) {
    static constexpr std::array<std::optional<PadButton>, 17> kLayout{
        PadButton::South,        PadButton::East,      PadButton::West,       PadButton::North,
        PadButton::LeftShoulder, PadButton::RightShoulder,
        std::nullopt,            std::nullopt,  // the triggers
        PadButton::Back,         PadButton::Start,     PadButton::LeftStick,  PadButton::RightStick,
        PadButton::DpadUp,       PadButton::DpadDown,  PadButton::DpadLeft,   PadButton::DpadRight,
        PadButton::Guide,
    };
    if (index < 0 || index >= static_cast<int>(kLayout.size())) return std::nullopt;
    return kLayout[static_cast<std::size_t>(index)];
}

Vec3 AccelerationFromBrowser(double x, double y, double z, int screenAngle) {
    constexpr double kGravity = 9.80665;
    double gx = -x / kGravity, gy = -y / kGravity;
    const double gz = -z / kGravity;
    // A phone turned counterclockwise by 90 degrees shows the picture upright:
    // the screen's right is the device's bottom edge and its top the device's
    // right edge; at 270 the other way round.
    switch (((screenAngle % 360) + 360) % 360) {
        // std::pair copies both old values before std::tie assigns, so neither is overwritten too
        // early. With the device's left edge down, (-1, 0) becomes (0, -1): down on the turned
        // screen.
        case 90: std::tie(gx, gy) = std::pair(-gy, gx); break;
        case 180: std::tie(gx, gy) = std::pair(-gx, -gy); break;
        case 270: std::tie(gx, gy) = std::pair(gy, -gx); break;
        default: break;
    }
    return Vec3{static_cast<float>(gx), static_cast<float>(gy), static_cast<float>(gz)};
}

CanvasSize CanvasPixels(double cssWidth, double cssHeight, double devicePixelRatio, double maxRatio, double maxPixels) {
    const double w = std::max(1.0, cssWidth), h = std::max(1.0, cssHeight);
    double ratio = std::clamp(devicePixelRatio > 0 ? devicePixelRatio : 1.0, 0.25, maxRatio);
    // The pixel limit comes after the clamp and wins over it. 1920×1080 at ratio 2 would be
    // 8,294,400 pixels, above the default 3,686,400, so the ratio becomes sqrt(3686400 / 2073600)
    // = 1.333 and the buffer 2560×1440.
    if (w * h * ratio * ratio > maxPixels) ratio = std::sqrt(maxPixels / (w * h));
    return CanvasSize{std::max(1, static_cast<int>(std::lround(w * ratio))),
                      std::max(1, static_cast<int>(std::lround(h * ratio)))};
}

}  // namespace engine
