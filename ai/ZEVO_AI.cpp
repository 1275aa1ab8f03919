/*
 * Each physics step runs a fixed chain: UpdateDestination moves the navigation agent's goal,
 * ComputeControls fills `inputs` from the agent's corners or the waypoint path, HandleStuck reads
 * the throttle just written, and MergeAvoidance adds the companion's suggestion before the record
 * is handed to the car. The stages share `stopNow`, `reverseNow`, `stuckTimer` and
 * `currentWaypointIndex`, so reordering them changes what a stage sees. OnStarted must have
 * obtained the agent first, because the step does nothing without one. OnEnabled borrows settings
 * of the car's axles and input module, and OnDisabled returns them.
 */
#include "ai/ZEVO_AI.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/ZEVO_AIDynamicObstacleAvoidance.hpp"
#include "ai/ZEVO_AIProfile.hpp"
#include "ai/ZEVO_AIWaypointsContainer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/nav/Navigation.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Vehicle/ZEVO_Axle.hpp"
#include "vehicle/Vehicle/ZEVO_Axles.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"

// Every string here is the name its member is registered under, odd spellings included, so
// renaming a member is separate from changing its string. The running state of the controller
// (stuckTimer, pidIntegral, lastSpeedError) is not registered, while currentWaypointIndex is.
RW_REGISTER(ZEVO_AI, t) {
    t.Field("behaviour", &ZEVO_AI::behaviour);
    t.Field("oldBehavior", &ZEVO_AI::oldBehavior);
    t.Field("waypointsContainer", &ZEVO_AI::waypointsContainer);
    t.Field("target", &ZEVO_AI::target);
    t.Field("waypointReachThreshold", &ZEVO_AI::waypointReachThreshold);
    t.Field("raceLookAhead", &ZEVO_AI::raceLookAhead);
    t.Field("roadGrip", &ZEVO_AI::roadGrip);
    t.Field("maxThrottle", &ZEVO_AI::maxThrottle);
    t.Field("maxBrake", &ZEVO_AI::maxBrake);
    t.Field("agressiveness", &ZEVO_AI::agressiveness);
    t.Field("steerSensitivity", &ZEVO_AI::steerSensitivity);
    t.Field("minLookAhead", &ZEVO_AI::minLookAhead);
    t.Field("lookAheadPerKph", &ZEVO_AI::lookAheadPerKph);
    t.Field("kp", &ZEVO_AI::kp);
    t.Field("ki", &ZEVO_AI::ki);
    t.Field("kd", &ZEVO_AI::kd);
    t.Field("brakeFeedForwardFactor", &ZEVO_AI::brakeFeedForwardFactor);
    t.Field("followTargetDistance", &ZEVO_AI::followTargetDistance);
    t.Field("chasePredictionTime", &ZEVO_AI::chasePredictionTime);
    t.Field("stopNow", &ZEVO_AI::stopNow);
    t.Field("reverseNow", &ZEVO_AI::reverseNow);
    t.Field("checkStuck", &ZEVO_AI::checkStuck);
    t.Field("applyAvoidanceBrake", &ZEVO_AI::applyAvoidanceBrake);
    t.Field("useWaypointCurves", &ZEVO_AI::useWaypointCurves);
    t.Field("agent", &ZEVO_AI::agent);
    t.Field("currentWaypointIndex", &ZEVO_AI::currentWaypointIndex);
    t.Method("BehaviorChanged", &ZEVO_AI::BehaviorChanged);
}

namespace {
constexpr float kStuckTime = 2.0f;    // s slow at throttle before backing out
constexpr float kReverseTime = 1.5f;  // s of backing out
}  // namespace

ZEVO_AI::ZEVO_AI() = default;
ZEVO_AI::~ZEVO_AI() = default;

void ZEVO_AI::Reload() {}

// The entry made here is what ZEVO_AIBrakeZone::IsAIVehicle later looks for. A car without a
// registry is left unmarked, without an error.
void ZEVO_AI::RegisterInto(ZEVO_CarController& root) {
    if (ZEVO_OtherAddons* registry = ZEVO_OtherAddons::RegistryFor(root, *this)) registry->AI(this);
}

