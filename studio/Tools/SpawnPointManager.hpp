// The spawn points of a container, and the one nearest a target.
#pragma once

#include <vector>

#include "engine/core/Reflect.hpp"

class KAMO_SpawnPoint;

// Collects every spawn point on its object and below it on creation.
class VehicleSpawnPointsContainer : public rw::Component {
    RW_TYPE(VehicleSpawnPointsContainer, rw::Component)
public:
    std::vector<rw::Ref<KAMO_SpawnPoint>> spawnPoints;

    void OnCreated() override;
};

class SpawnPointManager : public rw::Component {
    RW_TYPE(SpawnPointManager, rw::Component)
public:
    rw::Ref<VehicleSpawnPointsContainer> spawnPointContainer;  // on the same object, taken on creation

    // The point nearest the target (the first of equal distances); none, with an error, without points.
    KAMO_SpawnPoint* GetClosestPoint(rw::Transform* target);

    void OnCreated() override;
};
