#pragma once
// The persistent data folder, crash-safe file access within it, and the
// preference store (prefs.json).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

class DataDir {
public:
    // Uses this folder from now on (tests use a fresh temporary folder).
    // Drops the preference cache. An empty path restores the default; a
    // relative one is taken from the current directory now.
    static void Set(std::filesystem::path dir);
    // The data folder: $XDG_DATA_HOME/roadwend, else $HOME/.local/share/roadwend.
    // Created on first use; a failure to create it is logged.
    static std::filesystem::path Get();
};

class Files {
public:
    // Writes the whole file or nothing: a temporary file beside the target is
    // written, flushed and synced, then renamed over the target. Missing parent
    // folders are created. On failure the temporary file is removed, an error
    // naming the file is logged and false is returned. Temporary files that a
    // write killed half-way left behind ("<name>.tmp-<pid>-<n>") are removed on
    // the first write into a folder of the data folder and when it is first used.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view contents);
    // The file's bytes; nullopt when it is missing (silently) or unreadable (logged).
    static std::optional<std::string> Read(const std::filesystem::path& path);
    // True when the file (or folder) exists.
    static bool Exists(const std::filesystem::path& path);
    // Deletes the file; true when a file was removed (false when there was none
    // or it could not be removed, the latter logged).
    static bool Delete(const std::filesystem::path& path);
    // Absolute paths are kept; relative ones are under the data folder. A
    // relative path with a ".." component is rejected: the error is logged and
    // an empty path returned (which every operation here treats as a failure).
    static std::filesystem::path Resolve(const std::filesystem::path& path);
    // Renames an unreadable file to "<name>.unreadable-<YYYYMMDD-HHMMSS>" (with
    // "-<n>" added when taken) and returns the new path; empty on failure (logged).
    static std::filesystem::path SetAside(const std::filesystem::path& path);
};

// The preference store: integers, floats and strings by key, kept in
// "prefs.json" in the data folder. Loaded on first use; every change is
// written at once. A file that cannot be parsed is set aside, reported with a
// warning, and the store starts empty. Thread-safe.
class Prefs {
public:
    static void SetInt(std::string_view key, int value);
    // The integer (a float value is truncated); def when missing or a string.
    static int GetInt(std::string_view key, int def = 0);
    static void SetFloat(std::string_view key, float value);
    // The float (an integer value converts); def when missing or a string.
    static float GetFloat(std::string_view key, float def = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    // The string; def when missing or a number.
    static std::string GetString(std::string_view key, std::string_view def = "");
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the file now (atomically); false on failure (logged).
    static bool Save();
    // Keeps a copy of the file as it is now beside it ("prefs.json.unreadable-
    // <YYYYMMDD-HHMMSS>") when one of its values proves unusable, and warns with
    // the reason and the copy's name. Returns the copy; empty on failure (logged).
    static std::filesystem::path KeepCopyAside(std::string_view reason);
    // Drops the cache and reads the file again (a restart, for tests).
    static void Reload();
    // Drops the cache; the next access loads the file of the current data folder.
    static void ResetForTests();
    // The file the store reads and writes.
    static std::filesystem::path FilePath();
};

}  // namespace rw
