// Log: diagnostic lines to standard error and to an in-memory sink that tests read.
//
// Every scene holds one Log; engine code that has no scene at hand (start-up,
// store recovery) uses the process-wide default log. Lines are kept in memory up
// to a fixed count so that an hour-long run cannot grow without bound.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    // Lines kept in memory; older lines are dropped first.
    static constexpr std::size_t kKeptLines = 4096;

    void Info(std::string_view line) { Write(LogLevel::Info, line); }
    void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    void Error(std::string_view line) { Write(LogLevel::Error, line); }
    void Write(LogLevel level, std::string_view line);

    // Whether lines also go to standard error (on by default; tests may turn it off).
    void SetEcho(bool echo) { echo_ = echo; }

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::deque<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    std::size_t Count(LogLevel level) const;
    // Lines of this level written since the log was made, including the
    // ones no longer kept (a long run's reports read these).
    std::size_t Written(LogLevel level) const { return written_[static_cast<std::size_t>(level)]; }
    void Clear() { lines_.clear(); }

    // The process-wide log for code that runs outside a scene.
    static Log& Default();

private:
    std::deque<Line> lines_;
    std::size_t written_[3] = {0, 0, 0};
    bool echo_ = true;
};

}  // namespace engine
