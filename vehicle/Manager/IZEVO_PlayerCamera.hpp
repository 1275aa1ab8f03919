// What the scene manager asks of the vehicle camera: follow a vehicle, let go
// of it, and step to the next mode. The camera itself (control/Camera/ZEVO_Camera)
// implements it and announces itself through ZEVO_Events.OnZEVOCameraSpawned.
#pragma once

#include "vehicle/Base/ZEVO_GenericComponent.hpp"

class ZEVO_CarController;

class IZEVO_PlayerCamera : public ZEVO_GenericComponent {
    RW_TYPE(IZEVO_PlayerCamera, ZEVO_GenericComponent)
public:
    // Follows the given vehicle from now on.
    virtual void SetTarget(ZEVO_CarController* player) = 0;
    // Stops following any vehicle.
    virtual void RemoveTarget() = 0;
    // Switches to the next enabled mode.
    virtual void ChangeCamera() = 0;
};
