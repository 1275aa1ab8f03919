// One computer-driven racer of a race: its AI driver races along the race's
// waypoint path; solid hits build up its damage (wrecked at 100, a wrecked
// racer never finishes) and the finish line takes its control away.
#pragma once

#include "game/Base/AKAMO_Vehicle.hpp"

class KAMO_MissionObjective_Race_Vehicle : public AKAMO_Vehicle {
    RW_TYPE(KAMO_MissionObjective_Race_Vehicle, AKAMO_Vehicle)
public:
    void OnEnabled() override;
    void OnFrame() override;
    void OnContactBegin(const rw::Contact& contact) override;
    void OnDisabled() override;
};
