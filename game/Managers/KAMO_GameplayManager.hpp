// Runs one gameplay scene: spawns the selected car with its loadout, counts
// down and gives control, keeps the game state, owns the current and the
// default mission with its time limit, completes missions with their text and
// reward, takes the police fine and turns the growth of the driving score into
// money once a second.
#pragma once

#include "engine/core/Routine.hpp"
#include "game/Base/AKAMO_Component.hpp"
#include "game/Base/KAMO_GameStates.hpp"

class AKAMO_Mission;
class KAMO_Player;
class KAMO_SpawnPoint;
class ZEVO_CarController;

class KAMO_GameplayManager : public AKAMO_Manager {
    RW_TYPE(KAMO_GameplayManager, AKAMO_Manager)
public:
    using GameState = KAMO_GameStates::GameState;

    GameState gameState = GameState::Stopped;
    GameState gameState_Old = GameState::Stopped;
    rw::Ref<KAMO_Player> player;            // the spawned car's game state
    rw::Ref<KAMO_SpawnPoint> spawnPoint;    // where the player car spawns
    int lastSelectedVehicleIndex = 0;       // the profile's selected vehicle, read on creation
    float timeLimit = -1.0f;                // s left of the mission; -1 no limit
    int countdownToStart = 3;               // s before the first start
    bool isDay = true;                      // low beams are on when false
    rw::Ref<AKAMO_Mission> currentMission;  // the mission being played (the default one when none)
    rw::Ref<AKAMO_Mission> defaultMission;  // the free-roam mission
    float oldScore = 0.0f;                  // driving score already paid as money

    // The scene's gameplay manager (cached); none when the scene has none.
    static KAMO_GameplayManager* Instance();
    // The spawned player car (also without a KAMO_Player on it).
    ZEVO_CarController* PlayerCar() const;

    // A mission other than the default one is being played.
    bool OnMission() const;
    // Runs the countdown, then starts the current mission.
    void StartMission(float countDown);
    // Ends the current mission with its result text and reward; ignored unless a mission is played.
    void MissionCompleted(bool success);
    // Extends the time limit and shows it.
    void AddTime(int seconds);
    // Pays the police fine and releases a busted player.
    void PayFineToBeFree();
    // Spawns the selected car at the spawn point with its saved loadout.
    void SpawnPlayer();
    // Low beams of every listed vehicle follow the day flag.
    void CheckIsDay();
    // Pays the growth of the driving score as money (every second).
    void SaveMoneyInterval();

    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    rw::Routine StartModeWithCountDown(float countDown);
    void KAMO_Events_OnLocalPlayerWrecked(KAMO_Player* player);
    void KAMO_Events_OnLocalPlayerBusted(KAMO_Player* player);
    void KAMO_Events_OnLocalPlayerReleased(KAMO_Player* player);
    static void SetMissionObjects(AKAMO_Mission& mission, bool starting);

    rw::Ref<ZEVO_CarController> playerCar;
    static inline rw::Ref<KAMO_GameplayManager> instance;
};
