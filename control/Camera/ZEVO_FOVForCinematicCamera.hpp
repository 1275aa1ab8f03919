#pragma once

#include "control/Camera/ZEVO_CinematicCamera.hpp"

// On an animated child of the cinematic rig: writes `FOV` into the rig's
// `targetFOV` every frame.
class ZEVO_FOVForCinematicCamera : public rw::Component {
    RW_TYPE(ZEVO_FOVForCinematicCamera, rw::Component)
public:
    rw::Ref<ZEVO_CinematicCamera> cinematicCamera;  // in the parents, found on creation
    float FOV = 30.0f;                              // degrees

    void OnCreated() override;
    void OnFrame() override;
};
