/*
 * A part starts locked to its vehicle and loses strength with collisions. At loosePoint its joint
 * gets back the motions saved at creation, so it can swing; at detachPoint a detachable part is
 * freed, unparented and hidden after a delay. The ZEVO_Joint record ties these stages together: it
 * is filled before the joint is locked, read when the part loosens and written back in full on
 * repair. A parent constraint to the body-tilt pivot follows the same stages. ZEVO_ParentConst is
 * a separate helper that supplies a constraint and can dissolve its own object.
 */
#include "vehicle/Others/ZEVO_DetachablePart.hpp"

#include <algorithm>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "vehicle/Others/ZEVO_BodyTilt.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

// ---------------------------------------------------------------------------
// ZEVO_Joint

void ZEVO_Joint::GetProperties(rw::ConfigurableJoint* j) {
    // Without a joint the record keeps its previous values.
    if (!j) return;
    connectedBody = j->connectedBody.Get();
    anchor = j->anchor;
    axis = j->axis;
    jointMotionAngularX = j->angularXMotion;
    jointMotionAngularY = j->angularYMotion;
    jointMotionAngularZ = j->angularZMotion;
    jointMotionX = j->xMotion;
    jointMotionY = j->yMotion;
    jointMotionZ = j->zMotion;
    linearLimit = j->linearLimit;
    lowAngularXLimit = j->lowAngularXLimit;
    highAngularXLimit = j->highAngularXLimit;
    angularYLimit = j->angularYLimit;
    angularZLimit = j->angularZLimit;
    rw::Transform& t = j->transform();
    // The pose is stored relative to the parent, so a repair puts the part back in place wherever
    // the vehicle has driven since.
    orgLocalPosition = t.localPosition();
    orgLocalRotation = t.localRotation();
    orgParent = t.parent() ? &t.parent()->object() : nullptr;
}

// Touches only the six motion modes. Locking does not alter the limits, so restoring the modes is
// enough to make the saved hinge work again. The joint must not be null; both callers check it
// first.
void ZEVO_Joint::ApplyMotions(rw::ConfigurableJoint* j) const {
    j->angularXMotion = jointMotionAngularX;
    j->angularYMotion = jointMotionAngularY;
    j->angularZMotion = jointMotionAngularZ;
    j->xMotion = jointMotionX;
    j->yMotion = jointMotionY;
    j->zMotion = jointMotionZ;
}

void ZEVO_Joint::SetProperties(rw::ConfigurableJoint* j) {
    if (!j) return;
    rw::Transform& t = j->transform();
    rw::SceneObject* parent = orgParent.Get();
    // The parent comes first because the stored position and rotation are local to it; a part that
    // had no parent returns to the scene root.
    t.SetParent(parent ? &parent->transform() : nullptr, true);
    t.SetLocalPosition(orgLocalPosition);
    t.SetLocalRotation(orgLocalRotation);
    j->connectedBody = connectedBody.Get();
    j->anchor = anchor;
    j->axis = axis;
    ApplyMotions(j);
    j->linearLimit = linearLimit;
    j->lowAngularXLimit = lowAngularXLimit;
    j->highAngularXLimit = highAngularXLimit;
    j->angularYLimit = angularYLimit;
    j->angularZLimit = angularZLimit;
    j->projectionMode = rw::JointProjectionMode::PositionAndRotation;
    j->projectionDistance = 0.0f;
    j->projectionAngle = 0.0f;
}

namespace {
// Accepts null, so LockPart and LoosePart can be given the result of Joint() unchecked.
void AllMotions(rw::ConfigurableJoint* j, rw::ConfigurableJointMotion m) {
    if (!j) return;
    j->xMotion = j->yMotion = j->zMotion = m;
    j->angularXMotion = j->angularYMotion = j->angularZMotion = m;
}
}  // namespace

void ZEVO_Joint::LockPart(rw::ConfigurableJoint* j) { AllMotions(j, rw::ConfigurableJointMotion::Locked); }
// Frees all six axes, so the joint component remains but holds nothing. This serves the detached
// stage; a merely loosened part gets its saved motions through ApplyMotions instead.
void ZEVO_Joint::LoosePart(rw::ConfigurableJoint* j) { AllMotions(j, rw::ConfigurableJointMotion::Free); }

