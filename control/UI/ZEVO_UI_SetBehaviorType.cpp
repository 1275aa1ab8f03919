/*
 * Passes a chosen preset index to ZEVO and shows the current choice on enabling.
 */
#include "control/UI/ZEVO_UI_SetBehaviorType.hpp"

#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"

RW_REGISTER(ZEVO_UI_SetBehaviorType, t) {
    t.Field("dropdown", &ZEVO_UI_SetBehaviorType::dropdown);
    t.Method("SetBehaviorType", &ZEVO_UI_SetBehaviorType::SetBehaviorType);
}

void ZEVO_UI_SetBehaviorType::SetBehaviorType(int index) { ZEVO::SetBehavior(index); }

void ZEVO_UI_SetBehaviorType::OnEnabled() {
    if (!dropdown) dropdown = GetComponent<rw::Dropdown>();
    rw::Dropdown* d = dropdown.Get();
    ZEVO_Settings* s = ZEVOSettings();
    // The stored index counts only while overrideBehavior is on: with it off, a stored 3 still
    // shows as 0.
    if (d && s) d->SetValueWithoutNotify(s->overrideBehavior ? s->behaviorSelectedIndex : 0);
}
