// Settings dropdown: the engine's quality level.
#pragma once

#include "engine/ui/Widgets.hpp"
#include "vehicle/Base/ZEVO_UIComponent.hpp"

class ZEVO_UI_SetQuality : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_SetQuality, ZEVO_UIComponent)
public:
    rw::Ref<rw::Dropdown> dropdown;  // the dropdown on the same object when unset

    // Sets the quality level to the dropdown's value.
    void SetQualityLevel(rw::Dropdown* from);
    // Shows the current level without raising the dropdown's callbacks.
    void OnEnabled() override;
};
