/*
 * Runs the nitrous tank, whose content is stored as seconds of boost left. While the driver asks
 * for it with enough throttle and a running engine, the content drains and the engine's torque
 * multiplier is raised; after a rest period it refills.
 */
#include "vehicle/Others/ZEVO_Nos.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"

#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"

RW_REGISTER(ZEVO_Nos, t) {
    t.Field("torqueMultiplier", &ZEVO_Nos::torqueMultiplier);
    t.Field("durationTime", &ZEVO_Nos::durationTime);
    t.Field("timer", &ZEVO_Nos::timer);
    t.Field("regenerateTime", &ZEVO_Nos::regenerateTime);
    t.Field("regenerateRate", &ZEVO_Nos::regenerateRate);
}

ZEVO_Nos::ZEVO_Nos() = default;
ZEVO_Nos::~ZEVO_Nos() = default;

void ZEVO_Nos::OnFrame() { Boost(rw::Time::deltaTime()); }

void ZEVO_Nos::Boost(float dt) {
    ZEVO_CarController* car = CarController();
    ZEVO_Engine* engine = car ? car->Engine() : nullptr;
    if (!engine) return;

    nosInUse = car->nosInput_P >= 0.5f && engine->engineRunning && car->throttleInput_V >= 0.5f;
    if (timer > 0.0f && nosInUse) {
        // Use restarts the rest period, so refilling begins only after regenerateTime seconds
        // without boost.
        regenerateTimer = 0.0f;
        timer = std::max(0.0f, timer - dt);
        engine->multiplier *= torqueMultiplier;  // used and reset by the next torque computation
    }
    // An empty tank is never in use, also while the driver keeps asking for it.
    if (timer <= 0.0f) nosInUse = false;
    // Once rested, the tank gains regenerateRate seconds of boost per second: at a rate of 0.5,
    // two seconds give back one. The clamp below stops it at durationTime.
    if (regenerateTimer < regenerateTime) regenerateTimer += dt;
    else timer += dt * regenerateRate;

    timer = std::clamp(timer, 0.0f, durationTime);
    amount = durationTime > 0.0f ? timer / durationTime : 0.0f;
}

void ZEVO_Nos::Reload() {
    nosInUse = false;
    regenerateTimer = 0.0f;
    timer = durationTime;
    amount = 1.0f;
}

void ZEVO_Nos::RegisterInto(ZEVO_CarController& root) {
    if (ZEVO_OtherAddons* registry = ZEVO_OtherAddons::RegistryFor(root, *this)) registry->Nos(this);
}
