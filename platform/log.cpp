// Log: writes each line to standard error (with a level prefix for warnings and
// errors) and keeps it in memory for tests and the console.
#include "platform/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void Log::Write(LogLevel level, std::string_view line) {
    ++written_[static_cast<std::size_t>(level)];
    if (echo_) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
    if (lines_.size() >= kKeptLines) lines_.pop_front();
    lines_.push_back({level, std::string(line)});
}

bool Log::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(text) != std::string::npos; });
}

std::size_t Log::Count(LogLevel level) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
}

Log& Log::Default() {
    static Log log;
    return log;
}

}  // namespace engine
