// Preference store: the batch bookkeeping shared by every backend, so that
// nesting, cancelling and commit rules are the same whatever holds the data.
#include "platform/prefs.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <string>

namespace engine {

int PreferenceStore::FloatAsInt(float value, int def) {
    if (std::isnan(value)) return def;
    // Compare in double: INT_MAX is not a float, and rounding it up to 2^31
    // would let 2^31 through the clamp.
    const double rounded = std::round(static_cast<double>(value));
    if (rounded >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (rounded <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(rounded);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    if (batch_cancelled_) return;
    AfterWrite(WriteInt(key, value));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (batch_cancelled_) return;
    AfterWrite(WriteFloat(key, value));
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (batch_cancelled_) return;
    AfterWrite(RemoveKey(key));
}

void PreferenceStore::DeleteAll() {
    if (batch_cancelled_) return;
    AfterWrite(RemoveAll());
}

void PreferenceStore::AfterWrite(bool ok) {
    // A batch that lost one of its writes must not store the others.
    if (!ok && InBatch()) CancelBatch();
}

void PreferenceStore::CancelBatch() {
    if (batch_cancelled_) return;
    batch_cancelled_ = true;
    RollbackTransaction();
}

void PreferenceStore::OpenBatchScope() {
    if (batch_depth_++ > 0) return;
    // A batch that could not start is cancelled from the outset: its writes are
    // dropped rather than stored one by one, which would break atomicity.
    batch_cancelled_ = !BeginTransaction();
}

bool PreferenceStore::CloseBatchScope(bool commit) {
    if (!commit) CancelBatch();
    --batch_depth_;
    bool stored = !batch_cancelled_;
    if (batch_depth_ == 0) {
        if (stored) stored = CommitTransaction();
        batch_cancelled_ = false;
    }
    return stored;
}

WriteBatch::WriteBatch(PreferenceStore& store) : store_(store) { store_.OpenBatchScope(); }

WriteBatch::~WriteBatch() {
    if (!finished_) store_.CloseBatchScope(false);
}

bool WriteBatch::Commit() {
    if (finished_) return committed_;
    finished_ = true;
    committed_ = store_.CloseBatchScope(true);
    return committed_;
}

std::filesystem::path DefaultDataDir() {
    auto env = [](const char* name) -> std::string {
        const char* value = std::getenv(name);
        return value ? value : "";
    };
    if (const std::string dir = env("NITROLANES_DATA_DIR"); !dir.empty()) return dir;
    // Relative XDG folders are invalid and to be ignored.
    if (const std::string xdg = env("XDG_DATA_HOME"); !xdg.empty() && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "nitrolanes";
    }
    if (const std::string home = env("HOME"); !home.empty()) {
        return std::filesystem::path(home) / ".local" / "share" / "nitrolanes";
    }
    return std::filesystem::path("nitrolanes");
}

}  // namespace engine
