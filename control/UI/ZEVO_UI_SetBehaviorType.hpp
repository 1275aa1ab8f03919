// Settings dropdown: the handling preset.
#pragma once

#include "engine/ui/Widgets.hpp"
#include "vehicle/Base/ZEVO_UIComponent.hpp"

class ZEVO_UI_SetBehaviorType : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_SetBehaviorType, ZEVO_UIComponent)
public:
    rw::Ref<rw::Dropdown> dropdown;  // the dropdown on the same object when unset

    // Selects the preset of that index.
    void SetBehaviorType(int index);
    // Shows the selected preset (0 when presets are not overridden) without raising callbacks.
    void OnEnabled() override;
};
