/*
 * Solves a step's joints and contacts island by island, finding each island's joints by binary
 * search in one sorted list. solveConstraints copies and sorts the joints, and Setup lends that
 * array, the solver and the step's settings to the callback. Bullet's island manager then calls
 * processIsland, which solves an island at once or gathers it into a batch, and a last Flush
 * solves what remains. The callback only borrows these pointers, so Setup must precede every pass
 * and the sorted array must stay unchanged until Flush returns.
 */
#include "engine/physics/IslandWorld.hpp"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace rw::phys {
namespace {

// The island a joint belongs to: that of its first body unless that one is
// static or kinematic (tag below 0), as Bullet reads it.
int IslandOf(const btTypedConstraint* c) {
    const int a = c->getRigidBodyA().getIslandTag();
    // If both bodies have a negative tag the result is negative too. Such joints sort to the front
    // and match no island, since island ids handled by the search are 0 or more.
    return a >= 0 ? a : c->getRigidBodyB().getIslandTag();
}

struct ByIsland {
    bool operator()(const btTypedConstraint* lhs, const btTypedConstraint* rhs) const {
        return IslandOf(lhs) < IslandOf(rhs);
    }
};

// Gathers awake islands into solver groups of at least the solver's minimum
// batch size (or hands each over alone when that size is 1 or less), as the
// stock callback does.
}  // namespace

class IslandWorld::Batching : public btSimulationIslandManager::IslandCallback {
public:
    void Setup(btConstraintSolver* solver, btDispatcher* dispatcher, btContactSolverInfo* info,
               btTypedConstraint** sorted, int count, btIDebugDraw* draw) {
        solver_ = solver;
        dispatcher_ = dispatcher;
        info_ = info;
        sorted_ = sorted;
        count_ = count;
        draw_ = draw;
        // Empties the groups but keeps their memory, so later steps seldom allocate.
        bodies_.resize(0);
        manifolds_.resize(0);
        constraints_.resize(0);
    }

    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                       int numManifolds, int islandId) override {
        if (islandId < 0) {  // islands not split: everything in one group
            solver_->solveGroup(bodies, numBodies, manifolds, numManifolds, count_ ? sorted_ : nullptr, count_,
                                *info_, draw_, dispatcher_);
            return;
        }
        btTypedConstraint** first = nullptr;
        int own = 0;
        if (count_ > 0) {
            btTypedConstraint** end = sorted_ + count_;
            // Needs sorted_ ordered by IslandOf. With islands 0, 0, 2, 2, 5 and islandId 2, lo
            // lands on index 2 and hi on index 4, giving own = 2.
            btTypedConstraint** lo = std::partition_point(sorted_, end, [&](const btTypedConstraint* c) {
                return IslandOf(c) < islandId;
            });
            btTypedConstraint** hi = std::partition_point(lo, end, [&](const btTypedConstraint* c) {
                return IslandOf(c) == islandId;
            });
            own = static_cast<int>(hi - lo);
            if (own > 0) first = lo;
        }
        if (info_->m_minimumSolverBatchSize <= 1) {
            solver_->solveGroup(bodies, numBodies, manifolds, numManifolds, first, own, *info_, draw_, dispatcher_);
            return;
        }
        // The manager reuses its arrays for the next island, so the pointers are copied here.
        for (int i = 0; i < numBodies; ++i) bodies_.push_back(bodies[i]);
        for (int i = 0; i < numManifolds; ++i) manifolds_.push_back(manifolds[i]);
        for (int i = 0; i < own; ++i) constraints_.push_back(first[i]);
        // Bodies don't count towards the size, and the test is strict: with a minimum of 128, a
        // total of 128 keeps gathering and 129 is solved. Islands are never split, so a batch can
        // be larger.
        if (constraints_.size() + manifolds_.size() > info_->m_minimumSolverBatchSize) Flush();
    }

    // Solves what is gathered (the last, smaller batch after the islands).
    void Flush() {
        // An empty array has no element 0 to take the address of, so null is passed with a count
        // of 0.
        solver_->solveGroup(bodies_.size() ? &bodies_[0] : nullptr, bodies_.size(),
                            manifolds_.size() ? &manifolds_[0] : nullptr, manifolds_.size(),
                            constraints_.size() ? &constraints_[0] : nullptr, constraints_.size(), *info_, draw_,
                            dispatcher_);
        bodies_.resize(0);
        manifolds_.resize(0);
        constraints_.resize(0);
    }

private:
    btConstraintSolver* solver_ = nullptr;
    btDispatcher* dispatcher_ = nullptr;
    btContactSolverInfo* info_ = nullptr;
    btTypedConstraint** sorted_ = nullptr;
    int count_ = 0;
    btIDebugDraw* draw_ = nullptr;
    btAlignedObjectArray<btCollisionObject*> bodies_;
    btAlignedObjectArray<btPersistentManifold*> manifolds_;
    btAlignedObjectArray<btTypedConstraint*> constraints_;
};

IslandWorld::IslandWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                         btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), batching_(std::make_unique<Batching>()) {}

IslandWorld::~IslandWorld() = default;

void IslandWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    const int n = getNumConstraints();
    m_sortedConstraints.resize(n);
    // Sorting a copy leaves the world's own joint order alone.
    for (int i = 0; i < n; ++i) m_sortedConstraints[i] = m_constraints[i];
    // Bullet's own (unstable) sort with Bullet's comparison: the same order it would give.
    m_sortedConstraints.quickSort(ByIsland());
    btTypedConstraint** sorted = n ? &m_sortedConstraints[0] : nullptr;

    batching_->Setup(m_constraintSolver, getCollisionWorld()->getDispatcher(), &solverInfo, sorted, n,
                     getDebugDrawer());
    m_constraintSolver->prepareSolve(getCollisionWorld()->getNumCollisionObjects(),
                                     getCollisionWorld()->getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getCollisionWorld()->getDispatcher(), getCollisionWorld(), batching_.get());
    // Needed for the final batch, which may never have passed the minimum; allSolved must come
    // after it.
    batching_->Flush();
    m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

}  // namespace rw::phys
