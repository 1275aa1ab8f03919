// The wheel collider: suspension probe, tyre forces and wheel spin (model in WheelCollider.hpp).
#include <algorithm>
#include <cmath>

#include "engine/physics/Internal.hpp"

namespace rw {

using namespace phys;

namespace tyre {
// The curve depends on slip size, not sign. It rises to the peak at extremumSlip, eases to the
// asymptote, then stays flat. With peak 1 at 0.4 and asymptote 0.5 at 0.8, slip 0.2 gives 0.75 -
// 0.0625 = 0.6875 and slip 0.6 gives 0.75, before stiffness.
float Evaluate(const WheelFrictionCurve& c, float slip) {
    const float x = std::fabs(slip);
    // The floor keeps the divisions by xe finite when extremumSlip is zero or negative. Slope must
    // use the same floor to match.
    const float xe = std::max(1e-4f, c.extremumSlip);
    float mu;
    if (x <= xe) {
        const float u = x / xe;
        // This cubic is 0 at u = 0 and 1 at u = 1 with zero slope there, so it joins the falling
        // part without a kink.
        mu = c.extremumValue * (1.5f * u - 0.5f * u * u * u);
    } else if (x < c.asymptoteSlip) {
        // Reached only when asymptoteSlip exceeds xe, so the divisor is positive.
        const float u = (x - xe) / (c.asymptoteSlip - xe);
        mu = c.extremumValue + (c.asymptoteValue - c.extremumValue) * (u * u * (3.0f - 2.0f * u));
    } else {
        mu = c.asymptoteValue;
    }
    return std::max(0.0f, mu * c.stiffness);
}
// Derivative of Evaluate's curve with respect to slip size, branch by branch. Past the peak it is
// negative when the asymptote is lower; Spin clamps that itself.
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

// Converts radians per second to turns per minute: 10 rad/s is about 95.5 rpm.
float WheelCollider::rpm() const { return omega_ * 60.0f / (2.0f * 3.14159265358979f); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    // A disabled wheel is skipped in GatherWheels and may keep an old grounded_ flag, so the
    // enabled state is checked here too. On failure hit is reset rather than left with the
    // caller's old data.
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
    // Off the ground the suspension hangs at full travel. The wheel centre lies this far below the
    // mount point along the wheel's up axis.
    const float e = grounded_ ? extension_ : sd;
    pos = t.TransformPoint(center) - up * e;
    const float steer = Finite(steerAngle) ? steerAngle : 0.0f;
    // Read right to left: spin about the axle first, then steer about up, then the transform's
    // rotation. Another order would tilt the axle as the wheel rolls.
    rot = r * glm::angleAxis(glm::radians(steer), glm::vec3(0, 1, 0)) *
          glm::angleAxis(glm::radians(spinAngle_), glm::vec3(1, 0, 0));
}

// The settings live on the body entry, so they apply to every wheel of the car and the last call
// wins. Without an entry the call has no effect. StepWheels picks one of the two counts by speed.
void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int below, int above) {
    Rigidbody* rb = attachedRigidbody();
    auto* b = rb ? static_cast<BodyEntry*>(rb->physicsEntry_) : nullptr;
    if (!b) return;
    b->subSpeedThreshold = Finite(speedThreshold) ? speedThreshold : 5.0f;
    b->subBelow = std::clamp(below, 1, 100);
    b->subAbove = std::clamp(above, 1, 100);
}

// ---------------------------------------------------------------------------

namespace tyre {
// Extension is measured down from full compression, so the spring pushes while the wheel is above
// its target. With spring 35000, damper 4500, travel 0.3, target 0.5, extension 0.1 and
// compression speed 0.1, the load is 35000 * 0.05 + 450 = 2200.
float SuspensionLoad(const JointSpring& sp, float travel, float extension, float compressionSpeed) {
    const float target = std::clamp(Finite(sp.targetPosition) ? sp.targetPosition : 0.5f, 0.0f, 1.0f) * travel;
    const float n = sp.spring * (target - extension) + sp.damper * compressionSpeed;
    // The suspension can push but not pull, so a negative or non-finite load becomes 0.
    return Finite(n) && n > 0 ? n : 0.0f;
}

float SidewaysSlip(float vy, float patchSpeed, float rimSpeed) {
    // The floor kMinSlipSpeed keeps the ratio bounded when both car and wheel are nearly at rest.
    return vy / std::max({patchSpeed, std::fabs(rimSpeed), kMinSlipSpeed});
}

// Advances the wheel speed through the sub-steps, with motor, damping, tyre and brake torque. The
// inertia must be above zero, which GatherWheels ensures by rejecting wheels without positive mass
// and radius.
SpinResult Spin(const SpinInput& in, float omega) {
    const float h = in.subStep;
    const float brake = std::max(0.0f, in.brakeTorque);
    const WheelFrictionCurve& fc = *in.curve;
    // The brake turns the spin toward 0 and holds it there.
    auto applyBrake = [&](float wFree, bool& locked) {
        // The most the brake can change the speed in one sub-step. With brake 100, step 0.005 and
        // inertia 0.5 the cap is 1 rad/s: a speed of 3 drops to 2, while 0.8 becomes 0 and locks.
        // Capping at zero stops the brake from driving the wheel backwards.
        const float cap = brake * h / in.inertia;
        if (std::fabs(wFree) <= cap) {
            // A wheel that rests without any brake is not locked, so DriveWheel does not hold it
            // in place.
            locked = brake > 0;
            return 0.0f;
        }
        locked = false;
        return wFree - std::copysign(cap, wFree);
    };
    auto forceX = [&](float om, float& slope, float& sx) {
        const float wr = om * in.radius;
        const float D = std::max({in.patchSpeed, std::fabs(wr), kMinSlipSpeed});
        // Positive slip means the rim outruns the ground and the force pushes the car forward;
        // negative slip brakes it.
        sx = (wr - in.vx) / D;
        // Change of force per unit of wheel speed, with D held constant: slip grows by radius / D
        // for each rad/s.
        slope = Slope(fc, sx) * in.load * in.radius / D;
        return std::copysign(Evaluate(fc, sx) * in.load, sx);
    };
    // Linearly implicit in the tyre torque; the force at the end of one sub-step
    // is the force at the start of the next.
    SpinResult out;
    float sx = 0, slope = 0, fxSum = 0;
    float fx = forceX(omega, slope, sx);
    for (int k = 0; k < in.subSteps; ++k) {
        const float tau = in.motorTorque - in.damping * omega - fx * in.radius;
        // The slope in the denominator damps the stiff tyre response, which an explicit step would
        // overshoot at low speed. Negative slopes are clamped to 0, since they would shrink the
        // denominator and could make it vanish.
        const float denom = in.inertia + h * (in.damping + in.radius * std::max(0.0f, slope));
        omega = applyBrake(omega + h * tau / denom, out.locked);
        fx = forceX(omega, slope, sx);
        // The sum takes the force after each update, so the average matches the speeds the wheel
        // actually reached. The slip returned is that of the last sub-step.
        fxSum += fx;
    }
    out.omega = omega;
    out.forwardForce = fxSum / static_cast<float>(std::max(1, in.subSteps));
    out.forwardSlip = sx;
    return out;
}
}  // namespace tyre

// ---------------------------------------------------------------------------
// Exact ray tests

namespace {
// Closest hit of Bullet's own ray test against one shape (its default ray mode).
struct ClosestOnShape : btCollisionWorld::RayResultCallback {
    // Set by RayShape before the test, because the callback needs it to turn a local normal into
    // world axes.
    btTransform shapeFrame;
    btVector3 normal{0, 1, 0};
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // Ties lose as well. RayShape seeds the closest fraction with the caller's best, so
        // farther hits are dropped here.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorld ? r.m_hitNormalLocal : shapeFrame.getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Segment lf + t·d (t in [0, 1]) against a box of half extents he about the origin.
bool RayBox(const btVector3& lf, const btVector3& d, const btVector3& he, float& t, btVector3& n) {
    bool inside = true;
    float tNear = 0, tFar = 1;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(lf[i]) > he[i]) inside = false;
        // Parallel to this pair of faces there is nothing to divide by: the segment is either
        // outside for good or not limited by this axis.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(lf[i]) > he[i]) return false;
            continue;
        }
        const float t1 = (-he[i] - lf[i]) / d[i], t2 = (he[i] - lf[i]) / d[i];
        const float enter = std::min(t1, t2), exit = std::max(t1, t2);
        if (enter > tNear) {
            tNear = enter;
            axis = i;
            // The face entered looks against the direction of travel.
            sign = d[i] > 0 ? -1.0f : 1.0f;
        }
        tFar = std::min(tFar, exit);
        if (tNear > tFar) return false;
    }
    n.setZero();
    if (inside) {
        // Starting inside: the face nearest to the start is the surface.
        int best = 1;
        float gap = 1e30f;
        for (int i = 0; i < 3; ++i)
            if (he[i] - std::fabs(lf[i]) < gap) {
                gap = he[i] - std::fabs(lf[i]);
                best = i;
            }
        n[best] = lf[best] < 0 ? -1.0f : 1.0f;
        t = 0;
        return true;
    }
    // Without an entry face there is no normal to give, and axis would index n at -1.
    if (axis < 0) return false;
    n[axis] = sign;
    t = tNear;
    return true;
}

