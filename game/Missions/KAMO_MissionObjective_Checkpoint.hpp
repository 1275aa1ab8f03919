// The checkpoint run: drive through every gate below the mission before the
// time runs out. Publishes the share of gates passed and the next gate in
// list order as the mission's target; succeeds when no gate is left. Failure
// comes only from the gameplay manager's time limit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/Base/AKAMO_Mission.hpp"
#include "game/Base/IKAMO_CheckEditorError.hpp"

class KAMO_MissionObjective_CheckpointItem;

class KAMO_MissionObjective_Checkpoint : public AKAMO_Mission, public IKAMO_CheckEditorError {
    RW_TYPE(KAMO_MissionObjective_Checkpoint, AKAMO_Mission)
public:
    // A new objective of this kind: counted down, time-limited, with its start text and limit.
    KAMO_MissionObjective_Checkpoint();

    std::vector<rw::Ref<KAMO_MissionObjective_CheckpointItem>> checkpoints;  // in passing order (scene order)
    std::vector<glm::vec3> defaultPositions;                                 // m, each gate's recorded position
    std::vector<glm::quat> defaultRotations;                                 // each gate's recorded rotation
    int remainingCheckpoints = 0;                                            // gates present and not passed
    int totalCheckpoints = 0;                                                // entries of the list

    // Lists the gates and records their poses.
    void Initialize();
    // Resets the counters and puts every gate back, re-armed, at its recorded pose.
    void Restart();
    // Rebuilds the gate list from the descendants, inactive ones included.
    void GetAllCheckpoints();
    // Authoring: appends a gate unless it is listed already.
    void AddCheckpoint(KAMO_MissionObjective_CheckpointItem* item);
    // Reports the result to the gameplay manager.
    void Completed(bool success);
    std::optional<std::vector<std::string>> CheckErrors() override;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    void ResetCounters();
};
