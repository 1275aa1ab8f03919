// Base of the game layer's computer-driven vehicles (police, pursuit target,
// racers): its own damage meter, a world-space health bar and engine smoke
// that grows with damage, and lazy access to the controller, the AI driver
// and the waypoint path. Sits on the vehicle root beside ZEVO_CarController.
#pragma once

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

class ZEVO_CarController;
class ZEVO_AI;
class ZEVO_AIWaypointsContainer;
class KAMO_HealthBar;
class KAMO_EngineSmoke;

class AKAMO_Vehicle : public rw::Component {
    RW_TYPE(AKAMO_Vehicle, rw::Component)
public:
    rw::Ref<ZEVO_AIWaypointsContainer> waypointPath;  // the vehicle's path (racers, pursuit target)
    float damage = 0.0f;                              // 0..100; 100 is wrecked
    float damageMP = 1.0f;                            // damage multiplier
    bool finished = false;                            // crossed a race's finish

    bool IsAlive() const { return damage < 100.0f; }
    // The controller on the same object, found on first use.
    ZEVO_CarController* CarController();
    // The AI driver of the car's add-on registry, found on first use.
    ZEVO_AI* AI();
    // The bar on this object, else a new one from the settings' template below the vehicle.
    KAMO_HealthBar* HealthBar();
    // The smoke on this object, else a new one from the settings' template below the vehicle.
    KAMO_EngineSmoke* EngineSmoke();
    // Takes control away.
    void Wrecked();
    // Marks the race finish and takes control away.
    void Finished();
    // Points the AI driver at the waypoint of the path nearest to the vehicle.
    void GetClosestWaypoint();

protected:
    rw::Ref<ZEVO_CarController> carController;
    rw::Ref<ZEVO_AI> ai;
    rw::Ref<KAMO_HealthBar> healthBar;
    rw::Ref<KAMO_EngineSmoke> engineSmoke;
};