// The agent only plans: with both update switches off it neither moves nor turns its object, and
// its position is fed by hand through SetNextPosition. The speed of 60 has a second use, as the
// divisor for the prediction time in ChaseTarget.
void ZEVO_AI::SetUpAgent(rw::NavMeshAgent& a) {
    a.updatePosition = false;
    a.updateRotation = false;
    a.radius = 1.2f;
    a.height = 3.0f;
    a.obstacleAvoidanceType = rw::ObstacleAvoidanceType::HighQualityObstacleAvoidance;
    a.speed = 60.0f;
    a.acceleration = 40.0f;
    a.angularSpeed = 720.0f;
}

rw::NavMeshAgent* ZEVO_AI::Agent() {
    rw::NavMeshAgent* a = agent.Get();
    // The search passes true to take in inactive objects as well, which is why the object found
    // may need activating below.
    if (!a) a = object().GetComponentInChildren<rw::NavMeshAgent>(true);
    if (a) {
        if (!a->object().activeSelf()) a->object().SetActive(true);
        agent = a;
        return a;
    }
    rw::SceneObject* child = rw::SceneObject::Create("Agent", &transform());
    child->transform().SetLocalPosition(glm::vec3(0.0f));
    child->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    a = child->AddComponent<rw::NavMeshAgent>();
    SetUpAgent(*a);
    a->SetNextPosition(child->transform().position());
    agent = a;
    return a;
}

glm::vec3 ZEVO_AI::VehiclePosition() {
    ZEVO_CarController* car = CarController();
    return car ? car->transform().position() : transform().position();
}

// One pass keeps two candidates, the nearest waypoint in front and the nearest of all. With one
// waypoint 5 m behind and another 12 m ahead the second wins, so the car is not sent back to a
// point it has passed. Empty slots are skipped, and on equal distances the lower index stays.
int ZEVO_AI::GetClosestWaypoint() {
    ZEVO_AIWaypointsContainer* path = waypointsContainer.Get();
    ZEVO_CarController* car = CarController();
    if (!path || path->Count() == 0) return 0;
    const glm::vec3 pos = car ? car->transform().position() : transform().position();
    const glm::vec3 fwd = car ? car->transform().forward() : transform().forward();
    int bestAhead = -1, bestAll = -1;
    float dAhead = std::numeric_limits<float>::max(), dAll = std::numeric_limits<float>::max();
    for (int i = 0; i < path->Count(); ++i) {
        ZEVO_Waypoint* w = path->waypoints[static_cast<size_t>(i)].Get();
        if (!w) continue;
        const glm::vec3 to = w->transform().position() - pos;
        const float d = glm::length(to);
        if (d < dAll) {
            dAll = d;
            bestAll = i;
        }
        // Only the sign of the dot product matters, so `to` need not be normalised; a waypoint
        // exactly abeam does not count as ahead.
        if (glm::dot(fwd, to) > 0.0f && d < dAhead) {
            dAhead = d;
            bestAhead = i;
        }
    }
    if (bestAhead >= 0) return bestAhead;
    return bestAll >= 0 ? bestAll : 0;
}

// This leaves `oldBehavior` alone, so if `behaviour` really changed, the next physics step repeats
// the same reset.
void ZEVO_AI::BehaviorChanged() {
    stopNow = false;
    reverseNow = false;
    if (IsWaypointMode()) currentWaypointIndex = GetClosestWaypoint();
}

// Without a rigid body the velocities stay zero and the result is the present pose; without a car
// it is the driver's own pose.
ZEVO_AI::FutureState ZEVO_AI::PredictFutureState(float dt) {
    FutureState f;
    ZEVO_CarController* car = CarController();
    rw::Rigidbody* body = car ? car->Rigid() : nullptr;
    if (!car) {
        f.position = transform().position();
        f.rotation = transform().rotation();
        return f;
    }
    f.position = car->transform().position();
    f.rotation = car->transform().rotation();
    if (body) {
        f.velocity = body->velocity();
        f.angularVelocity = body->angularVelocity();
    }
    f.position += f.velocity * dt;
    // The angular velocity is in rad/s; the rotation takes Euler degrees.
    f.rotation = f.rotation * rw::Mathf::Euler(f.angularVelocity * dt * rw::Mathf::Rad2Deg);
    return f;
}

