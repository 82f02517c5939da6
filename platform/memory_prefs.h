// In-memory preference store: for tests and the headless driver. Nothing
// outlives the object; batches follow the same rules as the file-backed store.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs.h"

namespace engine {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    int GetInt(std::string_view key, int def = 0) override;
    float GetFloat(std::string_view key, float def = 0.0f) override;
    bool HasKey(std::string_view key) override;
    bool IsEmpty() override { return values_.empty(); }

    // Number of keys held (batch writes included).
    std::size_t Size() const { return values_.size(); }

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
        bool is_float = false;
        int i = 0;
        float f = 0.0f;
    };
    using Map = std::map<std::string, Value, std::less<>>;

    void Put(std::string_view key, Value value);
    // Keeps a copy of the values as they were before the batch, taken at the
    // batch's first change so that a batch that only reads costs nothing.
    void RememberBeforeBatch();

    Map values_;
    bool in_batch_ = false;
    std::optional<Map> before_batch_;
};

}  // namespace engine
