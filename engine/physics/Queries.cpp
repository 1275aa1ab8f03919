// Ray casts, sphere casts, overlaps; collider bounds and closest points.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/physics/Internal.hpp"

namespace rw {

using namespace phys;

namespace {

// Answers spatial questions against the current Bullet world and turns Bullet's callbacks into
// RaycastHit lists or Collider pointers. The casts and the sphere and box overlaps check their
// input, get the world from QueryWorld, which may Sync it first, run a Bullet test whose callback
// collects colliders, then sort what was found so that the order is repeatable. Layer and trigger
// rules meet in Accept, applied once in the broadphase for static colliders and again per hit,
// once a compound's child is known. The scope objects LastStepQueries and QueryBatch steer how
// often Sync runs through file-level counters. Bounds and closest points come mostly from the
// collider's own fields and Transform, with GJK on the physics shape for other convex colliders.
bool HitTriggers(QueryTriggerInteraction q) {
    // UseGlobal defers to the global switch at the moment of the query; any value other than these
    // two leaves triggers out.
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers());
}

// The open query batches, and the world the current batch has already synced.
int gBatchDepth = 0;
// Compared by address only and never dereferenced. It is cleared when the outermost batch closes,
// so it cannot carry over into the next batch.
const PhysicsWorld::Impl* gBatchSynced = nullptr;
int gLastStepDepth = 0;  // open LastStepQueries scopes

// Gives the world to query, brought up to date unless an open scope says otherwise. Returns null
// when there is no world, and callers then answer with an empty result.
PhysicsWorld::Impl* QueryWorld() {
    auto* w = CurrentImpl();
    if (!w) {
        Log::Once(LogLevel::Warning, "physics:noworld", "Physics: query without a PhysicsWorld; nothing is hit");
        return nullptr;
    }
    // Inside a LastStepQueries scope the Sync is skipped and the world is used as it stands. A
    // dirty structure ends that shortcut and falls through to the batch rule below.
    if (gLastStepDepth > 0 && !w->structureDirty) return w;
    // Outside a batch each query syncs. Inside one, only the first query on a world does, so
    // changes made between two queries of a batch are not synced for the second. Switching to
    // another world within the batch syncs again, because the remembered pointer no longer
    // matches.
    if (gBatchDepth == 0 || gBatchSynced != w) {
        w->Sync();
        if (gBatchDepth > 0) gBatchSynced = w;
    }
    return w;
}

// The one rule for whether a collider counts. Entries without a shape are refused, and so is a
// null entry, so callers can pass on a failed ColliderOf lookup unchecked.
bool Accept(const ColliderEntry* e, int mask, bool triggers) {
    if (!e || !e->collider->HasShape()) return false;
    // The layer is a bit index into the mask: for layer 8 and mask 256, 256 >> 8 is 1 and the
    // collider passes; for layer 7 the result is 2, whose low bit is 0, and it is refused.
    if (!((mask >> e->layer) & 1)) return false;
    if (e->collider->isTrigger && !triggers) return false;
    return true;
}

// Broadphase filter of the queries: static colliders by layer and trigger flag;
// bodies always pass (their compound children are filtered per hit).
bool BroadphaseAccept(const btBroadphaseProxy* proxy, int mask, bool triggers) {
    // The user index tells what the user pointer refers to, so the kind has to be read before the
    // pointer is cast. Objects of any other kind are refused.
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto kind = static_cast<ObjKind>(o->getUserIndex());
    if (kind == ObjKind::Collider)
        return Accept(static_cast<const ColliderEntry*>(o->getUserPointer()), mask, triggers);
    return kind == ObjKind::Body;
}

// One collider hit by a cast. The fraction runs from 0 at the start to 1 at the end of the cast;
// triangle is -1 where no triangle applies.
struct Candidate {
    ColliderEntry* e;
    float fraction;
    btVector3 point, normal;
    int triangle;
};

// Every hit along a ray, per collider the nearest.
struct AllRay : btCollisionWorld::RayResultCallback {
    // The fields up to `to` have no defaults and must be set before the test. `from` and `to` must
    // be the same points that are given to rayTest, since hit points are interpolated between
    // them.
    const PhysicsWorld::Impl* impl;
    int mask;
    bool triggers;
    btVector3 from, to;
    std::vector<Candidate> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return BroadphaseAccept(proxy, mask, triggers); }
    // Returns 1 throughout and leaves m_closestHitFraction alone, so a near hit never makes Bullet
    // drop farther ones. Returning the hit fraction, as a closest-hit callback does, would lose
    // results that RaycastAll needs.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const btCollisionObject* o = r.m_collisionObject;
        // Bullet uses the same m_triangleIndex slot for two things: for a body's compound it holds
        // the child index, for a static mesh the triangle. Only the second goes into tri, so hits
        // on bodies report triangle -1.
        int child = -1, tri = -1;
        if (static_cast<ObjKind>(o->getUserIndex()) == ObjKind::Body)
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        else if (r.m_localShapeInfo) tri = r.m_localShapeInfo->m_triangleIndex;
        ColliderEntry* e = impl->ColliderOf(o, child);
        // The broadphase lets every body through, so this is where a compound child on an unwanted
        // layer, or an unwanted trigger, is turned away.
        if (!Accept(e, mask, triggers)) return 1.0f;
        // Bullet may deliver the normal in the object's space; rotating by the basis alone brings
        // it to world space without adding the object's position.
        btVector3 n = normalInWorld ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        btVector3 p;
        p.setInterpolate3(from, to, r.m_hitFraction);
        for (Candidate& c : hits)
            if (c.e == e) {
                // A mesh can be hit in several triangles and hits come in no set order, so the
                // nearer one replaces the stored one. This keeps a single entry per collider.
                if (r.m_hitFraction < c.fraction) c = {e, r.m_hitFraction, p, n.safeNormalize(), tri};
                return 1.0f;
            }
        hits.push_back({e, r.m_hitFraction, p, n.safeNormalize(), tri});
        // Bullet's hasHit() looks at this pointer.
        m_collisionObject = o;
        return 1.0f;
    }
};

