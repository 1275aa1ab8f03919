/*
 * Finds the spawn point closest to a transform by a linear search over straight-line distances.
 * The container gathers its points once, on creation, and the manager takes the container from its
 * own object.
 */
#include "studio/Tools/SpawnPointManager.hpp"

#include <glm/geometric.hpp>

#include "engine/core/Log.hpp"
#include "game/Managers/KAMO_SpawnPoint.hpp"

void VehicleSpawnPointsContainer::OnCreated() {
    spawnPoints.clear();
    for (KAMO_SpawnPoint* p : GetComponentsInChildren<KAMO_SpawnPoint>(true)) spawnPoints.emplace_back(p);
}

void SpawnPointManager::OnCreated() { spawnPointContainer = GetComponent<VehicleSpawnPointsContainer>(); }

KAMO_SpawnPoint* SpawnPointManager::GetClosestPoint(rw::Transform* target) {
    VehicleSpawnPointsContainer* c = spawnPointContainer.Get();
    KAMO_SpawnPoint* best = nullptr;
    if (c && target) {
        float bestDistance = 0.0f;
        const glm::vec3 at = target->position();
        for (const auto& ref : c->spawnPoints) {
            KAMO_SpawnPoint* p = ref.Get();
            if (!p) continue;
            const float d = glm::distance(p->transform().position(), at);
            // The first live point is accepted whatever its distance, so bestDistance needs no
            // large starting value.
            if (!best || d < bestDistance) {
                best = p;
                bestDistance = d;
            }
        }
    }
    // One message covers a null target, a missing container and a list with no live point.
    if (!best) rw::Log::Error(" SpawnPointContainer is null");
    return best;
}

RW_REGISTER(VehicleSpawnPointsContainer, t) { t.Field("spawnPoints", &VehicleSpawnPointsContainer::spawnPoints); }
RW_REGISTER(SpawnPointManager, t) { t.Field("spawnPointContainer", &SpawnPointManager::spawnPointContainer); }
