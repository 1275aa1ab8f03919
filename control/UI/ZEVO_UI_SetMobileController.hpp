// Settings dropdown: the touch-control mode (touch screen, tilt, steering wheel, joystick).
#pragma once

#include "engine/ui/Widgets.hpp"
#include "vehicle/Base/ZEVO_UIComponent.hpp"

class ZEVO_UI_SetMobileController : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_SetMobileController, ZEVO_UIComponent)
public:
    rw::Ref<rw::Dropdown> dropdown;  // the dropdown on the same object when unset

    // Switches to the touch mode of that index (an index outside the modes does nothing).
    void SetMobileController(int index);
    // Shows the current mode without raising the dropdown's callbacks.
    void OnEnabled() override;
};
