// The race against computer-driven rivals.
#pragma once

#include "game/Base/AKAMO_Mission.hpp"

class KAMO_MissionObjective_Race : public AKAMO_Mission {
    RW_TYPE(KAMO_MissionObjective_Race, AKAMO_Mission)
};
