/*
 * Finds the scene's managers and cameras on demand, keeps them cached, and checks whether the
 * scene is set up completely. The accessors share one lookup helper, so they can be called in any
 * order. The level type decides which managers are looked up at creation and which set of checks
 * runs, gameplay or main menu. The camera and audio listener checks apply to both.
 */
#include "game/Managers/KAMO_SceneManager.hpp"

#include <cmath>

#include "control/Camera/ZEVO_Camera.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/render/Components.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/Cameras/KAMO_Camera_Orbit.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Managers/KAMO_MainMenuManager.hpp"
#include "game/UI/KAMO_UI_MainMenuManager.hpp"
#include "game/Managers/KAMO_SoundtrackManager.hpp"
#include "game/Managers/KAMO_SpawnPoint.hpp"
#include "game/UI/KAMO_UI_Manager.hpp"
#include "game/UI/KAMO_UI_Options.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"

RW_REGISTER(KAMO_SceneManager, t) { t.Field("levelType", &KAMO_SceneManager::levelType); }

namespace {
template <class T>
T* Lazy(rw::Ref<T>& cache) {
    // The cached object is used unless it is gone or waiting to be destroyed; then the scene is
    // searched and the result replaces the cache. A failed search leaves the cache empty, so each
    // later call for a missing object searches again.
    if (T* t = cache.Get(); t && !t->IsDestroyPending()) return t;
    T* found = rw::FindObjectOfType<T>();
    cache = found;
    return found;
}
}  // namespace

KAMO_GameplayManager* KAMO_SceneManager::GameplayManager() { return Lazy(gameplayManager); }
ZEVO_SceneManager* KAMO_SceneManager::ZEVOSceneManager() { return Lazy(zevoSceneManager); }
ZEVO_Camera* KAMO_SceneManager::ZEVOCamera() { return Lazy(zevoCamera); }
KAMO_MainMenuManager* KAMO_SceneManager::MainMenuManager() { return Lazy(mainmenuManager); }
KAMO_UI_MainMenuManager* KAMO_SceneManager::MainMenuUIManager() { return Lazy(mainmenuUIManager); }
KAMO_Camera_Orbit* KAMO_SceneManager::CameraOrbit() { return Lazy(orbitCamera); }
KAMO_UI_Manager* KAMO_SceneManager::KAMOUIManager() { return Lazy(gameplayUIManager); }
KAMO_SoundtrackManager* KAMO_SceneManager::SoundtrackManager() { return Lazy(soundtrackManager); }

void KAMO_SceneManager::OnCreated() {
    // The player's graphics options hold from the first frame of every scene.
    KAMO_UI_Options::ApplySavedOptions();
    // The managers of the other level type are found on first use.
    if (levelType == LevelType::Gameplay) {
        // The results are dropped on purpose: these calls only fill the caches, so the search is
        // done before the managers are first needed.
        GameplayManager();
        ZEVOSceneManager();
        ZEVOCamera();
    } else {
        MainMenuManager();
        MainMenuUIManager();
        CameraOrbit();
        ZEVOSceneManager();
        SoundtrackManager();
    }
}

// Turns an empty list into no value, so a caller can test the optional alone; a list that is
// returned holds at least one message.
std::optional<std::vector<std::string>> KAMO_SceneManager::CheckErrors() {
    std::vector<std::string> errors = CheckMisconfigurations();
    if (errors.empty()) return std::nullopt;
    return errors;
}

// Collects every problem instead of stopping at the first. A manager that is not in the scene adds
// no message of its own, and the checks on its fields are skipped.
std::vector<std::string> KAMO_SceneManager::CheckMisconfigurations() {
    std::vector<std::string> errors;
    if (levelType == LevelType::Gameplay) {
        if (KAMO_GameplayManager* gm = GameplayManager()) {
            KAMO_SpawnPoint* spawn = gm->spawnPoint.Get();
            if (!spawn) {
                errors.emplace_back("Missing 'Spawn Point' on Gameplay Manager!");
            } else if (glm::length(spawn->transform().position() - glm::vec3(0.0f, 1.5f, 15.0f)) < 0.00001f) {
                // Being within 0.00001 of (0, 1.5, 15) counts as never moved; the small tolerance
                // absorbs float rounding. A spawn point at (0, 1.5, 15.1) is 0.1 away and passes.
                errors.emplace_back("Position of the 'Spawn Point' on Gameplay Manager is default!");
            }
        }
    } else {
        KAMO_MainMenuManager* mm = MainMenuManager();
        if (mm && !mm->spawnPoint) errors.emplace_back("Missing 'Spawn Point' on KAMO_MainMenuManager!");
        if (KAMO_UI_MainMenuManager* ui = MainMenuUIManager()) {
            // One message is added per empty slot, so two empty panels give the same text twice.
            for (const auto& p : ui->panels)
                if (!p) errors.emplace_back("Missing UI Panel on MainMenu Manager!");
            if (!ui->panelTitleText) errors.emplace_back("Missing UI Text 'Panel Title Text' on MainMenu Manager!");
            if (!ui->moneyText) errors.emplace_back("Missing UI Text 'Money Text' on MainMenu Manager!");
            if (!ui->vehiclePriceText) errors.emplace_back("Missing UI Text 'Vehicle Price Text' on MainMenu Manager!");
            if (!ui->selectVehicleButton)
                errors.emplace_back("Missing UI Button 'Vehicle Select Button' on MainMenu Manager!");
            if (!ui->purchaseVehicleButton)
                errors.emplace_back("Missing UI Button 'Vehicle Purchase Button' on MainMenu Manager!");
        }
        if (KAMO_Camera_Orbit* orbit = CameraOrbit(); orbit && !orbit->target)
            errors.emplace_back("Missing 'Target' on Camera_Orbit!");
    }
    // Cameras below a ZEVO_Camera are not counted, and one other camera is allowed. A ZEVO_Camera
    // rig plus one separate camera gives a count of 1 and passes; a second separate camera gives 2
    // and is reported.
    int cameras = 0;
    for (rw::Camera* cam : rw::FindObjectsOfType<rw::Camera>(true))
        if (!cam->GetComponentInParent<ZEVO_Camera>(true)) ++cameras;
    if (cameras > 1) errors.emplace_back("Multiple cameras found in the scene, be sure to delete other cameras!");
    // Listeners have no such exception: one below a ZEVO_Camera counts as well, so two anywhere in
    // the scene are reported.
    if (rw::FindObjectsOfType<rw::AudioListener>(true).size() > 1)
        errors.emplace_back("Multiple audiolisteners found in the scene, be sure to delete other audiolisteners!");
    return errors;
}
