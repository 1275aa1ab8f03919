// The navigation mesh from static colliders, path planning and the planning-only agent.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/nav/Navigation.hpp"
#include "engine/physics/Physics.hpp"

namespace {

// Boxes with colliders stand in for a level, and the tests ask the navigation mesh built from them
// for paths and check the corners that come back. The fixture gives each of its tests a fresh
// headless engine with a physics world and a navigation system, plus the same floor and block.
// Tests that add more boxes mark the navigation system dirty before asking for the mesh. The last
// test uses neither fixture nor engine and feeds geometry straight to a mesh.
rw::SceneObject* Box(const char* name, glm::vec3 pos, glm::vec3 size, float yaw = 0) {
    rw::SceneObject* o = rw::SceneObject::Create(name);
    o->transform().SetPosition(pos);
    o->transform().SetEulerAngles({0, yaw, 0});
    o->AddComponent<rw::BoxCollider>()->size = size;
    return o;
}

class NavTest : public ::testing::Test {
protected:
    void SetUp() override {
        rw::Log::SetQuiet(true);
        engine = std::make_unique<rw::Engine>(rw::EngineConfig{.headless = true, .frameLength = 0.02f});
        engine->AddSubsystem(std::make_unique<rw::PhysicsWorld>());
        engine->AddSubsystem(std::make_unique<rw::NavigationSystem>());
        // A borrowed pointer: the engine owns the system, so nav must not be used once TearDown
        // has reset the engine.
        nav = rw::NavigationSystem::Current();
        // A 120 m square floor with a 20 m block in the middle.
        Box("Floor", {0, -0.5f, 0}, {120, 1, 120});
        // The floor's top is at -0.5 + 0.5 = 0 and the block's underside at 3 - 3 = 0, so the
        // block stands on the floor and covers -10 to 10 in x and z.
        Box("Block", {0, 3, 0}, {20, 6, 20});
    }
    void TearDown() override {
        engine.reset();
        rw::Log::SetQuiet(false);
    }
    std::unique_ptr<rw::Engine> engine;
    rw::NavigationSystem* nav = nullptr;
};

TEST_F(NavTest, PathsGoStraightInTheOpenAndAroundBlocks) {
    rw::NavMesh* mesh = nav->Mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(mesh->stats().tiles, 0);
    EXPECT_GT(mesh->stats().bytes, 0u);

    std::vector<glm::vec3> c;
    ASSERT_TRUE(mesh->FindPath({-40, 0, -40}, {-40, 0, 40}, c));
    // Two corners mean just start and end, a single straight segment.
    EXPECT_EQ(c.size(), 2u);
    EXPECT_NEAR(c.front().x, -40, 0.5f);
    EXPECT_NEAR(c.back().z, 40, 0.5f);

    // Through the block: the path bends round it, keeping the agent's radius from its faces.
    ASSERT_TRUE(mesh->FindPath({-30, 0, 0}, {30, 0, 0}, c));
    ASSERT_GE(c.size(), 3u);
    // A corner fails only when both coordinates are inside 10.9, so (-11, 3) passes beside the
    // block. The corners are checked, not the segments between them.
    for (const glm::vec3& p : c) EXPECT_FALSE(std::abs(p.x) < 10.9f && std::abs(p.z) < 10.9f) << p.x << "," << p.z;

    // The block's interior is not walkable ground: the nearest ground to its centre lies outside it.
    glm::vec3 on;
    if (mesh->SamplePosition({0, 0, 0}, {1, 1, 1}, on)) {
        EXPECT_TRUE(std::abs(on.x) > 10.5f || std::abs(on.z) > 10.5f);
    }
    // A point far off the floor has no path.
    EXPECT_FALSE(mesh->FindPath({500, 0, 500}, {0, 0, 30}, c));
    // The vector still holds the corners of the path round the block, so this shows that a failed
    // search clears its output.
    EXPECT_TRUE(c.empty());
}

TEST_F(NavTest, DynamicBodiesAndTriggersAreNoObstacles) {
    // The car covers x from -22 to -18 and z from 0 to 40, right across the path at z = 20. As an
    // obstacle it would force extra corners.
    rw::SceneObject* car = Box("Car", {-20, 1, 20}, {4, 2, 40});
    car->AddComponent<rw::Rigidbody>();
    Box("Zone", {20, 1, -20}, {4, 2, 40})->GetComponent<rw::BoxCollider>()->isTrigger = true;
    nav->MarkDirty();
    std::vector<glm::vec3> c;
    ASSERT_TRUE(nav->Mesh()->FindPath({-30, 0, 20}, {-10, 0, 20}, c));
    EXPECT_EQ(c.size(), 2u);
    ASSERT_TRUE(nav->Mesh()->FindPath({30, 0, -20}, {10, 0, -20}, c));
    EXPECT_EQ(c.size(), 2u);
}

TEST_F(NavTest, AgentPlansFromItsSimulatedPositionAndNeverMovesItsObject) {
    rw::SceneObject* o = rw::SceneObject::Create("Agent");
    o->transform().SetPosition({-30, 0, -30});
    auto* agent = o->AddComponent<rw::NavMeshAgent>();
    EXPECT_FALSE(agent->hasPath());
    ASSERT_TRUE(agent->SetDestination({30, 0, 30}));
    ASSERT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->corners().front().x, -30, 0.5f);
    // The destination stays set and the path is planned again from the new position. From (-30,
    // 30) to (30, 30) the line passes 20 m clear of the block, hence two corners.
    agent->SetNextPosition({-30, 0, 30});
    ASSERT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->corners().front().z, 30, 0.5f);
    EXPECT_EQ(agent->corners().size(), 2u);
    engine->RunFrames(5);
    // Compared exactly, without tolerance: the agent must not write to the transform at all, even
    // while frames run.
    EXPECT_EQ(o->transform().position(), glm::vec3(-30, 0, -30));
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
}

TEST(NavMesh, NothingToStandOnBuildsNoMesh) {
    rw::Log::SetQuiet(true);
    rw::NavMesh mesh;
    EXPECT_FALSE(mesh.Build(rw::NavGeometry{}, rw::NavBuildSettings{}));
    EXPECT_FALSE(mesh.valid());
    std::vector<glm::vec3> c;
    EXPECT_FALSE(mesh.FindPath({0, 0, 0}, {1, 0, 1}, c));
    // Settings out of range fall back to the defaults rather than dividing by zero.
    rw::NavGeometry g;
    g.AddSolid({glm::vec2(-10, -10), glm::vec2(10, -10), glm::vec2(10, 10), glm::vec2(-10, 10)}, -1, 0);
    rw::NavBuildSettings bad;
    bad.cellSize = 0;
    bad.tileSize = -5;
    // This is the mesh whose first Build failed, so a failure must leave it fit for another
    // attempt.
    EXPECT_TRUE(mesh.Build(g, bad));
    EXPECT_FLOAT_EQ(mesh.settings().cellSize, rw::NavBuildSettings{}.cellSize);
    rw::Log::SetQuiet(false);
}

}  // namespace
