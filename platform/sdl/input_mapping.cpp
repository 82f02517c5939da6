// Input mapping: controller buttons, stick hysteresis, coordinates, accelerometer.
#include "platform/sdl/input_mapping.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kStandardGravity = 9.80665f;  // m/s² per g
}

Key KeyForPadButton(PadButton button) {
    switch (button) {
        case PadButton::South: return Key::PadSouth;
        case PadButton::East: return Key::PadEast;
        case PadButton::West: return Key::PadWest;
        case PadButton::North: return Key::PadNorth;
        case PadButton::Back: return Key::PadBack;
        case PadButton::Start: return Key::PadStart;
        case PadButton::LeftStick: return Key::PadLeftStick;
        case PadButton::RightStick: return Key::PadRightStick;
        case PadButton::LeftShoulder: return Key::PadLeftShoulder;
        case PadButton::RightShoulder: return Key::PadRightShoulder;
        case PadButton::DpadUp: return Key::PadUp;
        case PadButton::DpadDown: return Key::PadDown;
        case PadButton::DpadLeft: return Key::PadLeft;
        case PadButton::DpadRight: return Key::PadRight;
        case PadButton::Guide: return Key::Unknown;  // the system's own button
    }
    return Key::Unknown;
}

Key KeyForStick(int direction) {
    return direction < 0 ? Key::PadLeft : direction > 0 ? Key::PadRight : Key::Unknown;
}

int StickDirection(int current, float axis) {
    if (current != 0) {
        // Stays until the stick comes back near the centre, or is pushed hard the other way.
        if (axis * static_cast<float>(current) > StickHysteresis::kRelease) return current;
        if (axis * static_cast<float>(-current) >= StickHysteresis::kPress) return -current;
        return 0;
    }
    if (axis >= StickHysteresis::kPress) return 1;
    if (axis <= -StickHysteresis::kPress) return -1;
    return 0;
}

float AxisFraction(int raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

Vec2 WindowPointToPixels(Vec2 point, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    const float sx = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
    const float sy = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
    return {point.x * sx, static_cast<float>(drawableHeight) - point.y * sy};
}

Vec2 NormalizedTouchToPixels(Vec2 normalized, int drawableWidth, int drawableHeight) {
    return {normalized.x * static_cast<float>(drawableWidth), (1.0f - normalized.y) * static_cast<float>(drawableHeight)};
}

Vec3 AccelerationFromSensor(Vec3 a) {
    // The sensor reads the push that holds the phone up; the engine reads the
    // pull of gravity, so the sign flips as the units change.
    return a * (-1.0f / kStandardGravity);
}

}  // namespace engine
