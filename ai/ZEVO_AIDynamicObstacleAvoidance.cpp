/*
 * Turns nearby obstacles into a steering and a brake suggestion, which stay in `steerInput` and
 * `brakeInput` for ZEVO_AI::MergeAvoidance to read. Refresh first refills the pool of possible
 * obstacles if detection is automatic, then updates the cache that gives each one a velocity, and
 * last computes the outputs. That order matters, since an obstacle without a cache entry is left
 * out of the risk assessment. The outputs combine a fan of rays, which sees what is in front now,
 * with a forecast of where the car and each obstacle will be.
 */
#include "ai/ZEVO_AIDynamicObstacleAvoidance.hpp"

#include <algorithm>
#include <cmath>

#include "ai/ZEVO_AIProfile.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/nav/Navigation.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(ZEVO_AIDynamicObstacleAvoidance, t) {
    t.Field("possibleObstacles", &ZEVO_AIDynamicObstacleAvoidance::possibleObstacles);
    t.Field("autoDetectObstacles", &ZEVO_AIDynamicObstacleAvoidance::autoDetectObstacles);
    t.Field("dynamicObstacleLayers", &ZEVO_AIDynamicObstacleAvoidance::dynamicObstacleLayers);
    t.Field("detectionRadius", &ZEVO_AIDynamicObstacleAvoidance::detectionRadius);
    t.Field("predictionTime", &ZEVO_AIDynamicObstacleAvoidance::predictionTime);
    t.Field("poolUpdateInterval", &ZEVO_AIDynamicObstacleAvoidance::poolUpdateInterval);
    t.Field("maxSteerInput", &ZEVO_AIDynamicObstacleAvoidance::maxSteerInput);
    t.Field("maxBrakeInput", &ZEVO_AIDynamicObstacleAvoidance::maxBrakeInput);
    t.Field("emergencyBrakeDistance", &ZEVO_AIDynamicObstacleAvoidance::emergencyBrakeDistance);
    t.Field("steerSensitivity", &ZEVO_AIDynamicObstacleAvoidance::steerSensitivity);
    t.Field("minSpeedThreshold", &ZEVO_AIDynamicObstacleAvoidance::minSpeedThreshold);
    t.Field("riskThreshold", &ZEVO_AIDynamicObstacleAvoidance::riskThreshold);
    t.Field("vehicleWidth", &ZEVO_AIDynamicObstacleAvoidance::vehicleWidth);
    t.Field("vehicleLength", &ZEVO_AIDynamicObstacleAvoidance::vehicleLength);
    t.Field("safetyMargin", &ZEVO_AIDynamicObstacleAvoidance::safetyMargin);
    t.Field("forwardRayCount", &ZEVO_AIDynamicObstacleAvoidance::forwardRayCount);
    t.Field("raySpreadAngle", &ZEVO_AIDynamicObstacleAvoidance::raySpreadAngle);
}

namespace {
// Serves as the start value of searches for a minimum and, as a time to collision, means that none
// is coming.
constexpr float kLargest = std::numeric_limits<float>::max();
constexpr int kMaxRays = 63;
}  // namespace

ZEVO_CarController* ZEVO_AIDynamicObstacleAvoidance::Vehicle() {
    if (ZEVO_CarController* v = vehicle_.Get()) return v;
    ZEVO_CarController* v = GetComponentInParent<ZEVO_CarController>(true);
    vehicle_ = v;
    return v;
}

void ZEVO_AIDynamicObstacleAvoidance::OnCreated() {
    agent_ = GetComponentInChildren<rw::NavMeshAgent>(true);
    if (ZEVO_CarController* v = Vehicle()) body_ = v->Rigid();
    // One ray has no spread to divide (and two have no middle): three or more, odd.
    // A scene's count is held to a fan the refresh can afford.
    if (forwardRayCount < 3) forwardRayCount = 3;
    if (forwardRayCount > kMaxRays) forwardRayCount = kMaxRays;
    // An even count moves up to the next odd one, 8 to 9, so that one ray points straight ahead.
    // As kMaxRays is itself odd, this step cannot exceed it.
    if (forwardRayCount % 2 == 0) forwardRayCount += 1;
}

