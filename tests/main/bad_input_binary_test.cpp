// The game program started on a player's machine with damaged saved data or a
// damaged localisation file: each time it must boot and run, say on stderr what
// is wrong and where, and keep every byte that was saved before.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/sqlite/sql_script.h"
#include "app/AssetDir.h"
#include "tests/main/game_process.h"
#include "tests/temp_files.h"

namespace {

namespace fs = std::filesystem;

using gametest::GameProgram;
using gametest::Result;


using testfiles::TempDir;
using testfiles::ReadBytes;
using testfiles::WriteBytes;

// Starts the built game through a shell command on a data folder inside a temporary directory, and
// judges it by exit status, captured output and the files it leaves. A test first damages, locks
// or fills something, then runs the game, and several start it again to see that the first start
// left a good state. The helpers share that one directory, so a loop over cases has to clear the
// folder it spoils before each case. Profiles are made and read back through the game's own script
// commands; SQL is used to alter one behind the game's back.
class BadInputGame : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps gtest from running the test body, so a missing program
        // gives this one message instead of a row of failed expectations.
        if (!fs::exists(GameProgram())) GTEST_FAIL() << "the game program is not built: " << GameProgram();
    }

public:  // for the tables of cases
    // The lambdas in the case tables reach the fixture through a `const BadInputGame&`. A test
    // class derived from it may not use protected members through such a reference, so what they
    // call must be public and const.
    fs::path DataDir() const { return dir.Path() / "data"; }
    fs::path Profile() const { return DataDir() / "profile.db"; }
    fs::path AssetDir() const { return dir.Path() / "assets"; }
    fs::path TextsFile() const { return AssetDir() / "localized_texts" / "LStrings.xml"; }

    // The command that starts the game with `env` before it (none of the
    // arguments holds a quote).
    std::string Command(const std::string& args, const std::string& env) const {
        // `env` may be a variable assignment or a whole wrapper command such as the setpriv call
        // in RunAsPlainUser; the shell accepts either in front of the program.
        return env + " '" + GameProgram().string() + "' " + args + " --data-dir '" + DataDir().string() + "'";
    }

    // Five seconds of an endless run, as a player would start it.
    Result Run(const std::string& args = "--headless --mode endless --seconds 5 --seed 3",
               const std::string& env = "") const {
        return gametest::RunCommand(Command(args, env), dir.Path() / "stderr.txt");
    }

    // A profile as the game leaves it, with coins the test can look for.
    void MakeRealProfile(int coins) const {
        const fs::path script = dir.Path() / "make.txt";
        WriteBytes(script, "frames 2\npref set int coins " + std::to_string(coins) + "\n");
        const Result r = Run("--headless --mode endless --script '" + script.string() + "'");
        // Throws because a gtest ASSERT would only leave this helper and let the test go on
        // without a profile. An exception ends the whole test.
        if (r.status != 0) throw std::runtime_error("could not make a profile: " + r.err);
    }

    // Asks a new run of the game instead of opening the database. In `coins = 5000` the text
    // searched for is 8 characters long, so the number starts at `at + 8`, and stoi stops at the
    // line end. Returns -1 if no such line was printed.
    int CoinsInProfile() const {
        const fs::path script = dir.Path() / "read.txt";
        WriteBytes(script, "pref int coins\n");
        const Result r = Run("--headless --mode endless --script '" + script.string() + "'");
        const std::size_t at = r.out.find("coins = ");
        return at == std::string::npos ? -1 : std::stoi(r.out.substr(at + 8));
    }

    // Run as a user without special rights (root could write anything): the
    // folder is handed to "nobody" for the run.
    Result RunAsPlainUser(const std::string& args) const {
        // An ordinary user is already bound by the file permissions and could not chown anyway.
        if (geteuid() != 0) return Run(args);
        // The tests set permission bits for the owner alone, so the plain user has to own the
        // files for those bits to apply. The whole directory changes hands because the script lies
        // beside the data folder.
        const std::string owner = "chown -R 65534:65534 '" + dir.Path().string() + "'";
        const std::string back = "chown -R 0:0 '" + dir.Path().string() + "'";
        if (std::system(owner.c_str()) != 0) throw std::runtime_error("chown failed");
        // Dropping the supplementary groups matters as much as the ids: a group kept from root
        // could still grant access.
        const Result r = Run(args, "setpriv --reuid=65534 --regid=65534 --clear-groups");
        if (std::system(back.c_str()) != 0) throw std::runtime_error("chown failed");
        return r;
    }

    void RunSql(const std::string& sql) const {
        if (auto error = engine::RunSqlScript(Profile(), sql)) throw std::runtime_error("SQL failed: " + *error);
    }

    // The broken copy the game moved aside (or the copy it kept), if there is one.
    fs::path MovedAside(const std::string& prefix = "profile.db.broken-") const {
        // The iterator throws if the data folder does not exist, so call this after something has
        // created it.
        for (const auto& entry : fs::directory_iterator(DataDir())) {
            const std::string name = entry.path().filename().string();
            // The length is compared first because the subtraction is unsigned: for a name shorter
            // than `end` it would wrap around and compare would throw.
            auto endsWith = [&](std::string_view end) {
                return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
            };
            // A log or journal moved along with the profile starts with the same prefix, and
            // directory order is unspecified, so without the suffix tests this could return one of
            // those instead of the database.
            if (name.rfind(prefix, 0) == 0 && !endsWith("-wal") && !endsWith("-shm") && !endsWith("-journal")) {
                return entry.path();
            }
        }
        return {};
    }

    // gtest builds a new fixture for each test, so tests share no files, while the cases inside
    // one test do.
    TempDir dir;
};

