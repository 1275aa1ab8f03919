// A touch steering wheel: turned by dragging around its centre, it springs
// back when let go. Its input is the wheel angle over the largest angle.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Widgets.hpp"
#include "vehicle/Base/ZEVO_UIComponent.hpp"

class ZEVO_UI_SteeringWheelController : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_SteeringWheelController, ZEVO_UIComponent)
public:
    rw::Ref<rw::Image> steeringWheelTexture;            // the image on the same object
    float input = 0.0f;                                 // -1..1
    float steeringWheelAngle = 0.0f;                    // degrees, positive clockwise
    float steeringWheelMaximumsteerAngle = 270.0f;      // degrees
    float steeringWheelResetPosSpeed = 20.0f;           // x 100 degrees per second back to the centre
    float steeringWheelCenterDeadZoneRadius = 5.0f;     // screen pixels around the centre that turn nothing
    rw::Ref<rw::RectTransform> steeringWheelRect;       // the image's rectangle
    rw::Ref<rw::CanvasGroup> steeringWheelCanvasGroup;  // on the image's object
    float steeringWheelTempAngle = 0.0f;                // degrees
    float steeringWheelNewAngle = 0.0f;                 // degrees
    bool steeringWheelPressed = false;
    glm::vec2 steeringWheelCenter{0.0f};     // UI screen point
    glm::vec2 steeringWheelTouchPos{0.0f};   // UI screen point
    rw::Ref<rw::EventTrigger> eventTrigger;  // the pointer-event trigger on the same object

    // Whether the wheel is held.
    bool IsPressed() const { return steeringWheelPressed; }
    // The unsigned angle in degrees between screen up and a direction (0 for no direction).
    static float AngleFromUp(glm::vec2 direction);
    // The wheel input for an angle: angle / largest angle, two decimals, halves to even.
    static float InputForAngle(float angle, float maximumAngle);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    // Turns the wheel toward the finger, or back to the centre when free.
    void OnLateFrame() override;

    void PointerDown(const rw::PointerEventData& e);
    void Drag(const rw::PointerEventData& e);
    void Release();

private:
    void FindCentre();
};
