// SQLite preference store: one table of typed values in a WAL-mode database,
// prepared statements kept for the life of the store, a batch as one
// transaction, and the recovery that moves an unreadable file aside.
#include "platform/sqlite/sqlite_prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

namespace engine {

namespace {

// Marks the file as ours in the database header, so that a database written by
// another program is recognised and not mistaken for an empty profile.
constexpr int kApplicationId = 0x4E4C5046;  // "NLPF"
// Layout of the table below; a file with any other number is not read.
constexpr int kLayoutVersion = 1;

// A value's type is kept in its own column. The value column has no declared
// type, so SQLite keeps integers and reals exactly as they were bound.
// SQLite cannot hold a NaN (it becomes NULL), so a float NaN is stored as NULL.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL CHECK (kind IN (1, 2)),"
    "  value"
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1313624134;"  // kApplicationId
    "PRAGMA user_version = 1;"             // kLayoutVersion
    "COMMIT;";
static_assert(kApplicationId == 1313624134 && kLayoutVersion == 1, "keep kCreateSchema in step");

constexpr int kKindInt = 1;
constexpr int kKindFloat = 2;

// How long to wait for another process that holds the file, such as a copy of
// the game that is still closing, before giving up on it for this run.
constexpr int kBusyTimeoutMs = 1000;

// What a failure means for the player, from SQLite's result and the system
// error behind it.
SaveProblem ProblemOf(int rc, int sys_errno) {
    switch (sys_errno) {
        case ENOSPC:
        case EDQUOT: return SaveProblem::DiskFull;
        case EROFS:
        case EACCES:
        case EPERM: return SaveProblem::ReadOnly;
        default: break;
    }
    switch (rc & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_PERM: return SaveProblem::ReadOnly;
        case SQLITE_FULL: return SaveProblem::DiskFull;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return SaveProblem::InUse;
        default: return SaveProblem::Failed;
    }
}

// The player's words for a problem, for the log lines below.
std::string Plainly(SaveProblem problem) {
    switch (problem) {
        case SaveProblem::ReadOnly: return "read-only: the file or its folder cannot be written";
        case SaveProblem::DiskFull: return "disk full";
        case SaveProblem::InUse: return "in use by another copy of the game";
        case SaveProblem::NewerVersion: return "written by a newer version of the game";
        case SaveProblem::Failed:
        case SaveProblem::None: break;
    }
    return "the file could not be used";
}

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Owns one prepared statement.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { Finalize(); }

    int Prepare(sqlite3* db, const char* sql) {
        Finalize();
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    void Finalize() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when a call is done with it, so that no read stays open
// and no binding points at a caller's string after the call returns.
class StatementUse {
public:
    explicit StatementUse(const Statement& s) : stmt_(s.get()) {}
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    ~StatementUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    sqlite3_stmt* get() const { return stmt_; }

    // Binds the key as text; the caller's bytes stay valid for the whole use.
    int BindKey(std::string_view key) {
        // An empty view may have a null data pointer, which SQLite would bind as NULL.
        const char* bytes = key.empty() ? "" : key.data();
        return sqlite3_bind_text64(stmt_, 1, bytes, key.size(), SQLITE_STATIC, SQLITE_UTF8);
    }

private:
    sqlite3_stmt* stmt_;
};

std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path out = file;
    out += std::string(suffix);
    return out;
}

}  // namespace

struct SqlitePreferenceStore::Impl {
    Impl(std::filesystem::path f, Log& l) : file(std::move(f)), log(l) {}
    ~Impl() { Close(); }

    std::filesystem::path file;
    Log& log;
    sqlite3* db = nullptr;
    bool persistent = false;
    std::filesystem::path moved_to;
    // One report per run of failures, so a failing disk does not flood the log
    // with a line for every key of a save.
    bool failure_reported = false;

    Statement get, put, remove, remove_all, begin, commit, rollback;

    // Newer: a file of ours from a newer version of the game, left untouched.
    enum class OpenStatus { Ok, Broken, Unusable, Newer };
    struct OpenResult {
        OpenStatus status;
        std::string reason;
        int code = SQLITE_OK;  // SQLite's result, where one caused the status
        int sys_errno = 0;     // the system's error behind it, if any
    };
    SaveProblem problem = SaveProblem::None;

