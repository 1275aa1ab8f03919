// The AI driver's optional obstacle-avoidance companion, on the driver's own
// object. Every poolUpdateInterval it gathers the colliders around the car on
// the dynamic-obstacle layers, keeps each obstacle's position and estimated
// velocity, casts a fan of rays ahead, and rates every nearby obstacle by the
// time to closest approach and the overlap of both predicted bodies then. It
// publishes steerInput (−maxSteerInput … maxSteerInput) and brakeInput (0 … 1).
// Speeds are in m/s.
#pragma once

#include <limits>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/physics/Physics.hpp"

namespace rw {
class NavMeshAgent;
}
class ZEVO_CarController;

class ZEVO_AIDynamicObstacleAvoidance : public rw::Component {
    RW_TYPE(ZEVO_AIDynamicObstacleAvoidance, rw::Component)
public:
    struct ObstacleInfo {
        glm::vec3 lastPosition{0.0f};  // m
        glm::vec3 velocity{0.0f};      // m/s
        float lastUpdateTime = 0.0f;   // s since start
        rw::PhysicsBounds bounds;      // the obstacle collider's world bounds
    };
    struct RiskAssessment {
        float collisionRisk = 0.0f;    // 0..1
        float timeToCollision = 0.0f;  // s; the largest float when not closing
        glm::vec3 collisionPoint{0.0f};
        glm::vec3 safeAvoidanceDirection{0.0f};
        float avoidanceUrgency = 0.0f;  // 0..1
        bool canSafelyPass = false;
    };
    struct ForwardDetectionResult {
        bool hasObstacle = false;
        float closestDistance = 0.0f;  // m
        int closestRayIndex = -1;
        std::vector<float> distances;  // m, one per ray
        std::vector<rw::RaycastHit> hits;
    };

    // ---- settings ----
    std::vector<rw::Ref<rw::SceneObject>> possibleObstacles;  // obstacles in range, rebuilt at every refresh
    bool autoDetectObstacles = true;                          // rebuild possibleObstacles at every refresh
    int dynamicObstacleLayers = 0;                            // layer mask searched and ray-cast (authored)
    float detectionRadius = 10.0f;    // m; search radius, look-distance bound, steering normaliser
    float predictionTime = 1.0f;      // s; risks beyond twice this are ignored
    float poolUpdateInterval = 0.2f;  // s between refreshes
    float maxSteerInput = 1.0f;
    float maxBrakeInput = 1.0f;
    float emergencyBrakeDistance = 2.0f;  // m; shortest look distance, hard-brake distance
    float steerSensitivity = 2.0f;
    float minSpeedThreshold = 0.5f;  // m/s; below it both outputs are 0
    float riskThreshold = 0.3f;      // risks at or below this are ignored
    float vehicleWidth = 2.0f;       // m
    float vehicleLength = 4.0f;      // m
    float safetyMargin = 0.5f;       // m
    int forwardRayCount = 5;         // rays in the fan; made odd (and at least 3) on creation
    float raySpreadAngle = 60.0f;    // degrees, total width of the fan

    // ---- state ----
    float steerInput = 0.0f;
    float brakeInput = 0.0f;
    float updateTimer = 0.0f;  // s
    std::unordered_map<const rw::SceneObject*, std::pair<rw::Ref<rw::SceneObject>, ObstacleInfo>> obstacleCache;
    std::vector<RiskAssessment> risks;
    RiskAssessment highestRisk;

    // Lists an obstacle unless it is missing, a trigger, part of the own car or already listed.
    void AddObstacle(rw::SceneObject* obstacle);
    // Forgets an obstacle (pool and cache).
    void RemoveObstacle(rw::SceneObject* obstacle);
    // The point the car's speed × predictionTime along the agent's path from its nearest corner.
    glm::vec3 PredictAgentFuturePosition();
    // Scales the fan's outputs by the highest risk.
    void ApplyRiskBasedInputs(const RiskAssessment& risk, float speed);
    // Time to the closest approach of two bodies; the largest float when they are not closing.
    static float CalculateTimeToCollision(const glm::vec3& vehiclePos, const glm::vec3& vehicleVel,
                                          const glm::vec3& obstaclePos, const glm::vec3& obstacleVel);
    // The ray fan over the look distance.
    ForwardDetectionResult DetectForward(float lookDistance);
    // Steering toward the freer side of the fan.
    float SteeringFromDetection(const ForwardDetectionResult& r) const;
    // Risk of one obstacle (all zero without a cache entry).
    RiskAssessment AssessRisk(rw::SceneObject& obstacle, float speed);
    // One whole refresh: pool, cache, outputs.
    void Refresh();

    ZEVO_CarController* Vehicle();

    void OnCreated() override;
    void OnPhysicsStep() override;

private:
    void RebuildPool();
    void UpdateCache();
    void ComputeOutputs();
    bool IsOwn(const rw::SceneObject& o);

    rw::Ref<ZEVO_CarController> vehicle_;
    rw::Ref<rw::Rigidbody> body_;
    rw::Ref<rw::NavMeshAgent> agent_;
};
