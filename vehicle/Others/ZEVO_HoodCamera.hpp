// Marks where the hood (driver's eye) camera sits. The point may hang on a
// configurable joint with a rigid body so that it sways with the body.
#pragma once

#include "engine/core/Routine.hpp"
#include "vehicle/Base/ZEVO_Component.hpp"

class ZEVO_HoodCamera : public ZEVO_Component {
    RW_TYPE(ZEVO_HoodCamera, ZEVO_Component)
public:
    void OnCreated() override;
    void OnStarted() override;
    // Connects a joint that lost its body to the vehicle's body, or removes
    // the joint and the rigid body (with an error) when there is no vehicle.
    void CheckJoint();
    // Switches the point's body interpolation off after one physics step.
    void FixShake();

private:
    rw::Routine FixShakeDelayed();
};
