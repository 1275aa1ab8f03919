// The wheel collider: suspension probe, tyre forces and wheel spin (model in WheelCollider.hpp).
#include <algorithm>
#include <cmath>

#include "engine/physics/Internal.hpp"

namespace rw {

using namespace phys;

namespace tyre {
float Evaluate(const WheelFrictionCurve& c, float slip) {
    const float x = std::fabs(slip);
    const float xe = std::max(1e-4f, c.extremumSlip);
    float mu;
    if (x <= xe) {
        const float u = x / xe;
        mu = c.extremumValue * (1.5f * u - 0.5f * u * u * u);
    } else if (x < c.asymptoteSlip) {
        const float u = (x - xe) / (c.asymptoteSlip - xe);
        mu = c.extremumValue + (c.asymptoteValue - c.extremumValue) * (u * u * (3.0f - 2.0f * u));
    } else {
        mu = c.asymptoteValue;
    }
    return std::max(0.0f, mu * c.stiffness);
}
float Slope(const WheelFrictionCurve& c, float slip) {
    const float x = std::fabs(slip);
    const float xe = std::max(1e-4f, c.extremumSlip);
    float d;
    if (x <= xe) {
        const float u = x / xe;
        d = c.extremumValue * 1.5f * (1.0f - u * u) / xe;
    } else if (x < c.asymptoteSlip) {
        const float w = c.asymptoteSlip - xe;
        const float u = (x - xe) / w;
        d = (c.asymptoteValue - c.extremumValue) * 6.0f * u * (1.0f - u) / w;
    } else {
        d = 0.0f;
    }
    return d * c.stiffness;
}
}  // namespace tyre

WheelCollider::WheelCollider() = default;
WheelCollider::~WheelCollider() = default;

float WheelCollider::rpm() const { return omega_ * 60.0f / (2.0f * 3.14159265358979f); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_ || !isActiveAndEnabled()) {
        hit = WheelHit{};
        return false;
    }
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(glm::vec3& pos, glm::quat& rot) const {
    const Transform& t = transform();
    const glm::quat r = t.rotation();
    const glm::vec3 up = r * glm::vec3(0, 1, 0);
    const float sd = std::max(0.0f, Finite(suspensionDistance) ? suspensionDistance : 0.0f);
    const float e = grounded_ ? extension_ : sd;
    pos = t.TransformPoint(center) - up * e;
    const float steer = Finite(steerAngle) ? steerAngle : 0.0f;
    rot = r * glm::angleAxis(glm::radians(steer), glm::vec3(0, 1, 0)) *
          glm::angleAxis(glm::radians(spinAngle_), glm::vec3(1, 0, 0));
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int below, int above) {
    Rigidbody* rb = attachedRigidbody();
    auto* b = rb ? static_cast<BodyEntry*>(rb->physicsEntry_) : nullptr;
    if (!b) return;
    b->subSpeedThreshold = Finite(speedThreshold) ? speedThreshold : 5.0f;
    b->subBelow = std::clamp(below, 1, 100);
    b->subAbove = std::clamp(above, 1, 100);
}

// ---------------------------------------------------------------------------

namespace {
struct ProbeCallback : btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Impl* impl;
    const btCollisionObject* ignore;
    int layer, exclude;
    btVector3 normal, point, from, to;
    ColliderEntry* entry = nullptr;   // the collider hit (null: none known)
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == ignore) return false;
        const auto kind = static_cast<ObjKind>(o->getUserIndex());
        if (kind == ObjKind::Collider) {
            const auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
            if (e->collider->isTrigger || e->isCharacter) return false;
            if (Physics::GetIgnoreLayerCollision(layer, e->layer) || ((exclude >> e->layer) & 1)) return false;
        } else if (kind == ObjKind::Body) {
            const auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
            if (b->children.empty()) return false;
        } else {
            return false;
        }
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const btCollisionObject* o = r.m_collisionObject;
        const bool compound = static_cast<ObjKind>(o->getUserIndex()) == ObjKind::Body;
        ColliderEntry* e = impl->ColliderOf(o, compound && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
        if (compound && (!e || Physics::GetIgnoreLayerCollision(layer, e->layer) || ((exclude >> e->layer) & 1)))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = o;
        entry = e;
        normal = normalInWorld ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point.setInterpolate3(from, to, r.m_hitFraction);
        return r.m_hitFraction;
    }
};

struct WheelScratch {
    bool grounded = false;
    float d = 0;
    btVector3 point, normal;
    const btCollisionObject* obj = nullptr;
    ColliderEntry* entry = nullptr;
};

