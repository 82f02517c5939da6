// The web page's preference store beyond the rules every store follows
// (prefs_test.cpp): the text form, damaged texts kept aside, and a browser
// that refuses to store.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/log.h"
#include "platform/snapshot_prefs.h"

namespace engine {
namespace {

// The browser's local storage, with a switch that makes it refuse writes.
struct FakeStorage final : SnapshotStorage {
    std::map<std::string, std::string> texts;
    // Affects writes only; stored texts can still be read while it is set.
    bool refuse = false;
    // Counts accepted writes, not attempts.
    int writes = 0;
    std::optional<std::string> Read(const std::string& name) override {
        // Looking up with find keeps a read from creating an entry. A missing name gives nullopt,
        // which differs from a stored text of no length.
        auto it = texts.find(name);
        return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool Write(const std::string& name, const std::string& text) override {
        // Refusing comes before the count and the map are touched, so the old text survives
        // unchanged.
        if (refuse) return false;
        ++writes;
        texts[name] = text;
        return true;
    }
};

class SnapshotPrefs : public testing::Test {
protected:
    SnapshotPrefs() { log.SetEcho(false); }
    // Each call builds a new store over the same storage, which stands for loading the page again.
    // The fixed time stamp makes the name of a text kept aside predictable.
    SnapshotPreferenceStore Open() { return SnapshotPreferenceStore(storage, "profile", "20261226T070000Z", log); }
    FakeStorage storage;
    Log log;
};

TEST_F(SnapshotPrefs, KeysOfAnyBytesAndExactFloatsComeBack) {
    // The explicit length keeps the zero byte and what follows it; without it the key would end
    // after five characters. The blank and the line break would split a line of the text form if
    // keys were written raw, but they are written in hex.
    const std::string odd("a b\nc\0d\xff", 8);
    {
        SnapshotPreferenceStore s = Open();
        // Written as a subtraction because 2147483648 does not fit an int, so negating it would
        // not be an int expression.
        s.SetInt(odd, -2147483647 - 1);
        s.SetInt("", 7);
        s.SetFloat("nitro", 0.1f);
        s.SetFloat("tiny", 1e-42f);  // a denormal keeps its bits
    }
    SnapshotPreferenceStore s = Open();
    EXPECT_EQ(s.GetInt(odd), -2147483647 - 1);
    EXPECT_EQ(s.GetInt(""), 7);
    // Compared exactly, not with a tolerance: a decimal text with too few digits would fail here.
    EXPECT_EQ(s.GetFloat("nitro"), 0.1f);
    EXPECT_EQ(s.GetFloat("tiny"), 1e-42f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SnapshotPrefs, ADamagedTextIsKeptAsideAndAFreshProfileStarts) {
    SnapshotPreferenceStore::Values values;
    // The leading flag tells which of the other two members counts: false for the whole number,
    // true for the float.
    values["coins"] = {false, 120, 0};
    values["volume"] = {true, 0, 0.5f};
    const std::string good = SnapshotPreferenceStore::Encode(values);
    ASSERT_TRUE(SnapshotPreferenceStore::Decode(good));

    std::string flipped = good;
    // 120 turns into 920, still a well-formed number, so only the checksum can give it away.
    flipped[flipped.find("120")] = '9';  // an edited value: the checksum no longer fits
    std::string extraLine = good;
    // Searching for "end" cannot hit a key, because n is not a hex digit. The added line is valid
    // in itself: 61 is the letter a.
    extraLine.insert(extraLine.find("end"), "i 61 1\n");
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"other content", "{\"coins\": 5}"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"no end line", good.substr(0, good.find("end"))},
        {"edited value", flipped},
        {"line added", extraLine},
        {"text after the end", good + "i 62 2\n"},
        {"bad hex key", "nitrolanes-prefs 1\ni zz 1\nend 1 00000000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row uses the same name for the kept text, so a copy left by the row before could
        // hide a missing one.
        storage.texts.clear();
        storage.texts["profile"] = c.text;
        log.Clear();
        SnapshotPreferenceStore s = Open();
        EXPECT_FALSE(s.HasKey("coins"));
        EXPECT_EQ(s.MovedAsideTo(), "profile.broken-20261226T070000Z");
        EXPECT_EQ(storage.texts[s.MovedAsideTo()], c.text) << "the damaged text is kept as it was";
        // Opening copies the damaged text but leaves the original in place; the first save
        // replaces it.
        EXPECT_EQ(storage.texts["profile"], c.text) << "nothing is overwritten before the first save";
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        // The fresh profile saves and loads normally.
        s.SetInt("coins", 5);
        // Outside a batch a set is stored at once, so a second store already sees it.
        EXPECT_EQ(Open().GetInt("coins"), 5);
    }
}

TEST_F(SnapshotPrefs, ARefusedWriteKeepsTheOldValuesInMemoryAndStored) {
    SnapshotPreferenceStore s = Open();
    s.SetInt("coins", 100);
    const std::string before = storage.texts["profile"];
    storage.refuse = true;

    // A single write.
    s.SetInt("coins", 200);
    // Memory goes back to 100 too, so the game cannot go on with a value that a reload would lose.
    EXPECT_EQ(s.GetInt("coins"), 100);
    // A full save: all or nothing.
    {
        WriteBatch batch(s);
        s.SetInt("coins", 300);
        s.SetInt("car_1", 1);
        // The failed commit has to undo both sets. car_1 did not exist before, so it must be
        // absent again, not 0.
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_EQ(s.GetInt("coins"), 100);
    EXPECT_FALSE(s.HasKey("car_1"));
    EXPECT_EQ(storage.texts["profile"], before);
    // One error at least for each of the two refused saves.
    EXPECT_GE(log.Count(LogLevel::Error), 2u);
    // The game tells the player why progress is not kept.
    EXPECT_EQ(s.Problem(), SaveProblem::DiskFull);

    storage.refuse = false;
    {
        WriteBatch batch(s);
        s.SetInt("coins", 300);
        s.SetInt("car_1", 1);
        EXPECT_TRUE(batch.Commit());
    }
    // A successful save clears the problem; no reopening is needed.
    EXPECT_EQ(s.Problem(), SaveProblem::None);
    SnapshotPreferenceStore again = Open();
    EXPECT_EQ(again.GetInt("coins"), 300);
    EXPECT_EQ(again.GetInt("car_1"), 1);
}

TEST_F(SnapshotPrefs, ABatchIsStoredInOneWrite) {
    SnapshotPreferenceStore s = Open();
    // Taken after opening, so only the batch's own writes are measured: fifty sets must add
    // exactly one.
    const int before = storage.writes;
    {
        WriteBatch batch(s);
        for (int i = 0; i < 50; ++i) s.SetInt("car_" + std::to_string(i), i);
        EXPECT_EQ(storage.writes, before) << "nothing is stored before the commit";
        EXPECT_TRUE(batch.Commit());
    }
    EXPECT_EQ(storage.writes, before + 1);
}

}  // namespace
}  // namespace engine
