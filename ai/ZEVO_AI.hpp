// The AI driver: drives a vehicle without a player. Every physics step it
// picks a destination by its behaviour mode (follow or race along a closed
// waypoint path, follow or chase a target), lets a planning-only navigation
// agent find a path there, computes steering, throttle and brake into its own
// input record and hands that record to the vehicle's input module. Speed is
// limited by the tightest curve of the planned path ahead through a PID
// controller; a car stuck in a forward gear backs out for 1.5 s. Its presence
// in a vehicle's add-on registry marks a computer-driven vehicle.
#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "vehicle/Base/ZEVO_Inputs.hpp"
#include "engine/core/Routine.hpp"
#include "vehicle/Base/IZEVO_AIDriver.hpp"

namespace rw {
class NavMeshAgent;
}
class ZEVO_AIWaypointsContainer;
class ZEVO_AIDynamicObstacleAvoidance;

class ZEVO_AI : public IZEVO_AIDriver {
    RW_TYPE(ZEVO_AI, IZEVO_AIDriver)
public:
    enum class BehaviourType { FollowWaypoints = 0, RaceWaypoints = 1, FollowTarget = 2, ChaseTarget = 3 };

    // The vehicle's state a moment ahead.
    struct FutureState {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 velocity{0.0f};         // m/s
        glm::vec3 angularVelocity{0.0f};  // rad/s
    };

    ZEVO_AI();
    ~ZEVO_AI() override;

    BehaviourType behaviour = BehaviourType::RaceWaypoints;    // current mode; may change at any time
    BehaviourType oldBehavior = BehaviourType::RaceWaypoints;  // mode seen by the last physics step
    rw::Ref<ZEVO_AIWaypointsContainer> waypointsContainer;     // path of the waypoint modes
    rw::Ref<rw::SceneObject> target;                           // what the target modes drive to
    float waypointReachThreshold = 25.0f;                      // m; a closer waypoint counts as reached
    float raceLookAhead = 36.0f;              // m; race destination ahead along the path, curve scan of modes 1 and 3
    float roadGrip = 1.1f;                    // friction coefficient of the curve speed limit
    float maxThrottle = 1.0f;                 // output limit, 0..1
    float maxBrake = 1.0f;                    // output limit, 0..1
    float agressiveness = 2.0f;               // 0..3; sharpens the throttle, brake and angle-brake responses
    float steerSensitivity = 3.0f;            // steering per radian of aim angle
    float minLookAhead = 5.0f;                // m, shortest steering look-ahead
    float lookAheadPerKph = 0.25f;            // m per km/h of look-ahead growth
    float kp = 0.2f, ki = 0.01f, kd = 0.02f;  // PID gains on the speed error in km/h
    float brakeFeedForwardFactor = 0.25f;     // brake per unit of relative overspeed
    float followTargetDistance = 5.0f;        // m kept behind the target in FollowTarget
    float chasePredictionTime = 1.0f;         // s, longest prediction of the target's motion in ChaseTarget
    bool stopNow = false;                     // full brake, no throttle, no steering
    bool reverseNow = false;                  // set while the stuck recovery reverses
    bool checkStuck = true;                   // enables stuck detection
    // Also brake on the obstacle-avoidance companion's brake output (off: steering only).
    bool applyAvoidanceBrake = false;
    // In the waypoint modes, also limit speed by the curves of the waypoint path itself (off: path corners only).
    bool useWaypointCurves = false;
    rw::Ref<rw::NavMeshAgent> agent;             // the path planner, on a child object
    int currentWaypointIndex = 0;                // waypoint being driven to
    float stuckTimer = 0.0f;                     // s spent stuck
    float pidIntegral = 0.0f;                    // km/h·s
    float lastSpeedError = 0.0f;                 // km/h
    ZEVO_InputsRef inputs = ZEVO_NewInputs();    // the driver's own record (throttle, brake, steer, handbrake)
    std::vector<float> defaultSteerSpeedOfAxle;  // each axle's steering speed before the driver took over
    std::array<bool, 4>
        defaultInputStates{};  // autoReverse, inverseThrottleBrakeOnReverse, counterSteering, steeringLimiter
    rw::Ref<ZEVO_AIDynamicObstacleAvoidance> obstacleAvoidance;  // companion on the same object, found on first use

    // The agent: cached, else the first one below the driver (its object is
    // activated on every access), else a new child "Agent" with one set up.
    rw::NavMeshAgent* Agent();
    // Index of the nearest waypoint ahead of the vehicle (the nearest of all when none is ahead); 0 without a path.
    int GetClosestWaypoint();
    // Resets the stop and reverse requests and, in a waypoint mode, re-picks the current waypoint.
    void BehaviorChanged();
    // The vehicle's pose and velocities dt seconds ahead at its current velocities.
    FutureState PredictFutureState(float dt);
    // The point d metres along the agent's path corners (the last corner when the path is shorter).
    glm::vec3 GetLookAheadPoint(float d);
    // The point d metres along the waypoint path from the vehicle through the current waypoint.
    glm::vec3 GetWaypointLookAheadPoint(float d);
    // The smallest corner radius of the agent's path within `scan` metres, at least 5 m; 1000 when straight.
    float GetTightestRadiusAhead(float scan);
    // The same over the waypoint path from the vehicle through the current waypoint.
    float GetTightestWaypointRadiusAhead(float scan);
    // The smallest corner radius of a polyline within `scan` metres of its start, at least 5 m; 1000 when straight.
    static float TightestRadius(const std::vector<glm::vec3>& corners, float scan);
    // Backs the car out: reverse requested for 1.5 s, then first gear.
    rw::Routine FixStuck();

    bool IsWaypointMode() const {
        return behaviour == BehaviourType::FollowWaypoints || behaviour == BehaviourType::RaceWaypoints;
    }

    // Does nothing (the framework's reload hook).
    void Reload() override;

    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnPhysicsStep() override;

protected:
    void RegisterInto(ZEVO_CarController& root) override;

private:
    void SetUpAgent(rw::NavMeshAgent& a);
    bool UpdateDestination();
    void ComputeControls();
    void HandleStuck();
    void MergeAvoidance();
    // The point d metres along the closed path from `from` through the current waypoint (at most one lap).
    glm::vec3 WalkPath(const glm::vec3& from, float d) const;
    // Advances past reached waypoints, at most once per waypoint.
    void AdvanceReached();
    glm::vec3 VehiclePosition();

    rw::RoutineHandle fixStuckRoutine_;
    bool tookOver_ = false;
};

template <>
struct rw::EnumNames<ZEVO_AI::BehaviourType> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 4> names{"FollowWaypoints", "RaceWaypoints", "FollowTarget",
                                                      "ChaseTarget"};
};
