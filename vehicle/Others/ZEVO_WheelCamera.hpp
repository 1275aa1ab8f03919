// Marks the wheel camera's point (low, beside a wheel).
#pragma once

#include "engine/core/Routine.hpp"
#include "vehicle/Base/ZEVO_Component.hpp"

class ZEVO_WheelCamera : public ZEVO_Component {
    RW_TYPE(ZEVO_WheelCamera, ZEVO_Component)
public:
    // Interpolation off for one physics step, then on again (when the point has a body).
    void FixShake();

private:
    rw::Routine FixShakeDelayed();
};
