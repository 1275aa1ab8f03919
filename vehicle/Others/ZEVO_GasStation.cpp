/*
 * Refuels a vehicle while its colliders are inside the trigger volume. Each report is traced from
 * the collider up to its controller and on to the fuel tank, and a list of vehicles with their
 * last refuel time lets only the first report of a step through.
 */
#include "vehicle/Others/ZEVO_GasStation.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Others/ZEVO_FuelTank.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"

RW_REGISTER(ZEVO_GasStation, t) { t.Field("refillSpeed", &ZEVO_GasStation::refillSpeed); }

ZEVO_GasStation::ZEVO_GasStation() = default;
ZEVO_GasStation::~ZEVO_GasStation() = default;

void ZEVO_GasStation::OnVolumeStay(rw::Collider& other) {
    ZEVO_CarController* car = other.GetComponentInParent<ZEVO_CarController>();
    if (!car) return;
    ZEVO_OtherAddons* registry = car->OtherAddonsManager();
    ZEVO_FuelTank* tank = registry ? registry->FuelTank() : nullptr;
    if (!tank || !car->Damage()) return;

    // The volume reports every collider of the car that is inside: refuel once per step.
    const float now = rw::Time::time();
    // Entries of destroyed vehicles are dropped first, so the list does not grow with vehicles
    // that no longer exist.
    std::erase_if(refuelled_, [](const Refuelled& r) { return !r.vehicle.Get(); });
    auto it = std::find_if(refuelled_.begin(), refuelled_.end(),
                           [car](const Refuelled& r) { return r.vehicle.Get() == car; });
    if (it == refuelled_.end()) {
        refuelled_.push_back({rw::Ref<ZEVO_CarController>(car), now});
    } else {
        // Reports from the same step carry the same time, so exact equality is enough. With three
        // colliders inside, the first one refuels and the other two return here.
        if (it->stepTime == now) return;
        it->stepTime = now;
    }
    tank->Refill(refillSpeed);
}
