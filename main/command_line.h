// Command line of the game: what the player or a test asked for at start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nitro {

struct CommandLine {
    bool help = false;
    bool headless = false;
    std::optional<std::int64_t> frames;  // headless: run this many frames
    std::optional<double> seconds;       // headless: run this much real time
    std::uint64_t seed = 1;
    std::string dataDir;                 // empty: the default data folder
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    std::string screenshotPath;          // render, write the last frame, exit
};

struct ParseResult {
    CommandLine options;
    std::string error;  // empty when the line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace nitro
