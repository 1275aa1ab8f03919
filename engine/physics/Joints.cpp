// The configurable (6-axis) joint on Bullet's generic 6-DOF spring constraint, and the parent constraint.
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/core/Math.hpp"
#include "engine/physics/Internal.hpp"

namespace rw {

using namespace phys;

namespace {
bool Locked(ConfigurableJointMotion m) { return m == ConfigurableJointMotion::Locked; }

// Turns a motion into Bullet's limit pair, where equal values lock an axis and lower > upper frees
// it. Limited accepts its ends in either order: 30 and -10 come out as -10 and 30.
void Limits(ConfigurableJointMotion m, float lo, float hi, float& outLo, float& outHi) {
    switch (m) {
        case ConfigurableJointMotion::Locked: outLo = outHi = 0; break;
        case ConfigurableJointMotion::Limited:
            outLo = std::min(lo, hi);
            outHi = std::max(lo, hi);
            break;
        case ConfigurableJointMotion::Free:
            outLo = 1;
            outHi = -1;
            break;  // lower > upper: free
    }
}

// Builds a right-handed frame that keeps x and bends y to be perpendicular. For x = (1,0,0) and y
// = (1,1,0), z becomes (0,0,1) and y becomes (0,1,0).
btMatrix3x3 JointBasis(glm::vec3 x, glm::vec3 y) {
    if (glm::length(x) < 1e-6f) x = glm::vec3(1, 0, 0);
    x = glm::normalize(x);
    glm::vec3 z = glm::cross(x, y);
    // A zero or parallel y gives no usable cross product, so a world axis that isn't close to x
    // replaces it.
    if (glm::length(z) < 1e-6f) z = glm::cross(x, std::fabs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1));
    z = glm::normalize(z);
    y = glm::cross(z, x);
    // The constructor takes rows, so the three axes end up as columns.
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}
}  // namespace

