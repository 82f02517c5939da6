// A new player's first start, played through the game program's console
// with the keys a player presses: the tutorial run from an empty profile,
// its end stored, the guided garage visit that grants the starting coins,
// sells the first car and starts a run, its end stored, and a second start
// that goes straight to the garage; and
// a start killed in the middle of the tutorial, which the next start plays
// again from its beginning with nothing of the profile lost.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/main/game_process.h"
#include "tests/temp_files.h"

namespace {

namespace fs = std::filesystem;
using gametest::GameProgram;
using gametest::Result;
using testfiles::TempDir;

// Waits for each tutorial window and answers it with the key it asks for.
constexpr const char* kAnswerTheRunTutorial = R"(
wait X.tutorialActive true 30
expect TutorialScreen.TEXT TUTORIAL_1
key tap Space
wait X.tutorialStep 2
wait X.tutorialActive true 30
expect TutorialScreen.TEXT TUTORIAL_2
key tap Right
wait X.tutorialStep 3
wait X.tutorialActive true 30
expect TutorialScreen.TEXT TUTORIAL_3
key tap Right
wait X.tutorialStep 4
wait X.tutorialActive true 30
expect TutorialScreen.TEXT NULL
key tap Left
wait X.tutorialStep 5
wait X.tutorialActive true 30
expect TutorialScreen.TEXT TUTORIAL_4
key tap Space
wait X.tutorialStep 6
wait X.tutorialActive true 30
expect TutorialScreen.TEXT TUTORIAL_5
key tap Right
wait X.tutorialStep 7
wait X.tutorialActive true 30
expect TutorialScreen.TEXT TUTORIAL_6
key tap Space
wait X.tutorialStep 8
)";

// The guided garage visit that follows, answered with Enter (which presses
// what each window points at, or its confirm button): the starting coins
// counted up, 85 a frame, to 4253 on the 51st frame, the first car chosen
// and bought, and the run started from the mode panel.
constexpr const char* kAnswerTheGarageTutorial = R"(
wait X.tutorialStep 20 30
pref int T_1
wait X.tutorialActive true 30
expect TutorialScreen.TEXT TUTORIAL_7
key tap Enter
wait X.tutorialStep 21
expect TutorialScreen.TEXT TUTORIAL_8
key tap Enter
wait X.tutorialStep 22
wait X.coins 85 10
frames 49
expect X.coins 4250
frames 1
expect X.coins 4253
wait X.tutorialActive true 10
expect TutorialScreen.TEXT TUTORIAL_9
key tap Enter
wait X.tutorialStep 23
expect Garage.carSelected 0
expect TutorialScreen.TEXT NULL
key tap Enter
wait X.tutorialStep 24
expect TutorialScreen.TEXT TUTORIAL_10
key tap Enter
wait X.tutorialStep 25
expect TutorialScreen.TEXT NULL
key tap Enter
wait X.tutorialStep 26
print X.coins
expect TutorialScreen.TEXT TUTORIAL_11
key tap Enter
wait X.tutorialStep 27
expect TutorialScreen.TEXT TUTORIAL_12
key tap Enter
wait X.tutorialStep 28
expect TutorialScreen.TEXT TUTORIAL_13
key tap Enter
wait X.tutorialStep 29
wait X.tutorialActive true 10
expect TutorialScreen.TEXT NULL
key tap Enter
wait X.tutorialStep -1
pref int T_2
seconds 7
print Game.distanceTraveled
pref int playerCars[0].owned
pref int coins
)";

class FirstStart : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(GameProgram())) GTEST_FAIL() << "the game program is not built: " << GameProgram();
    }
    std::string Script(const std::string& name, const std::string& text) {
        const fs::path file = dir.Path() / name;
        std::ofstream(file) << text;
        return file.string();
    }
    std::string Game() const { return "'" + GameProgram().string() + "' --headless --seed 1"; }
    std::string Data() const { return " --data-dir '" + (dir.Path() / "data").string() + "'"; }
    Result Run(const std::string& script) {
        return gametest::RunCommand(Game() + " --script '" + script + "' --seconds 600" + Data(),
                                    dir.Path() / "stderr.txt");
    }
    TempDir dir;
};

}  // namespace

TEST_F(FirstStart, TheTutorialRunThenTheGuidedGarageAndASecondStartGoesStraightToTheGarage) {
    Result first = Run(Script("first.txt", std::string("pref int T_1\nexpect X.tutorialStep 1\n") +
                                               kAnswerTheRunTutorial + kAnswerTheGarageTutorial + "quit\n"));
    EXPECT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_EQ(first.out.find("error"), std::string::npos) << first.out;
    for (const char* line : {"T_1 = 0", "T_1 = 1", "X.coins = 4253", "T_2 = 1", "Game.distanceTraveled = ",
                             "playerCars[0].owned = 1", "coins = 4253"})
        EXPECT_NE(first.out.find(line), std::string::npos) << line << "\n" << first.out;

    // The second start: no tutorial, the garage with the car bought.
    Result second = Run(Script("second.txt", "expect X.tutorialStep -1\npref int T_1\npref int T_2\nseconds 6\n"
                                             "expect X.tutorialActive false\nexpect X.tutorialStep -1\n"
                                             "expect Garage.carSelected 0\nexpect X.coins 4253\nquit\n"));
    EXPECT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_EQ(second.out.find("error"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("T_1 = 1"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("T_2 = 1"), std::string::npos) << second.out;
}

TEST_F(FirstStart, AStartKilledInTheTutorialPlaysItAgainFromTheStart) {
    // The player has coins already (say, from an earlier version's profile).
    Result seed = Run(Script("seed.txt", "pref set int coins 1234\nquit\n"));
    ASSERT_EQ(seed.status, 0) << seed.err;

    // Killed while the third window waits for the player.
    const std::string marker = (dir.Path() / "out.txt").string();
    const std::string script = Script(
        "killed.txt", "wait X.tutorialActive true 30\nkey tap Space\nwait X.tutorialStep 2\nwait X.tutorialActive true 30\n"
                      "key tap Right\nwait X.tutorialStep 3\nwait X.tutorialActive true 30\necho AT STEP 3\nseconds 500\n");
    const std::string command = "sh -c \"" + Game() + " --script '" + script + "' --seconds 600" + Data() + " > '" +
                                marker + "' & p=\\$!; for i in \\$(seq 600); do grep -q 'AT STEP 3' '" + marker +
                                "' && break; sleep 0.1; done; kill -9 \\$p; wait \\$p; echo killed\"";
    Result killed = gametest::RunCommand(command, dir.Path() / "stderr.txt");
    ASSERT_NE(testfiles::ReadBytes(marker).find("AT STEP 3"), std::string::npos) << killed.err;

    Result again = Run(Script("again.txt", "expect X.tutorialStep 1\npref int T_1\npref int coins\n" +
                                               std::string(kAnswerTheRunTutorial) + "pref int T_1\npref int coins\nquit\n"));
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_EQ(again.out.find("error"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("T_1 = 0"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("T_1 = 1"), std::string::npos) << again.out;
    EXPECT_EQ(again.out.find("coins = 0"), std::string::npos) << "the coins are kept: " << again.out;
    EXPECT_NE(again.out.find("coins = 1234"), std::string::npos) << again.out;
}
