/*
 * Measures a checkpoint run by counting flags: gates mark themselves passed, and this objective
 * recounts them each frame. Creation lists the gates and records their poses, and enabling
 * restores both poses and flags, so the list has to be built before the first restart can re-arm
 * anything. The frame step derives progress and target from the counts and reports success to the
 * gameplay manager once none remain.
 */
#include "game/Missions/KAMO_MissionObjective_Checkpoint.hpp"

#include <algorithm>

#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Missions/KAMO_MissionObjective_CheckpointItem.hpp"
#include "game/Settings/KAMO_Settings.hpp"

RW_REGISTER(KAMO_MissionObjective_Checkpoint, t) {
    t.Field("checkpoints", &KAMO_MissionObjective_Checkpoint::checkpoints);
    t.Field("remainingCheckpoints", &KAMO_MissionObjective_Checkpoint::remainingCheckpoints);
    t.Field("totalCheckpoints", &KAMO_MissionObjective_Checkpoint::totalCheckpoints);
    t.Method("Restart", &KAMO_MissionObjective_Checkpoint::Restart);
}

KAMO_MissionObjective_Checkpoint::KAMO_MissionObjective_Checkpoint() {
    misssionStartInfo = "Pass All Checkpoints Before The Time Runs Out!";
    time = 15.0f;
    startMissionInstantly = false;
    timeLimited = true;
}

void KAMO_MissionObjective_Checkpoint::OnCreated() { Initialize(); }

void KAMO_MissionObjective_Checkpoint::ResetCounters() {
    remainingCheckpoints = 0;
    totalCheckpoints = 0;
    // The value -1 lies outside the 0 to 100 scale and so differs from 0, which means that the run
    // is on with no gate passed.
    percentage = -1.0f;
    percentageOver = 100.0f;
    currentTarget = glm::vec3(0.0f);
}

void KAMO_MissionObjective_Checkpoint::GetAllCheckpoints() {
    checkpoints.clear();
    for (KAMO_MissionObjective_CheckpointItem* item :
         object().GetComponentsInChildren<KAMO_MissionObjective_CheckpointItem>(true))
        checkpoints.emplace_back(item);
}

void KAMO_MissionObjective_Checkpoint::Initialize() {
    GetAllCheckpoints();
    // Both pose lists run parallel to checkpoints: the same index means the same gate, so
    // reordering one list alone would swap poses.
    defaultPositions.assign(checkpoints.size(), glm::vec3(0.0f));
    defaultRotations.assign(checkpoints.size(), glm::quat(1, 0, 0, 0));
    for (size_t i = 0; i < checkpoints.size(); ++i)
        if (KAMO_MissionObjective_CheckpointItem* item = checkpoints[i].Get()) {
            defaultPositions[i] = item->transform().position();
            defaultRotations[i] = item->transform().rotation();
        }
    ResetCounters();
}

void KAMO_MissionObjective_Checkpoint::Restart() {
    ResetCounters();
    for (size_t i = 0; i < checkpoints.size(); ++i) {
        KAMO_MissionObjective_CheckpointItem* item = checkpoints[i].Get();
        if (!item) continue;
        item->passed = false;
        // A gate appended by AddCheckpoint after Initialize has no recorded pose; it is re-armed
        // but stays where it stands.
        if (i < defaultPositions.size())
            item->transform().SetPositionAndRotation(defaultPositions[i], defaultRotations[i]);
    }
}

void KAMO_MissionObjective_Checkpoint::OnEnabled() {
    Restart();
    // The settings object is shared and the race objective turns this flag off, so it is turned on
    // again at each enabling.
    KAMO_Settings::Instance()->showArrowIndicator = true;
}

void KAMO_MissionObjective_Checkpoint::OnDisabled() { ResetCounters(); }

void KAMO_MissionObjective_Checkpoint::OnFrame() {
    if (!checkpoints.empty()) {
        totalCheckpoints = static_cast<int>(checkpoints.size());
        // A destroyed gate stays in the total but is not counted as remaining, so it cannot hold
        // up the run.
        remainingCheckpoints = static_cast<int>(
            std::count_if(checkpoints.begin(), checkpoints.end(), [](const auto& r) { return r && !r->passed; }));
    } else {
        totalCheckpoints = 0;
        remainingCheckpoints = 0;
    }
    if (remainingCheckpoints > 0 && totalCheckpoints > 0) {
        // With 4 gates and 1 passed, 3 remain: the ratio is 0.75, the progress 25, and the target
        // index 4 - 3 = 1, the second gate.
        const float ratio = static_cast<float>(remainingCheckpoints) / static_cast<float>(totalCheckpoints);
        percentage = 100.0f - std::min(1.0f, ratio) * 100.0f;
        // The next gate in list order; a gate that has gone missing shows no target.
        KAMO_MissionObjective_CheckpointItem* next =
            checkpoints[static_cast<size_t>(totalCheckpoints - remainingCheckpoints)].Get();
        currentTarget = next ? next->transform().position() : glm::vec3(0.0f);
    } else {
        percentage = -1.0f;
        currentTarget = glm::vec3(0.0f);
    }
    // The test on the total keeps a mission with an empty list from succeeding in its first frame.
    if (remainingCheckpoints == 0 && totalCheckpoints > 0) Completed(true);
}

void KAMO_MissionObjective_Checkpoint::Completed(bool success) {
    remainingCheckpoints = 0;
    totalCheckpoints = 0;
    if (KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance()) gm->MissionCompleted(success);
}

void KAMO_MissionObjective_Checkpoint::AddCheckpoint(KAMO_MissionObjective_CheckpointItem* item) {
    if (!item) return;
    // A gate listed twice would be counted twice in both numbers.
    if (std::any_of(checkpoints.begin(), checkpoints.end(), [&](const auto& r) { return r.Get() == item; })) return;
    checkpoints.emplace_back(item);
}

std::optional<std::vector<std::string>> KAMO_MissionObjective_Checkpoint::CheckErrors() {
    if (checkpoints.empty())
        return std::vector<std::string>{
            "Missing checkpoints gates, assign or create new checkpoints gates in the scene!"};
    return std::nullopt;
}
