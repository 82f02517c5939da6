// Preference store tests: the rules of platform/prefs.h checked on the memory
// and SQLite backends alike, then what only the file-backed store does: keep
// values across runs, survive a killed save, and recover from a broken file.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/memory_prefs.h"
#include "platform/overlay_prefs.h"
#include "platform/prefs.h"
#include "platform/snapshot_prefs.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "tests/temp_files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testfiles::TempDir;
using testfiles::ReadBytes;
using testfiles::WriteBytes;

// The seed fixes the output, because std::mt19937 yields the same sequence everywhere. A test can
// therefore call Garbage again with the same arguments to check a moved file, instead of keeping a
// copy of the bytes.
std::string Garbage(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// Compares representations because == calls -0.0f and 0.0f equal, so a backend that dropped the
// sign would pass. NaN is left to the caller, which asks only that a NaN comes back.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// --- Both backends -----------------------------------------------------------

struct MemoryBackend {
    std::unique_ptr<PreferenceStore> Open() { return std::make_unique<MemoryPreferenceStore>(); }
    // Nothing to reopen: the memory store is its own whole lifetime.
    std::unique_ptr<PreferenceStore> Reopen(std::unique_ptr<PreferenceStore> store) { return store; }
    // A null log tells PrefsTest::TearDown that there are no error lines to count.
    const Log* log() const { return nullptr; }
};

// Each Open uses the same path inside dir_, so a reopened store finds the file the previous one
// left. The folder belongs to the backend and must outlive every store opened from it.
struct SqliteBackend {
    SqliteBackend() { log_.SetEcho(false); }
    std::unique_ptr<PreferenceStore> Open() {
        return std::make_unique<SqlitePreferenceStore>(dir_.Path() / kProfileFileName, log_);
    }
    // Closes the store and opens the file again, so a check afterwards sees what
    // was really written to disk.
    std::unique_ptr<PreferenceStore> Reopen(std::unique_ptr<PreferenceStore> store) {
        // The old store must be closed before Open runs. While it holds the file, a second store
        // cannot have it and falls back to memory, as FileHeldByAnotherStoreIsLeftAlone shows, so
        // the checks would read an empty store.
        store.reset();
        return Open();
    }
    const Log* log() const { return &log_; }

private:
    TempDir dir_;
    Log log_;
};

// The web page's store, over a stand-in for the browser's local storage that
// outlives the store, so a reopen reads what was stored.
struct SnapshotBackend {
    struct Storage final : SnapshotStorage {
        std::map<std::string, std::string> texts;
        // A name that was not written gives nullopt, which stays distinct from a stored text that
        // happens to be empty.
        std::optional<std::string> Read(const std::string& name) override {
            auto it = texts.find(name);
            return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
        }
        // Replaces the whole text under the name and reports success in each call, so these tests
        // cover no failing write.
        bool Write(const std::string& name, const std::string& text) override {
            texts[name] = text;
            return true;
        }
    };
    SnapshotBackend() { log_.SetEcho(false); }
    std::unique_ptr<PreferenceStore> Open() {
        return std::make_unique<SnapshotPreferenceStore>(storage_, "profile", "20260101T000000Z", log_);
    }
    std::unique_ptr<PreferenceStore> Reopen(std::unique_ptr<PreferenceStore> store) {
        // Destroying the old store first means the new one can get values only from storage_, not
        // from anything the old object still held.
        store.reset();
        return Open();
    }
    const Log* log() const { return &log_; }

private:
    Storage storage_;
    Log log_;
};

// The store a watched replay writes into, over an empty store of its own
// (what it lets through from a filled one: OverlayStore below).
struct OverlayBackend {
    std::unique_ptr<PreferenceStore> Open() { return std::make_unique<OverlayPreferenceStore>(below_); }
    // Hands the same overlay back. Its writes stay in the overlay and do not reach below_, so a
    // newly built one would start without them and the checks after a reopen would fail.
    std::unique_ptr<PreferenceStore> Reopen(std::unique_ptr<PreferenceStore> store) { return store; }
    const Log* log() const { return nullptr; }

private:
    MemoryPreferenceStore below_;
};

// Runs each typed test once per backend. The order of the members matters: backend is built first
// because store is initialised from it, and store is destroyed first, while the folder, log or
// storage it works on still exists.
template <class Backend>
class PrefsTest : public testing::Test {
protected:
    // For the SQLite and snapshot backends this destroys the old object, so a reference taken from
    // *store earlier dangles afterwards. Tests take a new reference, often named r, or go through
    // this->store again.
    void Reopen() { store = backend.Reopen(std::move(store)); }

    // Runs before the fixture's members are destroyed, so the last store is still open here and
    // anything logged while it closes is not counted.
    void TearDown() override {
        // Nothing in these tests should make a backend fail.
        if (const Log* log = backend.log()) {
            EXPECT_EQ(log->Count(LogLevel::Error), 0u);
        }
    }

    Backend backend;
    std::unique_ptr<PreferenceStore> store = backend.Open();
};

// Gives the typed suites readable names in place of numbers. "Sqlite" is what remains when no
// other type matches, so a backend added to Backends needs its own line here or it will be listed
// under that name.
struct BackendNames {
    template <class T>
    static std::string GetName(int) {
        if (std::is_same_v<T, MemoryBackend>) return "Memory";
        if (std::is_same_v<T, OverlayBackend>) return "Overlay";
        return std::is_same_v<T, SnapshotBackend> ? "Snapshot" : "Sqlite";
    }
};

using Backends = testing::Types<MemoryBackend, SqliteBackend, SnapshotBackend, OverlayBackend>;
TYPED_TEST_SUITE(PrefsTest, Backends, BackendNames);

TYPED_TEST(PrefsTest, AbsentKeysReadAsTheDefault) {
    PreferenceStore& s = *this->store;
    EXPECT_EQ(s.GetInt("missing"), 0);
    EXPECT_EQ(s.GetInt("missing", -7), -7);
    EXPECT_EQ(s.GetFloat("missing"), 0.0f);
    EXPECT_EQ(s.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_FALSE(s.HasKey("missing"));

    // Keys match exactly: no case folding, no prefix or pattern matching.
    s.SetInt("coins", 10);
    // Each entry would match "coins" under one kind of loose comparison: ignoring case, trimming
    // spaces, or matching by prefix. In SQL LIKE, "c_ins" matches "coins" because _ stands for any
    // one character, and "%" matches everything.
    for (const char* other : {"Coins", "coins ", "coin", "coins2", "c_ins", "%"}) {
        EXPECT_FALSE(s.HasKey(other)) << other;
        EXPECT_EQ(s.GetInt(other, -1), -1) << other;
    }

    s.SetFloat("volume", 0.5f);
    s.DeleteKey("coins");
    // Deleting a key that does not exist must be harmless: it leaves the other keys alone, and
    // TearDown would notice an error line about it.
    s.DeleteKey("never_written");
    EXPECT_FALSE(s.HasKey("coins"));
    EXPECT_EQ(s.GetInt("coins", 3), 3);
    EXPECT_TRUE(s.HasKey("volume"));

    s.SetInt("coins", 10);
    s.DeleteAll();
    // Reopening shows that the clearing reached the storage too, not just the view of the open
    // store. From here on s may dangle, so the checks use this->store.
    this->Reopen();
    EXPECT_FALSE(this->store->HasKey("coins"));
    EXPECT_FALSE(this->store->HasKey("volume"));
    EXPECT_EQ(this->store->GetFloat("volume", 1.0f), 1.0f);
}

TYPED_TEST(PrefsTest, ValuesRoundTripWithTheirType) {
    struct Case {
        std::string key;
        std::optional<int> i;  // set: an int value; unset: the float below
        float f = 0.0f;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {"car_3_rims_5", 5},
        {"zero", 0},
        {"negative", -42},
        {"int_max", INT_MAX},
        {"int_min", INT_MIN},
        {"tenth", std::nullopt, 0.1f},
        {"negative_zero", std::nullopt, -0.0f},
        {"float_max", std::nullopt, FLT_MAX},
        {"float_lowest", std::nullopt, -FLT_MAX},
        {"subnormal", std::nullopt, FLT_TRUE_MIN},
        {"infinity", std::nullopt, inf},
        {"minus_infinity", std::nullopt, -inf},
        {"not_a_number", std::nullopt, nan},
        {"integral_float", std::nullopt, 3.0f},
        // Keys are opaque text: quoting, SQL, wildcards and any bytes stay data.
        {"it's \"quoted\"", 12},
        {"'); DROP TABLE prefs; --", 13},
        {"100%_sure?*", 14},
        {"ünïcødé ключ 鍵", 15},
        {std::string("nul\0inside", 10), 16},
        {"nul", 17},
        {std::string(1000, 'k'), 18},
    };
    // All keys are written before any is read, so two keys that collapse into one show up. If a
    // backend cut keys at the zero byte, "nul\0inside" would land on "nul", and the later 17 would
    // replace its 16.
    for (const Case& c : cases) {
        if (c.i) {
            this->store->SetInt(c.key, *c.i);
        } else {
            this->store->SetFloat(c.key, c.f);
        }
    }
    // The empty key, given as a view with no data at all.
    this->store->SetInt(std::string_view(), 11);
    this->Reopen();
    // The key was written through a view whose data pointer is null and is looked up here as "",
    // which has a valid pointer. Both have length zero and must name the same key.
    EXPECT_TRUE(this->store->HasKey(""));
    EXPECT_EQ(this->store->GetInt(std::string_view(), -1), 11);
    for (const Case& c : cases) {
        SCOPED_TRACE("key \"" + c.key + "\"");
        EXPECT_TRUE(this->store->HasKey(c.key));
        if (c.i) {
            EXPECT_EQ(this->store->GetInt(c.key, -1), *c.i);
        } else {
            const float read = this->store->GetFloat(c.key, -1.0f);
            // NaN compares unequal even to itself, so this case asks only that the result is a
            // NaN. All other floats, including the infinities and the subnormal, must match bit
            // for bit.
            if (std::isnan(c.f)) {
                EXPECT_TRUE(std::isnan(read)) << read;
            } else {
                EXPECT_TRUE(SameBits(read, c.f)) << read << " != " << c.f;
            }
        }
    }
}

TYPED_TEST(PrefsTest, ReadingWithTheOtherGetterConverts) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct IntCase {
        int stored;
        float as_float;
    };
    // A float has 24 significant bits. 16777217 is 2^24 + 1, halfway between two floats, and
    // rounds to the even one, 16777216. INT_MAX is likewise not representable and becomes
    // 2147483648, while INT_MIN is a power of two and converts exactly.
    const IntCase ints[] = {
        {7, 7.0f}, {-3, -3.0f}, {16777217, 16777216.0f}, {INT_MAX, 2147483648.0f}, {INT_MIN, -2147483648.0f},
    };
    for (const IntCase& c : ints) {
        this->store->SetInt("k", c.stored);
        EXPECT_EQ(this->store->GetFloat("k", -1.0f), c.as_float) << c.stored;
    }
    struct FloatCase {
        float stored;
        int as_int;
    };
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. 2147483520 is the largest
    // float below 2^31 and still fits an int. The next one, 2147483648, does not, and must be
    // clamped to INT_MAX, because a plain cast of an out-of-range float is undefined behaviour.
    const FloatCase floats[] = {
        {2.4f, 2},           {2.5f, 3},          {-2.5f, -3},         {-0.4f, 0},           {0.9999f, 1},
        {2147483520.0f, 2147483520},             {2147483648.0f, INT_MAX}, {1e20f, INT_MAX}, {-1e20f, INT_MIN},
        {inf, INT_MAX},      {-inf, INT_MIN},    {nan, 42},  // a NaN reads as the default
    };
    for (const FloatCase& c : floats) {
        this->store->SetFloat("k", c.stored);
        // No other row expects 42, so that result can come only from the default passed here.
        EXPECT_EQ(this->store->GetInt("k", 42), c.as_int) << c.stored;
    }
}

TYPED_TEST(PrefsTest, OverwriteReplacesValueAndType) {
    PreferenceStore& s = *this->store;
    s.SetInt("k", 1);
    s.SetInt("k", 2);
    EXPECT_EQ(s.GetInt("k"), 2);
    s.SetFloat("k", 0.25f);
    EXPECT_EQ(s.GetFloat("k"), 0.25f);
    EXPECT_EQ(s.GetInt("k", -1), 0);  // now a float: read as an int it rounds
    // Leaves "k" as an int after it has been a float, so the checks after the reopen show that the
    // last type was stored along with the last value.
    s.SetInt("k", 5);
    s.SetFloat("other", 1.5f);
    this->Reopen();
    EXPECT_EQ(this->store->GetInt("k"), 5);
    EXPECT_EQ(this->store->GetFloat("k"), 5.0f);
    EXPECT_EQ(this->store->GetFloat("other"), 1.5f);
}

// Mixes new keys, a float and a deletion in one batch, then checks both the view from inside the
// batch and what is left after a reopen.
TYPED_TEST(PrefsTest, CommittedBatchStoresEveryWrite) {
    PreferenceStore& s = *this->store;
    s.SetInt("kept", 1);
    s.SetInt("deleted", 2);
    {
        WriteBatch batch(s);
        EXPECT_TRUE(s.InBatch());
        for (int i = 0; i < 50; ++i) s.SetInt("car_" + std::to_string(i), i);
        s.SetFloat("volume", 0.75f);
        s.DeleteKey("deleted");
        // Reads inside the batch see its writes.
        EXPECT_EQ(s.GetInt("car_49", -1), 49);
        EXPECT_FALSE(s.HasKey("deleted"));
        EXPECT_TRUE(batch.Commit());
        // Commit itself ends the batch. The scope does not have to close first, and the destructor
        // that runs later must leave the committed writes alone.
        EXPECT_FALSE(s.InBatch());
        EXPECT_TRUE(batch.Commit());  // a second call changes nothing
    }
    // The double Commit must not have closed someone else's scope: a following
    // batch still rolls back on its own.
    {
        // This scope ends without a Commit, so "kept" must go back to 1. Reading 100 below would
        // mean the write had been stored directly, outside any batch.
        WriteBatch later(s);
        s.SetInt("kept", 100);
    }
    this->Reopen();
    PreferenceStore& r = *this->store;
    EXPECT_EQ(r.GetInt("kept"), 1);
    EXPECT_FALSE(r.HasKey("deleted"));
    EXPECT_EQ(r.GetFloat("volume"), 0.75f);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(r.GetInt("car_" + std::to_string(i), -1), i);
}

TYPED_TEST(PrefsTest, BatchWithoutCommitLeavesNothingBehind) {
    struct Way {
        const char* name;
        // Takes the writes as a callback, so each way of leaving a batch is tried with exactly the
        // same changes.
        std::function<void(PreferenceStore&, const std::function<void()>&)> run;
    };
    const Way ways[] = {
        {"scope ends", [](PreferenceStore& s, const std::function<void()>& writes) {
             WriteBatch batch(s);
             writes();
         }},
        {"exception", [](PreferenceStore& s, const std::function<void()>& writes) {
             // The throw leaves before Commit is reached. Unwinding destroys the batch before the
             // handler runs, so by the time run returns the rollback has been done by the
             // destructor alone.
             try {
                 WriteBatch batch(s);
                 writes();
                 throw std::runtime_error("save interrupted");
                 batch.Commit();
             } catch (const std::runtime_error&) {
             }
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Bound again in each round, because the Reopen at the end of the previous round may have
        // destroyed the store it referred to. The writes that follow reset the contents, so both
        // ways start from the same three keys.
        PreferenceStore& s = *this->store;
        s.DeleteAll();
        s.SetInt("coins", 120);
        s.SetFloat("volume", 0.5f);
        s.SetInt("car", 3);
        way.run(s, [&s] {
            s.SetFloat("coins", 9.5f);  // overwrite with the other type
            s.SetInt("volume", 1);
            s.SetInt("new_key", 7);
            s.DeleteKey("car");
            s.Flush();  // must not store the open batch
            // Clearing inside the batch has to be undone like any other write: the three original
            // keys must return, and "after_clear", written on top of the cleared store, must
            // vanish.
            s.DeleteAll();
            s.SetInt("after_clear", 8);
        });
        EXPECT_FALSE(s.InBatch());
        this->Reopen();
        PreferenceStore& r = *this->store;
        EXPECT_EQ(r.GetInt("coins", -1), 120);
        // This is the check that tells the two values apart. The batch wrote the int 1, which
        // would read as 1.0 here, while the int read on the next line gives 1 either way.
        EXPECT_EQ(r.GetFloat("volume", -1.0f), 0.5f);
        EXPECT_EQ(r.GetInt("volume", -1), 1);  // still the float 0.5, rounded
        EXPECT_EQ(r.GetInt("car", -1), 3);
        EXPECT_FALSE(r.HasKey("new_key"));
        EXPECT_FALSE(r.HasKey("after_clear"));
    }
}

// An inner scope has no storage step of its own. Its Commit only lets its writes join the outer
// batch, while leaving it without one cancels the whole batch at once, including what the outer
// scope wrote earlier.
TYPED_TEST(PrefsTest, NestedBatchJoinsTheOuterOne) {
    struct Case {
        const char* name;
        bool inner_commits;
        bool outer_commits;
        bool stored;
    };
    const Case cases[] = {
        {"both commit", true, true, true},
        {"outer abandoned", true, false, false},
        {"inner abandoned", false, true, false},
        {"both abandoned", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreferenceStore& s = *this->store;
        s.DeleteAll();
        s.SetInt("before", 1);
        {
            WriteBatch outer(s);
            s.SetInt("before", 2);
            s.SetInt("outer_first", 1);
            {
                WriteBatch inner(s);
                s.SetInt("inner", 1);
                if (c.inner_commits) {
                    EXPECT_TRUE(inner.Commit());
                }
            }
            // The end of the inner scope, committed or not, must not close the outer batch. After
            // a cancellation the store stays in the batch, so later writes are dropped instead of
            // being stored one by one.
            EXPECT_TRUE(s.InBatch());
            EXPECT_EQ(s.BatchCancelled(), !c.inner_commits);
            // Until the outer scope commits, reads see the batch as it stands:
            // the inner writes joined it, or everything was undone.
            EXPECT_EQ(s.HasKey("inner"), c.inner_commits);
            EXPECT_EQ(s.GetInt("before"), c.inner_commits ? 2 : 1);
            // Written after the inner scope has ended. With "inner abandoned" the batch is already
            // cancelled, so this key must not appear, even to a read on the next line.
            s.SetInt("outer_last", 1);
            EXPECT_EQ(s.HasKey("outer_last"), c.inner_commits);
            if (c.outer_commits) {
                // Commit reports what really happened. In the "inner abandoned" case the outer
                // scope asks to commit, gets false, and "before" still reads 1 after the reopen.
                EXPECT_EQ(outer.Commit(), c.stored);
            }
        }
        // The cancelled state lasts only as long as the outermost scope. If it stayed set, the
        // next batch on this store would lose its writes as well.
        EXPECT_FALSE(s.BatchCancelled());
        this->Reopen();
        PreferenceStore& r = *this->store;
        EXPECT_EQ(r.GetInt("before"), c.stored ? 2 : 1);
        for (const char* key : {"outer_first", "inner", "outer_last"}) EXPECT_EQ(r.HasKey(key), c.stored) << key;

        // The next batch starts clean whatever happened to this one.
        WriteBatch next(r);
        r.SetInt("next", 1);
        EXPECT_TRUE(next.Commit());
        EXPECT_TRUE(r.HasKey("next"));
    }
}

// --- SQLite only -------------------------------------------------------------

class SqlitePrefsTest : public testing::Test {
protected:
    SqlitePrefsTest() { log.SetEcho(false); }
    fs::path File() const { return dir.Path() / kProfileFileName; }

    TempDir dir;
    Log log;
};

// Restores the variables it touched when the test ends.
class ScopedEnv {
public:
    // The values are copied into strings because a pointer from getenv may become invalid once
    // setenv or unsetenv changes that variable. An unset variable is saved as nullopt, so that it
    // is not restored as an empty one.
    ScopedEnv(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) Set(name.c_str(), value ? value->c_str() : nullptr);
    }
    static void Set(const char* name, const char* value) {
        if (value) {
            // The final 1 makes setenv replace an existing value. With 0 the variable would
            // silently keep its old one.
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(DefaultDataDir, FollowsTheEnvironmentInOrder) {
    ScopedEnv env({"NITROLANES_DATA_DIR", "XDG_DATA_HOME", "HOME"});
    struct Case {
        const char* data_dir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The first variable wins and is used as it stands. The other two are only bases: "/xdg"
    // becomes "/xdg/nitrolanes" and "/home/p" becomes "/home/p/.local/share/nitrolanes". With none
    // of them set, the result is a path relative to the working directory.
    const Case cases[] = {
        {"/games/nl", "/xdg", "/home/p", "/games/nl"},
        {"", "/xdg", "/home/p", "/xdg/nitrolanes"},  // empty counts as unset
        {nullptr, "/xdg", "/home/p", "/xdg/nitrolanes"},
        {nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/nitrolanes"},  // relative XDG is ignored
        {nullptr, "", "/home/p", "/home/p/.local/share/nitrolanes"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/nitrolanes"},
        {nullptr, nullptr, nullptr, "nitrolanes"},
    };
    for (const Case& c : cases) {
        ScopedEnv::Set("NITROLANES_DATA_DIR", c.data_dir);
        ScopedEnv::Set("XDG_DATA_HOME", c.xdg);
        ScopedEnv::Set("HOME", c.home);
        EXPECT_EQ(DefaultDataDir(), fs::path(c.expected)) << c.expected;
    }
}

TEST_F(SqlitePrefsTest, PersistsAcrossReopenInNewFolders) {
    // Neither "a" nor "b" exists yet, so the store has to create the whole chain of folders before
    // it can open the file.
    const fs::path file = dir.Path() / "a" / "b" / kProfileFileName;
    {
        SqlitePreferenceStore store(file, log);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.File(), file);
        store.SetInt("coins", 250);
        store.SetFloat("music", 0.3f);
        // Declared after the store, so it is destroyed before it. A batch needs its store to be
        // alive when its scope ends.
        WriteBatch batch(store);
        store.SetInt("car_3_rims_5", 1);
        batch.Commit();
    }
    EXPECT_TRUE(fs::is_regular_file(file));
    SqlitePreferenceStore store(file, log);
    EXPECT_EQ(store.GetInt("coins"), 250);
    EXPECT_EQ(store.GetFloat("music"), 0.3f);
    EXPECT_EQ(store.GetInt("car_3_rims_5"), 1);
    EXPECT_TRUE(store.MovedAsideTo().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// A profile of 809 keys, ints and floats, whose values carry the number of the
// save that wrote them, so a reader can tell whether keys come from one save.
constexpr int kProfileKeys = 809;

// Splits i into three digits, so each index gets its own key. For i = 100, 100 / 64 = 1, 100 % 8 =
// 4 picks "matte" and 100 / 8 % 8 = 4, giving "car_1_matte_4".
std::string ProfileKey(int i) {
    static const char* const parts[] = {"rims", "paint", "body", "glass", "matte", "nitro", "engine", "tyres"};
    return "car_" + std::to_string(i / 64) + "_" + parts[i % 8] + "_" + std::to_string(i / 8 % 8);
}

// Opens no batch itself. The caller does that when the writes must be stored together, and passes
// a smaller count to stop partway through a profile.
void WriteProfile(PreferenceStore& store, int save, int keys = kProfileKeys) {
    for (int i = 0; i < keys; ++i) {
        // The low part holds the key's index and the rest the save, so save 2 and key 5 give 2053.
        // This needs kProfileKeys to stay at or below 1024. The float limit comes from 2^24 =
        // 16777216: 16000 * 1024 + 808 is still below it.
        const int value = save * 1024 + i;  // exact as a float too, for saves below 16000
        if (i % 2 == 0) {
            store.SetInt(ProfileKey(i), value);
        } else {
            store.SetFloat(ProfileKey(i), static_cast<float>(value));
        }
    }
}

// The save each key comes from, or -1 for a key that is missing or garbled.
std::vector<int> SavesInProfile(PreferenceStore& store) {
    std::vector<int> saves;
    for (int i = 0; i < kProfileKeys; ++i) {
        const std::string key = ProfileKey(i);
        const int value = i % 2 == 0 ? store.GetInt(key, -1) : static_cast<int>(store.GetFloat(key, -1.0f));
        // Undoes the packing of WriteProfile and checks the index on the way. Key 5 holding 2053
        // gives 2053 % 1024 = 5 and so save 2. Holding 2054 it would give 6, a value that belongs
        // to another key, and count as garbled.
        saves.push_back(store.HasKey(key) && value >= 0 && value % 1024 == i ? value / 1024 : -1);
    }
    return saves;
}

// Says where the child stands when SIGKILL arrives: inside an open batch, idle after one stored
// save, or anywhere in an endless run of saves.
enum class KillPoint { HalfwayThroughBatch, AfterCommit, WhileSavingOverAndOver };

// Runs in the forked child: saves, tells the parent over `signal_fd` when it
// reaches the kill point, and waits there (or keeps saving) until killed.
[[noreturn]] void SaveUntilKilled(const fs::path& file, KillPoint point, int signal_fd) {
    Log quiet;
    quiet.SetEcho(false);
    SqlitePreferenceStore store(file, quiet);
    auto tell_parent = [signal_fd] {
        const char byte = 'k';
        // Uses _exit because the forked child carries copies of the parent's buffered output and
        // exit handlers, which must not run twice. The codes 3 and 4 tell the failures apart in
        // the child status the parent prints.
        if (write(signal_fd, &byte, 1) != 1) _exit(3);
    };
    for (int save = 1;; ++save) {
        WriteBatch batch(store);
        if (point == KillPoint::HalfwayThroughBatch) {
            // Writes the first 404 of the 809 keys with save 1 over the stored save 0. If any of
            // them reached the file for good, the reader would see two different saves.
            WriteProfile(store, save, kProfileKeys / 2);
            tell_parent();
            // pause returns after a handled signal, so it sits in a loop to keep the child at this
            // point until SIGKILL ends it.
            for (;;) pause();
        }
        WriteProfile(store, save);
        if (!batch.Commit()) _exit(4);
        // Only the first save is announced, once it has been committed. From that byte on the
        // parent may count on save 1 being stored, which is why the later cases have a lower bound
        // of 1.
        if (save == 1) tell_parent();
        if (point == KillPoint::AfterCommit) {
            for (;;) pause();
        }
    }
}

TEST_F(SqlitePrefsTest, KilledSaveLeavesTheOldOrTheNewProfileWhole) {
    struct Case {
        const char* name;
        KillPoint point;
        int microseconds_before_kill;
        int min_save, max_save;
    };
    // An uncommitted batch must leave save 0, and a committed one save 1. For repeated saves the
    // upper bound is open, since how many finish before the kill depends on the machine's speed.
    const Case cases[] = {
        {"halfway through the batch", KillPoint::HalfwayThroughBatch, 0, 0, 0},
        {"right after commit", KillPoint::AfterCommit, 0, 1, 1},
        // Wherever the kill lands among repeated saves, one save is whole.
        {"saving over and over, 0 ms", KillPoint::WhileSavingOverAndOver, 0, 1, INT_MAX},
        {"saving over and over, 0.3 ms", KillPoint::WhileSavingOverAndOver, 300, 1, INT_MAX},
        {"saving over and over, 1 ms", KillPoint::WhileSavingOverAndOver, 1000, 1, INT_MAX},
        {"saving over and over, 2.7 ms", KillPoint::WhileSavingOverAndOver, 2700, 1, INT_MAX},
        {"saving over and over, 10 ms", KillPoint::WhileSavingOverAndOver, 10000, 1, INT_MAX},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.Path() / std::to_string(run++) / kProfileFileName;
        {
            SqlitePreferenceStore store(file, log);
            WriteBatch batch(store);
            WriteProfile(store, 0);
            ASSERT_TRUE(batch.Commit());
        }  // closed before the fork: an open connection must not be shared

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveUntilKilled(file, c.point, fds[1]);
        }
        // With the parent's copy of the write end closed, a child that dies early closes the last
        // one. poll then returns at once and read gives 0 bytes, so got_byte is false without
        // waiting out the 20 seconds.
        close(fds[1]);
        pollfd ready{fds[0], POLLIN, 0};
        const bool signalled = poll(&ready, 1, 20000) == 1;
        char byte = 0;
        const bool got_byte = signalled && read(fds[0], &byte, 1) == 1;
        if (got_byte && c.microseconds_before_kill > 0) usleep(static_cast<useconds_t>(c.microseconds_before_kill));
        // Sent even when no byte arrived, so that waitpid cannot hang on a child that is stuck.
        // The assertions come after the child is reaped and the pipe closed, so a failed one
        // leaves neither behind.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(got_byte) << "the child did not reach the kill point";
        // Rules out a child that ended by itself, for example with code 4 after a failed commit.
        // In that case the file would not show what a kill does.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

        // The child has been reaped by now, so its locks on the file are gone and this store can
        // open it and recover whatever the kill left.
        SqlitePreferenceStore store(file, log);
        const std::vector<int> saves = SavesInProfile(store);
        const std::set<int> distinct(saves.begin(), saves.end());
        // One distinct value means that all keys come from the same save. A profile with every key
        // missing would also pass, as the single value -1, and is caught by the lower bound below,
        // which is at least 0.
        ASSERT_EQ(distinct.size(), 1u) << "keys from different saves (or missing): first " << *distinct.begin()
                                       << ", last " << *distinct.rbegin();
        EXPECT_GE(saves[0], c.min_save);
        EXPECT_LE(saves[0], c.max_save);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// A valid store of a full profile, closed, so everything is in the main file.
void WriteValidStore(const fs::path& file) {
    Log quiet;
    quiet.SetEcho(false);
    {
        SqlitePreferenceStore store(file, quiet);
        WriteBatch batch(store);
        WriteProfile(store, 0);
        batch.Commit();
    }
    // In write-ahead mode SQLite keeps recent pages in the "-wal" file and removes it when the
    // last connection closes cleanly. If it were still here, its pages could override the bytes
    // that the tests patch in the main file.
    if (fs::exists(fs::path(file.string() + "-wal"))) throw std::runtime_error("log left after close");
}

// SQLite stores the integers in its file header with the high byte first, whatever the machine.
// The shift runs 24, 16, 8, 0, so 0x12345678 is written as 12 34 56 78. The file must already
// reach past offset + 4.
void PatchBigEndian32(const fs::path& file, std::size_t offset, std::uint32_t value) {
    std::string bytes = ReadBytes(file);
    for (int b = 0; b < 4; ++b) bytes[offset + b] = static_cast<char>(value >> (24 - 8 * b));
    WriteBytes(file, bytes);
}

// A store written by a newer game (a higher layout version) is not damage:
// not a byte of it changes, nothing beside it appears, and this run keeps
// its values in memory, saying why.
TEST_F(SqlitePrefsTest, AStoreFromANewerGameIsLeftAsItIsAndTheRunGoesOnInMemory) {
    WriteValidStore(File());
    // The value has to stay above the layout version the store itself writes. Once the store's own
    // version reaches 2, this file would count as a current one and the number here must go up.
    PatchBigEndian32(File(), 60, 2);  // user version
    const std::string before = ReadBytes(File());
    {
        SqlitePreferenceStore store(File(), log);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(store.Problem(), SaveProblem::NewerVersion);
        EXPECT_TRUE(store.MovedAsideTo().empty());
        store.SetInt("coins", 7);
        EXPECT_EQ(store.GetInt("coins"), 7);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_NE(log.Lines().back().text.find("newer version"), std::string::npos) << log.Lines().back().text;
    }
    // Compared after the store has closed, so a write made on closing would be noticed too. A
    // plain == inside EXPECT_TRUE keeps a failure from printing the whole binary file.
    EXPECT_TRUE(ReadBytes(File()) == before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST_F(SqlitePrefsTest, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        // Puts a damaged file at the given path. The parent folder exists by then, and a case may
        // start from a valid store and spoil just one part of it.
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"garbage bytes", [](const fs::path& f) { WriteBytes(f, Garbage(8192, 1)); }},
        {"garbage with a leftover log",
         [](const fs::path& f) {
             WriteBytes(f, Garbage(8192, 2));
             WriteBytes(f.string() + "-wal", Garbage(4096, 3));
         }},
        {"another program's database",
         [](const fs::path& f) {
             WriteValidStore(f);
             PatchBigEndian32(f, 68, 0x12345678);  // application id
         }},
        {"a database with no owner mark",
         [](const fs::path& f) {
             WriteValidStore(f);
             PatchBigEndian32(f, 68, 0);
         }},
        {"a layout version below the first one",
         [](const fs::path& f) {
             WriteValidStore(f);
             PatchBigEndian32(f, 60, 0);  // user version
         }},
        {"a damaged page",
         [](const fs::path& f) {
             WriteValidStore(f);
             std::string bytes = ReadBytes(f);
             // Reads the page size from the two header bytes at offset 16, high byte first: 0x10
             // and 0x00 give 4096. The casts matter where char is signed, since a byte of 0x80 or
             // more would otherwise turn negative and spoil the result.
             const std::size_t page = static_cast<unsigned char>(bytes[16]) << 8 | static_cast<unsigned char>(bytes[17]);
             // The first page with the header stays intact, so the file still looks like one of
             // the game's own stores. The damage can be found only by looking beyond the header.
             bytes.replace(page, page, Garbage(page, 4));  // the whole second page
             WriteBytes(f, bytes);
         }},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        const fs::path file = dir.Path() / std::to_string(run++) / kProfileFileName;
        fs::create_directories(file.parent_path());
        c.damage(file);
        // Has to be read before the store opens, since opening moves the file away and puts a
        // fresh one at the same path.
        const std::string broken_bytes = ReadBytes(file);
        const fs::path wal = file.string() + "-wal";
        const std::optional<std::string> wal_bytes =
            fs::exists(wal) ? std::optional<std::string>(ReadBytes(wal)) : std::nullopt;

        fs::path moved;
        {
            SqlitePreferenceStore store(file, log);
            moved = store.MovedAsideTo();
            ASSERT_FALSE(moved.empty());
            EXPECT_EQ(moved.parent_path(), file.parent_path());
            // rfind with position 0 can match only at the start, so this tests for a prefix
            // without searching the rest of the name.
            EXPECT_EQ(moved.filename().string().rfind("profile.db.broken-", 0), 0u) << moved;
            EXPECT_TRUE(ReadBytes(moved) == broken_bytes) << "moved file differs";
            // The log must move along with its database under the matching name. SQLite finds a
            // log by the database's file name, so one left behind would sit beside the fresh store
            // as if it were its own.
            if (wal_bytes) {
                EXPECT_TRUE(ReadBytes(moved.string() + "-wal") == *wal_bytes) << "moved log differs";
            }

            ASSERT_EQ(log.Count(LogLevel::Error), 1u);
            const std::string& message = log.Lines().back().text;
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(moved.string()), std::string::npos) << message;

            EXPECT_TRUE(store.IsPersistent());
            EXPECT_FALSE(store.HasKey(ProfileKey(0)));
            store.SetInt("coins", 5);
        }
        // The fresh store is a good one: it opens without complaint and kept its value.
        SqlitePreferenceStore reopened(file, log);
        EXPECT_EQ(reopened.GetInt("coins"), 5);
        EXPECT_TRUE(reopened.MovedAsideTo().empty());
        // Still the one line from the first open, since the log is cleared only at the start of
        // each case. A second line would mean that the fresh store was reported as damaged too.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(ReadBytes(moved) == broken_bytes) << "moved file differs";
    }
}

TEST_F(SqlitePrefsTest, SecondBrokenFileDoesNotReplaceTheFirst) {
    std::vector<fs::path> moved;
    for (unsigned n = 0; n < 3; ++n) {
        // Overwrites the fresh store that the previous round left at this path after closing. Each
        // round uses its own seed, so the loop below can tell which broken file ended up under
        // which name.
        WriteBytes(File(), Garbage(4096, 10 + n));
        SqlitePreferenceStore store(File(), log);
        moved.push_back(store.MovedAsideTo());
    }
    for (unsigned n = 0; n < moved.size(); ++n) {
        ASSERT_FALSE(moved[n].empty());
        EXPECT_TRUE(ReadBytes(moved[n]) == Garbage(4096, 10 + n)) << moved[n];
    }
    // The rounds follow each other quickly, so the names must differ even when files are moved
    // aside in rapid succession.
    EXPECT_EQ(std::set<fs::path>(moved.begin(), moved.end()).size(), moved.size());
}

TEST_F(SqlitePrefsTest, UnusablePathKeepsValuesInMemoryAndMovesNothing) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& dir)> prepare;  // returns the store path
    };
    const Case cases[] = {
        {"folder is a file",
         [](const fs::path& d) {
             // A regular file stands where the store needs a folder, so the folder cannot be
             // created and no store file can be opened under it.
             WriteBytes(d / "blocker", "not a folder");
             return d / "blocker" / kProfileFileName;
         }},
        {"store path is a folder",
         [](const fs::path& d) {
             fs::create_directories(d / kProfileFileName / "inside");
             return d / kProfileFileName;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        const fs::path file = c.prepare(dir.Path());
        // Counted after prepare, so the obstacle itself is included. The same count after opening
        // shows that nothing was added beside it.
        const auto entries_before = std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator());

        SqlitePreferenceStore store(file, log);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(store.MovedAsideTo().empty());
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_NE(log.Lines().back().text.find(file.parent_path().string()), std::string::npos)
            << log.Lines().back().text;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), entries_before);

        // The game goes on with a working store for this run.
        store.SetInt("coins", 3);
        {
            WriteBatch batch(store);
            store.SetFloat("volume", 0.5f);
            EXPECT_TRUE(batch.Commit());
        }
        EXPECT_EQ(store.GetInt("coins"), 3);
        EXPECT_EQ(store.GetFloat("volume"), 0.5f);
        // Removes what either case may have created, so the next one starts from an empty folder.
        // remove_all treats a path that does not exist as nothing to do.
        fs::remove_all(dir.Path() / "blocker");
        fs::remove_all(dir.Path() / kProfileFileName);
    }
}

TEST_F(SqlitePrefsTest, FileHeldByAnotherStoreIsLeftAlone) {
    SqlitePreferenceStore first(File(), log);
    first.SetInt("coins", 40);
    {
        // Like a second copy of the game: it cannot have the file, so it must not
        // take it for broken, and it works from memory instead.
        SqlitePreferenceStore second(File(), log);
        EXPECT_FALSE(second.IsPersistent());
        EXPECT_TRUE(second.MovedAsideTo().empty());
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_NE(log.Lines().back().text.find(File().string()), std::string::npos) << log.Lines().back().text;
        // The second store starts empty: it does not see the 40 that the first one wrote, and its
        // own value of 1 must not show up in the first one either.
        EXPECT_FALSE(second.HasKey("coins"));
        second.SetInt("coins", 1);
        EXPECT_EQ(second.GetInt("coins"), 1);
    }
    first.SetInt("coins", 41);
    EXPECT_EQ(first.GetInt("coins"), 41);
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().string().find(".broken-"), std::string::npos) << entry.path();
    }
}

// The overlay reads through to the store below until a key is written,
// removed or the whole store cleared, and the store below never changes,
// inside a batch or out of one.
TEST(OverlayStore, ReadsThroughAndNeverWritesBelow) {
    MemoryPreferenceStore below;
    below.SetInt("coins", 120);
    below.SetFloat("time", 61.5f);
    below.SetInt("kept", 3);
    // Run again after each group of overlay writes. It also checks that "new", a key written only
    // through the overlay, has not appeared below.
    auto expectBelowUntouched = [&] {
        EXPECT_EQ(below.GetInt("coins"), 120);
        EXPECT_EQ(below.GetFloat("time"), 61.5f);
        EXPECT_EQ(below.GetInt("kept"), 3);
        EXPECT_FALSE(below.HasKey("new"));
    };
    OverlayPreferenceStore over(below);
    EXPECT_EQ(over.GetInt("coins"), 120);
    EXPECT_EQ(over.GetFloat("time"), 61.5f);
    EXPECT_FALSE(over.IsEmpty());

    {
        WriteBatch batch(over);
        over.SetInt("coins", 630);
        over.SetInt("new", 1);
        // "time" exists only in the store below, so the overlay has to remember the removal.
        // Merely dropping its own entry would let 61.5 show through again.
        over.DeleteKey("time");
        EXPECT_TRUE(batch.Commit());
    }
    EXPECT_EQ(over.GetInt("coins"), 630);
    EXPECT_EQ(over.GetInt("new"), 1);
    EXPECT_FALSE(over.HasKey("time"));
    EXPECT_EQ(over.GetFloat("time", -1), -1);
    EXPECT_EQ(over.GetInt("kept"), 3);
    expectBelowUntouched();

    {
        // A batch left without a commit undoes the overlay's own writes only.
        WriteBatch batch(over);
        over.DeleteAll();
        EXPECT_FALSE(over.HasKey("kept"));
        // Emptiness is judged as seen through the overlay: the store below still holds three keys,
        // but the clearing hides them all.
        EXPECT_TRUE(over.IsEmpty());
    }
    EXPECT_EQ(over.GetInt("kept"), 3);
    // The rollback returns to the state before this batch, not to the store below: "coins" is the
    // 630 committed earlier, while "kept" shows through from below again.
    EXPECT_EQ(over.GetInt("coins"), 630);

    over.DeleteAll();
    EXPECT_TRUE(over.IsEmpty());
    EXPECT_EQ(over.GetInt("coins", -1), -1);
    over.SetInt("coins", 5);
    EXPECT_EQ(over.GetInt("coins"), 5);
    // A write after the clearing brings back only its own key. The rest of the store below must
    // stay hidden, so the overlay has to keep the clearing in mind alongside the new value.
    EXPECT_FALSE(over.HasKey("kept"));
    expectBelowUntouched();
}

}  // namespace
}  // namespace engine
