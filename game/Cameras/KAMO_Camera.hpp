// The game layer's add-on beside the vehicle camera: owns the mission arrow
// and keeps it shown while a mission with a target is played and the car may
// be driven.
#pragma once

#include "game/Base/AKAMO_Component.hpp"

class ZEVO_Camera;
class KAMO_ArrowIndicator;

class KAMO_Camera : public AKAMO_Component {
    RW_TYPE(KAMO_Camera, AKAMO_Component)
public:
    rw::Ref<ZEVO_Camera> zevoCamera;              // the vehicle camera on the same object
    rw::Ref<KAMO_ArrowIndicator> arrowIndicator;  // the arrow made for this camera

    // The vehicle camera on the same object, found on first use.
    ZEVO_Camera* ZEVOCamera();
    // The arrow, made from the settings' template under the first camera below this object on first use.
    KAMO_ArrowIndicator* ArrowIndicator();
    // Shows, aims or hides the arrow for the current mission (one frame's step).
    void Indicator();

    void OnFrame() override;
};
