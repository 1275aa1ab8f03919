/*
 * Compares the vehicle's speed with the cap of the current gear on each physics step, and above it
 * cuts the engine's fuel and optionally pushes against the motion. The caps come from the authored
 * list or, with autoSet, from the gearbox. Back at or below the cap, the fuel cut is lifted again.
 */
#include "vehicle/Others/ZEVO_Limiter.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"

RW_REGISTER(ZEVO_Limiter, t) {
    t.Field("limitSpeedAtGear", &ZEVO_Limiter::limitSpeedAtGear);
    t.Field("autoSet", &ZEVO_Limiter::autoSet);
    t.Field("applyDownhillForce", &ZEVO_Limiter::applyDownhillForce);
    t.Field("downhillForceStrength", &ZEVO_Limiter::downhillForceStrength);
}

ZEVO_Limiter::ZEVO_Limiter() = default;
ZEVO_Limiter::~ZEVO_Limiter() = default;

void ZEVO_Limiter::OnPhysicsStep() {
    ZEVO_CarController* car = CarController();
    ZEVO_Gearbox* gearbox = car ? car->Gearbox() : nullptr;
    if (!gearbox) return;
    if (autoSet) {
        // With autoSet the caps are overwritten on every step, so values entered by hand do not
        // last, and the gearbox's own target speeds are replaced too.
        const std::vector<float> speeds = gearbox->FindTargetSpeed();
        gearbox->targetSpeeds = speeds;
        limitSpeedAtGear = speeds;
    }
    if (limitSpeedAtGear.empty()) return;

    ZEVO_Engine* engine = car->Engine();
    const int g = gearbox->currentGear;
    // A gear outside the list counts as not limited: it skips the cap test and clears the flags
    // below.
    const bool inArray = g >= 0 && g < static_cast<int>(limitSpeedAtGear.size());
    if (inArray) {
        const float cap = limitSpeedAtGear[static_cast<size_t>(g)];
        if (cap <= 0.0f) return;  // uncapped gear: the flags keep their values
        if (car->absoluteSpeed() > cap) {
            limitingNow = true;
            if (engine) engine->cutFuel = true;
            if (applyDownhillForce) ApplyDownhillForce(cap);
            return;
        }
    }
    limitingNow = false;
    if (engine) engine->cutFuel = false;
}

void ZEVO_Limiter::ApplyDownhillForce(float limit) {
    ZEVO_CarController* car = CarController();
    rw::Rigidbody* body = car ? car->Rigid() : nullptr;
    if (!body) return;
    const glm::vec3 v = body->velocity();
    const float speed = glm::length(v);  // m/s
    // The limit is in km/h and the body's speed in m/s, so a cap of 100 is compared as about 27.8.
    if (speed <= limit * 0.277778f) return;
    const glm::vec3 direction = speed < 0.00001f ? glm::vec3(0.0f) : v / speed;
    // Scaling by mass makes the slowing the same for light and heavy vehicles. At the default
    // strength of 20, a 1500 kg body gets 30000 N.
    body->AddForce(-direction * downhillForceStrength * body->mass);
}

void ZEVO_Limiter::Reload() { limitingNow = false; }

void ZEVO_Limiter::Reset() {
    ZEVO_CarController* car = CarController();
    ZEVO_Gearbox* gearbox = car ? car->Gearbox() : nullptr;
    if (!gearbox) {
        rw::Log::Error(
            "No ZEVO_Gearbox found on this vehicle. ZEVO_Limiter requires a gearbox to limit speed by gear.");
        SetEnabled(false);
        return;
    }
    // Since -1 means uncapped, the limiter does nothing in these gears until caps are entered.
    limitSpeedAtGear.assign(gearbox->gearRatios.size(), -1.0f);
}

void ZEVO_Limiter::RegisterInto(ZEVO_CarController& root) {
    if (ZEVO_OtherAddons* registry = ZEVO_OtherAddons::RegistryFor(root, *this)) registry->Limiter(this);
}