    void Open();
    OpenResult TryOpen(const std::string& name);
    // Copies a file that cannot be written (read-only file or folder) into a
    // memory database and checks the copy like a file of its own.
    OpenResult TryOpenReadOnlyCopy();
    // The checks and set-up of TryOpen once `db` is open.
    OpenResult CheckAndPrepare();
    // Whether the prefs table has exactly the columns this layout writes.
    bool HasOurColumns(std::string& found);
    void OpenInMemory();
    bool MoveAside(std::error_code& ec);
    void Close();

    std::string Error() const { return db ? sqlite3_errmsg(db) : "no database"; }
    // Reads the first column of the first row of a statement without inputs.
    int QueryFirst(const char* sql, std::string* text, int* number);
    OpenResult Classify(int rc);

    void ReportFailure(std::string_view action, std::string_view key);
    void Succeeded() { failure_reported = false; }

    // Finds a key: SQLITE_ROW with kind and value read, SQLITE_DONE when absent.
    struct Found {
        int kind = 0;
        std::int64_t i = 0;
        float f = 0.0f;
    };
    int Find(std::string_view key, Found& found);
    bool Put(std::string_view key, int kind, const std::int64_t* i, const float* f);
    // Runs a statement; `key`, when given, is bound as the first parameter.
    bool Run(const Statement& s, std::string_view action, const std::string_view* key = nullptr);
};

void SqlitePreferenceStore::Impl::Open() {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        problem = ProblemOf(SQLITE_CANTOPEN, ec.value());
        log.Error("preferences: cannot create the folder '" + file.parent_path().string() + "': " + Plainly(problem) +
                  " (" + ec.message() + "); progress will not be saved this run");
        OpenInMemory();
        return;
    }

    const std::filesystem::path wal = WithSuffix(file, "-wal");
    const bool hadLog = std::filesystem::exists(wal, ec);
    OpenResult result = TryOpen(file.string());
    if (result.status == OpenStatus::Newer) {
        Close();
        // Opening a file in log mode creates an empty log beside it; the
        // newer game's folder is left as it was found.
        if (!hadLog && std::filesystem::exists(wal, ec) && std::filesystem::file_size(wal, ec) == 0)
            std::filesystem::remove(wal, ec);
        problem = SaveProblem::NewerVersion;
        log.Error("preferences: '" + file.string() + "' was " + Plainly(problem) + " (" + result.reason +
                  "); it is left untouched, and this run keeps progress in memory only");
        OpenInMemory();
        return;
    }
    if (result.status == OpenStatus::Broken) {
        Close();
        if (MoveAside(ec)) {
            log.Error("preferences: could not read '" + file.string() + "' (" + result.reason + "); moved it to '" +
                      moved_to.string() + "' and started a fresh store");
            result = TryOpen(file.string());
            if (result.status == OpenStatus::Broken || result.status == OpenStatus::Newer)
                result.status = OpenStatus::Unusable;
        } else {
            problem = ProblemOf(SQLITE_CANTOPEN, ec.value());
            log.Error("preferences: could not read '" + file.string() + "' (" + result.reason +
                      ") and could not move it aside: " + Plainly(problem) + " (" + ec.message() +
                      "); progress will not be saved this run");
            OpenInMemory();
            return;
        }
    }
    if (result.status == OpenStatus::Ok) {
        persistent = true;
        return;
    }
    Close();
    problem = ProblemOf(result.code, result.sys_errno);
    // A file that can be read but not written (a read-only file or folder):
    // the saved progress is copied into memory, so the player still has it
    // this run. A file held by another copy of the game cannot even be read.
    const int primary = result.code & 0xff;
    if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED && std::filesystem::is_regular_file(file, ec)) {
        if (TryOpenReadOnlyCopy().status == OpenStatus::Ok) {
            if (problem == SaveProblem::Failed) problem = SaveProblem::ReadOnly;
            log.Error("preferences: cannot write to '" + file.string() + "': " + Plainly(problem) + " (" +
                      result.reason + "); the saved progress is loaded, but changes will not be saved this run");
            return;
        }
        Close();
    }
    log.Error("preferences: cannot open '" + file.string() + "': " + Plainly(problem) + " (" + result.reason +
              "); progress will not be saved this run");
    OpenInMemory();
}

