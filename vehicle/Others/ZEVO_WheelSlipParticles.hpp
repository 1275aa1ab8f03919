// Drives one wheel's slip emitter (smoke or dust of one ground material): the
// emission switch and a rate between the minimum and the maximum.
#pragma once

#include "vehicle/Base/ZEVO_Component.hpp"

namespace rw {
class ParticleSystem;
}

class ZEVO_WheelSlipParticles : public ZEVO_Component {
    RW_TYPE(ZEVO_WheelSlipParticles, ZEVO_Component)
public:
    ZEVO_WheelSlipParticles();
    ~ZEVO_WheelSlipParticles() override;

    rw::Ref<rw::ParticleSystem> _wheelParticles;  // cache behind WheelParticles()
    float minEmissionRate = 2.5f;                 // particles per second
    float maxEmissionRate = 25.0f;                // particles per second

    // The emitter on this object; none (with an error) when it has none.
    rw::ParticleSystem* WheelParticles();
    // Emission on or off, at half rate.
    void Emit(bool state);
    // Emission on or off, at the rate for volume.
    void Emit(bool state, float volume);
    // Rate = minimum + clamp01(volume) × (maximum − minimum).
    void SetEmissionRate(float volume);

private:
    void SetEmissionRate(rw::ParticleSystem& emitter, float volume) const;
};
