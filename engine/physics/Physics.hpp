// Rigid-body physics on Bullet: bodies, colliders, triggers, contacts, queries,
// joints, the character controller, terrain and the wheel collider.
//
// Units: metres, kilograms, seconds, newtons. Angles at every interface are
// degrees, except angular velocities (rad/s) and torques (N·m).
//
// One PhysicsWorld (an engine subsystem) holds the Bullet world of the running
// scene. Every fixed step, after every component's OnPhysicsStep, it
//   1. picks up added / removed / moved colliders and changed body settings,
//   2. runs the wheel colliders (suspension probe, tyre forces, wheel spin),
//   3. steps Bullet once with the fixed step length,
//   4. writes the body poses back to their transforms,
//   5. delivers contact begin / stay / end and volume enter / stay / exit.
// The same inputs give the same run (no wall clock, no threads, stable order).
//
// Bodies and colliders: a Rigidbody collects the colliders on its own object
// and on its children into one compound; the search stops at a child object
// that has a Rigidbody of its own (a detachable door is its own body).
// Colliders without a body are static. Trigger colliders never push anything;
// they report volume events instead.
//
// Drag (one formula for linear and angular): every step, before forces are
// integrated, v ← v / (1 + drag · dt) and ω ← ω / (1 + angularDrag · dt).
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

namespace rw {

class Rigidbody;
class Collider;
class PhysicsWorld;
class TerrainData;

// ---------------------------------------------------------------------------
// Small value types

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };
// Whether a query reports trigger colliders; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

template <>
struct EnumNames<ForceMode> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 4> names{"Force", "Acceleration", "Impulse", "VelocityChange"};
};
template <>
struct EnumNames<RigidbodyInterpolation> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 3> names{"None", "Interpolate", "Extrapolate"};
};
template <>
struct EnumNames<CollisionDetectionMode> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 4> names{"Discrete", "Continuous", "ContinuousDynamic",
                                                      "ContinuousSpeculative"};
};
template <>
struct EnumNames<PhysicMaterialCombine> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 4> names{"Average", "Minimum", "Multiply", "Maximum"};
};

// An axis-aligned box in world space.
struct PhysicsBounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half size
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    bool Contains(const glm::vec3& p) const;
    bool Intersects(const PhysicsBounds& o) const;
    void Encapsulate(const glm::vec3& p);
    void Encapsulate(const PhysicsBounds& b);
    static PhysicsBounds FromMinMax(const glm::vec3& mn, const glm::vec3& mx);
};

// ---------------------------------------------------------------------------
// Physics materials (shared by identity: two colliders have "the same ground"
// when their sharedMaterial pointers are equal)

class PhysicMaterial : public Asset {
    RW_TYPE(PhysicMaterial, Asset)
public:
    float dynamicFriction = 0.6f;  // coefficient
    float staticFriction = 0.6f;   // coefficient (Bullet uses one; the larger of the two)
    float bounciness = 0.0f;       // 0..1 restitution
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

// Asset references in fields: the asset's name ("" or null for none).
template <>
struct Codec<std::shared_ptr<PhysicMaterial>> {
    static bool Read(const Json& j, std::shared_ptr<PhysicMaterial>& v, LoadContext& ctx);
    static Json Write(const std::shared_ptr<PhysicMaterial>& v, SaveContext& ctx);
};
template <>
struct Codec<std::shared_ptr<TerrainData>> {
    static bool Read(const Json& j, std::shared_ptr<TerrainData>& v, LoadContext& ctx);
    static Json Write(const std::shared_ptr<TerrainData>& v, SaveContext& ctx);
};

// ---------------------------------------------------------------------------
// Contacts

// One point of a contact, with the normal pointing from the other collider
// toward this side.
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float separation = 0.0f;  // m, negative when penetrating
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// The contact record delivered to OnContactBegin / Stay / End.
struct Contact {
    Ref<Collider> collider;      // the other collider
    Ref<Collider> thisCollider;  // our collider of the pair
    Ref<Rigidbody> rigidbody;    // the other collider's body (empty when static)
    // Our velocity relative to the other side's, before the solver, m/s
    // (a body hitting a static wall at 10 m/s reports a length of 10).
    glm::vec3 relativeVelocity{0.0f};
    // Total impulse of the pair in this step after the solver, N·s, pushing this side away.
    glm::vec3 impulse{0.0f};
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
    // The other collider's object (null when it was destroyed).
    SceneObject* object() const;
    Transform* transform() const;
};

// ---------------------------------------------------------------------------
// Colliders

class Collider : public Component {
    RW_TYPE(Collider, Component)
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;                          // reports volume events, pushes nothing
    std::shared_ptr<PhysicMaterial> sharedMaterial;  // none: friction 0.6, bounciness 0
    int excludeLayers = 0;                           // layer mask this collider never touches

