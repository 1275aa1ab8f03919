// Add-on that finds the hood and wheel camera points below itself.
#pragma once

#include "vehicle/Base/ZEVO_Component.hpp"

class ZEVO_HoodCamera;
class ZEVO_WheelCamera;

class ZEVO_Exterior_Cameras : public ZEVO_Component {
    RW_TYPE(ZEVO_Exterior_Cameras, ZEVO_Component)
public:
    // Cached, else the first one among the add-on's children (inactive included).
    ZEVO_HoodCamera* HoodCamera();
    ZEVO_WheelCamera* WheelCamera();

private:
    rw::Ref<ZEVO_HoodCamera> _hoodCamera;
    rw::Ref<ZEVO_WheelCamera> _wheelCamera;
};
