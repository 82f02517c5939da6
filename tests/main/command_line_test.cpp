// Command line: accepted forms, and the clear message for each bad one.
#include <gtest/gtest.h>

#include "main/command_line.h"

namespace {

TEST(CommandLine, AcceptsTheDocumentedFlags) {
    auto r = nitro::ParseCommandLine(
        {"--headless", "--seconds", "60", "--seed", "7", "--data-dir", "/tmp/x", "--window-size", "720x1280"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 60.0);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.windowWidth, 720);
    EXPECT_EQ(r.options.windowHeight, 1280);
    EXPECT_FALSE(r.options.frames.has_value());
}

TEST(CommandLine, BadValuesAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--seconds", "1e999"}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seed", "x"}, "--seed"},
        {{"--window-size", "100"}, "--window-size"},
        {{"--window-size", "10x10"}, "--window-size"},
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--frames", "1", "--seconds", "1"}, "cannot be used together"},
    };
    for (const Case& c : cases) {
        auto r = nitro::ParseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

}  // namespace
