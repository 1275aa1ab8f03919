/*
 * Keeps player data on disk: it picks a data folder, reads and replaces files under it, and holds
 * the preferences as a JSON object in memory. A preference call locks the store, loads the file on
 * first use, and after a change rewrites the whole file through a temporary file that is renamed
 * over the old one. The data folder, the temporary file names and the preferences each have
 * process-wide state with its own mutex. Where these locks nest, the order is preferences, then
 * data folder, then temporary files, and new code has to keep it.
 */
#include "Persistence.hpp"

#include "JsonText.hpp"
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
#include <set>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace rw {

namespace {

void DropPrefsCache();

struct DataDirState {
    std::mutex mutex;
    fs::path dir;          // empty: not chosen yet
    bool ensured = false;  // creation attempted for dir
};

// The state is allocated once and not freed, so code running during static destruction at exit can
// still use it.
DataDirState& DirState() {
    static DataDirState* s = new DataDirState();
    return *s;
}

// A relative XDG_DATA_HOME counts as unset. With XDG_DATA_HOME=/data the result is /data/roadwend;
// otherwise a relative HOME is made absolute first, so the folder does not move with the current
// directory.
fs::path DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] != '\0' && fs::path(xdg).is_absolute()) return fs::path(xdg) / "roadwend";
    const char* home = std::getenv("HOME");
    std::error_code ec;
    if (home != nullptr && home[0] != '\0') return fs::absolute(fs::path(home), ec) / ".local" / "share" / "roadwend";
    fs::path cwd = fs::current_path(ec);
    Log::Error("Neither XDG_DATA_HOME nor HOME is set; keeping player data in " + (cwd / "roadwend-data").string());
    return cwd / "roadwend-data";
}

std::string ErrnoText(int err) { return std::strerror(err); }

// Temporary files of writes still in progress in this process.
struct TempFiles {
    std::mutex mutex;
    std::set<std::string> inFlight;
    std::set<std::string> swept;  // folders already cleaned of leftovers
};

TempFiles& Temps() {
    static TempFiles* t = new TempFiles();
    return *t;
}

// The writer's process id of a temporary file name "<name>.tmp-<pid>-<n>"; -1 for other names.
long TempFileOwner(const std::string& name) {
    // The last marker in the name counts. For "prefs.json.tmp-4312-7" the rest is "4312-7", the
    // dash is at 4 and the result is 4312.
    const size_t at = name.rfind(".tmp-");
    if (at == std::string::npos || at == 0) return -1;
    const std::string rest = name.substr(at + 5);
    const size_t dash = rest.find('-');
    // Both numbers must be present, and the process id may have at most nine digits, so it fits
    // the conversions to long and pid_t.
    if (dash == std::string::npos || dash == 0 || dash + 1 >= rest.size() || dash > 9) return -1;
    for (size_t i = 0; i < rest.size(); ++i)
        if (i != dash && (rest[i] < '0' || rest[i] > '9')) return -1;
    return std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
}

// Signal 0 delivers nothing and just tests whether the process exists; EPERM means it exists but
// belongs to another user. Zero and negative ids are ruled out first because kill would address
// process groups with them.
bool ProcessAlive(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// Removes, once per folder and process, the temporary files that a write
// killed half-way (a crash, a power cut) left in the folder.
void SweepTemporaries(const fs::path& folder) {
    TempFiles& t = Temps();
    {
        std::lock_guard<std::mutex> lock(t.mutex);
        // The folder is marked before the scan, so a second caller returns at once, possibly while
        // the first is still scanning. The lock ends with this block because the loop below takes
        // the same non-recursive mutex.
        if (!t.swept.insert(folder.string()).second) return;
    }
    std::error_code ec;
    int removed = 0;
    const long self = static_cast<long>(::getpid());
    // The error_code forms end the loop on a missing or unreadable folder instead of throwing.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long owner = TempFileOwner(name);
        if (owner < 0) continue;
        std::error_code sec;
        // The link itself is examined, not its target, so a symbolic link with a matching name is
        // left alone.
        if (!fs::is_regular_file(it->symlink_status(sec))) continue;
        // Our own id on a file means either a write in progress here or a leftover from an earlier
        // process that had the same id. The in-flight set tells them apart, which relies on
        // WriteAtomic registering a name before it creates the file.
        if (owner == self) {
            std::lock_guard<std::mutex> lock(t.mutex);
            if (t.inFlight.count(it->path().string())) continue;
        } else if (ProcessAlive(owner)) {
            continue;  // another copy of the game is writing it now
        }
        if (fs::remove(it->path(), sec)) ++removed;
    }
    if (removed > 0)
        Log::Info("Removed " + std::to_string(removed) + " temporary file(s) left by an unfinished write in " +
                  folder.string());
}

}  // namespace

// ---- DataDir ----------------------------------------------------------------

