// The game program given input meant to break it: numbers out of range or
// not numbers at all, on the command line and in the console, flags that do
// nothing in the mode chosen, files that are not what the flag needs, no
// display, no home folder, and a coin balance at the top of the range. Each
// must be refused with a message (exit status 2 on the command line, an
// "error:" line in the console), never crash, hang or quietly do nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/main/game_process.h"
#include "tests/temp_files.h"

namespace {

namespace fs = std::filesystem;

using gametest::GameProgram;
using gametest::Result;

// The folder lasts for one test, but the runs within a test share it: what one run stores, the
// next one reads.
class HostileInput : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(GameProgram())) GTEST_FAIL() << "the game program is not built: " << GameProgram();
    }

    fs::path DataDir() const { return dir.Path() / "data"; }

    // The game with `args` and its own data folder; `env` goes before it.
    Result Run(const std::string& args, const std::string& env = "") const {
        // `env` stands before timeout, so a prefix such as "env -u DISPLAY" changes the
        // environment of timeout and, through it, of the game. A game that hangs is stopped after
        // 60 seconds and timeout then exits with 124, which no test here accepts as a refusal.
        return gametest::RunCommand(env + " timeout 60 '" + GameProgram().string() + "' " + args + " --data-dir '" +
                                        DataDir().string() + "'",
                                    dir.Path() / "stderr.txt");
    }

    // A console script run headless in an endless run.
    Result RunScript(const std::string& lines, const std::string& args = "--headless --mode endless --seed 3") const {
        // The default arguments start an endless run, so that Game and PlayerCarLow are there for
        // the script to name. A caller that passes its own arguments must ask for a run itself if
        // its lines need one.
        const fs::path script = dir.Path() / "script.txt";
        testfiles::WriteBytes(script, lines);
        return Run(args + " --script '" + script.string() + "'");
    }

    testfiles::TempDir dir{"nl-hostile"};
};

TEST_F(HostileInput, CommandLinesThatCannotWorkAreRefusedBeforeTheGameStarts) {
    // Puts the data folder in place without a profile in it. The --stats-json cases that name the
    // profile are then refused for the file itself, not for a missing folder.
    testfiles::WriteBytes(DataDir() / "placeholder", "");
    fs::create_directories(dir.Path() / "a-folder");
    struct Case {
        std::string args;
        const char* says;
    };
    // The path the game derives from the --data-dir that Run adds. SQLite keeps its write-ahead
    // log beside the database under the same name plus "-wal", so that name is refused as well.
    const std::string profile = (DataDir() / "profile.db").string();
    // 4294967296 is 2^32, which would become 0 if cut to 32 bits. 2e17 seconds at 60 frames a
    // second are 1.2e19 frames, more than a signed 64-bit count holds (about 9.2e18). The C
    // library's strtod takes both "0x10" and "inf" as numbers, so the parser has to turn them away
    // itself.
    const Case cases[] = {
        {"--headless --seconds 1e300", "--seconds"},
        {"--headless --seconds 2e17", "--seconds"},
        {"--headless --seconds 0x10", "--seconds"},
        {"--headless --seconds inf", "--seconds"},
        {"--headless --frames 4294967296", "--frames"},
        {"--frames 4294967296", "--frames"},
        {"--headless --runs 2", "--autopilot"},
        {"--stats-json '" + (dir.Path() / "s.json").string() + "'", "--headless"},
        {"--autopilot --runs 2", "--headless"},
        {"--headless --screenshot '" + (dir.Path() / "s.png").string() + "'", "--screenshot"},
        {"--headless --script '" + (dir.Path() / "a-folder").string() + "'", "folder"},
        {"--headless --stats-json '" + profile + "'", "keeps open"},
        {"--headless --stats-json '" + profile + "-wal'", "keeps open"},
        {"--headless --stats-json '" + (dir.Path() / "a-folder").string() + "'", "folder"},
        {"--headless --stats-json '" + (dir.Path() / "no-such-folder" / "s.json").string() + "'", "cannot write"},
        {"--screenshot '" + (dir.Path() / "no-such-folder" / "s.png").string() + "'", "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("ran "), std::string::npos) << "nothing runs: " << r.out;
    }
    // Looked at after the loop, so one check covers all the cases: a folder or profile made by any
    // of them would still be there.
    EXPECT_FALSE(fs::exists(dir.Path() / "no-such-folder")) << "no folder is made for a refused path";
    EXPECT_FALSE(fs::exists(DataDir() / "profile.db")) << "the profile is never touched";
}

TEST_F(HostileInput, ConsoleLinesOutOfRangeAreRefusedAndTheScriptGoesOn) {
    // 5 + 70 * 1024 = 71685 characters on one line.
    const std::string longLine = "echo " + std::string(70 * 1024, 'x');
    // 2147483647 is the largest 32-bit int and 2147483648 is one past it; 1e39 is beyond the
    // largest float, about 3.4e38.
    const std::string cases[] = {
        "call PlayerCarLow.MoveToLane 2147483647",
        "call PlayerCarLow.MoveToLane 5",
        "call PlayerCarLow.MoveToLane -1",
        "call X.SetTimeScale nan",
        "call X.SetTimeScale inf",
        "call X.SetTimeScale 1e30",
        "call X.SetTimeScale -1",
        "seconds 1e300",
        "seconds 0x10",
        "frames 99999999999",
        "wait Game.gameOver true 1e300",
        "pref set int coins 2147483648",
        "pref set int coins 12.5",
        "pref set float league_time_1 1e39",
        longLine,
    };
    // Each case is a new process on the same data folder, so the coins and league time printed
    // below would also show a value that an earlier case had stored.
    for (const std::string& line : cases) {
        SCOPED_TRACE(line.substr(0, 60));
        // The 60 frames after the bad line give a wrongly accepted command a second to take
        // effect, such as a lane change, before the state is printed.
        const Result r = RunScript("frames 2\n" + line +
                                   "\nframes 60\nprint PlayerCarLow.lane\nprint X.coins\npref float league_time_1\n"
                                   "echo after\n");
        // The script runs to its end, yet the error still decides the exit status.
        EXPECT_EQ(r.status, 1) << "one error line, no crash: " << r.err;
        EXPECT_NE(r.out.find("error: "), std::string::npos) << r.out.substr(0, 300);
        EXPECT_NE(r.out.find("\nafter\n"), std::string::npos) << "the script goes on: " << r.out.substr(0, 300);
        EXPECT_NE(r.out.find("PlayerCarLow.lane = 2\n"), std::string::npos) << "the car keeps its lane";
        EXPECT_NE(r.out.find("X.coins = 0\n"), std::string::npos);
        EXPECT_NE(r.out.find("league_time_1 = 99\n"), std::string::npos) << "the stored value is untouched";
        // The message may quote a short piece of the line; a hundred x in a row would mean that
        // echo had printed it.
        EXPECT_EQ(r.out.find(std::string(100, 'x')), std::string::npos) << "the long line is not run";
    }
}

TEST_F(HostileInput, CoinsAtTheTopOfTheRangeStayThereAfterAPrize) {
    // A balance beyond the game's maximum, put into the profile by hand.
    const Result made = RunScript("pref set int coins 2147483000\n", "--headless");
    // The balance still fits an int, so the console takes it. The next run reads it from the same
    // data folder, and without it would prove nothing.
    ASSERT_EQ(made.status, 0) << made.err;
    // A first place in league 1 pays 2500.
    const Result r = RunScript("call Game.GameOver\nframes 30\nprint X.coins\npref int coins\n",
                               "--headless --mode race --league 1 --seed 3");
    // 2147483000 + 2500 = 2147485500, which is 1853 more than an int can hold, so a plain addition
    // would overflow. The expected balance is the game's maximum, 999999999.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("X.coins = 999999999\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("coins = 999999999\n"), std::string::npos) << r.out;
}

TEST_F(HostileInput, AnOverlongLineOnStandardInputIsRefused) {
    const fs::path input = dir.Path() / "input.txt";
    // The long line has 5 + 200 * 1024 = 204805 characters. The reader must drop all of it up to
    // the newline: a leftover tail would count as a command of its own, and "echo after" must
    // still run.
    testfiles::WriteBytes(input, "echo " + std::string(200 * 1024, 'y') + "\necho after\n");
    const Result r = gametest::RunCommand("timeout 60 '" + GameProgram().string() +
                                              "' --headless --mode endless --script - --data-dir '" +
                                              DataDir().string() + "' < '" + input.string() + "'",
                                          dir.Path() / "stderr.txt");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("error: a line longer than"), std::string::npos) << r.out.substr(0, 200);
    EXPECT_NE(r.out.find("\nafter\n"), std::string::npos);
}

