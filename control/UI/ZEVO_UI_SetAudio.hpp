// Settings dropdown: pauses (1) or resumes (0) every sound.
#pragma once

#include "engine/ui/Widgets.hpp"
#include "vehicle/Base/ZEVO_UIComponent.hpp"

class ZEVO_UI_SetAudio : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_SetAudio, ZEVO_UIComponent)
public:
    rw::Ref<rw::Dropdown> dropdown;  // the dropdown on the same object when unset

    // Pauses the global listener when the dropdown shows 1, else resumes it.
    void SetAudio(rw::Dropdown* from);
    // Shows the listener's state without raising the dropdown's callbacks.
    void OnEnabled() override;
};