namespace {
// True when the folder is the data folder chosen so far or lies inside it.
bool InDataFolder(const fs::path& folder) {
    DataDirState& s = DirState();
    fs::path dir;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        dir = s.dir;
    }
    // This reads the chosen folder without choosing one, so before the first DataDir::Get or Set
    // the answer is false.
    if (dir.empty() || folder.empty()) return false;
    // The comparison is on path text and does not resolve links. With /d/game as data folder,
    // /d/game/saves gives "saves" and is inside, while /d/other gives "../other" and is not.
    const fs::path rel = folder.lexically_normal().lexically_relative(dir);
    return !rel.empty() && *rel.begin() != "..";
}
}  // namespace

void DataDir::Set(fs::path dir) {
    {
        DataDirState& s = DirState();
        std::lock_guard<std::mutex> lock(s.mutex);
        // A relative folder is taken from the current directory once, here:
        // later relative file names are resolved under it and must not repeat it.
        std::error_code ec;
        // An empty argument clears the choice, and the next Get falls back to the default folder.
        s.dir = dir.empty() ? fs::path() : fs::absolute(dir, ec).lexically_normal();
        if (ec) s.dir = std::move(dir);
        s.ensured = false;
    }
    // Called after the folder lock is released: EnsureLoaded takes the folder lock while holding
    // the preferences lock, and nesting them the other way round here could deadlock.
    DropPrefsCache();
}

fs::path DataDir::Get() {
    DataDirState& s = DirState();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.dir.empty()) s.dir = DefaultDataDir();
    if (!s.ensured) {
        // Set before the attempt, so a failed creation is logged once and not retried until Set is
        // called. The path is returned even then, and later writes report their own errors.
        s.ensured = true;
        std::error_code ec;
        fs::create_directories(s.dir, ec);
        if (ec) Log::Error("Could not create the data folder " + s.dir.string() + ": " + ec.message());
        else SweepTemporaries(s.dir);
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
    // Any ".." part is refused, even in "a/../b", which would stay inside. Absolute paths have
    // already been returned unchanged.
    for (const auto& part : path) {
        if (part == "..") {
            Log::Error("File path " + path.string() + " leaves the data folder ('..' is not allowed)");
            return {};
        }
    }
    return DataDir::Get() / path;
}

// The new contents go to a temporary file in the target's own folder, which keeps the rename
// within one directory. Readers see the old file or the complete new one, and a failure before the
// rename leaves the old one in place.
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
    // The process id separates running copies and the counter separates writes within one process.
    // The first write by process 4312 to prefs.json uses "prefs.json.tmp-4312-1".
    const fs::path temp =
        target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1) + 1);
    {
        std::lock_guard<std::mutex> lock(Temps().mutex);
        Temps().inFlight.insert(temp.string());
    }
    // Unregisters the name on every return path. It refers to temp, which is declared earlier and
    // therefore outlives it.
    struct Done {
        const fs::path& temp;
        ~Done() {
            std::lock_guard<std::mutex> lock(Temps().mutex);
            Temps().inFlight.erase(temp.string());
        }
    } done{temp};
    // Only the game's own folders are swept: elsewhere a name of this form may be another program's.
    if (InDataFolder(folder)) SweepTemporaries(folder);

    auto fail = [&](const std::string& why) {
        fs::remove(temp, ec);
        Log::Error("Could not write " + target.string() + ": " + why);
        return false;
    };

    // The "x" flag makes fopen fail if the name already exists, rather than truncating that file.
    std::FILE* f = std::fopen(temp.c_str(), "wbx");
    if (f == nullptr) return fail("cannot create " + temp.string() + " (" + ErrnoText(errno) + ")");
    const size_t written = contents.empty() ? 0 : std::fwrite(contents.data(), 1, contents.size(), f);
    bool ok = written == contents.size();
    int err = ok ? 0 : errno;
    // Order matters: fflush hands the buffered bytes to the kernel, then fsync pushes them to
    // storage, and the rename follows. Each step is skipped after a failure so that err keeps the
    // first cause, but fclose runs in any case.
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
    // Best effort: the new file is already in place, so a failure here does not change the result.
    const int dfd = ::open(dirToSync.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// A missing file and a failed read both give nullopt, but a missing one is not logged.
// EnsureLoaded calls Exists afterwards to tell them apart.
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
    // fread returns 0 both at the end and on an error. After an error the part already read is
    // discarded.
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
    // Works on the link itself, so a dangling link counts as existing and deleting a link leaves
    // its target.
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

namespace {
// A free name "<file>.unreadable-<YYYYMMDD-HHMMSS>[-<n>]" beside the file.
fs::path AsideName(const fs::path& p) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = p.string() + ".unreadable-" + stamp;
    std::error_code ec;
    fs::path aside = base;
    // A second file set aside within the same second gets "-1", the next "-2". Dangling links also
    // count as taken names.
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = base + "-" + std::to_string(n);
    return aside;
}
}  // namespace

