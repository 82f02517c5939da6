// Command line: accepted forms, and the clear message for each bad one.
#include <gtest/gtest.h>

#include "main/command_line.h"

namespace {

// Hands argument lists straight to nitro::ParseCommandLine, without starting the game, and checks
// the two halves of its result: the `error` text, empty on success, and the parsed `options`.
// Tests of accepted input assert the empty error first, because they go on to read optional fields
// that a refused command line may leave unset. Options such as `frames`, `run` and `runs` are
// optional values, so "not given" stays distinct from any number. Tests of refused input look for
// a part of the message instead.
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
    // Frames and seconds are two ways to limit a run and exclude each other, so giving one must
    // leave the other unset.
    EXPECT_FALSE(r.options.frames.has_value());
}

// Car 11 and location 0 are the ends of their ranges. Location 0 also differs from the default of
// 1, so it shows that a given zero is not taken for a missing value.
TEST(CommandLine, ARunAtOnceTakesItsModeLeagueCarAndLocation) {
    auto r = nitro::ParseCommandLine({"--mode", "race", "--league", "3", "--car", "11", "--location", "0", "--script",
                                      "-", "--lang", "de"});
    ASSERT_EQ(r.error, "");
    ASSERT_TRUE(r.options.run.has_value());
    EXPECT_EQ(r.options.run->mode, RaceMode::RACE);
    EXPECT_EQ(r.options.run->league, 3);
    EXPECT_EQ(r.options.run->car, 11);
    EXPECT_EQ(r.options.run->location, 0);
    EXPECT_EQ(r.options.scriptPath, "-");
    EXPECT_EQ(r.options.language, "German");

    // Any one of the run's flags asks for a run; the others keep their defaults.
    auto car = nitro::ParseCommandLine({"--car", "4"});
    ASSERT_TRUE(car.options.run.has_value());
    EXPECT_EQ(car.options.run->mode, RaceMode::ENDLESS);
    EXPECT_EQ(car.options.run->league, 1);
    EXPECT_EQ(car.options.run->car, 4);
    EXPECT_EQ(car.options.run->location, 1);
    EXPECT_FALSE(nitro::ParseCommandLine({"--headless"}).options.run.has_value());
}

TEST(CommandLine, ModesAndLanguagesByName) {
    struct Mode {
        const char* flag;
        RaceMode mode;
    };
    // "Endless" with a capital shows that letter case is ignored.
    const Mode modes[] = {{"endless", RaceMode::ENDLESS},    {"race", RaceMode::RACE},
                          {"chase", RaceMode::CHASE},        {"barrier1", RaceMode::BARRIER_1},
                          {"barrier2", RaceMode::BARRIER_2}, {"Endless", RaceMode::ENDLESS}};
    for (const Mode& m : modes) {
        auto r = nitro::ParseCommandLine({"--mode", m.flag});
        ASSERT_EQ(r.error, "") << m.flag;
        EXPECT_EQ(r.options.run->mode, m.mode) << m.flag;
    }
    struct Language {
        const char* flag;
        const char* name;
    };
    // A language is accepted as a two-letter code or an English name, in any letter case, and is
    // stored as the name: "Fr" and "fr" both give "French".
    const Language languages[] = {{"en", "English"}, {"de", "German"},     {"fr", "French"},   {"es", "Spanish"},
                                  {"pt", "Portuguese"}, {"it", "Italian"}, {"German", "German"}, {"ITALIAN", "Italian"},
                                  {"Fr", "French"}};
    for (const Language& l : languages) {
        auto r = nitro::ParseCommandLine({"--lang", l.flag});
        ASSERT_EQ(r.error, "") << l.flag;
        EXPECT_EQ(r.options.language, l.name) << l.flag;
    }
}

TEST(CommandLine, BadValuesAreNamed) {
    struct Case {
        std::vector<std::string> args;
        // A part of the expected message. Where cases share a flag, often one holds the wording
        // and the others just the flag's name, so a reworded message breaks few lines.
        const char* mentions;
    };
    // "1e999" is a well-formed number but too large for a double, whose limit is about 1.8e308.
    // "-3" and "-1" stand where a value belongs, so they must be refused as values of the flag
    // before them, not read as options.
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
        {{"--mode"}, "--mode needs a value"},
        {{"--mode", "drift"}, "--mode needs endless, race, chase, barrier1 or barrier2, not \"drift\""},
        {{"--league", "0"}, "--league needs a league from 1 to 4"},
        {{"--league", "5"}, "--league"},
        {{"--league", "two"}, "--league"},
        {{"--car", "12"}, "--car needs a car number from 0 to 11"},
        {{"--car", "-1"}, "--car"},
        {{"--location", "4"}, "--location needs a location from 0 to 3"},
        {{"--location", "1.5"}, "--location"},
        {{"--script", ""}, "--script needs a file name"},
        {{"--lang", "sk"}, "--lang needs English"},
        {{"--lang", "Klingon"}, "not \"Klingon\""},
        {{"--stats-json"}, "--stats-json needs a value"},
        {{"--stats-json", ""}, "--stats-json needs a file name"},
        {{"--runs", "0"}, "--runs needs a whole number of runs, at least 1"},
        {{"--runs", "two"}, "--runs"},
    };
    for (const Case& c : cases) {
        auto r = nitro::ParseCommandLine(c.args);
        // An accepted command line fails here too, since its empty error cannot contain the text.
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

}  // namespace

TEST(CommandLine, TheAutopilotAndItsFigures) {
    const auto r = nitro::ParseCommandLine({"--headless", "--autopilot", "--stats-json", "-", "--runs", "3"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.autopilot);
    // The parser passes "-" on unchanged, as it does for --script; giving it a meaning is left to
    // the caller.
    EXPECT_EQ(r.options.statsJsonPath, "-");
    EXPECT_EQ(r.options.runs, 3);
    // The autopilot alone asks for no particular run: the launch picks one.
    EXPECT_FALSE(r.options.run.has_value());
    // An empty command line is valid input. `runs` stays unset instead of becoming 1, so the
    // caller can tell that no count was asked for.
    const auto plain = nitro::ParseCommandLine({});
    EXPECT_FALSE(plain.options.autopilot);
    EXPECT_FALSE(plain.options.runs.has_value());
}
