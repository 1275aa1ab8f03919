// Speed limiter add-on: caps the speed in each gear by cutting fuel and pushes
// against the motion above the cap. Sits on a direct child of the vehicle's
// add-on registry; needs a gearbox.
#pragma once

#include <vector>

#include "vehicle/Base/ZEVO_Component.hpp"

class ZEVO_Limiter : public ZEVO_Component {
    RW_TYPE(ZEVO_Limiter, ZEVO_Component)
public:
    ZEVO_Limiter();
    ~ZEVO_Limiter() override;

    std::vector<float> limitSpeedAtGear;  // km/h cap per gear; −1 or 0 means no cap
    bool autoSet = false;                 // take the caps from the gearbox's target speeds every step
    bool limitingNow = false;             // the cap was exceeded in the last step
    bool applyDownhillForce = true;       // push against the motion above the cap
    float downhillForceStrength = 20.0f;  // N per kg of body mass

    void OnPhysicsStep() override;

    // Pushes against the motion while the body is faster than limit (km/h).
    void ApplyDownhillForce(float limit);
    // Clears the limiting flag.
    void Reload() override;
    // Authoring reset: one uncapped entry per gear; without a gearbox logs an
    // error and switches the add-on off.
    void Reset();

protected:
    void RegisterInto(ZEVO_CarController& root) override;
};
