// Marks a position and rotation to which a mission moves the player's car
// when it starts (the mission's transportToThisLocation).
#pragma once

#include "game/Base/AKAMO_Component.hpp"

class KAMO_MissionObjectivePosition : public AKAMO_Component {
    RW_TYPE(KAMO_MissionObjectivePosition, AKAMO_Component)
};