// Distance is counted from the first corner. With corners at 0, 4 and 10 m and d = 7, the first
// leg uses up 4 m and the point lies (7 - 4) / 6 = 0.5 of the way along the second.
glm::vec3 ZEVO_AI::GetLookAheadPoint(float d) {
    rw::NavMeshAgent* a = agent.Get();
    if (!a) return VehiclePosition();
    const std::vector<glm::vec3>& c = a->corners();
    if (c.empty()) return VehiclePosition();
    float walked = 0.0f;
    for (size_t i = 1; i < c.size(); ++i) {
        const float seg = glm::length(c[i] - c[i - 1]);
        // The test for a positive length keeps repeated corners from causing a division by zero.
        if (walked + seg > d && seg > 0.0f) return c[i - 1] + (c[i] - c[i - 1]) * ((d - walked) / seg);
        walked += seg;
    }
    return c.back();
}

// The first leg runs from `from` to the current waypoint, whatever lies between them. If that leg
// is 10 m, the next is 20 m and d = 15, the point is 5 / 20 = 0.25 along the second. If the path
// ends before d is used up, the last waypoint visited is returned, or `from` when all slots are
// empty.
glm::vec3 ZEVO_AI::WalkPath(const glm::vec3& from, float d) const {
    ZEVO_AIWaypointsContainer* path = waypointsContainer.Get();
    if (d <= 0.0f || !path || path->Count() == 0) return from;
    const int n = path->Count();
    glm::vec3 prev = from;
    float walked = 0.0f;
    // From the start to the current waypoint, then at most one lap on.
    for (int k = 0; k <= n; ++k) {
        // The index can run past the waypoint count here, so the walk depends on At accepting such
        // an index.
        ZEVO_Waypoint* w = path->At(currentWaypointIndex + k);
        if (!w) continue;
        const glm::vec3 p = w->transform().position();
        const float seg = glm::length(p - prev);
        if (walked + seg >= d) return seg > 0.0f ? prev + (p - prev) * ((d - walked) / seg) : p;
        walked += seg;
        prev = p;
    }
    return prev;
}

glm::vec3 ZEVO_AI::GetWaypointLookAheadPoint(float d) {
    const glm::vec3 pos = VehiclePosition();
    if (d <= 0.0f) return pos;
    return WalkPath(pos, d);
}

// A corner's radius is its incoming leg divided by twice the sine of half the turn angle. A 10 m
// leg followed by a 90 degree turn gives 10 / (2 * 0.707), about 7.1 m. The first and last points
// are not corners, so fewer than three points count as straight.
float ZEVO_AI::TightestRadius(const std::vector<glm::vec3>& c, float scan) {
    if (c.size() < 3) return 1000.0f;
    float walked = 0.0f, smallest = std::numeric_limits<float>::max();
    for (size_t i = 1; i + 1 < c.size(); ++i) {
        const glm::vec3 A = c[i - 1], B = c[i], C = c[i + 1];
        const float ab = glm::length(B - A), bc = glm::length(C - B), ac = glm::length(C - A);
        walked += ab;
        // A corner counts only if the path up to it fits in `scan`; the leg leaving it may reach
        // further.
        if (walked > scan) break;
        if (ab <= 0.1f || bc <= 0.1f || ac <= 0.1f) continue;
        // Rounding can push the cosine just past 1, where acos would return NaN, hence the clamp.
        const float cosT = std::clamp(glm::dot((B - A) / ab, (C - B) / bc), -1.0f, 1.0f);
        const float theta = std::acos(cosT);
        // Turns of 0.01 rad or less are taken as straight, which also keeps the divisor away from
        // zero.
        if (theta > 0.01f) smallest = std::min(smallest, ab / (2.0f * std::sin(theta * 0.5f)));
    }
    if (smallest == std::numeric_limits<float>::max()) return 1000.0f;
    return std::max(smallest, 5.0f);
}

float ZEVO_AI::GetTightestRadiusAhead(float scan) {
    rw::NavMeshAgent* a = agent.Get();
    if (!a || !a->hasPath()) return 1000.0f;
    return TightestRadius(a->corners(), scan);
}

