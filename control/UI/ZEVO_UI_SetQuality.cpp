#include "control/UI/ZEVO_UI_SetQuality.hpp"

#include "engine/render/Components.hpp"

RW_REGISTER(ZEVO_UI_SetQuality, t) {
    t.Field("dropdown", &ZEVO_UI_SetQuality::dropdown);
    t.Method("SetQualityLevel", &ZEVO_UI_SetQuality::SetQualityLevel);
}

void ZEVO_UI_SetQuality::SetQualityLevel(rw::Dropdown* from) {
    // The level applies at once, shadows and all (the engine clamps it to its levels).
    if (from) rw::QualitySettings::SetQualityLevel(from->value);
}

void ZEVO_UI_SetQuality::OnEnabled() {
    if (!dropdown) dropdown = GetComponent<rw::Dropdown>();
    if (rw::Dropdown* d = dropdown.Get()) d->SetValueWithoutNotify(rw::QualitySettings::GetQualityLevel());
}
