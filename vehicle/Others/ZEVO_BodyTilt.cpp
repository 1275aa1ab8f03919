/*
 * At start the tilt targets are hung under a pivot and their colliders are rebuilt on holders
 * beside that pivot. From then on each frame converts the rigid body's angular velocity into
 * target angles, eases the stored angles towards them and writes the result to the pivot's local
 * rotation. Layers are assigned last in the start sequence, because the collider holders must
 * already exist to receive them.
 */
#include "vehicle/Others/ZEVO_BodyTilt.hpp"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Others/ZEVO_DetachablePart.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

RW_REGISTER(ZEVO_BodyTilt, t) {
    t.Order(10);
    t.Field("tiltTargets", &ZEVO_BodyTilt::tiltTargets);
    t.Field("maxTiltAngle", &ZEVO_BodyTilt::maxTiltAngle);
    t.Field("forwardTiltMultiplier", &ZEVO_BodyTilt::forwardTiltMultiplier);
    t.Field("sidewaysTiltMultiplier", &ZEVO_BodyTilt::sidewaysTiltMultiplier);
    t.Field("tiltSmoothSpeed", &ZEVO_BodyTilt::tiltSmoothSpeed);
}

ZEVO_BodyTilt::ZEVO_BodyTilt() = default;
ZEVO_BodyTilt::~ZEVO_BodyTilt() = default;

void ZEVO_BodyTilt::RegisterInto(ZEVO_CarController& root) {
    // Detachable parts find this add-on through the registry and then follow its pivot; without a
    // registry nothing is registered.
    if (ZEVO_OtherAddons* registry = ZEVO_OtherAddons::RegistryFor(root, *this)) registry->BodyTilt(this);
}

// Created on demand because a detachable part can ask for the pivot from its own creation hook,
// before OnStarted has run here. The identity local pose makes the pivot coincide with this object
// until the first tilt.
rw::Transform* ZEVO_BodyTilt::_tiltRoot() {
    if (rw::SceneObject* pivot = _tiltRootInstance.Get()) return &pivot->transform();
    rw::SceneObject* pivot = rw::SceneObject::Create("TiltRoot", &transform());
    pivot->transform().SetLocalPosition(glm::vec3(0.0f));
    pivot->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    pivot->transform().SetLocalScale(glm::vec3(1.0f));
    _tiltRootInstance = pivot;
    return &pivot->transform();
}

void ZEVO_BodyTilt::OnStarted() {
    ZEVO_Component::OnStarted();
    rw::Transform* pivot = _tiltRoot();
    // The world pose is kept, so the meshes do not jump when they move under the pivot; empty
    // entries are skipped.
    for (auto& target : tiltTargets)
        if (rw::SceneObject* t = target.Get()) t->transform().SetParent(pivot, true);
    TransferCollidersFromTiltTargets();
    SetLayers();
}

// Pitch comes from the x rate and roll from the y (turning) rate. With the default gains, w.x =
// 0.1 gives 0.1 * 5 * 3.5 = 1.75 degrees, while 0.5 gives 8.75 and is cut to 3.5; w.y = 1 gives
// 3.75 degrees of roll, or -3.75 when driving backward. maxTiltAngle must not be negative, since
// std::clamp needs its lower bound at or below the upper one.
glm::vec2 ZEVO_BodyTilt::TiltTargets(const glm::vec3& w, bool drivingBackward) const {
    const float pitch = std::clamp(w.x * forwardTiltMultiplier * 3.5f, -maxTiltAngle / 2.0f, maxTiltAngle / 2.0f);
    float roll = w.y * sidewaysTiltMultiplier * 0.75f;
    if (drivingBackward) roll = -roll;
    roll = std::clamp(roll, -maxTiltAngle, maxTiltAngle);
    return {pitch, roll};
}

void ZEVO_BodyTilt::OnFrame() {
    ZEVO_CarController* root = CarController();
    rw::Rigidbody* body = root ? root->Rigid() : nullptr;
    if (!body) return;
    // The body reports world-space rates; in local space x and y keep their meaning whichever way
    // the vehicle faces.
    const glm::vec3 w = transform().InverseTransformDirection(body->angularVelocity());
    // Standing still or sliding exactly sideways gives a dot product of 0 and counts as forward.
    const bool backward = glm::dot(body->velocity(), root->transform().forward()) < 0.0f;
    const glm::vec2 target = TiltTargets(w, backward);
    if (tiltSmoothSpeed > 0.0f) {
        // The clamp keeps a long frame from overshooting: at speed 5 a 0.02 s frame closes 10% of
        // the gap, and from 0.2 s upward the angle lands exactly on the target.
        const float k = rw::Mathf::Clamp01(rw::Time::deltaTime() * tiltSmoothSpeed);
        _currentTiltEuler.x += (target.x - _currentTiltEuler.x) * k;
        _currentTiltEuler.z += (target.y - _currentTiltEuler.z) * k;
    } else {
        _currentTiltEuler.x = target.x;
        _currentTiltEuler.z = target.y;
    }
    if (rw::SceneObject* pivot = _tiltRootInstance.Get())
        pivot->transform().SetLocalRotation(
            rw::Mathf::Euler(glm::vec3(_currentTiltEuler.x, 0.0f, _currentTiltEuler.z)));
}

