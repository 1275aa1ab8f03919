// Scene tools around computer-driven cars: announcing re-enabled ones to the
// vehicle package, and making announced cars non-enterable.
#pragma once

#include "engine/core/Reflect.hpp"

class ZEVO_CarController;

// On every enable, announces a computer-driven car through ZEVO_Events.OnZEVOSpawned.
class AiCarSpawnChecker : public rw::Component {
    RW_TYPE(AiCarSpawnChecker, rw::Component)
public:
    rw::Ref<ZEVO_CarController> car;  // authored vehicle root

    void OnEnabled() override;
};

// While enabled, removes the enterable-vehicle marker of every announced vehicle.
class DriverHelper : public rw::Component {
    RW_TYPE(DriverHelper, rw::Component)
public:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void ZEVO_Events_OnZEVOSpawned(ZEVO_CarController* vehicle);
};
