/*
 * Registers the fields of the game layer's settings assets and hands out one cached instance of
 * each. Every Instance call goes through LoadOrDefault, which works directly on the class's own
 * static pointer: it returns the cached asset, else looks it up by name, else builds a default
 * one. ResetInstance empties that pointer, so the next Instance call does the lookup again.
 */
#include "game/Settings/KAMO_Settings.hpp"

#include "engine/core/Log.hpp"
#include "game/Settings/KAMO_PlayerVehicles.hpp"

// Each line ties a name to a member. The name is a separate string, so renaming the member does
// not rename it, and a new setting needs a line here as well as its declaration.
RW_REGISTER(KAMO_Settings, t) {
    t.Field("mainMenuSceneIndex", &KAMO_Settings::mainMenuSceneIndex);
    t.Field("defaultMoney", &KAMO_Settings::defaultMoney);
    t.Field("defaultPlayerName", &KAMO_Settings::defaultPlayerName);
    t.Field("defaultSelectedVehicleIndex", &KAMO_Settings::defaultSelectedVehicleIndex);
    t.Field("defaultAudioVolume", &KAMO_Settings::defaultAudioVolume);
    t.Field("defaultMusicVolume", &KAMO_Settings::defaultMusicVolume);
    t.Field("startEngineAtStart", &KAMO_Settings::startEngineAtStart);
    t.Field("showArrowIndicator", &KAMO_Settings::showArrowIndicator);
    t.Field("showMinimapIcons", &KAMO_Settings::showMinimapIcons);
    t.Field("showEngineSmoke", &KAMO_Settings::showEngineSmoke);
    t.Field("showHealthBar", &KAMO_Settings::showHealthBar);
    t.Field("vehicleCamera", &KAMO_Settings::vehicleCamera);
    t.Field("arrowForPlayer", &KAMO_Settings::arrowForPlayer);
    t.Field("minimapCamera", &KAMO_Settings::minimapCamera);
    t.Field("minimapIconForPlayerVehicle", &KAMO_Settings::minimapIconForPlayerVehicle);
    t.Field("minimapIconForOpponentVehicle", &KAMO_Settings::minimapIconForOpponentVehicle);
    t.Field("minimapIconForPoliceVehicle", &KAMO_Settings::minimapIconForPoliceVehicle);
    t.Field("healthBar", &KAMO_Settings::healthBar);
    t.Field("engineSmoke", &KAMO_Settings::engineSmoke);
    t.Field("mainmenuUIManager", &KAMO_Settings::mainmenuUIManager);
    t.Field("gameplayUIManager", &KAMO_Settings::gameplayUIManager);
    t.Field("marker", &KAMO_Settings::marker);
    t.Field("trailBlazerObstacle", &KAMO_Settings::trailBlazerObstacle);
    t.Field("checkpoint", &KAMO_Settings::checkpoint);
    t.Field("copVehicle", &KAMO_Settings::copVehicle);
    t.Field("pursuitVehicle", &KAMO_Settings::pursuitVehicle);
    t.Field("racerVehicle", &KAMO_Settings::racerVehicle);
    t.Field("raceFinisher", &KAMO_Settings::raceFinisher);
    t.Field("policeSiren", &KAMO_Settings::policeSiren);
    t.Field("policeSirenAudio", &KAMO_Settings::policeSirenAudio);
    t.Field("defaultMission", &KAMO_Settings::defaultMission);
}

// The list entry is not an asset itself, so it describes its fields through a static Reflect
// instead of RW_REGISTER.
void KAMO_ChangableWheels::ChangableWheels::Reflect(rw::TypeBuilder<ChangableWheels>& t) {
    t.Field("wheel", &ChangableWheels::wheel);
}
RW_REGISTER(KAMO_ChangableWheels, t) { t.Field("wheels", &KAMO_ChangableWheels::wheels); }

void KAMO_PlayerVehicles::PlayerVehicle::Reflect(rw::TypeBuilder<PlayerVehicle>& t) {
    t.Field("vehicle", &PlayerVehicle::vehicle);
    t.Field("price", &PlayerVehicle::price);
    t.Field("engineTorque", &PlayerVehicle::engineTorque);
    t.Field("handling", &PlayerVehicle::handling);
    t.Field("speed", &PlayerVehicle::speed);
    t.Field("upgradedEngineEfficiency", &PlayerVehicle::upgradedEngineEfficiency);
    t.Field("upgradedHandlingEfficiency", &PlayerVehicle::upgradedHandlingEfficiency);
    t.Field("upgradedSpeedEfficiency", &PlayerVehicle::upgradedSpeedEfficiency);
}
RW_REGISTER(KAMO_PlayerVehicles, t) { t.Field("playerVehicles", &KAMO_PlayerVehicles::playerVehicles); }

namespace {

// The named asset; when it is missing, one warning and a default asset (not
// cached, so the asset is looked for again on the next call).
template <class T>
std::shared_ptr<T> LoadOrDefault(std::shared_ptr<T>& cache, const char* name) {
    // The cache is the caller's static instance taken by reference, so the assignment below fills
    // the class's pointer for later calls.
    if (cache) return cache;
    cache = rw::Assets::Get<T>(name);
    if (cache) return cache;
    // The asset name is part of the log id, so each missing asset gets its own warning.
    rw::Log::Once(rw::LogLevel::Warning, std::string("KAMO settings asset missing: ") + name,
                  std::string("Settings asset \"") + name + "\" couldn't be loaded; using default values!");
    // There is one fallback pointer per asset type, and each miss puts a new object in it. A
    // caller that still holds an earlier default keeps it alive, but values changed on that one do
    // not show up in the next.
    static std::shared_ptr<T> fallback;
    fallback = std::make_shared<T>();
    fallback->assetName = name;
    return fallback;
}

}  // namespace

std::shared_ptr<KAMO_Settings> KAMO_Settings::Instance() { return LoadOrDefault(instance, "KAMO_Settings"); }
// Drops only this reference; code that still holds the pointer keeps its asset.
void KAMO_Settings::ResetInstance() { instance.reset(); }

std::shared_ptr<KAMO_ChangableWheels> KAMO_ChangableWheels::Instance() {
    return LoadOrDefault(instance, "KAMO_ChangableWheels");
}
void KAMO_ChangableWheels::ResetInstance() { instance.reset(); }

// Appending at the end leaves existing vehicle indices unchanged, which saved profiles rely on.
// The vector may reallocate, so references to its entries do not outlast this call.
void KAMO_PlayerVehicles::AddNewVehicle(PlayerVehicle newVehicle) { playerVehicles.push_back(std::move(newVehicle)); }

// With the asset missing this returns an empty list, not null.
std::shared_ptr<KAMO_PlayerVehicles> KAMO_PlayerVehicles::Instance() {
    return LoadOrDefault(instance, "KAMO_PlayerVehicles");
}
void KAMO_PlayerVehicles::ResetInstance() { instance.reset(); }