    // The world-space box around the collider (empty box at the object when not in a world).
    PhysicsBounds bounds() const;
    // The body this collider belongs to (nearest Rigidbody in its parents, self first), or null.
    Rigidbody* attachedRigidbody() const;
    // The point on (or in) the collider nearest to a world point.
    glm::vec3 ClosestPoint(const glm::vec3& worldPoint) const;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    // --- used by the physics world ---
    virtual bool HasShape() const { return true; }  // false: wheel collider (no Bullet shape)
    void MarkShapeDirty();
    void* physicsEntry_ = nullptr;  // world bookkeeping
};

class BoxCollider : public Collider {
    RW_TYPE(BoxCollider, Collider)
public:
    glm::vec3 center{0.0f};  // m, object space
    glm::vec3 size{1.0f};    // m, object space
};

class SphereCollider : public Collider {
    RW_TYPE(SphereCollider, Collider)
public:
    glm::vec3 center{0.0f};  // m
    float radius = 0.5f;     // m
};

class CapsuleCollider : public Collider {
    RW_TYPE(CapsuleCollider, Collider)
public:
    glm::vec3 center{0.0f};  // m
    float radius = 0.5f;     // m
    float height = 2.0f;     // m, end to end including the caps
    int direction = 1;       // axis of the capsule: 0 X, 1 Y, 2 Z
};

// A triangle mesh (static, or on a kinematic body) or, with `convex`, the
// convex hull of the vertices (any body).
class MeshCollider : public Collider {
    RW_TYPE(MeshCollider, Collider)
public:
    bool convex = false;
    std::vector<glm::vec3> vertices;  // m, object space
    std::vector<uint32_t> indices;    // three per triangle
    // Replace the mesh (rebuilds the shape).
    void SetMesh(std::vector<glm::vec3> verts, std::vector<uint32_t> tris);
    uint64_t meshVersion() const { return meshVersion_; }

private:
    uint64_t meshVersion_ = 0;
};

// ---------------------------------------------------------------------------
// Rigid bodies

class Rigidbody : public Component {
    RW_TYPE(Rigidbody, Component)
public:
    Rigidbody();
    ~Rigidbody() override;

    // Settings, read by the world every step.
    float mass = 1.0f;          // kg (> 0)
    float drag = 0.0f;          // 1/s, see the formula at the top
    float angularDrag = 0.05f;  // 1/s
    bool useGravity = true;
    bool isKinematic = false;  // moved only by its transform / MovePosition
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    float maxAngularVelocity = 7.0f;  // rad/s
    float sleepThreshold = 0.005f;    // mass-normalised kinetic energy (m²/s²) below which it may sleep

    // State.
    glm::vec3 velocity() const;  // m/s, world
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // rad/s, world
    void SetAngularVelocity(const glm::vec3& w);
    glm::vec3 position() const;  // the body's world position (its object's origin)
    glm::quat rotation() const;
    // Centre of mass in the object's local space; automatic until set.
    glm::vec3 centerOfMass() const;
    void SetCenterOfMass(const glm::vec3& local);
    void ResetCenterOfMass();
    glm::vec3 worldCenterOfMass() const;
    // Principal moments in the object's axes, kg·m²; automatic until set.
    glm::vec3 inertiaTensor() const;
    void SetInertiaTensor(const glm::vec3& diag);
    void ResetInertiaTensor();

    // Forces. Force / Acceleration act over the next step; Impulse /
    // VelocityChange change the velocity at once.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::Force);
    // Velocity of a world point moving with the body, m/s.
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;
    glm::vec3 GetRelativePointVelocity(const glm::vec3& localPoint) const;

    // Kinematic moves (teleports a dynamic body) within the next step.
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    // Puts the body to sleep until something touches it (before it is in a world: as soon as it is).
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    // --- used by the physics world ---
    void* physicsEntry_ = nullptr;
    // Values kept while the body is not in a world.
    glm::vec3 pendingVelocity_{0.0f}, pendingAngular_{0.0f};
    glm::vec3 comLocal_{0.0f}, inertia_{1.0f};
    bool comSet_ = false, inertiaSet_ = false;
    bool pendingSleep_ = false;  // Sleep() asked before the body was in a world
};

// ---------------------------------------------------------------------------
// Queries

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;  // m from the origin (sphere cast: distance travelled)
    Ref<Collider> collider;
    int triangleIndex = -1;  // triangle of a mesh collider, else -1
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static glm::vec3 gravity();  // m/s², default (0, −9.81, 0)
    static void SetGravity(const glm::vec3& g);
    static bool queriesHitTriggers();  // default true
    static void SetQueriesHitTriggers(bool hit);

