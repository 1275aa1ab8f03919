// Base of mission objectives. A mission is a scene object that is active only
// while it is played; it publishes its progress and target every frame.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

class AKAMO_Mission : public rw::Component {
    RW_TYPE(AKAMO_Mission, rw::Component)
public:
    bool startMissionInstantly = true;
    // Where the player car is moved when the mission starts (an object's pose); none keeps it where it is.
    rw::Ref<rw::SceneObject> transportToThisLocation;
    std::string misssionStartInfo = "Get Ready!";
    std::string missionCompletedInfo = "Success!";
    std::string missionFailedInfo = "Failed!";
    std::vector<rw::Ref<rw::SceneObject>> gameobjectsToEnable;   // on at the start, off at the end
    std::vector<rw::Ref<rw::SceneObject>> gameobjectsToDisable;  // off at the start, on at the end
    bool reenableMarkerAfterMission = true;
    float reenableMarkerInSeconds = 0.0f;  // s
    int countDown = 3;                     // s, before a mission that does not start instantly
    bool timeLimited = false;
    float time = 60.0f;  // s, the time limit
    bool traffic = true;
    bool rewardPlayer = true;
    int reward = 10000;             // money paid on success
    float percentage = -1.0f;       // progress for the HUD; -1 none
    float percentageOver = 100.0f;  // the progress that means complete
    glm::vec3 currentTarget{0.0f};  // world position of the current target, m; zero: none
};

// The free-roam mission.
class KAMO_MissionObjective_Free : public AKAMO_Mission {
    RW_TYPE(KAMO_MissionObjective_Free, AKAMO_Mission)
};
