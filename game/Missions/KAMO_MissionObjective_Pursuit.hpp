// The pursuit: a computer-driven car flees along a closed waypoint path and
// the player must wreck it before the time runs out. Publishes the target's
// position as the mission's target and its damage over 100 as the progress;
// succeeds when the target is wrecked. Failure comes only from the time limit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/Base/AKAMO_Mission.hpp"
#include "game/Base/IKAMO_CheckEditorError.hpp"

class AKAMO_Vehicle;
class ZEVO_AIWaypointsContainer;

class KAMO_MissionObjective_Pursuit : public AKAMO_Mission, public IKAMO_CheckEditorError {
    RW_TYPE(KAMO_MissionObjective_Pursuit, AKAMO_Mission)
public:
    // A new objective of this kind: counted down, time-limited, with its start text and limit.
    KAMO_MissionObjective_Pursuit();

    rw::Ref<AKAMO_Vehicle> pursuitVehicle;            // the fleeing car, a descendant of the mission
    rw::Ref<ZEVO_AIWaypointsContainer> waypointPath;  // the path it flees along
    glm::vec3 defaultPosition{0.0f};                  // m, its recorded start position
    glm::quat defaultRotation{1, 0, 0, 0};            // its recorded start rotation

    // Finds the fleeing car and records its start pose.
    void Initialize();
    // Puts the target back at rest on its start pose with no damage.
    void Restart();
    // The first KAMO_MissionObjective_Pursuit_Vehicle among the descendants, inactive ones included.
    void GetVehicle();
    // Authoring: makes the given vehicle the target, destroying another vehicle object below the mission.
    void SetVehicle(AKAMO_Vehicle* vehicle);
    // Reports the result to the gameplay manager.
    void Completed(bool success);
    std::optional<std::vector<std::string>> CheckErrors() override;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    void KAMO_Events_OnMissionStarted();
};
