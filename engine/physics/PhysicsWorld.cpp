// The Bullet world: registration, synchronisation with the scene, stepping,
// and contact / volume events.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/core/Log.hpp"
#include "engine/physics/Internal.hpp"
#include "engine/physics/IslandWorld.hpp"

namespace rw {

using namespace phys;

namespace {
// Set by the PhysicsWorld constructor, so the world built last is current. The destructor clears
// it when it still points at the dying world, which leaves a newer world in place.
PhysicsWorld* gCurrent = nullptr;
glm::vec3 gGravity{0.0f, -9.81f, 0.0f};
bool gQueriesHitTriggers = true;
uint32_t gLayerMatrix[32];  // bit b of row a: layers a and b ignore each other
bool gMatrixInit = false;

// Runs its body once. The Impl constructor calls it too, and without the guard a world created
// after IgnoreLayerCollision would wipe the layers that were set.
void InitMatrix() {
    if (gMatrixInit) return;
    for (auto& r : gLayerMatrix) r = 0;
    gMatrixInit = true;
}

constexpr float kContactSlop = 0.01f;  // m: manifold points closer than this count as touching

// Bullet asks this when two bounding boxes start to overlap and stores the pair if the answer is
// true. The answer is not asked again while the pair lives, so a rule change needs Readd to form
// the pairs anew. With a callback installed, Bullet's own group and mask bits play no part.
struct OverlapFilter : btOverlapFilterCallback {
    const PhysicsWorld::Impl* impl;
    explicit OverlapFilter(const PhysicsWorld::Impl* i) : impl(i) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return impl->ShouldCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                   static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// Xor-and-multiply hash over the raw bits of the floats, one 32-bit word at a time, sensitive to
// their order. Working on bits means a NaN with unchanged bits gives the same hash again, while
// 0.0 and -0.0 hash differently.
uint64_t HashFloats(std::initializer_list<float> vals, uint64_t seed = 1469598103934665603ull) {
    uint64_t h = seed;
    for (float f : vals) {
        uint32_t bits;
        // memcpy reads the bits without breaking the aliasing rules that a pointer cast would.
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}

// Position and rotation without scale: a btTransform is meant to be rigid here, and BuildShape
// bakes the scale into the shape instead.
btTransform ObjectFrame(const Transform& t) { return ToBt(t.position(), t.rotation()); }

// Number of ancestors: 0 for a root, 2 for a grandchild of a root. WriteBack sorts by it so that
// parents are written before their children.
int Depth(const SceneObject& o) {
    int d = 0;
    for (const SceneObject* p = o.parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace

// ---------------------------------------------------------------------------
// Physics statics (layer matrix, gravity)

glm::vec3 Physics::gravity() { return gGravity; }
// A vector with a NaN or infinite part is dropped and the old gravity stays. The value lives
// outside the world, so it also serves a world created later. Bodies that carry
// BT_DISABLE_WORLD_GRAVITY keep the zero gravity that ApplyBodySettings gave them.
void Physics::SetGravity(const glm::vec3& g) {
    if (!Finite(g)) return;
    gGravity = g;
    if (auto* w = CurrentImpl()) w->world->setGravity(ToBt(g));
}
bool Physics::queriesHitTriggers() { return gQueriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { gQueriesHitTriggers = hit; }
// Works with or without a current world, since the matrix is shared by successive worlds. Passing
// the same layer twice is valid and makes that layer ignore itself.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    InitMatrix();
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics: IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    // Both rows are written to keep the matrix symmetric, which lets LayersAllow look at one row
    // per pair. For a = 3 and b = 5, ba is 8 and bb is 32: row 3 gets bit 5 and row 5 gets bit 3.
    const uint32_t ba = 1u << a, bb = 1u << b;
    if (ignore) {
        gLayerMatrix[a] |= bb;
        gLayerMatrix[b] |= ba;
    } else {
        gLayerMatrix[a] &= ~bb;
        gLayerMatrix[b] &= ~ba;
    }
    // Bullet has already stored the pairs that passed under the old matrix, so the next Sync takes
    // the objects out and adds them again.
    if (auto* w = CurrentImpl()) w->filterDirty = true;
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    InitMatrix();
    // Layers outside 0..31 read as "not ignored", without a log entry; shifting by such a value
    // would be undefined.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (gLayerMatrix[a] >> b) & 1u;
}
void Physics::SyncTransforms() {
    if (auto* w = CurrentImpl()) w->Sync();
}

// ---------------------------------------------------------------------------
// World subsystem

PhysicsWorld::Impl::Impl() {
    InitMatrix();
    // The world takes raw pointers to the dispatcher, broadphase, solver and configuration, so
    // they are built first and must outlive it.
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<phys::IslandWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(ToBt(gGravity));
    // The pair cache stores a bare pointer to the filter, so Impl owns it for as long as the world
    // runs.
    filter = std::make_unique<OverlapFilter>(this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // A starting value; PhysicsStep overwrites it from solverIterations before stepping.
    world->getSolverInfo().m_numIterations = 10;
    // Bullet now refreshes the bounds of active objects alone during a step. Code that moves a
    // sleeping or static object by hand must therefore call updateSingleAabb, as PlaceOwnObject
    // and the teleport branch of Sync do.
    world->setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
    // Constraints refer to rigid bodies, so they go before the bodies leave the world.
    for (auto& [id, j] : joints) DestroyConstraint(*j);
    for (auto& [id, b] : bodies) RemoveFromWorld(*b);
    for (auto& [id, c] : colliders) RemoveFromWorld(*c);
    // The entries are about to be freed. Clearing the back pointers makes a later Remove call
    // return early, and lets another world register the same components, since the Add methods
    // refuse one whose physicsEntry_ is set.
    for (auto& [id, c] : colliders) c->collider->physicsEntry_ = nullptr;
    for (auto& [id, b] : bodies) b->rb->physicsEntry_ = nullptr;
    for (auto& [id, j] : joints) j->joint->physicsEntry_ = nullptr;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    // Set before the scene is scanned. The order of the three scans does not decide who owns what:
    // the Add methods just create entries and set flags, and the first Sync resolves owners and
    // builds shapes and bodies.
    gCurrent = this;
    // Pick up what the scene already holds.
    if (Engine::Exists()) {
        for (Rigidbody* rb : TheWorld().FindObjectsOfType<Rigidbody>())
            if (rb->isActiveAndEnabled()) impl_->AddBody(rb);
        for (Collider* c : TheWorld().FindObjectsOfType<Collider>())
            if (c->isActiveAndEnabled()) impl_->AddCollider(c);
        for (ConfigurableJoint* j : TheWorld().FindObjectsOfType<ConfigurableJoint>())
            if (j->isActiveAndEnabled()) impl_->AddJoint(j);
    }
}

PhysicsWorld::~PhysicsWorld() {
    impl_.reset();
    // By now another world may have made itself current; its pointer must survive.
    if (gCurrent == this) gCurrent = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return gCurrent; }
void PhysicsWorld::PhysicsStep(float dt) {
    // Zero or negative settings are raised to one iteration. Reading the setting here lets a
    // change take effect at the next step.
    impl_->world->getSolverInfo().m_numIterations = std::max(1, solverIterations);
    impl_->Step(dt);
}
void PhysicsWorld::SceneUnloading() {
    // Forgets the remembered pairs without sending end or exit events. A pair that still touches
    // at the next step is then reported as a new begin or enter.
    impl_->contacts.clear();
    impl_->triggers.clear();
}
void PhysicsWorld::SyncTransforms() { impl_->Sync(); }
const PhysicsStats& PhysicsWorld::stats() const {
    // The counts are taken at the time of the call, through the impl pointer, which is why a const
    // method can store them. The compoundRebuilds counter is advanced by RebuildBody and left
    // alone here.
    impl_->stats.bodies = static_cast<int>(impl_->bodies.size());
    impl_->stats.colliders = static_cast<int>(impl_->colliders.size());
    impl_->stats.joints = static_cast<int>(impl_->joints.size());
    impl_->stats.wheels = static_cast<int>(impl_->wheelList.size());
    return impl_->stats;
}

// ---------------------------------------------------------------------------
// Registration

void PhysicsWorld::Impl::AddCollider(Collider* c) {
    // physicsEntry_ doubles as the "already registered" mark, so adding twice is harmless.
    if (c->physicsEntry_) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = c;
    e->alive = c->weak_from_this();
    e->isCharacter = dynamic_cast<CharacterController*>(c) != nullptr;
    // The component keeps a raw pointer to its entry. The entry is heap-allocated and owned by the
    // map through a unique_ptr, so the address holds while the map grows.
    c->physicsEntry_ = e.get();
    if (auto* w = dynamic_cast<WheelCollider*>(c)) wheelList.push_back(w);
    colliders[c->InstanceId()] = std::move(e);
    // No shape or Bullet object exists yet; the next Sync sees the flag, finds the owner and
    // builds them.
    structureDirty = true;
}

void PhysicsWorld::Impl::RemoveCollider(Collider* c) {
    auto* e = static_cast<ColliderEntry*>(c->physicsEntry_);
    if (!e) return;
    // The next Sync then rebuilds the body's compound without this collider.
    if (e->body) e->body->dirty = true;
    RemoveFromWorld(*e);
    if (auto* w = dynamic_cast<WheelCollider*>(c)) {
        wheelList.erase(std::remove(wheelList.begin(), wheelList.end(), w), wheelList.end());
        w->grounded_ = false;
        w->hit_ = WheelHit{};
    }
    // The bodies hold bare pointers to the entry in their lists, so these must be scrubbed before
    // the entry is freed further down.
    for (auto& [id, b] : bodies) {
        auto& ch = b->children;
        ch.erase(std::remove(ch.begin(), ch.end(), e), ch.end());
        auto& tr = b->triggers;
        tr.erase(std::remove(tr.begin(), tr.end(), e), tr.end());
        auto& wh = b->wheels;
        wh.erase(std::remove(wh.begin(), wh.end(), c), wh.end());
    }
    c->physicsEntry_ = nullptr;
    // Events of a removed collider stop without an end / exit.
    for (auto it = triggers.begin(); it != triggers.end();)
        it = (it->second.trigger.Get() == c || it->second.other.Get() == c) ? triggers.erase(it) : std::next(it);
    for (auto it = contacts.begin(); it != contacts.end();)
        it = (it->second.a.Get() == c || it->second.b.Get() == c) ? contacts.erase(it) : std::next(it);
    colliderList.erase(std::remove(colliderList.begin(), colliderList.end(), e), colliderList.end());
    // Frees the entry, so it must come after the last comparison against e.
    colliders.erase(c->InstanceId());
    structureDirty = true;
}

void PhysicsWorld::Impl::AddBody(Rigidbody* rb) {
    if (rb->physicsEntry_) return;
    auto b = std::make_unique<BodyEntry>();
    b->rb = rb;
    b->alive = rb->weak_from_this();
    rb->physicsEntry_ = b.get();
    bodies[rb->InstanceId()] = std::move(b);
    structureDirty = true;
}

// Unhooks a body in dependency order: constraints first, then the colliders that belong to it,
// then the rigid body itself, and last the bare pointers in the flat lists. Returns quietly if the
// body is not registered.
void PhysicsWorld::Impl::RemoveBody(Rigidbody* rb) {
    auto* b = static_cast<BodyEntry*>(rb->physicsEntry_);
    if (!b) return;
    if (b->body) {
        // Velocities are parked on the component. If it is added again, RebuildBody finds no
        // Bullet body and starts from these, so disabling and enabling a moving body keeps its
        // motion.
        rb->pendingVelocity_ = ToGlm(b->body->getLinearVelocity());
        rb->pendingAngular_ = ToGlm(b->body->getAngularVelocity());
    }
    for (auto& [id, j] : joints)
        if (j->a == b || j->b == b) {
            // A constraint must not outlive a rigid body it refers to. The joint entry stays
            // registered and is marked dirty for the SyncJoint pass at the end of Sync.
            DestroyConstraint(*j);
            j->dirty = true;
        }
    for (auto& [id, c] : colliders)
        if (c->body == b) {
            RemoveFromWorld(*c);
            // The colliders themselves stay registered. With no owner they are resolved afresh by
            // the next Sync, and either join another body or become static objects of their own.
            c->body = nullptr;
            c->inCompound = false;
            c->shapeDirty = true;
        }
    RemoveFromWorld(*b);
    wheeledBodies.erase(std::remove(wheeledBodies.begin(), wheeledBodies.end(), b), wheeledBodies.end());
    // These lists hold bare pointers and are walked before they are next rebuilt, so the entry
    // must leave them before it is erased.
    bodyList.erase(std::remove(bodyList.begin(), bodyList.end(), b), bodyList.end());
    writeOrder.erase(std::remove(writeOrder.begin(), writeOrder.end(), b), writeOrder.end());
    rb->physicsEntry_ = nullptr;
    bodies.erase(rb->InstanceId());
    structureDirty = true;
}

void PhysicsWorld::Impl::AddJoint(ConfigurableJoint* j) {
    // Only the entry is made here; SyncJoint visits the joint during the next Sync, once the
    // bodies are up to date.
    if (j->physicsEntry_) return;
    auto e = std::make_unique<JointEntry>();
    e->joint = j;
    e->alive = j->weak_from_this();
    j->physicsEntry_ = e.get();
    joints[j->InstanceId()] = std::move(e);
    jointListDirty = true;
}

void PhysicsWorld::Impl::RemoveJoint(ConfigurableJoint* j) {
    auto* e = static_cast<JointEntry*>(j->physicsEntry_);
    if (!e) return;
    // The constraint leaves before the entry that holds it is erased.
    DestroyConstraint(*e);
    j->physicsEntry_ = nullptr;
    joints.erase(j->InstanceId());
    jointListDirty = true;
}

// Flat copy of the joint map, refilled on the first call after a joint was added or removed. The
// pointers are not owned, and a caller that loops over the result must not add or remove joints
// and call this again meanwhile.
const std::vector<JointEntry*>& PhysicsWorld::Impl::JointList() {
    if (jointListDirty) {
        jointList.clear();
        for (auto& [id, jp] : joints) jointList.push_back(jp.get());
        jointListDirty = false;
    }
    return jointList;
}

// Destroys the collision object but keeps the shape. Must run before the shape is replaced,
// because the object points at it. SyncOwnObject makes a new object when one is needed.
void PhysicsWorld::Impl::RemoveFromWorld(ColliderEntry& e) {
    if (e.object) {
        world->removeCollisionObject(e.object.get());
        e.object.reset();
    }
}

// Unlike the collider version this keeps the btRigidBody, so RebuildBody can reuse it along with
// its velocities. The inWorld flag makes a second call harmless.
void PhysicsWorld::Impl::RemoveFromWorld(BodyEntry& b) {
    if (b.body && b.inWorld) world->removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Leaving and re-entering the world drops the stored pairs and makes Bullet ask OverlapFilter
// again. Rigid bodies need their own calls, since Bullet keeps a separate list of them and sets
// their gravity on entry.
void PhysicsWorld::Impl::Readd(btCollisionObject* o) {
    if (auto* rb = btRigidBody::upcast(o)) {
        world->removeRigidBody(rb);
        world->addRigidBody(rb);
    } else {
        world->removeCollisionObject(o);
        world->addCollisionObject(o);
    }
}

// ---------------------------------------------------------------------------
// Filtering

int PhysicsWorld::Impl::LayerOf(const Collider* c) const {
    // A layer outside 0..31 counts as layer 0, which keeps the shifts by the layer number in
    // range.
    const int l = c->object().layer();
    return (l >= 0 && l < 32) ? l : 0;
}

// True if at least one layer of A may meet at least one layer of B. With A on layer 1, B on layers
// 2 and 3 (bits 12) and row 1 ignoring layer 2 (bits 4), allowed is 12 & ~4 = 8, so they may meet
// through layer 3. If A also excludes layer 3, nothing is left and the answer is false.
static bool LayersAllow(int bitsA, int exclA, int bitsB, int exclB) {
    for (int a = 0; a < 32; ++a) {
        if (!((bitsA >> a) & 1)) continue;
        // B refuses this layer outright, so no layer of B needs checking against it.
        if ((exclB >> a) & 1) continue;
        const uint32_t allowed = static_cast<uint32_t>(bitsB) & ~gLayerMatrix[a] & ~static_cast<uint32_t>(exclA);
        if (allowed) return true;
    }
    return false;
}

// Decides for a pair of Bullet objects, each a whole body or a single collider with its own
// object. The order of the tests matters: same body, then characters, then static pairs, and
// layers last. An object whose user index is neither kind meets nothing.
bool PhysicsWorld::Impl::ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const {
    const auto kindA = static_cast<ObjKind>(a->getUserIndex());
    const auto kindB = static_cast<ObjKind>(b->getUserIndex());
    const BodyEntry* bodyA = nullptr;
    const BodyEntry* bodyB = nullptr;
    const ColliderEntry* colA = nullptr;
    const ColliderEntry* colB = nullptr;
    if (kindA == ObjKind::Body) bodyA = static_cast<const BodyEntry*>(a->getUserPointer());
    else if (kindA == ObjKind::Collider) {
        colA = static_cast<const ColliderEntry*>(a->getUserPointer());
        // A trigger attached to a body has its own object, yet counts as part of that body, so it
        // does not report the body it rides on.
        bodyA = colA->body;
    } else return false;
    if (kindB == ObjKind::Body) bodyB = static_cast<const BodyEntry*>(b->getUserPointer());
    else if (kindB == ObjKind::Collider) {
        colB = static_cast<const ColliderEntry*>(b->getUserPointer());
        bodyB = colB->body;
    } else return false;
    // The null check matters: a character and a static trigger both have no body, and a plain
    // comparison would reject them here before the character rule could let them through.
    if (bodyA && bodyA == bodyB) return false;
    const bool trigA = colA && colA->collider->isTrigger;
    const bool trigB = colB && colB->collider->isTrigger;
    const bool charA = colA && colA->isCharacter;
    const bool charB = colB && colB->isCharacter;
    // The character controller moves by its own sweeps: it only meets triggers.
    if (charA || charB) {
        // Decided ahead of the layer tests, so the layer matrix and excludeLayers do not enter
        // into a character's meeting with a trigger.
        if (charA && charB) return false;
        return (charA && trigB) || (charB && trigA);
    }
    if (!bodyA && !bodyB) return false;  // two static things never meet
    // A body without children carries the small placeholder sphere from RebuildBody, which exists
    // to satisfy Bullet and should touch nothing.
    if (kindA == ObjKind::Body && bodyA->children.empty()) return false;
    if (kindB == ObjKind::Body && bodyB->children.empty()) return false;
    // A body stands for its children: layerBits is the union of their layers and excludeBits the
    // layers that they exclude in common. A single collider brings its own layer and mask.
    const int bitsA = kindA == ObjKind::Body ? bodyA->layerBits : (1 << colA->layer);
    const int bitsB = kindB == ObjKind::Body ? bodyB->layerBits : (1 << colB->layer);
    const int exA = kindA == ObjKind::Body ? bodyA->excludeBits : colA->collider->excludeLayers;
    const int exB = kindB == ObjKind::Body ? bodyB->excludeBits : colB->collider->excludeLayers;
    return LayersAllow(bitsA, exA, bitsB, exB);
}

// ---------------------------------------------------------------------------
// Shapes

// The collider's kind, found once per entry (a collider never changes its type):
// 1 box, 2 sphere, 6 character capsule, 3 capsule, 4 mesh, 5 terrain, 0 none.
static int ShapeKindOf(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c)) return 1;
    if (dynamic_cast<const SphereCollider*>(&c)) return 2;
    if (dynamic_cast<const CharacterController*>(&c)) return 6;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return 3;
    if (dynamic_cast<const MeshCollider*>(&c)) return 4;
    if (dynamic_cast<const TerrainCollider*>(&c)) return 5;
    return 0;
}

// Hashes the inputs that BuildShape uses, so Sync can notice a public field that changed without
// being told. A negative kind means "not looked up yet" and is filled in, which saves the chain of
// casts next time. The leading number keeps, say, a sphere and a box with alike values apart.
static uint64_t ShapeKeyOf(const Collider& c, const glm::vec3& s, int& kind) {
    if (kind < 0) kind = ShapeKindOf(c);
    switch (kind) {
        case 1: {
            auto* b = static_cast<const BoxCollider*>(&c);
            return HashFloats({1, b->center.x, b->center.y, b->center.z, b->size.x, b->size.y, b->size.z, s.x, s.y, s.z});
        }
        case 2: {
            auto* sp = static_cast<const SphereCollider*>(&c);
            return HashFloats({2, sp->center.x, sp->center.y, sp->center.z, sp->radius, s.x, s.y, s.z});
        }
        case 6: {
            auto* cc = static_cast<const CharacterController*>(&c);
            return HashFloats({6, cc->center.x, cc->center.y, cc->center.z, cc->radius, cc->height, s.x, s.y, s.z});
        }
        case 3: {
            auto* cp = static_cast<const CapsuleCollider*>(&c);
            return HashFloats({3, cp->center.x, cp->center.y, cp->center.z, cp->radius, cp->height,
                               static_cast<float>(cp->direction), s.x, s.y, s.z});
        }
        case 4: {
            auto* m = static_cast<const MeshCollider*>(&c);
            // The vertex and index contents are not hashed, as that would cost too much on each
            // Sync. An edit that keeps both counts is noticed through meshVersion() alone.
            return HashFloats({4, m->convex ? 1.0f : 0.0f, static_cast<float>(m->meshVersion()),
                               static_cast<float>(m->vertices.size()), static_cast<float>(m->indices.size()), s.x, s.y,
                               s.z});
        }
        case 5: {
            auto* t = static_cast<const TerrainCollider*>(&c);
            // A missing terrain gets -1 as its version. The scale is left out because BuildShape
            // sizes terrain from its data and does not use the object's scale.
            const float v = t->terrainData ? static_cast<float>(t->terrainData->version()) : -1.0f;
            const auto ptr = reinterpret_cast<uintptr_t>(t->terrainData.get());
            // The address tells one terrain asset from another with the same version. It is cut at
            // 24 bits because that is as many as a float holds exactly.
            return HashFloats({5, v, static_cast<float>(ptr & 0xffffff), static_cast<float>(ptr >> 24)});
        }
        default: return 0;
    }
}

// Builds the Bullet shape of a collider; `offset` receives the shape's frame in the collider object's
// (unscaled) frame.
void PhysicsWorld::Impl::BuildShape(ColliderEntry& e) {
    // Frees the previous shape, so whatever uses it must be out of the world first: Sync removes
    // the collider's own object and RebuildBody removes the body before calling. Bad sizes are
    // reported and replaced by small usable ones; a mesh or terrain without usable data leaves
    // e.shape null, and callers must check for that.
    Collider& c = *e.collider;
    const glm::vec3 s = glm::abs(ColliderScale(c));
    // The mesh shape points into meshInterface, so the shape is released first.
    e.shape.reset();
    e.meshInterface.reset();
    e.localInBody.setIdentity();
    btTransform off;
    off.setIdentity();
    const float maxS = std::max({s.x, s.y, s.z});
    if (auto* b = dynamic_cast<BoxCollider*>(&c)) {
        // Bullet takes half extents: size (2, 1, 4) at scale (1, 2, 1) gives (1, 1, 2).
        glm::vec3 he = glm::abs(b->size * s) * 0.5f;
        if (!Finite(he) || he.x <= 0 || he.y <= 0 || he.z <= 0) {
            ReportBad(c, "box size must be positive");
            // A flat box of size (1, 0, 1) is kept as a thin plate with half extents (0.5, 0.001,
            // 0.5). If the value is still not finite, a unit box takes its place.
            he = glm::max(glm::abs(he), glm::vec3(0.001f));
            if (!Finite(he)) he = glm::vec3(0.5f);
        }
        e.shape = std::make_unique<btBoxShape>(ToBt(he));
        off.setOrigin(ToBt(b->center * s));
    } else if (auto* sp = dynamic_cast<SphereCollider*>(&c)) {
        // A Bullet sphere cannot be squashed, so the largest axis scale wins: radius 0.5 at scale
        // (1, 3, 2) becomes 1.5.
        float r = std::fabs(sp->radius) * maxS;
        if (!Finite(r) || r <= 0) {
            ReportBad(c, "sphere radius must be positive");
            r = 0.001f;
        }
        e.shape = std::make_unique<btSphereShape>(r);
        off.setOrigin(ToBt(sp->center * s));
    } else if (auto* cc = dynamic_cast<CharacterController*>(&c)) {
        // The component's height runs from tip to tip, while Bullet wants the cylinder between the
        // caps. Height 2 and radius 0.5 at unit scale leave a cylinder of 1; a height below two
        // radii gives 0, which is a sphere.
        const float r = std::max(0.01f, cc->radius * std::max(s.x, s.z));
        const float h = std::max(0.0f, cc->height * s.y - 2 * r);
        e.shape = std::make_unique<btCapsuleShape>(r, h);
        off.setOrigin(ToBt(cc->center * s));
    } else if (auto* cp = dynamic_cast<CapsuleCollider*>(&c)) {
        // Direction 0, 1 or 2 picks the x, y or z axis, and other values are clamped. Height
        // follows the scale along that axis, radius the larger scale across it. For direction 1,
        // scale (2, 3, 1), radius 0.5 and height 2, r is 1 and h is 2 * 3 - 2 = 4.
        const int dir = std::clamp(cp->direction, 0, 2);
        const float axisS = s[dir];
        const float radS = dir == 0 ? std::max(s.y, s.z) : dir == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        float r = std::fabs(cp->radius) * radS;
        if (!Finite(r) || r <= 0) {
            ReportBad(c, "capsule radius must be positive");
            r = 0.001f;
        }
        const float h = std::max(0.0f, std::fabs(cp->height) * axisS - 2 * r);
        if (dir == 0) e.shape = std::make_unique<btCapsuleShapeX>(r, h);
        else if (dir == 1) e.shape = std::make_unique<btCapsuleShape>(r, h);
        else e.shape = std::make_unique<btCapsuleShapeZ>(r, h);
        off.setOrigin(ToBt(cp->center * s));
    } else if (auto* m = dynamic_cast<MeshCollider*>(&c)) {
        // Meshes take the signed scale, unlike the shapes above: they need not be symmetric, so a
        // mirrored object must have its vertices mirrored too.
        const glm::vec3 ss = ColliderScale(c);
        if (m->vertices.empty()) {
            ReportBad(c, "mesh collider without vertices");
        } else if (m->convex) {
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false puts off the bounds update, which is then done once after the loop
            // instead of per point.
            for (const auto& v : m->vertices) hull->addPoint(ToBt(v * ss), false);
            hull->recalcLocalAabb();
            // A hull's margin lies outside its points, so Bullet's larger default would make small
            // props hover visibly.
            hull->setMargin(0.01f);
            e.shape = std::move(hull);
        } else {
            const size_t nv = m->vertices.size();
            size_t nt = m->indices.size() / 3;
            // Bullet keeps pointers into these arrays and does not copy them. They live in the
            // entry for that reason, and must not be resized while the shape exists.
            e.meshVerts.resize(nv);
            for (size_t i = 0; i < nv; ++i) e.meshVerts[i] = ToBt(m->vertices[i] * ss);
            e.meshIndices.clear();
            e.meshIndices.reserve(nt * 3);
            for (size_t t = 0; t < nt; ++t) {
                const uint32_t a = m->indices[t * 3], b = m->indices[t * 3 + 1], d = m->indices[t * 3 + 2];
                // A triangle with a bad index is dropped and the rest of the mesh stays usable.
                // Letting it through would make Bullet read past the vertex array. One or two
                // left-over indices at the end were already cut off by the division by 3.
                if (a >= nv || b >= nv || d >= nv) {
                    ReportBad(c, "mesh index out of range");
                    continue;
                }
                e.meshIndices.push_back(static_cast<int>(a));
                e.meshIndices.push_back(static_cast<int>(b));
                e.meshIndices.push_back(static_cast<int>(d));
            }
            // Counted again, because triangles may have been dropped.
            nt = e.meshIndices.size() / 3;
            if (nt == 0) {
                ReportBad(c, "mesh collider without triangles");
            } else {
                btIndexedMesh im;
                im.m_numTriangles = static_cast<int>(nt);
                im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(e.meshIndices.data());
                im.m_triangleIndexStride = 3 * sizeof(int);
                im.m_numVertices = static_cast<int>(nv);
                im.m_vertexBase = reinterpret_cast<const unsigned char*>(e.meshVerts.data());
                im.m_vertexStride = sizeof(btVector3);
                im.m_vertexType = PHY_FLOAT;
                e.meshInterface = std::make_unique<btTriangleIndexVertexArray>();
                e.meshInterface->addIndexedMesh(im, PHY_INTEGER);
                // btVector3 holds 4 floats; the stride above covers the padding.
                e.shape = std::make_unique<btBvhTriangleMeshShape>(e.meshInterface.get(), true);
            }
        }
    } else if (auto* t = dynamic_cast<TerrainCollider*>(&c)) {
        const TerrainData* td = t->terrainData.get();
        // At least two samples per side are needed to form a cell, and the spacing below divides
        // by res - 1. The size check keeps the copy loop within the source array.
        if (!td || td->heightmapResolution < 2 ||
            td->heights.size() < static_cast<size_t>(td->heightmapResolution) * td->heightmapResolution) {
            ReportBad(c, "terrain collider without usable terrain data");
        } else {
            const int res = td->heightmapResolution;
            // The heightfield shape refers to this buffer instead of copying it, so the entry
            // keeps it alive.
            e.heightData.resize(static_cast<size_t>(res) * res);
            float mn = 1e30f, mx = -1e30f;
            for (size_t i = 0; i < e.heightData.size(); ++i) {
                // Heights are scaled by size.y here, which is why the shape's vertical scaling
                // stays 1.
                e.heightData[i] = td->heights[i] * td->size.y;
                mn = std::min(mn, e.heightData[i]);
                mx = std::max(mx, e.heightData[i]);
            }
            // Level ground would give the shape a height range of zero; this leaves it a thin one.
            if (mx - mn < 0.001f) mx = mn + 0.001f;
            auto hf = std::make_unique<btHeightfieldTerrainShape>(res, res, e.heightData.data(), 1.0f, mn, mx, 1,
                                                                  PHY_FLOAT, false);
            // res samples span res - 1 cells, so 101 samples over a width of 100 are 1 apart.
            hf->setLocalScaling(btVector3(td->size.x / (res - 1), 1.0f, td->size.z / (res - 1)));
            e.shape = std::move(hf);
            // Bullet centres a heightfield on the middle of its extent and of its height range.
            // The offset moves it back so that the object's origin is the terrain's corner. For a
            // 100 by 100 terrain with heights 0 to 20 it is (50, 10, 50).
            off.setOrigin(btVector3(td->size.x * 0.5f, (mn + mx) * 0.5f, td->size.z * 0.5f));
        }
    }
    e.localInBody = off;  // collider-object frame -> shape frame (caller composes)
    // Stored with the same inputs that Sync hashes, so the next comparison matches until one of
    // them changes.
    e.shapeKey = ShapeKeyOf(c, ColliderScale(c), e.shapeKind);
    e.shapeDirty = false;
}

// Weights for sharing a body's mass among its shapes, so the ratios are what counts. Spheres and
// capsules are worked out exactly; other shapes use their bounding box, which overstates a hull.
static float ShapeVolume(const btCollisionShape* s) {
    btVector3 mn, mx;
    btTransform id;
    id.setIdentity();
    s->getAabb(id, mn, mx);
    const btVector3 d = mx - mn;
    switch (s->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape*>(s)->getRadius();
            return 4.0f / 3.0f * SIMD_PI * r * r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* c = static_cast<const btCapsuleShape*>(s);
            const float r = c->getRadius();
            // Cylinder plus the two caps, which form one sphere. With r = 0.5 and half height 0.5
            // this is about 0.785 + 0.524 = 1.309.
            return SIMD_PI * r * r * (2 * c->getHalfHeight()) + 4.0f / 3.0f * SIMD_PI * r * r * r;
        }
        // The floor keeps the sum of volumes above zero, since RebuildBody divides by it.
        default: return std::max(1e-6f, d.x() * d.y() * d.z());
    }
}

// Prefers the pose that Bullet holds: through the body for a collider in its compound, then the
// collider's own object. The scene transform is the fallback for one that has neither yet.
btTransform PhysicsWorld::Impl::WorldTransformOf(const ColliderEntry& e) const {
    if (e.inCompound && e.body && e.body->body) {
        return e.body->body->getWorldTransform() * e.body->compound->getChildTransform(e.childIndex);
    }
    if (e.object) return e.object->getWorldTransform();
    return ObjectFrame(e.collider->transform()) * e.localInBody;
}

// Places a collider's own collision object (static colliders and triggers) at its transform.
void PhysicsWorld::Impl::PlaceOwnObject(ColliderEntry& e) {
    // Needs e.object to exist. The pose is composed from the scene transform, so a body that
    // carries this collider must have been written back first.
    const btTransform shapeLocal = e.localInBody;
    const btTransform wt = ObjectFrame(e.collider->transform()) * shapeLocal;
    e.object->setWorldTransform(wt);
    e.object->setInterpolationWorldTransform(wt);
    // Bullet skips sleeping objects when it refreshes bounds, and static colliders are kept
    // asleep. Without this call the broadphase would go on using the old place.
    world->updateSingleAabb(e.object.get());
}

// ---------------------------------------------------------------------------
// Bodies

void PhysicsWorld::Impl::RebuildBody(BodyEntry& b) {
    // Builds or refreshes the rigid body from its children list. It gathers shapes, derives centre
    // of mass and inertia, fills a new compound around that centre, and puts the body back in the
    // world with its former velocities. An existing btRigidBody is reused, so pointers to it stay
    // valid. ResolveOwners must have filled the lists beforehand.
    Rigidbody& rb = *b.rb;
    ++stats.compoundRebuilds;
    btVector3 vel(0, 0, 0), ang(0, 0, 0);
    bool hadBody = static_cast<bool>(b.body);
    if (hadBody) {
        vel = b.body->getLinearVelocity();
        ang = b.body->getAngularVelocity();
    } else {
        // First build, or a body that was removed and added again: start from the velocities
        // parked on the component.
        vel = ToBt(rb.pendingVelocity_);
        ang = ToBt(rb.pendingAngular_);
    }
    // The compound is replaced and child shapes may be rebuilt below, so the world must not see
    // the body meanwhile.
    RemoveFromWorld(b);

    const Transform& bt = rb.transform();
    const btTransform bodyFrame = ObjectFrame(bt);
    const btTransform invBody = bodyFrame.inverse();

    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    std::vector<btTransform> locals;
    std::vector<float> vols;
    std::vector<ColliderEntry*> valid;
    b.layerBits = 0;
    // Starts with all bits set because the loop narrows it by AND: a layer is excluded for the
    // body when its valid children agree on excluding it.
    b.excludeBits = ~0;
    for (ColliderEntry* ce : b.children) {
        if (ce->shapeDirty || !ce->shape) BuildShape(*ce);
        // No usable shape came out of BuildShape. The collider is left out and the body is built
        // from the others.
        if (!ce->shape) {
            ce->inCompound = false;
            continue;
        }
        valid.push_back(ce);
        // Chain of frames, read from right to left: shape to collider object, to world, to body.
        const btTransform local = invBody * ObjectFrame(ce->collider->transform()) * ce->localInBody;
        locals.push_back(local);
        vols.push_back(ShapeVolume(ce->shape.get()));
        b.layerBits |= 1 << ce->layer;
        b.excludeBits &= ce->collider->excludeLayers;
    }
    // With no child to narrow it, the mask would still exclude every layer.
    if (valid.empty()) b.excludeBits = 0;

    // Centre of mass and inertia.
    glm::vec3 com(0.0f);
    float vsum = 0;
    for (size_t i = 0; i < locals.size(); ++i) {
        // Volume-weighted mean of the shape origins. A volume of 1 at x = 0 and one of 3 at x = 2
        // put the centre at 6 / 4 = 1.5.
        com += ToGlm(locals[i].getOrigin()) * vols[i];
        vsum += vols[i];
    }
    if (vsum > 0) com /= vsum;
    // A centre set by the user beats the derived one. The result is stored back in comLocal_
    // below, and comSet_ tells the two cases apart.
    if (rb.comSet_) com = rb.comLocal_;
    b.com = com;
    float mass = rb.mass;
    if (!Finite(mass) || mass <= 0) {
        ReportBad(rb, "mass must be positive and finite");
        // Falls back to the last mass that worked, or 1 on a first build.
        mass = b.appliedMass > 0 ? b.appliedMass : 1.0f;
    }
    glm::vec3 inertia(0.0f);
    if (!locals.empty()) {
        glm::mat3 tensor(0.0f);
        for (size_t i = 0; i < locals.size(); ++i) {
            // Mass is shared by volume, as if the shapes had one density. vsum is above zero here
            // because ShapeVolume has a floor.
            const float mi = mass * vols[i] / vsum;
            btVector3 li;
            valid[i]->shape->calculateLocalInertia(mi, li);
            const btMatrix3x3 R = locals[i].getBasis();
            glm::mat3 Rg;
            // btMatrix3x3 is indexed by row and glm by column, hence the swapped indices.
            for (int r = 0; r < 3; ++r)
                for (int cc = 0; cc < 3; ++cc) Rg[cc][r] = R[r][cc];
            glm::mat3 Il(0.0f);
            Il[0][0] = li.x();
            Il[1][1] = li.y();
            Il[2][2] = li.z();
            // Turns the shape's own inertia from its axes into the body's axes.
            tensor += Rg * Il * glm::transpose(Rg);
            const glm::vec3 d = ToGlm(locals[i].getOrigin()) - com;
            // Parallel axis theorem: moves the inertia from the shape's centre to the body's. A
            // share of 2 at d = (1, 0, 0) adds 2 about y and z and nothing about x.
            tensor += mi * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
        }
        // Bullet takes inertia as three values along the body's axes, so the off-diagonal terms
        // are dropped.
        inertia = glm::vec3(tensor[0][0], tensor[1][1], tensor[2][2]);
    } else {
        inertia = glm::vec3(mass * 0.4f * 0.25f);  // a solid ball of radius 0.5
    }
    if (rb.inertiaSet_) inertia = rb.inertia_;
    // Bullet reads a zero component as infinite inertia, which would lock rotation about that
    // axis.
    inertia = glm::max(inertia, glm::vec3(1e-6f));
    b.inertia = inertia;
    rb.comLocal_ = com;
    rb.inertia_ = inertia;

    int k = 0;
    for (size_t i = 0; i < valid.size(); ++i) {
        ColliderEntry* ce = valid[i];
        btTransform t = locals[i];
        // A Bullet body's origin is its centre of mass, so the children are shifted by -com. The
        // places that convert between body and object poses apply the same com.
        t.setOrigin(t.getOrigin() - ToBt(com));
        b.compound->addChildShape(t, ce->shape.get());
        ce->inCompound = true;
        // Must equal the child's position in the compound: WorldTransformOf looks the child up
        // with it, and ColliderOf matches contact indices against it.
        ce->childIndex = k++;
        // Records how far apart the two pose versions are. Sync compares this difference to find a
        // child that moved against its body.
        ce->relVersion = ce->collider->transform().poseVersion() - bt.poseVersion();
    }

    btCollisionShape* shape = b.compound.get();
    if (k == 0) {
        // A rigid body must have a shape. This one comes with CF_NO_CONTACT_RESPONSE below, and
        // ShouldCollide turns away bodies without children.
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.01f);
        shape = b.placeholder.get();
    }
    btTransform start = bodyFrame;
    start.setOrigin(bodyFrame * ToBt(com));
    const bool kin = rb.isKinematic;
    // Zero mass is how Bullet is told that forces must not move the body.
    const float bulletMass = kin ? 0.0f : mass;
    if (!b.body) {
        // No motion state is given: poses are set directly here and in Sync, and WriteBack reads
        // them. Bullet's damping stays 0 because Step applies drag itself.
        btRigidBody::btRigidBodyConstructionInfo ci(bulletMass, nullptr, shape,
                                                    kin ? btVector3(0, 0, 0) : ToBt(inertia));
        ci.m_linearDamping = 0;
        ci.m_angularDamping = 0;
        ci.m_friction = 0.6f;
        ci.m_restitution = 0;
        b.body = std::make_unique<btRigidBody>(ci);
        // ShouldCollide and ColliderOf get back from a Bullet object to the entry through this
        // pointer, and the user index says which type to cast to.
        b.body->setUserPointer(&b);
        b.body->setUserIndex(static_cast<int>(ObjKind::Body));
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(bulletMass, kin ? btVector3(0, 0, 0) : ToBt(inertia));
    }
    b.body->setWorldTransform(start);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms.
    // Setting both keeps a rebuild from looking like a move.
    b.body->setInterpolationWorldTransform(start);
    b.body->setCenterOfMassTransform(start);
    // Read after the mass was set, since that call sets or clears Bullet's static flag. The two
    // flags masked out are decided afresh, so a body that is no longer kinematic or empty loses
    // them.
    int flags = b.body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kin) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (k == 0) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.body->setCollisionFlags(flags);
    b.body->updateInertiaTensor();
    b.appliedMass = mass;
    b.appliedKinematic = kin;
    // Added after mass and flags are final, because Bullet looks at them on entry to choose
    // gravity and to list the body as moving or not.
    world->addRigidBody(b.body.get());
    b.inWorld = true;
    // Friction / bounciness of the body: from its first collider's material.
    std::shared_ptr<PhysicMaterial> mat;
    for (ColliderEntry* ce : b.children)
        if (ce->collider->sharedMaterial) {
            mat = ce->collider->sharedMaterial;
            break;
        }
    b.body->setFriction(mat ? std::max(mat->dynamicFriction, mat->staticFriction) : 0.6f);
    b.body->setRestitution(mat ? mat->bounciness : 0.0f);
    b.appliedGravity = !rb.useGravity;  // force ApplyBodySettings to set them all
    b.appliedSleepThreshold = -1;
    b.appliedCcd = -1;
    ApplyBodySettings(b);
    if (!kin) {
        // Restores the motion from before the rebuild, so adding a collider does not stop a moving
        // body.
        b.body->setLinearVelocity(vel);
        b.body->setAngularVelocity(ang);
        b.body->activate(true);
        // A sleep request made before the body existed is honoured once. Velocities are zeroed so
        // that it does not wake with old motion.
        if (rb.pendingSleep_) {
            rb.pendingSleep_ = false;
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
            b.body->setActivationState(ISLAND_SLEEPING);
        }
    } else {
        // Kinematic bodies stay active, so their bounds keep being refreshed and contact with a
        // sleeping body is still tested.
        b.body->setActivationState(DISABLE_DEACTIVATION);
    }
    // Marks the present scene pose as known, so Sync does not take it for a teleport.
    b.writtenVersion = bt.poseVersion();
    b.depth = Depth(rb.object());
    b.dirty = false;

    // Sprung mass of the wheels: the minimum-norm load split that balances the body about its COM.
    const size_t n = b.wheels.size();
    // Each wheel gets a load of c + a * x + b * z, with x and z measured from the centre of mass.
    // The three unknowns follow from the loads adding up to the mass and their moments about the
    // centre cancelling.
    if (n > 0) {
        double S1 = static_cast<double>(n), Sx = 0, Sz = 0, Sxx = 0, Szz = 0, Sxz = 0;
        std::vector<glm::vec2> p(n);
        for (size_t i = 0; i < n; ++i) {
            const glm::vec3 lp =
                bt.InverseTransformPoint(b.wheels[i]->transform().TransformPoint(b.wheels[i]->center)) - com;
            p[i] = glm::vec2(lp.x, lp.z);
            Sx += lp.x;
            Sz += lp.z;
            Sxx += lp.x * lp.x;
            Szz += lp.z * lp.z;
            Sxz += lp.x * lp.z;
        }
        // Solve [S1 Sx Sz; Sx Sxx Sxz; Sz Sxz Szz] [c a b]^T = [m 0 0]^T.
        const double A[3][3] = {{S1, Sx, Sz}, {Sx, Sxx, Sxz}, {Sz, Sxz, Szz}};
        // Cramer's rule. For wheels at x = -1 and 1, two with z = 1 and two with z = -3, and mass
        // 1000: det is 256, c0 is 312.5, a0 is 0 and b0 is 62.5. The near wheels carry 375 apiece
        // and the far ones 125.
        const double det = A[0][0] * (A[1][1] * A[2][2] - A[1][2] * A[2][1]) -
                           A[0][1] * (A[1][0] * A[2][2] - A[1][2] * A[2][0]) +
                           A[0][2] * (A[1][0] * A[2][1] - A[1][1] * A[2][0]);
        // Even split as the default. It stands when the determinant is near zero, as with one
        // wheel or with wheels in a line, where the equations have no unique answer.
        for (size_t i = 0; i < n; ++i) b.wheels[i]->sprungMass_ = mass / static_cast<float>(n);
        if (std::fabs(det) > 1e-9) {
            const double c0 = mass * (A[1][1] * A[2][2] - A[1][2] * A[2][1]) / det;
            const double a0 = -mass * (A[1][0] * A[2][2] - A[1][2] * A[2][0]) / det;
            const double b0 = mass * (A[1][0] * A[2][1] - A[1][1] * A[2][0]) / det;
            for (size_t i = 0; i < n; ++i)
                b.wheels[i]->sprungMass_ = std::max(0.0f, static_cast<float>(c0 + a0 * p[i].x + b0 * p[i].y));
        }
    }
}

// Pushes changed component settings to an existing body, comparing them with the last applied
// values to skip needless work. A change of mass or kinematic state needs a rebuild, so it just
// sets dirty, and Sync rebuilds right afterwards.
void PhysicsWorld::Impl::ApplyBodySettings(BodyEntry& b) {
    Rigidbody& rb = *b.rb;
    if (rb.isKinematic != b.appliedKinematic ||
        (!rb.isKinematic && rb.mass != b.appliedMass && Finite(rb.mass) && rb.mass > 0)) {
        b.dirty = true;
        return;
    }
    if (rb.useGravity != b.appliedGravity) {
        int f = b.body->getFlags();
        if (rb.useGravity) {
            // The flag keeps Bullet from overwriting this body's gravity when the world's gravity
            // changes or the body is added again. The body's own value has to be set as well.
            b.body->setFlags(f & ~BT_DISABLE_WORLD_GRAVITY);
            b.body->setGravity(world->getGravity());
        } else {
            b.body->setFlags(f | BT_DISABLE_WORLD_GRAVITY);
            b.body->setGravity(btVector3(0, 0, 0));
        }
        b.appliedGravity = rb.useGravity;
    }
    // The rest only when changed (the compound's shape changes rebuild the body, which resets these).
    if (rb.sleepThreshold != b.appliedSleepThreshold) {
        // The setting is kinetic energy per unit of mass, e = v * v / 2, so the speed is sqrt(2e):
        // 0.005 gives 0.1. The same number serves for linear and angular speed.
        const float thr = std::sqrt(2.0f * std::max(0.0f, rb.sleepThreshold));
        b.body->setSleepingThresholds(thr, thr);
        b.appliedSleepThreshold = rb.sleepThreshold;
    }
    const int mode = static_cast<int>(rb.collisionDetectionMode);
    // The values below depend on the compound's size too. RebuildBody resets appliedCcd to -1 so
    // that a new compound gets past this return.
    if (mode == b.appliedCcd) return;
    b.appliedCcd = mode;
    const bool ccd = rb.collisionDetectionMode != CollisionDetectionMode::Discrete;
    if (ccd && b.compound && b.compound->getNumChildShapes() > 0) {
        btVector3 c;
        btScalar r;
        b.compound->getBoundingSphere(c, r);
        // Bullet sweeps the body when it moves further than this in one step, using a sphere
        // smaller than the shape's bounds. For a bounding radius of 1 the limits are 0.5 and 0.4.
        // A threshold of 0 turns sweeping off.
        b.body->setCcdMotionThreshold(r * 0.5f);
        b.body->setCcdSweptSphereRadius(r * 0.4f);
    } else {
        b.body->setCcdMotionThreshold(0);
    }
}

// ---------------------------------------------------------------------------
// Synchronisation

void PhysicsWorld::Impl::ResolveOwners() {
    // Works out anew which body owns which collider and refills the per-body lists. It marks
    // bodies dirty when their set of solid colliders changes, and leaves the building of shapes
    // and bodies to Sync.
    ++ownersVersion;
    for (auto& [id, b] : bodies) {
        b->children.clear();
        b->triggers.clear();
        b->wheels.clear();
    }
    for (auto& [id, ep] : colliders) {
        ColliderEntry& e = *ep;
        Rigidbody* rb = e.collider->attachedRigidbody();
        // A Rigidbody that is not registered counts as absent, so its colliders are treated as
        // static.
        BodyEntry* be = rb ? static_cast<BodyEntry*>(rb->physicsEntry_) : nullptr;
        // The character capsule keeps its own object even below a Rigidbody.
        if (e.isCharacter) be = nullptr;
        if (be != e.body) {
            // The old owner must drop the shape and the new one must take it in, so both are
            // rebuilt.
            if (e.body) e.body->dirty = true;
            if (be) be->dirty = true;
            RemoveFromWorld(e);
            e.inCompound = false;
            e.body = be;
        }
        e.layer = LayerOf(e.collider);
        if (auto* w = dynamic_cast<WheelCollider*>(e.collider)) {
            if (be) be->wheels.push_back(w);
            else ReportBad(*w, "wheel collider without a Rigidbody on its object or a parent");
            // Wheels have no collision shape. They are listed with their body for the sprung mass
            // and for wheeledBodies.
            continue;
        }
        if (!e.collider->HasShape()) continue;
        if (be && !e.collider->isTrigger) {
            be->children.push_back(&e);
            // A solid child is part of the body's compound, and a separate object would make it
            // collide twice.
            if (e.object) RemoveFromWorld(e);
        } else if (be) {
            be->triggers.push_back(&e);
            // It was solid until now: the compound must be rebuilt without it. A trigger has its
            // own object, because Bullet's contact response is switched per object and not per
            // child shape.
            if (e.inCompound) be->dirty = true;
            e.inCompound = false;
        } else {
            if (e.inCompound) e.inCompound = false;
        }
    }
    wheeledBodies.clear();
    for (auto& [id, b] : bodies)
        if (!b->wheels.empty()) wheeledBodies.push_back(b.get());
    structureDirty = false;
}

void PhysicsWorld::Impl::RebuildLists() {
    // Vectors are quicker to walk on each step than the maps. The pointers are not owned, so
    // RemoveCollider and RemoveBody take theirs out at once.
    colliderList.clear();
    for (auto& [id, ep] : colliders) colliderList.push_back(ep.get());
    bodyList.clear();
    for (auto& [id, bp] : bodies) bodyList.push_back(bp.get());
    writeOrderDirty = true;
}

// Creates or places the collision object of a static collider, a trigger or the character capsule.
void PhysicsWorld::Impl::SyncOwnObject(ColliderEntry& e, uint64_t pose) {
    // Needs a built shape. Flags, friction and bounciness are read when the object is created;
    // later calls just move it.
    if (!e.object) {
        e.object = std::make_unique<btCollisionObject>();
        e.object->setCollisionShape(e.shape.get());
        e.object->setUserPointer(&e);
        e.object->setUserIndex(static_cast<int>(ObjKind::Collider));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (e.collider->isTrigger || e.isCharacter) {
            // Kinematic without response: overlaps are detected but nothing is pushed. The object
            // stays active because Bullet skips a pair in which both sides sleep, and a trigger
            // must still notice a body at rest.
            flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
            e.object->setActivationState(DISABLE_DEACTIVATION);
        } else {
            // Static geometry rests like a sleeping body: its bounds are refreshed only when it is
            // placed, and its pairs with sleeping bodies (props at rest on the streets) are skipped.
            e.object->setActivationState(ISLAND_SLEEPING);
        }
        e.object->setCollisionFlags(flags);
        const auto& mat = e.collider->sharedMaterial;
        e.object->setFriction(mat ? std::max(mat->dynamicFriction, mat->staticFriction) : 0.6f);
        e.object->setRestitution(mat ? mat->bounciness : 0.0f);
        const btTransform wt = ObjectFrame(e.collider->transform()) * e.localInBody;
        e.object->setWorldTransform(wt);
        e.object->setInterpolationWorldTransform(wt);
        world->addCollisionObject(e.object.get());
        return;
    }
    // The stored version is the pose at the last placement, so a collider that stayed put costs
    // one comparison.
    if (pose != e.poseVersion) PlaceOwnObject(e);
}

// Brings Bullet in line with the scene, in an order that matters: owners, then shapes, then bodies
// built from those shapes, then filtering, and joints last because they connect finished bodies.
// Step calls it first, and it can also be called between steps.
void PhysicsWorld::Impl::Sync() {
    bool resolved = false;
    if (structureDirty) {
        RebuildLists();
        ResolveOwners();
        resolved = true;
    }
    // One walk over the colliders: owners and layers (re-parented or moved to another
    // layer: resolve the owners again and start over, once), changed shapes, children
    // that moved relative to their body, and the own objects of the others.
    for (size_t i = 0; i < colliderList.size(); ++i) {
        // The walk waits on memory (entry, collider, object, each elsewhere): fetch them ahead in stages.
        const size_t n = colliderList.size();
        // Each stage loads what the next one reads: the entry at 12 ahead is in cache by the time
        // its collider pointer is needed at 8 ahead, and that collider by the time its object is
        // needed at 4.
        if (i + 12 < n) __builtin_prefetch(colliderList[i + 12]);
        if (i + 8 < n) __builtin_prefetch(colliderList[i + 8]->collider);
        if (i + 4 < n) {
            const Collider* ahead = colliderList[i + 4]->collider;
            if (ahead->objectPtr()) __builtin_prefetch(&ahead->objectPtr()->transform());
        }
        ColliderEntry& e = *colliderList[i];
        Collider& c = *e.collider;
        if (c.IsDestroyed()) continue;
        const uint64_t pose = c.transform().poseVersion();
        // Owners are resolved at most once per call. Without this check the restarted walk could
        // find a change again and loop for ever.
        if (!resolved) {
            bool changed = LayerOf(&c) != e.layer;
            // The owner lookup is limited to colliders that moved and have no body, since doing it
            // for each collider would be slow.
            if (!changed && pose != e.poseVersion && !e.body) {
                Rigidbody* rb = c.attachedRigidbody();
                changed = (rb ? rb->physicsEntry_ : nullptr) != e.body;
            }
            if (changed) {
                ResolveOwners();
                resolved = true;
                // The loop's increment wraps this to 0, which is well defined for an unsigned
                // type.
                i = static_cast<size_t>(-1);  // start over
                continue;
            }
        }
        if (!c.HasShape()) {
            e.poseVersion = pose;
            continue;
        }
        const uint64_t key = ShapeKeyOf(c, ColliderScale(c), e.shapeKind);
        // A missing shape counts as changed, so building is tried again.
        if (key != e.shapeKey || !e.shape) e.shapeDirty = true;
        const bool inBody = e.body && !c.isTrigger;
        if (e.shapeDirty) {
            // The shape itself is left for RebuildBody, which must have the body out of the world
            // before the old shape is freed.
            if (inBody) e.body->dirty = true;
            else {
                // The object points at the shape that BuildShape is about to free. SyncOwnObject
                // creates a new one below.
                RemoveFromWorld(e);
                BuildShape(e);
            }
        }
        if (e.inCompound && e.body) {
            // With the body at version 10 and the child at 12 the difference is 2. If both advance
            // by one it stays 2 and nothing happens; if the child alone moves it becomes 3 and the
            // body is rebuilt.
            const uint64_t rel = pose - e.body->rb->transform().poseVersion();
            if (rel != e.relVersion) e.body->dirty = true;
        }
        if (!inBody && e.shape) SyncOwnObject(e, pose);
        e.poseVersion = pose;
    }

    for (BodyEntry* bp : bodyList) {
        BodyEntry& b = *bp;
        const int depth = b.depth;
        if (b.dirty || !b.body) RebuildBody(b);
        else ApplyBodySettings(b);
        // ApplyBodySettings may just have found a change that needs a rebuild; doing it here
        // avoids a step with old mass or kinematic state.
        if (b.dirty) RebuildBody(b);
        if (b.depth != depth) writeOrderDirty = true;
        const Transform& t = b.rb->transform();
        const uint64_t v = t.poseVersion();
        // WriteBack, RebuildBody and the kinematic move in Step record the version they leave
        // behind, so a different one means that other code moved the object.
        if (v != b.writtenVersion) {
            // Moved from outside: teleport, keeping the velocities.
            btTransform wt = ObjectFrame(t);
            wt.setOrigin(wt * ToBt(b.com));
            b.body->setWorldTransform(wt);
            // A kinematic body keeps its old interpolation transform, from which Bullet derives
            // the velocity of the move. A dynamic body gets both transforms, so the jump adds no
            // speed, and is woken to react to its new surroundings.
            if (!b.rb->isKinematic) {
                b.body->setInterpolationWorldTransform(wt);
                b.body->setCenterOfMassTransform(wt);
                b.body->activate(true);
            }
            world->updateSingleAabb(b.body.get());
            b.writtenVersion = v;
        }
    }

    if (filterDirty) {
        // Runs after the bodies are rebuilt, so the filter sees current layer bits.
        for (BodyEntry* bp : bodyList)
            if (bp->body && bp->inWorld) Readd(bp->body.get());
        for (ColliderEntry* ep : colliderList)
            if (ep->object) Readd(ep->object.get());
        filterDirty = false;
    }

    for (JointEntry* jp : JointList()) SyncJoint(*jp);
}

// ---------------------------------------------------------------------------
// Stepping

void PhysicsWorld::Impl::Step(float dt) {
    // Written as a negation so that NaN is turned away together with zero and negative steps.
    if (!(dt > 0)) return;
    ++step;
    // After this each listed body has a btRigidBody, which the loops below use without checking.
    Sync();

    // Body settings, kinematic moves, drag; velocities before the solver.
    for (BodyEntry* bp : bodyList) {
        BodyEntry& b = *bp;
        btRigidBody* body = b.body.get();
        Rigidbody& rb = *b.rb;
        if (rb.isKinematic) {
            btTransform wt = ObjectFrame(rb.transform());
            // A requested move or rotation replaces that part of the scene pose; the other part is
            // kept.
            if (b.hasMove) wt.setOrigin(ToBt(b.movePos));
            if (b.hasRotate) wt.setRotation(ToBt(b.moveRot));
            btTransform com = wt;
            com.setOrigin(wt * ToBt(b.com));
            body->setWorldTransform(com);  // Bullet derives the kinematic velocity from the move
            if (b.hasMove || b.hasRotate) {
                rb.transform().SetPositionAndRotation(ToGlm(wt.getOrigin()), ToGlm(wt.getRotation()));
                // The pose just written is our own, so the next Sync must not treat it as a
                // teleport.
                b.writtenVersion = rb.transform().poseVersion();
            }
        } else {
            if (b.hasMove || b.hasRotate) {
                btTransform wt = ObjectFrame(rb.transform());
                if (b.hasMove) wt.setOrigin(ToBt(b.movePos));
                if (b.hasRotate) wt.setRotation(ToBt(b.moveRot));
                btTransform com = wt;
                com.setOrigin(wt * ToBt(b.com));
                // A move request on a dynamic body is a jump that keeps its velocity. The scene
                // object follows in WriteBack, which is why the body has to be awake.
                body->setCenterOfMassTransform(com);
                body->activate(true);
            }
            if (body->isActive()) {
                // Dividing by 1 + drag * dt keeps the factor between 0 and 1 however large the
                // drag is. Drag 1 at dt 0.02 gives 0.980, and drag 100 gives 0.333, where 1 - drag
                // * dt would turn negative and reverse the motion. Negative or non-finite drag
                // counts as none.
                const float ld = 1.0f / (1.0f + std::max(0.0f, Finite(rb.drag) ? rb.drag : 0.0f) * dt);
                const float ad = 1.0f / (1.0f + std::max(0.0f, Finite(rb.angularDrag) ? rb.angularDrag : 0.0f) * dt);
                body->setLinearVelocity(body->getLinearVelocity() * ld);
                body->setAngularVelocity(body->getAngularVelocity() * ad);
            }
        }
        b.hasMove = b.hasRotate = false;
        // CollectEvents needs the velocity from before the impact; after the solver has run, the
        // approach speed is gone.
        b.preVel = body->getLinearVelocity();
        b.preAng = body->getAngularVelocity();
    }

    StepWheels(dt);

    // One internal Bullet step of exactly dt.
    world->stepSimulation(dt, 0, dt);

    for (BodyEntry* bp : bodyList) {
        BodyEntry& b = *bp;
        if (b.rb->isKinematic || !b.body->isActive()) continue;
        const float maxW = b.rb->maxAngularVelocity;
        // A negative or non-finite limit means no limit. Scaling the whole vector keeps the axis:
        // a speed of 14 with a limit of 7 is halved.
        if (Finite(maxW) && maxW >= 0) {
            const btVector3 w = b.body->getAngularVelocity();
            const float len = w.length();
            if (len > maxW) b.body->setAngularVelocity(w * (maxW / len));
        }
    }
    // Must come before the triggers are placed, because PlaceOwnObject reads scene transforms.
    WriteBack();

    // Triggers riding on bodies follow them.
    for (BodyEntry* bp : bodyList)
        for (ColliderEntry* te : bp->triggers)
            if (te->object) {
                PlaceOwnObject(*te);
                // Recorded so that the next Sync does not place the trigger a second time.
                te->poseVersion = te->collider->transform().poseVersion();
            }

    // Joints: breaking and projection.
    std::vector<ConfigurableJoint*> broken;
    for (JointEntry* jp : JointList()) {
        JointEntry& j = *jp;
        if (!j.constraint) continue;
        // Bullet disables a constraint whose impulse passed its breaking threshold. Broken joints
        // are gathered first and dealt with after the loop, because destroying them and running
        // their handlers can change the joint list.
        if (!j.constraint->isEnabled()) {
            broken.push_back(j.joint);
            continue;
        }
        ConfigurableJoint& cj = *j.joint;
        if (cj.projectionMode == JointProjectionMode::PositionAndRotation && j.a && j.a->body && j.b && j.b->body) {
            // Snap this body back onto the anchor when it drifted further than projectionDistance.
            const btTransform fa = j.a->body->getWorldTransform() * j.constraint->getFrameOffsetA();
            const btTransform fb = j.b->body->getWorldTransform() * j.constraint->getFrameOffsetB();
            const btVector3 err = fb.getOrigin() - fa.getOrigin();
            // Applies when the three linear axes are locked; on a free axis the anchors are meant
            // to separate. The body is shifted by the whole error and its rotation is left alone:
            // an error of 0.25 in y raises it by 0.25.
            if (err.length() > cj.projectionDistance && cj.xMotion == ConfigurableJointMotion::Locked &&
                cj.yMotion == ConfigurableJointMotion::Locked && cj.zMotion == ConfigurableJointMotion::Locked) {
                btTransform t = j.a->body->getWorldTransform();
                t.setOrigin(t.getOrigin() + err);
                j.a->body->setWorldTransform(t);
                j.a->body->setInterpolationWorldTransform(t);
            }
        }
    }
    for (ConfigurableJoint* cj : broken) {
        // Read while the constraint still exists. The entry is looked up afterwards and may be
        // null if an earlier handler already removed the joint.
        const float f = glm::length(cj->currentForce());
        auto* e = static_cast<JointEntry*>(cj->physicsEntry_);
        if (e) DestroyConstraint(*e);
        cj->object().SendMessage("OnJointBreak", f);
        Object::Destroy(cj);
    }
    if (!broken.empty()) WriteBack();

    // Handlers run last, when poses and joints for this step are settled.
    CollectEvents();
}

void PhysicsWorld::Impl::WriteBack() {
    if (writeOrderDirty) {
        // Setting a parent's pose carries its children along, so parents go first and a child body
        // then receives its own simulated pose. The stable sort keeps bodies of equal depth in
        // list order.
        writeOrder = bodyList;
        std::stable_sort(writeOrder.begin(), writeOrder.end(),
                         [](BodyEntry* a, BodyEntry* b) { return a->depth < b->depth; });
        writeOrderDirty = false;
    }
    for (BodyEntry* b : writeOrder) {
        // Sleeping bodies have not moved, and kinematic ones take their pose from the scene.
        if (!b->body || b->rb->isKinematic || !b->body->isActive()) continue;
        const btTransform& wt = b->body->getWorldTransform();
        const glm::quat q = glm::normalize(ToGlm(wt.getRotation()));
        // Bullet's origin is the centre of mass, so the object's origin lies one rotated com
        // behind it. With com (0, 1, 0), no rotation and the body at y = 5, the object is at y =
        // 4.
        const glm::vec3 p = ToGlm(wt.getOrigin()) - q * b->com;
        // A body whose pose has blown up leaves the scene transform at its last finite value.
        if (!Finite(p) || !Finite(q)) continue;
        b->rb->transform().SetPositionAndRotation(p, q);
    }
    // A separate pass, because writing one body can also advance the pose version of others below
    // it. Skipped bodies are included for the same reason.
    for (BodyEntry* b : writeOrder) b->writtenVersion = b->rb->transform().poseVersion();
}

// ---------------------------------------------------------------------------
// Contacts and volumes

ColliderEntry* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int childIndex) const {
    // Maps a contact back to its collider. For a body, the manifold's index names the compound
    // child; a body with a single child needs no matching index. Null means the contact cannot be
    // assigned, and CollectEvents passes over it.
    const auto kind = static_cast<ObjKind>(o->getUserIndex());
    if (kind == ObjKind::Collider) return static_cast<ColliderEntry*>(o->getUserPointer());
    if (kind != ObjKind::Body) return nullptr;
    const auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
    for (ColliderEntry* c : b->children)
        if (c->inCompound && c->childIndex == childIndex) return c;
    if (b->children.size() == 1 && b->children[0]->inCompound) return b->children[0];
    return nullptr;
}

namespace {
// Events go to the object of the registered Rigidbody if there is one, so a script on the body
// hears about its child colliders. Otherwise they go to the collider's object.
SceneObject* EventObject(Collider* c) {
    Rigidbody* rb = c->attachedRigidbody();
    if (rb && rb->physicsEntry_) return &rb->object();
    return &c->object();
}

void SendToObject(SceneObject* o, const std::function<void(Component&)>& call) {
    if (!o || o->IsDestroyPending()) return;
    // Handlers may add, remove or destroy components, which would upset a loop over the live list.
    // The copy holds Refs, and each one is tested again just before its call.
    std::vector<Ref<Component>> comps;
    comps.reserve(o->components().size());
    for (const auto& c : o->components()) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.Get();
        if (c && !c->IsDestroyPending() && c->isActiveAndEnabled()) call(*c);
    }
}

bool Usable(Collider* c) { return c && !c->IsDestroyPending() && c->isActiveAndEnabled(); }
}  // namespace

// Works in three stages: read Bullet's manifolds into two maps, compare these with the pairs
// remembered from the last step to choose begin, stay or end, and send the events. No handler runs
// before the last stage, since handlers may remove colliders and RemoveCollider edits the
// remembered maps.
void PhysicsWorld::Impl::CollectEvents() {
    struct Found {
        Collider* a;
        Collider* b;
        Contact ca, cb;
    };
    // Keyed by instance ids, so several manifolds of one pair merge, and events go out in key
    // order instead of manifold order.
    std::map<PairKey, Found> found;
    std::map<PairKey, std::pair<Collider*, Collider*>> volumes;

    const int nm = dispatcher->getNumManifolds();
    for (int i = 0; i < nm; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int p = 0; p < np; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            ColliderEntry* e0 = ColliderOf(o0, pt.m_index0);
            ColliderEntry* e1 = ColliderOf(o1, pt.m_index1);
            if (!e0 || !e1) continue;
            Collider* c0 = e0->collider;
            Collider* c1 = e1->collider;
            const bool t0 = c0->isTrigger, t1 = c1->isTrigger;
            if (t0 || t1) {
                // Bullet also keeps points that are close but apart. A volume counts as entered
                // once the shapes touch or overlap.
                if (pt.getDistance() > 0) continue;
                // The trigger comes first in the key. When both are triggers the pair is entered
                // twice, once from each side.
                if (t0) volumes.try_emplace(PairKey{c0->InstanceId(), c1->InstanceId()}, c0, c1);
                if (t1) volumes.try_emplace(PairKey{c1->InstanceId(), c0->InstanceId()}, c1, c0);
                continue;
            }
            // A point 0.005 apart counts as touching. One 0.02 apart counts if the solver applied
            // an impulse there, as can happen when it stops a fast approach.
            if (pt.getDistance() > kContactSlop && pt.getAppliedImpulse() <= 0) continue;
            // Events need a dynamic body on one side.
            const BodyEntry* b0 = e0->body;
            const BodyEntry* b1 = e1->body;
            const bool dyn0 = b0 && !b0->rb->isKinematic, dyn1 = b1 && !b1->rb->isKinematic;
            if (!dyn0 && !dyn1) continue;
            if (e0->isCharacter || e1->isCharacter) continue;
            // Bullet may give the pair in either order. Sorting the ids gives both orders the same
            // key, so a lasting contact is not taken for a new one.
            const bool swap = c0->InstanceId() > c1->InstanceId();
            const PairKey key =
                swap ? PairKey{c1->InstanceId(), c0->InstanceId()} : PairKey{c0->InstanceId(), c1->InstanceId()};
            auto [it, inserted] = found.try_emplace(key);
            Found& f = it->second;
            if (inserted) {
                f.a = c0;
                f.b = c1;
                // Velocities from before the solver, with zero for a static side. A body falling
                // at 5 onto the ground gives (0, -5, 0) in its own event and (0, 5, 0) in the
                // ground's.
                const glm::vec3 v0 = b0 ? ToGlm(b0->preVel) : glm::vec3(0.0f);
                const glm::vec3 v1 = b1 ? ToGlm(b1->preVel) : glm::vec3(0.0f);
                f.ca.collider = c1;
                f.ca.thisCollider = c0;
                f.ca.rigidbody = b1 ? b1->rb : nullptr;
                f.cb.collider = c0;
                f.cb.thisCollider = c1;
                f.cb.rigidbody = b0 ? b0->rb : nullptr;
                f.ca.relativeVelocity = v0 - v1;
                f.cb.relativeVelocity = v1 - v0;
            }
            // f.a is c0 of the first manifold that created the entry; orient this point accordingly.
            const bool aIs0 = f.a == c0;
            const glm::vec3 nB = ToGlm(pt.m_normalWorldOnB);  // toward body 0
            const glm::vec3 mid = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
            const glm::vec3 imp = nB * pt.getAppliedImpulse();  // on body 0
            // In each copy the normal points toward the receiver, which is also the direction in
            // which the impulse pushes it.
            ContactPoint cp0{mid, nB, pt.getDistance(), c0, c1};
            ContactPoint cp1{mid, -nB, pt.getDistance(), c1, c0};
            if (aIs0) {
                // Summed over the points of the pair, so the event carries the total impulse of
                // the step.
                f.ca.impulse += imp;
                f.cb.impulse -= imp;
                f.ca.contacts.push_back(cp0);
                f.cb.contacts.push_back(cp1);
            } else {
                f.ca.impulse -= imp;
                f.cb.impulse += imp;
                f.ca.contacts.push_back(cp1);
                f.cb.contacts.push_back(cp0);
            }
        }
    }

