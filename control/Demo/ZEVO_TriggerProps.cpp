/*
 * Acts on the car that owns a collider entering, staying in or leaving a trigger volume. VehicleOf
 * maps the collider to its car, and a collider without one is ignored. The repair station and
 * spike strip set flags on the car's damage component, the teleporter moves the car, and the speed
 * limiter keeps a list of cars inside that ties its enter, stay and exit handlers together.
 */
#include "control/Demo/ZEVO_TriggerProps.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

RW_REGISTER(ZEVO_RepairStation, t) { (void)t; }
RW_REGISTER(ZEVO_SpikeStrip, t) { (void)t; }
RW_REGISTER(ZEVO_SpeedLimiter, t) { t.Field("defaultDrag", &ZEVO_SpeedLimiter::defaultDrag); }
RW_REGISTER(ZEVO_Teleporter, t) { t.Field("spawnPoint", &ZEVO_Teleporter::spawnPoint); }

namespace {
ZEVO_CarController* VehicleOf(rw::Collider& other) {
    return other.object().GetComponentInParent<ZEVO_CarController>(true);
}
}  // namespace

void ZEVO_RepairStation::OnVolumeEnter(rw::Collider& other) {
    if (ZEVO_CarController* car = VehicleOf(other))
        if (ZEVO_Damage* damage = car->Damage()) damage->repairNow = true;
}

void ZEVO_SpikeStrip::OnCreated() {
    if (auto* box = GetComponent<rw::BoxCollider>()) box->isTrigger = true;
}

// Tests each wheel's transform position against the box's bounds. OnVolumeStay calls this
// repeatedly, so a wheel that rests on the strip is counted and deflated again on each call.
int ZEVO_SpikeStrip::Spike(ZEVO_CarController& vehicle) {
    auto* box = GetComponent<rw::BoxCollider>();
    if (!box) return 0;
    const rw::PhysicsBounds strip = box->bounds();
    int count = 0;
    for (const auto& ref : vehicle.AllWheelColliders()) {
        ZEVO_WheelCollider* wheel = ref.Get();
        if (!wheel || !strip.Contains(wheel->transform().position())) continue;
        ++count;
        wheel->Deflate();
        if (ZEVO_Damage* damage = vehicle.Damage()) {
            // Asks for deformation and clears a pending repair request in the same step.
            damage->deformingNow = true;
            damage->deformed = false;
            damage->repairNow = false;
            damage->repaired = false;
        }
    }
    return count;
}

void ZEVO_SpikeStrip::OnVolumeStay(rw::Collider& other) {
    if (!isActiveAndEnabled()) return;
    if (ZEVO_CarController* car = VehicleOf(other)) Spike(*car);
}

// The returned pointer leads into inside and holds only until the list next grows or shrinks.
ZEVO_SpeedLimiter::Captured* ZEVO_SpeedLimiter::Find(const ZEVO_CarController* vehicle) {
    for (Captured& c : inside)
        if (c.vehicle.Get() == vehicle) return &c;
    return nullptr;
}

float ZEVO_SpeedLimiter::CapturedDrag(const ZEVO_CarController* vehicle) const {
    for (const Captured& c : inside)
        if (c.vehicle.Get() == vehicle) return c.drag;
    return -1.0f;
}

void ZEVO_SpeedLimiter::OnVolumeEnter(rw::Collider& other) {
    ZEVO_CarController* car = VehicleOf(other);
    if (!car || !car->Rigid()) return;
    // Vehicles destroyed inside are forgotten.
    inside.erase(std::remove_if(inside.begin(), inside.end(), [](const Captured& c) { return !c.vehicle; }),
                 inside.end());
    // A car with three colliders counts up to 3 here. Capturing again on the second could store a
    // damping that OnVolumeStay has already changed.
    if (Captured* c = Find(car)) {
        ++c->colliders;  // another collider of a car already inside: its damping is already captured
        return;
    }
    const float drag = car->Rigid()->drag;
    if (defaultDrag < 0.0f) defaultDrag = drag;
    inside.push_back(Captured{car, drag, 1});
}

void ZEVO_SpeedLimiter::OnVolumeStay(rw::Collider& other) {
    ZEVO_CarController* car = VehicleOf(other);
    if (!car || !Find(car)) return;
    // At 100 km/h this gives 100 * 0.02 = 2.0 per second, replacing the previous value rather than
    // adding to it.
    if (rw::Rigidbody* body = car->Rigid()) body->drag = car->absoluteSpeed() * kDragPerKmh;
}

void ZEVO_SpeedLimiter::OnVolumeExit(rw::Collider& other) {
    ZEVO_CarController* car = VehicleOf(other);
    Captured* c = car ? Find(car) : nullptr;
    // Only the car's last collider to leave gets past this: with three inside, the first two exits
    // just lower the count to 2 and 1.
    if (!c || --c->colliders > 0) return;
    // Restored before the erase, since c points into the list being changed.
    if (rw::Rigidbody* body = car->Rigid()) body->drag = c->drag;
    inside.erase(inside.begin() + (c - inside.data()));
}

void ZEVO_Teleporter::OnVolumeEnter(rw::Collider& other) {
    if (other.isTrigger) return;
    ZEVO_CarController* car = VehicleOf(other);
    rw::SceneObject* target = spawnPoint.Get();
    if (!car || !target) return;
    ZEVO::Transport(car, target->transform().position(), target->transform().rotation());
}
