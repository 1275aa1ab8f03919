#include "Persistence.hpp"

#include "Log.hpp"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace rw {

namespace {

void DropPrefsCache();

struct DataDirState {
    std::mutex mutex;
    fs::path dir;        // empty: not chosen yet
    bool ensured = false; // creation attempted for dir
};

DataDirState& DirState() {
    static DataDirState* s = new DataDirState();
    return *s;
}

fs::path DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] != '\0' && fs::path(xdg).is_absolute()) return fs::path(xdg) / "roadwend";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return fs::path(home) / ".local" / "share" / "roadwend";
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    Log::Error("Neither XDG_DATA_HOME nor HOME is set; keeping player data in " + (cwd / "roadwend-data").string());
    return cwd / "roadwend-data";
}

std::string ErrnoText(int err) { return std::strerror(err); }

} // namespace

// ---- DataDir ----------------------------------------------------------------

void DataDir::Set(fs::path dir) {
    {
        DataDirState& s = DirState();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.dir = std::move(dir);
        s.ensured = false;
    }
    DropPrefsCache();
}

fs::path DataDir::Get() {
    DataDirState& s = DirState();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.dir.empty()) s.dir = DefaultDataDir();
    if (!s.ensured) {
        s.ensured = true;
        std::error_code ec;
        fs::create_directories(s.dir, ec);
        if (ec) Log::Error("Could not create the data folder " + s.dir.string() + ": " + ec.message());
    }
    return s.dir;
}

// ---- Files ------------------------------------------------------------------

fs::path Files::Resolve(const fs::path& path) {
    if (path.empty()) {
        Log::Error("Empty file path");
        return {};
    }
    if (path.is_absolute()) return path;
    for (const auto& part : path) {
        if (part == "..") {
            Log::Error("File path " + path.string() + " leaves the data folder ('..' is not allowed)");
            return {};
        }
    }
    return DataDir::Get() / path;
}

bool Files::WriteAtomic(const fs::path& path, std::string_view contents) {
    const fs::path target = Resolve(path);
    if (target.empty()) return false;
    static std::atomic<unsigned> counter{0};

    std::error_code ec;
    const fs::path folder = target.parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            Log::Error("Could not write " + target.string() + ": cannot create its folder (" + ec.message() + ")");
            return false;
        }
    }
    const fs::path temp = target.string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                          std::to_string(counter.fetch_add(1) + 1);

    auto fail = [&](const std::string& why) {
        fs::remove(temp, ec);
        Log::Error("Could not write " + target.string() + ": " + why);
        return false;
    };

    std::FILE* f = std::fopen(temp.c_str(), "wbx");
    if (f == nullptr) return fail("cannot create " + temp.string() + " (" + ErrnoText(errno) + ")");
    const size_t written = contents.empty() ? 0 : std::fwrite(contents.data(), 1, contents.size(), f);
    bool ok = written == contents.size();
    int err = ok ? 0 : errno;
    if (ok && std::fflush(f) != 0) {
        ok = false;
        err = errno;
    }
    if (ok && ::fsync(::fileno(f)) != 0) {
        ok = false;
        err = errno;
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) return fail("writing failed (" + ErrnoText(err) + ")");
    if (std::rename(temp.c_str(), target.c_str()) != 0) return fail("cannot replace it (" + ErrnoText(errno) + ")");

    // Make the rename itself durable.
    const fs::path dirToSync = folder.empty() ? fs::path(".") : folder;
    const int dfd = ::open(dirToSync.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::optional<std::string> Files::Read(const fs::path& path) {
    const fs::path p = Resolve(path);
    if (p.empty()) return std::nullopt;
    std::error_code ec;
    const auto st = fs::status(p, ec);
    if (!fs::exists(st)) return std::nullopt;
    if (!fs::is_regular_file(st)) {
        Log::Error("Could not read " + p.string() + ": not a regular file");
        return std::nullopt;
    }
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (f == nullptr) {
        Log::Error("Could not read " + p.string() + ": " + ErrnoText(errno));
        return std::nullopt;
    }
    std::string out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) {
        Log::Error("Could not read " + p.string() + ": read error");
        return std::nullopt;
    }
    return out;
}

bool Files::Exists(const fs::path& path) {
    const fs::path p = Resolve(path);
    if (p.empty()) return false;
    std::error_code ec;
    return fs::exists(p, ec);
}

bool Files::Delete(const fs::path& path) {
    const fs::path p = Resolve(path);
    if (p.empty()) return false;
    std::error_code ec;
    const auto st = fs::symlink_status(p, ec);
    if (!fs::exists(st)) return false;
    if (fs::is_directory(st)) {
        Log::Error("Could not delete " + p.string() + ": it is a folder");
        return false;
    }
    const bool removed = fs::remove(p, ec);
    if (ec) {
        Log::Error("Could not delete " + p.string() + ": " + ec.message());
        return false;
    }
    return removed;
}

fs::path Files::SetAside(const fs::path& path) {
    const fs::path p = Resolve(path);
    if (p.empty()) return {};
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = p.string() + ".unreadable-" + stamp;
    std::error_code ec;
    fs::path aside = base;
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(p, aside, ec);
    if (ec) {
        Log::Error("Could not set aside " + p.string() + " as " + aside.string() + ": " + ec.message());
        return {};
    }
    return aside;
}

