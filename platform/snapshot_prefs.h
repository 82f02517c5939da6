// Snapshot preference store: the whole store kept as one text in a place
// that can only read and replace a text at once (the browser's local
// storage in the web build). Every stored change rewrites the whole text in
// one replace, so the place holds the old values or the new ones, never a
// mix: a batch (a full profile save) is all-or-nothing even if the page is
// closed in the middle of it.
//
// The text: a first line "nitrolanes-prefs 1", one line per key
// ("i <key in hex> <int>" or "f <key in hex> <float bits in hex>"), and a
// last line "end <key count> <checksum in hex>" over everything before it.
// Keys are hex-encoded, so any bytes fit and nothing in a key can break a
// line. A text that fails any check (wrong first line, a bad line, a
// missing or wrong last line) is damaged: it is never overwritten, but kept
// under a second name ("<name>.broken-<timestamp>"), one error naming both
// goes to the log, and a fresh store starts. When the place refuses a write
// (storage full or switched off), the write fails as a backend failure:
// the batch is cancelled and the old values stay, in memory and stored.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/prefs.h"

namespace engine {

// The place where the text lives.
class SnapshotStorage {
public:
    virtual ~SnapshotStorage() = default;
    // The stored text under `name`, or nothing when there is none.
    virtual std::optional<std::string> Read(const std::string& name) = 0;
    // Replaces the text under `name` in one step; false when refused.
    virtual bool Write(const std::string& name, const std::string& text) = 0;
};

class SnapshotPreferenceStore final : public PreferenceStore {
public:
    // Loads the store from `storage` under `name`; `timestamp` names a
    // damaged text's copy. `storage` and `log` must outlive the store.
    SnapshotPreferenceStore(SnapshotStorage& storage, std::string name, std::string timestamp, Log& log = Log::Default());

    int GetInt(std::string_view key, int def = 0) override;
    float GetFloat(std::string_view key, float def = 0.0f) override;
    bool HasKey(std::string_view key) override;
    bool IsEmpty() override { return values_.empty(); }
    SaveProblem Problem() const override { return problem_; }

    // Where a damaged text was kept when the store opened; empty if none was.
    const std::string& MovedAsideTo() const { return movedAsideTo_; }

    // The text form of a store's values, and back (nothing when damaged, with
    // the reason in `why`). Public for tests.
    struct Value {
        bool isFloat = false;
        int i = 0;
        float f = 0.0f;
    };
    using Values = std::map<std::string, Value, std::less<>>;
    static std::string Encode(const Values& values);
    static std::optional<Values> Decode(std::string_view text, std::string* why = nullptr);

protected:
    bool WriteInt(std::string_view key, int value) override;
    bool WriteFloat(std::string_view key, float value) override;
    bool RemoveKey(std::string_view key) override;
    bool RemoveAll() override;
    bool BeginTransaction() override;
    bool CommitTransaction() override;
    void RollbackTransaction() override;

private:
    // Outside a batch: stores the values now, undoing `undo` in memory when refused.
    bool StoreOrUndo(const std::function<void()>& undo);
    bool Store();

    SnapshotStorage& storage_;
    std::string name_;
    Log& log_;
    Values values_;
    std::optional<Values> beforeBatch_;
    bool inBatch_ = false;
    std::string movedAsideTo_;
    SaveProblem problem_ = SaveProblem::None;  // why the last store failed; None after one that worked
};

}  // namespace engine
