// The engine's dynamics world against Bullet's stock one: the same scene of
// jointed bodies, stepped side by side, must end bit for bit the same.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/IslandWorld.hpp"

namespace {

// A Rig holds one complete Bullet scene, and its constructor fills it identically whichever world
// class it creates. The test builds one rig of each kind, steps them in turn with equal time steps
// and compares every body's transform and activation state at the end. Each rig has its own
// dispatcher, broadphase and solver, so nothing carries over between the two. Bodies and joints
// must be added in the same order in both, because the solver's results depend on order.
struct Rig {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world keeps raw pointers to the dispatcher, broadphase and solver, so it is declared
    // after them and destroyed before them.
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btBoxShape ground{btVector3(200, 1, 200)};
    btBoxShape brick{btVector3(0.5f, 0.25f, 0.8f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    btRigidBody* Add(float mass, btCollisionShape* shape, const btTransform& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        // The body keeps a raw pointer to its motion state. Holding each state in a unique_ptr
        // keeps that address valid while the vector grows.
        states.push_back(std::make_unique<btDefaultMotionState>(at));
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, states.back().get(), shape, inertia)));
        world->addRigidBody(bodies.back().get());
        return bodies.back().get();
    }

    // Chains of three bricks on joints, in a grid: some rest alone (and fall
    // asleep), the rows on a slant topple into their neighbours and merge islands.
    Rig(bool stock, int batch) {
        world = stock ? std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config)
                      : std::make_unique<rw::phys::IslandWorld>(&dispatcher, &broadphase, &solver, &config);
        world->getSolverInfo().m_numIterations = 10;
        world->getSolverInfo().m_minimumSolverBatchSize = batch;
        btTransform g;
        g.setIdentity();
        // Bullet boxes take half extents, so the ground is 2 m thick and its top lies at y = 0.
        g.setOrigin(btVector3(0, -1, 0));
        Add(0, &ground, g);
        for (int i = 0; i < 24; ++i) {
            // Six columns and four rows: chain 13 stands in column 1, row 2, at x = 2.2 and z = 8.
            const float x = 2.2f * static_cast<float>(i % 6), z = 4.0f * static_cast<float>(i / 6);
            btTransform at;
            at.setIdentity();
            at.setRotation(btQuaternion(btVector3(0, 0, 1), (i % 3 == 0) ? 0.6f : 0.0f));
            at.setOrigin(btVector3(x, 1.0f + 0.3f * static_cast<float>(i % 4), z));
            btRigidBody* prev = nullptr;
            for (int k = 0; k < 3; ++k) {
                btTransform t = at;
                // Bricks are 0.5 m high and 0.6 m apart, which leaves a 0.1 m gap. The offset
                // isn't rotated with the chain, so slanted chains start with their joint anchors
                // apart and the solver has to pull them together.
                t.setOrigin(at.getOrigin() + btVector3(0, 0.6f * static_cast<float>(k), 0));
                btRigidBody* b = Add(1.0f + static_cast<float>(k), &brick, t);
                if (i % 5 == 0) b->setLinearVelocity(btVector3(3, 0, 0));  // knocks into the next chain
                if (prev) {
                    btTransform fa, fb;
                    fa.setIdentity();
                    fb.setIdentity();
                    fa.setOrigin(btVector3(0, 0.3f, 0));
                    fb.setOrigin(btVector3(0, -0.3f, 0));
                    auto j = std::make_unique<btGeneric6DofSpring2Constraint>(*prev, *b, fa, fb);
                    j->setAngularLowerLimit(btVector3(-0.3f, -0.3f, -0.3f));
                    j->setAngularUpperLimit(btVector3(0.3f, 0.3f, 0.3f));
                    // The flag turns off collisions between the two linked bricks.
                    world->addConstraint(j.get(), true);
                    joints.push_back(std::move(j));
                }
                prev = b;
            }
        }
    }
    ~Rig() {
        // Members are destroyed in reverse order, joints and bodies before the world. Without this
        // removal the world would be left with dangling pointers; joints go first because they
        // refer to the bodies.
        for (auto& j : joints) world->removeConstraint(j.get());
        for (auto& b : bodies) world->removeRigidBody(b.get());
    }
};

TEST(IslandWorldTest, StepsJointedIslandsBitForBitLikeBullet) {
    // A batch size of 1 lets islands be solved one by one, while 128 makes Bullet gather small
    // islands into a shared solve. Both ways have to match.
    for (const int batch : {1, 128}) {
        Rig stock(true, batch), ours(false, batch);
        int sleeping = 0;
        for (int step = 0; step < 400; ++step) {
            // With zero substeps Bullet advances by exactly the time passed in, one step per call,
            // with no interpolation.
            stock.world->stepSimulation(0.02f, 0, 0.02f);
            ours.world->stepSimulation(0.02f, 0, 0.02f);
        }
        ASSERT_EQ(stock.bodies.size(), ours.bodies.size());
        for (size_t i = 0; i < stock.bodies.size(); ++i) {
            const btTransform& a = stock.bodies[i]->getWorldTransform();
            const btTransform& b = ours.bodies[i]->getWorldTransform();
            // Comparing bytes is stricter than comparing floats: even 0 and -0 count as different.
            EXPECT_EQ(0, std::memcmp(&a, &b, sizeof(btTransform))) << "body " << i << " batch " << batch;
            EXPECT_EQ(stock.bodies[i]->getActivationState(), ours.bodies[i]->getActivationState());
            if (stock.bodies[i]->getActivationState() == ISLAND_SLEEPING) ++sleeping;
        }
        // The scene is worth comparing: bodies moved, and some fell asleep while others were awake.
        EXPECT_GT(sleeping, 0) << batch;
        // Body 0 is the ground and each chain adds three, so body 5 is the middle brick of the
        // second chain.
        EXPECT_NE(0, std::memcmp(&stock.bodies[5]->getWorldTransform(), &stock.states[5]->m_startWorldTrans,
                                 sizeof(btTransform)));
    }
}

}  // namespace
