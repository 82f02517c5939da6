// The profile file in bad shape: empty, cut short, laid out by someone else,
// holding values of the wrong type, unreadable, in a read-only folder, or held
// by another running copy of the game. Each case must leave a working store,
// one clear message naming the file, and every byte saved before still on disk
// (the file itself, or a copy moved aside next to it).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/sqlite/sql_script.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "tests/temp_files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The user the permission cases run as when the tests run as root, who could
// otherwise read and write everything.
constexpr uid_t kNobody = 65534;

using testfiles::TempDir;
using testfiles::ReadBytes;
using testfiles::WriteBytes;

// The names a real profile uses, enough of them to fill several pages.
std::vector<std::string> ProfileKeys() {
    std::vector<std::string> keys;
    for (int car = 0; car < 12; ++car) {
        for (int k = 0; k < 10; ++k) keys.push_back("rimsOwned[" + std::to_string(car) + "," + std::to_string(k) + "]");
        for (const char* field : {"].rimsSelected", "].owned", "].upgradeSpeed", "].upgradeNitro"}) {
            keys.push_back("playerCars[" + std::to_string(car) + field);
        }
    }
    keys.push_back("coins");
    return keys;
}

// A closed store holding a whole profile: every key 1, coins 4321.
void WriteRealProfile(const fs::path& file) {
    Log quiet;
    quiet.SetEcho(false);
    SqlitePreferenceStore store(file, quiet);
    WriteBatch batch(store);
    for (const std::string& key : ProfileKeys()) store.SetInt(key, 1);
    store.SetInt("coins", 4321);
    store.SetFloat("league_time_1", 42.5f);
    if (!batch.Commit()) throw std::runtime_error("could not write the profile");
}

// Runs SQL on a file with a plain connection, as another program would.
void RunSql(const fs::path& file, const std::string& sql) {
    if (auto error = RunSqlScript(file, sql)) throw std::runtime_error("SQL failed: " + *error);
}

class PrefsDamageTest : public testing::Test {
protected:
    PrefsDamageTest() {
        log.SetEcho(false);
        // The permission cases run as another user, who must reach the folders below.
        fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    }
    fs::path File() const { return dir.Path() / kProfileFileName; }
    // The only line of the log, which must be an error.
    std::string OnlyError() const {
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        return log.Lines().empty() ? std::string() : log.Lines().back().text;
    }

    TempDir dir;
    Log log;
};

TEST_F(PrefsDamageTest, EmptyFileBecomesAFreshStoreWithNothingToKeep) {
    WriteBytes(File(), "");
    {
        SqlitePreferenceStore store(File(), log);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.MovedAsideTo().empty()) << "an empty file holds nothing worth keeping";
        EXPECT_EQ(store.GetInt("rimsOwned[0,0]", -1), -1);
        store.SetInt("coins", 7);
    }
    SqlitePreferenceStore store(File(), log);
    EXPECT_EQ(store.GetInt("coins"), 7);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(PrefsDamageTest, FilesThatAreNotOurStoreAreMovedAsideWhole) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        const char* says;  // part of the reason in the message
    };
    const auto truncate_to = [](std::size_t size) {
        return [size](const fs::path& f) {
            WriteRealProfile(f);
            fs::resize_file(f, size);
        };
    };
    const Case cases[] = {
        {"cut inside the header", truncate_to(60), "malformed"},
        {"cut after the first page", truncate_to(4096), "malformed"},
        {"cut in the middle", [](const fs::path& f) {
             WriteRealProfile(f);
             fs::resize_file(f, fs::file_size(f) / 2);
         }, "malformed"},
        {"a text file", [](const fs::path& f) { WriteBytes(f, "coins=100\nmusic=1\n"); }, "not a database"},
        {"a header and nothing else", [](const fs::path& f) { WriteBytes(f, std::string("SQLite format 3\0", 16)); },
         "not a database"},
        {"another program's tables",
         [](const fs::path& f) { RunSql(f, "CREATE TABLE users (name TEXT, score INTEGER); INSERT INTO users VALUES ('a', 1);"); },
         "another program"},
        {"our mark on a table of another shape",
         [](const fs::path& f) {
             RunSql(f,
                    "CREATE TABLE prefs (name TEXT, number REAL);"
                    "PRAGMA application_id = 1313624134; PRAGMA user_version = 1;");
         },
         "layout"},
        {"our mark on columns of other types",
         [](const fs::path& f) {
             RunSql(f,
                    "CREATE TABLE prefs (key INTEGER PRIMARY KEY, kind TEXT, value BLOB);"
                    "PRAGMA application_id = 1313624134; PRAGMA user_version = 1;");
         },
         "layout"},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        const fs::path file = dir.Path() / std::to_string(run++) / kProfileFileName;
        fs::create_directories(file.parent_path());
        c.damage(file);
        const std::string before = ReadBytes(file);

        fs::path moved;
        {
            SqlitePreferenceStore store(file, log);
            moved = store.MovedAsideTo();
            ASSERT_FALSE(moved.empty());
            EXPECT_TRUE(ReadBytes(moved) == before) << "the moved file must be the damaged one, byte for byte";
            const std::string message = OnlyError();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(moved.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;

            EXPECT_TRUE(store.IsPersistent());
            EXPECT_EQ(store.GetInt("rimsOwned[0,0]", -1), -1) << "a fresh profile starts";
            store.SetInt("coins", 5);
        }
        SqlitePreferenceStore reopened(file, log);
        EXPECT_EQ(reopened.GetInt("coins"), 5);
        EXPECT_EQ(log.Lines().size(), 1u) << "the fresh store opens without complaint";
    }
}

