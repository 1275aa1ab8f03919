// Fuel tank add-on: holds the fuel in litres, burns it by throttle and engine
// speed, and stops the engine when it runs dry. Sits on a direct child of the
// vehicle's add-on registry.
#pragma once

#include "vehicle/Base/ZEVO_Component.hpp"

class ZEVO_FuelTank : public ZEVO_Component {
    RW_TYPE(ZEVO_FuelTank, ZEVO_Component)
public:
    ZEVO_FuelTank();
    ~ZEVO_FuelTank() override;

    float fuelTankCapacity = 60.0f;         // l, current content
    float fuelTankFillAmount = 1.0f;        // content ÷ full content, 0..1, updated every frame
    bool stopEngine = true;                 // stop the engine when empty
    float fuelTankCapacityDefault = 60.0f;  // l, full content (taken from fuelTankCapacity at start)
    float baseLitersPerHour = 1.0f;         // l/h at idle
    float maxLitersPerHour = 25.0f;         // l/h at full load
    float minimalIdleThrottle = 0.05f;      // throttle assumed while the engine turns
    float currentLitersPerHour = 0.0f;      // l/h, consumption of the last frame

    void OnStarted() override;
    void OnFrame() override;

    // Fills the tank to its full content.
    void Refill();
    // Adds frame time × amountOfFuel litres (l/s), up to the full content; call every frame while refuelling.
    void Refill(float amountOfFuel);
    // Nothing to clear.
    void Reload() override;
    // Burns fuel for a frame of length dt (s).
    void Consume(float dt);

protected:
    void RegisterInto(ZEVO_CarController& root) override;
};