float ZEVO_AI::GetTightestWaypointRadiusAhead(float scan) {
    ZEVO_AIWaypointsContainer* path = waypointsContainer.Get();
    if (!path || path->Count() == 0) return 1000.0f;
    // The vehicle is the first point so that the current waypoint is itself measured as a corner.
    // The loop stops only after a point beyond `scan` has been added, which gives the last corner
    // in range the outgoing leg that TightestRadius needs.
    std::vector<glm::vec3> points{VehiclePosition()};
    const int n = path->Count();
    float walked = 0.0f;
    for (int k = 0; k <= n && walked <= scan; ++k) {
        ZEVO_Waypoint* w = path->At(currentWaypointIndex + k);
        if (!w) continue;
        walked += glm::length(w->transform().position() - points.back());
        points.push_back(w->transform().position());
    }
    return TightestRadius(points, scan);
}

// OnEnabled switched autoReverse off, so the recovery turns it on for its duration. While
// `reverseNow` is set, ComputeControls outputs full brake and no throttle.
rw::Routine ZEVO_AI::FixStuck() {
    ZEVO_CarController* car = CarController();
    if (ZEVO_Input* in = car ? car->Inputs() : nullptr) in->autoReverse = true;
    reverseNow = true;
    co_await rw::WaitForSeconds(kReverseTime);
    // A driver switched off meanwhile has put the input module's switches back already.
    if (!isActiveAndEnabled()) co_return;
    reverseNow = false;
    // The car is looked up again because the pointer taken before the wait may be out of date by
    // now.
    car = CarController();
    if (ZEVO_Input* in = car ? car->Inputs() : nullptr) in->autoReverse = false;
    if (ZEVO_Gearbox* box = car ? car->Gearbox() : nullptr) box->ShiftToGear(0);
}

void ZEVO_AI::OnStarted() {
    ZEVO_Component::OnStarted();
    if (rw::NavMeshAgent* a = Agent()) {
        SetUpAgent(*a);
        a->SetNextPosition(transform().position());
    }
}

void ZEVO_AI::OnEnabled() {
    ZEVO_Component::OnEnabled();
    stopNow = false;
    reverseNow = false;
    // Recording the mode here keeps the first physics step from treating it as a change.
    oldBehavior = behaviour;
    if (IsWaypointMode()) currentWaypointIndex = GetClosestWaypoint();
    ZEVO_CarController* car = CarController();
    if (!car) return;
    car->externalControl = true;
    if (!waypointsContainer.Get()) waypointsContainer = rw::FindObjectOfType<ZEVO_AIWaypointsContainer>(true);
    // Cleared so that each takeover records the axles afresh instead of adding to the last list.
    defaultSteerSpeedOfAxle.clear();
    if (ZEVO_Axles* axles = car->AxleManager())
        for (const auto& ref : axles->_axles)
            if (ZEVO_Axle* axle = ref.Get()) {
                // Only live axles are stored, in list order; OnDisabled relies on that order to
                // return each value to its axle.
                defaultSteerSpeedOfAxle.push_back(axle->steerSpeed);
                axle->steerSpeed = 10.0f;
            }
    if (ZEVO_Input* in = car->Inputs()) {
        // The order of these four values is fixed by the indices OnDisabled reads them back with.
        defaultInputStates = {in->autoReverse, in->inverseThrottleBrakeOnReverse, in->counterSteering,
                              in->steeringLimiter};
        in->autoReverse = false;
        in->inverseThrottleBrakeOnReverse = true;
        in->counterSteering = false;
        in->steeringLimiter = false;
    }
    // Set only once the settings have been saved, so OnDisabled cannot write back values that were
    // not recorded.
    tookOver_ = true;
}

void ZEVO_AI::OnDisabled() {
    ZEVO_Component::OnDisabled();
    // The recovery ends with the driver so it cannot switch anything back on later.
    if (fixStuckRoutine_) StopRoutine(fixStuckRoutine_);
    fixStuckRoutine_ = {};
    // Cleared here because the stopped routine no longer reaches the line that would do it, and
    // before the early return so that it happens without a car too.
    reverseNow = false;
    ZEVO_CarController* car = CarController();
    if (!car || !tookOver_) return;
    tookOver_ = false;
    car->externalControl = false;
    if (ZEVO_Axles* axles = car->AxleManager()) {
        size_t i = 0;
        for (const auto& ref : axles->_axles)
            if (ZEVO_Axle* axle = ref.Get()) {
                // The index counts live axles just as the saving loop did, so the axle list must
                // keep its order while the driver is on. An axle appended since then has no saved
                // value and keeps its own speed.
                if (i < defaultSteerSpeedOfAxle.size()) axle->steerSpeed = defaultSteerSpeedOfAxle[i];
                ++i;
            }
    }
    if (ZEVO_Input* in = car->Inputs()) {
        in->autoReverse = defaultInputStates[0];
        in->inverseThrottleBrakeOnReverse = defaultInputStates[1];
        in->counterSteering = defaultInputStates[2];
        in->steeringLimiter = defaultInputStates[3];
    }
}

