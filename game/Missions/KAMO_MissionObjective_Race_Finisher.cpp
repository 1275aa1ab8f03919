/*
 * Turns trigger entries into race results. An entering collider is traced up through its parents:
 * a player ends the mission with a verdict taken at that moment, a race vehicle gets its
 * Finished() call. The verdict reads the finished flags in the race's racer list, so the order of
 * arrival decides it.
 */
#include "game/Missions/KAMO_MissionObjective_Race_Finisher.hpp"

#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Missions/KAMO_MissionObjective_Race.hpp"
#include "game/Missions/KAMO_MissionObjective_Race_Vehicle.hpp"
#include "game/Player/KAMO_Player.hpp"

RW_REGISTER(KAMO_MissionObjective_Race_Finisher, t) {
    t.Field("raceMission", &KAMO_MissionObjective_Race_Finisher::raceMission);
}

void KAMO_MissionObjective_Race_Finisher::OnCreated() {
    raceMission = GetComponentInParent<KAMO_MissionObjective_Race>(true);
}

void KAMO_MissionObjective_Race_Finisher::OnVolumeEnter(rw::Collider& other) {
    if (!other.objectPtr()) return;
    if (other.object().GetComponentInParent<KAMO_Player>(true))
        if (KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance())
            gm->MissionCompleted(CheckIfPlayerCanWinTheRace());
    if (KAMO_MissionObjective_Race_Vehicle* racer =
            other.object().GetComponentInParent<KAMO_MissionObjective_Race_Vehicle>(true))
        racer->Finished();
}

bool KAMO_MissionObjective_Race_Finisher::CheckIfPlayerCanWinTheRace() {
    KAMO_MissionObjective_Race* race = raceMission.Get();
    // Without a race the player's crossing is logged and reported as a loss.
    if (!race) {
        rw::Log::Error("raceMission variable of the " + object().name() +
                       " is not selected. Therefore, race finisher won't work. Please select the raceMission...");
        return false;
    }
    // Empty references are skipped, so a destroyed racer can't cost the win; an empty list yields
    // true.
    for (const auto& r : race->racers)
        if (AKAMO_Vehicle* racer = r.Get(); racer && racer->finished) return false;
    return true;
}
