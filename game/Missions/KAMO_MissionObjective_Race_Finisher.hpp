// A race's finish line: a box trigger below the race. The player's car
// reaching it ends the race, won when no racer has finished before; a racer
// reaching it finishes and stops.
#pragma once

#include "game/Base/AKAMO_Component.hpp"

class KAMO_MissionObjective_Race;

class KAMO_MissionObjective_Race_Finisher : public AKAMO_Component {
    RW_TYPE(KAMO_MissionObjective_Race_Finisher, AKAMO_Component)
public:
    rw::Ref<KAMO_MissionObjective_Race> raceMission;  // the race among the parents, found on creation

    // True when no racer of the race has finished yet (false without a race).
    bool CheckIfPlayerCanWinTheRace();

    void OnCreated() override;
    void OnVolumeEnter(rw::Collider& other) override;
};