// The caller must have checked that the path exists and is not empty, since the count is used as a
// divisor.
void ZEVO_AI::AdvanceReached() {
    ZEVO_AIWaypointsContainer* path = waypointsContainer.Get();
    const int n = path->Count();
    const glm::vec3 pos = VehiclePosition();
    // Brings any index into 0..n-1, negative ones included: with n = 4, -1 becomes 3 and 9 becomes
    // 1.
    currentWaypointIndex = ((currentWaypointIndex % n) + n) % n;
    // At most one advance per waypoint: a path whose every point is within
    // reach (or that has shrunk to one spot) keeps the waypoint it came to.
    for (int k = 0; k < n; ++k) {
        ZEVO_Waypoint* w = path->At(currentWaypointIndex);
        // An empty slot counts as reached, so the car is not held up by it.
        if (w && glm::length(w->transform().position() - pos) >= waypointReachThreshold) break;
        currentWaypointIndex = (currentWaypointIndex + 1) % n;
    }
}

// Needs a live agent, which OnPhysicsStep checks. When it returns false, the agent keeps the
// destination it had before.
bool ZEVO_AI::UpdateDestination() {
    rw::NavMeshAgent* a = agent.Get();
    ZEVO_AIWaypointsContainer* path = waypointsContainer.Get();
    glm::vec3 dest(0.0f);
    switch (behaviour) {
        case BehaviourType::FollowWaypoints: {
            if (!path || path->Count() == 0) return false;
            AdvanceReached();
            ZEVO_Waypoint* w = path->At(currentWaypointIndex);
            if (!w) return false;
            dest = w->transform().position();
            break;
        }
        case BehaviourType::RaceWaypoints: {
            if (!path || path->Count() == 0) return false;
            AdvanceReached();
            // The goal slides along the path ahead of the driver instead of sitting on a waypoint.
            // The current waypoint only tells WalkPath where to join the path.
            dest = raceLookAhead > 0.0f ? WalkPath(transform().position(), raceLookAhead) : transform().position();
            break;
        }
        case BehaviourType::FollowTarget: {
            rw::SceneObject* t = target.Get();
            if (!t) return false;
            const glm::vec3 follow = t->transform().position() - t->transform().forward() * followTargetDistance;
            // Recomputed each step, so the stop ends by itself when the target pulls away. With a
            // distance of 5 the follow point lies 5 m behind the target and the car brakes within
            // 5 m of that point, so it can stop up to 10 m behind the target.
            stopNow = glm::length(VehiclePosition() - follow) < followTargetDistance;
            dest = follow;
            break;
        }
        case BehaviourType::ChaseTarget: {
            rw::SceneObject* t = target.Get();
            if (!t) return false;
            glm::vec3 v(0.0f);
            if (rw::Rigidbody* body = t->GetComponent<rw::Rigidbody>()) v = body->velocity();
            const float dist = glm::length(t->transform().position() - transform().position());
            // Estimates how long the agent would need to reach the target. At 30 m and an agent
            // speed of 60 that is 0.5 s, so a target moving at 20 m/s is aimed at 10 m ahead of
            // itself. The cap below limits the lead for distant targets.
            float tau = a->speed != 0.0f ? dist / a->speed : 0.0f;
            tau = std::clamp(tau, 0.0f, chasePredictionTime);
            dest = t->transform().position() + v * tau;
            break;
        }
    }
    a->SetDestination(dest);
    // The agent does not move itself, so the place it plans from has to be renewed every step.
    a->SetNextPosition(transform().position());
    return true;
}

