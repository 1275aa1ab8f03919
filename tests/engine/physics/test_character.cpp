// The character controller.
#include "PhysicsTest.hpp"

using namespace rwtest;

// A controller is walked into box obstacles by many short Move calls, and its position, grounded
// state and collision flags are read back. Move acts at once, so the loops need no engine steps
// between calls. Each move also has a small downward part, which keeps the controller on the
// ground and lets it follow a drop.
class CharacterTest : public PhysicsScene {};

TEST_F(CharacterTest, ClimbsALowStepStopsAtAWallAndReportsGrounded) {
    Floor();
    Box("Step", {0, 0.1f, 3}, {4, 0.2f, 2});  // 0.2 m, below the step offset
    Box("Wall", {0, 1.5f, 6}, {4, 3, 0.5f});
    rw::SceneObject* who = rw::SceneObject::Create("Walker");
    who->transform().SetPosition({0, 0.02f, 0});
    auto* cc = who->AddComponent<rw::CharacterController>();
    cc->radius = 0.4f;
    cc->height = 1.8f;
    cc->center = {0, 0.9f, 0};
    cc->stepOffset = 0.3f;
    Steps(1);
    cc->Move({0, -0.1f, 0});
    EXPECT_TRUE(cc->isGrounded());
    for (int i = 0; i < 30; ++i) cc->Move({0, -0.05f, 0.1f});
    EXPECT_TRUE(cc->isGrounded());
    // 30 moves of 0.1 m end at z = 3, the middle of the step, so climbing cost no forward
    // distance.
    EXPECT_NEAR(who->transform().position().z, 3.0f, 0.01f);
    EXPECT_NEAR(who->transform().position().y, 0.2f, 0.03f);  // on top of the step
    for (int i = 0; i < 40; ++i) cc->Move({0, -0.05f, 0.1f});
    const glm::vec3 p = who->transform().position();
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(p.y, 0.0f, 0.03f);                // down again behind it
    // Another 40 moves would reach z = 7. The wall's face is at 5.75, and the radius of 0.4 stops
    // the centre near 5.35.
    EXPECT_LT(p.z, 6.0f - 0.25f - 0.4f + 0.01f);  // stopped at the wall
    EXPECT_GT(p.z, 5.2f);
    EXPECT_TRUE(cc->collisionFlags() & rw::CollisionSides);
}

TEST_F(CharacterTest, AStepAboveTheOffsetBlocksAndNothingIsPushed) {
    Floor();
    Box("Kerb", {0, 0.25f, 3}, {4, 0.5f, 2});
    rw::SceneObject* crate = Box("Crate", {3, 0.5f, 1.6f}, {1, 1, 1}, 5);
    rw::SceneObject* who = rw::SceneObject::Create("Walker");
    auto* cc = who->AddComponent<rw::CharacterController>();
    cc->radius = 0.4f;
    cc->height = 1.8f;
    cc->center = {0, 0.9f, 0};
    Steps(20);
    for (int i = 0; i < 40; ++i) cc->Move({0, -0.05f, 0.1f});
    // The kerb is 0.5 m high and stepOffset keeps its default here. Its face at z = 2 holds the
    // centre near 1.6.
    EXPECT_LT(who->transform().position().z, 2.0f - 0.4f + 0.01f);
    EXPECT_NEAR(who->transform().position().y, 0.0f, 0.03f);
    for (int i = 0; i < 40; ++i) cc->Move({0.1f, -0.05f, 0});
    Steps(10);
    EXPECT_NEAR(crate->transform().position().x, 3.0f, 1e-3f);
    // The crate's near face is at x = 2.5, so the centre stops near 2.1 although the moves add up
    // to 4 m.
    EXPECT_LT(who->transform().position().x, 3.0f - 0.5f - 0.4f + 0.01f);
}
