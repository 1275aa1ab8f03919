#include "game/Save/KAMO_SaveGameManager.hpp"

#include <sys/stat.h>

#include <optional>

#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"

namespace {
// A file's inode, size and change times.
struct FileStamp {
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const FileStamp& o) const {
        return inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};
std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileStamp{st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}
// File times tick coarsely: a file changed within the last moment could change again
// under the same stamp, so only a file left alone for a while is trusted to its stamp.
bool Settled(const FileStamp& s) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const auto ms = [](const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000; };
    constexpr int64_t kSettleMs = 200;  // ms
    return ms(s.modified) + kSettleMs < ms(now) && ms(s.changed) + kSettleMs < ms(now);
}
// The record as last read from the file, with the file's stamp: the game's screens read
// the profile every frame, and an unchanged file is not read and parsed again.
struct ReadCache {
    std::filesystem::path path;
    FileStamp stamp;
    KAMO_SaveData record;
    bool valid = false;
};
ReadCache& Cache() {
    static ReadCache cache;
    return cache;
}
}  // namespace

std::filesystem::path KAMO_SaveGameManager::FilePath() { return rw::DataDir::Get() / "KAMO_SaveData.json"; }

void KAMO_SaveGameManager::Save() {
    if (!saveData) saveData = std::make_unique<KAMO_SaveData>();
    const std::string text =
        saveData->ToJson().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    Cache().valid = false;
    rw::Files::WriteAtomic(FilePath(), text);
}

void KAMO_SaveGameManager::Load() {
    if (!saveData) saveData = std::make_unique<KAMO_SaveData>();
    const std::filesystem::path path = FilePath();
    if (!rw::Files::Exists(path)) return;
    ReadCache& cache = Cache();
    const std::optional<FileStamp> stamp = StampOf(path);
    if (stamp && cache.valid && cache.path == path && cache.stamp == *stamp) {
        *saveData = cache.record;
        return;
    }
    cache.valid = false;
    const std::optional<std::string> text = rw::Files::Read(path);
    if (!text || text->empty()) return;  // unreadable (logged by the read) or empty: keep the record
    std::string why;
    const std::optional<nlohmann::json> j = rw::ParseJson(KAMO_ValidUtf8(*text), &why);
    if (!j || !j->is_object()) {
        const std::filesystem::path aside = rw::Files::SetAside(path);
        rw::Log::Warning(path.string() + ": not a JSON object" + (j ? std::string() : " (" + why + ")") +
                         "; the profile in memory is kept" +
                         (aside.empty() ? std::string() : " and the file was moved to " + aside.string()));
        return;
    }
    *saveData = KAMO_SaveData::FromJson(*j);
    if (stamp && Settled(*stamp)) cache = ReadCache{path, *stamp, *saveData, true};
}

void KAMO_SaveGameManager::Delete() {
    Cache().valid = false;
    saveData = std::make_unique<KAMO_SaveData>();
    const std::filesystem::path path = FilePath();
    if (rw::Files::Exists(path)) rw::Files::Delete(path);
}
