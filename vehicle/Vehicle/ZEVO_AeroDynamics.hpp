// The vehicle's aerodynamics: places the centre of mass, presses the car down
// with speed, applies air and rolling resistance, can suspend the body's
// linear damping under throttle, and puts an upside-down car back on its wheels.
#pragma once

#include "vehicle/Base/ZEVO_Component.hpp"

class ZEVO_AeroDynamics : public ZEVO_Component {
    RW_TYPE(ZEVO_AeroDynamics, ZEVO_Component)
public:
    ZEVO_AeroDynamics();
    ~ZEVO_AeroDynamics() override;

    rw::Ref<rw::SceneObject> com;                  // centre-of-mass marker, cache behind COM()
    float downForce = 10.0f;                       // N per (m/s)² / 0.15, spread over the wheels
    float airResistance = 10.0f;                   // N per m/s at low speed, scaled down toward 80 m/s
    float wheelResistance = 10.0f;                 // rolling resistance, 50 N per unit without throttle
    bool ignoreRigidbodyDragOnAccelerate = false;  // scale the body's linear damping by (1 − throttle)
    bool dynamicCOM = false;                       // copy the marker to the body's centre of mass every step
    bool autoReset = true;                         // put an upside-down car back on its wheels
    float autoResetTime = 3.0f;                    // s
    float autoResetTimer = 0.0f;                   // s
    float defaultDrag = -1.0f;                     // 1/s, the body's linear damping (−1 = not captured yet)

    // The centre-of-mass marker: cached, else the child "COM", else a new child
    // "COM" placed by RecalculateCOM().
    rw::Transform* COM();
    void COM(rw::Transform* value);
    // Places the marker 30 % of the vehicle's render-bounds height above their bottom.
    void RecalculateCOM();
    // Clears the upside-down timer.
    void Reload() override;

    void OnStarted() override;
    void OnPhysicsStep() override;

    // Air resistance along the motion (N) at a forward speed (m/s).
    static float AirResistanceForce(float forwardSpeed, float airResistance);
    // Rolling resistance against the motion (N) at a forward speed (m/s) and read-back throttle.
    static float RollingResistanceForce(float forwardSpeed, float wheelResistance, float throttle);
    // Runs the upside-down check for one step of length dt.
    void CheckUpsideDown(float dt);

private:
    void ApplyCOM();

protected:
    void RegisterInto(ZEVO_CarController& root) override;
};
