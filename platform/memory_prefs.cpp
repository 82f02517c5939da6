// In-memory preference store: a sorted map of typed values; a batch keeps a
// copy of the map from before its first change and puts it back on rollback.
#include "platform/memory_prefs.h"

namespace engine {

int MemoryPreferenceStore::GetInt(std::string_view key, int def) {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    // The stored type need not match the requested one. Conversion happens on reading only, and
    // the entry keeps its own type.
    return it->second.is_float ? FloatAsInt(it->second.f, def) : it->second.i;
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float def) {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    return it->second.is_float ? it->second.f : IntAsFloat(it->second.i);
}

bool MemoryPreferenceStore::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

void MemoryPreferenceStore::Put(std::string_view key, Value value) {
    // The snapshot must be taken before the map changes, or a rollback would restore the new
    // value.
    RememberBeforeBatch();
    const auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
}

bool MemoryPreferenceStore::WriteInt(std::string_view key, int value) {
    Put(key, Value{false, value, 0.0f});
    return true;
}

bool MemoryPreferenceStore::WriteFloat(std::string_view key, float value) {
    Put(key, Value{true, 0, value});
    return true;
}

bool MemoryPreferenceStore::RemoveKey(std::string_view key) {
    const auto it = values_.find(key);
    // Removing an absent key counts as success and returns before the snapshot, so it costs no
    // copy.
    if (it == values_.end()) return true;
    RememberBeforeBatch();
    values_.erase(it);  // copying the map above leaves `it` valid
    return true;
}

bool MemoryPreferenceStore::RemoveAll() {
    RememberBeforeBatch();
    values_.clear();
    return true;
}

void MemoryPreferenceStore::RememberBeforeBatch() {
    // Only the first change in a batch takes the copy. If a key goes from 1 to 2 and then to 3,
    // the snapshot still holds 1.
    if (in_batch_ && !before_batch_) before_batch_ = values_;
}

bool MemoryPreferenceStore::BeginTransaction() {
    in_batch_ = true;
    before_batch_.reset();
    return true;
}

// Batch writes already went straight into values_, so committing only discards the snapshot.
bool MemoryPreferenceStore::CommitTransaction() {
    in_batch_ = false;
    before_batch_.reset();
    return true;
}

void MemoryPreferenceStore::RollbackTransaction() {
    // Without a snapshot the batch changed nothing and values_ stands. A moved-from optional still
    // counts as filled, hence the reset that follows.
    if (before_batch_) values_ = std::move(*before_batch_);
    before_batch_.reset();
    in_batch_ = false;
}

}  // namespace engine
