/*
 * Passes a chosen touch mode to ZEVO and shows the current mode on enabling, using the enum's own
 * numbers as dropdown indices.
 */
#include "control/UI/ZEVO_UI_SetMobileController.hpp"

#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"

RW_REGISTER(ZEVO_UI_SetMobileController, t) {
    t.Field("dropdown", &ZEVO_UI_SetMobileController::dropdown);
    t.Method("SetMobileController", &ZEVO_UI_SetMobileController::SetMobileController);
}

void ZEVO_UI_SetMobileController::SetMobileController(int index) {
    // An authored index outside the four modes would be an invalid mode.
    if (index < 0 || index > static_cast<int>(ZEVO_Settings::MobileController::Joystick)) return;
    // The dropdown's entries must follow the enum's order, and the bound above holds only while
    // Joystick is the highest value.
    ZEVO::SetMobileController(static_cast<ZEVO_Settings::MobileController>(index));
}

void ZEVO_UI_SetMobileController::OnEnabled() {
    if (!dropdown) dropdown = GetComponent<rw::Dropdown>();
    rw::Dropdown* d = dropdown.Get();
    ZEVO_Settings* s = ZEVOSettings();
    if (d && s) d->SetValueWithoutNotify(static_cast<int>(s->mobileController));
}
