// The AI driver add-on. Its presence in a vehicle's add-on registry marks a
// computer-driven vehicle. The driving itself (waypoints, racing, following
// and chasing) arrives with the AI drivers; this is the add-on's frame.
#pragma once

#include "vehicle/Base/IZEVO_AIDriver.hpp"

class ZEVO_AI : public IZEVO_AIDriver {
    RW_TYPE(ZEVO_AI, IZEVO_AIDriver)
public:
    ZEVO_AI();
    ~ZEVO_AI() override;

    // Run by the framework on every enable and disable.
    void Reload() override;

protected:
    void RegisterInto(ZEVO_CarController& root) override;
};