int SqlitePreferenceStore::Impl::QueryFirst(const char* sql, std::string* text, int* number) {
    Statement s;
    int rc = s.Prepare(db, sql);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        if (text) {
            const unsigned char* t = sqlite3_column_text(s.get(), 0);
            *text = t ? reinterpret_cast<const char*>(t) : "";
        }
        if (number) *number = sqlite3_column_int(s.get(), 0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

SqlitePreferenceStore::Impl::OpenResult SqlitePreferenceStore::Impl::Classify(int rc) {
    return {IsDamage(rc) ? OpenStatus::Broken : OpenStatus::Unusable, Error(), rc, db ? sqlite3_system_errno(db) : 0};
}

SqlitePreferenceStore::Impl::OpenResult SqlitePreferenceStore::Impl::TryOpen(const std::string& name) {
    const int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Classify(rc);
    return CheckAndPrepare();
}

SqlitePreferenceStore::Impl::OpenResult SqlitePreferenceStore::Impl::TryOpenReadOnlyCopy() {
    // Read as it is on disk, which touches nothing beside it, unless a game
    // that was killed left a log of saves beside it: then as a plain reader,
    // which reads the log too (where the folder lets it).
    std::string immutable = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            immutable += '%';
            immutable += kHex[static_cast<unsigned char>(c) >> 4];
            immutable += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            immutable += c;
        }
    }
    immutable += "?immutable=1";
    std::error_code ec;
    const bool has_log = std::filesystem::exists(WithSuffix(file, "-wal"), ec);
    std::pair<std::string, int> ways[] = {
        {immutable, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI},
        {file.string(), SQLITE_OPEN_READONLY},
    };
    if (has_log) std::swap(ways[0], ways[1]);
    OpenResult result{OpenStatus::Unusable, "not tried"};
    for (const auto& [name, flags] : ways) {
        sqlite3* source = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &source, flags, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_backup* copy = sqlite3_backup_init(db, "main", source, "main");
            rc = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(db);
            if (copy) sqlite3_backup_finish(copy);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        result = {IsDamage(rc) ? OpenStatus::Broken : OpenStatus::Unusable,
                  source ? sqlite3_errmsg(source) : "out of memory", rc};
        sqlite3_close_v2(source);
        if (rc == SQLITE_OK) return CheckAndPrepare();
        Close();
    }
    return result;
}

bool SqlitePreferenceStore::Impl::HasOurColumns(std::string& found) {
    Statement s;
    if (s.Prepare(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid") != SQLITE_OK) {
        found = Error();
        return false;
    }
    std::string columns;
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(s.get(), 0);
        const unsigned char* type = sqlite3_column_text(s.get(), 1);
        if (!columns.empty()) columns += ", ";
        columns += name ? reinterpret_cast<const char*>(name) : "";
        if (type && *type) columns += std::string(" ") + reinterpret_cast<const char*>(type);
        if (sqlite3_column_int(s.get(), 2)) columns += " NOT NULL";
        if (sqlite3_column_int(s.get(), 3)) columns += " KEY";
    }
    found = columns.empty() ? "no prefs table" : "prefs (" + columns + ")";
    return columns == "key TEXT NOT NULL KEY, kind INTEGER NOT NULL, value";
}

