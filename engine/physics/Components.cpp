// Registration tables, value helpers and the component hooks that connect
// colliders, bodies and joints to the physics world.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/physics/Internal.hpp"

namespace rw {

// ---------------------------------------------------------------------------
// Bounds

bool PhysicsBounds::Contains(const glm::vec3& p) const {
    // Works on half-sizes, so one comparison per axis covers both sides of the box. Points on a
    // face count as inside: with centre 0 and extents 1, x = -1 gives d.x = 1 and passes. A NaN
    // coordinate fails the comparison and counts as outside.
    const glm::vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}
bool PhysicsBounds::Intersects(const PhysicsBounds& o) const {
    const glm::vec3 d = glm::abs(o.center - center);
    // Two boxes overlap on an axis when their centres are no farther apart than the sum of their
    // half-sizes. Centres 3 apart with extents 1 and 2 give 3 <= 3, so boxes that merely touch do
    // intersect.
    const glm::vec3 e = o.extents + extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}
// Growing one side moves both the centre and the extents, so the box goes through its corners and
// is rebuilt. A range of 0 to 2 with p = 4 becomes 0 to 4: centre 2, extents 2. The current box is
// always kept, so start from one that already covers real data.
void PhysicsBounds::Encapsulate(const glm::vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
void PhysicsBounds::Encapsulate(const PhysicsBounds& b) {
    *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
}
// Expects mn <= mx on each axis. Swapped corners give negative extents, and Contains then rejects
// every point, because its distances are never below zero.
PhysicsBounds PhysicsBounds::FromMinMax(const glm::vec3& mn, const glm::vec3& mx) {
    PhysicsBounds b;
    b.center = (mn + mx) * 0.5f;
    b.extents = (mx - mn) * 0.5f;
    return b;
}

// ---------------------------------------------------------------------------
// Asset references

bool Codec<std::shared_ptr<PhysicMaterial>>::Read(const Json& j, std::shared_ptr<PhysicMaterial>& v, LoadContext& ctx) {
    // Null and an empty string both mean "no material" and count as a successful read that clears
    // v. On the failure paths below v keeps its former value, so a bad name doesn't wipe a
    // material already set.
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v.reset();
        return true;
    }
    if (!j.is_string()) {
        ctx.Expected("the name of a PhysicMaterial asset", j);
        return false;
    }
    // A name that finds no asset is reported like a value of the wrong type, so the caller sees
    // one kind of failure for both.
    auto m = Assets::Get<PhysicMaterial>(j.get<std::string>());
    if (!m) {
        ctx.Expected("the name of a PhysicMaterial asset", j);
        return false;
    }
    v = std::move(m);
    return true;
}
// Writes the asset's name, not its contents. An empty reference becomes null, which Read accepts
// as "none", so the two directions match.
Json Codec<std::shared_ptr<PhysicMaterial>>::Write(const std::shared_ptr<PhysicMaterial>& v, SaveContext&) {
    return v ? Json(v->assetName) : Json(nullptr);
}
// Follows the same contract as the material codec: null or "" clears v, a known name replaces it,
// and anything else reports an error and leaves v alone. Keep the two in step when changing
// either.
bool Codec<std::shared_ptr<TerrainData>>::Read(const Json& j, std::shared_ptr<TerrainData>& v, LoadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v.reset();
        return true;
    }
    if (!j.is_string()) {
        ctx.Expected("the name of a TerrainData asset", j);
        return false;
    }
    auto m = Assets::Get<TerrainData>(j.get<std::string>());
    if (!m) {
        ctx.Expected("the name of a TerrainData asset", j);
        return false;
    }
    v = std::move(m);
    return true;
}
Json Codec<std::shared_ptr<TerrainData>>::Write(const std::shared_ptr<TerrainData>& v, SaveContext&) {
    return v ? Json(v->assetName) : Json(nullptr);
}

// The collider reference is resolved at each call and may give null, so callers have to check the
// result even for a contact they received earlier.
SceneObject* Contact::object() const {
    Collider* c = collider.Get();
    return c ? &c->object() : nullptr;
}
Transform* Contact::transform() const {
    SceneObject* o = object();
    return o ? &o->transform() : nullptr;
}
// Null has two meanings here: the hit's collider no longer resolves, or it does but no Rigidbody
// is found for it.
Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.Get();
    return c ? c->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    Collider* c = collider.Get();
    return c ? &c->transform() : nullptr;
}