bool IsConvex(const btCollisionShape* s) { return s && s->isConvex(); }

// Tells whether p lies strictly inside a convex collider, by the sign of the GJK/EPA distance to a
// sphere of radius 0 at p. A point exactly on the surface gives 0 and counts as outside. Shapes
// that are not convex always answer false, so a ray starting within a mesh's volume still reports
// that mesh.
bool PointInside(const PhysicsWorld::Impl& w, const ColliderEntry& e, const btVector3& p) {
    if (!IsConvex(e.shape.get())) return false;
    btGjkEpaSolver2::sResults res;
    const btTransform t = w.WorldTransformOf(e);
    return btGjkEpaSolver2::SignedDistance(p, 0, static_cast<const btConvexShape*>(e.shape.get()), t, res) < 0;
}

// Shared by the Raycast forms and RaycastAll. Returns hits nearest first, with at most one per
// collider; bad input gives an empty list.
std::vector<RaycastHit> RayQuery(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, int mask,
                                 QueryTriggerInteraction q, bool closestOnly) {
    std::vector<RaycastHit> out;
    auto* w = QueryWorld();
    if (!w) return out;
    // NaN needs its own test because `NaN <= 0` is false and would slip through. Infinity is
    // allowed and is replaced by a finite length below.
    if (!Finite(origin) || !Finite(dir) || std::isnan(maxDistance) || maxDistance <= 0) return out;
    const float len = glm::length(dir);
    // Too short to give a direction; dividing by it would yield NaN or noise.
    if (len < 1e-8f) return out;
    const glm::vec3 d = dir / len;
    // The end point must be finite for Bullet, so an unlimited ray reaches 100000 units.
    const float dist = std::isinf(maxDistance) ? 1e5f : maxDistance;
    AllRay cb;
    cb.impl = w;
    cb.mask = mask;
    cb.triggers = HitTriggers(q);
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + d * dist);
    // Has Bullet test convex shapes with its GJK convex cast in place of its default sub-simplex
    // cast.
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    w->world->rayTest(cb.from, cb.to, cb);
    // Equal fractions are ordered by InstanceId, so the result does not depend on the order in
    // which Bullet visited the objects.
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const Candidate& a, const Candidate& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.e->collider->InstanceId() < b.e->collider->InstanceId();
    });
    for (const Candidate& c : cb.hits) {
        // This must come before the closestOnly break: if the nearest candidate encloses the
        // origin, the search moves on to the next one. It is also why all hits are collected even
        // when only one is wanted.
        if (PointInside(*w, *c.e, cb.from)) continue;  // a ray starting inside does not report that collider
        RaycastHit h;
        h.point = ToGlm(c.point);
        h.normal = ToGlm(c.normal);
        // d has unit length and the ray spans dist, so the fraction scales straight to world
        // units: fraction 0.2 of a 50 unit ray is a distance of 10.
        h.distance = c.fraction * dist;
        h.collider = c.e->collider;
        h.triangleIndex = c.triangle;
        out.push_back(h);
        if (closestOnly) break;
    }
    return out;
}

