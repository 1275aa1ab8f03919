// The run through checkpoint gates against the clock.
#pragma once

#include "game/Base/AKAMO_Mission.hpp"

class KAMO_MissionObjective_Checkpoint : public AKAMO_Mission {
    RW_TYPE(KAMO_MissionObjective_Checkpoint, AKAMO_Mission)
};
