/*
 * Formats log lines, prints them to stderr and hands them to the live captures, with all state in
 * one process-wide record. The level shorthands and Once end in Write, which builds its line
 * before taking the main mutex, then prints and records under it, so lines from several threads
 * stay whole and captures see them in one order. A capture joins the list when constructed and
 * leaves it when destroyed, under that same mutex.
 */
#include "Log.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_set>

namespace rw {

namespace {

struct LogState {
    std::mutex mutex;  // guards captures, stderr writes and capture contents
    std::vector<LogCapture*> captures;
    std::atomic<bool> quiet{false};
    std::mutex onceMutex;
    std::unordered_set<std::string> onceKeys;
};

LogState& State() {
    // Never destroyed, so logging from static destructors and late threads stays safe.
    static LogState* state = new LogState();
    return *state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view fullText) {
    LogState& s = State();
    // A line quoting a huge authored name or value is cut: the start says what went wrong.
    constexpr size_t kLongestLine = 4096;
    std::string cut;
    std::string_view text = fullText;
    // A text of 5000 characters keeps its first 4096 and ends in "... (904 more characters)";
    // captures get this cut text too, without the level prefix.
    if (text.size() > kLongestLine) {
        cut.assign(text.substr(0, kLongestLine));
        cut += "... (" + std::to_string(text.size() - kLongestLine) + " more characters)";
        text = cut;
    }
    std::string line;
    // The longest prefix, "[warning] ", takes 10 characters and the newline one more, so 12 spare
    // ones avoid a second allocation.
    line.reserve(text.size() + 12);
    line += '[';
    line += LogLevelName(level);
    line += "] ";
    line += text;
    line += '\n';
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.quiet.load(std::memory_order_relaxed)) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
    for (LogCapture* c : s.captures) c->Record(level, text);
}

void Log::SetQuiet(bool quiet) { State().quiet.store(quiet); }
bool Log::IsQuiet() { return State().quiet.load(); }

// The key alone decides: a second text under a known key is dropped, and a key counts as seen even
// while stderr is quiet.
bool Log::Once(LogLevel level, std::string_view key, std::string_view text) {
    LogState& s = State();
    {
        // Testing and inserting in one step lets one of several racing threads win. The block ends
        // before Write, so the two mutexes are not held together.
        std::lock_guard<std::mutex> lock(s.onceMutex);
        if (!s.onceKeys.emplace(key).second) return false;
    }
    Write(level, text);
    return true;
}

void Log::ResetOnce() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.onceMutex);
    s.onceKeys.clear();
}

LogCapture::LogCapture() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

// Write calls this with the main mutex held, and that mutex is not recursive, so locking or
// logging here would deadlock.
void LogCapture::Record(LogLevel level, std::string_view text) { lines_.push_back(LogLine{level, std::string(text)}); }

bool LogCapture::Contains(std::string_view substring, LogLevel level) const {
    std::lock_guard<std::mutex> lock(State().mutex);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(substring) != std::string::npos;
    });
}

// Takes no lock itself because Count does.
bool LogCapture::Contains(std::string_view substring) const { return Count(substring) > 0; }

int LogCapture::Count(LogLevel level) const {
    std::lock_guard<std::mutex> lock(State().mutex);
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

int LogCapture::Count(std::string_view substring) const {
    std::lock_guard<std::mutex> lock(State().mutex);
    return static_cast<int>(std::count_if(
        lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text.find(substring) != std::string::npos; }));
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(State().mutex);
    lines_.clear();
}

}  // namespace rw
