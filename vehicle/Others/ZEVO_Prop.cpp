/*
 * Puts a prop on its layers and to sleep, then schedules its removal after a hard enough impact.
 */
#include "vehicle/Others/ZEVO_Prop.hpp"

#include <glm/glm.hpp>

#include "engine/core/Assets.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"

RW_REGISTER(ZEVO_Prop, t) { t.Field("destroyAfterCollision", &ZEVO_Prop::destroyAfterCollision); }

void ZEVO_Prop::IgnoreLayers() {
    const ZEVO_Settings* s = ZEVOSettings();
    if (s->ZEVOWheelColliderLayer.empty()) return;
    const int mask = 1 << rw::Layers::Define(s->ZEVOWheelColliderLayer);
    // The bit is added with OR, so exclusions a collider already has are kept.
    for (rw::Collider* c : GetComponentsInChildren<rw::Collider>(true)) c->excludeLayers |= mask;
}

void ZEVO_Prop::OnCreated() { IgnoreLayers(); }

void ZEVO_Prop::OnEnabled() {
    const ZEVO_Settings* s = ZEVOSettings();
    if (s->setLayers && !s->ZEVOPropLayer.empty()) object().SetLayer(rw::Layers::Define(s->ZEVOPropLayer));
    if (rw::Rigidbody* body = GetComponent<rw::Rigidbody>()) body->Sleep();
}

void ZEVO_Prop::OnContactBegin(const rw::Contact& contact) {
    if (destroyAfterCollision <= 0.0f) return;
    // Destroys the whole object, not just this component: by default, 3 s after a hit of 100 N·s
    // or more.
    if (glm::length(contact.impulse) >= kHardHitImpulse) rw::Object::Destroy(&object(), destroyAfterCollision);
}
