// The fleeing car of a pursuit: its AI driver follows the mission's waypoint
// path, and solid hits build up its damage until it is wrecked at 100.
#pragma once

#include "game/Base/AKAMO_Vehicle.hpp"

class KAMO_MissionObjective_Pursuit_Vehicle : public AKAMO_Vehicle {
    RW_TYPE(KAMO_MissionObjective_Pursuit_Vehicle, AKAMO_Vehicle)
public:
    void OnEnabled() override;
    void OnFrame() override;
    void OnContactBegin(const rw::Contact& contact) override;
    void OnDisabled() override;
};
