// The touch driving controls: shows the controls of the chosen touch mode
// (pedal buttons, tilt, steering wheel or joystick) and turns them into the
// five values the input hub copies into the driver's record every frame.
#pragma once

#include "control/Mobile/ZEVO_UIController.hpp"
#include "control/Mobile/ZEVO_UI_Joystick.hpp"
#include "control/Mobile/ZEVO_UI_SteeringWheelController.hpp"
#include "vehicle/Base/ZEVO_GenericComponent.hpp"

class ZEVO_MobileInputs : public ZEVO_GenericComponent {
    RW_TYPE(ZEVO_MobileInputs, ZEVO_GenericComponent)
public:
    rw::Ref<rw::SceneObject> mobileCanvas;  // the touch-controls canvas
    rw::Ref<ZEVO_UIController> throttle;
    rw::Ref<ZEVO_UIController> brake;
    rw::Ref<ZEVO_UIController> left;
    rw::Ref<ZEVO_UIController> right;
    rw::Ref<ZEVO_UIController> ebrake;
    rw::Ref<ZEVO_UIController> nos;
    rw::Ref<ZEVO_UI_SteeringWheelController> steeringWheel;
    rw::Ref<ZEVO_UI_Joystick> joystick;
    float throttleInput = 0.0f;  // 0..1
    float steerInput = 0.0f;     // -1..1
    float brakeInput = 0.0f;     // 0..1
    float ebrakeInput = 0.0f;    // handbrake, 0..1
    float nosInput = 0.0f;       // 0..1

    // The cached touch controls, else the first in the scene; never created.
    static ZEVO_MobileInputs* Instance();

    // Draws the wheel and stick pictures the canvas uses.
    void OnCreated() override;
    void OnFrame() override;

private:
    static inline rw::Ref<ZEVO_MobileInputs> instance_;
};
