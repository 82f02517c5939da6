// Overlay preference store: reads through to another store, keeps its own
// writes in memory. Whatever is written to it (a whole profile save, keys
// removed, the store cleared) reads back from it at once, and the store
// below never sees a write: dropping the overlay leaves it as it was.
// Batches follow the rules of every store (prefs.h).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs.h"

namespace engine {

class OverlayPreferenceStore final : public PreferenceStore {
public:
    // `below` must outlive the overlay.
    explicit OverlayPreferenceStore(PreferenceStore& below) : below_(below) {}

    int GetInt(std::string_view key, int def = 0) override;
    float GetFloat(std::string_view key, float def = 0.0f) override;
    bool HasKey(std::string_view key) override;
    bool IsEmpty() override;
    SaveProblem Problem() const override { return below_.Problem(); }

protected:
    bool WriteInt(std::string_view key, int value) override;
    bool WriteFloat(std::string_view key, float value) override;
    bool RemoveKey(std::string_view key) override;
    bool RemoveAll() override;
    bool BeginTransaction() override;
    bool CommitTransaction() override;
    void RollbackTransaction() override;

private:
    struct Value {
        bool removed = false;  // the key is gone here, whatever the store below holds
        bool isFloat = false;
        int i = 0;
        float f = 0.0f;
    };
    using Map = std::map<std::string, Value, std::less<>>;
    struct State {
        Map values;
        bool cleared = false;  // every key below is gone
    };
    // The written value of `key`, or null to read the store below.
    const Value* Written(std::string_view key) const;
    void Put(std::string_view key, Value value);
    void RememberBeforeBatch();

    PreferenceStore& below_;
    State state_;
    std::optional<State> beforeBatch_;
    bool inBatch_ = false;
};

}  // namespace engine
