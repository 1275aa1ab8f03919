// The run knocking over cones against the clock.
#pragma once

#include "game/Base/AKAMO_Mission.hpp"

class KAMO_MissionObjective_Trailblazer : public AKAMO_Mission {
    RW_TYPE(KAMO_MissionObjective_Trailblazer, AKAMO_Mission)
};