// Segment lf + t·d against a sphere of radius r about the origin.
bool RaySphere(const btVector3& lf, const btVector3& d, float r, float& t, btVector3& n) {
    const float c = lf.length2() - r * r;
    // Starting inside or on the sphere counts as a hit at 0. At the very centre no outward
    // direction exists, so the normal points back along the ray.
    if (c <= 0) {
        t = 0;
        n = lf.length2() > 1e-12f ? lf.normalized() : -d.normalized();
        return true;
    }
    const float a = d.length2(), b = lf.dot(d);
    const float disc = b * b - a * c;
    // Rejects a segment of no length, a line that misses, and one heading away from the centre.
    if (a < 1e-12f || disc < 0 || b >= 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > 1) return false;
    n = (lf + d * t) / r;
    return true;
}
}  // namespace

namespace phys {
// fraction goes in as the best hit so far and is lowered only by a strictly nearer one; otherwise
// it and normal stay untouched. Calling this over many shapes with the same variables therefore
// leaves the closest hit.
bool RayShape(const btCollisionShape* shape, const btTransform& frame, const btVector3& from, const btVector3& to,
              btCollisionObject* owner, float& fraction, btVector3& normal) {
    float t = 0;
    btVector3 n;
    bool hit = false;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            // Testing in the shape's own frame keeps the box aligned to the axes. A rigid frame
            // does not change t, so only the normal needs rotating back.
            const btVector3 lf = frame.invXform(from);
            hit = RayBox(lf, frame.invXform(to) - lf, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(),
                         t, n);
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btVector3 lf = frame.invXform(from);
            hit = RaySphere(lf, frame.invXform(to) - lf, static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
            break;
        }
        default: {
            ClosestOnShape cb;
            cb.shapeFrame = frame;
            cb.m_closestHitFraction = fraction;
            btTransform a, b;
            a.setIdentity();
            b.setIdentity();
            a.setOrigin(from);
            b.setOrigin(to);
            btCollisionWorld::rayTestSingle(a, b, owner, shape, frame, cb);
            if (!cb.hasHit() || cb.m_closestHitFraction >= fraction) return false;
            fraction = cb.m_closestHitFraction;
            normal = cb.normal;
            return true;
        }
    }
    if (!hit || t >= fraction) return false;
    fraction = t;
    normal = frame.getBasis() * n;
    return true;
}
}  // namespace phys

