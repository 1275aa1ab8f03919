// The game layer's settings asset "KAMO_Settings": profile defaults, feature
// switches and the templates the game layer builds.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Assets.hpp"
#include "vehicle/Settings/ZEVO_AssetReference.hpp"

class KAMO_Settings : public rw::Asset {
    RW_TYPE(KAMO_Settings, rw::Asset)
public:
    int mainMenuSceneIndex = 0;
    int defaultMoney = 10000;
    std::string defaultPlayerName = "New Player";
    int defaultSelectedVehicleIndex = 0;
    float defaultAudioVolume = 1.0f;   // 0..1
    float defaultMusicVolume = 0.65f;  // 0..1
    bool startEngineAtStart = true;
    bool showArrowIndicator = true;
    bool showMinimapIcons = true;
    bool showEngineSmoke = true;
    bool showHealthBar = true;

    // Templates (asset names in the file; none when empty).
    std::shared_ptr<rw::ObjectTemplate> vehicleCamera;
    std::shared_ptr<rw::ObjectTemplate> arrowForPlayer;
    std::shared_ptr<rw::ObjectTemplate> minimapCamera;
    std::shared_ptr<rw::ObjectTemplate> minimapIconForPlayerVehicle;
    std::shared_ptr<rw::ObjectTemplate> minimapIconForOpponentVehicle;
    std::shared_ptr<rw::ObjectTemplate> minimapIconForPoliceVehicle;
    std::shared_ptr<rw::ObjectTemplate> healthBar;
    std::shared_ptr<rw::ObjectTemplate> engineSmoke;
    std::shared_ptr<rw::ObjectTemplate> mainmenuUIManager;
    std::shared_ptr<rw::ObjectTemplate> gameplayUIManager;
    std::shared_ptr<rw::ObjectTemplate> marker;
    std::shared_ptr<rw::ObjectTemplate> trailBlazerObstacle;
    std::shared_ptr<rw::ObjectTemplate> checkpoint;
    std::shared_ptr<rw::ObjectTemplate> copVehicle;
    std::shared_ptr<rw::ObjectTemplate> pursuitVehicle;
    std::shared_ptr<rw::ObjectTemplate> racerVehicle;
    std::shared_ptr<rw::ObjectTemplate> raceFinisher;
    std::shared_ptr<rw::ObjectTemplate> policeSiren;
    std::string policeSirenAudio;  // audio clip asset name
    // The free-roam mission (a template whose root carries an AKAMO_Mission).
    std::shared_ptr<rw::ObjectTemplate> defaultMission;

    // The cached asset; a missing one is logged once and a default asset stands in.
    static std::shared_ptr<KAMO_Settings> Instance();
    // Forgets the cache (tests).
    static void ResetInstance();

private:
    static inline std::shared_ptr<KAMO_Settings> instance;
};

// The catalogue of wheel templates of the game layer ("KAMO_ChangableWheels"); nothing in the game reads it.
class KAMO_ChangableWheels : public rw::Asset {
    RW_TYPE(KAMO_ChangableWheels, rw::Asset)
public:
    struct ChangableWheels {
        std::shared_ptr<rw::ObjectTemplate> wheel;
        static void Reflect(rw::TypeBuilder<ChangableWheels>& t);
    };
    std::vector<ChangableWheels> wheels;

    // The cached asset; a missing one is logged once and a default asset stands in.
    static std::shared_ptr<KAMO_ChangableWheels> Instance();
    static void ResetInstance();

private:
    static inline std::shared_ptr<KAMO_ChangableWheels> instance;
};