// The sweep counterpart of AllRay: nearest hit per collider, with the option to pass over a body
// or a Transform subtree.
struct AllSweep : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld::Impl* impl;
    int mask;
    bool triggers;
    const BodyEntry* ignore = nullptr;  // a body passed over, with the colliders it carries
    const Transform* ignoreSubtree = nullptr;  // everything on or under it is passed over
    std::vector<Candidate> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Ignored objects are dropped here, before the narrow phase, so they cost no shape test
        // and cannot appear among the hits.
        if (ignore || ignoreSubtree) {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto kind = static_cast<ObjKind>(o->getUserIndex());
            if (kind == ObjKind::Body) {
                const auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
                if (b == ignore) return false;
                // A body's colliders sit on its object or below it, so the whole compound is under the subtree.
                if (ignoreSubtree && b && b->rb && b->rb->transform().IsChildOf(*ignoreSubtree)) return false;
            }
            if (kind == ObjKind::Collider) {
                const auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
                // A collider that has its own collision object can still belong to the ignored
                // body, so its entry is checked as well.
                if (ignore && e->body == ignore) return false;
                if (ignoreSubtree && e->collider && e->collider->transform().IsChildOf(*ignoreSubtree)) return false;
            }
        }
        return BroadphaseAccept(proxy, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btCollisionObject* o = r.m_hitCollisionObject;
        int child = -1;
        // As in the ray callback, a body's m_triangleIndex is the compound child; without shape
        // info, child 0 is assumed.
        if (static_cast<ObjKind>(o->getUserIndex()) == ObjKind::Body)
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        ColliderEntry* e = impl->ColliderOf(o, child);
        if (!Accept(e, mask, triggers)) return 1.0f;
        if (r.m_hitFraction <= 1e-5f) return 1.0f;  // overlapping at the start: not reported
        btVector3 n = normalInWorld ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        for (Candidate& c : hits)
            if (c.e == e) {
                // The contact point is stored as Bullet gives it. Interpolating along the sweep,
                // as the ray does, would give the sphere's centre rather than the place it
                // touches.
                if (r.m_hitFraction < c.fraction) c = {e, r.m_hitFraction, r.m_hitPointLocal, n.safeNormalize(), -1};
                return 1.0f;
            }
        hits.push_back({e, r.m_hitFraction, r.m_hitPointLocal, n.safeNormalize(), -1});
        return 1.0f;
    }
};