// ---------------------------------------------------------------------------
// Wheel stepping

namespace {
// The objects a car's probes may hit: one broadphase query for all its wheels.
struct ProbeCandidates : btBroadphaseAabbCallback {
    const btCollisionObject* ignore = nullptr;
    std::vector<const btCollisionObject*>* out = nullptr;
    // Returns true in each case so that the query goes on. The user index must be checked before
    // the user pointer is cast, as it tells which entry type lies behind it.
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == ignore) return true;
        const auto kind = static_cast<ObjKind>(o->getUserIndex());
        if (kind == ObjKind::Collider) {
            const auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
            if (e->collider->isTrigger || e->isCharacter) return true;
        } else if (kind == ObjKind::Body) {
            const auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
            // ProbeWheels casts the shape of a body to a compound without checking again, so other
            // shapes must be dropped here.
            if (b->children.empty() || o->getCollisionShape()->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return true;
        } else {
            return true;
        }
        out->push_back(o);
        return true;
    }
};

bool Ignores(int wheelLayer, int excludeMask, const ColliderEntry& e) {
    // Layer e.layer is excluded when its bit is set: mask 8 excludes layer 3, as (8 >> 3) & 1 is
    // 1.
    return Physics::GetIgnoreLayerCollision(wheelLayer, e.layer) || ((excludeMask >> e.layer) & 1);
}