void ZEVO_BodyTilt::TransferCollidersFromTiltTargets() {
    // The pivot's parent is this object, so the containers become siblings of the pivot and do not
    // inherit its rotation.
    rw::Transform* holderParent = _tiltRoot()->parent();
    for (auto& target : tiltTargets) {
        rw::SceneObject* t = target.Get();
        if (!t) continue;
        rw::SceneObject* container = rw::SceneObject::Create(t->name() + "_Colliders", holderParent);
        container->transform().SetLocalPosition(glm::vec3(0.0f));
        container->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        TransferCollidersRecursively(&t->transform(), &container->transform());
    }
}

// Depth-first over the target's whole subtree. The holders go into the container outside that
// subtree, so the child indices stay valid during the walk.
void ZEVO_BodyTilt::TransferCollidersRecursively(rw::Transform* current, rw::Transform* colliderContainer) {
    for (rw::Collider* c : current->object().GetComponents<rw::Collider>())
        TransferSingleCollider(c, colliderContainer);
    for (size_t i = 0; i < current->childCount(); ++i)
        TransferCollidersRecursively(current->GetChild(i), colliderContainer);
}

// Each collider gets a holder of its own with the source's world pose and scale, so that centre,
// size and radius can be copied without conversion. The world scale is written as a local scale,
// which relies on the container having unit scale in the world.
void ZEVO_BodyTilt::TransferSingleCollider(rw::Collider* source, rw::Transform* colliderContainer) {
    if (!source) return;
    rw::Transform& from = source->transform();
    rw::SceneObject* holder = rw::SceneObject::Create(from.object().name() + "_Collider", colliderContainer);
    holder->transform().SetPosition(from.position());
    holder->transform().SetRotation(from.rotation());
    holder->transform().SetLocalScale(from.lossyScale());
    DuplicateCollider(source, holder);
    // The original has to go, or it would keep moving with the tilting mesh next to its copy. This
    // also runs for an unsupported type, which then leaves an empty holder.
    rw::Object::Destroy(source);
}

void ZEVO_BodyTilt::DuplicateCollider(rw::Collider* source, rw::SceneObject* destination) {
    rw::Collider* copy = nullptr;
    if (auto* box = dynamic_cast<rw::BoxCollider*>(source)) {
        auto* c = destination->AddComponent<rw::BoxCollider>();
        c->center = box->center;
        c->size = box->size;
        copy = c;
    } else if (auto* sphere = dynamic_cast<rw::SphereCollider*>(source)) {
        auto* c = destination->AddComponent<rw::SphereCollider>();
        c->center = sphere->center;
        c->radius = sphere->radius;
        copy = c;
    } else if (auto* capsule = dynamic_cast<rw::CapsuleCollider*>(source)) {
        auto* c = destination->AddComponent<rw::CapsuleCollider>();
        c->center = capsule->center;
        c->radius = capsule->radius;
        c->height = capsule->height;
        c->direction = capsule->direction;
        copy = c;
    } else if (auto* mesh = dynamic_cast<rw::MeshCollider*>(source)) {
        auto* c = destination->AddComponent<rw::MeshCollider>();
        c->convex = mesh->convex;
        c->SetMesh(mesh->vertices, mesh->indices);
        copy = c;
    } else {
        rw::Log::Warning("[CarTilt] Unsupported collider type '" + source->Type().name + "' on '" +
                         source->object().name() + "'. It will be destroyed.");
        return;
    }
    // Settings shared by the four shapes are copied once here; the early return above guarantees
    // that copy is set.
    copy->isTrigger = source->isTrigger;
    copy->sharedMaterial = source->sharedMaterial;
}

// The order matters: the first step puts the whole tree on the vehicle layer, and the next two
// then move wheel colliders and detachable parts onto their own layers. Run the other way round,
// the walk would overwrite them. A layer with an empty name in the settings skips its step.
void ZEVO_BodyTilt::SetLayers() {
    const ZEVO_Settings* s = ZEVOSettings();
    if (!s->ZEVOLayer.empty()) {
        const int vehicleLayer = rw::Layers::Define(s->ZEVOLayer);
        object().Walk(
            [vehicleLayer](rw::SceneObject& o) {
                o.SetLayer(vehicleLayer);
                return true;
            },
            true);
    }
    if (!s->ZEVOWheelColliderLayer.empty()) {
        const int layer = rw::Layers::Define(s->ZEVOWheelColliderLayer);
        for (ZEVO_WheelCollider* w : GetComponentsInChildren<ZEVO_WheelCollider>(true)) w->object().SetLayer(layer);
    }
    if (!s->ZEVODetachablePartLayer.empty()) {
        const int layer = rw::Layers::Define(s->ZEVODetachablePartLayer);
        for (ZEVO_DetachablePart* p : GetComponentsInChildren<ZEVO_DetachablePart>(true)) p->object().SetLayer(layer);
    }
}
