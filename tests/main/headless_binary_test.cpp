// The game program itself, run headless as a player's machine or a test
// script would: a whole endless run, a console script reading the run and
// the profile, the script's own exit status and the frame cap, and bad
// command lines. The program is the one built next to this test.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/main/game_process.h"
#include "tests/temp_files.h"

namespace {

namespace fs = std::filesystem;

using gametest::GameProgram;
using gametest::Result;

using testfiles::TempDir;

// Runs the game with these arguments (none of them holds a quote).
Result RunGame(const std::string& args, const TempDir& dir) {
    // The data folder depends only on `dir`, so a second run in the same test opens the profile
    // the first one left there.
    return gametest::RunCommand(
        "'" + GameProgram().string() + "' " + args + " --data-dir '" + (dir.Path() / "data").string() + "'",
        dir.Path() / "stderr.txt");
}

// A second call in the same test replaces script.txt, so run one script before writing the next.
// The unnamed stream closes at the end of its statement, which flushes the text before the game
// reads it.
std::string WriteScript(const TempDir& dir, const std::string& text) {
    const fs::path file = dir.Path() / "script.txt";
    std::ofstream(file) << text;
    return file.string();
}

// Googletest builds a new fixture for each test, so `dir` is new too and no test sees another's
// profile.
class HeadlessGame : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so a missing program gives
        // this one message.
        if (!fs::exists(GameProgram())) GTEST_FAIL() << "the game program is not built: " << GameProgram();
    }
    TempDir dir;
};

}  // namespace

TEST_F(HeadlessGame, AMinuteOfAnEndlessRunEndsWell) {
    Result r = RunGame("--headless --mode endless --seconds 60 --seed 1", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    // 60 seconds at 60 steps a second: 60 * 60 = 3600 frames.
    EXPECT_NE(r.out.find("ran 3600 frames"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir.Path() / "data" / "profile.db")) << "the new profile is stored";
}

TEST_F(HeadlessGame, AScriptReadsTheRunAndTheProfile) {
    const std::string script = WriteScript(dir,
                                           "# one second into the run\n"
                                           "seconds 1\n"
                                           "print Game.timeLeft\n"
                                           "pref int coins\n"
                                           "pref int league_2\n"
                                           "expect Game.gameOver false\n");
    Result r = RunGame("--headless --mode endless --seconds 60 --seed 1 --script '" + script + "'", dir);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("Game\\.timeLeft = ([0-9.]+)\n"))) << r.out;
    // The tolerance is far below one frame: a clock running at normal pace moves by 1/60, about
    // 0.017, per frame, so waiting one frame too many or too few would fail here.
    EXPECT_NEAR(std::stod(m[1].str()), 34.0, 1e-3);
    EXPECT_NE(r.out.find("coins = 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("league_2 = 6\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
}

TEST_F(HeadlessGame, TheScriptDecidesTheExitStatus) {
    struct Case {
        const char* name;
        const char* script;
        int status;
    };
    // Lines after quit must not change its status. An error or a failed expectation gives 1, which
    // keeps it apart from the 2 of a refused command line.
    const Case cases[] = {
        {"quit with a status", "frames 2\nquit 3\nframes 5\n", 3},
        {"a failed expectation", "frames 2\nexpect Game.gameOver true\n", 1},
        {"an unknown command", "fly away\n", 1},
        {"a clean end", "frames 2\ncall Game.TurnLeftClicked\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result r = RunGame("--headless --mode endless --script '" + WriteScript(dir, c.script) + "'", dir);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
    }
}

TEST_F(HeadlessGame, TheFrameLimitCapsAScript) {
    const std::string script = WriteScript(dir, "frames 100\nprint Game.gameDuration\n");
    Result r = RunGame("--headless --mode endless --frames 10 --script '" + script + "'", dir);
    // Reaching the cap is not a failure: "frames 100" is cut off at 10, the print is never
    // reached, and the note on standard error tells why.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("Game.gameDuration"), std::string::npos) << "the script stops at the limit";
    EXPECT_NE(r.err.find("limit of 10 frames"), std::string::npos) << r.err;
}

TEST_F(HeadlessGame, BadCommandLinesEndWithStatusTwo) {
    struct Case {
        const char* args;
        const char* message;
    };
    // League 9 and car 12 are well-formed numbers outside their ranges, so these two cases test
    // the range check, not the parsing.
    const Case cases[] = {
        {"--mode sprint", "--mode needs endless, race, chase, barrier1 or barrier2"},
        {"--league 9", "--league needs a league from 1 to 4"},
        {"--car 12", "--car needs a car number from 0 to 11"},
        {"--lang xx", "--lang needs"},
        {"--script /nonexistent/script.txt", "cannot read the script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Result r = RunGame(std::string("--headless ") + c.args, dir);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}