// Covers the whole hierarchy under the car. A connected trailer is tested separately because it
// has a body of its own.
bool ZEVO_AIDynamicObstacleAvoidance::IsOwn(const rw::SceneObject& o) {
    ZEVO_CarController* v = Vehicle();
    if (!v) return false;
    const rw::Transform& root = v->transform();
    if (&o.transform() == &root || o.transform().IsChildOf(root)) return true;
    if (rw::Rigidbody* trailer = v->ConnectedTrailerBody()) {
        const rw::Transform& t = trailer->transform();
        if (&o.transform() == &t || o.transform().IsChildOf(t)) return true;
    }
    return false;
}

// Null, trigger colliders, the car's own parts and objects already listed are turned away; an
// object without a collider is accepted.
void ZEVO_AIDynamicObstacleAvoidance::AddObstacle(rw::SceneObject* obstacle) {
    if (!obstacle) return;
    if (rw::Collider* c = obstacle->GetComponent<rw::Collider>(); c && c->isTrigger) return;
    if (IsOwn(*obstacle)) return;
    for (const auto& p : possibleObstacles)
        if (p.Get() == obstacle) return;
    possibleObstacles.emplace_back(obstacle);
}

// Clears both the pool and the cache, so no stale velocity remains. Passing null drops the pool
// entries whose object no longer exists. With automatic detection a removed object returns at the
// next refresh if it is still in range.
void ZEVO_AIDynamicObstacleAvoidance::RemoveObstacle(rw::SceneObject* obstacle) {
    possibleObstacles.erase(std::remove_if(possibleObstacles.begin(), possibleObstacles.end(),
                                           [&](const rw::Ref<rw::SceneObject>& r) { return r.Get() == obstacle; }),
                            possibleObstacles.end());
    obstacleCache.erase(obstacle);
}

