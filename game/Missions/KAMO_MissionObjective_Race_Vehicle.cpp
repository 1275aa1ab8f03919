/*
 * Resets a racer when it is enabled, hands its contacts to the shared mission helpers and bounds
 * the resulting damage once per frame.
 */
#include "game/Missions/KAMO_MissionObjective_Race_Vehicle.hpp"

#include <algorithm>

#include "ai/ZEVO_AI.hpp"
#include "ai/ZEVO_AIWaypointsContainer.hpp"
#include "engine/core/Log.hpp"
#include "game/Missions/KAMO_MissionHelpers.hpp"

RW_REGISTER(KAMO_MissionObjective_Race_Vehicle, t) {}

void KAMO_MissionObjective_Race_Vehicle::OnEnabled() {
    // If the start on the path fails, damage and finished keep their earlier values.
    if (!kamo_missions::StartOnPath(*this)) return;
    damage = 0.0f;
    finished = false;
}

void KAMO_MissionObjective_Race_Vehicle::OnFrame() { damage = std::clamp(damage, 0.0f, 100.0f); }

void KAMO_MissionObjective_Race_Vehicle::OnContactBegin(const rw::Contact& contact) {
    kamo_missions::ApplyContactDamage(*this, contact);
}

void KAMO_MissionObjective_Race_Vehicle::OnDisabled() { kamo_missions::ShowBarAndSmoke(*this, false); }
