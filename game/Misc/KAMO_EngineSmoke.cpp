/*
 * Switches a particle system on and off by the parent vehicle's damage and sets its rate. Both
 * references are looked up only when not already assigned, the vehicle again on each frame until
 * one is found.
 */
#include "game/Misc/KAMO_EngineSmoke.hpp"

#include <algorithm>

#include "engine/render/Components.hpp"
#include "game/Base/AKAMO_Vehicle.hpp"

RW_REGISTER(KAMO_EngineSmoke, t) {
    t.Field("engineSmokeParticle", &KAMO_EngineSmoke::engineSmokeParticle);
    t.Field("vehicle", &KAMO_EngineSmoke::vehicle);
    t.Field("damageLimit", &KAMO_EngineSmoke::damageLimit);
    t.Field("minimumEmission", &KAMO_EngineSmoke::minimumEmission);
    t.Field("maximumEmission", &KAMO_EngineSmoke::maximumEmission);
    t.Field("positionOffset", &KAMO_EngineSmoke::positionOffset);
}

float KAMO_EngineSmoke::EmissionRate() {
    AKAMO_Vehicle* v = vehicle.Get();
    if (!v) return maximumEmission;
    // The scale starts at damage 0, not at the limit: with the defaults, damage 60 gives 10 + 90 *
    // 0.6 = 64 particles per second.
    return minimumEmission + (maximumEmission - minimumEmission) * std::clamp(v->damage / 100.0f, 0.0f, 1.0f);
}

void KAMO_EngineSmoke::OnCreated() {
    if (!engineSmokeParticle.Get()) engineSmokeParticle = GetComponent<rw::ParticleSystem>();
}

void KAMO_EngineSmoke::OnFrame() {
    if (!vehicle.Get()) vehicle = GetComponentInParent<AKAMO_Vehicle>(true);
    transform().SetLocalPosition(positionOffset);
    rw::ParticleSystem* ps = engineSmokeParticle.Get();
    if (!ps) return;
    AKAMO_Vehicle* v = vehicle.Get();
    // Damage exactly at the limit does not smoke yet.
    if (!v || v->damage <= damageLimit) {
        ps->emissionEnabled = false;
        return;
    }
    ps->emissionEnabled = true;
    ps->emissionRate = EmissionRate();
    if (!ps->isPlaying()) ps->Play();
}
