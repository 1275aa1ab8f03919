/*
 * Switches a particle emitter and sets its rate from a volume. The public calls get the emitter
 * through WheelParticles, which caches it, and the rate is worked out in one private overload.
 */
#include "vehicle/Others/ZEVO_WheelSlipParticles.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Components.hpp"

RW_REGISTER(ZEVO_WheelSlipParticles, t) {
    t.Field("minEmissionRate", &ZEVO_WheelSlipParticles::minEmissionRate);
    t.Field("maxEmissionRate", &ZEVO_WheelSlipParticles::maxEmissionRate);
}

ZEVO_WheelSlipParticles::ZEVO_WheelSlipParticles() = default;
ZEVO_WheelSlipParticles::~ZEVO_WheelSlipParticles() = default;

rw::ParticleSystem* ZEVO_WheelSlipParticles::WheelParticles() {
    if (rw::ParticleSystem* p = _wheelParticles.Get()) return p;
    rw::ParticleSystem* p = GetComponent<rw::ParticleSystem>();
    if (!p) {
        rw::Log::Error(
            "ZEVO_WheelSlipParticles on " + name() +
            " couldn't find a ParticleSystem, wheel slip effects need a particle system on the same object!");
        // A failed lookup is not cached, so each later call searches and logs again, and an
        // emitter added afterwards is found.
        return nullptr;
    }
    _wheelParticles = p;
    return p;
}

void ZEVO_WheelSlipParticles::Emit(bool state) { Emit(state, 0.5f); }

void ZEVO_WheelSlipParticles::Emit(bool state, float volume) {
    rw::ParticleSystem* p = WheelParticles();
    if (!p) return;
    p->emissionEnabled = state;
    if (state && !p->isPlaying()) p->Play();
    // The rate is written even when emission is being switched off.
    SetEmissionRate(*p, volume);
}

void ZEVO_WheelSlipParticles::SetEmissionRate(float volume) {
    if (rw::ParticleSystem* p = WheelParticles()) SetEmissionRate(*p, volume);
}

void ZEVO_WheelSlipParticles::SetEmissionRate(rw::ParticleSystem& p, float volume) const {
    // With rates of 2.5 and 25, volume 0.5 gives 13.75; volumes above 1 stay at 25.
    p.emissionRate = minEmissionRate + rw::Mathf::Clamp(volume, 0.0f, 1.0f) * (maxEmissionRate - minEmissionRate);
}
