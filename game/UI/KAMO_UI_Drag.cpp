/*
 * Sums scaled pointer movement: a delta of (50, 10) adds 1.0 to x and takes 0.2 from y.
 */
#include "game/UI/KAMO_UI_Drag.hpp"

RW_REGISTER(KAMO_UI_Drag, t) {}

void KAMO_UI_Drag::OnDrag(rw::PointerEventData& e) {
    dragInput.x += e.delta.x * 0.02f;
    dragInput.y -= e.delta.y * 0.02f;
}

void KAMO_UI_Drag::ResetInputs() { dragInput = glm::vec2(0.0f); }

// The sum is static, so switching one surface on or off clears it for all.
void KAMO_UI_Drag::OnEnabled() { ResetInputs(); }
void KAMO_UI_Drag::OnDisabled() { ResetInputs(); }