// Takes a new handle only when the ground changed (a handle costs a weak reference).
void SetHitCollider(WheelHit& hit, const ColliderEntry* e) {
    Collider* c = e ? e->collider : nullptr;
    if (hit.collider.Get() != c) hit.collider = c;
}
}  // namespace

bool PhysicsWorld::Impl::WheelProbe(const btVector3& from, const btVector3& to, const btCollisionObject* ignore,
                                    int wheelLayer, int excludeMask, btVector3& point, btVector3& normal,
                                    float& fraction, const btCollisionObject*& hitObj, ColliderEntry*& entry) const {
    ProbeCallback cb;
    cb.impl = this;
    cb.ignore = ignore;
    cb.layer = wheelLayer;
    cb.exclude = excludeMask;
    cb.from = from;
    cb.to = to;
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world->rayTest(from, to, cb);
    if (!cb.hasHit()) {
        // The convex-cast ray now and then misses a very large box (a ground
        // slab hundreds of metres long) right under the wheel; the plain ray
        // test finds it.
        cb.m_flags &= ~static_cast<unsigned int>(btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest);
        cb.m_closestHitFraction = 1.0f;
        world->rayTest(from, to, cb);
    }
    if (!cb.hasHit()) return false;
    point = cb.point;
    normal = cb.normal.safeNormalize();
    fraction = cb.m_closestHitFraction;
    hitObj = cb.m_collisionObject;
    entry = cb.entry;
    return true;
}

