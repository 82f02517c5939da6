// The web host's small pure decisions, kept apart from the browser calls so
// they are tested on the desktop too: key codes, tilt and canvas size.
#pragma once

#include <optional>
#include <string_view>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/sdl/input_mapping.h"

namespace engine {

// The browser's key codes (KeyboardEvent.code: "ArrowLeft", "KeyA",
// "Digit1", "Space", ...) as the engine's keys; Key::Unknown for codes the
// game has no key for. The phone's back key ("BrowserBack") is Escape.
Key KeyFromBrowserCode(std::string_view code);

// A button of a controller in the browser's standard layout (Gamepad API
// button index: 0 the south face button, 9 Start, 12 to 15 the d-pad) as the
// desktop's controller button, whose key it then presses; nothing for the
// triggers and buttons beyond the layout.
std::optional<PadButton> PadButtonFromStandardIndex(int index);

// The browser's acceleration including gravity (m/s², device axes: x to the
// right edge, y to the top edge, z out of the screen; a phone lying face up
// reads (0, 0, +9.81)) as the engine's: in units of g, with the opposite sign
// (the same phone reads (0, 0, -1)), turned to the screen's axes when the
// screen is turned by `screenAngle` degrees (0, 90, 180, 270 counterclockwise,
// as screen.orientation.angle gives), so tilting works in both orientations.
Vec3 AccelerationFromBrowser(double x, double y, double z, int screenAngle);

// The canvas's drawing-buffer size for a canvas of `cssWidth` × `cssHeight`
// CSS pixels on a screen of `devicePixelRatio`: sharp on phones, but at most
// `maxRatio` device pixels per CSS pixel and at most `maxPixels` in all (a
// phone's fill rate, not its pixel count, sets the frame time). Never below 1×1.
struct CanvasSize {
    int width = 1;
    int height = 1;
};
CanvasSize CanvasPixels(double cssWidth, double cssHeight, double devicePixelRatio, double maxRatio = 2.0,
                        double maxPixels = 2560.0 * 1440.0);

}  // namespace engine
