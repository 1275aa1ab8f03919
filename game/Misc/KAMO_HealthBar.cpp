/*
 * Shows a vehicle's remaining health on a slider and places the bar in the world each frame.
 * Missing references are searched for again every frame, so a vehicle or slider that appears later
 * is picked up.
 */
#include "game/Misc/KAMO_HealthBar.hpp"

#include <algorithm>

#include "engine/render/Components.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/Base/AKAMO_Vehicle.hpp"

RW_REGISTER(KAMO_HealthBar, t) {
    t.Field("vehicle", &KAMO_HealthBar::vehicle);
    t.Field("damageSlider", &KAMO_HealthBar::damageSlider);
    t.Field("positionOffset", &KAMO_HealthBar::positionOffset);
}

void KAMO_HealthBar::OnCreated() {
    if (!damageSlider.Get()) damageSlider = GetComponentInChildren<rw::Slider>(true);
}

void KAMO_HealthBar::OnFrame() {
    if (!vehicle.Get()) vehicle = GetComponentInParent<AKAMO_Vehicle>(true);
    if (!damageSlider.Get()) damageSlider = GetComponentInChildren<rw::Slider>(true);
    rw::Slider* slider = damageSlider.Get();
    AKAMO_Vehicle* v = vehicle.Get();
    if (v) {
        if (slider) {
            if (!slider->object().activeSelf()) slider->object().SetActive(true);
            // Damage 25 fills the slider to 0.75; damage of 100 or more empties it.
            slider->SetValueWithoutNotify(std::clamp(1.0f - v->damage / 100.0f, 0.0f, 1.0f));
        }
        // World position and rotation are both written, so the bar does not tilt with the vehicle
        // while a main camera exists.
        transform().SetPosition(v->transform().position() + positionOffset);
        if (rw::Camera* cam = rw::Camera::main()) transform().SetRotation(cam->transform().rotation());
        else transform().SetRotation(v->transform().rotation());
        return;
    }
    // Without a vehicle the bar is emptied and hidden once; the active check skips later frames.
    if (slider && slider->object().activeSelf()) {
        slider->SetValueWithoutNotify(0.0f);
        slider->object().SetActive(false);
    }
}
