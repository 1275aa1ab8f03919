/*
 * Turns a solid collider entering the volume into one ZEVO::Transport call for the vehicle that
 * owns it, with the position taken from the destination object.
 */
#include "vehicle/Manager/ZEVO_TransportOnTrigger.hpp"

#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(ZEVO_TransportOnTrigger, t) {
    t.Field("transportToHere", &ZEVO_TransportOnTrigger::transportToHere);
    t.Field("resetVelocity", &ZEVO_TransportOnTrigger::resetVelocity);
    t.Field("resetRotation", &ZEVO_TransportOnTrigger::resetRotation);
}

void ZEVO_TransportOnTrigger::OnVolumeEnter(rw::Collider& other) {
    if (other.isTrigger) return;
    // The collider can sit on a child object, so the controller is searched for up the parent
    // chain; objects without one are ignored.
    ZEVO_CarController* vehicle = other.GetComponentInParent<ZEVO_CarController>(true);
    if (!vehicle) return;
    rw::SceneObject* destination = transportToHere.Get();
    if (!destination) {
        if (!warnedNoDestination_)
            rw::Log::Warning("ZEVO_TransportOnTrigger named " + name() +
                             " has no destination (transportToHere), vehicles entering it are not transported!");
        // Set on the first miss, so a missing destination is reported once per component and not
        // on each entry.
        warnedNoDestination_ = true;
        return;
    }
    const glm::quat rotation = resetRotation ? destination->transform().rotation() : other.transform().rotation();
    ZEVO::Transport(vehicle, destination->transform().position(), rotation, resetVelocity);
}
