// The free gas station: a trigger volume that refuels every vehicle standing
// in it, free of charge. A vehicle is refuelled once per physics step however
// many of its colliders are inside.
#pragma once

#include <cstdint>
#include <vector>

#include "vehicle/Base/ZEVO_GenericComponent.hpp"

class ZEVO_CarController;

class ZEVO_GasStation : public ZEVO_GenericComponent {
    RW_TYPE(ZEVO_GasStation, ZEVO_GenericComponent)
public:
    ZEVO_GasStation();
    ~ZEVO_GasStation() override;

    float refillSpeed = 1.0f;  // l/s

    // Refuels the vehicle the collider belongs to, when it has a fuel tank and a damage module.
    void OnVolumeStay(rw::Collider& other) override;

private:
    struct Refuelled {
        rw::Ref<ZEVO_CarController> vehicle;
        float stepTime = 0.0f;  // s, physics time of its last refuel
    };
    // Vehicles refuelled so far, with the step they were last refuelled in.
    std::vector<Refuelled> refuelled_;
};