void PhysicsWorld::Impl::DestroyConstraint(JointEntry& j) {
    if (j.constraint) {
        // The world keeps a plain pointer to the constraint, so it must be removed there before it
        // is freed.
        world->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
}

void PhysicsWorld::Impl::SyncJoint(JointEntry& j) {
    ConfigurableJoint& cj = *j.joint;
    Rigidbody* own = j.ownBody.Get();
    // The component lookup is repeated only when the cached body is gone or the owners were
    // resolved anew.
    if (!own || j.ownersSeen != ownersVersion) {
        own = cj.object().GetComponent<Rigidbody>();
        j.ownBody = own;
        j.ownersSeen = ownersVersion;
    }
    BodyEntry* a = own ? static_cast<BodyEntry*>(own->physicsEntry_) : nullptr;
    Rigidbody* other = cj.connectedBody.Get();
    BodyEntry* b = other ? static_cast<BodyEntry*>(other->physicsEntry_) : nullptr;
    // A connected body without a physics entry is treated as absent, which ties the joint to the
    // world instead.
    if (other && !b) other = nullptr;

    // Everything the Bullet constraint is built from, byte for byte: it is rebuilt only when one changed.
    JointInputs in{};
    size_t n = 0;
    auto put = [&](const auto& v) {
        static_assert(std::is_standard_layout_v<std::remove_cvref_t<decltype(v)>>);
        if (n + sizeof v > in.bytes.size()) return;  // cannot happen: the buffer holds every field
        std::memcpy(in.bytes.data() + n, &v, sizeof v);
        n += sizeof v;
    };
    put(a);
    put(b);
    // The constraint frames are relative to the centres of mass, so a shifted centre has to
    // trigger a rebuild.
    put(a ? a->com : glm::vec3(0.0f));
    put(b ? b->com : glm::vec3(0.0f));
    put(cj.anchor);
    put(cj.connectedAnchor);
    put(cj.autoConfigureConnectedAnchor);
    put(cj.axis);
    put(cj.secondaryAxis);
    put(cj.configuredInWorldSpace);
    const ConfigurableJointMotion motions[6] = {cj.xMotion,        cj.yMotion,        cj.zMotion,
                                                cj.angularXMotion, cj.angularYMotion, cj.angularZMotion};
    put(motions);
    const float lim[7] = {cj.linearLimit.limit,   cj.lowAngularXLimit.limit, cj.highAngularXLimit.limit,
                          cj.angularYLimit.limit, cj.angularZLimit.limit,    cj.breakForce,
                          cj.breakTorque};
    put(lim);
    put(cj.enableCollision);
    if (!j.dirty && in.bytes == j.inputs.bytes) return;
    // Stored before the early returns below: a joint that can't be built yet is tried again only
    // when an input changes or dirty is set, not on every sync.
    j.inputs = in;
    j.dirty = false;
    DestroyConstraint(j);
    j.a = a;
    j.b = b;
    j.connected = other;
    if (!a || !a->body) {
        if (!own) ReportBad(cj, "configurable joint without a Rigidbody on its object");
        return;
    }
    bool allFree = true;
    for (auto m : motions) allFree = allFree && m == ConfigurableJointMotion::Free;
    // With a connected body even an all-free joint is built, because addConstraint below also
    // carries the enableCollision setting for the pair.
    if (!b && allFree) return;  // nothing to constrain

    const Transform& ta = cj.transform();
    const glm::quat ra = ta.rotation();
    glm::vec3 ax = cj.axis, sec = cj.secondaryAxis;
    if (cj.configuredInWorldSpace) {
        ax = glm::inverse(ra) * ax;
        sec = glm::inverse(ra) * sec;
    }
    const btMatrix3x3 basisLocal = JointBasis(ax, sec);  // joint frame in A's object frame
    const glm::vec3 anchorWorld = ta.TransformPoint(cj.anchor);
    const btTransform comA = a->body->getCenterOfMassTransform();
    btTransform jointWorld(ToBt(ra) * btQuaternion::getIdentity(), ToBt(anchorWorld));
    jointWorld.setBasis(btMatrix3x3(ToBt(ra)) * basisLocal);
    // Bullet expects the joint frame relative to the body's centre of mass, not to the object's
    // origin.
    const btTransform frameA = comA.inverse() * jointWorld;

    glm::vec3 connectedWorld;
    if (cj.autoConfigureConnectedAnchor) {
        connectedWorld = anchorWorld;
        cj.connectedAnchor = other ? other->transform().InverseTransformPoint(anchorWorld) : anchorWorld;
    } else {
        connectedWorld = other ? other->transform().TransformPoint(cj.connectedAnchor) : cj.connectedAnchor;
    }
    btTransform jointWorldB = jointWorld;
    // Both frames share one orientation, so the bodies' relative rotation at build time becomes
    // angle zero for the limits; only the anchor points may differ.
    jointWorldB.setOrigin(ToBt(connectedWorld));

    if (b && b->body) {
        const btTransform frameB = b->body->getCenterOfMassTransform().inverse() * jointWorldB;
        j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *b->body, frameA, frameB);
    } else {
        // Fixed to the world: Bullet's single-body form keeps the world frame as frame A.
        j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, frameA);
        // The constructor derives the world frame from where the body is now. This puts the chosen
        // connected point there, so the body is drawn to it.
        j.constraint->setFrames(jointWorldB, frameA);
    }
    float lo = 0, hi = 0;
    btVector3 llo, lhi, alo, ahi;
    const float L = std::fabs(cj.linearLimit.limit);
    Limits(cj.xMotion, -L, L, lo, hi);
    llo.setX(lo);
    lhi.setX(hi);
    Limits(cj.yMotion, -L, L, lo, hi);
    llo.setY(lo);
    lhi.setY(hi);
    Limits(cj.zMotion, -L, L, lo, hi);
    llo.setZ(lo);
    lhi.setZ(hi);
    const float d2r = Mathf::Deg2Rad;
    Limits(cj.angularXMotion, cj.lowAngularXLimit.limit * d2r, cj.highAngularXLimit.limit * d2r, lo, hi);
    alo.setX(lo);
    ahi.setX(hi);
    // Y is the middle angle of the constraint's Euler order, which degenerates at 90 degrees, so a
    // limit of 120 is cut to 89.
    const float ay = std::min(std::fabs(cj.angularYLimit.limit), 89.0f) * d2r;
    const float az = std::fabs(cj.angularZLimit.limit) * d2r;
    Limits(cj.angularYMotion, -ay, ay, lo, hi);
    alo.setY(lo);
    ahi.setY(hi);
    Limits(cj.angularZMotion, -az, az, lo, hi);
    alo.setZ(lo);
    ahi.setZ(hi);
    if (!b) {
        // The world is frame A here: the limits describe B relative to A, so mirror them.
        // (Symmetric limits are unchanged; asymmetric X limits swap sign.)
        if (cj.angularXMotion == ConfigurableJointMotion::Limited) {
            // The old upper end is saved first because ahi is overwritten next. Limits of -10 and
            // 30 become -30 and 10.
            const float t = -ahi.x();
            ahi.setX(-alo.x());
            alo.setX(t);
        }
    }
    j.constraint->setLinearLowerLimit(llo);
    j.constraint->setLinearUpperLimit(lhi);
    j.constraint->setAngularLowerLimit(alo);
    j.constraint->setAngularUpperLimit(ahi);
    const float dt = Time::fixedDeltaTime() > 0 ? Time::fixedDeltaTime() : 0.02f;
    // Bullet compares impulses, so the force is multiplied by the step length: 1000 N at 0.02 s
    // gives 20. An infinite force leaves Bullet's unbreakable default in place.
    if (std::isfinite(cj.breakForce)) j.constraint->setBreakingImpulseThreshold(std::max(0.0f, cj.breakForce) * dt);
    j.constraint->setJointFeedback(&j.feedback);
    // Bullet's flag disables collisions between the linked bodies, hence the negation.
    world->addConstraint(j.constraint.get(), !cj.enableCollision);
    // A sleeping body would not react to the new constraint until something else woke it.
    a->body->activate(true);
    if (b && b->body) b->body->activate(true);
    (void)Locked;
}

