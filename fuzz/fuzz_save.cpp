// The profile record read from any bytes as KAMO_SaveData.json: every value it
// keeps is in range, a file it cannot use is set aside (never lost), and the
// record it keeps reads back unchanged once written.
#include <fstream>

#include "game/Save/KAMO_SaveGameManager.hpp"
#include "fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rwfuzz::Setup();
    new rw::Engine();  // lives for the process (the scene count of the build)
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::NextInput();
    namespace fs = std::filesystem;
    const fs::path dir = rwfuzz::DataFolder();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    const fs::path file = KAMO_SaveGameManager::FilePath();
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    KAMO_SaveGameManager::saveData = std::make_unique<KAMO_SaveData>();
    KAMO_SaveGameManager::Load();
    const KAMO_SaveData& d = *KAMO_SaveGameManager::saveData;
    if (!(d.audioVolume >= 0 && d.audioVolume <= 1 && d.musicVolume >= 0 && d.musicVolume <= 1))
        rwfuzz::Violated("a volume outside 0..1");
    if (d.selectedVehicle < 0 || d.selectedScene < 0) rwfuzz::Violated("a negative index kept");
    for (int32_t v : d.ownedVehicles)
        if (v < 0) rwfuzz::Violated("a negative owned vehicle kept");
    if (d.ownedVehicles.size() > size) rwfuzz::Violated("more owned vehicles than bytes");
    // The bytes are still there: in the file, or in a file set aside next to it.
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir, ec)) files += e.is_regular_file() ? 1 : 0;
    if (size > 0 && files == 0) rwfuzz::Violated("a save file was lost");

    const std::string first = KAMO_SaveGameManager::saveData->ToJson().dump();
    KAMO_SaveGameManager::Save();
    KAMO_SaveGameManager::saveData = std::make_unique<KAMO_SaveData>();
    KAMO_SaveGameManager::Load();
    if (KAMO_SaveGameManager::saveData->ToJson().dump() != first) rwfuzz::Violated("a saved record reads back changed");
    return 0;
}
