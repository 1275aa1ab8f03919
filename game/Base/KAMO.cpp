/*
 * Keeps the player's profile and the pause state behind static calls. Profile calls go through
 * KAMO_SaveGameManager: a getter loads before it reads the shared saveData, and a setter loads,
 * changes it and saves. A new setter must make its change between Load and Save, since Load brings
 * in the stored state. Range checks run before the load, so a refused call leaves the profile as
 * it was. Pausing and resuming instead act on the engine's time scale and the audio listener, then
 * raise their event.
 */
#include "game/Base/KAMO.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/Save/KAMO_SaveGameManager.hpp"
#include "game/Settings/KAMO_PlayerVehicles.hpp"
#include "game/Settings/KAMO_Settings.hpp"

namespace {
KAMO_SaveData& Data() { return *KAMO_SaveGameManager::saveData; }

// Valid indices run from 0 to the list size less one: with three vehicles, 2 passes while 3 and -1
// fail. An entry whose vehicle is unset still counts.
bool IsVehicleIndex(int index) {
    auto list = KAMO_PlayerVehicles::Instance();
    return index >= 0 && index < static_cast<int>(list->playerVehicles.size());
}
}  // namespace

void KAMO::Load() {
    KAMO_SaveGameManager::Load();
    KAMO_SaveData& d = Data();
    // While the first-run flag is set, the five values below come from the settings on every load,
    // whatever the file holds. Once the flag is saved as false, the file's values stand.
    if (!d.firstGameplay) return;
    auto settings = KAMO_Settings::Instance();
    d.playerName = settings->defaultPlayerName;
    d.playerMoney = settings->defaultMoney;
    d.selectedVehicle = settings->defaultSelectedVehicleIndex;
    d.audioVolume = settings->defaultAudioVolume;
    d.musicVolume = settings->defaultMusicVolume;
}

void KAMO::Save() { KAMO_SaveGameManager::Save(); }

std::string KAMO::GetPlayerName() {
    Load();
    return Data().playerName;
}

void KAMO::SetPlayerName(const std::string& playerName) {
    Load();
    Data().playerName = KAMO_ValidUtf8(playerName);
    // Must be cleared before Save, or the next Load would put the default name back over the new
    // one.
    Data().firstGameplay = false;
    Save();
}

int KAMO::GetMoney() {
    Load();
    return Data().playerMoney;
}

void KAMO::ChangeMoney(int amount) {
    Load();
    Data().firstGameplay = false;
    // The flag is cleared only after Load, so a new profile's first change starts from the default
    // money: a default of 500 and an amount of 200 store 700. The sum is taken in 64 bits because
    // 32-bit signed overflow is undefined; 2147483000 plus 1000 is then clamped to 2147483647.
    const int64_t sum = static_cast<int64_t>(Data().playerMoney) + amount;
    Data().playerMoney = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    Save();
    // Raised after the save, so a handler that calls GetMoney, which loads the file again, sees
    // the new balance.
    KAMO_Events::Event_OnMoneyChanged();
}

int KAMO::GetVehicle() {
    // Makes this getter write as well as read: the unlock runs a full load and save before the
    // selection is loaded.
    UnlockVehicle(KAMO_Settings::Instance()->defaultSelectedVehicleIndex);
    Load();
    return Data().selectedVehicle;
}

void KAMO::SetVehicle(int vehicleIndex) {
    if (!IsVehicleIndex(vehicleIndex)) {
        rw::Log::Error("KAMO.SetVehicle: " + std::to_string(vehicleIndex) + " is not a vehicle index!");
        return;
    }
    Load();
    Data().selectedVehicle = vehicleIndex;
    Save();
}

void KAMO::UnlockVehicle(int vehicleIndex) {
    if (!IsVehicleIndex(vehicleIndex)) {
        rw::Log::Error("KAMO.UnlockVehicle: " + std::to_string(vehicleIndex) + " is not a vehicle index!");
        return;
    }
    Load();
    auto& owned = Data().ownedVehicles;
    // The search keeps indices unique, so unlocking a vehicle twice stores one entry.
    if (std::find(owned.begin(), owned.end(), vehicleIndex) == owned.end()) owned.push_back(vehicleIndex);
    Save();
}

// Takes any index without a range check, so an owned index that the vehicle list no longer covers
// can still be removed; one that isn't owned changes nothing.
void KAMO::LockVehicle(int vehicleIndex) {
    Load();
    auto& owned = Data().ownedVehicles;
    owned.erase(std::remove(owned.begin(), owned.end(), vehicleIndex), owned.end());
    Save();
}