fs::path Files::SetAside(const fs::path& path) {
    const fs::path p = Resolve(path);
    if (p.empty()) return {};
    const fs::path aside = AsideName(p);
    std::error_code ec;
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

// The mutex guards all the fields. The file path and the data are meaningful once loaded is true.
struct PrefsState {
    std::mutex mutex;
    bool loaded = false;
    bool writeBlocked = false;  // an unreadable file could not be set aside: never overwrite it
    fs::path file;
    Json data = Json::object();
};

PrefsState& PState() {
    static PrefsState* s = new PrefsState();
    return *s;
}

// Discards the memory copy without saving it. The next access loads again, from whichever data
// folder is then set.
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
    // Set first, so a failed load is not repeated on every access; Reload or a change of data
    // folder starts over.
    s.loaded = true;
    s.writeBlocked = false;
    s.data = Json::object();
    s.file = DataDir::Get() / "prefs.json";
    std::optional<std::string> text = Files::Read(s.file);
    std::string why;
    if (text) {
        std::string error;
        std::optional<Json> parsed = ParseJson(*text, &error);
        if (parsed && parsed->is_object()) {
            s.data = std::move(*parsed);
            return;
        }
        why = !parsed ? "it is " + error : "it is not a JSON object";
    } else {
        if (!Files::Exists(s.file)) return;  // first run
        why = "it cannot be read";
    }
    // The bad file is moved away before any setter can write over it. If that fails, setters still
    // change the values in memory but SaveLocked refuses to write.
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

// One key per line; a value the store did not write itself (an array, an
// object) stays on its line, so a file never grows by being rewritten.
std::string PrefsText(const Json& data) {
    if (data.empty()) return "{}\n";
    std::string out = "{\n";
    bool first = true;
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        // The key is wrapped as a JSON string so that it is dumped by the same routine as the
        // values.
        out += "  " + DumpJson(Json(it.key())) + ": " + DumpJson(it.value());
    }
    out += "\n}\n";
    return out;
}

// Call with the mutex held and the file loaded, since the path is filled in by EnsureLoaded.
bool SaveLocked(PrefsState& s) {
    if (s.writeBlocked) return false;
    return Files::WriteAtomic(s.file, PrefsText(s.data));
}

// Runs f with the store locked and loaded. f must not call another Prefs method, because the mutex
// is not recursive. The result is returned by value, so nothing points into the data after the
// unlock.
template <class F>
auto WithPrefs(F f) {
    PrefsState& s = PState();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureLoaded(s);
    return f(s);
}

}  // namespace

// Each set rewrites the file at once. If the write fails, the new value stays in memory and a
// later save tries again.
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
            // The library reports unsigned numbers as integers too, so they are handled first, in
            // their full range. A stored 3000000000 is clamped to 2147483647.
            if (it->is_number_unsigned()) {
                const auto u = it->get<std::uint64_t>();
                return u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                                       : static_cast<int>(u);
            }
            const auto v = it->get<std::int64_t>();
            if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
            if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
            return static_cast<int>(v);
        }
        if (it->is_number_float()) {
            // Fractions are cut toward zero, so -2.9 reads as -2. The limits are tested before the
            // cast because converting an out-of-range double to int is undefined.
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
        // Integers are accepted as well, so a 3 stored by SetInt reads as 3.0; other types give
        // the default.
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
        // Numbers are not converted: a key stored by SetInt gives the default here. Both returns
        // build a std::string so that the lambda has a single return type.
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
        // Deleting an absent key does not touch the file.
        if (it == s.data.end()) return true;
        s.data.erase(it);
        return SaveLocked(s);
    });
}

void Prefs::DeleteAll() {
    WithPrefs([&](PrefsState& s) {
        // The file is kept and rewritten as an empty object, not removed.
        s.data = Json::object();
        return SaveLocked(s);
    });
}

// Reports whether the write succeeded, which the setters do not. It is false while writing is
// blocked.
bool Prefs::Save() {
    return WithPrefs([&](PrefsState& s) { return SaveLocked(s); });
}

void Prefs::Reload() {
    PrefsState& s = PState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // EnsureLoaded resets the other fields, including the write block. The lock spans both steps,
    // and changes that never reached the disk are lost.
    s.loaded = false;
    EnsureLoaded(s);
}

fs::path Prefs::KeepCopyAside(std::string_view reason) {
    // The return type is spelled out because the empty-braces return gives the compiler nothing to
    // deduce from.
    return WithPrefs([&](PrefsState& s) -> fs::path {
        const fs::path aside = AsideName(s.file);
        std::error_code ec;
        bool ok = false;
        // Copies the bytes on disk when the file exists, otherwise writes out the values in
        // memory. Unlike SetAside, this leaves the original where it is.
        if (fs::is_regular_file(s.file, ec)) ok = fs::copy_file(s.file, aside, ec);
        else ok = Files::WriteAtomic(aside, PrefsText(s.data));
        if (!ok) {
            Log::Error("Preferences file " + s.file.string() + ": " + std::string(reason) +
                       "; could not keep a copy as " + aside.string() + (ec ? ": " + ec.message() : std::string()));
            return {};
        }
        Log::Warning("Preferences file " + s.file.string() + ": " + std::string(reason) + "; kept a copy as " +
                     aside.string());
        return aside;
    });
}

void Prefs::ResetForTests() { DropPrefsCache(); }

// Goes through the load because the path is empty until then.
fs::path Prefs::FilePath() {
    return WithPrefs([&](PrefsState& s) { return s.file; });
}

}  // namespace rw