// Follows the path from the corner nearest the car for the distance covered in predictionTime, 40
// m at 20 m/s and 2 s. Without a path it extends the present velocity in a straight line. The gap
// between the car and that nearest corner is not counted.
glm::vec3 ZEVO_AIDynamicObstacleAvoidance::PredictAgentFuturePosition() {
    ZEVO_CarController* v = Vehicle();
    const glm::vec3 pos = v ? v->transform().position() : transform().position();
    rw::Rigidbody* body = body_.Get();
    const glm::vec3 vel = body ? body->velocity() : glm::vec3(0.0f);
    rw::NavMeshAgent* a = agent_.Get();
    if (!a || !a->hasPath() || a->corners().empty()) return pos + vel * predictionTime;
    const std::vector<glm::vec3>& c = a->corners();
    size_t nearest = 0;
    float best = kLargest;
    for (size_t i = 0; i < c.size(); ++i) {
        const float d = glm::length(c[i] - pos);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    float remaining = glm::length(vel) * predictionTime;
    for (size_t i = nearest; i + 1 < c.size(); ++i) {
        const float seg = glm::length(c[i + 1] - c[i]);
        if (seg >= remaining && seg > 0.0f) return c[i] + (c[i + 1] - c[i]) * (remaining / seg);
        // Only whole legs are subtracted here; if the path runs out first, its last corner is the
        // answer.
        remaining -= seg;
    }
    return c.back();
}

// Gives the moment of closest approach for two points moving in straight lines. At 20 m/s towards
// a standing obstacle 40 m ahead it is 800 / 400 = 2 s. For an obstacle off to the side it is
// still only the nearest moment, and AssessRisk decides whether the two bodies meet then.
float ZEVO_AIDynamicObstacleAvoidance::CalculateTimeToCollision(const glm::vec3& vehiclePos,
                                                                const glm::vec3& vehicleVel,
                                                                const glm::vec3& obstaclePos,
                                                                const glm::vec3& obstacleVel) {
    const glm::vec3 w = vehicleVel - obstacleVel;
    const glm::vec3 d = obstaclePos - vehiclePos;
    const float dw = glm::dot(d, w);
    const float ww = glm::dot(w, w);
    // A product of zero or less means the two are not closing in, and equal velocities would
    // divide by zero.
    if (dw <= 0.0f || ww <= 0.0f) return kLargest;
    return std::max(0.0f, dw / ww);
}

// Starts from an empty list, so with automatic detection an obstacle added by hand lasts only
// until the next refresh.
void ZEVO_AIDynamicObstacleAvoidance::RebuildPool() {
    possibleObstacles.clear();
    ZEVO_CarController* v = Vehicle();
    if (!v) return;
    const glm::vec3 pos = v->transform().position();
    const glm::vec3 fwd = v->transform().forward();
    // The pool is a coarse list refreshed a few times a second: the world as the last step left it will do.
    const rw::Physics::LastStepQueries lastStep;
    for (rw::Collider* c : rw::Physics::OverlapSphere(pos, detectionRadius, dynamicObstacleLayers)) {
        if (c->isTrigger || IsOwn(c->object())) continue;
        const glm::vec3 to = c->transform().position() - pos;
        const float len = glm::length(to);
        // Keeps what lies within about 78 degrees of straight ahead, where the cosine exceeds 0.2.
        // The length test comes first because the direction is divided by it.
        if (len <= 0.0f || glm::dot(to / len, fwd) <= 0.2f) continue;
        AddObstacle(&c->object());
    }
}

void ZEVO_AIDynamicObstacleAvoidance::UpdateCache() {
    const float t = rw::Time::time();
    for (auto it = obstacleCache.begin(); it != obstacleCache.end();) {
        // The map key is a bare pointer, so only the reference stored beside it can tell whether
        // the object still exists.
        rw::SceneObject* o = it->second.first.Get();
        if (!o) {
            it = obstacleCache.erase(it);
            continue;
        }
        ObstacleInfo& info = it->second.second;
        const glm::vec3 p = o->transform().position();
        // Velocity comes from the change in position, so it also works for objects without a rigid
        // body: 3 m in 0.2 s is 15 m/s. If no time has passed, the old value stays and a division
        // by zero is avoided.
        if (t - info.lastUpdateTime > 0.0f) info.velocity = (p - info.lastPosition) / (t - info.lastUpdateTime);
        if (rw::Collider* c = o->GetComponent<rw::Collider>()) info.bounds = c->bounds();
        info.lastPosition = p;
        info.lastUpdateTime = t;
        ++it;
    }
    for (const auto& ref : possibleObstacles) {
        rw::SceneObject* o = ref.Get();
        // Known objects were brought up to date in the loop above. A new one has no earlier
        // position, so its velocity is first measured at the next refresh.
        if (!o || obstacleCache.count(o)) continue;
        ObstacleInfo info;
        info.lastPosition = o->transform().position();
        info.lastUpdateTime = t;
        if (rw::Collider* c = o->GetComponent<rw::Collider>()) info.bounds = c->bounds();
        else info.bounds = rw::PhysicsBounds{info.lastPosition, glm::vec3(0.0f)};
        obstacleCache.emplace(o, std::make_pair(rw::Ref<rw::SceneObject>(o), info));
    }
}

ZEVO_AIDynamicObstacleAvoidance::ForwardDetectionResult ZEVO_AIDynamicObstacleAvoidance::DetectForward(float L) {
    ForwardDetectionResult r;
    ZEVO_CarController* v = Vehicle();
    const int n = std::clamp(forwardRayCount, 3, kMaxRays);
    // A ray that hits nothing keeps the full length L, so SteeringFromDetection counts that
    // direction as open.
    r.distances.assign(static_cast<size_t>(n), L);
    r.hits.assign(static_cast<size_t>(n), rw::RaycastHit{});
    r.closestDistance = L;
    if (!v) return r;
    // From the body's centre of mass, so the fan meets other cars' bodies rather than running along the ground.
    rw::Rigidbody* body = body_.Get();
    const glm::vec3 origin = body ? body->worldCenterOfMass() : v->transform().position();
    const glm::vec3 fwd = v->transform().forward();
    float closest = kLargest;
    const rw::Physics::QueryBatch batch;  // nothing moves while the fan is cast
    for (int i = 0; i < n; ++i) {
        // Spreads the rays evenly around straight ahead: 5 rays over 60 degrees point at -30, -15,
        // 0, 15 and 30. The divisor is why at least three rays are enforced above.
        const float angle = static_cast<float>(i) * raySpreadAngle / static_cast<float>(n - 1) - raySpreadAngle * 0.5f;
        const glm::vec3 dir = rw::Mathf::Euler(0.0f, angle, 0.0f) * fwd;
        // The own car's colliders (body, trailer, loose parts) never count.
        for (const rw::RaycastHit& h : rw::Physics::RaycastAll(origin, dir, L, dynamicObstacleLayers)) {
            rw::Collider* c = h.collider.Get();
            // Own parts are passed over instead of ending the ray, because it starts within the
            // car. The first foreign hit is the one recorded, so the loop counts on hits arriving
            // nearest first.
            if (!c || IsOwn(c->object())) continue;
            r.hasObstacle = true;
            r.distances[static_cast<size_t>(i)] = h.distance;
            r.hits[static_cast<size_t>(i)] = h;
            if (h.distance < closest) {
                closest = h.distance;
                r.closestRayIndex = i;
            }
            break;
        }
    }
    if (r.hasObstacle) r.closestDistance = closest;
    return r;
}

// Steers towards the half of the fan with more room, leaving out the middle ray. With a
// detectionRadius of 30, averages of 10 left and 25 right give 0.5 to the right, and a closest hit
// at 6 m scales that by 0.8 to 0.4 before the two steering factors. An obstacle that fills both
// halves equally gives no steering.
float ZEVO_AIDynamicObstacleAvoidance::SteeringFromDetection(const ForwardDetectionResult& r) const {
    if (!r.hasObstacle) return 0.0f;
    const int n = static_cast<int>(r.distances.size());
    const int h = n / 2;
    if (h <= 0 || detectionRadius <= 0.0f) return 0.0f;
    float left = 0.0f, right = 0.0f;
    for (int i = 0; i < h; ++i) left += r.distances[static_cast<size_t>(i)];
    for (int i = h + 1; i < n; ++i) right += r.distances[static_cast<size_t>(i)];
    left /= static_cast<float>(h);
    right /= static_cast<float>(h);
    float m = rw::Mathf::Clamp01(std::fabs(right - left) / detectionRadius);
    if (right < left) m = -m;
    const float proximity = rw::Mathf::Clamp01(1.0f - r.closestDistance / detectionRadius);
    return maxSteerInput * steerSensitivity * m * proximity;
}

// Moves car and obstacle to their moment of closest approach and compares their boxes there.
// Urgency is the risk times (2 - T) when T is under 1 s, so risk 0.5 at 0.5 s gives 0.75. From 1 s
// on it grows with speed, up to double at 20 m/s, and fades once T passes 5 s. An obstacle without
// a cache entry gets the default assessment.
ZEVO_AIDynamicObstacleAvoidance::RiskAssessment ZEVO_AIDynamicObstacleAvoidance::AssessRisk(rw::SceneObject& obstacle,
                                                                                            float speed) {
    RiskAssessment r;
    auto it = obstacleCache.find(&obstacle);
    ZEVO_CarController* v = Vehicle();
    if (it == obstacleCache.end() || !v) return r;
    const ObstacleInfo& info = it->second.second;
    rw::Rigidbody* body = body_.Get();
    const glm::vec3 vPos = v->transform().position();
    const glm::vec3 vVel = body ? body->velocity() : glm::vec3(0.0f);
    const glm::vec3 oPos = obstacle.transform().position();
    const float T = CalculateTimeToCollision(vPos, vVel, oPos, info.velocity);
    r.timeToCollision = T;
    // Too far off in time to matter; only the time to collision has been filled in.
    if (T > 2.0f * predictionTime) return r;
    const glm::vec3 F = vPos + vVel * T;
    const glm::vec3 G = oPos + info.velocity * T;

    // The own car's footprint at F, turned by its current rotation.
    const glm::quat rot = v->transform().rotation();
    const float hw = (vehicleWidth + safetyMargin) * 0.5f, hl = (vehicleLength + safetyMargin) * 0.5f;
    // Starts as an inside-out box so that the first corner sets both limits.
    glm::vec3 mn(kLargest), mx(-kLargest);
    for (const glm::vec3& c :
         {glm::vec3(-hw, 0, -hl), glm::vec3(hw, 0, -hl), glm::vec3(-hw, 0, hl), glm::vec3(hw, 0, hl)}) {
        const glm::vec3 p = rot * c + F;
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    const glm::vec3 vCenter = (mn + mx) * 0.5f;
    // The box is aligned to the world axes, so it grows when the car stands at an angle: half
    // sizes of 1 and 2 m at 45 degrees become about 2.1 m each way. The half height is fixed at 1
    // m.
    const glm::vec3 vExt((mx.x - mn.x) * 0.5f, 1.0f, (mx.z - mn.z) * 0.5f);
    const glm::vec3 oExt = info.bounds.extents;

    glm::vec3 overlap;
    bool overlapping = true;
    for (int k = 0; k < 3; ++k) {
        const float lo = std::max(vCenter[k] - vExt[k], G[k] - oExt[k]);
        const float hi = std::min(vCenter[k] + vExt[k], G[k] + oExt[k]);
        overlap[k] = std::max(0.0f, hi - lo);
        // Boxes that merely touch still count as overlapping, but their shared volume is zero and
        // so is the risk.
        if (hi < lo) overlapping = false;
    }
    if (overlapping) {
        const float V = overlap.x * overlap.y * overlap.z;
        const float vehicleVolume = 8.0f * vExt.x * vExt.y * vExt.z;
        // Any shared volume starts at 0.7. An overlap of a quarter of the car's box at 10 m/s
        // gives 0.7 + 0.075 + 0.1 = 0.875.
        r.collisionRisk =
            V <= 0.0f || vehicleVolume <= 0.0f
                ? 0.0f
                : rw::Mathf::Clamp01(0.7f + 0.3f * V / vehicleVolume + 0.2f * rw::Mathf::Clamp01(speed / 20.0f));
        r.canSafelyPass = false;
    } else {
        const float dO = glm::length(oExt * 2.0f), dV = glm::length(vExt * 2.0f);
        const float denom = (dO + dV) * 0.5f;
        // A miss is rated by the gap between centres against the mean of the two box diagonals,
        // and halved. Diagonals of 4 and 6 m with a 4 m gap give (1 - 0.8) * 0.5 = 0.1. At 0.5 at
        // most, a near miss ranks below any overlap with volume.
        r.collisionRisk = denom > 0.0f ? rw::Mathf::Clamp01(1.0f - glm::length(F - G) / denom) * 0.5f : 0.0f;
        r.canSafelyPass = r.collisionRisk < 0.2f;
    }
    // Urgency from risk, time and speed.
    if (r.collisionRisk <= 0.01f) r.avoidanceUrgency = 0.0f;
    else if (T < 1.0f) r.avoidanceUrgency = rw::Mathf::Clamp01((2.0f - T) * r.collisionRisk);
    else
        r.avoidanceUrgency = rw::Mathf::Clamp01((1.0f + rw::Mathf::Clamp01(speed / 20.0f)) *
                                                rw::Mathf::Clamp01(5.0f / std::max(T, 0.1f)) * r.collisionRisk);
    const glm::vec3 right = v->transform().right();
    // Points away from the side the obstacle is on; one exactly in line gives the right.
    r.safeAvoidanceDirection = glm::dot(right, oPos - vPos) > 0.0f ? -right : right;
    r.collisionPoint = (F + G) * 0.5f;
    return r;
}

// Scales the steering found by the rays by the urgency and replaces their brake value instead of
// adding to it. With risk 0.8, urgency 0.5 and a maxBrakeInput of 1, the brake is 0.8 in an
// emergency and 0.12 otherwise.
void ZEVO_AIDynamicObstacleAvoidance::ApplyRiskBasedInputs(const RiskAssessment& risk, float speed) {
    const float r = risk.collisionRisk, u = risk.avoidanceUrgency;
    steerInput = std::clamp(u * steerInput, -maxSteerInput, maxSteerInput);
    // An emergency is a collision due sooner than emergencyBrakeDistance takes to cover: 5 m at 10
    // m/s means under 0.5 s. The speed test guards the division.
    const bool emergency = speed > 0.0f && risk.timeToCollision < emergencyBrakeDistance / speed;
    brakeInput = rw::Mathf::Clamp01(emergency ? r * maxBrakeInput : u * r * 0.3f * maxBrakeInput);
}

// The outputs are zeroed first, so an early return leaves no old suggestion standing. No rays are
// cast while the pool is empty, even if something is in front.
void ZEVO_AIDynamicObstacleAvoidance::ComputeOutputs() {
    steerInput = 0.0f;
    brakeInput = 0.0f;
    risks.clear();
    highestRisk = RiskAssessment{};
    if (possibleObstacles.empty()) return;
    ZEVO_CarController* v = Vehicle();
    rw::Rigidbody* body = body_.Get();
    if (!v || !body) return;
    const float speed = glm::length(body->velocity());
    if (speed < minSpeedThreshold) return;
    // The estimated deceleration is held between 2 and 15, so a released brake still gives a
    // finite stopping distance, and the mass has a floor against division by zero.
    const float a = std::clamp(v->brakeInput_V * 1000.0f / std::max(body->mass, 1e-3f), 2.0f, 15.0f);
    // Looks as far as the car travels in predictionTime plus 1.2 times its stopping distance. At
    // 20 m/s, 2 s and a deceleration of 10 that is 40 + 24 = 64 m, which the next line limits to
    // detectionRadius.
    float L = speed * predictionTime + 1.2f * speed * speed / (2.0f * std::max(a, 0.1f));
    L = L < emergencyBrakeDistance ? emergencyBrakeDistance : std::min(L, detectionRadius);
    // Written as a negation so that NaN is caught as well; L is a divisor further down.
    if (!(L > 0.0f)) return;  // nothing to look over (a scene with both distances at zero)

    const ForwardDetectionResult fwd = DetectForward(L);
    if (fwd.hasObstacle) {
        steerInput = SteeringFromDetection(fwd);
        // The brake rises evenly as the gap closes: with L = 40 and a hit at 10 m it is 0.75 of
        // maxBrakeInput.
        brakeInput = rw::Mathf::Clamp01((L - fwd.closestDistance) / L) * maxBrakeInput;
        if (fwd.closestDistance < emergencyBrakeDistance) brakeInput = std::max(brakeInput, 0.8f);
    }
    const glm::vec3 pos = v->transform().position();
    for (const auto& ref : possibleObstacles) {
        rw::SceneObject* o = ref.Get();
        if (!o || !obstacleCache.count(o)) continue;
        if (glm::length(o->transform().position() - pos) >= L) continue;
        RiskAssessment r = AssessRisk(*o, speed);
        if (r.collisionRisk > riskThreshold) risks.push_back(r);
    }
    // With no risk above the threshold, the values from the rays stand as they are.
    if (risks.empty()) return;
    highestRisk = risks.front();
    // Only the worst obstacle shapes the outputs; on equal risk the first one found is kept.
    for (const RiskAssessment& r : risks)
        if (r.collisionRisk > highestRisk.collisionRisk) highestRisk = r;
    ApplyRiskBasedInputs(highestRisk, speed);
}

// With automatic detection off, the pool holds just what was put into it, and the other two steps
// run the same.
void ZEVO_AIDynamicObstacleAvoidance::Refresh() {
    if (autoDetectObstacles) RebuildPool();
    UpdateCache();
    ComputeOutputs();
}

void ZEVO_AIDynamicObstacleAvoidance::OnPhysicsStep() {
    ZEVO_AIProfile::Scope profile;
    updateTimer += rw::Time::fixedDeltaTime();
    // Between refreshes the last outputs stay in place. An interval of zero refreshes on every
    // physics step.
    if (updateTimer < poolUpdateInterval) return;
    updateTimer = 0.0f;
    Refresh();
}
