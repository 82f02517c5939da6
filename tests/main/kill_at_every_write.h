// Kills the real game program at every write it makes to the saved profile,
// to show that one event of the game (a run's end, a settings change, a fee,
// a purchase) reaches the store whole or not at all.
//
//   const KillSweep sweep = KillAtEveryWrite(baselineDir, "--headless --mode race", script,
//                                            [&](const fs::path& dataDir, int n) { ...check... });
//
// The program runs under strace, which sends it SIGKILL at its Nth positioned
// write (pwrite64: how the store writes its file and its log), for N = 1, 2,
// ... until a run ends without being killed. Each run starts from a fresh copy
// of `baseline` (a data folder with the profile before the event) and runs
// `script` as its console script. After a killed run, `check` looks at the
// data folder it left; after the run that was not killed, `finished` does.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/sqlite/sqlite_prefs.h"
#include "tests/main/game_process.h"
#include "tests/temp_files.h"

namespace gametest {

struct KillSweep {
    int kills = 0;            // runs killed at a write
    bool finished = false;    // a run ended without a kill
    std::string failure;      // why the sweep could not run, if it could not
};

// Whether strace is there and may trace a program here.
inline std::string StraceProblem() {
    testfiles::TempDir dir("nl-strace");
    const Result r = RunCommand("strace -qq -o /dev/null -e trace=none true", dir.Path() / "err.txt");
    if (r.status == 0) return {};
    return "strace cannot run here (" + (r.err.empty() ? std::string("not installed") : r.err) + ")";
}

// A copy of the profile store in `dataDir`, read as the game would read it at
// its next start (a log left by the killed program is replayed first).
struct StoreReader {
    explicit StoreReader(const std::filesystem::path& dataDir)
        : store(dataDir / engine::kProfileFileName, log) {}
    engine::Log log;
    engine::SqlitePreferenceStore store;
};

inline KillSweep KillAtEveryWrite(const std::filesystem::path& baseline, const std::string& args,
                                  const std::string& script,
                                  const std::function<void(const std::filesystem::path& dataDir, int n)>& check,
                                  const std::function<void(const std::filesystem::path& dataDir)>& finished,
                                  int maxWrites = 400) {
    namespace fs = std::filesystem;
    KillSweep sweep;
    if (sweep.failure = StraceProblem(); !sweep.failure.empty()) return sweep;
    testfiles::TempDir work("nl-kill");
    const fs::path scriptFile = work.Path() / "event.console";
    testfiles::WriteBytes(scriptFile, script);
    for (int n = 1; n <= maxWrites; ++n) {
        const fs::path dataDir = work.Path() / ("data-" + std::to_string(n));
        fs::copy(baseline, dataDir, fs::copy_options::recursive);
        // strace passes on the program's exit status; a program it killed
        // ends the shell with 128 + 9.
        // The leak checker cannot run under a tracer (sanitizer builds).
        const std::string command = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -qq -o /dev/null -e trace=pwrite64 -e inject=pwrite64:signal=SIGKILL:when=" +
                                    std::to_string(n) + " '" + GameProgram().string() + "' " + args + " --data-dir '" +
                                    dataDir.string() + "' --script '" + scriptFile.string() + "' >/dev/null";
        const Result r = RunCommand(command, work.Path() / "stderr.txt");
        if (r.status == 128 + 9) {
            ++sweep.kills;
            check(dataDir, n);
        } else {
            EXPECT_EQ(r.status, 0) << "the unkilled run failed: " << r.err;
            sweep.finished = true;
            finished(dataDir);
            return sweep;
        }
        fs::remove_all(dataDir);
    }
    sweep.failure = "the program still wrote after " + std::to_string(maxWrites) + " writes";
    return sweep;
}

}  // namespace gametest
