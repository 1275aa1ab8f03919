/*
 * Brings wrecked police cars back into play. The list is filled from the manager's children on
 * creation and can grow through AddNewCop. Each frame it is searched for cops with damage of 100
 * or more, and RestoreCop resets those that have no civilian or player vehicle close by.
 */
#include "game/Managers/KAMO_CopsManager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/AI/KAMO_AI_Cop.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Manager/ZEVO_Singleton.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"

RW_REGISTER(KAMO_CopsManager, t) { t.Field("allCops", &KAMO_CopsManager::allCops); }

namespace {
constexpr float kRestoreClearance = 200.0f;  // m, no other vehicle nearer than this
}

// A cached manager that awaits destruction is passed over and a new search replaces it.
KAMO_CopsManager* KAMO_CopsManager::Instance() {
    if (KAMO_CopsManager* m = instance.Get(); m && !m->IsDestroyPending()) return m;
    if (!rw::Engine::Exists()) return nullptr;
    KAMO_CopsManager* found = rw::FindObjectOfType<KAMO_CopsManager>();
    instance = found;
    return found;
}

void KAMO_CopsManager::OnCreated() { GetAllCops(); }

void KAMO_CopsManager::GetAllCops() {
    allCops.clear();
    for (KAMO_AI_Cop* cop : GetComponentsInChildren<KAMO_AI_Cop>(true)) allCops.emplace_back(cop);
}

void KAMO_CopsManager::AddNewCop(KAMO_AI_Cop* newCop) { allCops.emplace_back(newCop); }

void KAMO_CopsManager::OnFrame() { CheckCopsToRestore(); }

void KAMO_CopsManager::CheckCopsToRestore() {
    ZEVO_SceneManager* zsm = ZEVO_Singleton<ZEVO_SceneManager>::Instance();
    std::vector<ZEVO_CarController*> others;
    // Without a scene manager the list of others stays empty, so each wreck is restored at once.
    if (zsm) {
        for (const auto& r : zsm->allVehicles) {
            ZEVO_CarController* v = r.Get();
            if (!v) continue;
            const bool isCop = std::any_of(allCops.begin(), allCops.end(), [&](const rw::Ref<KAMO_AI_Cop>& c) {
                return c.Get() && c->CarController() == v;
            });
            // Police cars are left out, so two wrecks side by side do not hold up each other's
            // restore.
            if (!isCop) others.push_back(v);
        }
    }
    for (const auto& r : allCops) {
        KAMO_AI_Cop* cop = r.Get();
        if (!cop || cop->damage < 100.0f) continue;
        const glm::vec3 at = cop->transform().position();
        const bool someoneNear = std::any_of(others.begin(), others.end(), [&](ZEVO_CarController* v) {
            // A vehicle at exactly 200 m no longer blocks; one at 199 m makes the wreck wait for a
            // later frame.
            return v != cop->CarController() && glm::distance(v->transform().position(), at) < kRestoreClearance;
        });
        if (!someoneNear) RestoreCop(cop);
    }
}

void KAMO_CopsManager::RestoreCop(KAMO_AI_Cop* restoreCop) {
    if (!restoreCop) return;
    // Damage is cleared before the car is looked up, so a cop without a car is not picked again on
    // the next frame.
    restoreCop->damage = 0.0f;
    ZEVO_CarController* car = restoreCop->CarController();
    if (!car) return;
    car->canControl = true;
    // Police cars are authored with a damage module; one without it is restored without the mesh repair.
    if (ZEVO_Damage* dmg = car->Damage()) {
        dmg->repairNow = true;
    } else if (!warnedNoDamage_) {
        warnedNoDamage_ = true;
        rw::Log::Warning("The police car " + restoreCop->object().name() +
                         " has no damage component, its meshes can't be repaired.");
    }
    const glm::vec3 pos = restoreCop->transform().position() + glm::vec3(0.0f, 2.0f, 0.0f);
    const glm::vec3 forward = restoreCop->transform().forward();
    // Only the heading is kept, which drops pitch and roll and so rights an overturned car. A
    // forward of (1, 0, 0) gives atan2(1, 0), a turn of 90 degrees about +Y.
    const float yaw = std::atan2(forward.x, forward.z);
    ZEVO::Transport(car, pos, glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
}