TEST_F(PrefsDamageTest, ValuesOfTheWrongTypeReadAsTheirDefault) {
    WriteRealProfile(File());
    // A value column holds what it is given; these rows could only come from
    // someone editing the file by hand.
    RunSql(File(),
           "UPDATE prefs SET value = 'lots' WHERE key = 'coins';"
           "UPDATE prefs SET value = x'00ff' WHERE key = 'rimsOwned[0,0]';"
           "UPDATE prefs SET value = '42.5' WHERE key = 'league_time_1';"
           "INSERT INTO prefs VALUES ('music', 1, NULL);");
    SqlitePreferenceStore store(File(), log);
    ASSERT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.MovedAsideTo().empty()) << "the rest of the profile is good";
    struct Case {
        const char* key;
        int int_default;
        float float_default;
    };
    const Case cases[] = {{"coins", 9, 9.5f}, {"rimsOwned[0,0]", -1, -1.0f}, {"league_time_1", 99, 99.0f}, {"music", 3, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key, c.int_default), c.int_default);
        EXPECT_EQ(store.GetFloat(c.key, c.float_default), c.float_default);
    }
    EXPECT_EQ(store.GetInt("rimsOwned[0,1]"), 1) << "the good values still read";
    // A write puts a value of the right type back.
    store.SetInt("coins", 12);
    EXPECT_EQ(store.GetInt("coins"), 12);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// --- Files the game may not touch ---------------------------------------------