// Takes a new handle only when the ground changed (a handle costs a weak reference).
void SetHitCollider(WheelHit& hit, const ColliderEntry* e) {
    Collider* c = e ? e->collider : nullptr;
    if (hit.collider.Get() != c) hit.collider = c;
}
}  // namespace

// Fills wheelScratch with the usable wheels of one body and returns whether they need driving this
// step. ProbeWheels and DriveWheel rely on its checks of radius, mass, torques and steering.
bool PhysicsWorld::Impl::GatherWheels(BodyEntry& b) {
    btRigidBody* body = b.body.get();
    Rigidbody& rb = *b.rb;
    wheelScratch.clear();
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
        if (!Finite(w->radius) || w->radius <= 0) {
            ignore(*w, "wheel radius must be positive");
            continue;
        }
        if (!Finite(w->mass) || w->mass <= 0) {
            ignore(*w, "wheel mass must be positive");
            continue;
        }
        if (!Finite(w->motorTorque)) {
            ReportBad(*w, "non-finite motor torque");
            // The bad input is overwritten, not just skipped, so it neither reaches the sums below
            // nor gets reported again next step.
            w->motorTorque = 0;
        }
        if (!Finite(w->brakeTorque)) {
            ReportBad(*w, "non-finite brake torque");
            w->brakeTorque = 0;
        }
        if (!Finite(w->steerAngle)) {
            ReportBad(*w, "non-finite steer angle");
            w->steerAngle = 0;
        }
        // Any motor torque keeps the car awake, whereas brake and steering wake it only when their
        // sums change. A parked car with a steady brake can thus fall asleep.
        if (w->motorTorque != 0) inputsChanged = true;
        brakeSum += w->brakeTorque;
        steerSum += w->steerAngle;
        wheelScratch.push_back(w);
    }
    if (brakeSum != b.lastBrake || steerSum != b.lastSteer) inputsChanged = true;
    b.lastBrake = brakeSum;
    b.lastSteer = steerSum;
    if (wheelScratch.empty()) return false;
    // Must come before the isActive test, so that a fresh input moves a sleeping car in this same
    // step.
    if (inputsChanged && !rb.isKinematic) body->activate(true);
    return rb.isKinematic || body->isActive();  // asleep: keep the last state
}

// Finds the nearest ground under each wheel in wheelScratch and returns how many touch. Entry i of
// the scratch arrays belongs to wheel i, so none may be reordered before DriveWheel has run.
int PhysicsWorld::Impl::ProbeWheels(BodyEntry& b) {
    const size_t n = wheelScratch.size();
    groundScratch.assign(n, WheelGround{});
    probeRays.resize(n);
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (size_t i = 0; i < n; ++i) {
        const WheelCollider& w = *wheelScratch[i];
        const Transform& t = w.transform();
        const glm::vec3 up = t.rotation() * glm::vec3(0, 1, 0);
        const glm::vec3 top = t.TransformPoint(w.center);
        const float sd = std::max(0.0f, Finite(w.suspensionDistance) ? w.suspensionDistance : 0.0f);
        // The ray starts at the mount point, where the suspension is fully compressed, and reaches
        // the tyre's bottom at full droop.
        const float len = sd + w.radius;
        probeRays[i] = {ToBt(top), ToBt(top - up * len), len};
        lo.setMin(probeRays[i].from);
        lo.setMin(probeRays[i].to);
        hi.setMax(probeRays[i].from);
        hi.setMax(probeRays[i].to);
    }
    probeCandidates.clear();
    ProbeCandidates query;
    query.ignore = b.body.get();
    query.out = &probeCandidates;
    broadphase->aabbTest(lo, hi, query);

    int grounded = 0;
    for (size_t i = 0; i < n; ++i) {
        const WheelCollider& w = *wheelScratch[i];
        const ProbeRay& ray = probeRays[i];
        const int layer = LayerOf(&w);
        btVector3 rlo = ray.from, rhi = ray.from;
        rlo.setMin(ray.to);
        rhi.setMax(ray.to);
        // RayShape accepts only fractions strictly below best, so starting at 1 would lose that
        // hit. The fraction is cut back to 1 before use.
        float best = 1.0f + 1e-6f;  // a hit exactly at the end of the ray still counts
        btVector3 normal(0, 1, 0);
        const btCollisionObject* hitObj = nullptr;
        ColliderEntry* hitEntry = nullptr;
        for (const btCollisionObject* o : probeCandidates) {
            const btBroadphaseProxy* px = o->getBroadphaseHandle();
            // The candidates cover the box around all the car's rays, so many are nowhere near
            // this wheel; this test spares them the exact one.
            if (px && !TestAabbAgainstAabb2(rlo, rhi, px->m_aabbMin, px->m_aabbMax)) continue;
            auto* owner = const_cast<btCollisionObject*>(o);
            if (static_cast<ObjKind>(o->getUserIndex()) == ObjKind::Collider) {
                auto* e = static_cast<ColliderEntry*>(o->getUserPointer());
                if (Ignores(layer, w.excludeLayers, *e)) continue;
                if (RayShape(o->getCollisionShape(), o->getWorldTransform(), ray.from, ray.to, owner, best, normal)) {
                    hitObj = o;
                    hitEntry = e;
                }
                continue;
            }
            const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
            const btTransform& frame = o->getWorldTransform();
            // The children of a compound are tested one by one, since layers belong to the single
            // collider and the hit must name it.
            for (int c = 0; c < compound->getNumChildShapes(); ++c) {
                ColliderEntry* e = ColliderOf(o, c);
                if (!e || Ignores(layer, w.excludeLayers, *e)) continue;
                if (RayShape(compound->getChildShape(c), frame * compound->getChildTransform(c), ray.from, ray.to,
                             owner, best, normal)) {
                    hitObj = o;
                    hitEntry = e;
                }
            }
        }
        if (!hitObj) continue;
        WheelGround& s = groundScratch[i];
        const float frac = std::min(best, 1.0f);
        s.grounded = true;
        // With travel 0.3 and radius 0.35 the ray is 0.65 long; a hit at fraction 0.8 gives d
        // 0.52, and DriveWheel gets the extension 0.52 - 0.35 = 0.17.
        s.d = frac * ray.length;
        s.point.setInterpolate3(ray.from, ray.to, frac);
        s.normal = normal.safeNormalize();
        s.obj = hitObj;
        s.entry = hitEntry;
        ++grounded;
    }
    return grounded;
}