    // Contacts: begin / stay / end.
    struct Ev {
        // 0 is begin or enter, 1 is stay, 2 is end or exit; the volume events below use the same
        // numbers.
        int kind;
        Contact c;
        SceneObject* to;
    };
    std::vector<Ev> events;
    for (auto& [key, f] : found) {
        auto it = contacts.find(key);
        // Looked up before the next line, because operator[] creates the entry and would make a
        // new contact look old.
        const int kind = it == contacts.end() ? 0 : 1;
        ContactState& st = contacts[key];
        st.a = f.a;
        st.b = f.b;
        // Entries that do not carry this step's number after the loop are pairs that have come
        // apart.
        st.seenStep = step;
        st.forA = f.ca;
        st.forB = f.cb;
        events.push_back({kind, f.ca, EventObject(f.a)});
        events.push_back({kind, f.cb, EventObject(f.b)});
    }
    for (auto it = contacts.begin(); it != contacts.end();) {
        if (it->second.seenStep == step) {
            ++it;
            continue;
        }
        Collider* a = it->second.a.Get();
        Collider* b = it->second.b.Get();
        // The end is reported if both colliders can still take part. The entry is erased either
        // way.
        if (Usable(a) && Usable(b)) {
            Contact ca = it->second.forA, cb = it->second.forB;
            // An end event keeps the partner and the last relative velocity, but has no force or
            // points left to report.
            ca.impulse = cb.impulse = glm::vec3(0.0f);
            ca.contacts.clear();
            cb.contacts.clear();
            events.push_back({2, ca, EventObject(a)});
            events.push_back({2, cb, EventObject(b)});
        }
        it = contacts.erase(it);
    }

