// The registries of the scene's mission objectives and of the positions to
// which missions move the player's car; both also make new entries at
// authoring time.
#pragma once

#include <vector>

#include "game/Base/AKAMO_Component.hpp"
#include "game/Base/KAMO_GameStates.hpp"

class AKAMO_Mission;
class KAMO_MissionObjectivePosition;

class KAMO_MissionObjectiveManager : public AKAMO_Manager {
    RW_TYPE(KAMO_MissionObjectiveManager, AKAMO_Manager)
public:
    std::vector<rw::Ref<AKAMO_Mission>> allMissions;  // the missions below the manager's object

    // The scene's objective manager (cached); none when the scene has none.
    static KAMO_MissionObjectiveManager* Instance();

    std::vector<AKAMO_Mission*> GetAllMissions() const;
    // Switches every listed mission's object off.
    void DeactivateAllMissions();
    // Makes "KAMO_Mission_<mode>" below the manager with that mode's objective (authoring); none when
    // the objective type is not part of the game.
    AKAMO_Mission* CreateNewMissionObjective(KAMO_GameModes::Mode gameMode);
    // Appends a mission (authoring).
    void AddNewMission(AKAMO_Mission* newMission);

    void OnCreated() override;

private:
    static inline rw::Ref<KAMO_MissionObjectiveManager> instance;
};

class KAMO_MissionObjectivePositionsManager : public AKAMO_Manager {
    RW_TYPE(KAMO_MissionObjectivePositionsManager, AKAMO_Manager)
public:
    std::vector<rw::Ref<KAMO_MissionObjectivePosition>> allPositions;  // the positions below the manager's object

    // The scene's positions manager (cached); none when the scene has none.
    static KAMO_MissionObjectivePositionsManager* Instance();

    std::vector<KAMO_MissionObjectivePosition*> GetAllPositions() const;
    // Makes "KAMO_MissionPosition_" below the manager (authoring).
    KAMO_MissionObjectivePosition* CreateNewPosition();
    // Appends a position (authoring).
    void AddNewPosition(KAMO_MissionObjectivePosition* newPosition);

    void OnCreated() override;

private:
    static inline rw::Ref<KAMO_MissionObjectivePositionsManager> instance;
};