// Five seconds at 60 frames a second make 300 frames. Asking for the exact count catches a run
// that exits with 0 but stopped early.
void ExpectARunOfFiveSeconds(const Result& r) {
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("ran 300 frames"), std::string::npos) << r.out << r.err;
}

}  // namespace

TEST_F(BadInputGame, ADamagedProfileIsMovedAsideAndAFreshOneStarts) {
    struct Case {
        const char* name;
        std::function<void(const BadInputGame&)> damage;
        // Part of the reason expected on stderr. SQLite words the two kinds of damage differently:
        // a file without its header is "not a database", one with the header but broken content is
        // "malformed".
        const char* says;
    };
    const Case cases[] = {
        {"garbage bytes", [](const BadInputGame& t) { WriteBytes(t.Profile(), std::string(5000, '\x5A')); },
         "not a database"},
        {"a text file", [](const BadInputGame& t) { WriteBytes(t.Profile(), "coins = 1000000\n"); }, "not a database"},
        {"a real profile cut in half",
         [](const BadInputGame& t) {
             t.MakeRealProfile(1234);
             // The first half still holds the SQLite header, so the file is recognised as a
             // database and the damage shows only when its missing pages are noticed.
             fs::resize_file(t.Profile(), fs::file_size(t.Profile()) / 2);
         },
         "malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Without this, the file moved aside in the previous case would still be there and
        // MovedAside could return it.
        fs::remove_all(DataDir(), ec);
        c.damage(*this);
        const std::string before = ReadBytes(Profile());

        const Result r = Run();
        ExpectARunOfFiveSeconds(r);
        const fs::path moved = MovedAside();
        ASSERT_FALSE(moved.empty()) << r.err;
        // Compared inside EXPECT_TRUE so that a failure does not print thousands of raw bytes, as
        // EXPECT_EQ would.
        EXPECT_TRUE(ReadBytes(moved) == before) << "the damaged file is kept as it was";
        // The closing quote matters: the moved file's path begins with the profile's path, so
        // without the quote that longer path alone would satisfy this check.
        EXPECT_NE(r.err.find("'" + Profile().string() + "'"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("'" + moved.string() + "'"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;

        // The fresh profile is a good one: the next start is silent about it.
        const Result next = Run();
        ExpectARunOfFiveSeconds(next);
        EXPECT_EQ(next.err.find("preferences:"), std::string::npos) << next.err;
    }
}

// The row `rimsOwned[0,0]` is the marker. Losing it must not count as damage: the values stay in
// use, the marker is written back as 1, and the copy is named "kept", not "broken".
TEST_F(BadInputGame, AProfileWithoutAReadableMarkerKeepsItsValuesAndACopy) {
    struct Case {
        const char* name;
        const char* sql;
    };
    const Case cases[] = {
        {"marker missing", "DELETE FROM prefs WHERE key = 'rimsOwned[0,0]';"},
        {"marker of the wrong type", "UPDATE prefs SET value = 'yes' WHERE key = 'rimsOwned[0,0]';"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(DataDir(), ec);
        MakeRealProfile(4321);
        // Changes a second value so that keeping the coins alone is not enough to pass. An UPDATE
        // that matches no row still succeeds, so this relies on the real profile already having
        // the key; otherwise the check for 3 below fails.
        RunSql(std::string(c.sql) + "UPDATE prefs SET value = 3 WHERE key = 'playerCars[2].upgradeSpeed';");

        const fs::path script = dir.Path() / "look.txt";
        WriteBytes(script, "pref int coins\npref int playerCars[2].upgradeSpeed\npref int rimsOwned[0,0]\n");
        const Result r = Run("--headless --mode endless --script '" + script.string() + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        // The newline ends the number; without it, 43210 would pass as well.
        EXPECT_NE(r.out.find("coins = 4321\n"), std::string::npos) << "the coins are kept: " << r.out;
        EXPECT_NE(r.out.find("playerCars[2].upgradeSpeed = 3\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("rimsOwned[0,0] = 1\n"), std::string::npos) << "marked again: " << r.out;
        const fs::path copy = MovedAside("profile.db.kept-");
        ASSERT_FALSE(copy.empty()) << r.err;
        EXPECT_NE(r.err.find("'" + copy.string() + "'"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("rimsOwned[0,0]"), std::string::npos) << r.err;

        // The next start finds a whole profile and says nothing.
        const Result next = Run("--headless --mode endless --script '" + script.string() + "'");
        EXPECT_NE(next.out.find("coins = 4321\n"), std::string::npos) << next.out;
        EXPECT_EQ(next.err.find("preferences:"), std::string::npos) << next.err;
    }
}

TEST_F(BadInputGame, AProfileFromANewerGameIsLeftUntouchedAndTheRunPlaysFromMemory) {
    MakeRealProfile(4321);
    // SQLite keeps user_version in the database header for the application's own use, so this
    // changes the profile's declared version and none of its values.
    RunSql("PRAGMA user_version = 2;");
    const std::string before = ReadBytes(Profile());
    const fs::path script = dir.Path() / "play.txt";
    WriteBytes(script, "pref set int coins 1\npref int coins\nprint SaveNotice.showCount\n");
    const Result r = Run("--headless --mode endless --script '" + script.string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    // The run sees its own change although the file stays at 4321, which shows that the value
    // lives in memory.
    EXPECT_NE(r.out.find("coins = 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("SaveNotice.showCount = 1\n"), std::string::npos) << "the player is told: " << r.out;
    EXPECT_NE(r.err.find("newer version"), std::string::npos) << r.err;
    EXPECT_TRUE(ReadBytes(Profile()) == before) << "not a byte of the newer profile changes";
    EXPECT_TRUE(MovedAside().empty()) << "a newer profile is not damaged";
    // A log left beside the profile would be a change too, and comparing the main file alone would
    // miss it.
    EXPECT_FALSE(fs::exists(DataDir() / "profile.db-wal"));
}

TEST_F(BadInputGame, AProfileThatCannotBeSavedIsReportedOnScreenOnceInPlainWords) {
    struct Case {
        const char* name;
        std::function<void(const BadInputGame&)> lock;
        // `says` is looked for on stderr, `shows` in the notice text that the script prints to
        // stdout.
        const char* says;
        const char* shows;
    };
    const Case cases[] = {
        {"read-only file", [](const BadInputGame& t) { fs::permissions(t.Profile(), fs::perms::owner_read); },
         "read-only", "read-only"},
        {"read-only folder",
         [](const BadInputGame& t) {
             // Here the profile itself stays writable, but no file can be created beside it, and
             // SQLite needs a journal or log there to store a change.
             fs::permissions(t.DataDir(), fs::perms::owner_read | fs::perms::owner_exec);
         },
         "read-only", "read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // A plain user cannot delete entries from a read-only folder, so the rights come back
        // first. On the first pass the folder does not exist yet; `ec` takes that error, where the
        // overload without it would throw.
        fs::permissions(DataDir(), fs::perms::owner_all, ec);
        fs::remove_all(DataDir(), ec);
        MakeRealProfile(4321);
        c.lock(*this);
        const fs::path script = dir.Path() / "play.txt";
        // Two changes that cannot be stored: the notice still shows once.
        WriteBytes(script, "call SettingsScript.MusicClick\ncall SettingsScript.MusicClick\npref int coins\n"
                           "print SaveNotice.showCount\nprint SaveNotice.shown\n");
        const Result r = RunAsPlainUser("--headless --mode endless --script '" + script.string() + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("coins = 4321\n"), std::string::npos) << "the saved progress is there: " << r.out;
        EXPECT_NE(r.out.find("SaveNotice.showCount = 1\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.shows), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // Folder and file get their rights back after the checks, so that the temporary directory
        // can also be deleted when the tests do not run as root.
        fs::permissions(DataDir(), fs::perms::owner_all, ec);
        fs::permissions(Profile(), fs::perms::owner_read | fs::perms::owner_write, ec);
    }
}

TEST_F(BadInputGame, AFullDiskIsReportedOnScreenOnceInPlainWords) {
    MakeRealProfile(4321);
    // A small disk of its own for the data folder, filled up.
    const fs::path disk = dir.Path() / "disk";
    fs::create_directories(disk);
    if (std::system(("mount -t tmpfs -o size=256k tmpfs '" + disk.string() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no small disk can be mounted here (needs the right to mount)";
    // The destructor also runs when an assertion leaves the test early. It runs before the
    // fixture's `dir` is destroyed, so the disk is no longer mounted when the directory goes.
    struct Unmount {
        fs::path at;
        ~Unmount() { (void)std::system(("umount '" + at.string() + "'").c_str()); }
    } unmount{disk};
    // The profile has to be copied before the disk is filled, or there would be no room for it.
    fs::copy(DataDir(), disk / "data", fs::copy_options::recursive);
    {
        // The inner scope closes the file before the game starts; a file still open on the disk
        // would also make the unmount fail.
        std::ofstream fill(disk / "fill", std::ios::binary);
        const std::string block(4096, '\0');
        // The stream turns false at the first write that fails. 256 KB hold at most 64 blocks of 4
        // KB, fewer with the profile already there, so the loop ends soon.
        while (fill.write(block.data(), block.size())) {
        }
    }
    const fs::path script = dir.Path() / "play.txt";
    WriteBytes(script, "call SettingsScript.MusicClick\ncall SettingsScript.MusicClick\npref int coins\n"
                       "print SaveNotice.showCount\nprint SaveNotice.shown\n");
    // Built by hand because Command always passes DataDir(). The script and the stderr file stay
    // outside the small disk, so they can still be written when it is full.
    const Result r = gametest::RunCommand("'" + GameProgram().string() +
                                              "' --headless --mode endless --data-dir '" + (disk / "data").string() +
                                              "' --script '" + script.string() + "'",
                                          dir.Path() / "stderr.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("coins = 4321\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("SaveNotice.showCount = 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the disk is full"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("disk full"), std::string::npos) << r.err;
}

// SQLite finds a log or journal by the database's name plus a suffix, so one left behind could be
// applied to the fresh profile that takes over the name. The filler bytes differ to tell the two
// files apart.
TEST_F(BadInputGame, ADamagedProfileTakesItsLogAndJournalAside) {
    WriteBytes(Profile(), std::string(5000, '\x5A'));
    WriteBytes(DataDir() / "profile.db-wal", std::string(3000, '\x11'));
    WriteBytes(DataDir() / "profile.db-journal", std::string(3000, '\x22'));
    const Result r = Run();
    ExpectARunOfFiveSeconds(r);
    const fs::path moved = MovedAside();
    ASSERT_FALSE(moved.empty()) << r.err;
    for (const char* side : {"-wal", "-journal"}) {
        SCOPED_TRACE(side);
        fs::path aside = moved;
        // `+=` appends to the file name itself, while `/=` would add a new path component.
        aside += side;
        EXPECT_TRUE(fs::exists(aside)) << "moved with the damaged file";
        fs::path here = Profile();
        here += side;
        // The fresh store may have a file of this name of its own, so its existence is no failure;
        // finding the old filler byte in it is.
        EXPECT_FALSE(fs::exists(here) && ReadBytes(here).find(side[1] == 'w' ? '\x11' : '\x22') != std::string::npos)
            << "the fresh store must not read the damaged file's " << side;
    }
}

// To SQLite a file of zero bytes is a valid empty database, so nothing has to be reported or
// moved.
TEST_F(BadInputGame, AnEmptyProfileFileStartsAFreshProfileQuietly) {
    WriteBytes(Profile(), "");
    const Result r = Run();
    ExpectARunOfFiveSeconds(r);
    EXPECT_EQ(r.err.find("preferences:"), std::string::npos) << r.err;
    EXPECT_TRUE(MovedAside().empty()) << "an empty file holds nothing to keep";
    EXPECT_GT(fs::file_size(Profile()), 0u);
}

TEST_F(BadInputGame, ASecondCopyOfTheGameRunsWithoutTouchingTheFirstOnesProfile) {
    MakeRealProfile(4321);
    // The first copy reads its script from a pipe and waits on it, holding
    // its profile, until the pipe closes.
    const std::string firstCommand =
        Command("--headless --mode endless --script -", "") + " >/dev/null 2>'" + (dir.Path() / "first.txt").string() + "'";
    // The first copy writes its stderr to a file of its own, because Run uses stderr.txt for the
    // second copy while the first is still alive.
    FILE* first = popen(firstCommand.c_str(), "w");
    ASSERT_NE(first, nullptr);
    std::fputs("frames 2\n", first);
    // Without the flush the line would stay in this process's buffer, and the first copy would
    // still be waiting for its first command.
    std::fflush(first);
    // It holds the file from its first read on; give it time to get there.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    const fs::path script = dir.Path() / "second.txt";
    WriteBytes(script, "frames 300\npref set int coins 1\npref int coins\nprint SaveNotice.shown\n");
    const Result second = Run("--headless --mode endless --script '" + script.string() + "'");

    // Sent after the second copy has ended, to show that the first can still save.
    std::fputs("pref set int coins 5000\n", first);
    // pclose closes the pipe, which ends the script, and waits for the game to exit. The profile
    // is therefore free again when CoinsInProfile opens it below.
    const int firstStatus = pclose(first);
    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0) << ReadBytes(dir.Path() / "first.txt");

    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("coins = 1\n"), std::string::npos) << "the second copy plays on from memory";
    EXPECT_NE(second.out.find("another copy of the game"), std::string::npos) << "told on screen: " << second.out;
    EXPECT_NE(second.err.find("'" + Profile().string() + "'"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("not be saved"), std::string::npos) << second.err;
    EXPECT_TRUE(MovedAside().empty()) << "a file in use is not damaged";
    // Three values tell the writers apart: 4321 is the starting profile, 1 the second copy's
    // change, 5000 the first copy's.
    EXPECT_EQ(CoinsInProfile(), 5000) << "the first copy's saves are kept, the second copy wrote nothing";
}

TEST_F(BadInputGame, ADamagedTextsFileIsNamedAndTheGameStillRuns) {
    const std::string good = ReadBytes(FindAssetDir() / "localized_texts" / "LStrings.xml");
    ASSERT_FALSE(good.empty());
    struct Case {
        const char* name;
        std::string content;  // empty: no file at all
        const char* says;
        bool error;  // an error (no texts) rather than a warning
    };
    // The inserted strings go right behind this tag, which is 9 characters long, so the file must
    // contain it without attributes. Since the extra BUY comes first, the file's own BUY is the
    // one that "appears again".
    const std::size_t strings = good.find("<strings>");
    const Case cases[] = {
        {"a missing file", "", "does not exist", true},
        {"broken XML", good.substr(0, good.size() / 2), "line ", true},
        {"the wrong root", "<texts><strings/></texts>", "<stringresources>", true},
        {"a repeated id", good.substr(0, strings + 9) + "<string id=\"BUY\"><en>X</en></string>" + good.substr(strings + 9),
         "appears again", false},
        {"a string without an id", good.substr(0, strings + 9) + "<string><en>X</en></string>" + good.substr(strings + 9),
         "without an id", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(AssetDir(), ec);
        fs::create_directories(TextsFile().parent_path());
        if (!c.content.empty()) WriteBytes(TextsFile(), c.content);

        const Result r = Run("--headless --mode endless --seconds 5 --seed 3",
                             "NITROLANES_ASSET_DIR='" + AssetDir().string() + "'");
        ExpectARunOfFiveSeconds(r);
        EXPECT_NE(r.err.find(TextsFile().string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // Checks both directions: errors must say that the game runs without texts, and mere
        // warnings must not.
        EXPECT_EQ(r.err.find("runs without texts") != std::string::npos, c.error) << r.err;
    }
}

TEST_F(BadInputGame, OddLocaleSettingsGiveAPlayableGame) {
    // Passed through the environment as they are, without a shell in between.
    const char* const locales[] = {"C", "POSIX", "xx_YY.UTF-8", "de_DE.ISO-8859-1@euro", "'$(false)'", "%s%s%n", "\xFF\xFE"};
    // Listed by precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG. The loop below
    // therefore unsets the first two, or LANG would have no effect.
    const char* const names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::array<std::string, 3> saved;
    std::array<bool, 3> had{};
    for (int i = 0; i < 3; ++i) {
        // The value is copied because a later setenv may invalidate the pointer. `had` keeps a
        // variable set to an empty string apart from one that was not set.
        if (const char* value = std::getenv(names[i])) saved[i] = value, had[i] = true;
    }
    for (const char* locale : locales) {
        SCOPED_TRACE(locale);
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", locale, 1);
        const Result r = Run();
        ExpectARunOfFiveSeconds(r);
        // Matches both "Error" and "error".
        EXPECT_EQ(r.err.find("rror"), std::string::npos) << r.err;
    }
    // The variables belong to the test process itself, so without this the later tests and the
    // games they start would inherit the last odd locale.
    for (int i = 0; i < 3; ++i) {
        if (had[i]) {
            setenv(names[i], saved[i].c_str(), 1);
        } else {
            unsetenv(names[i]);
        }
    }
}