namespace phys {
bool ReportBad(const Component& c, const char* what) {
    // The text is part of the key, so each different problem on a component gets its own line
    // while a repeat stays silent. Pass fixed wording: a changing number inside it would make a
    // new key, and a new log line, every time.
    const std::string key = "physics:" + std::to_string(c.InstanceId()) + ":" + what;
    Log::Once(LogLevel::Error, key, "Physics: " + c.name() + ": " + what + "; ignored");
    // The constant false lets a check report and fail in a single return statement.
    return false;
}
// Null when there is no current world. The hooks below test for it and then do nothing, so
// components can be enabled or destroyed without a world.
PhysicsWorld::Impl* CurrentImpl() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? &w->impl() : nullptr;
}
glm::vec3 ColliderScale(const Collider& c) { return c.transform().lossyScale(); }
}  // namespace phys

// ---------------------------------------------------------------------------
// Hooks

Collider::Collider() = default;
// Destruction itself doesn't tell the physics world anything. Unregistering is the work of
// OnDisabled and OnDestroyed, which need the component still intact.
Collider::~Collider() = default;

// The world receives the bare pointer, so every registration has to be matched by a removal before
// the collider goes away.
void Collider::OnEnabled() {
    if (auto* w = phys::CurrentImpl()) w->AddCollider(this);
}
void Collider::OnDisabled() {
    if (auto* w = phys::CurrentImpl()) w->RemoveCollider(this);
}
// Asks for the same removal as OnDisabled. When both hooks run for one collider, the second call
// concerns a collider that was already removed, so RemoveCollider has to cope with that.
void Collider::OnDestroyed() {
    if (auto* w = phys::CurrentImpl()) w->RemoveCollider(this);
}
void Collider::MarkShapeDirty() {
    // Without an entry there is nothing to mark, and nothing is lost: a new ColliderEntry starts
    // with shapeDirty set, so its shape is built from the current values anyway.
    if (auto* e = static_cast<phys::ColliderEntry*>(physicsEntry_)) e->shapeDirty = true;
}
Rigidbody* Collider::attachedRigidbody() const {
    // object() is used as a reference, so the owner is checked first. The search runs again on
    // each call and therefore follows changes of parent; avoid calling it repeatedly in tight
    // loops.
    if (!objectPtr()) return nullptr;
    return object().GetComponentInParent<Rigidbody>(true);
}

// Replaces both arrays together, then raises the version and marks the shape. Assigning vertices
// or indices directly skips those last two steps. The indices aren't checked against the vertex
// count here.
void MeshCollider::SetMesh(std::vector<glm::vec3> verts, std::vector<uint32_t> tris) {
    vertices = std::move(verts);
    indices = std::move(tris);
    ++meshVersion_;
    MarkShapeDirty();
}

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;
// Bodies follow the same pattern as colliders: register on enable, unregister on disable and again
// on destroy, each time with whichever world is current at that moment.
void Rigidbody::OnEnabled() {
    if (auto* w = phys::CurrentImpl()) w->AddBody(this);
}
void Rigidbody::OnDisabled() {
    if (auto* w = phys::CurrentImpl()) w->RemoveBody(this);
}
void Rigidbody::OnDestroyed() {
    if (auto* w = phys::CurrentImpl()) w->RemoveBody(this);
}

