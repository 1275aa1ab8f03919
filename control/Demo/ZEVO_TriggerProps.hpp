// Trigger-volume props of the damage demo: a repair pad, a spike strip, a
// speed-limiting zone and a teleporter. The vehicle is the car controller in
// the parents of the collider that touches the volume.
#pragma once

#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

namespace rw {
class Collider;
}
class ZEVO_CarController;

// A vehicle driving in gets its repair requested.
class ZEVO_RepairStation : public rw::Component {
    RW_TYPE(ZEVO_RepairStation, rw::Component)
public:
    void OnVolumeEnter(rw::Collider& other) override;
};

// Deflates every wheel of a vehicle whose wheel lies within the strip.
class ZEVO_SpikeStrip : public rw::Component {
    RW_TYPE(ZEVO_SpikeStrip, rw::Component)
public:
    // Deflates the vehicle's wheels inside the strip's bounds; returns how many were inside.
    int Spike(ZEVO_CarController& vehicle);

    void OnCreated() override;
    void OnVolumeStay(rw::Collider& other) override;
};

// While a vehicle is inside, its body's damping grows with its speed; on
// leaving, the damping it had before entering comes back. Each vehicle keeps
// its own captured damping, so several can be inside at once.
class ZEVO_SpeedLimiter : public rw::Component {
    RW_TYPE(ZEVO_SpeedLimiter, rw::Component)
public:
    static constexpr float kDragPerKmh = 0.02f;  // 1/s of damping per km/h
    float defaultDrag = -1.0f;                   // 1/s, the first captured damping (-1 until captured)

    struct Captured {
        rw::Ref<ZEVO_CarController> vehicle;
        float drag = 0.0f;  // 1/s before the vehicle entered
        int colliders = 0;  // its colliders inside the volume
    };
    std::vector<Captured> inside;

    // The damping captured for the vehicle, or -1 when it is not inside.
    float CapturedDrag(const ZEVO_CarController* vehicle) const;

    void OnVolumeEnter(rw::Collider& other) override;
    void OnVolumeStay(rw::Collider& other) override;
    void OnVolumeExit(rw::Collider& other) override;

private:
    Captured* Find(const ZEVO_CarController* vehicle);
};

// A vehicle whose solid collider enters is moved to spawnPoint.
class ZEVO_Teleporter : public rw::Component {
    RW_TYPE(ZEVO_Teleporter, rw::Component)
public:
    rw::Ref<rw::SceneObject> spawnPoint;

    void OnVolumeEnter(rw::Collider& other) override;
};