// ---------------------------------------------------------------------------
// ZEVO_DetachablePart

RW_REGISTER(ZEVO_DetachablePart, t) {
    t.Field("joint", &ZEVO_DetachablePart::joint);
    t.Field("rigid", &ZEVO_DetachablePart::rigid);
    t.Field("COM", &ZEVO_DetachablePart::COM);
    t.Field("partColliders", &ZEVO_DetachablePart::partColliders);
    t.Field("partType", &ZEVO_DetachablePart::partType);
    t.Field("lockAtStart", &ZEVO_DetachablePart::lockAtStart);
    t.Field("strength", &ZEVO_DetachablePart::strength);
    t.Field("isDetachable", &ZEVO_DetachablePart::isDetachable);
    t.Field("loosePoint", &ZEVO_DetachablePart::loosePoint);
    t.Field("detachPoint", &ZEVO_DetachablePart::detachPoint);
    t.Field("deactiveAfterSeconds", &ZEVO_DetachablePart::deactiveAfterSeconds);
    t.Field("addTorqueAfterLoose", &ZEVO_DetachablePart::addTorqueAfterLoose);
    t.Field("useDamageWeighting", &ZEVO_DetachablePart::useDamageWeighting);
    t.Field("broken", &ZEVO_DetachablePart::broken);
}

ZEVO_DetachablePart::ZEVO_DetachablePart() = default;
ZEVO_DetachablePart::~ZEVO_DetachablePart() = default;

const std::map<ZEVO_DetachablePart::DetachablePartType, float>& ZEVO_DetachablePart::damageMultipliers() {
    static const std::map<DetachablePartType, float> table{
        {DetachablePartType::Hood, 1.0f},     {DetachablePartType::Trunk, 1.2f},    {DetachablePartType::Door, 0.8f},
        {DetachablePartType::Bumper_F, 1.5f}, {DetachablePartType::Bumper_R, 1.5f}, {DetachablePartType::Other, 1.0f}};
    return table;
}

// Caches the joint and searches again when the cached reference is empty. The result can be null,
// so callers that dereference it check first.
rw::ConfigurableJoint* ZEVO_DetachablePart::Joint() {
    if (rw::ConfigurableJoint* j = joint.Get()) return j;
    rw::ConfigurableJoint* found = GetComponent<rw::ConfigurableJoint>();
    joint = found;
    return found;
}

rw::Rigidbody* ZEVO_DetachablePart::Rigid() {
    if (rw::Rigidbody* r = rigid.Get()) return r;
    rw::Rigidbody* found = GetComponent<rw::Rigidbody>();
    rigid = found;
    return found;
}

void ZEVO_DetachablePart::CreatePivot() {
    rw::ConfigurableJoint* j = Joint();
    if (!j) return;
    // Move the part's origin onto its hinge, keeping every child where it is.
    rw::SceneObject* temp = rw::SceneObject::Create("TempContainerForRepivot");
    // The children are collected before any is moved, because SetParent changes the list that
    // childCount and GetChild read.
    std::vector<rw::Transform*> moved;
    for (size_t i = 0; i < transform().childCount(); ++i) {
        rw::Transform* c = transform().GetChild(i);
        if (c->object().activeSelf()) moved.push_back(c);
    }
    for (rw::Transform* c : moved) c->SetParent(&temp->transform(), true);
    // The anchor is local to the part, so it must be converted before the origin moves. An
    // unrotated, unscaled part at (2, 0, 0) with anchor (0.5, 0, 0) gets its origin at (2.5, 0,
    // 0), after which the same hinge is anchor zero.
    transform().SetPosition(transform().TransformPoint(j->anchor));
    for (rw::Transform* c : moved) c->SetParent(&transform(), true);
    rw::Object::Destroy(temp);
    j->anchor = glm::vec3(0.0f);
    // The connected anchor stays where the hinge is now, seen from the connected body
    // (what the automatic setting gave), so a loosened part swings about its own hinge.
    if (j->autoConfigureConnectedAnchor) {
        rw::Rigidbody* other = j->connectedBody.Get();
        j->connectedAnchor =
            other ? other->transform().InverseTransformPoint(transform().position()) : transform().position();
    }
    j->autoConfigureConnectedAnchor = false;

    // Follow the body-tilt pivot while intact.
    ZEVO_CarController* root = CarController();
    ZEVO_OtherAddons* registry = root ? root->OtherAddonsManager() : nullptr;
    ZEVO_BodyTilt* tilt = registry ? registry->BodyTilt() : nullptr;
    if (!tilt) return;  // no pivot to follow: the part stays on its joint alone
    auto* constraint = object().AddComponent<rw::ParentConstraint>();
    // Asking for the pivot here creates it if the tilt add-on has not started yet.
    constraint->source = &tilt->_tiltRoot()->object();
    constraint->weight = 1.0f;
    constraint->translationOffset = transform().localPosition();
    constraint->translationAxis = rw::AxisAll;
    constraint->rotationAxis = rw::AxisAll;
    constraint->constraintActive = true;
}

