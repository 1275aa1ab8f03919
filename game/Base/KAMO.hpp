// The game layer's static facade over the profile (every getter reads the
// save file again, every setter rewrites it), pause and resume, and scene loads.
#pragma once

#include <string>

class KAMO {
public:
    // The time scale that resumes restore; -1 until the first pause or resume captures it.
    static inline float defaultTimeScale = -1.0f;

    // Reads the save file, then overlays the settings' defaults while the profile is untouched.
    static void Load();
    // Writes the save file.
    static void Save();

    static std::string GetPlayerName();
    // Any text; bytes that are not UTF-8 are replaced. Clears the first-run flag.
    static void SetPlayerName(const std::string& playerName);
    static int GetMoney();
    // Adds the signed amount (the balance saturates at the 32-bit limits), clears the first-run flag.
    static void ChangeMoney(int amount);
    // Unlocks the default vehicle, then returns the selected vehicle index.
    static int GetVehicle();
    // Selects a vehicle; an index outside the buyable list is refused with an error.
    static void SetVehicle(int vehicleIndex);
    // Adds the index to the owned vehicles (once); an index outside the list is refused.
    static void UnlockVehicle(int vehicleIndex);
    // Removes the index from the owned vehicles.
    static void LockVehicle(int vehicleIndex);
    static void UnlockAllVehicles();
    static void LockAllVehicles();
    static bool IsOwnedVehicle(int vehicleIndex);
    // Selects the gameplay scene; an unknown build index is refused with an error.
    static void SetScene(int sceneIndex);
    static int GetScene();
    // Loads the selected gameplay scene.
    static void StartGameplayScene();
    static float GetAudioVolume();
    static float GetMusicVolume();
    // Sets the listener volume and saves it (clamped to 0..1; a non-finite value is refused).
    static void SetAudioVolume(float volume);
    // Saves the music volume (clamped to 0..1; a non-finite value is refused).
    static void SetMusicVolume(float volume);
    static bool GetShadows();
    static bool GetImageEffects();
    static void SetShadows(bool state);
    static void SetImageEffects(bool state);
    static bool IsFirstGameplay();
    // Clears the first-run flag in memory only.
    static void SetFirstGameplay();
    // Time scale 0, listener paused, OnPaused.
    static void PauseGame();
    // The captured time scale, listener unpaused at the saved volume, OnResumed.
    static void ResumeGame();
    // Loads the active scene again.
    static void RestartGame();
    // Loads build index 0, then raises OnMainMenu.
    static void MainMenu();
    // Deletes every preference and the save file, then loads the active scene again.
    static void ResetGame();

private:
    static void CaptureTimeScale();
};
