/*
 * Gives vehicles cached access to their parts and the shared ways of ending a run. The driver is
 * reached through the car controller's add-ons, while the health bar and smoke are built from the
 * settings' templates when the vehicle has none. Wrecked and Finished both take control away, but
 * only Finished sets the flag.
 */
#include "game/Base/AKAMO_Vehicle.hpp"

#include <limits>

#include "ai/ZEVO_AI.hpp"
#include "ai/ZEVO_AIWaypointsContainer.hpp"
#include "ai/ZEVO_Waypoint.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Log.hpp"
#include "game/Misc/KAMO_EngineSmoke.hpp"
#include "game/Misc/KAMO_HealthBar.hpp"
#include "game/Settings/KAMO_Settings.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(AKAMO_Vehicle, t) {
    t.Field("waypointPath", &AKAMO_Vehicle::waypointPath);
    t.Field("damage", &AKAMO_Vehicle::damage);
    t.Field("damageMP", &AKAMO_Vehicle::damageMP);
    t.Field("finished", &AKAMO_Vehicle::finished);
}

ZEVO_CarController* AKAMO_Vehicle::CarController() {
    if (ZEVO_CarController* c = carController.Get()) return c;
    ZEVO_CarController* c = GetComponent<ZEVO_CarController>();
    // A failed search stores null, so the next call searches again and finds a controller added
    // later.
    carController = c;
    return c;
}

ZEVO_AI* AKAMO_Vehicle::AI() {
    if (ZEVO_AI* a = ai.Get()) return a;
    ZEVO_CarController* car = CarController();
    ZEVO_OtherAddons* addons = car ? car->OtherAddonsManager() : nullptr;
    // The cast gives null when the add-on is not a ZEVO_AI, so callers must check the result.
    ZEVO_AI* a = addons ? dynamic_cast<ZEVO_AI*>(addons->AI()) : nullptr;
    ai = a;
    return a;
}

namespace {
// The component of type T on the vehicle, else one made from the template below it.
template <class T>
T* FindOrMake(rw::Component& owner, rw::Ref<T>& cache, const std::shared_ptr<rw::ObjectTemplate>& tmpl) {
    // Tries the cache, then the vehicle, and only then builds; without a template the result is
    // null.
    if (T* t = cache.Get()) return t;
    T* found = owner.GetComponent<T>();
    if (!found && tmpl) {
        rw::SceneObject* o = rw::Instantiate(*tmpl, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &owner.transform());
        if (o) {
            // The local pose is set outright, so the new object sits at the vehicle's own origin
            // and turns with it.
            o->transform().SetLocalPosition(glm::vec3(0.0f));
            o->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
            found = o->GetComponent<T>();
            // The offset comes from the component, so it can be applied only after that is found.
            if (found) o->transform().SetLocalPosition(found->positionOffset);
        }
    }
    cache = found;
    return found;
}
}  // namespace

KAMO_HealthBar* AKAMO_Vehicle::HealthBar() {
    return FindOrMake<KAMO_HealthBar>(*this, healthBar, KAMO_Settings::Instance()->healthBar);
}

KAMO_EngineSmoke* AKAMO_Vehicle::EngineSmoke() {
    return FindOrMake<KAMO_EngineSmoke>(*this, engineSmoke, KAMO_Settings::Instance()->engineSmoke);
}

void AKAMO_Vehicle::Wrecked() {
    if (ZEVO_CarController* c = CarController()) c->canControl = false;
}

void AKAMO_Vehicle::Finished() {
    finished = true;
    if (ZEVO_CarController* c = CarController()) c->canControl = false;
}

void AKAMO_Vehicle::GetClosestWaypoint() {
    ZEVO_AI* driver = AI();
    ZEVO_AIWaypointsContainer* path = waypointPath.Get();
    if (!path) {
        rw::Log::Error("Waypoint Path is not selected on the " + object().name() +
                       ". Can't get the closest waypoint...");
        if (driver) driver->currentWaypointIndex = 0;
        return;
    }
    const glm::vec3 here = transform().position();
    int best = 0;
    // Starting from infinity lets the first live waypoint win whatever its distance. With none
    // alive, best stays 0.
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < path->waypoints.size(); ++i) {
        ZEVO_Waypoint* w = path->waypoints[i].Get();
        // Empty entries are skipped but keep their place: for empty, 30 m, 12 m the index is 2.
        if (!w) continue;
        const float d = glm::distance(here, w->transform().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    if (driver) driver->currentWaypointIndex = best;
}
