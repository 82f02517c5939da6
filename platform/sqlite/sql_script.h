// Runs a fixed SQL script on a database file with a plain connection, the way
// another program would touch the file. For tests and tools that need a store
// file in a shape the game itself never writes (another program's tables, a
// hand-edited value). Only for SQL written into the program itself: never pass
// text that comes from outside.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Opens (or creates) `file`, runs every statement of `script`, closes it.
// Returns nothing on success, else SQLite's message.
std::optional<std::string> RunSqlScript(const std::filesystem::path& file, std::string_view script);

}  // namespace engine
