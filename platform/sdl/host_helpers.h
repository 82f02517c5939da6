// Host helpers: the small pure decisions of the desktop host, kept apart so
// they are tested without a window: the --window-size text, where F12
// screenshots go and what they are called, when the frame loop sleeps, and
// when the process started.
#pragma once

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WindowSize {
    int width = 0;
    int height = 0;
};
// "1280x720" (also "1280X720"); nothing for malformed text or sizes outside 16..16384.
std::optional<WindowSize> ParseWindowSize(std::string_view text);

// The folder for screenshots: $XDG_PICTURES_DIR, else ~/Pictures, else the
// data folder, whichever first is an existing folder (the data folder is
// used even if it does not exist yet; the writer creates it). Empty or
// relative environment values are skipped, as the XDG rules ask.
std::filesystem::path ScreenshotFolder(const char* xdgPicturesDir, const char* home, const std::filesystem::path& dataFolder,
                                       const std::function<bool(const std::filesystem::path&)>& isFolder);
// "nitrolanes-2026-12-23_06-38-39.png", with "-2", "-3" … added while `taken` says the name is used.
std::string ScreenshotFileName(const std::tm& localTime, const std::function<bool(const std::string&)>& taken);

// The process's start in seconds since the system booted, from the text of
// /proc/self/stat (its 22nd field, in clock ticks); nothing if the text
// does not have it.
std::optional<double> ProcessStartSinceBoot(std::string_view procSelfStat, long ticksPerSecond);
// When the process started, on the steady clock: on Linux from the kernel's
// record, which includes the loading of the libraries before main, to the
// kernel's clock tick (10 ms); `fallback` (a time taken before main) where
// that is not known or comes out later than it.
std::chrono::steady_clock::time_point ProcessStartOnSteadyClock(std::chrono::steady_clock::time_point fallback);

// When the loop sleeps to hold the target frame rate. Vsync paces by itself
// when it works; under a virtual X server or with vsync off in the driver the
// swap returns at once, which the pacer notices from the frame times and then
// sleeps instead. A target frame rate below the display's also needs sleep.
class FramePacer {
public:
    // Frames measured before deciding that vsync does not pace.
    static constexpr int kProbeFrames = 30;

    FramePacer(bool vsyncRequested, int displayHz);
    // Seconds to sleep after a frame whose work and swap took `frameSeconds`.
    double SleepAfter(double frameSeconds, int targetFrameRate);
    bool VsyncPaces() const { return vsync_; }

private:
    bool vsync_;
    double displayPeriod_;
    int probed_ = 0;
    double probedSeconds_ = 0;
};

}  // namespace engine
