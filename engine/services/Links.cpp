/*
 * Checks a web address and hands it to an external opener program. Open first asks Refusal, then
 * copies the opener's name under the lock, starts the process and leaves waiting for it to a
 * detached thread. A true result means that the opener started, not that a page was shown.
 */
#include "engine/services/Links.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"

extern char** environ;

namespace rw {
namespace {

// Guards g_opener, the only state shared between calls.
std::mutex g_mutex;
std::string g_opener;  // empty: xdg-open

// Takes an unsigned char because isalnum is undefined for negative values, which bytes above 127
// can be as plain char.
bool PlainUrlChar(unsigned char c) {
    if (std::isalnum(c)) return true;
    // Unreserved and reserved characters of RFC 3986, less quotes and brackets
    // that some openers hand to a shell; percent-escapes cover the rest.
    static constexpr std::string_view kAllowed = "-._~:/?#@!$&*+,;=%[]";
    return kAllowed.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> Links::Refusal(std::string_view url) {
    if (url.empty()) return "the address is empty";
    if (url.size() > 2048) return "the address is longer than 2048 characters";
    for (unsigned char c : url)
        if (!PlainUrlChar(c)) return "the address holds a character that is not allowed in a link";
    std::string lower(url.substr(0, 8));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t rest = 0;
    if (lower.starts_with("https://")) rest = 8;
    else if (lower.starts_with("http://")) rest = 7;
    else return "only http and https addresses are opened";
    const std::string_view host = url.substr(rest, url.find_first_of("/?#", rest) - rest);
    if (host.empty() || host.front() == '-' || host.front() == '.') return "the address names no host";
    return std::nullopt;
}

bool Links::Open(std::string_view url) {
    if (auto why = Refusal(url)) {
        Log::Warning("Links: not opening \"" + std::string(url.substr(0, 200)) + "\": " + *why);
        return false;
    }
    std::string program;
    {
        std::lock_guard lock(g_mutex);
        program = g_opener.empty() ? "xdg-open" : g_opener;
    }
    // A string_view need not end in a zero byte, as the program's arguments must.
    const std::string address(url);
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    // A bare name is searched for in PATH; one with a slash is used as a path. Both calls return
    // the error number instead of setting errno.
    const int rc = program.find('/') == std::string::npos
                       ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
                       : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Warning("Links: could not start " + program + ": " + std::strerror(rc));
        return false;
    }
    // The opener returns at once; reap it without holding the game up.
    std::thread([pid] {
        int status = 0;
        // Waiting removes the finished child from the process table. A wait interrupted by a
        // signal is repeated.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

void Links::SetOpenerForTests(std::string program) {
    std::lock_guard lock(g_mutex);
    g_opener = std::move(program);
}

}  // namespace rw