// ---------------------------------------------------------------------------

void ParentConstraint::OnPhysicsStep() { Apply(); }
void ParentConstraint::OnLateFrame() { Apply(); }

// Blends from the current pose, not from a stored start, so a partial weight closes part of the
// remaining gap at each call: at 0.5 a gap of 10 becomes 5, then 2.5.
void ParentConstraint::Apply() {
    SceneObject* src = source.Get();
    if (!constraintActive || !src) return;
    const float w = Mathf::Clamp01(weight);
    Transform& t = transform();
    const Transform& s = src->transform();
    const glm::quat srot = s.rotation();
    // The offset turns with the source but isn't multiplied by its scale.
    const glm::vec3 targetPos = s.position() + srot * translationOffset;
    const glm::quat targetRot = srot * Mathf::Euler(rotationOffset);
    glm::vec3 pos = t.position();
    for (int i = 0; i < 3; ++i)
        if (translationAxis & (1 << i)) pos[i] = pos[i] + (targetPos[i] - pos[i]) * w;
    glm::quat rot = t.rotation();
    // With all three axes the blend is done on quaternions, which avoids Euler trouble. A partial
    // mask has to go through angles, and a mask of 0 keeps the rotation.
    if ((rotationAxis & AxisAll) == AxisAll) {
        rot = glm::slerp(rot, targetRot, w);
    } else if (rotationAxis & AxisAll) {
        // Axes outside the mask keep their present angle; the others take the short way round, so
        // 350 to 10 at half weight passes through 360, not 180.
        glm::vec3 cur = t.eulerAngles();
        const glm::vec3 tgt = Mathf::EulerAngles(targetRot);
        for (int i = 0; i < 3; ++i)
            if (rotationAxis & (1 << i)) cur[i] = Mathf::LerpAngle(cur[i], tgt[i], w);
        rot = Mathf::Euler(cur);
    }
    t.SetPositionAndRotation(pos, rot);
}

}  // namespace rw
