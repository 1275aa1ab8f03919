/*
 * Lets the gameplay player's car pass the gate once, then ignores further entries until the flag
 * is cleared by enabling, by Restart or by the objective, which writes the flag directly.
 */
#include "game/Missions/KAMO_MissionObjective_CheckpointItem.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/physics/Physics.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Missions/KAMO_MissionHelpers.hpp"

RW_REGISTER(KAMO_MissionObjective_CheckpointItem, t) {
    t.Field("passClip", &KAMO_MissionObjective_CheckpointItem::passClip);
    t.Field("passed", &KAMO_MissionObjective_CheckpointItem::passed);
    t.Field("addSecondsOnPass", &KAMO_MissionObjective_CheckpointItem::addSecondsOnPass);
    t.Field("addSeconds", &KAMO_MissionObjective_CheckpointItem::addSeconds);
    t.Method("Passed", &KAMO_MissionObjective_CheckpointItem::Passed);
    t.Method("Restart", &KAMO_MissionObjective_CheckpointItem::Restart);
}

void KAMO_MissionObjective_CheckpointItem::OnEnabled() { passed = false; }

void KAMO_MissionObjective_CheckpointItem::Restart() { passed = false; }

void KAMO_MissionObjective_CheckpointItem::OnVolumeEnter(rw::Collider& other) {
    // Several colliders of one car can enter the volume; only the first may play the sound and add
    // time.
    if (passed) return;
    if (!kamo_missions::GameplayPlayerOf(other)) return;
    Passed();
}

void KAMO_MissionObjective_CheckpointItem::Passed() {
    passed = true;
    kamo_missions::PlayOnce(object(), passClip);
    // The flag is already set here, so the gate counts as passed even without a gameplay manager
    // to take the seconds.
    if (addSecondsOnPass)
        if (KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance()) gm->AddTime(addSeconds);
}