// Turns one probe result into forces on the body, and on a dynamic ground, then stores the wheel's
// new state. applyForce only accumulates, so wheels driven later in the step still see the same
// velocities.
void PhysicsWorld::Impl::DriveWheel(BodyEntry& b, WheelCollider& w, const WheelGround& s, const WheelStepShare& k) {
    constexpr float kHoldSpeed = 0.3f;  // m/s below which a direction holds like static friction
    btRigidBody* body = b.body.get();
    const Rigidbody& rb = *b.rb;
    const Transform& t = w.transform();
    const glm::quat r = t.rotation();
    const glm::vec3 up = r * glm::vec3(0, 1, 0);
    const float radius = w.radius;
    const float sd = std::max(0.0f, Finite(w.suspensionDistance) ? w.suspensionDistance : 0.0f);
    tyre::SpinInput spin;
    spin.motorTorque = w.motorTorque;
    spin.brakeTorque = w.brakeTorque;
    spin.damping = std::max(0.0f, Finite(w.wheelDampingRate) ? w.wheelDampingRate : 0.0f);
    // Solid disc about its axle: 20 kg at radius 0.5 gives 2.5.
    spin.inertia = 0.5f * w.mass * radius * radius;
    spin.radius = radius;
    spin.subSteps = k.subSteps;
    spin.subStep = k.dt / static_cast<float>(k.subSteps);
    spin.curve = &w.forwardFriction;
    // A non-finite speed restarts from rest instead of spoiling every later step.
    const float omega0 = Finite(w.omega_) ? w.omega_ : 0.0f;

    if (!s.grounded || rb.isKinematic) {
        // In the air (or carried by a kinematic body): the spin under its torques, no forces.
        const tyre::SpinResult air = tyre::Spin(spin, omega0);
        w.omega_ = air.omega;
        w.locked_ = air.locked;
        // Wrapping to one turn keeps the angle small, so float precision does not fade on long
        // drives.
        w.spinAngle_ = std::fmod(w.spinAngle_ + glm::degrees(air.omega * k.dt), 360.0f);
        w.grounded_ = s.grounded;
        w.extension_ = s.grounded ? std::clamp(s.d - radius, 0.0f, sd) : sd;
        if (!s.grounded) {
            w.hit_ = WheelHit{};
        } else {
            w.hit_.point = ToGlm(s.point);
            w.hit_.normal = ToGlm(s.normal);
            SetHitCollider(w.hit_, s.entry);
            w.hit_.force = 0;
            w.hit_.forwardSlip = w.hit_.sidewaysSlip = 0;
        }
        return;
    }

    // A hit closer than the radius means the tyre is pressed past full compression; the extension
    // then stays at 0.
    const float e = std::clamp(s.d - radius, 0.0f, sd);
    const glm::vec3 n = ToGlm(s.normal);
    const glm::vec3 hitP = ToGlm(s.point);
    const glm::quat steerQ = glm::angleAxis(glm::radians(w.steerAngle), up);
    glm::vec3 fwd = steerQ * (r * glm::vec3(0, 0, 1));
    // Removes the part along the normal so that the drive direction lies in the ground plane. When
    // nothing usable is left, as against a wall straight ahead, the direction comes from the axle
    // and the normal.
    fwd -= n * glm::dot(fwd, n);
    const float fl = glm::length(fwd);
    fwd = fl > 1e-5f ? fwd / fl : glm::normalize(glm::cross(r * glm::vec3(1, 0, 0), n));
    const glm::vec3 side = glm::cross(n, fwd);

    // Velocities of the patch over the ground.
    const btVector3 relBody = s.point - body->getCenterOfMassPosition();
    glm::vec3 vr = ToGlm(body->getVelocityInLocalPoint(relBody));
    const btRigidBody* ground = btRigidBody::upcast(s.obj);
    // On a moving body only the relative velocity matters, so a car resting on a moving platform
    // has no slip. Ground that is not a rigid body counts as still.
    if (ground) vr -= ToGlm(ground->getVelocityInLocalPoint(s.point - ground->getCenterOfMassPosition()));
    // The speed is negated because compression means the patch moves against up. The load has to
    // be known before Spin, whose tyre force scales with it.
    const float N = tyre::SuspensionLoad(w.suspensionSpring, sd, e, -glm::dot(vr, up));

    const float vx = glm::dot(vr, fwd);
    const float vy = glm::dot(vr, side);
    const WheelFrictionCurve& fc = w.forwardFriction;
    const WheelFrictionCurve& sc = w.sidewaysFriction;
    spin.load = N;
    spin.vx = vx;
    spin.patchSpeed = std::sqrt(vx * vx + vy * vy);
    const tyre::SpinResult res = tyre::Spin(spin, omega0);
    const float omega = res.omega;
    const bool locked = res.locked;
    const float sx = res.forwardSlip;
    float Fx = res.forwardForce;
    const float wr = omega * radius;
    // Uses the rim speed after Spin, so a wheel spinning fast has less sideways slip, and a slide
    // still gets its share of grip.
    const float sy = tyre::SidewaysSlip(vy, spin.patchSpeed, wr);
    float Fy = -std::copysign(tyre::Evaluate(sc, sy) * N, sy);

    // Combined slip: the friction ellipse through the two peaks.
    const float fxPeak = std::max(1e-6f, fc.extremumValue * fc.stiffness * N);
    const float fyPeak = std::max(1e-6f, sc.extremumValue * sc.stiffness * N);
    const float q = (Fx / fxPeak) * (Fx / fxPeak) + (Fy / fyPeak) * (Fy / fyPeak);
    // With Fx at 0.8 and Fy at 0.9 of their peaks, q is 0.64 + 0.81 = 1.45, so both shrink by 0.83
    // to about 0.66 and 0.75. Their direction is kept.
    if (q > 1.0f) {
        const float f = 1.0f / std::sqrt(q);
        Fx *= f;
        Fy *= f;
    }
    // No force may reverse the patch velocity within the step: the patch's effective mass
    // along each direction (the body's inertia included), shared by the grounded wheels.
    const btMatrix3x3& invI = body->getInvInertiaTensorWorld();
    auto effMass = [&](const glm::vec3& d) {
        const btVector3 rd = relBody.cross(ToBt(d));
        // Inverse effective mass at the patch: a push off the centre also turns the body, so the
        // patch yields more easily than the whole mass would.
        const float m = body->getInvMass() + rd.dot(invI * rd);
        return m > 1e-9f ? 1.0f / m : k.mass;
    };
    const float shareX = effMass(fwd) / static_cast<float>(k.grounded);
    const float shareY = effMass(side) / static_cast<float>(k.grounded);
    // The force that would close the gap between rim and patch speed in one step. With share 300,
    // gap 0.1 and step 0.02 it is 1500; more would overshoot and jitter.
    const float capX = shareX * std::fabs(wr - vx) / k.dt;
    const float capY = shareY * std::fabs(vy) / k.dt;
    Fx = std::clamp(Fx, -capX, capX);
    Fy = std::clamp(Fy, -capY, capY);
    // Low speed: hold like static friction; gravity's share and the load's component
    // along the ground are fed forward.
    if (std::fabs(vy) < kHoldSpeed) {
        const float ff = k.massShare * glm::dot(k.gravity, side) + N * glm::dot(up, side);
        // Cancels the remaining speed and the fed-forward pull in one step, but not beyond peak
        // grip, so a slope that is too steep still makes the car slide.
        const float hold = std::clamp(-shareY * vy / k.dt - ff, -fyPeak, fyPeak);
        // Blends the two models without a jump: at 0.15 m/s each counts half, at rest the hold
        // takes over fully.
        const float wgt = 1.0f - std::fabs(vy) / kHoldSpeed;
        Fy = Fy + (hold - Fy) * wgt;
    }
    // Forward holding needs a locked wheel, otherwise a free one could not start to roll.
    if (locked && std::fabs(vx) < kHoldSpeed) {
        const float ff = k.massShare * glm::dot(k.gravity, fwd) + N * glm::dot(up, fwd);
        const float hold = std::clamp(-shareX * vx / k.dt - ff, -fxPeak, fxPeak);
        const float wgt = 1.0f - std::fabs(vx) / kHoldSpeed;
        Fx = Fx + (hold - Fx) * wgt;
    }

    // The load acts along the suspension axis, not the ground normal, which is why its share along
    // the ground enters the feed-forward above.
    const glm::vec3 F = up * N + fwd * Fx + side * Fy;
    // Raising the point of attack shortens the lever arm of the tyre forces below the centre of
    // mass, so the body rolls and pitches less.
    const glm::vec3 app = hitP + up * (Finite(w.forceAppPointDistance) ? w.forceAppPointDistance : 0.0f);
    if (Finite(F)) {
        body->applyForce(ToBt(F), ToBt(app) - body->getCenterOfMassPosition());
        // A dynamic ground takes the opposite force at the contact and is woken, because Bullet
        // does not move a sleeping body.
        if (ground && !ground->isStaticOrKinematicObject()) {
            auto* gb = const_cast<btRigidBody*>(ground);
            gb->applyForce(ToBt(-F), s.point - gb->getCenterOfMassPosition());
            gb->activate(true);
        }
    }

    w.omega_ = omega;
    w.locked_ = locked;
    w.spinAngle_ = std::fmod(w.spinAngle_ + glm::degrees(omega * k.dt), 360.0f);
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

// For each car the order is gather, probe, drive. The scratch arrays are shared by all cars, so
// one car must be finished before the next begins.
void PhysicsWorld::Impl::StepWheels(float dt) {
    const glm::vec3 g = Physics::gravity();
    for (BodyEntry* bp : wheeledBodies) {
        BodyEntry& b = *bp;
        if (b.wheels.empty() || !b.body) continue;
        if (!GatherWheels(b)) continue;
        const int grounded = ProbeWheels(b);
        WheelStepShare k;
        k.dt = dt;
        // The fallback keeps the mass positive, as it feeds the shares below and effMass.
        k.mass = b.appliedMass > 0 ? b.appliedMass : 1.0f;
        k.grounded = grounded;
        // Each touching wheel carries an equal part: 1200 kg on four wheels is 300 each. With none
        // touching, the test avoids a division by zero.
        k.massShare = grounded > 0 ? k.mass / static_cast<float>(grounded) : k.mass;
        const float speed = b.body->getLinearVelocity().length();
        // Slip reacts faster to wheel speed when the car is slow, so the two counts let slow
        // driving use finer steps.
        k.subSteps = std::max(1, speed < b.subSpeedThreshold ? b.subBelow : b.subAbove);
        // Without gravity the hold in DriveWheel must not feed any forward, or it would push a car
        // that nothing pulls.
        k.gravity = b.rb->useGravity ? g : glm::vec3(0.0f);
        for (size_t i = 0; i < wheelScratch.size(); ++i) DriveWheel(b, *wheelScratch[i], groundScratch[i], k);
    }
}

}  // namespace rw
