// The clutch module: decides how far the clutch is pressed and passes the
// engine's torque on scaled by its engagement.
#pragma once

#include "vehicle/Base/ZEVO_Component.hpp"
#include "vehicle/Vehicle/ZEVO_Event_Output.hpp"
#include "vehicle/Vehicle/ZEVO_Output.hpp"

class ZEVO_Clutch : public ZEVO_Component {
    RW_TYPE(ZEVO_Clutch, ZEVO_Component)
public:
    ZEVO_Clutch();
    ~ZEVO_Clutch() override;

    bool overrideClutch = false;  // held by OverrideInput
    float clutchInput = 1.0f;     // 1 fully pressed (no torque passes), 0 fully engaged
    float clutchInputRaw = 1.0f;  // before the end snapping
    float clutchInertia = 0.5f;   // 0..1, higher is slower
    bool automaticClutch = true;
    bool forceToPressClutch = false;
    bool pressClutchWhileShiftingGears = true;
    bool pressClutchWhileHandbraking = true;
    float engageRPM = 1600.0f;        // rpm; below this, throttle still slips the clutch
    float receivedTorqueAsNM = 0.0f;  // N·m from the engine this step
    float producedTorqueAsNM = 0.0f;  // N·m passed on to the gearbox
    ZEVO_Event_Output outputEvent;
    ZEVO_Output output;

    void OnPhysicsStep() override;
    void Input(float dt);
    void Output();
    void ReceiveOutput(const ZEVO_Output& payload);
    void OverrideInput(float targetInput);
    void DisableOverride();
    void Reload() override;

    // The automatic clutch's target from the driver's and the drivetrain's state.
    static float AutomaticTarget(float throttle, float speedKmh, float engineRPM, float engageRPM, float handbrake,
                                 bool shifting, bool pressWhileHandbraking, bool pressWhileShifting);

protected:
    void RegisterInto(ZEVO_CarController& root) override;
};
