// Settings dropdown: the player vehicle's transmission (0 automatic, 1 D/N/R/P, 2 manual).
#pragma once

#include "engine/core/Event.hpp"
#include "engine/ui/Widgets.hpp"
#include "vehicle/Base/ZEVO_UIComponent.hpp"

class ZEVO_CarController;

class ZEVO_UI_SetGearbox : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_SetGearbox, ZEVO_UIComponent)
public:
    rw::Ref<ZEVO_CarController> currentCarController;  // the last announced player vehicle
    rw::Ref<rw::Dropdown> dropdown;                    // the dropdown on the same object when unset

    // Sets the player vehicle's transmission for a dropdown index (others do nothing).
    void GetGearbox(int index);
    // Shows the player vehicle's transmission without raising the dropdown's callbacks.
    void Refresh();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    rw::ScopedSubscription vehicleChanged_;
};
