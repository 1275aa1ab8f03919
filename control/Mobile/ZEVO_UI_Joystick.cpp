#include "control/Mobile/ZEVO_UI_Joystick.hpp"

#include <algorithm>

#include "control/shared/QHX_MobileCharacterController.hpp"

RW_REGISTER(ZEVO_UI_Joystick, t) {
    t.Field("backgroundSprite", &ZEVO_UI_Joystick::backgroundSprite);
    t.Field("handleSprite", &ZEVO_UI_Joystick::handleSprite);
}

void ZEVO_UI_Joystick::FindCentre() {
    if (rw::RectTransform* bg = backgroundSprite.Get()) {
        bg->Refresh();
        joystickPosition = rw::RectTransformUtility::WorldToScreenPoint(bg->transform().position());
    }
}

void ZEVO_UI_Joystick::OnStarted() { FindCentre(); }

void ZEVO_UI_Joystick::Release() {
    inputVector = glm::vec2(0.0f);
    if (rw::RectTransform* h = handleSprite.Get()) h->anchoredPosition = glm::vec2(0.0f);
}

void ZEVO_UI_Joystick::OnEnabled() { Release(); }
void ZEVO_UI_Joystick::OnDisabled() { Release(); }
void ZEVO_UI_Joystick::OnPointerUp(rw::PointerEventData&) { Release(); }

// The press itself moves nothing; the layout may have moved the disc since start.
void ZEVO_UI_Joystick::OnPointerDown(rw::PointerEventData&) { FindCentre(); }

void ZEVO_UI_Joystick::OnDrag(rw::PointerEventData& e) {
    rw::RectTransform* bg = backgroundSprite.Get();
    if (!bg) return;
    // The finger is measured in screen pixels, the handle is placed in the disc's own units.
    const float localRadius = bg->rect().width() * 0.5f;
    const float screenRadius = bg->screenRect().width() * 0.5f;
    inputVector = QHX_Joystick::VectorFor(e.position, joystickPosition, screenRadius);
    if (rw::RectTransform* h = handleSprite.Get()) h->anchoredPosition = inputVector * std::max(localRadius, 0.0f);
}
