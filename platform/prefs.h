// Preference store: the player's saved settings and profile as typed key/value
// pairs, with write batches that make a whole profile save atomic.
//
// Rules every backend follows:
// - Keys are opaque text (any bytes, the empty key included); they are compared
//   exactly.
// - A value is stored with its type, int or float. Reading a key with the other
//   getter converts: an int read as a float is the nearest float (exact up to
//   2^24); a float read as an int is rounded to the nearest int (halves away from
//   zero) and clamped to the int range, and a NaN reads as the default.
// - Reading a key that is absent returns the default given to the getter.
// - A write outside a batch is stored at once. A write inside a batch is seen by
//   reads straight away but is stored only when the outermost batch commits.
//
// Batches (WriteBatch below):
//   {
//       engine::WriteBatch batch(store);
//       store.SetInt("coins", 120);
//       store.SetFloat("volume", 0.8f);
//       batch.Commit();
//   }
// - A scope that ends without Commit() rolls back, whether it ends by an early
//   return or by an exception. Only Commit() stores anything, so a save that was
//   cut short never leaves half a profile behind.
// - Scopes nest like blocks: an inner scope joins the enclosing batch, and its
//   Commit() hands its writes to the outer scope; nothing is stored until the
//   outermost scope commits. An inner scope that ends without Commit() cancels
//   the whole batch at once: its writes and the outer ones are undone, later
//   writes in the batch are ignored, and the outer Commit() returns false.
// - A backend failure inside a batch (a write or the final commit failing)
//   cancels the batch the same way, so the store keeps the old values.
//
// A store is used from one thread. Batch scopes must end before their store.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class WriteBatch;

// Why a store is not keeping values on disk, in the terms a player can act on.
enum class SaveProblem {
    None,          // values are being saved
    ReadOnly,      // the file or its folder cannot be written
    DiskFull,      // no room left on the disk
    InUse,         // another copy of the game holds the file
    NewerVersion,  // the file was written by a newer version of the game
    Failed,        // anything else
};

class PreferenceStore {
public:
    PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    virtual ~PreferenceStore() = default;

    virtual int GetInt(std::string_view key, int def = 0) = 0;
    virtual float GetFloat(std::string_view key, float def = 0.0f) = 0;
    virtual bool HasKey(std::string_view key) = 0;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Pushes stored writes through to the disk (for the moment the app is paused
    // or quits). Writes are already safe from a crash of the process without it;
    // this also guards them against a power loss. Does nothing inside a batch.
    virtual void Flush() {}

    // Whether the store holds no key at all (a key of an unreadable value
    // counts as held).
    virtual bool IsEmpty() = 0;
    // Keeps a copy of what is stored now beside the store, for a value the
    // game is about to repair; returns where it went, or an empty text when
    // the store keeps no file (or the copy failed, which it has reported).
    virtual std::string KeepCopy() { return {}; }

    // Why values are not reaching the disk (since the store opened, or since
    // the last write that failed); None while saving works.
    virtual SaveProblem Problem() const { return SaveProblem::None; }

    // Whether a batch scope is open, and whether the open batch was cancelled.
    bool InBatch() const { return batch_depth_ > 0; }
    bool BatchCancelled() const { return batch_cancelled_; }

protected:
    // The conversions described at the top of this file, shared by backends.
    static int FloatAsInt(float value, int def);
    static float IntAsFloat(int value) { return static_cast<float>(value); }

    // Backend writes; each returns false when the backend failed (and has
    // reported why). Called only while the current batch, if any, is live.
    virtual bool WriteInt(std::string_view key, int value) = 0;
    virtual bool WriteFloat(std::string_view key, float value) = 0;
    virtual bool RemoveKey(std::string_view key) = 0;
    virtual bool RemoveAll() = 0;

    // Called for the outermost batch scope only. CommitTransaction returns false
    // when nothing was stored; the backend has then undone the batch itself.
    virtual bool BeginTransaction() = 0;
    virtual bool CommitTransaction() = 0;
    virtual void RollbackTransaction() = 0;

private:
    friend class WriteBatch;

    void OpenBatchScope();
    bool CloseBatchScope(bool commit);
    // Undoes the open batch now and ignores its remaining writes.
    void CancelBatch();
    void AfterWrite(bool ok);

    int batch_depth_ = 0;
    bool batch_cancelled_ = false;
};

// One batch scope; see the rules at the top of this file.
class WriteBatch {
public:
    explicit WriteBatch(PreferenceStore& store);
    // Rolls the batch back unless Commit() was called.
    ~WriteBatch();
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

    // Ends the scope. The outermost scope stores every write of the batch and
    // returns true, or returns false if the batch was cancelled or could not be
    // stored (nothing of it is then kept). An inner scope returns false if the
    // batch is already cancelled, true otherwise. Calling it again only returns
    // the first result.
    bool Commit();

private:
    PreferenceStore& store_;
    bool finished_ = false;
    bool committed_ = false;
};

// The folder for the player's data, first match wins:
//   $NITROLANES_DATA_DIR (used as given),
//   $XDG_DATA_HOME/nitrolanes (only if it is an absolute path),
//   $HOME/.local/share/nitrolanes,
//   ./nitrolanes when no home folder is known.
// Empty variables count as unset. A --data-dir command line flag goes before
// all of these; the caller handles it and passes the folder on.
std::filesystem::path DefaultDataDir();

}  // namespace engine
