#include "game/Missions/KAMO_MissionObjective_Race_Vehicle.hpp"

#include <algorithm>

#include "ai/ZEVO_AI.hpp"
#include "ai/ZEVO_AIWaypointsContainer.hpp"
#include "engine/core/Log.hpp"
#include "game/Missions/KAMO_MissionHelpers.hpp"

RW_REGISTER(KAMO_MissionObjective_Race_Vehicle, t) {}

void KAMO_MissionObjective_Race_Vehicle::OnEnabled() {
    ZEVO_AI* driver = AI();
    if (!driver) {
        rw::Log::Error("AI component couldn't found on " + object().name() +
                       ". Be sure this racer has AI controller component.");
        SetEnabled(false);
        return;
    }
    if (!waypointPath) {
        rw::Log::Error("Waypoint path is not selected for " + object().name() +
                       ". Be sure this racer has a valid waypoint path.");
        SetEnabled(false);
        return;
    }
    driver->waypointsContainer = waypointPath.Get();
    driver->currentWaypointIndex = 0;
    GetClosestWaypoint();
    kamo_missions::ShowBarAndSmoke(*this, true);
    damage = 0.0f;
    finished = false;
}

void KAMO_MissionObjective_Race_Vehicle::OnFrame() { damage = std::clamp(damage, 0.0f, 100.0f); }

void KAMO_MissionObjective_Race_Vehicle::OnContactBegin(const rw::Contact& contact) {
    kamo_missions::ApplyContactDamage(*this, contact);
}

void KAMO_MissionObjective_Race_Vehicle::OnDisabled() { kamo_missions::ShowBarAndSmoke(*this, false); }
