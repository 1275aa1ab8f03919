// The dynamics world the engine steps: Bullet's discrete world with one
// change to how the solver's islands find their joints.
#pragma once

#include <memory>

#include <btBulletDynamicsCommon.h>

namespace rw::phys {

// Bullet hands each awake island to the solver together with its joints, and
// its stock island callback finds those joints by scanning the whole sorted
// joint list once per island: a cost that grows with the square of the cars
// (300 cars with their body panels spent more of a step there than in the
// solver). This world sorts the joints exactly as Bullet does and finds each
// island's run by binary search; the groups the solver sees, their order and
// its batching are unchanged, so every result stays bit for bit the same.
class IslandWorld : public btDiscreteDynamicsWorld {
public:
    IslandWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config);
    ~IslandWorld() override;

protected:
    void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
    class Batching;
    std::unique_ptr<Batching> batching_;  // kept so its group arrays keep their capacity
};

}  // namespace rw::phys
