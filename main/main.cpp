// The game's entry point: reads the command line and runs the engine, for
// now with the headless driver.
#include <cstdio>
#include <string>
#include <vector>

#include "main/command_line.h"
#include "platform/headless/headless_driver.h"
#include "platform/scene.h"
#include "platform/sqlite/sqlite_prefs.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    nitro::ParseResult parsed = nitro::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "nitrolanes: %s\n", parsed.error.c_str());
        return 2;
    }
    const nitro::CommandLine& cl = parsed.options;
    if (cl.help) {
        std::fputs(nitro::UsageText().c_str(), stdout);
        return 0;
    }

    engine::SceneServices services;
    services.seed = cl.seed;
    std::filesystem::path dataDir = cl.dataDir.empty() ? engine::DefaultDataDir() : std::filesystem::path(cl.dataDir);
    services.prefs = std::make_unique<engine::SqlitePreferenceStore>(dataDir / engine::kProfileFileName);
    engine::Scene scene(std::move(services));
    engine::HeadlessDriver driver(scene);
    if (cl.seconds)
        driver.RunSeconds(*cl.seconds);
    else
        driver.RunFrames(cl.frames.value_or(600));
    std::printf("ran %llu frames\n", static_cast<unsigned long long>(scene.GetTime().FrameCount()));
    return scene.GetDevice().quitStatus;
}
