// Rigidbody state and forces.
#include "engine/physics/Internal.hpp"

namespace rw {

using namespace phys;

namespace {
// Returns null while the component has no physics entry, or an entry without a body. The setters
// and force methods here branch on that null.
btRigidBody* BodyOf(const Rigidbody& rb) {
    auto* e = static_cast<BodyEntry*>(rb.physicsEntry_);
    return e ? e->body.get() : nullptr;
}
BodyEntry* EntryOf(const Rigidbody& rb) { return static_cast<BodyEntry*>(rb.physicsEntry_); }

// Bullet stores the inverse tensor, so the tensor itself comes from inverting a copy. glm indexes
// column first and Bullet row first, hence m[c][r] = inv[r][c].
glm::mat3 WorldInertia(const btRigidBody& b) {
    const btMatrix3x3& inv = b.getInvInertiaTensorWorld();
    glm::mat3 m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m[c][r] = inv[r][c];
    // A determinant this near zero counts as not invertible, as with an all-zero inverse tensor.
    // The zero matrix then makes the torque in AddTorque zero instead of infinite.
    if (std::fabs(glm::determinant(m)) < 1e-20f) return glm::mat3(0.0f);
    return glm::inverse(m);
}
}  // namespace

glm::vec3 Rigidbody::velocity() const {
    if (auto* b = BodyOf(*this)) return ToGlm(b->getLinearVelocity());
    return pendingVelocity_;
}
// Before a body exists the value is kept in pendingVelocity_, which velocity() returns meanwhile.
// A non-finite vector is reported and the old velocity stays.
void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (!Finite(v)) {
        ReportBad(*this, "non-finite velocity");
        return;
    }
    if (auto* b = BodyOf(*this)) {
        if (isKinematic) return;
        b->setLinearVelocity(ToBt(v));
        // Bullet does not move a sleeping body, so a non-zero velocity has to wake it. Setting
        // zero leaves a sleeper asleep.
        if (glm::dot(v, v) > 0) b->activate(true);
    } else {
        pendingVelocity_ = v;
    }
}
glm::vec3 Rigidbody::angularVelocity() const {
    if (auto* b = BodyOf(*this)) return ToGlm(b->getAngularVelocity());
    return pendingAngular_;
}
void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (!Finite(w)) {
        ReportBad(*this, "non-finite angular velocity");
        return;
    }
    if (auto* b = BodyOf(*this)) {
        if (isKinematic) return;
        b->setAngularVelocity(ToBt(w));
        if (glm::dot(w, w) > 0) b->activate(true);
    } else {
        pendingAngular_ = w;
    }
}
glm::vec3 Rigidbody::position() const { return transform().position(); }
glm::quat Rigidbody::rotation() const { return transform().rotation(); }

glm::vec3 Rigidbody::centerOfMass() const { return comLocal_; }
void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
    if (!Finite(local)) {
        ReportBad(*this, "non-finite centre of mass");
        return;
    }
    // Equality alone is not enough to skip: with comSet_ false, the same value must still switch
    // the override on.
    if (comSet_ && local == comLocal_) return;
    comLocal_ = local;
    comSet_ = true;
    if (auto* e = EntryOf(*this)) e->dirty = true;
    if (auto* w = CurrentImpl()) w->Sync();
}
void Rigidbody::ResetCenterOfMass() {
    comSet_ = false;
    if (auto* e = EntryOf(*this)) e->dirty = true;
}
// Without a body the local centre is carried through the transform, so GetPointVelocity has a
// pivot in both cases.
glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (auto* b = BodyOf(*this)) return ToGlm(b->getCenterOfMassPosition());
    return transform().TransformPoint(comLocal_);
}
glm::vec3 Rigidbody::inertiaTensor() const { return inertia_; }
// Each diagonal entry must be above zero; a bad vector leaves both the old tensor and inertiaSet_
// as they were.
void Rigidbody::SetInertiaTensor(const glm::vec3& diag) {
    if (!Finite(diag) || diag.x <= 0 || diag.y <= 0 || diag.z <= 0) {
        ReportBad(*this, "inertia tensor must be positive");
        return;
    }
    inertia_ = diag;
    inertiaSet_ = true;
    if (auto* e = EntryOf(*this)) e->dirty = true;
}
void Rigidbody::ResetInertiaTensor() {
    inertiaSet_ = false;
    if (auto* e = EntryOf(*this)) e->dirty = true;
}