    // Closest hit of a ray; a ray starting inside a collider does not report it.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every hit of a ray, nearest first (one per collider).
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // A sphere swept along a ray; colliders it overlaps at the start are not reported.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                 float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The same, passing over a body and every collider on it (its compound and the triggers it carries),
    // and, when `ignoreSubtree` is given, over every collider and body on that transform or below it.
    static std::vector<RaycastHit> SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                 float maxDistance, int layerMask, QueryTriggerInteraction q,
                                                 const Rigidbody* ignoreBody, const Transform* ignoreSubtree = nullptr);
    // Colliders touching or inside a sphere / an oriented box, in a stable order.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                int layerMask = DefaultRaycastLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                             int layerMask = DefaultRaycastLayers,
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const glm::vec3& center, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Colliders whose world bounds intersect the box.
    static std::vector<Collider*> OverlapBounds(const PhysicsBounds& box, int layerMask = DefaultRaycastLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // The layer collision matrix (all pairs collide by default).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Push moved transforms into the physics world now (queries do this themselves).
    static void SyncTransforms();

    // A run of queries with nothing moved in between (a fan of rays): while one is
    // alive the world is brought up to date by the first query only. Nests.
    class QueryBatch {
    public:
        QueryBatch();
        ~QueryBatch();
        QueryBatch(const QueryBatch&) = delete;
        QueryBatch& operator=(const QueryBatch&) = delete;
    };
    // Lookups that can take the world as the last step (or query) left it, at most a
    // frame old (a pool of obstacles nearby): while one is alive queries sync only
    // when colliders or bodies were added or removed. Nests.
    class LastStepQueries {
    public:
        LastStepQueries();
        ~LastStepQueries();
        LastStepQueries(const LastStepQueries&) = delete;
        LastStepQueries& operator=(const LastStepQueries&) = delete;
    };
};

// ---------------------------------------------------------------------------
// Joints

enum class ConfigurableJointMotion { Locked, Limited, Free };
enum class JointProjectionMode { None, PositionAndRotation };
template <>
struct EnumNames<ConfigurableJointMotion> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 3> names{"Locked", "Limited", "Free"};
};
template <>
struct EnumNames<JointProjectionMode> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 2> names{"None", "PositionAndRotation"};
};

struct SoftJointLimit {
    float limit = 0.0f;  // m for linear limits, degrees for angular ones
    static void Reflect(TypeBuilder<SoftJointLimit>& t);
};

// A six-axis joint between this object's body and `connectedBody` (or the
// world when none). Axes follow the joint frame built from `axis` (X) and
// `secondaryAxis` (Y). A joint without a connected body whose six motions are
// all Free constrains nothing. Breaking destroys the joint component and sends
// "OnJointBreak" (float: the force) to the object.
class ConfigurableJoint : public Component {
    RW_TYPE(ConfigurableJoint, Component)
public:
    ConfigurableJoint();
    ~ConfigurableJoint() override;

    Ref<Rigidbody> connectedBody;     // may change at run time
    glm::vec3 anchor{0.0f};           // m, this object's local space
    glm::vec3 connectedAnchor{0.0f};  // m, connected body's local space (world space without a body)
    bool autoConfigureConnectedAnchor = true;
    glm::vec3 axis{1, 0, 0};              // joint X in local space
    glm::vec3 secondaryAxis{0, 1, 0};     // joint Y in local space
    bool configuredInWorldSpace = false;  // axes given in world space
    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
    SoftJointLimit linearLimit;                                  // m, distance allowed on each Limited linear axis
    SoftJointLimit lowAngularXLimit{-45};                        // degrees
    SoftJointLimit highAngularXLimit{45};                        // degrees
    SoftJointLimit angularYLimit{45};                            // degrees, ±
    SoftJointLimit angularZLimit{45};                            // degrees, ±
    float breakForce = std::numeric_limits<float>::infinity();   // N
    float breakTorque = std::numeric_limits<float>::infinity();  // N·m
    bool enableCollision = false;                                // the two bodies collide with each other
    JointProjectionMode projectionMode = JointProjectionMode::None;
    float projectionDistance = 0.1f;  // m of drift before the body is snapped back
    float projectionAngle = 180.0f;   // degrees

    // Force and torque the joint applied in the last step (N, N·m).
    glm::vec3 currentForce() const;
    glm::vec3 currentTorque() const;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    void* physicsEntry_ = nullptr;
};

// Bit flags of world axes for ParentConstraint.
enum AxisFlags : int { AxisNone = 0, AxisX = 1, AxisY = 2, AxisZ = 4, AxisAll = 7 };

