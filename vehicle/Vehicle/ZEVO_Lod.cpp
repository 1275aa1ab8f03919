/*
 * Turns camera distance into a detail level and applies it by enabling or disabling sibling
 * modules taken from the root on creation. OnFrame picks the level, forced or measured, and
 * LODLevelChanged pushes it out. The previous level is remembered so that a measured level is
 * applied only when it changes.
 */
#include "vehicle/Vehicle/ZEVO_Lod.hpp"
#include "vehicle/Audio/ZEVO_Audio.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Others/ZEVO_Particles.hpp"
#include "vehicle/Others/ZEVO_WheelBlur.hpp"
#include "vehicle/Vehicle/ZEVO_Lights.hpp"

#include <algorithm>

#include "engine/render/Components.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Vehicle/ZEVO_AeroDynamics.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"
#include "vehicle/Vehicle/ZEVO_Stability.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

RW_REGISTER(ZEVO_Lod, t) {
    t.Order(10);
    t.Field("forceToFirstLevel", &ZEVO_Lod::forceToFirstLevel);
    t.Field("forceToLatestLevel", &ZEVO_Lod::forceToLatestLevel);
    t.Field("lodFactor", &ZEVO_Lod::lodFactor);
}

ZEVO_Lod::ZEVO_Lod() = default;
ZEVO_Lod::~ZEVO_Lod() = default;

// Maps 0.1..1 onto 0.5..1.5 and holds the ends: 0.8 gives 0.7 / 0.9 + 0.5, about 1.28, and
// anything below 0.1 gives 0.5.
float ZEVO_Lod::LODFactor() const {
    const float f = (lodFactor - 0.1f) / 0.9f;
    return f < 0.0f ? 0.5f : std::min(f, 1.0f) + 0.5f;
}

// A distance exactly on a limit belongs to the farther level. With F = 1.28 the limits lie at 64,
// 76.8 and 96 m.
int ZEVO_Lod::LevelForDistance(float d, float F) {
    if (d < 50.0f * F) return 0;
    if (d < 60.0f * F) return 1;
    if (d < 75.0f * F) return 2;
    return 3;
}

int ZEVO_Lod::GetLODLevel() {
    ZEVO_SceneManager* manager = ZEVOSceneManager();
    rw::Camera* camera = manager ? manager->activeMainCamera.Get() : nullptr;
    if (!camera) return 0;
    const float d = glm::length(transform().position() - camera->transform().position());
    return LevelForDistance(d, LODFactor());
}

// Audio stays on through level 1, everything else needs level 0, so levels 2 and 3 switch alike.
// Modules the vehicle lacks are skipped.
void ZEVO_Lod::LODLevelChanged() {
    if (currentLODLevel < 0 || currentLODLevel > 3) return;
    const bool full = currentLODLevel == 0;
    for (const auto& ref : wheelColliders) {
        ZEVO_WheelCollider* wheel = ref.Get();
        if (!wheel) continue;
        wheel->alignWheels = full;
        wheel->drawSkid = full;
    }
    if (ZEVO_Lights* l = lights.Get()) l->SetEnabled(full);
    if (ZEVO_Audio* a = audios.Get()) a->SetEnabled(currentLODLevel <= 1);
    if (ZEVO_Particles* p = particles.Get()) p->SetEnabled(full);
    if (ZEVO_WheelBlur* b = wheelBlur.Get()) b->SetEnabled(full);
    if (ZEVO_AeroDynamics* a = aeroDynamics.Get()) a->SetEnabled(full);
    if (ZEVO_Stability* s = stability.Get()) s->SetEnabled(full);
    if (ZEVO_Damage* d = damage.Get()) d->SetEnabled(full);
}

// Both levels are zeroed so that the next frame compares against the state just applied.
void ZEVO_Lod::Reload() {
    currentLODLevel = currentLODLevel_Old = 0;
    LODLevelChanged();
}

void ZEVO_Lod::OnCreated() {
    ZEVO_Component::OnCreated();
    currentLODLevel = currentLODLevel_Old = 0;
    ZEVO_CarController* car = CarController();
    if (!car) return;
    wheelColliders = car->AllWheelColliders();
    aeroDynamics = car->AeroDynamics();
    stability = car->Stability();
    damage = car->Damage();
    lights = car->Lights();
    audios = car->Audio();
    particles = car->Particles();
    if (ZEVO_OtherAddons* registry = car->OtherAddonsManager()) wheelBlur = registry->WheelBlur();
}

// OnFrame applies a measured level only on a change, so the current one is applied here once.
void ZEVO_Lod::OnEnabled() {
    ZEVO_Component::OnEnabled();
    LODLevelChanged();
}

void ZEVO_Lod::OnFrame() {
    // A forced level is applied again every frame, which overrides a module switched elsewhere in
    // between. The first level wins when both flags are set.
    if (forceToFirstLevel) {
        currentLODLevel = 0;
        LODLevelChanged();
    } else if (forceToLatestLevel) {
        currentLODLevel = 2;
        LODLevelChanged();
    } else {
        currentLODLevel = GetLODLevel();
    }
    if (currentLODLevel != currentLODLevel_Old) LODLevelChanged();
    // Stored after the comparison, and for forced levels too, so that releasing a force is noticed
    // as a change.
    currentLODLevel_Old = currentLODLevel;
}

void ZEVO_Lod::RegisterInto(ZEVO_CarController& root) { root.LOD(this); }
