// What the vehicle package knows of a computer driver: a module whose presence
// in a vehicle's add-on registry marks a computer-driven vehicle. The driver
// itself (ai/ZEVO_AI) derives from it, so the package never depends on ai/.
#pragma once

#include "vehicle/Base/ZEVO_Component.hpp"

class IZEVO_AIDriver : public ZEVO_Component {
    RW_TYPE(IZEVO_AIDriver, ZEVO_Component)
public:
    IZEVO_AIDriver();
    ~IZEVO_AIDriver() override;
};
