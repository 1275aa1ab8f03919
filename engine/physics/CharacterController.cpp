// The capsule character controller: collide-and-slide with step offset and slope limit.
#include <algorithm>
#include <cmath>

#include "engine/physics/Internal.hpp"

namespace rw {

using namespace phys;

namespace {
// Decides what a capsule sweep may hit and keeps the nearest blocking contact. Sweeper runs one of
// these per sweep, and Move builds its rise, walk and descent from those sweeps.
struct SweepCb : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    btVector3 dir;
    SweepCb(const btVector3& a, const btVector3& b, const btCollisionObject* s)
        : ClosestConvexResultCallback(a, b), self(s), dir((b - a).safeNormalize()) {}
    // Replaces Bullet's group and mask test entirely. Triggers, other characters, bodies without
    // child shapes and the controller's own object do not block.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self) return false;
        const auto kind = static_cast<ObjKind>(o->getUserIndex());
        if (kind == ObjKind::Collider) {
            const auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
            return !e->collider->isTrigger && !e->isCharacter;
        }
        if (kind == ObjKind::Body) return !static_cast<const BodyEntry*>(o->getUserPointer())->children.empty();
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Returning without calling the base leaves the closest hit unchanged. Moving along +x
        // over a floor with normal +y gives a dot of 0, so the floor underfoot does not stop the
        // walk.
        if (n.dot(dir) > -1e-4f) return 1.0f;  // touching while moving away: lets an overlap resolve
        return ClosestConvexResultCallback::addSingleResult(r, true);
    }
};

struct Sweeper {
    PhysicsWorld::Impl* w;
    btCapsuleShape* shape;
    const btCollisionObject* self;
    // Sweep from p along d; returns the free fraction and the hit normal (hit false when clear).
    mutable glm::vec3 lastPoint{0.0f};
    // The fraction is relative to the whole of d. The normal and lastPoint are written only on a
    // hit, so read them right after a sweep that reported one.
    float Sweep(const glm::vec3& p, const glm::vec3& d, glm::vec3& normal, bool& hit) const {
        hit = false;
        if (glm::dot(d, d) < 1e-12f) return 1.0f;
        btTransform a, b;
        a.setIdentity();
        b.setIdentity();
        a.setOrigin(ToBt(p));
        b.setOrigin(ToBt(p + d));
        SweepCb cb(a.getOrigin(), b.getOrigin(), self);
        w->world->convexSweepTest(shape, a, b, cb, 0.0f);
        if (!cb.hasHit()) return 1.0f;
        hit = true;
        normal = ToGlm(cb.m_hitNormalWorld);
        lastPoint = ToGlm(cb.m_hitPointWorld);
        return cb.m_closestHitFraction;
    }
};
}  // namespace

