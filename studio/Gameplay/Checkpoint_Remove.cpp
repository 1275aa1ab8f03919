/*
 * The end effect is hidden on start and waits until a collider with a player component enters the
 * volume. RemoveCheckpoint then swaps the effects; it is also registered by name and can be called
 * without a collision.
 */
#include "studio/Gameplay/Checkpoint_Remove.hpp"

#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "game/Player/KAMO_Player.hpp"

RW_REGISTER(Checkpoint_Remove, t) {
    t.Field("arch", &Checkpoint_Remove::arch);
    t.Field("archGlow", &Checkpoint_Remove::archGlow);
    t.Field("archSparksA", &Checkpoint_Remove::archSparksA);
    t.Field("archSparksB", &Checkpoint_Remove::archSparksB);
    t.Field("shrinkingArches", &Checkpoint_Remove::shrinkingArches);
    t.Field("shrinkingSparks", &Checkpoint_Remove::shrinkingSparks);
    t.Field("archLight", &Checkpoint_Remove::archLight);
    t.Field("VFXStop", &Checkpoint_Remove::VFXStop);
    t.Field("portalEndVFX", &Checkpoint_Remove::portalEndVFX);
    t.Method("RemoveCheckpoint", &Checkpoint_Remove::RemoveCheckpoint);
}

void Checkpoint_Remove::OnStarted() {
    // Hidden here so that the later SetActive(true) makes it appear at the moment of passing.
    if (rw::SceneObject* end = portalEndVFX.Get()) end->SetActive(false);
}

void Checkpoint_Remove::OnVolumeEnter(rw::Collider& other) {
    // Only the car's root collider carries its game state on its own object.
    if (other.object().GetComponent<KAMO_Player>()) RemoveCheckpoint();
}

void Checkpoint_Remove::RemoveCheckpoint() {
    // Unassigned references give null and are skipped, so a gate may use only some of the seven
    // effects.
    for (rw::ParticleSystem* ps : {arch.Get(), archGlow.Get(), archSparksA.Get(), archSparksB.Get(),
                                   shrinkingArches.Get(), shrinkingSparks.Get(), archLight.Get()})
        if (ps) ps->Stop();
    // The running effect is switched off before the end effect is switched on, both within the
    // same call.
    if (rw::SceneObject* running = VFXStop.Get()) running->SetActive(false);
    if (rw::SceneObject* end = portalEndVFX.Get()) end->SetActive(true);
}