// Runs `body` in a child process as a user without special rights and returns
// its exit status: 0 when every check in it held. Checks in the child report
// through the exit status and a line on stderr.
int RunAsPlainUser(const fs::path& dir, const std::function<int()>& body) {
    const bool root = geteuid() == 0;
    if (root) {
        std::error_code ec;
        for (auto& entry : fs::recursive_directory_iterator(dir)) {
            if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) return 90;
        }
        if (chown(dir.c_str(), kNobody, kNobody) != 0) return 90;
    }
    const pid_t child = fork();
    if (child < 0) return 91;
    if (child == 0) {
        if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(92);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (root) {
        for (auto& entry : fs::recursive_directory_iterator(dir)) {
            if (lchown(entry.path().c_str(), 0, 0) != 0) return 93;
        }
        if (chown(dir.c_str(), 0, 0) != 0) return 93;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 94;
}

#define CHILD_CHECK(condition)                                               \
    do {                                                                     \
        if (!(condition)) {                                                  \
            std::fprintf(stderr, "check failed in child: %s\n", #condition); \
            return __LINE__ % 200 + 1;                                       \
        }                                                                    \
    } while (0)

TEST_F(PrefsDamageTest, FilesWithoutPermissionAreLeftAloneAndTheGameRunsFromMemory) {
    struct Case {
        const char* name;
        fs::perms file_perms;
        fs::perms folder_perms;
        bool profile_loads;  // whether the saved values are there to play with
    };
    const Case cases[] = {
        {"an unreadable file", fs::perms::none, fs::perms::owner_all, false},
        {"a read-only file", fs::perms::owner_read, fs::perms::owner_all, true},
        {"a read-only folder", fs::perms::owner_read | fs::perms::owner_write, fs::perms::owner_read | fs::perms::owner_exec,
         true},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir.Path() / std::to_string(run++);
        const fs::path file = folder / kProfileFileName;
        fs::create_directories(folder);
        WriteRealProfile(file);
        const std::string before = ReadBytes(file);
        fs::permissions(file, c.file_perms);
        fs::permissions(folder, c.folder_perms);

        const int status = RunAsPlainUser(folder, [&]() -> int {
            Log child_log;
            child_log.SetEcho(false);
            SqlitePreferenceStore store(file, child_log);
            CHILD_CHECK(!store.IsPersistent());
            CHILD_CHECK(store.MovedAsideTo().empty());
            CHILD_CHECK(child_log.Count(LogLevel::Error) == 1);
            const std::string message = child_log.Lines().empty() ? std::string() : child_log.Lines().back().text;
            std::fprintf(stderr, "%s: %s\n", c.name, message.c_str());
            CHILD_CHECK(message.find(file.string()) != std::string::npos);
            CHILD_CHECK(message.find("not be saved") != std::string::npos);
            if (c.profile_loads) {
                CHILD_CHECK(store.GetInt("coins") == 4321);
                CHILD_CHECK(store.GetInt("rimsOwned[11,9]") == 1);
                CHILD_CHECK(store.GetFloat("league_time_1") == 42.5f);
            }
            // The run goes on: writes and reads work, in memory.
            store.SetInt("coins", 1);
            WriteBatch batch(store);
            store.SetInt("league_1", 2);
            CHILD_CHECK(batch.Commit());
            CHILD_CHECK(store.GetInt("coins") == 1 && store.GetInt("league_1") == 2);
            CHILD_CHECK(child_log.Count(LogLevel::Error) == 1);
            return 0;
        });
        EXPECT_EQ(status, 0);

        fs::permissions(folder, fs::perms::owner_all);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_TRUE(ReadBytes(file) == before) << "the file must be exactly as it was";
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path().filename());
        EXPECT_EQ(entries, std::vector<fs::path>{fs::path(kProfileFileName)}) << "nothing moved or added";
    }
}

TEST_F(PrefsDamageTest, FileHeldByAnotherRunningGameIsLeftAlone) {
    WriteRealProfile(File());
    int to_parent[2];
    int to_child[2];
    ASSERT_EQ(pipe(to_parent), 0);
    ASSERT_EQ(pipe(to_child), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The first copy of the game: holds the profile until told to quit,
        // then saves one more value.
        Log quiet;
        quiet.SetEcho(false);
        int code = 0;
        {
            SqlitePreferenceStore store(File(), quiet);
            if (!store.IsPersistent()) code = 10;
            const char ready = 'r';
            if (write(to_parent[1], &ready, 1) != 1) code = 11;
            char quit = 0;
            if (read(to_child[0], &quit, 1) != 1) code = 12;
            store.SetInt("coins", 5000);
        }
        _exit(code);
    }
    close(to_parent[1]);
    close(to_child[0]);
    pollfd ready{to_parent[0], POLLIN, 0};
    char byte = 0;
    ASSERT_TRUE(poll(&ready, 1, 20000) == 1 && read(to_parent[0], &byte, 1) == 1) << "the first copy did not start";

    {
        SqlitePreferenceStore second(File(), log);
        EXPECT_FALSE(second.IsPersistent());
        EXPECT_TRUE(second.MovedAsideTo().empty());
        const std::string message = OnlyError();
        EXPECT_NE(message.find(File().string()), std::string::npos) << message;
        EXPECT_NE(message.find("not be saved"), std::string::npos) << message;
        second.SetInt("coins", 1);  // stays in this copy's memory
    }

    const char quit = 'q';
    EXPECT_EQ(write(to_child[1], &quit, 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    close(to_parent[0]);
    close(to_child[1]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

    log.Clear();
    SqlitePreferenceStore after(File(), log);
    EXPECT_TRUE(after.IsPersistent());
    EXPECT_EQ(after.GetInt("coins"), 5000) << "the first copy's save is kept, the second copy wrote nothing";
    EXPECT_EQ(after.GetInt("rimsOwned[5,5]"), 1);
    EXPECT_EQ(log.Lines().size(), 0u);
}

}  // namespace
}  // namespace engine
