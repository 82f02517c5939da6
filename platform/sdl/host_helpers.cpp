// Host helpers: window size text, screenshot folder and name, frame pacing,
// the process's start.
#include "platform/sdl/host_helpers.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <system_error>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace engine {

// The text splits at the first "x" only. In "1280x720x2" the height part becomes "720x2", which
// the number check turns down, so the whole text is refused.
std::optional<WindowSize> ParseWindowSize(std::string_view text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    auto number = [](std::string_view s) -> std::optional<int> {
        int value = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        // from_chars stops at the first character that is not part of the number, so success alone
        // is not enough: for "720p" it yields 720 with the end before "p". Requiring the end to
        // match the whole piece rejects such tails.
        if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
        if (value < 16 || value > 16384) return std::nullopt;
        return value;
    };
    auto w = number(text.substr(0, x));
    auto h = number(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return WindowSize{*w, *h};
}

std::filesystem::path ScreenshotFolder(const char* xdgPicturesDir, const char* home, const std::filesystem::path& dataFolder,
                                       const std::function<bool(const std::filesystem::path&)>& isFolder) {
    if (xdgPicturesDir && *xdgPicturesDir) {
        std::filesystem::path p(xdgPicturesDir);
        // A relative path or one that is no existing folder is not an error here; control falls
        // through to the next candidate.
        if (p.is_absolute() && isFolder(p)) return p;
    }
    if (home && *home) {
        std::filesystem::path p = std::filesystem::path(home) / "Pictures";
        if (p.is_absolute() && isFolder(p)) return p;
    }
    return dataFolder;
}

std::string ScreenshotFileName(const std::tm& t, const std::function<bool(const std::string&)>& taken) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    const std::string base = std::string("nitrolanes-") + stamp;
    std::string name = base + ".png";
    // Two presses within a second must not overwrite the first picture.
    for (int n = 2; taken(name) && n < 1000; ++n) name = base + "-" + std::to_string(n) + ".png";
    return name;
}

// An unknown rate (zero or negative) counts as 60 Hz. The clamp keeps the period between 2 ms and
// 50 ms, so the division is always defined.
FramePacer::FramePacer(bool vsyncRequested, int displayHz)
    : vsync_(vsyncRequested), displayPeriod_(1.0 / std::clamp(displayHz > 0 ? displayHz : 60, 20, 500)) {}

double FramePacer::SleepAfter(double frameSeconds, int targetFrameRate) {
    const double target = targetFrameRate > 0 ? 1.0 / targetFrameRate : 0.0;
    // Once the probe clears vsync_, nothing sets it again: this block is skipped and sleeping
    // alone holds the rate from then on.
    if (vsync_) {
        if (probed_ < kProbeFrames) {
            ++probed_;
            // The average over the probe decides, so one slow or fast frame does not. At 60 Hz the
            // limit is about 8.3 ms a frame, or 0.25 s for all 30.
            probedSeconds_ += frameSeconds;
            // Frames far shorter than a display refresh: the swap does not wait.
            if (probed_ == kProbeFrames && probedSeconds_ / kProbeFrames < 0.5 * displayPeriod_) vsync_ = false;
        }
        // Vsync holds the display rate; only a lower target needs sleep on top.
        if (vsync_ && target < displayPeriod_ * 1.5) return 0.0;
    }
    // With vsync at 60 Hz, a target of 30 gets here (33.3 ms is above the 25 ms limit), and a 16.7
    // ms frame then sleeps about 16.6 ms. A late frame or no target (0) gives no sleep.
    return std::max(0.0, target - frameSeconds);
}


std::optional<double> ProcessStartSinceBoot(std::string_view stat, long ticksPerSecond) {
    // The command name (field 2) is in parentheses and may hold spaces and
    // parentheses itself: the fields after it start after the last ')'.
    const std::size_t close = stat.rfind(')');
    // sysconf reports failure as -1, which the tick check catches before the division below.
    if (close == std::string_view::npos || ticksPerSecond <= 0) return std::nullopt;
    std::string_view rest = stat.substr(close + 1);
    // Fields 3 onward; the start time is field 22.
    for (int field = 3;; ++field) {
        const std::size_t begin = rest.find_first_not_of(' ');
        if (begin == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(begin);
        // The last field has no space after it; the minimum turns npos into the remaining length.
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (field == 22) {
            unsigned long long ticks = 0;
            const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + end, ticks);
            if (ec != std::errc() || ptr != rest.data() + end) return std::nullopt;
            // For example, 12345 ticks at 100 per second are 123.45 seconds after boot.
            return static_cast<double>(ticks) / static_cast<double>(ticksPerSecond);
        }
        rest.remove_prefix(end);
    }
}

std::chrono::steady_clock::time_point ProcessStartOnSteadyClock(std::chrono::steady_clock::time_point fallback) {
#if defined(__linux__)
    std::FILE* file = std::fopen("/proc/self/stat", "r");
    if (!file) return fallback;
    char buffer[1024];
    const std::size_t length = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    const std::optional<double> started = ProcessStartSinceBoot(std::string_view(buffer, length), sysconf(_SC_CLK_TCK));
    timespec boot{};
    // The kernel's start time counts from boot with suspended time included, as CLOCK_BOOTTIME
    // does, so the two can be subtracted.
    if (!started || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return fallback;
    const auto nowSteady = std::chrono::steady_clock::now();
    const double sinceStart = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9 - *started;
    // The steady clock has its own zero point, so only the process's age carries over: it is taken
    // back from a steady reading made right beside the boot-time one.
    const auto start = nowSteady - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(sinceStart));
    return start < fallback ? start : fallback;
#else
    return fallback;
#endif
}

}  // namespace engine
