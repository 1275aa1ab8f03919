// A touch drag stick for steering: a background disc and a handle that follows the finger.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "vehicle/Base/ZEVO_UIComponent.hpp"

class ZEVO_UI_Joystick : public ZEVO_UIComponent,
                         public rw::IDragHandler,
                         public rw::IPointerDownHandler,
                         public rw::IPointerUpHandler {
    RW_TYPE(ZEVO_UI_Joystick, ZEVO_UIComponent)
public:
    rw::Ref<rw::RectTransform> backgroundSprite;  // the disc
    rw::Ref<rw::RectTransform> handleSprite;      // the knob
    glm::vec2 inputVector{0.0f};                  // magnitude at most 1
    glm::vec2 joystickPosition{0.0f};             // UI screen point of the background's centre

    float inputHorizontal() const { return inputVector.x; }
    float inputVertical() const { return inputVector.y; }

    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
    // Points the stick at the finger.
    void OnDrag(rw::PointerEventData& e) override;
    void OnPointerDown(rw::PointerEventData& e) override;
    // Lets the stick spring back to the centre.
    void OnPointerUp(rw::PointerEventData& e) override;

private:
    void Release();
    void FindCentre();
};
