/*
 * Pointer events only flip the pressed flag, and OnFrame turns that flag into a value moving
 * between 0 and 1 over time.
 */
#include "control/Mobile/ZEVO_UIController.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"

RW_REGISTER(ZEVO_UIController, t) {
    t.Field("sensitivity", &ZEVO_UIController::sensitivity);
    t.Field("gravity", &ZEVO_UIController::gravity);
}

void ZEVO_UIController::OnCreated() { button = GetComponent<rw::Button>(); }

void ZEVO_UIController::OnEnabled() {
    input = 0.0f;
    isPressing = false;
}

void ZEVO_UIController::OnDisabled() {
    input = 0.0f;
    isPressing = false;
}

void ZEVO_UIController::OnFrame() {
    // A button that cannot be used drops to 0 at once, without the ramp, and forgets the press.
    if (rw::Button* b = button.Get(); b && !b->IsInteractable()) {
        isPressing = false;
        input = 0.0f;
        return;
    }
    const float dt = rw::Time::deltaTime();
    // At the default rate of 5 a 0.02 s frame adds 0.1, so full value takes 0.2 s.
    input += isPressing ? sensitivity * dt : -gravity * dt;
    input = std::clamp(input, 0.0f, 1.0f);
}

void ZEVO_UIController::OnPointerDown(rw::PointerEventData&) { isPressing = true; }
void ZEVO_UIController::OnPointerUp(rw::PointerEventData&) { isPressing = false; }