void ZEVO_DetachablePart::GetJointProperties() {
    // Cleared first, because GetProperties returns early on a missing joint and would otherwise
    // leave old values behind.
    jointProperties = ZEVO_Joint();
    jointProperties.GetProperties(Joint());
}

void ZEVO_DetachablePart::OnCreated() {
    ZEVO_Component::OnCreated();
    // Must run before GetJointProperties, so that the saved local position and anchor already
    // refer to the hinge; a repair would otherwise put the part back by its former origin.
    if (Joint()) CreatePivot();
    // The strength at creation counts as full health and is what OnRepair restores.
    orgStrength = strength;
    const ZEVO_Settings* s = ZEVOSettings();
    partColliders.clear();
    // A bit mask with the vehicle layer's bit set: layer 8 gives 256. An empty layer name gives 0,
    // which excludes nothing.
    const int vehicleMask = s->ZEVOLayer.empty() ? 0 : (1 << rw::Layers::Define(s->ZEVOLayer));
    for (rw::Collider* c : GetComponentsInChildren<rw::Collider>(true)) {
        partColliders.emplace_back(c);
        // OR-ing keeps exclusions that were already set on the collider while adding the vehicle
        // layer, which would otherwise let the part collide with the body it is mounted on.
        c->excludeLayers |= vehicleMask;
    }
    // Measured after CreatePivot, so the centre of mass is relative to the moved origin.
    if (rw::SceneObject* com = COM.Get(); com && Rigid())
        Rigid()->SetCenterOfMass(transform().InverseTransformPoint(com->transform().position()));
    if (!Joint()) {
        rw::Log::Warning("Configurable Joint not found for " + object().name() + "!");
        // A disabled part takes no damage, since OnCollision checks enabled().
        SetEnabled(false);
        return;
    }
    // The motions have to be saved before the lock below. Saved afterwards they would all read
    // Locked, and loosening the part would change nothing.
    GetJointProperties();
    if (lockAtStart) ZEVO_Joint::LockPart(Joint());
    if (!s->ZEVODetachablePartLayer.empty()) {
        const int layer = rw::Layers::Define(s->ZEVODetachablePartLayer);
        object().Walk(
            [layer](rw::SceneObject& o) {
                o.SetLayer(layer);
                return true;
            },
            true);
    }
}

void ZEVO_DetachablePart::OnFrame() {
    // Runs only for a loosened part that is still attached and has a torque configured.
    if (broken || addTorqueAfterLoose == glm::vec3(0.0f) || strength > static_cast<float>(loosePoint)) return;
    rw::Rigidbody* body = Rigid();
    if (!body) return;
    // The torque scales with the speed along the part's own z axis: a setting of (10, 0, 0) at
    // speed 5 applies (50, 0, 0), and moving backward reverses it.
    const float s = transform().InverseTransformDirection(body->velocity()).z;
    body->AddRelativeTorque(addTorqueAfterLoose * s);
}

void ZEVO_DetachablePart::OnCollision(float impulse) {
    if (!enabled() || broken) return;
    float weight = 1.0f;
    if (useDamageWeighting) {
        const auto& table = damageMultipliers();
        if (auto it = table.find(partType); it != table.end()) weight = it->second;
    }
    // An impulse of 2 costs a door 5 * 2 * 0.8 = 8 strength and a bumper 15 when weighting is on.
    // The floor of 0 keeps repeated hits from driving the value negative.
    strength = std::max(0.0f, strength - 5.0f * impulse * weight);
    CheckJoint();
}