// Follows RayQuery's steps for a moving sphere. No inside test is needed after the sort, because
// the callback has already dropped colliders met at the very start.
std::vector<RaycastHit> SphereQuery(const glm::vec3& origin, float radius, const glm::vec3& dir, float maxDistance,
                                    int mask, QueryTriggerInteraction q, bool closestOnly,
                                    const Rigidbody* ignoreBody = nullptr, const Transform* ignoreSubtree = nullptr) {
    std::vector<RaycastHit> out;
    auto* w = QueryWorld();
    if (!w) return out;
    if (!Finite(origin) || !Finite(dir) || !Finite(radius) || radius <= 0 || std::isnan(maxDistance) ||
        maxDistance <= 0)
        return out;
    const float len = glm::length(dir);
    if (len < 1e-8f) return out;
    const glm::vec3 d = dir / len;
    const float dist = std::isinf(maxDistance) ? 1e5f : maxDistance;
    btSphereShape sphere(radius);
    AllSweep cb;
    cb.impl = w;
    cb.mask = mask;
    cb.triggers = HitTriggers(q);
    // A body without a physics entry leaves `ignore` null, so nothing is passed over on its
    // account.
    if (ignoreBody) cb.ignore = static_cast<const BodyEntry*>(ignoreBody->physicsEntry_);
    cb.ignoreSubtree = ignoreSubtree;
    btTransform from, to;
    // Both transforms share the identity rotation, so the sweep is a pure translation.
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(ToBt(origin));
    to.setOrigin(ToBt(origin + d * dist));
    w->world->convexSweepTest(&sphere, from, to, cb, 0.0f);
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const Candidate& a, const Candidate& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.e->collider->InstanceId() < b.e->collider->InstanceId();
    });
    for (const Candidate& c : cb.hits) {
        RaycastHit h;
        h.point = ToGlm(c.point);
        h.normal = ToGlm(c.normal);
        // This is how far the sphere's centre travels before contact, not the distance from the
        // origin to the hit point.
        h.distance = c.fraction * dist;
        h.collider = c.e->collider;
        out.push_back(h);
        if (closestOnly) break;
    }
    return out;
}

// Collects each collider that the probe object touches, once, however many contact points it
// yields.
struct OverlapCb : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld::Impl* impl;
    const btCollisionObject* self;
    int mask;
    bool triggers;
    std::vector<ColliderEntry*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return BroadphaseAccept(proxy, mask, triggers); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet also reports points that are close but still apart, with a positive distance.
        // Exact touching, at 0, counts as overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the pair in either order, so the probe is found by address, and the
        // index must be taken from the same side as the other object.
        const bool firstIsSelf = w0->getCollisionObject() == self;
        const btCollisionObject* o = firstIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
        const int idx = firstIsSelf ? i1 : i0;
        ColliderEntry* e = impl->ColliderOf(o, idx);
        if (!Accept(e, mask, triggers)) return 0;
        if (std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
        return 0;
    }
};

// Tests a shape placed at t against the world. The probe is a local object that is never added to
// the world, and it only points at the shape, which the caller keeps alive during the call.
std::vector<Collider*> OverlapShape(btCollisionShape& shape, const btTransform& t, int mask,
                                    QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    auto* w = QueryWorld();
    if (!w) return out;
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(t);
    OverlapCb cb;
    cb.impl = w;
    cb.self = &probe;
    cb.mask = mask;
    cb.triggers = HitTriggers(q);
    w->world->contactTest(&probe, cb);
    // Contacts arrive in Bullet's order; sorting by InstanceId makes the list repeatable.
    std::sort(cb.found.begin(), cb.found.end(),
              [](ColliderEntry* a, ColliderEntry* b) { return a->collider->InstanceId() < b->collider->InstanceId(); });
    for (ColliderEntry* e : cb.found) out.push_back(e->collider);
    return out;
}

}  // namespace

