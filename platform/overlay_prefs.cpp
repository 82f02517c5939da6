// Overlay preference store: written values and removals in a sorted map,
// the store below for everything else.
#include "platform/overlay_prefs.h"

namespace engine {

// A removal counts as written too, so a non-null result may be an entry with `removed` set, and
// callers must check that flag before using the value.
const OverlayPreferenceStore::Value* OverlayPreferenceStore::Written(std::string_view key) const {
    const auto it = state_.values.find(key);
    return it == state_.values.end() ? nullptr : &it->second;
}

int OverlayPreferenceStore::GetInt(std::string_view key, int def) {
    // A removed key gives `def` here instead of falling through, or the old value below would show
    // again. A float written as 2.5 reads as the int 3, and a NaN reads as `def`.
    if (const Value* v = Written(key)) return v->removed ? def : v->isFloat ? FloatAsInt(v->f, def) : v->i;
    return state_.cleared ? def : below_.GetInt(key, def);
}

float OverlayPreferenceStore::GetFloat(std::string_view key, float def) {
    if (const Value* v = Written(key)) return v->removed ? def : v->isFloat ? v->f : IntAsFloat(v->i);
    return state_.cleared ? def : below_.GetFloat(key, def);
}

bool OverlayPreferenceStore::HasKey(std::string_view key) {
    if (const Value* v = Written(key)) return !v->removed;
    return !state_.cleared && below_.HasKey(key);
}

bool OverlayPreferenceStore::IsEmpty() {
    for (const auto& [key, value] : state_.values)
        if (!value.removed) return false;
    // Keys of the store below removed here one by one still count as held:
    // the store below cannot list its keys to tell whether any is left.
    return state_.cleared || below_.IsEmpty();
}

void OverlayPreferenceStore::Put(std::string_view key, Value value) {
    // The snapshot has to be taken before the map changes, or a rollback would bring back the new
    // value.
    RememberBeforeBatch();
    const auto it = state_.values.find(key);
    if (it != state_.values.end())
        it->second = value;
    else
        state_.values.emplace(std::string(key), value);
}

bool OverlayPreferenceStore::WriteInt(std::string_view key, int value) {
    Put(key, Value{false, false, value, 0.0f});
    return true;
}

bool OverlayPreferenceStore::WriteFloat(std::string_view key, float value) {
    Put(key, Value{false, true, 0, value});
    return true;
}

bool OverlayPreferenceStore::RemoveKey(std::string_view key) {
    // The entry stays as a marker rather than being erased, since an erased key would read from
    // the store below again.
    Put(key, Value{true});
    return true;
}

bool OverlayPreferenceStore::RemoveAll() {
    RememberBeforeBatch();
    state_.values.clear();
    // Hides the keys below from now on; later writes still read back, because the getters look in
    // the map first.
    state_.cleared = true;
    return true;
}

void OverlayPreferenceStore::RememberBeforeBatch() {
    // Only the first change in a batch copies the state, so later ones can't overwrite the
    // snapshot and a batch without writes copies nothing.
    if (inBatch_ && !beforeBatch_) beforeBatch_ = state_;
}

bool OverlayPreferenceStore::BeginTransaction() {
    inBatch_ = true;
    beforeBatch_.reset();
    return true;
}

bool OverlayPreferenceStore::CommitTransaction() {
    inBatch_ = false;
    beforeBatch_.reset();
    return true;
}

void OverlayPreferenceStore::RollbackTransaction() {
    // No snapshot means the batch changed nothing, so the state is already right.
    if (beforeBatch_) state_ = std::move(*beforeBatch_);
    beforeBatch_.reset();
    inBatch_ = false;
}

}  // namespace engine