// Works on the capsule's world-space centre and applies only the resulting offset to the
// transform. An inactive controller, or one without a physics world, takes the motion unchecked.
int CharacterController::Move(const glm::vec3& motion) {
    if (!Finite(motion)) {
        ReportBad(*this, "non-finite move");
        return flags_;
    }
    Transform& t = transform();
    auto* w = CurrentImpl();
    const float dtime = Time::deltaTime();
    if (!w || !isActiveAndEnabled()) {
        t.SetPosition(t.position() + motion);
        velocity_ = dtime > 0 ? motion / dtime : glm::vec3(0.0f);
        return flags_ = CollisionNone;
    }
    // A move this short keeps the previous flags, velocity and grounded state.
    if (glm::length(motion) < minMoveDistance) return flags_;
    w->Sync();
    auto* e = static_cast<ColliderEntry*>(physicsEntry_);
    const glm::vec3 s = glm::abs(t.lossyScale());
    const float r = std::max(0.01f, radius * std::max(s.x, s.z));
    // Bullet's capsule height excludes the two caps: height 2 with radius 0.5 gives 1. A height
    // below the diameter becomes a sphere.
    const float h = std::max(0.0f, height * s.y - 2 * r);
    btCapsuleShape shape(r, h);
    Sweeper sw{w, &shape, e ? e->object.get() : nullptr};
    const glm::vec3 up(0, 1, 0);
    const float skin = std::max(0.001f, skinWidth);
    const float minUpNormal = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
    const glm::vec3 start = t.TransformPoint(center);
    const float footOffset = h * 0.5f + r;  // capsule centre to its lowest point
    glm::vec3 pos = start;
    int flags = CollisionNone;
    bool grounded = false;

    const float vert = glm::dot(motion, up);
    const glm::vec3 horiz = motion - up * vert;
    auto moveAlong = [&](glm::vec3 d, int maxIter, bool horizontalPhase) {
        for (int i = 0; i < maxIter && glm::dot(d, d) > 1e-10f; ++i) {
            glm::vec3 n;
            bool hit;
            const float len = glm::length(d);
            const glm::vec3 dir = d / len;
            // Looks one skin width further than the move so the capsule stops short of contact.
            // With len 0.1, skin 0.08 and a wall 0.12 away, f is 0.667 and travel is 0.04, leaving
            // the 0.08 gap.
            const float f = sw.Sweep(pos, d + dir * skin, n, hit);
            if (!hit) {
                pos += d;
                return;
            }
            const float travel = std::max(0.0f, f * (len + skin) - skin);
            pos += dir * travel;
            if (n.y > minUpNormal) flags |= CollisionBelow, grounded = true;
            else if (n.y < -0.7f) flags |= CollisionAbove;
            else flags |= CollisionSides;
            d = dir * (len - travel);
            if (horizontalPhase && n.y <= minUpNormal) {
                // Steep faces act as walls: slide along their horizontal part only.
                glm::vec3 nh = n - up * n.y;
                if (glm::dot(nh, nh) > 1e-8f) n = glm::normalize(nh);
            }
            // Drops the part of the remaining motion that runs into the surface. The walk phase
            // also drops any vertical part, so height changes come only from the rise, upward
            // motion and the descent.
            d -= n * glm::dot(d, n);
            if (horizontalPhase) d -= up * glm::dot(d, up);
        }
    };

    // 1. Rise by the step offset (only when walking), 2. walk, 3. come down by the rise plus the fall.
    // A landing on something higher than the step offset undoes the rise and walks again without it.
    auto attempt = [&](bool useRise) {
        pos = start;
        flags = CollisionNone;
        grounded = false;
        float rise = 0.0f;
        if (useRise) {
            glm::vec3 n;
            bool hit;
            const float f = sw.Sweep(pos, up * (stepOffset + skin), n, hit);
            rise = hit ? std::max(0.0f, f * (stepOffset + skin) - skin) : stepOffset;
            pos += up * rise;
        }
        if (vert > 0) {
            const int before = flags;
            moveAlong(up * vert, 1, false);
            flags = before | (flags & CollisionAbove);
        }
        moveAlong(horiz, 4, true);
        // Takes back the rise as well as any fall. With a rise of 0.3 and no fall, a 0.2 step
        // stops the descent after 0.1, leaving the capsule 0.2 higher.
        const float down = rise + std::max(0.0f, -vert);
        glm::vec3 n;
        bool hit;
        // The extra two skins cover the gap kept above the ground and a little beyond, so ground
        // just out of reach still counts as a landing, while the descent itself is capped at down.
        const float probe = down + skin * 2;
        const float f = sw.Sweep(pos, -up * probe, n, hit);
        if (!hit) {
            pos -= up * down;
            return true;
        }
        const float travel = std::max(0.0f, f * probe - skin);
        if (travel > down + skin) {
            pos -= up * down;
            return true;
        }
        pos -= up * std::min(travel, down);
        if (n.y > minUpNormal) {
            flags |= CollisionBelow;
            grounded = true;
        } else flags |= CollisionSides;
        const float footStart = start.y - footOffset;
        // lastPoint still belongs to the downward sweep here. Only a risen attempt that lands on a
        // too-steep contact above the step limit is rejected.
        return !useRise || n.y > minUpNormal || sw.lastPoint.y - footStart <= stepOffset + skin;
    };
    const bool walking = glm::dot(horiz, horiz) > 1e-10f && stepOffset > 0;
    if (!attempt(walking) && walking) attempt(false);
    const glm::vec3 delta = pos - start;
    t.SetPosition(t.position() + delta);
    velocity_ = dtime > 0 ? delta / dtime : glm::vec3(0.0f);
    grounded_ = grounded;
    flags_ = flags;
    return flags;
}

// Ignores speed.y and builds up its own fall speed while airborne. While grounded it pushes down
// by a full stepOffset, not scaled by time, so the capsule follows descending steps and slopes.
bool CharacterController::SimpleMove(const glm::vec3& speed) {
    const float dt = Time::deltaTime();
    simpleFall_ = grounded_ ? 0.0f : simpleFall_ + Physics::gravity().y * dt;
    glm::vec3 m(speed.x * dt, simpleFall_ * dt, speed.z * dt);
    if (grounded_) m.y = -stepOffset;
    Move(m);
    return grounded_;
}

}  // namespace rw