void ZEVO_DetachablePart::CheckJoint() {
    if (broken) return;
    rw::ParentConstraint* constraint = GetComponent<rw::ParentConstraint>();
    // Detaching is tested first, since a strong hit can pass both thresholds at once. With
    // loosePoint 40 and detachPoint 10, a strength of 30 loosens the part and 5 detaches it; a
    // part that is not detachable stays at the loose stage.
    if (isDetachable && strength <= static_cast<float>(detachPoint)) {
        broken = true;
        ZEVO_Joint::LoosePart(Joint());
        // Leaving the hierarchy with its world pose kept, the part stays where it broke off and no
        // longer moves with the vehicle's transform.
        transform().SetParent(nullptr, true);
        StartRoutine(DisablePart(deactiveAfterSeconds));
        if (constraint) constraint->constraintActive = false;
        return;
    }
    if (strength <= static_cast<float>(loosePoint)) {
        // Later hits below the threshold repeat this step harmlessly, as it writes the same saved
        // modes again.
        if (rw::ConfigurableJoint* j = Joint()) jointProperties.ApplyMotions(j);
        if (constraint) {
            // Following only the height and no rotation leaves the joint free to swing the part;
            // with all axes on, the constraint would hold it in its closed pose.
            constraint->translationAxis = rw::AxisY;
            constraint->rotationAxis = rw::AxisNone;
        }
    }
}

rw::Routine ZEVO_DetachablePart::DisablePart(float delay) {
    co_await rw::WaitForSeconds(delay);
    // Checked again after the wait, because a repair in the meantime clears broken and the part
    // must then stay visible.
    if (broken) object().SetActive(false);
}

void ZEVO_DetachablePart::OnRepair() {
    broken = false;
    strength = orgStrength;
    if (!Joint()) joint = object().AddComponent<rw::ConfigurableJoint>();
    // SetProperties also restores the unlocked motions, so the lock has to follow it or the
    // repaired part would hang loose.
    jointProperties.SetProperties(Joint());
    ZEVO_Joint::LockPart(Joint());
    if (!object().activeSelf()) object().SetActive(true);
    if (rw::ParentConstraint* constraint = GetComponent<rw::ParentConstraint>()) {
        constraint->translationAxis = rw::AxisAll;
        constraint->rotationAxis = rw::AxisAll;
        constraint->constraintActive = true;
    }
    StartRoutine(FixInterpolation());
}

// Switches interpolation on for one physics step and then off, so a repaired body ends with None
// whatever it had before. The body is fetched anew after each wait, as it may be gone by then.
rw::Routine ZEVO_DetachablePart::FixInterpolation() {
    co_await rw::WaitForPhysicsStep();
    if (rw::Rigidbody* body = Rigid()) body->interpolation = rw::RigidbodyInterpolation::Interpolate;
    co_await rw::WaitForPhysicsStep();
    if (rw::Rigidbody* body = Rigid()) body->interpolation = rw::RigidbodyInterpolation::None;
}

// ---------------------------------------------------------------------------
// ZEVO_ParentConst

RW_REGISTER(ZEVO_ParentConst, t) { t.Field("parentConstraint", &ZEVO_ParentConst::parentConstraint); }

// Unlike the joint lookup of the detachable part, this adds the component when none is found.
rw::ParentConstraint* ZEVO_ParentConst::ParentConstraint() {
    if (rw::ParentConstraint* c = parentConstraint.Get()) return c;
    rw::ParentConstraint* c = GetComponent<rw::ParentConstraint>();
    if (!c) c = object().AddComponent<rw::ParentConstraint>();
    parentConstraint = c;
    return c;
}

void ZEVO_ParentConst::Restore() {
    rw::Transform* parent = transform().parent();
    std::vector<rw::Transform*> children;
    // The children are copied to a list first: moving them while indexing the live list would
    // shift the remaining ones down and skip every second child.
    for (size_t i = 0; i < transform().childCount(); ++i) children.push_back(transform().GetChild(i));
    for (rw::Transform* c : children) c->SetParent(parent, true);
    // Comes last, since children still attached would be destroyed along with the object. They now
    // hang under its former parent, or at the scene root if it had none.
    rw::Object::Destroy(&object());
}
