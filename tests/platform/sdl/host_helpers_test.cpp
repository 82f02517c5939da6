// The desktop host's small decisions: window size text, screenshot folder
// and file name, and when the frame loop sleeps.
#include "platform/sdl/host_helpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>

namespace {

// A width of 0 marks a row as rejected, and its height is then not looked at. The accepted rows
// show that either case of the letter x works and that 16 is still allowed, while 12 is too small
// and 99999 too large. Signs, blanks and a third number make the whole text invalid rather than
// being skipped.
TEST(HostHelpers, WindowSizeText) {
    const struct {
        const char* text;
        int w, h;  // 0: rejected
    } cases[] = {
        {"1280x720", 1280, 720}, {"800X600", 800, 600}, {"16x16", 16, 16},
        {"1280", 0, 0},          {"x720", 0, 0},        {"1280x", 0, 0},
        {"-1280x720", 0, 0},     {"1280x720x3", 0, 0},  {"12x720", 0, 0},
        {"99999x720", 0, 0},     {"1280 x 720", 0, 0},  {"", 0, 0},
    };
    for (const auto& c : cases) {
        const auto size = engine::ParseWindowSize(c.text);
        if (c.w == 0) {
            EXPECT_FALSE(size) << c.text;
        } else {
            // The two checks below read through the result, so an empty one has to end the test
            // here instead of merely being recorded.
            ASSERT_TRUE(size) << c.text;
            EXPECT_EQ(size->width, c.w);
            EXPECT_EQ(size->height, c.h);
        }
    }
}

TEST(HostHelpers, ScreenshotFolderPrefersPicturesThenData) {
    // The data folder is deliberately absent from this set: the rows that fall back to it show
    // that it is returned without being asked about. /home/q exists but has no Pictures folder
    // below it.
    const std::set<std::string> folders{"/home/p/Bilder", "/home/p/Pictures", "/home/q"};
    // The lookup compares the path's text exactly and never touches the disk, so the helper has to
    // ask for /home/p/Pictures in just that spelling.
    auto exists = [&](const std::filesystem::path& p) { return folders.count(p.string()) > 0; };
    const std::filesystem::path data = "/home/p/.local/share/nitrolanes";
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/home/p/Bilder", "/home/p", "/home/p/Bilder"},
        {nullptr, "/home/p", "/home/p/Pictures"},
        {"", "/home/p", "/home/p/Pictures"},
        {"Bilder", "/home/p", "/home/p/Pictures"},      // relative values are ignored
        {"/gone", "/home/p", "/home/p/Pictures"},       // a missing folder too
        {nullptr, "/home/q", "/home/p/.local/share/nitrolanes"},  // no ~/Pictures
        {nullptr, nullptr, "/home/p/.local/share/nitrolanes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::ScreenshotFolder(c.xdg, c.home, data, exists), std::filesystem::path(c.expected))
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(HostHelpers, ScreenshotNamesAreTimestampedAndNeverOverwrite) {
    // std::tm counts years from 1900 and months from 0, so month 11 comes out as 12 in the name.
    // One-digit values are padded: day 3 becomes 03.
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 3;
    t.tm_hour = 6;
    t.tm_min = 5;
    t.tm_sec = 9;
    std::set<std::string> taken;
    // The set is captured by reference, so refilling it below changes the answers without a new
    // callback.
    auto isTaken = [&](const std::string& n) { return taken.count(n) > 0; };
    EXPECT_EQ(engine::ScreenshotFileName(t, isTaken), "nitrolanes-2026-12-03_06-05-09.png");
    // With the plain name and the -2 name both taken, the helper has to go on asking until -3 is
    // free. The first file of a second carries no number, which is why numbering starts at 2.
    taken = {"nitrolanes-2026-12-03_06-05-09.png", "nitrolanes-2026-12-03_06-05-09-2.png"};
    EXPECT_EQ(engine::ScreenshotFileName(t, isTaken), "nitrolanes-2026-12-03_06-05-09-3.png");
}

// The sleep is the target frame length minus the time already spent, never below 0. With vsync on,
// the pacer first has to find out whether the swap really waits.
TEST(HostHelpers, PacerSleepsOnlyWhenVsyncDoesNotPace) {
    constexpr double kFrame60 = 1.0 / 60.0;
    {
        engine::FramePacer vsyncWorks(true, 60);
        for (int i = 0; i < 100; ++i) EXPECT_EQ(vsyncWorks.SleepAfter(kFrame60, 60), 0.0);
        EXPECT_TRUE(vsyncWorks.VsyncPaces());
    }
    {
        // A virtual display: the swap returns at once, so after probing the pacer sleeps.
        engine::FramePacer noWait(true, 60);
        double slept = 0;
        // Ten frames beyond the probe make sure that the last value comes from after the decision.
        // Only that value is kept: 16.67 ms minus 1 ms leaves about 15.67 ms.
        for (int i = 0; i < engine::FramePacer::kProbeFrames + 10; ++i) slept = noWait.SleepAfter(0.001, 60);
        EXPECT_FALSE(noWait.VsyncPaces());
        EXPECT_NEAR(slept, kFrame60 - 0.001, 1e-9);
    }
    {
        engine::FramePacer off(false, 60);
        // Without vsync there is nothing to probe, so the very first call already returns a sleep:
        // 16.67 - 4 = 12.67 ms.
        EXPECT_NEAR(off.SleepAfter(0.004, 60), kFrame60 - 0.004, 1e-9);
        // 16.67 - 30 would be negative, and the result stops at 0.
        EXPECT_EQ(off.SleepAfter(0.030, 60), 0.0) << "a slow frame is not made slower";
        EXPECT_NEAR(off.SleepAfter(0.004, 30), 1.0 / 30 - 0.004, 1e-9) << "the game's target frame rate is honoured";
        EXPECT_EQ(off.SleepAfter(0.004, 0), 0.0) << "no target: as fast as possible";
    }
    {
        // Vsync at 60 Hz with a 30 fps target still needs sleep on top.
        engine::FramePacer half(true, 60);
        // One 60 Hz swap uses up 16.67 of the 33.33 ms, so about 16.67 ms remain. The first call
        // has to return it, without waiting for a probe to end.
        EXPECT_GT(half.SleepAfter(kFrame60, 30), 0.01);
    }
}

TEST(HostHelpers, TheProcessStartIsReadFromTheKernelsRecord) {
    // Field 22 of /proc/self/stat, in clock ticks; the command name may
    // hold spaces and parentheses.
    const std::string tail = " S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 ";
    // In the shared tail, S is field 3 and the numbers 1 to 18 are fields 4 to 21, so whatever a
    // row appends is field 22.
    struct Case {
        std::string stat;
        long ticksPerSecond;
        std::optional<double> seconds;
    };
    // Fields are counted from the last closing parenthesis, or the second row's name would shift
    // them. The result is ticks divided by rate: 123456 / 100 = 1234.56 s. A number may end the
    // text, but 12x4 is not read as 12, and a rate of 0 gives no result instead of a division.
    const Case cases[] = {
        {"4242 (nitrolanes)" + tail + "123456 9 10\n", 100, 1234.56},
        {"4242 (odd ) name) (x)" + tail + "250 9", 100, 2.5},
        {"4242 (nitrolanes)" + tail + "500", 250, 2.0},
        {"4242 (nitrolanes) S 1 2 3", 100, std::nullopt},   // cut short
        {"4242 (nitrolanes)" + tail + "12x4 9", 100, std::nullopt},
        {"no parentheses at all", 100, std::nullopt},
        {"4242 (nitrolanes)" + tail + "100 9", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> got = engine::ProcessStartSinceBoot(c.stat, c.ticksPerSecond);
        // Both sides must agree on having a value before the next line reads the expected one.
        ASSERT_EQ(got.has_value(), c.seconds.has_value()) << c.stat;
        if (got) EXPECT_NEAR(*got, *c.seconds, 1e-9) << c.stat;
    }
    // This process: no later than a moment taken now, and not long before.
    const auto now = std::chrono::steady_clock::now();
    // The moment is passed in, so both checks below compare the start with the same clock reading.
    const auto start = engine::ProcessStartOnSteadyClock(now);
    EXPECT_LE(start, now);
    EXPECT_LT(now - start, std::chrono::hours(1));
}

}  // namespace
