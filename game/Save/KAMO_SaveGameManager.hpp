// Keeps the profile record in memory and in "KAMO_SaveData.json" in the data
// folder (written whole and atomically on every save).
#pragma once

#include <filesystem>
#include <memory>

#include "game/Save/KAMO_SaveData.hpp"

class KAMO_SaveGameManager {
public:
    static inline std::unique_ptr<KAMO_SaveData> saveData = std::make_unique<KAMO_SaveData>();

    // The save file's path in the data folder.
    static std::filesystem::path FilePath();
    // Writes the record, pretty printed, over the whole file.
    static void Save();
    // Replaces the record by the file's; a missing, empty, unreadable or
    // invalid file leaves the record in memory as it is (an invalid one is set aside).
    static void Load();
    // A new default record; the file is deleted when it exists.
    static void Delete();
};