void PhysicsWorld::Impl::StepWheels(float dt) {
    constexpr float kMinSlipSpeed = 1.0f;   // m/s floor of the slip denominator
    constexpr float kHoldSpeed = 0.3f;      // m/s below which a direction holds like static friction
    const glm::vec3 g = Physics::gravity();
    static std::vector<WheelScratch> scratch;   // main thread only; kept to avoid per-step allocations
    static std::vector<WheelCollider*> wheels;
    for (auto& [id, bp] : bodies) {
        BodyEntry& b = *bp;
        if (b.wheels.empty() || !b.body) continue;
        btRigidBody* body = b.body.get();
        Rigidbody& rb = *b.rb;

        // Valid wheels only; bad set-ups are reported once and skipped.
        wheels.clear();
        bool inputsChanged = false;
        float brakeSum = 0, steerSum = 0;
        // An ignored wheel lets go of the ground it touched before it went bad.
        auto ignore = [](WheelCollider& w, const char* why) {
            ReportBad(w, why);
            w.grounded_ = false;
            w.hit_ = WheelHit{};
        };
        for (WheelCollider* w : b.wheels) {
            if (!w->isActiveAndEnabled()) continue;
            if (!Finite(w->radius) || w->radius <= 0) { ignore(*w, "wheel radius must be positive"); continue; }
            if (!Finite(w->mass) || w->mass <= 0) { ignore(*w, "wheel mass must be positive"); continue; }
            if (!Finite(w->motorTorque)) { ReportBad(*w, "non-finite motor torque"); w->motorTorque = 0; }
            if (!Finite(w->brakeTorque)) { ReportBad(*w, "non-finite brake torque"); w->brakeTorque = 0; }
            if (!Finite(w->steerAngle)) { ReportBad(*w, "non-finite steer angle"); w->steerAngle = 0; }
            if (w->motorTorque != 0) inputsChanged = true;
            brakeSum += w->brakeTorque;
            steerSum += w->steerAngle;
            wheels.push_back(w);
        }
        if (brakeSum != b.lastBrake || steerSum != b.lastSteer) inputsChanged = true;
        b.lastBrake = brakeSum;
        b.lastSteer = steerSum;
        if (wheels.empty()) continue;
        if (inputsChanged && !rb.isKinematic) body->activate(true);
        if (!rb.isKinematic && !body->isActive()) continue;  // asleep: keep the last state

        // Probes.
        scratch.assign(wheels.size(), WheelScratch{});
        int grounded = 0;
        for (size_t i = 0; i < wheels.size(); ++i) {
            WheelCollider& w = *wheels[i];
            const Transform& t = w.transform();
            const glm::quat r = t.rotation();
            const glm::vec3 up = r * glm::vec3(0, 1, 0);
            const glm::vec3 top = t.TransformPoint(w.center);
            const float sd = std::max(0.0f, Finite(w.suspensionDistance) ? w.suspensionDistance : 0.0f);
            const float len = sd + w.radius;
            btVector3 point, normal;
            float frac;
            const btCollisionObject* obj;
            ColliderEntry* entry;
            const int layer = LayerOf(&w);
            WheelScratch& s = scratch[i];
            if (WheelProbe(ToBt(top), ToBt(top - up * len), body, layer, w.excludeLayers, point, normal, frac, obj, entry)) {
                s.grounded = true;
                s.d = frac * len;
                s.point = point;
                s.normal = normal;
                s.obj = obj;
                s.entry = entry;
                ++grounded;
            }
        }

        const float mass = b.appliedMass > 0 ? b.appliedMass : 1.0f;
        const float share = grounded > 0 ? mass / static_cast<float>(grounded) : mass;
        const float speed = body->getLinearVelocity().length();
        const int subs = std::max(1, speed < b.subSpeedThreshold ? b.subBelow : b.subAbove);
        const float h = dt / static_cast<float>(subs);
        const glm::vec3 grav = rb.useGravity ? g : glm::vec3(0.0f);

        for (size_t i = 0; i < wheels.size(); ++i) {
            WheelCollider& w = *wheels[i];
            WheelScratch& s = scratch[i];
            const Transform& t = w.transform();
            const glm::quat r = t.rotation();
            const glm::vec3 up = r * glm::vec3(0, 1, 0);
            const float radius = w.radius;
            const float sd = std::max(0.0f, Finite(w.suspensionDistance) ? w.suspensionDistance : 0.0f);
            const float inertia = 0.5f * w.mass * radius * radius;
            const float damp = std::max(0.0f, Finite(w.wheelDampingRate) ? w.wheelDampingRate : 0.0f);
            const float motor = w.motorTorque;
            const float brake = std::max(0.0f, w.brakeTorque);
            float omega = Finite(w.omega_) ? w.omega_ : 0.0f;

            // Brake step shared by the air and the ground: turns the spin toward 0, holds it there.
            auto applyBrake = [&](float wFree, bool& locked) {
                const float cap = brake * h / inertia;
                if (std::fabs(wFree) <= cap) { locked = brake > 0; return 0.0f; }
                locked = false;
                return wFree - std::copysign(cap, wFree);
            };

            if (!s.grounded || rb.isKinematic) {
                bool locked = false;
                for (int k = 0; k < subs; ++k) {
                    const float wFree = omega + h * (motor - damp * omega) / (inertia + h * damp);
                    omega = applyBrake(wFree, locked);
                }
                w.omega_ = omega;
                w.locked_ = locked;
                w.spinAngle_ = std::fmod(w.spinAngle_ + glm::degrees(omega * dt), 360.0f);
                w.grounded_ = s.grounded;
                w.extension_ = s.grounded ? std::clamp(s.d - radius, 0.0f, sd) : sd;
                if (!s.grounded) { w.hit_ = WheelHit{}; }
                else {
                    w.hit_.point = ToGlm(s.point);
                    w.hit_.normal = ToGlm(s.normal);
                    SetHitCollider(w.hit_, s.entry);
                    w.hit_.force = 0;
                    w.hit_.forwardSlip = w.hit_.sidewaysSlip = 0;
                }
                continue;
            }

            const float e = std::clamp(s.d - radius, 0.0f, sd);
            const glm::vec3 n = ToGlm(s.normal);
            const glm::vec3 hitP = ToGlm(s.point);
            const glm::quat steerQ = glm::angleAxis(glm::radians(w.steerAngle), up);
            glm::vec3 fwd = steerQ * (r * glm::vec3(0, 0, 1));
            fwd -= n * glm::dot(fwd, n);
            const float fl = glm::length(fwd);
            fwd = fl > 1e-5f ? fwd / fl : glm::normalize(glm::cross(r * glm::vec3(1, 0, 0), n));
            const glm::vec3 side = glm::cross(n, fwd);

            // Velocities of the patch over the ground.
            const btVector3 relBody = s.point - body->getCenterOfMassPosition();
            glm::vec3 vr = ToGlm(body->getVelocityInLocalPoint(relBody));
            const btRigidBody* ground = btRigidBody::upcast(s.obj);
            if (ground) vr -= ToGlm(ground->getVelocityInLocalPoint(s.point - ground->getCenterOfMassPosition()));
            const float compSpeed = -glm::dot(vr, up);
            const JointSpring& sp = w.suspensionSpring;
            const float target = std::clamp(Finite(sp.targetPosition) ? sp.targetPosition : 0.5f, 0.0f, 1.0f) * sd;
            float N = sp.spring * (target - e) + sp.damper * compSpeed;
            if (!Finite(N) || N < 0) N = 0;

            const float vx = glm::dot(vr, fwd);
            const float vy = glm::dot(vr, side);
            const WheelFrictionCurve& fc = w.forwardFriction;
            const WheelFrictionCurve& sc = w.sidewaysFriction;

            const float patchSpeed = std::sqrt(vx * vx + vy * vy);

            // Spin with sub-steps (linearly implicit in the tyre torque). The force at the end of
            // one sub-step is the force at the start of the next.
            float fxSum = 0;
            bool locked = false;
            auto forceX = [&](float om, float& slope, float& sx) {
                const float wr = om * radius;
                const float D = std::max({patchSpeed, std::fabs(wr), kMinSlipSpeed});
                sx = (wr - vx) / D;
                slope = tyre::Slope(fc, sx) * N * radius / D;
                return std::copysign(tyre::Evaluate(fc, sx) * N, sx);
            };
            float sx = 0, slope = 0;
            float fx = forceX(omega, slope, sx);
            for (int k = 0; k < subs; ++k) {
                const float tau = motor - damp * omega - fx * radius;
                const float denom = inertia + h * (damp + radius * std::max(0.0f, slope));
                omega = applyBrake(omega + h * tau / denom, locked);
                fx = forceX(omega, slope, sx);
                fxSum += fx;
            }
            float Fx = fxSum / static_cast<float>(subs);
            // sx is the forward slip at the final spin.
            const float wr = omega * radius;
            const float D = std::max({patchSpeed, std::fabs(wr), kMinSlipSpeed});
            const float sy = vy / D;
            float Fy = -std::copysign(tyre::Evaluate(sc, sy) * N, sy);

            // Combined slip: the friction ellipse through the two peaks.
            const float fxPeak = std::max(1e-6f, fc.extremumValue * fc.stiffness * N);
            const float fyPeak = std::max(1e-6f, sc.extremumValue * sc.stiffness * N);
            const float q = (Fx / fxPeak) * (Fx / fxPeak) + (Fy / fyPeak) * (Fy / fyPeak);
            if (q > 1.0f) {
                const float k = 1.0f / std::sqrt(q);
                Fx *= k;
                Fy *= k;
            }
            // No force may reverse the patch velocity within the step: the patch's effective mass
            // along each direction (the body's inertia included), shared by the grounded wheels.
            const btMatrix3x3& invI = body->getInvInertiaTensorWorld();
            auto effMass = [&](const glm::vec3& d) {
                const btVector3 rd = relBody.cross(ToBt(d));
                const float k = body->getInvMass() + rd.dot(invI * rd);
                return k > 1e-9f ? 1.0f / k : mass;
            };
            const float shareX = effMass(fwd) / static_cast<float>(grounded);
            const float shareY = effMass(side) / static_cast<float>(grounded);
            const float capX = shareX * std::fabs(wr - vx) / dt;
            const float capY = shareY * std::fabs(vy) / dt;
            Fx = std::clamp(Fx, -capX, capX);
            Fy = std::clamp(Fy, -capY, capY);
            // Low speed: hold like static friction; gravity's share and the load's component
            // along the ground are fed forward.
            if (std::fabs(vy) < kHoldSpeed) {
                const float ff = share * glm::dot(grav, side) + N * glm::dot(up, side);
                const float hold = std::clamp(-shareY * vy / dt - ff, -fyPeak, fyPeak);
                const float wgt = 1.0f - std::fabs(vy) / kHoldSpeed;
                Fy = Fy + (hold - Fy) * wgt;
            }
            if (locked && std::fabs(vx) < kHoldSpeed) {
                const float ff = share * glm::dot(grav, fwd) + N * glm::dot(up, fwd);
                const float hold = std::clamp(-shareX * vx / dt - ff, -fxPeak, fxPeak);
                const float wgt = 1.0f - std::fabs(vx) / kHoldSpeed;
                Fx = Fx + (hold - Fx) * wgt;
            }

            const glm::vec3 F = up * N + fwd * Fx + side * Fy;
            const glm::vec3 app = hitP + up * (Finite(w.forceAppPointDistance) ? w.forceAppPointDistance : 0.0f);
            if (Finite(F)) {
                body->applyForce(ToBt(F), ToBt(app) - body->getCenterOfMassPosition());
                if (ground && !ground->isStaticOrKinematicObject()) {
                    auto* gb = const_cast<btRigidBody*>(ground);
                    gb->applyForce(ToBt(-F), s.point - gb->getCenterOfMassPosition());
                    gb->activate(true);
                }
            }

            w.omega_ = omega;
            w.locked_ = locked;
            w.spinAngle_ = std::fmod(w.spinAngle_ + glm::degrees(omega * dt), 360.0f);
            w.grounded_ = true;
            w.extension_ = e;
            w.hit_.point = hitP;
            w.hit_.normal = n;
            w.hit_.force = N;
            SetHitCollider(w.hit_, s.entry);
            w.hit_.forwardSlip = sx;
            w.hit_.sidewaysSlip = sy;
            w.hit_.forwardDir = fwd;
            w.hit_.sidewaysDir = side;
        }
    }
}

}  // namespace rw
