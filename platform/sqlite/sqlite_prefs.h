// SQLite preference store: the desktop profile, kept in one database file in
// the player's data folder. This header names no SQLite type; the library is
// used only inside sqlite_prefs.cpp.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/log.h"
#include "platform/prefs.h"

namespace engine {

// File name of the profile inside the data folder.
inline constexpr std::string_view kProfileFileName = "profile.db";

class SqlitePreferenceStore final : public PreferenceStore {
public:
    // Opens the store at `file`, creating it and any missing folders.
    //
    // A file that is not a readable store (not a database, damaged, or laid out
    // by someone else) is never deleted: it is renamed to
    // "<file>.broken-<UTC timestamp>" (with its -wal and -shm companions), one
    // error naming both paths goes to `log`, and a fresh store starts at `file`.
    // If the file cannot be used at all (no permission, folder not creatable,
    // locked by another program), the store keeps values in memory for this run
    // and logs why; a file that can be read but not written (read-only file or
    // folder) is copied into that memory first, so the saved values are there.
    // Either way the store works; the game goes on.
    //
    // `log` must outlive the store.
    explicit SqlitePreferenceStore(std::filesystem::path file, Log& log = Log::Default());
    ~SqlitePreferenceStore() override;

    const std::filesystem::path& File() const;
    // False when values live in memory only, because the file could not be used.
    bool IsPersistent() const;
    // Where a broken file was moved when the store opened; empty if none was.
    const std::filesystem::path& MovedAsideTo() const;

    int GetInt(std::string_view key, int def = 0) override;
    float GetFloat(std::string_view key, float def = 0.0f) override;
    bool HasKey(std::string_view key) override;
    void Flush() override;
    SaveProblem Problem() const override;
    bool IsEmpty() override;
    // A clean copy of the store (its log included) named
    // "<file>.kept-<UTC timestamp>".
    std::string KeepCopy() override;

protected:
    bool WriteInt(std::string_view key, int value) override;
    bool WriteFloat(std::string_view key, float value) override;
    bool RemoveKey(std::string_view key) override;
    bool RemoveAll() override;
    bool BeginTransaction() override;
    bool CommitTransaction() override;
    void RollbackTransaction() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