TEST_F(HostileInput, WithoutADisplayTheWindowedGameSaysSoAndFails) {
    // The first case names no display at all; the second names an X display that is not expected
    // to exist, with Wayland unset so that it cannot serve instead.
    const std::string cases[] = {"env -u DISPLAY -u WAYLAND_DISPLAY", "env -u WAYLAND_DISPLAY DISPLAY=:987"};
    for (const std::string& env : cases) {
        SCOPED_TRACE(env);
        const Result r = Run("--frames 5", env);
        EXPECT_NE(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("no display found"), std::string::npos) << r.err;
    }
}

TEST_F(HostileInput, WithoutAHomeFolderTheGameSaysWhereTheProfileGoes) {
    const fs::path work = dir.Path() / "cwd";
    fs::create_directories(work);
    // No --data-dir here, since the default place is what is tested; this is why the test builds
    // its own command and does not use Run.
    const std::string program = "'" + GameProgram().string() + "' --headless --frames 2";
    // Unsetting the other two variables keeps the tester's own settings from choosing the folder.
    // The cd makes the current folder a temporary one, and the fallback profile is expected below
    // it.
    const Result noHome = gametest::RunCommand(
        "cd '" + work.string() + "' && env -u HOME -u XDG_DATA_HOME -u NITROLANES_DATA_DIR " + program,
        dir.Path() / "stderr.txt");
    // A missing HOME is only a warning: the game runs and names the full path of the profile it
    // uses.
    EXPECT_EQ(noHome.status, 0) << noHome.err;
    EXPECT_NE(noHome.err.find("HOME is not set"), std::string::npos) << noHome.err;
    EXPECT_NE(noHome.err.find("'" + (work / "nitrolanes" / "profile.db").string() + "'"), std::string::npos)
        << noHome.err;

    // Here HOME is set but leads nowhere. The game must still run, say so, and leave the folder
    // unmade.
    const fs::path missingHome = dir.Path() / "no-such-home";
    const Result gone = gametest::RunCommand(
        "cd '" + work.string() + "' && env -u XDG_DATA_HOME -u NITROLANES_DATA_DIR HOME='" + missingHome.string() +
            "' " + program,
        dir.Path() / "stderr.txt");
    EXPECT_EQ(gone.status, 0) << gone.err;
    EXPECT_NE(gone.err.find("does not exist"), std::string::npos) << gone.err;
    EXPECT_FALSE(fs::exists(missingHome)) << "a home folder is not made";
}

}  // namespace