// Scopes nest by counting, so an inner one ending does not switch the mode off for the outer one.
Physics::LastStepQueries::LastStepQueries() { ++gLastStepDepth; }
Physics::LastStepQueries::~LastStepQueries() { --gLastStepDepth; }
Physics::QueryBatch::QueryBatch() { ++gBatchDepth; }
Physics::QueryBatch::~QueryBatch() {
    // Only the outermost batch forgets the synced world, so nested batches share a single Sync.
    if (--gBatchDepth == 0) gBatchSynced = nullptr;
}

// On a miss `hit` is left untouched, so callers should rely on the return value.
bool Physics::Raycast(const glm::vec3& o, const glm::vec3& d, RaycastHit& hit, float maxDistance, int mask,
                      QueryTriggerInteraction q) {
    auto hits = RayQuery(o, d, maxDistance, mask, q, true);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}
bool Physics::Raycast(const glm::vec3& o, const glm::vec3& d, float maxDistance, int mask, QueryTriggerInteraction q) {
    return !RayQuery(o, d, maxDistance, mask, q, true).empty();
}
std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& o, const glm::vec3& d, float maxDistance, int mask,
                                            QueryTriggerInteraction q) {
    return RayQuery(o, d, maxDistance, mask, q, false);
}
bool Physics::SphereCast(const glm::vec3& o, float radius, const glm::vec3& d, RaycastHit& hit, float maxDistance,
                         int mask, QueryTriggerInteraction q) {
    auto hits = SphereQuery(o, radius, d, maxDistance, mask, q, true);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}
