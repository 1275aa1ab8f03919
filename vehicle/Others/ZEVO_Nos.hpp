// Nitrous add-on: multiplies the engine torque while the driver holds the
// nitrous input at speed-building throttle, from a tank that empties while used
// and refills after a pause. Sits on a direct child of the add-on registry.
#pragma once

#include "vehicle/Base/ZEVO_Component.hpp"

class ZEVO_Nos : public ZEVO_Component {
    RW_TYPE(ZEVO_Nos, ZEVO_Component)
public:
    ZEVO_Nos();
    ~ZEVO_Nos() override;

    bool nosInUse = false;          // boost active in this frame
    float torqueMultiplier = 2.5f;  // engine torque factor while boosting
    float amount = 1.0f;            // remaining boost 0..1
    float durationTime = 3.0f;      // s of boost in a full tank
    float timer = 3.0f;             // s of boost left
    float regenerateTime = 2.0f;    // s of pause before refilling
    float regenerateTimer = 1.0f;   // s since the boost was last used
    float regenerateRate = 1.0f;    // s of boost regained per second

    void OnFrame() override;

    // Runs the boost for a frame of length dt (s).
    void Boost(float dt);
    // Full tank, not in use.
    void Reload() override;

protected:
    void RegisterInto(ZEVO_CarController& root) override;
};
