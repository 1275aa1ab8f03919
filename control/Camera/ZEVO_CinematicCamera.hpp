// The rig of the vehicle camera's CINEMATIC mode: stays 10 m ahead of the
// followed vehicle looking back at it; an animated child may drive its field
// of view (ZEVO_FOVForCinematicCamera).
#pragma once

#include <glm/glm.hpp>

#include "vehicle/Manager/ZEVO_Singleton.hpp"

class ZEVO_CinematicCamera : public ZEVO_Singleton<ZEVO_CinematicCamera> {
    RW_TYPE(ZEVO_CinematicCamera, ZEVO_Singleton<ZEVO_CinematicCamera>)
public:
    rw::Ref<rw::SceneObject> pivot;  // child "Pivot", created when missing
    glm::vec3 targetPosition{0.0f};
    float targetFOV = 60.0f;  // degrees, read by the vehicle camera in CINEMATIC

    // Creates the pivot when missing.
    void EnsurePivot();
    void OnStarted() override;
    void OnFrame() override;
};
