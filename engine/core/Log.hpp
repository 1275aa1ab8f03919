#pragma once
// Engine logging: info / warning / error lines to stderr, with a capture for tests.

#include <string>
#include <string_view>
#include <vector>

namespace rw {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Returns "info", "warning" or "error".
std::string_view LogLevelName(LogLevel level);

class Log {
public:
    // Writes "[info] text" to stderr (unless quiet) and to every live capture.
    static void Info(std::string_view text);
    // Writes "[warning] text".
    static void Warning(std::string_view text);
    // Writes "[error] text".
    static void Error(std::string_view text);
    // Writes one line at the given level; a text over 4096 characters is cut there.
    static void Write(LogLevel level, std::string_view text);

    // Suppresses (or restores) the stderr output; captures still record.
    static void SetQuiet(bool quiet);
    static bool IsQuiet();

    // Logs the line only the first time this key is seen in the process.
    // Returns true when the line was written.
    static bool Once(LogLevel level, std::string_view key, std::string_view text);
    // Forgets every key seen by Once (tests).
    static void ResetOnce();
};

// While alive, records every log line written by any thread.
// Captures may nest; each sees the lines written during its own life.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines recorded so far. Read it only while no other thread logs.
    const std::vector<LogLine>& Lines() const { return lines_; }
    // True when a recorded line of this level contains the substring.
    bool Contains(std::string_view substring, LogLevel level) const;
    // True when any recorded line contains the substring.
    bool Contains(std::string_view substring) const;
    // Number of recorded lines of this level.
    int Count(LogLevel level) const;
    // Number of recorded lines (any level) containing the substring.
    int Count(std::string_view substring) const;
    // Forgets the recorded lines.
    void Clear();

private:
    friend class Log;
    void Record(LogLevel level, std::string_view text);
    std::vector<LogLine> lines_;
};

}  // namespace rw
