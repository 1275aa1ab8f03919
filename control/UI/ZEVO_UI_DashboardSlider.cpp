/*
 * Sends a gear command when the slider reaches another whole number from 0 to 3, which is cast
 * directly to the gear enumeration.
 */
#include "control/UI/ZEVO_UI_DashboardSlider.hpp"

#include "control/Inputs/ZEVO_InputManager.hpp"

RW_REGISTER(ZEVO_UI_DashboardSlider, t) {
    t.Field("slider", &ZEVO_UI_DashboardSlider::slider);
    t.Field("buttonType", &ZEVO_UI_DashboardSlider::buttonType);
}

void ZEVO_UI_DashboardSlider::OnCreated() {
    if (!slider) slider = GetComponent<rw::Slider>();
    // Starting both values equal keeps the initial position from being sent as a command.
    if (rw::Slider* s = slider.Get()) sliderValue = sliderValueOld = static_cast<int>(s->value);
}

void ZEVO_UI_DashboardSlider::OnFrame() {
    rw::Slider* s = slider.Get();
    if (!s) return;
    // The cast drops the fraction, so 2.9 still counts as 2.
    sliderValue = static_cast<int>(s->value);
    if (sliderValue != sliderValueOld && sliderValue >= 0 && sliderValue <= 3) {
        if (ZEVO_InputManager* hub = ZEVO_InputManager::Instance())
            hub->AutomaticGear(static_cast<ZEVO_Gearbox::SemiAutomaticDNRPGear>(sliderValue));
    }
    // Updated even if nothing was sent, so each move is tried once.
    sliderValueOld = sliderValue;
}
