// Input mapping: the pure rules by which the desktop host turns device input
// into the engine's keys and coordinates. A game controller's buttons become
// the engine's controller keys (PadSouth, PadLeft, ...; the left stick
// left/right holds PadLeft/PadRight), which the game maps to its actions
// and menus itself, so they can be bound apart from the keyboard; window
// points become drawable pixels with the origin at the lower-left corner;
// the accelerometer's m/s² become g in the engine's orientation.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/input.h"
#include "platform/math.h"

namespace engine {

// Controller buttons by position (SDL's game controller layout).
enum class PadButton : std::uint8_t {
    South, East, West, North,  // A, B, X, Y on an Xbox pad
    Back, Guide, Start,
    LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
};

// The key a controller button presses (the engine's controller keys, which
// the game reads through its bindings and menu keys), or Unknown for the
// system's own button.
Key KeyForPadButton(PadButton button);
// The key a left stick pushed left (-1) or right (+1) holds: the d-pad's.
Key KeyForStick(int direction);

// A stick axis read as a digital direction: -1, 0 or +1. It leaves 0 only
// beyond the press threshold and comes back only inside the release
// threshold, so a held stick that trembles around one value is one press.
struct StickHysteresis {
    static constexpr float kPress = 0.5f;    // fraction of full deflection
    static constexpr float kRelease = 0.3f;
};
int StickDirection(int current, float axis);
// SDL's axis range (-32768..32767) as -1..1.
float AxisFraction(int raw);

// A window point (SDL's mouse coordinates, origin upper-left, in points) as
// drawable pixels with the origin at the lower-left corner. On a high-DPI
// screen the drawable is larger than the window by the DPI factor.
Vec2 WindowPointToPixels(Vec2 point, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
// A touch position as SDL gives it (0..1 of the window, origin upper-left) in the same pixels.
Vec2 NormalizedTouchToPixels(Vec2 normalized, int drawableWidth, int drawableHeight);

// Accelerometer reading in m/s² (SDL: x right, y up, z out of the screen,
// gravity read as +9.8 on z when lying flat) as the engine's g, where a phone
// lying flat reads (0, 0, -1).
Vec3 AccelerationFromSensor(Vec3 metersPerSecondSquared);

}  // namespace engine
