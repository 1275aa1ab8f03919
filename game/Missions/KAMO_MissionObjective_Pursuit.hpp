// The chase of a fleeing car until it is wrecked.
#pragma once

#include "game/Base/AKAMO_Mission.hpp"

class KAMO_MissionObjective_Pursuit : public AKAMO_Mission {
    RW_TYPE(KAMO_MissionObjective_Pursuit, AKAMO_Mission)
};
