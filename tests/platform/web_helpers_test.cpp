// The web host's pure decisions: browser key codes, tilt, canvas size; and
// the number text the web toolchain writes without floating-point to_chars.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/number_text.h"
#include "platform/web/web_helpers.h"

namespace engine {
namespace {

// The whole code string has to match, case included: "Keya", "KeyAA" and "F1x" each start like a
// known code yet give Key::Unknown, as does the empty string. Function keys are bounded on both
// sides, with F0 and F13 outside F1 to F12.
TEST(WebKeys, BrowserCodesMapToTheGamesKeys) {
    const struct {
        const char* code;
        Key key;
    } cases[] = {
        {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"KeyA", Key::A},       {"KeyZ", Key::Z},
        {"Digit0", Key::Num0},    {"Digit9", Key::Num9},      {"Space", Key::Space},  {"Escape", Key::Escape},
        {"BrowserBack", Key::Escape}, {"F1", Key::F1},        {"F12", Key::F12},      {"Backquote", Key::Backquote},
        {"F13", Key::Unknown},    {"F0", Key::Unknown},       {"Keya", Key::Unknown}, {"KeyAA", Key::Unknown},
        {"Numpad5", Key::Unknown}, {"", Key::Unknown},        {"F1x", Key::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyFromBrowserCode(c.code), c.key) << c.code;
}

// Indices without a button give an empty optional. That covers -1 and 17, outside the layout, but
// also 6 and 7, which are the triggers in the browser's standard gamepad layout.
TEST(WebPads, TheStandardLayoutMapsOntoTheDesktopsControllerButtons) {
    const struct {
        int index;
        std::optional<PadButton> button;
    } cases[] = {
        {0, PadButton::South}, {1, PadButton::East},      {8, PadButton::Back},      {9, PadButton::Start},
        {12, PadButton::DpadUp}, {14, PadButton::DpadLeft}, {15, PadButton::DpadRight}, {16, PadButton::Guide},
        {6, std::nullopt},     {7, std::nullopt},         {17, std::nullopt},        {-1, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PadButtonFromStandardIndex(c.index), c.button) << c.index;
}

// Input is in m/s², output in units of g with the sign turned round: face up, the browser's z of
// +9.80665 becomes -1. The angle then picks the device axis that feeds the screen's x: -x at 0, y
// at 90, x at 180 and -y at 270.
TEST(WebTilt, BrowserAccelerationBecomesTheEnginesOnTheScreensAxes) {
    constexpr double g = 9.80665;
    const struct {
        const char* what;
        double x, y, z;
        int angle;
        Vec3 expected;
    } cases[] = {
        {"lying face up", 0, 0, g, 0, {0, 0, -1}},
        {"upright, right edge lowered", -g, 0, 0, 0, {1, 0, 0}},
        {"upright, standing", 0, g, 0, 0, {0, -1, 0}},
        // Turned counterclockwise into landscape: the device's bottom edge is the screen's right.
        {"landscape 90, screen's right lowered", 0, g, 0, 90, {1, 0, 0}},
        {"landscape 270, screen's right lowered", 0, -g, 0, 270, {1, 0, 0}},
        {"upside down, screen's right lowered", g, 0, 0, 180, {1, 0, 0}},
        {"an angle of -90 is 270", 0, -g, 0, -90, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 a = AccelerationFromBrowser(c.x, c.y, c.z, c.angle);
        EXPECT_NEAR(a.x, c.expected.x, 1e-5);
        EXPECT_NEAR(a.y, c.expected.y, 1e-5);
        EXPECT_NEAR(a.z, c.expected.z, 1e-5);
    }
}

// The ratio is capped before the pixel count. 390x844 at 3 is drawn at 2, giving 780x1688, while
// 2560x1440 at 2 would be 5120x2880 and is brought down to 2560x1440, keeping its shape.
TEST(WebCanvas, DrawingBufferFollowsTheCssSizeWithinTheCaps) {
    const struct {
        double w, h, ratio;
        int ew, eh;
    } cases[] = {
        {1280, 720, 1, 1280, 720},
        {390, 844, 3, 780, 1688},    // a phone at 3x draws at 2x
        {412, 915, 2.625, 824, 1830},
        {2560, 1440, 2, 2560, 1440},  // a big screen at 2x is held to the pixel cap
        {0, 0, 1, 1, 1},              // a hidden canvas still has a buffer
        {800, 600, 0, 800, 600},      // no ratio reported: 1
    };
    for (const auto& c : cases) {
        const CanvasSize s = CanvasPixels(c.w, c.h, c.ratio);
        EXPECT_EQ(s.width, c.ew) << c.w << "x" << c.h << " at " << c.ratio;
        EXPECT_EQ(s.height, c.eh) << c.w << "x" << c.h << " at " << c.ratio;
    }
}

// Both writers must give the same text, so the printf one is checked here as well. 1234567 has to
// stay in plain digits, where printf's %g with its default six digits would write 1.23457e+06.
TEST(NumberText, ShortestFormThatReadsBack) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{50, "50"},   {17.5f, "17.5"}, {0.1f, "0.1"},          {-3, "-3"},
                 {0, "0"},     {1234567, "1234567"}, {2.75f, "2.75"},   {0.3333333f, "0.3333333"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ShortestNumberText(c.value), c.text) << c.value;
        EXPECT_EQ(ShortestNumberTextByPrintf(c.value), c.text) << c.value << " (the web toolchain's way)";
    }
}

}  // namespace
}  // namespace engine
