// The end effect of a checkpoint gate: when the player's car passes the gate
// its arch effects stop and the end effect plays. The gate's counting and time
// bonus are the checkpoint mission's.
#pragma once

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

namespace rw {
class Collider;
class ParticleSystem;
}  // namespace rw

class Checkpoint_Remove : public rw::Component {
    RW_TYPE(Checkpoint_Remove, rw::Component)
public:
    rw::Ref<rw::ParticleSystem> arch;
    rw::Ref<rw::ParticleSystem> archGlow;
    rw::Ref<rw::ParticleSystem> archSparksA;
    rw::Ref<rw::ParticleSystem> archSparksB;
    rw::Ref<rw::ParticleSystem> shrinkingArches;
    rw::Ref<rw::ParticleSystem> shrinkingSparks;
    rw::Ref<rw::ParticleSystem> archLight;
    rw::Ref<rw::SceneObject> VFXStop;       // the running gate effect
    rw::Ref<rw::SceneObject> portalEndVFX;  // the end effect

    // Stops the arch effects, hides the running effect and shows the end effect.
    void RemoveCheckpoint();

    void OnStarted() override;
    void OnVolumeEnter(rw::Collider& other) override;
};
