// Command line of the game: what the player or a test asked for at start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/RaceMode.h"

namespace nitro {

// A run started right after boot, without the garage, the tutorial, the
// entry fee or the loading view.
struct RunRequest {
    RaceMode mode = RaceMode::ENDLESS;
    int league = 1;    // 1 to 4
    int car = 0;       // 0 to 11
    int location = 1;  // 0 to 3; the garage always drives at 1
};

struct CommandLine {
    bool help = false;
    bool version = false;  // print the version and exit
    bool headless = false;
    std::optional<std::int64_t> frames;  // headless: run this many frames
    std::optional<double> seconds;       // headless: run this much real time
    std::uint64_t seed = 1;
    std::string dataDir;                 // empty: the default data folder
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    bool showFps = false;                // the frame-rate label of the run
    std::string screenshotPath;          // render, write the last frame, exit
    // Any of --mode, --league, --car, --location asks for a run at once.
    std::optional<RunRequest> run;
    // Automation console script (console.md); "-" reads standard input.
    std::string scriptPath;
    // English name of the device language to use ("German"); empty: the
    // locale environment decides.
    std::string language;
    // The game drives itself (and retries at the results screen).
    bool autopilot = false;
    // Headless: where the run's figures go as one JSON object at the end
    // ("-" for standard output); empty: nowhere.
    std::string statsJsonPath;
    // Headless: stop once this many runs have ended and been paid.
    std::optional<int> runs;
    // Graphics device name the boot's quality rules read instead of the
    // driver's (to look at the cheaper quality levels on any machine).
    std::string gpuName;
    // A run recording to play (headless) instead of driving.
    std::string replayPath;
};

struct ParseResult {
    CommandLine options;
    std::string error;  // empty when the line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
// The English name of a language given by name or code ("de", "german",
// "German" give "German"); empty for any language the game has no texts in.
std::string LanguageNameFromFlag(std::string_view value);
std::string UsageText();

}  // namespace nitro
