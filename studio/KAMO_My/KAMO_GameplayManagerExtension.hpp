// Starts a mission chosen in the start-mission popup on the gameplay manager.
#pragma once

class AKAMO_Mission;
class KAMO_GameplayManager;

class KAMO_GameplayManagerExtension {
public:
    // Makes the mission current, moves the car to its start, switches its objects, runs its
    // countdown, shows its start text and raises the mission-changed event.
    static void EnteredMission(KAMO_GameplayManager* gameplayManager, AKAMO_Mission* mission);
};