ConfigurableJoint::ConfigurableJoint() = default;
ConfigurableJoint::~ConfigurableJoint() = default;
// Registering creates no Bullet constraint by itself; SyncJoint builds that later, once the bodies
// it needs can be looked up.
void ConfigurableJoint::OnEnabled() {
    if (auto* w = phys::CurrentImpl()) w->AddJoint(this);
}
void ConfigurableJoint::OnDisabled() {
    if (auto* w = phys::CurrentImpl()) w->RemoveJoint(this);
}
void ConfigurableJoint::OnDestroyed() {
    if (auto* w = phys::CurrentImpl()) w->RemoveJoint(this);
}
glm::vec3 ConfigurableJoint::currentForce() const {
    auto* e = static_cast<phys::JointEntry*>(physicsEntry_);
    // A registered joint can lack a constraint, for instance when SyncJoint found no body or
    // nothing to constrain. Zero then means "no load".
    if (!e || !e->constraint) return glm::vec3(0.0f);
    // SyncJoint points the constraint at the feedback struct inside the entry, and Bullet fills it
    // while solving. The value is therefore that of the last solved step, not of the current
    // settings.
    const btJointFeedback* fb = e->constraint->getJointFeedback();
    return fb ? phys::ToGlm(fb->m_appliedForceBodyA) : glm::vec3(0.0f);
}
// Takes the same path as currentForce, with the same zero results, but reads the torque half of
// the feedback.
glm::vec3 ConfigurableJoint::currentTorque() const {
    auto* e = static_cast<phys::JointEntry*>(physicsEntry_);
    if (!e || !e->constraint) return glm::vec3(0.0f);
    const btJointFeedback* fb = e->constraint->getJointFeedback();
    return fb ? phys::ToGlm(fb->m_appliedTorqueBodyA) : glm::vec3(0.0f);
}

// The text name and the member are separate arguments, so renaming the member leaves the
// registered name as it was.
void SoftJointLimit::Reflect(TypeBuilder<SoftJointLimit>& t) { t.Field("limit", &SoftJointLimit::limit); }
// These small value types describe themselves through Reflect and have no RW_REGISTER block of
// their own.
void WheelFrictionCurve::Reflect(TypeBuilder<WheelFrictionCurve>& t) {
    t.Field("extremumSlip", &WheelFrictionCurve::extremumSlip);
    t.Field("extremumValue", &WheelFrictionCurve::extremumValue);
    t.Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip);
    t.Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue);
    t.Field("stiffness", &WheelFrictionCurve::stiffness);
}
void JointSpring::Reflect(TypeBuilder<JointSpring>& t) {
    t.Field("spring", &JointSpring::spring);
    t.Field("damper", &JointSpring::damper);
    t.Field("targetPosition", &JointSpring::targetPosition);
}

// ---------------------------------------------------------------------------
// Type tables

RW_REGISTER(PhysicMaterial, t) {
    t.Field("dynamicFriction", &PhysicMaterial::dynamicFriction);
    t.Field("staticFriction", &PhysicMaterial::staticFriction);
    t.Field("bounciness", &PhysicMaterial::bounciness);
    t.Field("frictionCombine", &PhysicMaterial::frictionCombine);
    t.Field("bounceCombine", &PhysicMaterial::bounceCombine);
}

