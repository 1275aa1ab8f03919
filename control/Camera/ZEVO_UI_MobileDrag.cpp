/*
 * Passes drag distances on to the showroom camera found at creation, and drops them when there is
 * none.
 */
#include "control/Camera/ZEVO_UI_MobileDrag.hpp"

#include "engine/core/Engine.hpp"

RW_REGISTER(ZEVO_UI_MobileDrag, t) {}

void ZEVO_UI_MobileDrag::OnCreated() { showroomCamera = rw::FindObjectOfType<ZEVO_ShowroomCamera>(true); }

void ZEVO_UI_MobileDrag::OnDrag(glm::vec2 delta) {
    if (ZEVO_ShowroomCamera* c = showroomCamera.Get()) c->OnDrag(delta);
}