std::vector<RaycastHit> Physics::SphereCastAll(const glm::vec3& o, float radius, const glm::vec3& d, float maxDistance,
                                               int mask, QueryTriggerInteraction q) {
    return SphereQuery(o, radius, d, maxDistance, mask, q, false);
}
// Either ignore argument may be null; each set one removes its own colliders, and both can be used
// together.
std::vector<RaycastHit> Physics::SphereCastAll(const glm::vec3& o, float radius, const glm::vec3& d, float maxDistance,
                                               int mask, QueryTriggerInteraction q, const Rigidbody* ignoreBody,
                                               const Transform* ignoreSubtree) {
    return SphereQuery(o, radius, d, maxDistance, mask, q, false, ignoreBody, ignoreSubtree);
}
std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& c, float radius, int mask, QueryTriggerInteraction q) {
    if (!Finite(c) || !Finite(radius) || radius <= 0) return {};
    btSphereShape s(radius);
    btTransform t;
    t.setIdentity();
    t.setOrigin(ToBt(c));
    return OverlapShape(s, t, mask, q);
}
std::vector<Collider*> Physics::OverlapBox(const glm::vec3& c, const glm::vec3& he, const glm::quat& rot, int mask,
                                           QueryTriggerInteraction q) {
    if (!Finite(c) || !Finite(he) || !Finite(rot)) return {};
    // abs accepts negative half extents, and the floor keeps a flat box from having zero
    // thickness: (1, 0, -2) becomes (1, 0.0001, 2).
    btBoxShape s(ToBt(glm::max(glm::abs(he), glm::vec3(1e-4f))));
    return OverlapShape(s, ToBt(c, glm::normalize(rot)), mask, q);
}
bool Physics::CheckSphere(const glm::vec3& c, float radius, int mask, QueryTriggerInteraction q) {
    return !OverlapSphere(c, radius, mask, q).empty();
}
// Compares boxes with boxes, without Bullet's shape tests, so it can return a collider whose
// bounds meet the box while its surface does not. It walks every collider of the world, and the
// result keeps the container's order instead of being sorted.
std::vector<Collider*> Physics::OverlapBounds(const PhysicsBounds& box, int mask, QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    auto* w = QueryWorld();
    if (!w) return out;
    const bool trig = HitTriggers(q);
    for (auto& [id, e] : w->colliders) {
        if (!Accept(e.get(), mask, trig)) continue;
        if (e->collider->bounds().Intersects(box)) out.push_back(e->collider);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Bounds and closest points

namespace {
// World-axis box around a local box given by centre and half extents.
PhysicsBounds BoxAround(const Transform& t, const glm::vec3& center, const glm::vec3& he) {
    const glm::mat4& m = t.localToWorldMatrix();
    const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    const glm::mat3 a = glm::mat3(m);
    glm::vec3 ext(0.0f);
    // Each matrix column is a local axis in world space with scale included. Summing the absolute
    // columns gives the farthest reach along each world axis: a cube with half extents 1 turned 45
    // degrees about Y reaches 0.707 + 0.707 = 1.414 in x and z, and 1 in y.
    for (int i = 0; i < 3; ++i) ext += glm::abs(a[i]) * he[i];
    return PhysicsBounds{c, ext};
}
}  // namespace

// Works out the world box from the collider's current fields and Transform, chosen by its concrete
// type, so it needs no Sync. Types not listed give a zero-size box at the Transform's position.
PhysicsBounds Collider::bounds() const {
    const Transform& t = transform();
    const glm::vec3 s = glm::abs(t.lossyScale());
    // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 with scale
    // (1, 3, 2) gives 1.5.
    const float maxS = std::max({s.x, s.y, s.z});
    if (auto* b = dynamic_cast<const BoxCollider*>(this)) return BoxAround(t, b->center, glm::abs(b->size) * 0.5f);
    if (auto* sp = dynamic_cast<const SphereCollider*>(this))
        return PhysicsBounds{t.TransformPoint(sp->center), glm::vec3(std::fabs(sp->radius) * maxS)};
    if (auto* cc = dynamic_cast<const CharacterController*>(this)) {
        const glm::vec3 c = t.TransformPoint(cc->center);
        return PhysicsBounds{
            c, glm::vec3(cc->radius * std::max(s.x, s.z), cc->height * 0.5f * s.y, cc->radius * std::max(s.x, s.z))};
    }
    if (auto* cp = dynamic_cast<const CapsuleCollider*>(this)) {
        glm::vec3 axis(0.0f);
        // Offset from the centre to each cap's centre: height 2 and radius 0.5 give 0.5. When the
        // height is no more than twice the radius it is 0 and the capsule becomes a sphere. The
        // clamp keeps the axis index within the vector.
        axis[std::clamp(cp->direction, 0, 2)] = std::max(0.0f, cp->height * 0.5f - cp->radius);
        const glm::vec3 a = t.TransformPoint(cp->center + axis), b = t.TransformPoint(cp->center - axis);
        const float r = std::fabs(cp->radius) * maxS;
        // Rotation can put either end lower on any axis, so min and max are taken per component
        // before growing by the radius.
        return PhysicsBounds::FromMinMax(glm::min(a, b) - r, glm::max(a, b) + r);
    }
    if (auto* m = dynamic_cast<const MeshCollider*>(this)) {
        // Without this, the loop would leave the start values and produce an inverted box.
        if (m->vertices.empty()) return PhysicsBounds{t.position(), glm::vec3(0.0f)};
        glm::vec3 mn(1e30f), mx(-1e30f);
        for (const auto& v : m->vertices) {
            const glm::vec3 p = t.TransformPoint(v);
            mn = glm::min(mn, p);
            mx = glm::max(mx, p);
        }
        return PhysicsBounds::FromMinMax(mn, mx);
    }
    if (auto* tc = dynamic_cast<const TerrainCollider*>(this)) {
        if (!tc->terrainData) return PhysicsBounds{t.position(), glm::vec3(0.0f)};
        float mn = 1e30f, mx = -1e30f;
        for (float h : tc->terrainData->heights) {
            mn = std::min(mn, h);
            mx = std::max(mx, h);
        }
        if (tc->terrainData->heights.empty()) mn = mx = 0;
        const glm::vec3 sz = tc->terrainData->size;
        const glm::vec3 p = t.position();
        // Heights are fractions of size.y: with size.y 100 and samples from 0.1 to 0.6, the box
        // spans 10 to 60 above the position. The terrain extends from its position towards +x and
        // +z, and only the position of the Transform is used.
        return PhysicsBounds::FromMinMax(p + glm::vec3(0, mn * sz.y, 0), p + glm::vec3(sz.x, mx * sz.y, sz.z));
    }
    if (auto* w = dynamic_cast<const WheelCollider*>(this)) {
        glm::vec3 pos;
        glm::quat rot;
        // The wheel's centre comes from its pose, not from the Transform. The cube of the radius
        // covers the wheel at any rotation.
        w->GetWorldPose(pos, rot);
        return PhysicsBounds{pos, glm::vec3(std::fabs(w->radius))};
    }
    return PhysicsBounds{t.position(), glm::vec3(0.0f)};
}

// Gives the nearest point on or in the collider; a point already inside comes back as itself,
// within rounding for the box.
glm::vec3 Collider::ClosestPoint(const glm::vec3& p) const {
    const Transform& t = transform();
    if (auto* b = dynamic_cast<const BoxCollider*>(this)) {
        const glm::vec3 l = t.InverseTransformPoint(p) - b->center;
        const glm::vec3 he = glm::abs(b->size) * 0.5f;
        // Clamping in local space handles rotation and scale together: with half extents 1, a
        // local offset (3, 0.5, 0) becomes (1, 0.5, 0) before going back to world space.
        return t.TransformPoint(b->center + glm::clamp(l, -he, he));
    }
    if (dynamic_cast<const SphereCollider*>(this) != nullptr) {
        const PhysicsBounds bb = bounds();
        const glm::vec3 d = p - bb.center;
        const float len = glm::length(d);
        // A sphere's extents are equal on all axes, so x is its world radius. This return also
        // keeps len above 0 for the division that follows.
        if (len <= bb.extents.x) return p;
        return bb.center + d * (bb.extents.x / len);
    }
    if (auto* cp = dynamic_cast<const CapsuleCollider*>(this)) {
        glm::vec3 axis(0.0f);
        axis[std::clamp(cp->direction, 0, 2)] = std::max(0.0f, cp->height * 0.5f - cp->radius);
        const glm::vec3 a = t.TransformPoint(cp->center - axis), b = t.TransformPoint(cp->center + axis);
        const glm::vec3 ab = b - a;
        // Position of p's projection along the segment between the cap centres, held to 0..1 so
        // that points past an end use that end. A capsule shrunk to a sphere has ab = 0, and the
        // test avoids dividing by zero.
        const float tt = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
        const glm::vec3 q = a + ab * tt;
        const glm::vec3 s = glm::abs(t.lossyScale());
        const float r = std::fabs(cp->radius) * std::max({s.x, s.y, s.z});
        const glm::vec3 d = p - q;
        const float len = glm::length(d);
        return len <= r ? p : q + d * (r / len);
    }
    // Remaining convex colliders use their physics shape, which needs both an entry and a current
    // world. This path does not go through QueryWorld, so it triggers no Sync.
    if (auto* e = static_cast<const ColliderEntry*>(physicsEntry_); e && IsConvex(e->shape.get())) {
        if (auto* w = CurrentImpl()) {
            btGjkEpaSolver2::sResults res;
            const float dist = btGjkEpaSolver2::SignedDistance(
                ToBt(p), 0, static_cast<const btConvexShape*>(e->shape.get()), w->WorldTransformOf(*e), res);
            if (dist <= 0) return p;
            // Witness 0 belongs to the first shape of the test, here the collider, and is in world
            // space.
            return ToGlm(res.witnesses[0]);
        }
    }
    // For concave shapes, or without an entry or world, the answer is the nearest point of the
    // bounding box, which may lie off the real surface.
    const PhysicsBounds bb = bounds();
    return glm::clamp(p, bb.min(), bb.max());
}

}  // namespace rw
