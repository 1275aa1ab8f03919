// A drive-in trigger volume that opens the package HUD's customization panel
// for a car with a customizer.
#pragma once

#include "vehicle/Base/ZEVO_GenericComponent.hpp"

class ZEVO_CustomizationStation : public ZEVO_GenericComponent {
    RW_TYPE(ZEVO_CustomizationStation, ZEVO_GenericComponent)
public:
    // Opens the HUD's customization panel when a customizable car enters.
    void OnVolumeEnter(rw::Collider& other) override;
};