// Aims at a point on the path, derives a speed limit from the curves ahead, and turns the speed
// error and the aim angle into either throttle or brake. The stop and reverse branches return
// early and leave the PID state as it was.
void ZEVO_AI::ComputeControls() {
    ZEVO_CarController* car = CarController();
    rw::NavMeshAgent* a = agent.Get();
    ZEVO_Inputs& in = *inputs;
    const FutureState future = PredictFutureState(0.5f);
    // Tested before `reverseNow`, so a stop request or a missing path overrides a back-out in
    // progress.
    if (!a->hasPath() || stopNow) {
        in.steerInput = 0.0f;
        in.throttleInput = 0.0f;
        in.brakeInput = maxBrake;
        in.handbrakeInput = 0.0f;
        return;
    }
    if (reverseNow) {
        in.steerInput = 0.0f;
        in.throttleInput = 0.0f;
        in.brakeInput = 1.0f;
        in.handbrakeInput = 0.0f;
        return;
    }
    const float s = std::max(0.0f, car->speed);
    // The look-ahead is measured from where the car is now, but the aim is taken from its position
    // 0.5 s later. At 72 km/h that is 18 m against 10 m travelled, which leaves 8 m. On a straight
    // path, a lookAheadPerKph below about 0.14 would let the aim point fall behind the predicted
    // position at speed, giving full steering and braking.
    const float L = std::max(minLookAhead, lookAheadPerKph * s);
    const bool targetMode = !IsWaypointMode();
    const glm::vec3 A = targetMode ? GetLookAheadPoint(L) : GetWaypointLookAheadPoint(L);
    const glm::vec3 toAim = A - future.position;
    // Turned into the car's own frame, z is forward and x sideways, so atan2(x, z) is zero for a
    // point dead ahead. A point 2 m aside and 10 m ahead gives about 0.2 rad, and with a
    // sensitivity of 3 about 0.59 of full steering.
    const glm::vec3 local = glm::inverse(future.rotation) * toAim;
    const float steer = std::clamp(std::atan2(local.x, local.z) * steerSensitivity, -1.0f, 1.0f);

    const bool scanRace = behaviour == BehaviourType::RaceWaypoints || behaviour == BehaviourType::ChaseTarget;
    float R = GetTightestRadiusAhead(scanRace ? raceLookAhead : L);
    if (useWaypointCurves && IsWaypointMode())
        R = std::min(R, GetTightestWaypointRadiusAhead(std::max(raceLookAhead, L)));
    // The speed at which grip just balances the cornering force, sqrt(grip * g * R), converted to
    // km/h. With a grip of 1.1 a radius of 50 m allows about 84 km/h, the 5 m floor about 26, and
    // the 1000 m used for straights about 374.
    const float vStar = std::sqrt(roadGrip * 9.81f * std::max(R, 1.0f)) * 3.6f;

    const float dt = rw::Time::fixedDeltaTime();
    const float e = vStar - s;
    pidIntegral += e * dt;
    // The error is positive below the limit. The derivative needs the previous step's error, so
    // `lastSpeedError` may be overwritten only after this line.
    const float u = kp * e + ki * pidIntegral + (dt > 0.0f ? kd * (e - lastSpeedError) / dt : 0.0f);
    lastSpeedError = e;

    const float ag = rw::Mathf::Clamp01(agressiveness / 3.0f);
    // The output that means full throttle or full brake shrinks from 30 to 10 as agressiveness
    // goes from 0 to 3. At 2 it is about 16.7, so u = 4 asks for 0.24 throttle. As both demands
    // come from the sign of u, at most one is above zero.
    const float span = 30.0f - 20.0f * ag;
    const float throttleDemand = rw::Mathf::Clamp01(u / span);
    const float brakeDemand = rw::Mathf::Clamp01(-u / span);
    const float feedForward = s > vStar ? rw::Mathf::Clamp01((s - vStar) / vStar) * brakeFeedForwardFactor : 0.0f;

    const glm::vec3 fwd = future.rotation * glm::vec3(0, 0, 1);
    float phi = 0.0f;
    const double lens = static_cast<double>(glm::length(fwd)) * static_cast<double>(glm::length(toAim));
    // The angle has no meaning when the aim point coincides with the predicted position; phi then
    // stays 0 and adds no brake.
    if (lens >= 1e-15) {
        const float c = std::clamp(static_cast<float>(glm::dot(fwd, toAim) / lens), -1.0f, 1.0f);
        phi = std::acos(c) * rw::Mathf::Rad2Deg;
    }
    // Brakes for a point far off the nose even when the speed is within the limit. At
    // agressiveness 2 the full-brake angle is about 56.7 degrees, so with maxBrake at 1 about 17
    // degrees reaches the 0.3 that starts braking below.
    const float angleBrake = maxBrake * rw::Mathf::Clamp01(phi / (20.0f + 55.0f * ag));
    const float D = std::max({maxBrake * brakeDemand, feedForward, angleBrake});

    float T = maxThrottle * throttleDemand;
    if (T > 0.95f) T = 1.0f;
    // Below 25 km/h the brake demand is ignored, so a sharp aim angle cannot bring the car to a
    // halt. Above that, a demand under 0.3 only takes throttle away: T = 0.5 with D = 0.2 leaves
    // 0.3.
    if (s < 25.0f) {
        in.brakeInput = 0.0f;
        in.throttleInput = T;
    } else if (D >= 0.3f) {
        in.brakeInput = std::min(D, 1.0f);
        in.throttleInput = 0.0f;
    } else {
        in.brakeInput = 0.0f;
        in.throttleInput = rw::Mathf::Clamp01(T - D);
    }
    in.handbrakeInput = 0.0f;
    in.steerInput = steer;
}