    // Volumes: enter / stay / exit.
    struct VEv {
        int kind;
        // Held as Refs because handlers for earlier events may destroy either collider before this
        // one is sent.
        Ref<Collider> trigger, other;
    };
    std::vector<VEv> vevents;
    for (auto& [key, pr] : volumes) {
        auto it = triggers.find(key);
        const int kind = it == triggers.end() ? 0 : 1;
        TriggerState& st = triggers[key];
        st.trigger = pr.first;
        st.other = pr.second;
        st.seenStep = step;
        vevents.push_back({kind, pr.first, pr.second});
    }
    for (auto it = triggers.begin(); it != triggers.end();) {
        if (it->second.seenStep == step) {
            ++it;
            continue;
        }
        if (Usable(it->second.trigger.Get()) && Usable(it->second.other.Get()))
            vevents.push_back({2, it->second.trigger, it->second.other});
        it = triggers.erase(it);
    }

    for (Ev& e : events) {
        // Tested at sending time: an earlier handler may have disabled or destroyed the receiver.
        // The other collider just has to exist.
        if (!Usable(e.c.thisCollider.Get()) || !e.c.collider.Get()) continue;
        SendToObject(e.to, [&](Component& c) {
            if (e.kind == 0) c.OnContactBegin(e.c);
            else if (e.kind == 1) c.OnContactStay(e.c);
            else c.OnContactEnd(e.c);
        });
    }
    for (VEv& e : vevents) {
        Collider* t = e.trigger.Get();
        Collider* o = e.other.Get();
        if (!Usable(t) || !Usable(o)) continue;
        // The trigger's own object (and its body's object) hear about the other collider; the
        // other collider's object (or body object) hears about the trigger. Trigger pairs are
        // recorded from both sides, so each side is told once.
        std::vector<SceneObject*> toTrigger{&t->object()};
        // A trigger on a child object has two listeners, its own object and the body's. If they
        // are the same object it is listed once.
        if (SceneObject* bo = EventObject(t); bo != &t->object()) toTrigger.push_back(bo);
        auto call = [&](SceneObject* obj, Collider& arg) {
            SendToObject(obj, [&](Component& c) {
                if (e.kind == 0) c.OnVolumeEnter(arg);
                else if (e.kind == 1) c.OnVolumeStay(arg);
                else c.OnVolumeExit(arg);
            });
        };
        for (SceneObject* obj : toTrigger) call(obj, *o);
        if (!o->isTrigger) {
            SceneObject* oo = EventObject(o);
            // When both colliders report to the same object, it has already been told above.
            if (std::find(toTrigger.begin(), toTrigger.end(), oo) == toTrigger.end()) call(oo, *t);
        }
    }
}

}  // namespace rw
