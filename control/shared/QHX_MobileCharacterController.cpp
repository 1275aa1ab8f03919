/*
 * Turns pointer drags into joystick vectors and publishes them through two static values. OnDrag
 * measures from the screen point that OnStarted stored, moves the handle and keeps the vector;
 * lifting the pointer, enabling and disabling set it back to zero. The controller's OnFrame then
 * copies both vectors for its readers.
 */
#include "control/shared/QHX_MobileCharacterController.hpp"

#include <algorithm>
#include <cmath>

RW_REGISTER(QHX_Joystick, t) {
    t.Field("backgroundSprite", &QHX_Joystick::backgroundSprite);
    t.Field("handleSprite", &QHX_Joystick::handleSprite);
}

RW_REGISTER(QHX_MobileCharacterController, t) {
    t.Field("mouseJoystick", &QHX_MobileCharacterController::mouseJoystick);
    t.Field("moveJoystick", &QHX_MobileCharacterController::moveJoystick);
}

glm::vec2 QHX_Joystick::VectorFor(glm::vec2 pointer, glm::vec2 centre, float radius) {
    // A collapsed disc has no direction to report: never divide by it.
    if (!(radius > 0.0f) || !std::isfinite(radius)) return glm::vec2(0.0f);
    const glm::vec2 d = pointer - centre;
    const float len = glm::length(d);
    if (!std::isfinite(len)) return glm::vec2(0.0f);
    // Past the rim the vector is cut to length 1; inside it grows evenly. With a radius of 50, an
    // offset of 25 gives 0.5 and one of 80 gives 1.
    if (len > radius) return len <= 0.00001f ? glm::vec2(0.0f) : d / len;
    return d / radius;
}

float QHX_Joystick::Radius() {
    rw::RectTransform* bg = backgroundSprite.Get();
    return bg ? bg->rect().width() * 0.5f : 0.0f;
}

void QHX_Joystick::OnStarted() {
    if (rw::RectTransform* bg = backgroundSprite.Get())
        joystickPosition = rw::RectTransformUtility::WorldToScreenPoint(bg->transform().position());
}

void QHX_Joystick::Release() {
    inputVector = glm::vec2(0.0f);
    if (rw::RectTransform* h = handleSprite.Get()) h->anchoredPosition = glm::vec2(0.0f);
}

void QHX_Joystick::OnEnabled() { Release(); }
void QHX_Joystick::OnDisabled() { Release(); }
void QHX_Joystick::OnPointerUp(rw::PointerEventData&) { Release(); }

void QHX_Joystick::OnDrag(rw::PointerEventData& e) {
    const float r = Radius();
    inputVector = VectorFor(e.position, joystickPosition, r);
    // Uses the limited vector, so the handle stays on the disc however far the finger goes.
    if (rw::RectTransform* h = handleSprite.Get()) h->anchoredPosition = inputVector * std::max(r, 0.0f);
}

void QHX_MobileCharacterController::OnFrame() {
    if (QHX_Joystick* j = mouseJoystick.Get()) mouse = j->inputVector;
    if (QHX_Joystick* j = moveJoystick.Get()) move = j->inputVector;
}
