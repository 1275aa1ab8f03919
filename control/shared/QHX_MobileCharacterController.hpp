// The on-foot touch controls: two on-screen joysticks whose vectors every
// reader shares through two static values.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Object.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"

// A pointer-drag joystick: a background disc and a handle that follows the finger.
class QHX_Joystick : public rw::Component,
                     public rw::IDragHandler,
                     public rw::IPointerUpHandler,
                     public rw::IPointerDownHandler {
    RW_TYPE(QHX_Joystick, rw::Component)
public:
    rw::Ref<rw::RectTransform> backgroundSprite;  // the disc
    rw::Ref<rw::RectTransform> handleSprite;      // the knob
    glm::vec2 inputVector{0.0f};                  // magnitude at most 1
    glm::vec2 joystickPosition{0.0f};             // UI screen point of the background's centre

    float inputHorizontal() const { return inputVector.x; }
    float inputVertical() const { return inputVector.y; }
    // The vector for a pointer at a screen point, given the centre and the radius (px); zero for a radius of 0 or less.
    static glm::vec2 VectorFor(glm::vec2 pointer, glm::vec2 centre, float radius);

    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDrag(rw::PointerEventData& e) override;
    void OnPointerUp(rw::PointerEventData& e) override;
    void OnPointerDown(rw::PointerEventData&) override {}

private:
    float Radius();
    void Release();
};

class QHX_MobileCharacterController : public rw::Component {
    RW_TYPE(QHX_MobileCharacterController, rw::Component)
public:
    rw::Ref<QHX_Joystick> mouseJoystick;  // look
    rw::Ref<QHX_Joystick> moveJoystick;   // walk
    static inline glm::vec2 mouse{0.0f};
    static inline glm::vec2 move{0.0f};
    // Copy the joysticks into the static vectors.
    void OnFrame() override;
};
