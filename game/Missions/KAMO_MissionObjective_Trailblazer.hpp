// The trailblazer (cone) run: knock over every obstacle below the mission
// before the time runs out. Publishes the share of cones hit and the next cone
// in list order as the mission's target; succeeds when no cone is left, after
// standing every cone up again. Failure comes only from the time limit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/Base/AKAMO_Mission.hpp"
#include "game/Base/IKAMO_CheckEditorError.hpp"

class KAMO_MissionObjective_TrailblazerItem;

class KAMO_MissionObjective_Trailblazer : public AKAMO_Mission, public IKAMO_CheckEditorError {
    RW_TYPE(KAMO_MissionObjective_Trailblazer, AKAMO_Mission)
public:
    // A new objective of this kind: counted down, time-limited, with its start text and limit.
    KAMO_MissionObjective_Trailblazer();

    std::vector<rw::Ref<KAMO_MissionObjective_TrailblazerItem>> obstacles;  // in list (scene) order
    std::vector<glm::vec3> defaultPositions;                                // m, each cone's recorded position
    std::vector<glm::quat> defaultRotations;                                // each cone's recorded rotation
    int remainingObstacles = 0;                                             // cones present and not hit
    int totalObstacles = 0;                                                 // entries of the list

    // Lists the cones and records their poses.
    void Initialize();
    // Resets the counters and stands every cone up, re-armed, at its recorded pose.
    void Restart();
    // Rebuilds the cone list from the descendants, inactive ones included.
    void GetAllTrailblazerObstacles();
    // Authoring: appends a cone unless it is listed already.
    void AddTrailblazerObstacle(KAMO_MissionObjective_TrailblazerItem* item);
    // Stands the cones up again and reports the result to the gameplay manager.
    void Completed(bool success);
    std::optional<std::vector<std::string>> CheckErrors() override;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    void ResetCounters();
};
