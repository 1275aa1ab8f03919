// The game layer's static events: money, main-menu vehicle, game state,
// mission and player changes, quality and audio, pause, resume and the main
// menu. Each raiser invokes the handlers in subscription order, then writes
// its fixed line to the log (also when nothing is subscribed).
#pragma once

#include <functional>

#include "engine/core/Event.hpp"
#include "game/Base/KAMO_GameStates.hpp"

class KAMO_Player;

class KAMO_Events {
public:
    // Handler types (subscribe a handler of this shape to the event below).
    using onMoneyChanged = std::function<void()>;
    using onVehicleChangedMM = std::function<void()>;
    using onGameStateChanged = std::function<void(KAMO_GameStates::GameState)>;
    using onMissionStarted = std::function<void()>;
    using onMissionCountdownStarted = std::function<void()>;
    using onMissionChanged = std::function<void()>;
    using onMissionCompleted = std::function<void()>;
    using onPlayerSpawned = std::function<void(KAMO_Player*)>;
    using onPlayerDied = std::function<void(KAMO_Player*)>;
    using onPlayerBusted = std::function<void(KAMO_Player*)>;
    using onPlayerReleased = std::function<void(KAMO_Player*)>;
    using onCollision = std::function<void(float)>;
    using onQualityChanged = std::function<void()>;
    using onAudioChanged = std::function<void()>;
    using onPaused = std::function<void()>;
    using onResumed = std::function<void()>;
    using onMainMenu = std::function<void()>;

    static inline rw::Event<> OnMoneyChanged;
    static inline rw::Event<> OnVehicleChangedMM;
    static inline rw::Event<KAMO_GameStates::GameState> OnGameStateChanged;
    static inline rw::Event<> OnMissionStarted;
    static inline rw::Event<> OnMissionCountdownStarted;
    static inline rw::Event<> OnMissionChanged;
    static inline rw::Event<> OnMissionCompleted;
    static inline rw::Event<KAMO_Player*> OnLocalPlayerSpawned;
    static inline rw::Event<KAMO_Player*> OnLocalPlayerWrecked;
    static inline rw::Event<KAMO_Player*> OnLocalPlayerBusted;
    static inline rw::Event<KAMO_Player*> OnLocalPlayerReleased;
    static inline rw::Event<float> OnCollision;
    static inline rw::Event<> OnQualityChanged;
    static inline rw::Event<> OnAudioChanged;
    static inline rw::Event<> OnPaused;
    static inline rw::Event<> OnResumed;
    static inline rw::Event<> OnMainMenu;

    // "Player money changed."
    static void Event_OnMoneyChanged();
    // "Player vehicle changed in the main menu."
    static void Event_OnVehicleChangedMM();
    // "Game state has been changed to: <state>."
    static void Event_GameStateChanged(KAMO_GameStates::GameState gameState);
    // "Mission has been started."
    static void Event_OnMissionStarted();
    // "Mission has been countdowned."
    static void Event_OnMissionCountdownStarted();
    // "Mission has been changed."
    static void Event_OnMissionChanged();
    // "Mission has been completed."
    static void Event_OnMissionCompleted();
    // "Player named <name> spawned."
    static void Event_OnLocalPlayerSpawned(KAMO_Player* player);
    // "Player named <name> wrecked."
    static void Event_OnLocalPlayerWrecked(KAMO_Player* player);
    // "Player named <name> busted."
    static void Event_OnLocalPlayerBusted(KAMO_Player* player);
    // "Player named <name> released."
    static void Event_OnLocalPlayerReleased(KAMO_Player* player);
    // "Player collided."
    static void Event_OnCollision(float impulse);
    // "Quality has been changed."
    static void Event_OnQualityChanged();
    // "Audio has been changed."
    static void Event_OnAudioChanged();
    // "Paused the game."
    static void Event_OnPaused();
    // "Resumed the game."
    static void Event_OnResumed();
    // "Returned to the main menu."
    static void Event_OnMainMenu();
};
