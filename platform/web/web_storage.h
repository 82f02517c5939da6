// LocalStorage: the browser's local storage as the place of the profile's
// text (SnapshotPreferenceStore). A page without storage (switched off, or
// a private window that refuses it) reads as empty and refuses writes: the
// game then plays with a profile in memory.
#pragma once

#include "platform/snapshot_prefs.h"

namespace engine {

class LocalStorage final : public SnapshotStorage {
public:
    std::optional<std::string> Read(const std::string& name) override;
    bool Write(const std::string& name, const std::string& text) override;
};

// The time now as "20261226T065200Z", for the names of damaged texts' copies.
std::string UtcTimestamp();

}  // namespace engine