SqlitePreferenceStore::Impl::OpenResult SqlitePreferenceStore::Impl::CheckAndPrepare() {
    int rc = SQLITE_OK;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file has passed every check, closing must leave it and its log
    // exactly as found: by default the last connection to close copies the log
    // into the database and removes it, which would alter a broken file before
    // it is moved aside.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The profile belongs to one running game. Holding the file lock for the life
    // of the store saves the lock system calls of every single read (a full
    // profile loads four times faster) and keeps a second copy of the game from
    // writing into the same profile: that copy cannot open the file, and runs
    // with settings in memory and a message saying so. In this mode SQLite also
    // keeps the log index in memory instead of a -shm file.
    if ((rc = sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return Classify(rc);
    }

    // Reading the header is the first access to the file; a file that is not a
    // database fails here.
    int app_id = 0;
    if ((rc = QueryFirst("PRAGMA application_id", nullptr, &app_id)) != SQLITE_OK) return Classify(rc);

    // The file is small (a profile is a few hundred keys), so checking every page
    // on open is cheap and catches damage before a read would hit it mid-game.
    std::string check;
    if ((rc = QueryFirst("PRAGMA quick_check", &check, nullptr)) != SQLITE_OK) return Classify(rc);
    if (check != "ok") return {OpenStatus::Broken, "damaged: " + check};

    if (app_id == 0) {
        int tables = 0;
        if ((rc = QueryFirst("SELECT count(*) FROM sqlite_schema", nullptr, &tables)) != SQLITE_OK) {
            return Classify(rc);
        }
        if (tables > 0) return {OpenStatus::Broken, "it holds another program's data"};
    } else if (app_id != kApplicationId) {
        return {OpenStatus::Broken, "it is not a Nitro Lanes preference file"};
    } else {
        int version = 0;
        if ((rc = QueryFirst("PRAGMA user_version", nullptr, &version)) != SQLITE_OK) return Classify(rc);
        // A newer game may have laid the file out differently: it is neither
        // read nor written, and nothing of it is moved.
        if (version > kLayoutVersion) {
            return {OpenStatus::Newer, "layout version " + std::to_string(version) + ", this game knows " +
                                           std::to_string(kLayoutVersion)};
        }
        if (version != kLayoutVersion) {
            return {OpenStatus::Broken, "unknown layout version " + std::to_string(version)};
        }
        // Checked before the journal mode below writes to the file, so a file
        // laid out by someone else is moved aside exactly as it was found.
        std::string columns;
        if (!HasOurColumns(columns)) return {OpenStatus::Broken, "wrong layout: " + columns};
    }

    // WAL: a transaction is appended to the log and becomes visible at its
    // commit record, so a process killed mid-save leaves the old profile intact.
    std::string mode;
    if ((rc = QueryFirst("PRAGMA journal_mode = WAL", &mode, nullptr)) != SQLITE_OK) return Classify(rc);
    // synchronous = NORMAL: in WAL mode every commit is written to the log before
    // COMMIT returns, so it survives the process being killed (the kernel still
    // holds the written data). Only a power loss or kernel crash could drop the
    // last saves, and even then the file stays consistent, holding an earlier
    // whole profile. FULL would add a disk sync to every save for that case
    // alone; Flush() checkpoints (with syncs) at pause and quit instead.
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return Classify(rc);
    }

    if (app_id == 0 && (rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        const OpenResult failed = Classify(rc);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failed;
    }

    const std::pair<Statement*, const char*> statements[] = {
        {&get, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&put,
         "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
         " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&remove, "DELETE FROM prefs WHERE key = ?1"},
        {&remove_all, "DELETE FROM prefs"},
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
    };
    for (const auto& [statement, sql] : statements) {
        if ((rc = statement->Prepare(db, sql)) != SQLITE_OK) {
            // Our mark with a table of the wrong shape: laid out by someone else.
            if ((rc & 0xff) == SQLITE_ERROR) return {OpenStatus::Broken, "wrong layout: " + Error()};
            return Classify(rc);
        }
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {OpenStatus::Ok, ""};
}

void SqlitePreferenceStore::Impl::OpenInMemory() {
    Close();
    persistent = false;
    const OpenResult result = TryOpen(":memory:");
    if (result.status != OpenStatus::Ok) {
        // Without even a memory database every read returns its default and
        // writes are dropped; the game still runs.
        log.Error("preferences: cannot start a memory store (" + result.reason + ")");
        Close();
    }
}

bool SqlitePreferenceStore::Impl::MoveAside(std::error_code& ec) {
    namespace fs = std::filesystem;
    const fs::path base = WithSuffix(file, ".broken-" + UtcTimestamp());
    fs::path target = base;
    // Never rename onto an earlier broken file: that would delete it.
    for (int n = 2; fs::exists(target, ec) || fs::exists(WithSuffix(target, "-wal"), ec); ++n) {
        target = WithSuffix(base, "-" + std::to_string(n));
    }
    fs::rename(file, target, ec);
    if (ec) return false;
    moved_to = target;
    // The log, its index and a rollback journal belong to the broken file.
    // Left in place, SQLite would replay them into the fresh store.
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        const fs::path from = WithSuffix(file, companion);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, WithSuffix(target, companion), ec);
        if (ec) return false;
    }
    ec.clear();
    return true;
}

void SqlitePreferenceStore::Impl::Close() {
    for (Statement* s : {&get, &put, &remove, &remove_all, &begin, &commit, &rollback}) s->Finalize();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

void SqlitePreferenceStore::Impl::ReportFailure(std::string_view action, std::string_view key) {
    const int rc = db ? sqlite3_extended_errcode(db) : SQLITE_MISUSE;
    problem = ProblemOf(rc, db ? sqlite3_system_errno(db) : 0);
    if (failure_reported) return;
    failure_reported = true;
    std::string line = "preferences: could not ";
    line += action;
    if (!key.empty()) {
        line += " '";
        line += key;
        line += "'";
    }
    line += " in '" + file.string() + "': " + Plainly(problem) + " (" + Error() + ")";
    log.Error(line);
}

int SqlitePreferenceStore::Impl::Find(std::string_view key, Found& found) {
    if (!db) return SQLITE_MISUSE;
    StatementUse use(get);
    use.BindKey(key);
    const int rc = sqlite3_step(use.get());
    if (rc == SQLITE_ROW) {
        found.kind = sqlite3_column_int(use.get(), 0);
        const int stored = sqlite3_column_type(use.get(), 1);
        Succeeded();
        // A value of another type than its kind (text or bytes put into the
        // file by hand) is not a value the game wrote; it reads as absent
        // rather than as whatever number SQLite would make of it.
        if (found.kind == kKindFloat) {
            if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER && stored != SQLITE_NULL) return SQLITE_DONE;
            found.f = stored == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                            : static_cast<float>(sqlite3_column_double(use.get(), 1));
        } else {
            if (stored != SQLITE_INTEGER) return SQLITE_DONE;
            found.i = sqlite3_column_int64(use.get(), 1);
        }
    } else if (rc == SQLITE_DONE) {
        Succeeded();
    } else {
        ReportFailure("read", key);
    }
    return rc;
}

bool SqlitePreferenceStore::Impl::Put(std::string_view key, int kind, const std::int64_t* i, const float* f) {
    if (!db) return false;
    StatementUse use(put);
    use.BindKey(key);
    sqlite3_bind_int(use.get(), 2, kind);
    if (i) {
        sqlite3_bind_int64(use.get(), 3, *i);
    } else if (!std::isnan(*f)) {
        sqlite3_bind_double(use.get(), 3, static_cast<double>(*f));
    } else {
        sqlite3_bind_null(use.get(), 3);
    }
    if (sqlite3_step(use.get()) != SQLITE_DONE) {
        ReportFailure("write", key);
        return false;
    }
    Succeeded();
    if (persistent) problem = SaveProblem::None;
    return true;
}

bool SqlitePreferenceStore::Impl::Run(const Statement& s, std::string_view action, const std::string_view* key) {
    if (!db) return false;
    StatementUse use(s);
    if (key) use.BindKey(*key);
    if (sqlite3_step(use.get()) != SQLITE_DONE) {
        ReportFailure(action, key ? *key : std::string_view());
        return false;
    }
    Succeeded();
    if (persistent && &s == &commit) problem = SaveProblem::None;
    return true;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, Log& log)
    : impl_(std::make_unique<Impl>(std::move(file), log)) {
    impl_->Open();
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

const std::filesystem::path& SqlitePreferenceStore::File() const { return impl_->file; }
bool SqlitePreferenceStore::IsPersistent() const { return impl_->persistent; }
const std::filesystem::path& SqlitePreferenceStore::MovedAsideTo() const { return impl_->moved_to; }

bool SqlitePreferenceStore::IsEmpty() {
    if (!impl_->db) return true;
    int rows = 0;
    if (impl_->QueryFirst("SELECT count(*) FROM (SELECT 1 FROM prefs LIMIT 1)", nullptr, &rows) != SQLITE_OK) {
        impl_->ReportFailure("count the keys", {});
        return false;
    }
    return rows == 0;
}

std::string SqlitePreferenceStore::KeepCopy() {
    namespace fs = std::filesystem;
    if (!impl_->db || !impl_->persistent || InBatch()) return {};
    const fs::path base = WithSuffix(impl_->file, ".kept-" + UtcTimestamp());
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) target = WithSuffix(base, "-" + std::to_string(n));
    Statement copy;
    int rc = copy.Prepare(impl_->db, "VACUUM INTO ?1");
    if (rc == SQLITE_OK) {
        const std::string name = target.string();
        sqlite3_bind_text64(copy.get(), 1, name.c_str(), name.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        rc = sqlite3_step(copy.get());
    }
    if (rc != SQLITE_DONE) {
        impl_->log.Error("preferences: could not keep a copy of '" + impl_->file.string() + "' at '" +
                         target.string() + "': " + impl_->Error());
        return {};
    }
    return target.string();
}

SaveProblem SqlitePreferenceStore::Problem() const {
    if (impl_->problem == SaveProblem::None && !impl_->persistent) return SaveProblem::Failed;
    return impl_->problem;
}

int SqlitePreferenceStore::GetInt(std::string_view key, int def) {
    Impl::Found found;
    if (impl_->Find(key, found) != SQLITE_ROW) return def;
    if (found.kind == kKindFloat) return FloatAsInt(found.f, def);
    if (found.i > INT_MAX) return INT_MAX;
    if (found.i < INT_MIN) return INT_MIN;
    return static_cast<int>(found.i);
}

float SqlitePreferenceStore::GetFloat(std::string_view key, float def) {
    Impl::Found found;
    if (impl_->Find(key, found) != SQLITE_ROW) return def;
    if (found.kind == kKindFloat) return found.f;
    return IntAsFloat(static_cast<int>(std::clamp<std::int64_t>(found.i, INT_MIN, INT_MAX)));
}

bool SqlitePreferenceStore::HasKey(std::string_view key) {
    Impl::Found found;
    return impl_->Find(key, found) == SQLITE_ROW;
}

void SqlitePreferenceStore::Flush() {
    if (!impl_->db || InBatch()) return;
    // With synchronous = NORMAL a checkpoint syncs the log, copies it into the
    // database file and syncs that: after it, the saves survive a power loss.
    sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

bool SqlitePreferenceStore::WriteInt(std::string_view key, int value) {
    const std::int64_t wide = value;
    return impl_->Put(key, kKindInt, &wide, nullptr);
}

bool SqlitePreferenceStore::WriteFloat(std::string_view key, float value) {
    return impl_->Put(key, kKindFloat, nullptr, &value);
}

bool SqlitePreferenceStore::RemoveKey(std::string_view key) { return impl_->Run(impl_->remove, "delete", &key); }

bool SqlitePreferenceStore::RemoveAll() { return impl_->Run(impl_->remove_all, "delete every key"); }

bool SqlitePreferenceStore::BeginTransaction() { return impl_->Run(impl_->begin, "start a batch"); }

bool SqlitePreferenceStore::CommitTransaction() {
    if (impl_->Run(impl_->commit, "store a batch")) return true;
    // A commit that failed (disk full, file locked) may leave the transaction
    // open; undo it so the store holds the old values and takes new writes.
    RollbackTransaction();
    return false;
}

void SqlitePreferenceStore::RollbackTransaction() {
    if (impl_->db && !sqlite3_get_autocommit(impl_->db)) impl_->Run(impl_->rollback, "undo a batch");
}

}  // namespace engine
