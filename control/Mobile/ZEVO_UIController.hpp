// A touch pedal or button: its value ramps up while a finger (or the mouse)
// holds it and back down when it is let go.
#pragma once

#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "vehicle/Base/ZEVO_UIComponent.hpp"

class ZEVO_UIController : public ZEVO_UIComponent, public rw::IPointerDownHandler, public rw::IPointerUpHandler {
    RW_TYPE(ZEVO_UIController, ZEVO_UIComponent)
public:
    rw::Ref<rw::Button> button;  // the button widget on the same object, taken on creation
    float input = 0.0f;          // 0..1
    float sensitivity = 5.0f;    // 1/s, rise while held
    float gravity = 5.0f;        // 1/s, fall once released
    bool isPressing = false;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    // Ramps the value toward held or released.
    void OnFrame() override;
    // Held from the pointer's down to its up.
    void OnPointerDown(rw::PointerEventData& e) override;
    void OnPointerUp(rw::PointerEventData& e) override;
};
