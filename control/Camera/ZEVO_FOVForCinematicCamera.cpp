/*
 * Copies FOV into the cinematic rig's targetFOV each frame, and does nothing when no rig was found
 * among the parents.
 */
#include "control/Camera/ZEVO_FOVForCinematicCamera.hpp"

RW_REGISTER(ZEVO_FOVForCinematicCamera, t) { t.Field("FOV", &ZEVO_FOVForCinematicCamera::FOV); }

void ZEVO_FOVForCinematicCamera::OnCreated() {
    cinematicCamera = object().GetComponentInParent<ZEVO_CinematicCamera>(true);
}

void ZEVO_FOVForCinematicCamera::OnFrame() {
    if (ZEVO_CinematicCamera* c = cinematicCamera.Get()) c->targetFOV = FOV;
}
