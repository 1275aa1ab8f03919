/*
 * Hands out one private copy of each settings asset, made on first request and kept until Clear.
 * Each getter takes the same lock, fetches the source asset through its Instance method and lets
 * MakeCopy clone it or build defaults.
 */
#include "vehicle/Settings/ZEVO_RuntimeSettings.hpp"

#include <mutex>
#include <string>

#include "engine/core/Log.hpp"
#include "vehicle/Settings/ZEVO_AssetReference.hpp"
#include "vehicle/Settings/ZEVO_ChangableWheels.hpp"
#include "vehicle/Settings/ZEVO_GroundMaterials.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"

namespace {

// Guards the three pointers below, not the contents of the objects they point to, which callers
// use after the lock is released.
std::mutex copiesMutex;
std::shared_ptr<ZEVO_Settings> settingsCopy;
std::shared_ptr<ZEVO_GroundMaterials> groundMaterialsCopy;
std::shared_ptr<ZEVO_ChangableWheels> changableWheelsCopy;

// The copy of the asset, or of a new asset with the defaults when it is missing.
template <class T>
std::shared_ptr<T> MakeCopy(const std::shared_ptr<T>& asset, const char* name) {
    if (asset) return ZEVO_CloneAssetAs<T>(*asset);
    rw::Log::Once(
        rw::LogLevel::Error, std::string("ZEVO_RuntimeSettings.missing.") + name,
        std::string("Settings asset \"") + name + "\" couldn't be found in the assets; using its default values!");
    // The defaults are cached like a real copy, so an asset that appears later is picked up after
    // Clear, not before.
    auto defaults = std::make_shared<T>();
    defaults->assetName = name;
    return defaults;
}

}  // namespace

std::shared_ptr<ZEVO_Settings> ZEVO_RuntimeSettings::ZEVOSettingsInstance() {
    std::lock_guard<std::mutex> lock(copiesMutex);
    if (!settingsCopy) settingsCopy = MakeCopy(ZEVO_Settings::Instance(), "ZEVO_Settings");
    return settingsCopy;
}

std::shared_ptr<ZEVO_GroundMaterials> ZEVO_RuntimeSettings::ZEVOGroundMaterialsInstance() {
    std::lock_guard<std::mutex> lock(copiesMutex);
    if (!groundMaterialsCopy) groundMaterialsCopy = MakeCopy(ZEVO_GroundMaterials::Instance(), "ZEVO_GroundMaterials");
    return groundMaterialsCopy;
}

std::shared_ptr<ZEVO_ChangableWheels> ZEVO_RuntimeSettings::ZEVOChangableWheelsInstance() {
    std::lock_guard<std::mutex> lock(copiesMutex);
    if (!changableWheelsCopy) changableWheelsCopy = MakeCopy(ZEVO_ChangableWheels::Instance(), "ZEVO_ChangableWheels");
    return changableWheelsCopy;
}

// Callers that still hold a shared pointer keep the old copy alive and see none of the changes
// made to the next one.
void ZEVO_RuntimeSettings::Clear() {
    std::lock_guard<std::mutex> lock(copiesMutex);
    settingsCopy.reset();
    groundMaterialsCopy.reset();
    changableWheelsCopy.reset();
}
