/*
 * Turns drags on a screen area into orbit input for the scene's active player camera, keeping
 * orbitHolding set until the drag ends.
 */
#include "control/UI/ZEVO_UI_Drag.hpp"

#include "control/Camera/ZEVO_Camera.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"

RW_REGISTER(ZEVO_UI_Drag, t) {}

namespace {
// Null without a scene manager, or when the active camera is unset or not a ZEVO_Camera.
ZEVO_Camera* ActiveCamera(ZEVO_UIComponent& widget) {
    ZEVO_SceneManager* scene = widget.ZEVOSceneManager();
    return scene ? dynamic_cast<ZEVO_Camera*>(scene->activePlayerCamera.Get()) : nullptr;
}
}  // namespace

void ZEVO_UI_Drag::OnDrag(rw::PointerEventData& e) {
    if (ZEVO_Camera* cam = ActiveCamera(*this)) {
        cam->OnDrag(e.delta);
        cam->orbitHolding = true;
    }
}

void ZEVO_UI_Drag::OnEndDrag(rw::PointerEventData&) {
    if (ZEVO_Camera* cam = ActiveCamera(*this)) cam->orbitHolding = false;
}
