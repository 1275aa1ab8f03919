// A still camera spot beside the road that the vehicle camera's FIXED mode
// hangs on: it turns to follow the vehicle and jumps ahead of it once the
// vehicle is too far away.
#pragma once

#include <glm/glm.hpp>

#include "vehicle/Manager/ZEVO_Singleton.hpp"

class ZEVO_CarController;

class ZEVO_FixedCamera : public ZEVO_Singleton<ZEVO_FixedCamera> {
    RW_TYPE(ZEVO_FixedCamera, ZEVO_Singleton<ZEVO_FixedCamera>)
public:
    glm::vec3 targetPosition{0.0f};  // point looked at
    float maxDistance = 50.0f;       // m at which the camera jumps to a new spot
    float distance = 0.0f;           // m to the vehicle
    float minimumFOV = 20.0f;        // degrees
    float maximumFOV = 60.0f;        // degrees
    bool canTrackNow = false;        // set by the vehicle camera's reset in FIXED

    void OnLateFrame() override;
    // Picks a new spot ahead of the vehicle.
    void ChangePosition();

private:
    ZEVO_CarController* FollowedVehicle();
};
