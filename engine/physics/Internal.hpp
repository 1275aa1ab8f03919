// Bullet-side bookkeeping of the physics world (not part of the public API).
#pragma once

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#pragma GCC diagnostic pop

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/physics/Physics.hpp"

namespace rw::phys {

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }
inline bool Finite(float v) { return std::isfinite(v); }
inline bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Logs a bad-input error once per (object, what) and returns false.
bool ReportBad(const Component& c, const char* what);

struct BodyEntry;

enum class ObjKind { Body = 1, Collider = 2 };

struct ColliderEntry {
    Collider* collider = nullptr;
    std::weak_ptr<const Object> alive;
    BodyEntry* body = nullptr;  // body whose compound (or trigger set) it belongs to
    bool inCompound = false;
    int childIndex = -1;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btVector3> meshVerts;
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object;  // own object: static colliders and triggers
    std::vector<float> heightData;
    uint64_t shapeKey = 0;
    int shapeKind = -1;  // the collider's type, found on first use
    uint64_t poseVersion = ~0ull;
    uint64_t relVersion = ~0ull;  // pose version relative to the body
    int layer = 0;
    bool shapeDirty = true;
    bool isCharacter = false;
    btTransform localInBody;  // object frame of the body -> collider shape frame (before COM shift)
};

struct BodyEntry {
    Rigidbody* rb = nullptr;
    std::weak_ptr<const Object> alive;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;
    std::vector<ColliderEntry*> children;  // solid colliders of the compound
    std::vector<ColliderEntry*> triggers;  // trigger colliders riding on the body
    std::vector<WheelCollider*> wheels;
    glm::vec3 com{0.0f};  // object-local centre of mass in use
    glm::vec3 inertia{1.0f};
    uint64_t writtenVersion = ~0ull;
    bool dirty = true;
    bool inWorld = false;
    int depth = 0;
    float appliedMass = -1;
    bool appliedKinematic = false;
    bool appliedGravity = true;
    float appliedSleepThreshold = -1;  // the Rigidbody's sleep threshold last given to Bullet
    int appliedCcd = -1;               // its collision detection mode last given (-1: none yet)
    int layerBits = 0;
    int excludeBits = 0;
    btVector3 preVel{0, 0, 0}, preAng{0, 0, 0};
    // wheel sub-stepping
    float subSpeedThreshold = 5.0f;
    int subBelow = 3, subAbove = 1;
    bool hasMove = false, hasRotate = false;
    glm::vec3 movePos{0.0f};
    glm::quat moveRot{1, 0, 0, 0};
    float lastBrake = 0, lastSteer = 0;
};

// The settings and bodies a joint's constraint was built from, as raw bytes.
struct JointInputs {
    std::array<unsigned char, 192> bytes{};
};

struct JointEntry {
    ConfigurableJoint* joint = nullptr;
    std::weak_ptr<const Object> alive;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    btJointFeedback feedback;
    BodyEntry* a = nullptr;
    BodyEntry* b = nullptr;
    Rigidbody* connected = nullptr;
    JointInputs inputs;
    bool dirty = true;
    Ref<Rigidbody> ownBody;       // the Rigidbody on the joint's object, looked up again when owners change
    uint64_t ownersSeen = ~0ull;  // the owners' version ownBody was found at
};

struct PairKey {
    uint64_t a, b;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};

struct ContactState {
    Ref<Collider> a, b;
    int seenStep = 0;
    Contact forA, forB;
};

struct TriggerState {
    Ref<Collider> trigger, other;
    int seenStep = 0;
};

// What one wheel's probe found this step.
struct WheelGround {
    bool grounded = false;
    float d = 0;  // m from the suspension top to the hit
    btVector3 point{0, 0, 0}, normal{0, 1, 0};
    const btCollisionObject* obj = nullptr;
    ColliderEntry* entry = nullptr;
};

struct ProbeRay {
    btVector3 from, to;
    float length = 0;  // m
};

// What the wheels of one body share in a step.
struct WheelStepShare {
    float dt = 0.02f;     // s
    float mass = 1;       // kg, the body's
    int grounded = 0;     // wheels on the ground
    float massShare = 1;  // kg per grounded wheel
    int subSteps = 1;
    glm::vec3 gravity{0.0f};  // m/s², zero when the body ignores gravity
};