// ---- Prefs ------------------------------------------------------------------

namespace {

using Json = nlohmann::json;

struct PrefsState {
    std::mutex mutex;
    bool loaded = false;
    bool writeBlocked = false; // an unreadable file could not be set aside: never overwrite it
    fs::path file;
    Json data = Json::object();
};

PrefsState& PState() {
    static PrefsState* s = new PrefsState();
    return *s;
}

void DropPrefsCache() {
    PrefsState& s = PState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.loaded = false;
    s.writeBlocked = false;
    s.data = Json::object();
    s.file.clear();
}

// Loads the file on first use. Call with the mutex held.
void EnsureLoaded(PrefsState& s) {
    if (s.loaded) return;
    s.loaded = true;
    s.writeBlocked = false;
    s.data = Json::object();
    s.file = DataDir::Get() / "prefs.json";
    std::optional<std::string> text = Files::Read(s.file);
    std::string why;
    if (text) {
        Json parsed = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (!parsed.is_discarded() && parsed.is_object()) {
            s.data = std::move(parsed);
            return;
        }
        why = parsed.is_discarded() ? "it is not valid JSON" : "it is not a JSON object";
    } else {
        if (!Files::Exists(s.file)) return; // first run
        why = "it cannot be read";
    }
    const fs::path aside = Files::SetAside(s.file);
    if (aside.empty()) {
        s.writeBlocked = true;
        Log::Warning("Preferences file " + s.file.string() + " is unreadable (" + why +
                     ") and could not be set aside; using empty preferences without saving them");
    } else {
        Log::Warning("Preferences file " + s.file.string() + " is unreadable (" + why + "); kept it as " +
                     aside.string() + " and started with empty preferences");
    }
}

bool SaveLocked(PrefsState& s) {
    if (s.writeBlocked) return false;
    return Files::WriteAtomic(s.file, s.data.dump(2) + "\n");
}

template <class F>
auto WithPrefs(F f) {
    PrefsState& s = PState();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureLoaded(s);
    return f(s);
}

} // namespace

void Prefs::SetInt(std::string_view key, int value) {
    WithPrefs([&](PrefsState& s) {
        s.data[std::string(key)] = value;
        return SaveLocked(s);
    });
}

int Prefs::GetInt(std::string_view key, int def) {
    return WithPrefs([&](PrefsState& s) {
        auto it = s.data.find(key);
        if (it == s.data.end()) return def;
        if (it->is_number_integer()) {
            if (it->is_number_unsigned()) {
                const auto u = it->get<std::uint64_t>();
                return u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                           ? std::numeric_limits<int>::max()
                           : static_cast<int>(u);
            }
            const auto v = it->get<std::int64_t>();
            if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
            if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
            return static_cast<int>(v);
        }
        if (it->is_number_float()) {
            const double d = std::trunc(it->get<double>());
            if (!(d < 2147483647.0)) return std::numeric_limits<int>::max();
            if (!(d > -2147483648.0)) return std::numeric_limits<int>::min();
            return static_cast<int>(d);
        }
        return def;
    });
}

void Prefs::SetFloat(std::string_view key, float value) {
    WithPrefs([&](PrefsState& s) {
        // JSON has no NaN or infinity; store those as 0.
        s.data[std::string(key)] = std::isfinite(value) ? static_cast<double>(value) : 0.0;
        return SaveLocked(s);
    });
}

float Prefs::GetFloat(std::string_view key, float def) {
    return WithPrefs([&](PrefsState& s) {
        auto it = s.data.find(key);
        if (it == s.data.end() || !it->is_number()) return def;
        return static_cast<float>(it->get<double>());
    });
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    WithPrefs([&](PrefsState& s) {
        s.data[std::string(key)] = std::string(value);
        return SaveLocked(s);
    });
}

std::string Prefs::GetString(std::string_view key, std::string_view def) {
    return WithPrefs([&](PrefsState& s) {
        auto it = s.data.find(key);
        if (it == s.data.end() || !it->is_string()) return std::string(def);
        return it->get<std::string>();
    });
}

bool Prefs::HasKey(std::string_view key) {
    return WithPrefs([&](PrefsState& s) { return s.data.contains(key); });
}

void Prefs::DeleteKey(std::string_view key) {
    WithPrefs([&](PrefsState& s) {
        auto it = s.data.find(key);
        if (it == s.data.end()) return true;
        s.data.erase(it);
        return SaveLocked(s);
    });
}

void Prefs::DeleteAll() {
    WithPrefs([&](PrefsState& s) {
        s.data = Json::object();
        return SaveLocked(s);
    });
}

bool Prefs::Save() {
    return WithPrefs([&](PrefsState& s) { return SaveLocked(s); });
}

void Prefs::Reload() {
    PrefsState& s = PState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.loaded = false;
    EnsureLoaded(s);
}

void Prefs::ResetForTests() { DropPrefsCache(); }

fs::path Prefs::FilePath() {
    return WithPrefs([&](PrefsState& s) { return s.file; });
}

} // namespace rw