// Makes this object (and its body) follow a source object: position = source
// point at `translationOffset` (source local space) on the chosen world axes,
// rotation = source rotation × `rotationOffset` on the chosen Euler axes.
// Applied before every physics step and after every frame while active.
class ParentConstraint : public Component {
    RW_TYPE(ParentConstraint, Component)
public:
    Ref<SceneObject> source;
    bool constraintActive = true;
    glm::vec3 translationOffset{0.0f};  // m, in the source's local space
    glm::vec3 rotationOffset{0.0f};     // Euler degrees
    int translationAxis = AxisAll;      // AxisFlags
    int rotationAxis = AxisAll;         // AxisFlags
    float weight = 1.0f;                // 0..1

    void OnPhysicsStep() override;
    void OnLateFrame() override;
    // Apply the constraint now.
    void Apply();
};

// ---------------------------------------------------------------------------
// Character controller

enum CollisionFlags : int { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

// An upright capsule moved only by Move: collide-and-slide along what it
// touches, climbing steps up to `stepOffset` and walking slopes up to
// `slopeLimit`. It pushes nothing; bodies are not pushed by it either.
class CharacterController : public Collider {
    RW_TYPE(CharacterController, Collider)
public:
    glm::vec3 center{0, 1, 0};     // m, object space
    float radius = 0.5f;           // m
    float height = 2.0f;           // m
    float stepOffset = 0.3f;       // m
    float slopeLimit = 45.0f;      // degrees
    float skinWidth = 0.02f;       // m
    float minMoveDistance = 0.0f;  // m

    // Move by a displacement (m) this call; returns what was touched.
    int Move(const glm::vec3& motion);
    // Move at a speed (m/s) with gravity for the frame time; true when grounded.
    bool SimpleMove(const glm::vec3& speed);
    bool isGrounded() const { return grounded_; }
    int collisionFlags() const { return flags_; }
    glm::vec3 velocity() const { return velocity_; }

private:
    bool grounded_ = false;
    int flags_ = 0;
    glm::vec3 velocity_{0.0f};
    float simpleFall_ = 0.0f;
};

// ---------------------------------------------------------------------------
// Terrain

// A height field with per-layer texture weights. Asset fields:
//   "heightmapResolution": samples per side (≥ 2), "size": [x, y, z] metres,
//   "heights": row-major [z][x] values 0..1 (scaled by size.y),
//   "alphamapWidth", "alphamapHeight", "alphamapLayers",
//   "alphamaps": row-major [z][x][layer] weights.
class TerrainData : public Asset {
    RW_TYPE(TerrainData, Asset)
public:
    int heightmapResolution = 2;
    glm::vec3 size{100.0f, 10.0f, 100.0f};  // m
    std::vector<float> heights;             // 0..1
    int alphamapWidth = 0, alphamapHeight = 0, alphamapLayers = 0;
    std::vector<float> alphamaps;

    void Load(const Json& json, LoadContext& ctx) override;
    // Height (m above the terrain origin) at a terrain-local x, z, bilinear.
    float SampleHeight(float localX, float localZ) const;
    float GetHeight(int x, int z) const;
    void SetHeights(int resolution, std::vector<float> h);
    void SetAlphamaps(int width, int height, int layers, std::vector<float> weights);
    float GetAlphamap(int x, int z, int layer) const;  // 0 outside
    // Weights of every layer at a point given relative to the terrain's origin (empty outside).
    std::vector<float> GetAlphamapWeights(const glm::vec3& terrainLocalPos) const;
    uint64_t version() const { return version_; }

private:
    uint64_t version_ = 0;
};

// The static height-field collider of a terrain; its object's position is the terrain's corner.
class TerrainCollider : public Collider {
    RW_TYPE(TerrainCollider, Collider)
public:
    std::shared_ptr<TerrainData> terrainData;
    // Texture-layer weights under a world position (empty outside or without data).
    std::vector<float> GetAlphamapWeights(const glm::vec3& worldPos) const;
    float SampleHeight(const glm::vec3& worldPos) const;  // world height of the surface
};

// ---------------------------------------------------------------------------
// The world subsystem

struct PhysicsStats {
    int bodies = 0, colliders = 0, wheels = 0, joints = 0;
    int compoundRebuilds = 0;  // since start
};

class PhysicsWorld : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    const char* Name() const override { return "Physics"; }
    void PhysicsStep(float dt) override;
    void SceneUnloading() override;

    // The world of the running engine (null when none was added).
    static PhysicsWorld* Current();

    // Push moved transforms and changed colliders into Bullet now.
    void SyncTransforms();
    const PhysicsStats& stats() const;
    int solverIterations = 10;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace rw

#include "engine/physics/WheelCollider.hpp"
