#include "game/Save/KAMO_SaveGameManager.hpp"

#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"

std::filesystem::path KAMO_SaveGameManager::FilePath() { return rw::DataDir::Get() / "KAMO_SaveData.json"; }

void KAMO_SaveGameManager::Save() {
    if (!saveData) saveData = std::make_unique<KAMO_SaveData>();
    const std::string text =
        saveData->ToJson().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    rw::Files::WriteAtomic(FilePath(), text);
}

void KAMO_SaveGameManager::Load() {
    if (!saveData) saveData = std::make_unique<KAMO_SaveData>();
    const std::filesystem::path path = FilePath();
    if (!rw::Files::Exists(path)) return;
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
}

void KAMO_SaveGameManager::Delete() {
    saveData = std::make_unique<KAMO_SaveData>();
    const std::filesystem::path path = FilePath();
    if (rw::Files::Exists(path)) rw::Files::Delete(path);
}