// Force is spread over the step, while Impulse acts at once: 10 on a 2 kg body gives 0.1 m/s after
// a 0.02 s step as Force, but 5 m/s as Impulse. Without a body, or on a kinematic one, the call is
// dropped and not stored.
void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
    if (!Finite(f)) {
        ReportBad(*this, "non-finite force");
        return;
    }
    btRigidBody* b = BodyOf(*this);
    if (!b || isKinematic) return;
    const btVector3 v = ToBt(f);
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(v); break;
        // Bullet divides a force by the mass, so multiplying by appliedMass first makes f an
        // acceleration.
        case ForceMode::Acceleration: b->applyCentralForce(v * EntryOf(*this)->appliedMass); break;
        case ForceMode::Impulse: b->applyCentralImpulse(v); break;
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + v); break;
    }
    if (f != glm::vec3(0.0f)) b->activate(true);
}
void Rigidbody::AddRelativeForce(const glm::vec3& f, ForceMode mode) { AddForce(rotation() * f, mode); }

// Works like AddForce, but the offset from the centre of mass adds a torque, so the body may also
// turn.
void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& p, ForceMode mode) {
    if (!Finite(f) || !Finite(p)) {
        ReportBad(*this, "non-finite force or position");
        return;
    }
    btRigidBody* b = BodyOf(*this);
    if (!b || isKinematic) return;
    const btVector3 v = ToBt(f);
    // Bullet wants the offset from the centre of mass in world axes, not a world point.
    const btVector3 rel = ToBt(p) - b->getCenterOfMassPosition();
    const float m = EntryOf(*this)->appliedMass;
    switch (mode) {
        case ForceMode::Force: b->applyForce(v, rel); break;
        case ForceMode::Acceleration: b->applyForce(v * m, rel); break;
        case ForceMode::Impulse: b->applyImpulse(v, rel); break;
        case ForceMode::VelocityChange: b->applyImpulse(v * m, rel); break;
    }
    if (f != glm::vec3(0.0f)) b->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
    if (!Finite(t)) {
        ReportBad(*this, "non-finite torque");
        return;
    }
    btRigidBody* b = BodyOf(*this);
    if (!b || isKinematic) return;
    switch (mode) {
        case ForceMode::Force: b->applyTorque(ToBt(t)); break;
        // Torque is inertia times angular acceleration, so the world tensor turns t into the
        // torque that yields it, whatever the body's mass distribution.
        case ForceMode::Acceleration: b->applyTorque(ToBt(WorldInertia(*b) * t)); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(ToBt(t)); break;
        case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + ToBt(t)); break;
    }
    if (t != glm::vec3(0.0f)) b->activate(true);
}
void Rigidbody::AddRelativeTorque(const glm::vec3& t, ForceMode mode) { AddTorque(rotation() * t, mode); }

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& p) const {
    btRigidBody* b = BodyOf(*this);
    // Same rule as Bullet's: linear velocity plus spin cross offset. Spin (0,2,0) at offset
    // (1,0,0) adds (0,0,-2).
    if (!b) return pendingVelocity_ + glm::cross(pendingAngular_, p - worldCenterOfMass());
    return ToGlm(b->getVelocityInLocalPoint(ToBt(p) - b->getCenterOfMassPosition()));
}
glm::vec3 Rigidbody::GetRelativePointVelocity(const glm::vec3& local) const {
    return GetPointVelocity(transform().TransformPoint(local));
}

// With an entry this only records a target, so position() is unchanged on return and a second call
// replaces the first. Without one the transform moves at once.
void Rigidbody::MovePosition(const glm::vec3& p) {
    if (!Finite(p)) {
        ReportBad(*this, "non-finite position");
        return;
    }
    if (auto* e = EntryOf(*this)) {
        e->hasMove = true;
        e->movePos = p;
    } else transform().SetPosition(p);
}
void Rigidbody::MoveRotation(const glm::quat& q) {
    if (!Finite(q)) {
        ReportBad(*this, "non-finite rotation");
        return;
    }
    if (auto* e = EntryOf(*this)) {
        e->hasRotate = true;
        e->moveRot = glm::normalize(q);
    } else transform().SetRotation(q);
}

// Velocities are cleared first, so a later wake does not resume the old motion. Without a body the
// request waits in pendingSleep_, which WakeUp clears.
void Rigidbody::Sleep() {
    btRigidBody* b = BodyOf(*this);
    if (isKinematic) return;
    if (!b) {
        pendingSleep_ = true;
        return;
    }
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}
void Rigidbody::WakeUp() {
    pendingSleep_ = false;
    if (btRigidBody* b = BodyOf(*this)) b->activate(true);
}
// A kinematic body or a missing one reports false, even after Sleep has set pendingSleep_.
bool Rigidbody::IsSleeping() const {
    btRigidBody* b = BodyOf(*this);
    return b && !isKinematic && !b->isActive();
}

}  // namespace rw
