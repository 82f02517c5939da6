// How desktop devices become engine input: keys by SDL name, controller
// buttons, the stick's hysteresis, pixel coordinates and the accelerometer.
#include "platform/sdl/input_mapping.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/sdl_test_events.h"

namespace {

using engine::Key;
using engine::PadButton;

// Several SDL names may lead to one engine key, as Return and Keypad Enter do. A name without a
// mapping gives Unknown; Keypad 4 in particular does not pass for the digit 4.
TEST(InputMapping, KeysBySdlName) {
    const struct {
        const char* sdlName;
        Key key;
    } cases[] = {
        {"Left", Key::Left},          {"Right", Key::Right},          {"Up", Key::Up},
        {"Down", Key::Down},          {"Space", Key::Space},          {"Return", Key::Enter},
        {"Keypad Enter", Key::Enter}, {"Escape", Key::Escape},        {"AC Back", Key::Escape},  // Android back key
        {"Backspace", Key::Backspace}, {"Tab", Key::Tab},             {"`", Key::Backquote},
        {"A", Key::A},                {"Z", Key::Z},                  {"0", Key::Num0},
        {"9", Key::Num9},             {"F1", Key::F1},                {"F12", Key::F12},
        {"Left Shift", Key::LeftShift}, {"Right Ctrl", Key::RightControl}, {"Left Alt", Key::LeftAlt},
        {"Home", Key::Unknown},       {"Keypad 4", Key::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::sdltest::KeyForSdlKeyName(c.sdlName), c.key) << c.sdlName;
}

// Controller keys are separate from keyboard keys: the d-pad's left gives PadLeft, not Left, so
// the two devices can be told apart later.
TEST(InputMapping, ControllerButtonsPressTheirOwnKeys) {
    const struct {
        PadButton button;
        Key key;
    } cases[] = {
        {PadButton::South, Key::PadSouth},   {PadButton::East, Key::PadEast},
        {PadButton::West, Key::PadWest},     {PadButton::North, Key::PadNorth},
        {PadButton::Start, Key::PadStart},   {PadButton::Back, Key::PadBack},
        {PadButton::DpadLeft, Key::PadLeft}, {PadButton::DpadRight, Key::PadRight},
        {PadButton::DpadUp, Key::PadUp},     {PadButton::DpadDown, Key::PadDown},
        {PadButton::LeftShoulder, Key::PadLeftShoulder}, {PadButton::RightStick, Key::PadRightStick},
        {PadButton::Guide, Key::Unknown},  // the system's
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::KeyForPadButton(c.button), c.key) << static_cast<int>(c.button);
        // Unknown must not count as a controller key, otherwise the Guide button would be taken
        // for controller input.
        EXPECT_EQ(engine::IsPadKey(c.key), c.key != Key::Unknown);
    }
    // The stick holds the d-pad's keys; no keyboard key is a controller's.
    EXPECT_EQ(engine::KeyForStick(-1), Key::PadLeft);
    EXPECT_EQ(engine::KeyForStick(1), Key::PadRight);
    // A centred stick holds no key, so 0 has to map to Unknown rather than to either side.
    EXPECT_EQ(engine::KeyForStick(0), Key::Unknown);
    for (Key k : {Key::Left, Key::Space, Key::RightAlt, Key::F12}) EXPECT_FALSE(engine::IsPadKey(k));
}

TEST(InputMapping, StickNeedsAFirmPushAndAClearReturn) {
    // Stick values over time and the direction after each.
    const struct {
        const char* what;
        std::vector<float> axis;
        // Must be as long as the axis list, since both are read with the same index.
        std::vector<int> direction;
    } cases[] = {
        {"dead zone", {0.1f, 0.3f, 0.49f, -0.49f, 0.0f}, {0, 0, 0, 0, 0}},
        {"push and return", {0.2f, 0.6f, 1.0f, 0.4f, 0.31f, 0.3f, 0.0f}, {0, 1, 1, 1, 1, 0, 0}},
        {"trembling at the threshold is one press", {0.52f, 0.48f, 0.51f, 0.45f, 0.55f, 0.35f}, {1, 1, 1, 1, 1, 1}},
        {"left", {-0.7f, -0.35f, -0.2f}, {-1, -1, 0}},
        {"flick from right to left", {0.9f, -0.8f, 0.0f}, {1, -1, 0}},
        {"soft return through the other side", {0.9f, -0.4f}, {1, 0}},
    };
    for (const auto& c : cases) {
        // Each row starts from a centred stick.
        int d = 0;
        for (std::size_t i = 0; i < c.axis.size(); ++i) {
            // The function keeps no state of its own: the caller passes the last result back in,
            // and without that the values between the two thresholds could not be told apart.
            d = engine::StickDirection(d, c.axis[i]);
            EXPECT_EQ(d, c.direction[i]) << c.what << ", step " << i;
        }
    }
    // The 16-bit range is lopsided: -32768 / 32767 would be slightly beyond -1, yet both ends have
    // to come out as exactly one full push.
    EXPECT_FLOAT_EQ(engine::AxisFraction(32767), 1.0f);
    EXPECT_FLOAT_EQ(engine::AxisFraction(-32768), -1.0f);
    EXPECT_FLOAT_EQ(engine::AxisFraction(0), 0.0f);
}

// Points count down from the top and pixels count up from the bottom. Each axis is scaled first,
// then y is subtracted from the pixel height: with twice the pixels, (10, 20) becomes x = 20 and y
// = 1200 - 40 = 1160.
TEST(InputMapping, WindowPointsBecomeLowerLeftPixels) {
    const struct {
        engine::Vec2 point;
        // The window's size in points, followed by its size in pixels.
        int ww, wh, dw, dh;
        engine::Vec2 pixels;
    } cases[] = {
        {{0, 0}, 800, 600, 800, 600, {0, 600}},         // upper-left corner
        {{800, 600}, 800, 600, 800, 600, {800, 0}},     // lower-right corner
        {{10, 20}, 800, 600, 800, 600, {10, 580}},
        {{10, 20}, 800, 600, 1600, 1200, {20, 1160}},   // high-DPI: twice the pixels
        {{100, 100}, 1000, 500, 1500, 750, {150, 600}}, // 1.5× scale
    };
    for (const auto& c : cases) {
        const auto p = engine::WindowPointToPixels(c.point, c.ww, c.wh, c.dw, c.dh);
        EXPECT_FLOAT_EQ(p.x, c.pixels.x);
        EXPECT_FLOAT_EQ(p.y, c.pixels.y);
    }
    // Touches arrive as fractions of the window, again from the top: x = 0.25 × 1600 = 400 and y =
    // 1200 - 300 = 900.
    const auto t = engine::NormalizedTouchToPixels({0.25f, 0.25f}, 1600, 1200);
    EXPECT_FLOAT_EQ(t.x, 400);
    EXPECT_FLOAT_EQ(t.y, 900);
}

// At rest the sensor reports the push against gravity, so the reading is divided by 9.80665 and
// its sign is turned round. In the tilted row 4.903325 becomes -0.5 and 8.4927 becomes about
// -0.866.
TEST(InputMapping, AccelerometerReadsInGWithGravityDown) {
    const struct {
        const char* pose;
        engine::Vec3 sensor;  // m/s² as SDL reports them
        engine::Vec3 g;
    } cases[] = {
        {"lying flat, screen up", {0, 0, 9.80665f}, {0, 0, -1}},
        {"upright in portrait", {0, 9.80665f, 0}, {0, -1, 0}},
        {"tilted right", {4.903325f, 0, 8.4927f}, {-0.5f, 0, -0.866f}},
    };
    for (const auto& c : cases) {
        const auto a = engine::AccelerationFromSensor(c.sensor);
        // The expected -0.866 is itself rounded, hence a tolerance instead of an exact comparison.
        EXPECT_NEAR(a.x, c.g.x, 1e-3f) << c.pose;
        EXPECT_NEAR(a.y, c.g.y, 1e-3f) << c.pose;
        EXPECT_NEAR(a.z, c.g.z, 1e-3f) << c.pose;
    }
}

}  // namespace