// Must run after ComputeControls, whose throttle it reads: a car held by `stopNow` has no throttle
// and gathers no time.
void ZEVO_AI::HandleStuck() {
    ZEVO_CarController* car = CarController();
    if (!car->canControl || !checkStuck) {
        stuckTimer = 0.0f;
        return;
    }
    // Keeps the timer from starting a second recovery while `reverseNow` is set.
    if (reverseNow) stuckTimer = 0.0f;
    if (car->direction == 1 && car->absoluteSpeed() < 2.0f && inputs->throttleInput >= 0.3f)
        stuckTimer += rw::Time::fixedDeltaTime();
    if (stuckTimer > kStuckTime) {
        stuckTimer = 0.0f;
        // The handle is kept so that OnDisabled can stop a recovery that is still waiting.
        fixStuckRoutine_ = StartRoutine(FixStuck());
    }
}

// The companion refreshes on its own interval, so the values read here may date from an earlier
// step. An empty reference is searched for again each step.
void ZEVO_AI::MergeAvoidance() {
    ZEVO_AIDynamicObstacleAvoidance* avoid = obstacleAvoidance.Get();
    if (!avoid) {
        avoid = GetComponent<ZEVO_AIDynamicObstacleAvoidance>();
        obstacleAvoidance = avoid;
    }
    if (!avoid) return;
    // Suggestions below 0.1 are dropped and larger ones count double: own steering of 0.2 with a
    // suggestion of -0.3 ends at -0.4.
    if (std::fabs(avoid->steerInput) >= 0.1f && stuckTimer < kStuckTime)
        inputs->steerInput = std::clamp(inputs->steerInput + 2.0f * avoid->steerInput, -1.0f, 1.0f);
    // The stronger brake wins and the throttle is capped to what is left, so a brake of 0.7 allows
    // 0.3 at most. A back-out is exempt because there the brake output already serves the
    // reversing.
    if (applyAvoidanceBrake && !reverseNow && avoid->brakeInput > inputs->brakeInput) {
        inputs->brakeInput = avoid->brakeInput;
        inputs->throttleInput = std::min(inputs->throttleInput, 1.0f - avoid->brakeInput);
    }
}

void ZEVO_AI::OnPhysicsStep() {
    ZEVO_AIProfile::Scope profile;
    ZEVO_CarController* car = CarController();
    if (!agent.Get() || !car) return;
    // Catches a mode written straight to the field, without a call to BehaviorChanged.
    if (behaviour != oldBehavior) {
        stopNow = false;
        reverseNow = false;
        if (IsWaypointMode()) currentWaypointIndex = GetClosestWaypoint();
    }
    oldBehavior = behaviour;
    UpdateDestination();
    ComputeControls();
    HandleStuck();
    MergeAvoidance();
    // Handed over last, so the car receives the record with the avoidance already merged in.
    if (ZEVO_Input* in = car->Inputs()) in->OverrideInputs(inputs);
}