// Closest hit of a segment on one shape placed at `frame`, closer than `fraction`
// (0..1 along from -> to): exact for boxes and spheres (a start inside is a hit at
// 0 on the nearest face), Bullet's default ray test for the others. On a hit,
// lowers `fraction` and sets the world normal.
bool RayShape(const btCollisionShape* shape, const btTransform& frame, const btVector3& from, const btVector3& to,
              btCollisionObject* owner, float& fraction, btVector3& normal);

}  // namespace rw::phys

namespace rw {

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::map<uint64_t, std::unique_ptr<phys::ColliderEntry>> colliders;  // by instance id (stable order)
    std::map<uint64_t, std::unique_ptr<phys::BodyEntry>> bodies;
    std::map<uint64_t, std::unique_ptr<phys::JointEntry>> joints;
    std::vector<WheelCollider*> wheelList;
    std::vector<phys::BodyEntry*> wheeledBodies;  // bodies with wheels, in body order
    // Flat copies of the maps' values in their order, rebuilt when the structure changes.
    std::vector<phys::ColliderEntry*> colliderList;
    std::vector<phys::BodyEntry*> bodyList;
    std::vector<phys::BodyEntry*> writeOrder;  // bodyList by depth: parents before children
    std::vector<phys::JointEntry*> jointList;  // the joints map's values in its order
    bool jointListDirty = true;
    const std::vector<phys::JointEntry*>& JointList();
    bool writeOrderDirty = true;
    bool structureDirty = true;
    uint64_t ownersVersion = 0;  // counts the owner resolutions (colliders and joints cache what they found)
    bool filterDirty = false;
    int step = 0;
    PhysicsStats stats;

    std::map<phys::PairKey, phys::ContactState> contacts;
    std::map<phys::PairKey, phys::TriggerState> triggers;

    // registration
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void AddJoint(ConfigurableJoint* j);
    void RemoveJoint(ConfigurableJoint* j);

    // synchronisation
    void Sync();
    void RebuildLists();
    void SyncOwnObject(phys::ColliderEntry& e, uint64_t pose);
    void ResolveOwners();
    void BuildShape(phys::ColliderEntry& e);
    void RebuildBody(phys::BodyEntry& b);
    void ApplyBodySettings(phys::BodyEntry& b);
    void PlaceOwnObject(phys::ColliderEntry& e);
    void Readd(btCollisionObject* o);
    void RemoveFromWorld(phys::ColliderEntry& e);
    void RemoveFromWorld(phys::BodyEntry& b);
    void SyncJoint(phys::JointEntry& j);
    void DestroyConstraint(phys::JointEntry& j);

    // stepping
    void Step(float dt);
    void StepWheels(float dt);
    // The wheels of a body that take part this step (in wheelScratch); false: none, or asleep.
    bool GatherWheels(phys::BodyEntry& b);
    // One broadphase query for the body, then an exact ray per wheel (into groundScratch); the grounded count.
    int ProbeWheels(phys::BodyEntry& b);
    // Suspension, slips, spin and tyre forces of one wheel.
    void DriveWheel(phys::BodyEntry& b, WheelCollider& w, const phys::WheelGround& s, const phys::WheelStepShare& k);
    void WriteBack();
    void CollectEvents();

    // queries
    phys::ColliderEntry* ColliderOf(const btCollisionObject* o, int childIndex) const;
    bool ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const;
    int LayerOf(const Collider* c) const;
    btTransform WorldTransformOf(const phys::ColliderEntry& e) const;

    // wheel scratch, reused every step
    std::vector<WheelCollider*> wheelScratch;
    std::vector<phys::WheelGround> groundScratch;
    std::vector<phys::ProbeRay> probeRays;
    std::vector<const btCollisionObject*> probeCandidates;
};

// Helpers shared by the .cpp files.
namespace phys {
PhysicsWorld::Impl* CurrentImpl();
glm::vec3 ColliderScale(const Collider& c);
}  // namespace phys

}  // namespace rw
