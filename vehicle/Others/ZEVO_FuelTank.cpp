/*
 * Burns fuel each frame while the engine runs, at a rate between the base and maximum litres per
 * hour set by throttle and engine speed. The content found at start becomes the full level, which
 * the fill fraction and both refills are measured against. An empty tank can clear the engine's
 * running flag.
 */
#include "vehicle/Others/ZEVO_FuelTank.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"

using rw::Mathf;

RW_REGISTER(ZEVO_FuelTank, t) {
    t.Field("fuelTankCapacity", &ZEVO_FuelTank::fuelTankCapacity);
    t.Field("stopEngine", &ZEVO_FuelTank::stopEngine);
    t.Field("baseLitersPerHour", &ZEVO_FuelTank::baseLitersPerHour);
    t.Field("maxLitersPerHour", &ZEVO_FuelTank::maxLitersPerHour);
    t.Field("minimalIdleThrottle", &ZEVO_FuelTank::minimalIdleThrottle);
}

ZEVO_FuelTank::ZEVO_FuelTank() = default;
ZEVO_FuelTank::~ZEVO_FuelTank() = default;

void ZEVO_FuelTank::OnStarted() {
    ZEVO_Component::OnStarted();
    // A tank authored with 40 litres therefore counts as full at 40, and no refill goes beyond
    // that.
    fuelTankCapacityDefault = fuelTankCapacity;
}

void ZEVO_FuelTank::OnFrame() { Consume(rw::Time::deltaTime()); }

void ZEVO_FuelTank::Consume(float dt) {
    // An empty full content reads as an empty tank rather than a division by zero.
    fuelTankFillAmount =
        fuelTankCapacityDefault > 0.0f ? Mathf::Clamp01(fuelTankCapacity / fuelTankCapacityDefault) : 0.0f;
    ZEVO_CarController* car = CarController();
    ZEVO_Engine* engine = car ? car->Engine() : nullptr;
    // With the engine off nothing burns, but the fill fraction above has already been updated, so
    // refuelling still shows.
    if (!engine || !engine->engineRunning) return;

    float u = car->throttleInput_V;
    if (u < minimalIdleThrottle && engine->engineRPM > 100.0f) u = minimalIdleThrottle;
    const float m = engine->maxEngineRPM > 1000.0f ? car->maxEngineRPM : 6000.0f;
    // Load is throttle times the fraction of maximum engine speed. Full throttle at half speed
    // gives 0.5, which with the default rates is 1 + 0.5 × 24 = 13 l/h.
    u *= Mathf::Clamp01(engine->engineRPM / m);

    currentLitersPerHour = Mathf::Lerp(baseLitersPerHour, maxLitersPerHour, Mathf::Clamp01(u));
    fuelTankCapacity -= dt * currentLitersPerHour / 3600.0f;
    if (fuelTankCapacity <= 0.0f) {
        fuelTankCapacity = 0.0f;
        if (stopEngine) engine->engineRunning = false;
    }
}

void ZEVO_FuelTank::Refill() { fuelTankCapacity = fuelTankCapacityDefault; }

void ZEVO_FuelTank::Refill(float amountOfFuel) {
    fuelTankCapacity = std::min(fuelTankCapacity + rw::Time::deltaTime() * amountOfFuel, fuelTankCapacityDefault);
}

void ZEVO_FuelTank::Reload() {}

void ZEVO_FuelTank::RegisterInto(ZEVO_CarController& root) {
    if (ZEVO_OtherAddons* registry = ZEVO_OtherAddons::RegistryFor(root, *this)) registry->FuelTank(this);
}
