// Plain SQLite connection for fixed scripts; see sql_script.h.
#include "platform/sqlite/sql_script.h"

#include <sqlite3.h>

namespace engine {

// Runs the script through one short-lived SQLite connection and hands back the first error as a
// string of its own, which outlives the connection.
std::optional<std::string> RunSqlScript(const std::filesystem::path& file, std::string_view script) {
    sqlite3* db = nullptr;
    std::optional<std::string> error;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
    } else {
        // sqlite3_exec needs a terminating null, which a string_view does not promise.
        const std::string text(script);
        char* message = nullptr;
        if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            error = message ? message : sqlite3_errmsg(db);
        }
        sqlite3_free(message);
    }
    // Reached after a failed open too, since SQLite may still have handed out a handle.
    sqlite3_close_v2(db);
    return error;
}

}  // namespace engine
