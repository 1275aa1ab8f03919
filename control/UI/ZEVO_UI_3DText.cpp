/*
 * Copies the main camera's rotation each frame, so the label stays parallel to the view.
 */
#include "control/UI/ZEVO_UI_3DText.hpp"

#include "engine/render/Components.hpp"

RW_REGISTER(ZEVO_UI_3DText, t) {}

void ZEVO_UI_3DText::OnFrame() {
    if (rw::Camera* cam = rw::Camera::main()) transform().SetRotation(cam->transform().rotation());
}