// These three fields are listed here only; the tables for the single collider shapes below name
// just what each shape adds.
RW_REGISTER(Collider, t) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("sharedMaterial", &Collider::sharedMaterial);
    t.Field("excludeLayers", &Collider::excludeLayers);
}
RW_REGISTER(BoxCollider, t) {
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
}
RW_REGISTER(SphereCollider, t) {
    t.Field("center", &SphereCollider::center);
    t.Field("radius", &SphereCollider::radius);
}
RW_REGISTER(CapsuleCollider, t) {
    t.Field("center", &CapsuleCollider::center);
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
}
// meshVersion_ is left out on purpose of the table's data: it is a run-time counter that SetMesh
// raises, not a setting.
RW_REGISTER(MeshCollider, t) {
    t.Field("convex", &MeshCollider::convex);
    t.Field("vertices", &MeshCollider::vertices);
    t.Field("indices", &MeshCollider::indices);
}
RW_REGISTER(Rigidbody, t) {
    t.Field("mass", &Rigidbody::mass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("interpolation", &Rigidbody::interpolation);
    t.Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
    t.Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
    t.Field("sleepThreshold", &Rigidbody::sleepThreshold);
    // Sleep and WakeUp are the only methods registered in these tables; all other entries are
    // fields.
    t.Method("Sleep", &Rigidbody::Sleep);
    t.Method("WakeUp", &Rigidbody::WakeUp);
}
// SyncJoint compares the anchors, axes, motions, limits, break values and enableCollision with
// those of the last build, so a change to one of them rebuilds the constraint without a separate
// dirty call.
RW_REGISTER(ConfigurableJoint, t) {
    t.Field("connectedBody", &ConfigurableJoint::connectedBody);
    t.Field("anchor", &ConfigurableJoint::anchor);
    t.Field("connectedAnchor", &ConfigurableJoint::connectedAnchor);
    t.Field("autoConfigureConnectedAnchor", &ConfigurableJoint::autoConfigureConnectedAnchor);
    t.Field("axis", &ConfigurableJoint::axis);
    t.Field("secondaryAxis", &ConfigurableJoint::secondaryAxis);
    t.Field("configuredInWorldSpace", &ConfigurableJoint::configuredInWorldSpace);
    t.Field("xMotion", &ConfigurableJoint::xMotion);
    t.Field("yMotion", &ConfigurableJoint::yMotion);
    t.Field("zMotion", &ConfigurableJoint::zMotion);
    t.Field("angularXMotion", &ConfigurableJoint::angularXMotion);
    t.Field("angularYMotion", &ConfigurableJoint::angularYMotion);
    t.Field("angularZMotion", &ConfigurableJoint::angularZMotion);
    // One linear limit serves x, y and z, while angular X has separate low and high ends, and
    // angular Y and Z are symmetric about zero.
    t.Field("linearLimit", &ConfigurableJoint::linearLimit);
    t.Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit);
    t.Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit);
    t.Field("angularYLimit", &ConfigurableJoint::angularYLimit);
    t.Field("angularZLimit", &ConfigurableJoint::angularZLimit);
    t.Field("breakForce", &ConfigurableJoint::breakForce);
    t.Field("breakTorque", &ConfigurableJoint::breakTorque);
    t.Field("enableCollision", &ConfigurableJoint::enableCollision);
    t.Field("projectionMode", &ConfigurableJoint::projectionMode);
    t.Field("projectionDistance", &ConfigurableJoint::projectionDistance);
    t.Field("projectionAngle", &ConfigurableJoint::projectionAngle);
}
RW_REGISTER(ParentConstraint, t) {
    t.Order(100);
    t.Field("source", &ParentConstraint::source);
    t.Field("constraintActive", &ParentConstraint::constraintActive);
    t.Field("translationOffset", &ParentConstraint::translationOffset);
    t.Field("rotationOffset", &ParentConstraint::rotationOffset);
    // Both axis fields are bit masks as Apply reads them: bit 0 is x, bit 1 is y, bit 2 is z. A
    // value of 5 means x and z.
    t.Field("translationAxis", &ParentConstraint::translationAxis);
    t.Field("rotationAxis", &ParentConstraint::rotationAxis);
    // Stored as given; Apply clamps it to 0..1 when it is used.
    t.Field("weight", &ParentConstraint::weight);
}
RW_REGISTER(CharacterController, t) {
    t.Field("center", &CharacterController::center);
    t.Field("radius", &CharacterController::radius);
    t.Field("height", &CharacterController::height);
    t.Field("stepOffset", &CharacterController::stepOffset);
    t.Field("slopeLimit", &CharacterController::slopeLimit);
    t.Field("skinWidth", &CharacterController::skinWidth);
    t.Field("minMoveDistance", &CharacterController::minMoveDistance);
}
RW_REGISTER(TerrainData, t) {
    t.Field("heightmapResolution", &TerrainData::heightmapResolution);
    t.Field("size", &TerrainData::size);
}
RW_REGISTER(TerrainCollider, t) { t.Field("terrainData", &TerrainCollider::terrainData); }
RW_REGISTER(WheelCollider, t) {
    t.Field("center", &WheelCollider::center);
    t.Field("radius", &WheelCollider::radius);
    t.Field("mass", &WheelCollider::mass);
    t.Field("wheelDampingRate", &WheelCollider::wheelDampingRate);
    t.Field("suspensionDistance", &WheelCollider::suspensionDistance);
    t.Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance);
    t.Field("suspensionSpring", &WheelCollider::suspensionSpring);
    t.Field("forwardFriction", &WheelCollider::forwardFriction);
    t.Field("sidewaysFriction", &WheelCollider::sidewaysFriction);
    t.Field("motorTorque", &WheelCollider::motorTorque);
    t.Field("brakeTorque", &WheelCollider::brakeTorque);
    t.Field("steerAngle", &WheelCollider::steerAngle);
}

}  // namespace rw