void KAMO::UnlockAllVehicles() {
    auto list = KAMO_PlayerVehicles::Instance();
    // Entries with no vehicle set are skipped. Each unlock loads and saves the file by itself.
    for (size_t i = 0; i < list->playerVehicles.size(); ++i)
        if (list->playerVehicles[i].vehicle) UnlockVehicle(static_cast<int>(i));
}

void KAMO::LockAllVehicles() {
    auto list = KAMO_PlayerVehicles::Instance();
    for (size_t i = 0; i < list->playerVehicles.size(); ++i)
        if (list->playerVehicles[i].vehicle) LockVehicle(static_cast<int>(i));
}

bool KAMO::IsOwnedVehicle(int vehicleIndex) {
    Load();
    const auto& owned = Data().ownedVehicles;
    return std::find(owned.begin(), owned.end(), vehicleIndex) != owned.end();
}

void KAMO::SetScene(int sceneIndex) {
    if (sceneIndex < 0 || sceneIndex >= rw::SceneManager::sceneCountInBuildSettings()) {
        rw::Log::Error("KAMO.SetScene: " + std::to_string(sceneIndex) + " is not a scene build index!");
        return;
    }
    Load();
    Data().selectedScene = sceneIndex;
    Save();
}

int KAMO::GetScene() {
    Load();
    return Data().selectedScene;
}

void KAMO::StartGameplayScene() { rw::SceneManager::LoadScene(GetScene()); }

float KAMO::GetAudioVolume() {
    Load();
    return Data().audioVolume;
}

float KAMO::GetMusicVolume() {
    Load();
    return Data().musicVolume;
}

void KAMO::SetAudioVolume(float volume) {
    // Tested before the clamp, because std::clamp passes NaN through and it would reach the
    // listener and the file.
    if (!std::isfinite(volume)) {
        rw::Log::Error("KAMO.SetAudioVolume: the volume must be a number from 0 to 1!");
        return;
    }
    volume = std::clamp(volume, 0.0f, 1.0f);
    rw::AudioListener::volume = volume;
    Load();
    Data().audioVolume = volume;
    Save();
}

void KAMO::SetMusicVolume(float volume) {
    if (!std::isfinite(volume)) {
        rw::Log::Error("KAMO.SetMusicVolume: the volume must be a number from 0 to 1!");
        return;
    }
    Load();
    Data().musicVolume = std::clamp(volume, 0.0f, 1.0f);
    Save();
}

bool KAMO::GetShadows() {
    Load();
    return Data().shadows;
}

bool KAMO::GetImageEffects() {
    Load();
    return Data().imageEffects;
}

void KAMO::SetShadows(bool state) {
    Load();
    Data().shadows = state;
    Save();
}

void KAMO::SetImageEffects(bool state) {
    Load();
    Data().imageEffects = state;
    Save();
}

bool KAMO::IsFirstGameplay() {
    Load();
    return Data().firstGameplay;
}

void KAMO::SetFirstGameplay() { Data().firstGameplay = false; }

void KAMO::CaptureTimeScale() {
    // -1 marks "not captured yet". PauseGame must call this before it sets the scale to 0,
    // otherwise the first resume would restore 0. Later pauses keep the first captured value.
    if (defaultTimeScale == -1.0f) defaultTimeScale = rw::Time::timeScale();
}

void KAMO::PauseGame() {
    CaptureTimeScale();
    rw::Time::SetTimeScale(0.0f);
    rw::AudioListener::pause = true;
    KAMO_Events::Event_OnPaused();
}

void KAMO::ResumeGame() {
    CaptureTimeScale();
    rw::Time::SetTimeScale(defaultTimeScale);
    rw::AudioListener::pause = false;
    rw::AudioListener::volume = GetAudioVolume();
    KAMO_Events::Event_OnResumed();
}

void KAMO::RestartGame() { rw::SceneManager::LoadScene(rw::SceneManager::activeSceneIndex()); }

void KAMO::MainMenu() {
    rw::SceneManager::LoadScene(0);
    KAMO_Events::Event_OnMainMenu();
}

void KAMO::ResetGame() {
    // Both stores are erased before the scene loads again, so its startup code doesn't read the
    // old profile.
    rw::Prefs::DeleteAll();
    KAMO_SaveGameManager::Delete();
    rw::SceneManager::LoadScene(rw::SceneManager::activeSceneIndex());
}
