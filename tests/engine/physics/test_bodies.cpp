// Rigid bodies: falling and resting, force modes, drag, compounds, teleports, bad input.
#include <cmath>

#include "PhysicsTest.hpp"

using namespace rwtest;

// Each test drops or pushes a few box bodies, runs a counted number of steps and compares the
// result with a value worked out by hand. Where exact velocities matter, gravity and the relevant
// drag are switched off so that a single effect remains. Some checks run straight after a call
// with no step between, which pins down what must take effect at once. The last test uses the base
// fixture directly and loads terrain data from JSON instead of moving bodies.
class BodyTest : public PhysicsScene {};

TEST_F(BodyTest, FallsAndComesToRest) {
    Floor();
    rw::SceneObject* box = Box("Crate", {0, 3, 0}, {1, 1, 1}, 10);
    auto* rb = box->GetComponent<rw::Rigidbody>();
    Steps(10);
    // Ten steps are 0.2 s of fall, so the speed is close to 9.81 * 0.2 = 1.96 m/s, well past the
    // limit.
    EXPECT_LT(rb->velocity().y, -1.0f);
    EXPECT_LT(box->transform().position().y, 3.0f);
    Steps(200);
    // The floor's top is at y = 0, so a 1 m cube rests with its centre at 0.5.
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(rb->velocity()), 0.01f);
    Steps(150);
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(BodyTest, ForceModesOverOneStep) {
    // A 2 kg body without gravity; each mode applied once before a 0.02 s step.
    struct Case {
        rw::ForceMode mode;
        // Force divides by mass and scales with the step: 10 / 2 * 0.02 = 0.1 m/s. Acceleration
        // leaves out the mass (0.2), Impulse leaves out the step (5), and VelocityChange leaves
        // out both (10).
        float expectedDv;
    } cases[] = {
        {rw::ForceMode::Force, 10.0f / 2 * 0.02f},
        {rw::ForceMode::Acceleration, 10.0f * 0.02f},
        {rw::ForceMode::Impulse, 10.0f / 2},
        {rw::ForceMode::VelocityChange, 10.0f},
    };
    for (const auto& c : cases) {
        rw::SceneObject* o = Box("Body", {0, 10, 0}, {1, 1, 1}, 2);
        auto* rb = o->GetComponent<rw::Rigidbody>();
        rb->useGravity = false;
        rb->angularDrag = 0;
        Steps(1);
        rb->AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-4f) << static_cast<int>(c.mode);
        // The next case spawns at the same spot, so the old body has to go first; two overlapping
        // boxes would push each other apart and spoil the measured velocity.
        rw::Object::Destroy(o);
        Steps(1);
    }
}

TEST_F(BodyTest, DragFormulaAndTorqueAtAPoint) {
    rw::SceneObject* o = Box("Body", {0, 10, 0}, {1, 1, 1}, 1);
    auto* rb = o->GetComponent<rw::Rigidbody>();
    rb->useGravity = false;
    rb->drag = 2.0f;
    Steps(1);
    rb->SetVelocity({10, 0, 0});
    Steps(1);
    // 10 / 1.04 is about 9.615. The other common form, 10 * (1 - 0.04) = 9.6, falls outside the
    // tolerance, so the test tells the two apart.
    EXPECT_NEAR(rb->velocity().x, 10.0f / (1 + 2.0f * 0.02f), 1e-4f);
    // An impulse off the centre spins the body about the expected axis.
    rb->drag = 0;
    rb->angularDrag = 0;
    rb->SetVelocity({0, 0, 0});
    rb->AddForceAtPosition({0, 0, 1}, o->transform().position() + glm::vec3(0.5f, 0, 0), rw::ForceMode::Impulse);
    // The impulse shows in the velocity without a step. The lever arm (0.5, 0, 0) crossed with the
    // push (0, 0, 1) gives a torque of (0, -0.5, 0).
    EXPECT_LT(rb->angularVelocity().y, 0.0f);  // +Z pushed at +X turns toward -X: negative yaw
    // At the centre the spin adds nothing, which leaves impulse over mass: 1 / 1 = 1 m/s.
    EXPECT_NEAR(rb->GetPointVelocity(o->transform().position()).z, 1.0f, 1e-4f);
}

TEST_F(BodyTest, ChildCollidersFormOneCompoundThatStopsAtANestedBody) {
    Floor();
    rw::SceneObject* car = Box("Car", {0, 2, 0}, {2, 0.5f, 4}, 100);
    rw::SceneObject* roof = rw::SceneObject::Create("Roof", &car->transform());
    roof->transform().SetLocalPosition({0, 1, 0});
    roof->AddComponent<rw::BoxCollider>()->size = {1, 0.2f, 1};
    rw::SceneObject* door = Box("Door", {1.2f, 2, 0}, {0.1f, 0.5f, 1}, 5);
    door->transform().SetParent(&car->transform());
    Steps(1);
    // A collider belongs to the nearest body at or above it in the hierarchy. Roof has none of its
    // own and joins the car; Door has one, so it stays separate although it is a child of the car.
    EXPECT_EQ(roof->GetComponent<rw::BoxCollider>()->attachedRigidbody(), car->GetComponent<rw::Rigidbody>());
    EXPECT_EQ(door->GetComponent<rw::BoxCollider>()->attachedRigidbody(), door->GetComponent<rw::Rigidbody>());
    // The roof rides on the car body: a ray from above hits it at its own height.
    rw::RaycastHit hit;
    ASSERT_TRUE(rw::Physics::Raycast(car->transform().position() + glm::vec3(0, 5, 0), {0, -1, 0}, hit));
    // The roof's top lies 1.1 m above the car's centre and the car's own box ends at 0.25 m, so
    // the downward ray meets the roof first.
    EXPECT_EQ(hit.collider.Get(), roof->GetComponent<rw::BoxCollider>());
    // Moving the roof rebuilds the compound.
    const int before = physics->stats().compoundRebuilds;
    roof->transform().SetLocalPosition({0, 2, 0});
    Steps(1);
    EXPECT_GT(physics->stats().compoundRebuilds, before);
    ASSERT_TRUE(rw::Physics::Raycast(car->transform().position() + glm::vec3(0, 5, 0), {0, -1, 0}, hit));
    // The roof's centre is now 2 m up and its half height is 0.1 m, hence 2.1.
    EXPECT_NEAR(hit.point.y, car->transform().position().y + 2.1f, 0.02f);
}

TEST_F(BodyTest, TeleportSyncsAtOnceAndKinematicBodiesFollowTheirTransform) {
    rw::SceneObject* o = Box("Body", {0, 10, 0}, {1, 1, 1}, 1);
    auto* rb = o->GetComponent<rw::Rigidbody>();
    Steps(5);
    o->transform().SetPosition({50, 1, 0});
    // Hands the moved transform to the physics world without a step, so the queries below already
    // see the new place.
    rw::Physics::SyncTransforms();
    EXPECT_TRUE(rw::Physics::CheckSphere({50, 1, 0}, 0.1f));
    // After five steps the box had fallen only about 5 cm, so this sphere would hit it if a copy
    // had stayed behind.
    EXPECT_FALSE(rw::Physics::CheckSphere({0, 9.9f, 0}, 0.1f));
    rb->isKinematic = true;
    Steps(1);
    rb->MovePosition({51, 1, 0});
    Steps(1);
    // The move is carried out by the step after the call. Height stays at 1 because gravity
    // doesn't act on a kinematic body.
    EXPECT_NEAR(o->transform().position().x, 51.0f, 1e-4f);
    EXPECT_NEAR(o->transform().position().y, 1.0f, 1e-4f);
}

TEST_F(BodyTest, NonFiniteInputIsLoggedOnceAndIgnored) {
    rw::LogCapture log;
    rw::SceneObject* o = Box("Crate", {0, 10, 0}, {1, 1, 1}, 1);
    auto* rb = o->GetComponent<rw::Rigidbody>();
    Steps(1);
    const float nan = std::nanf("");
    rb->AddForce({nan, 0, 0});
    // The repeat must add no second message. ResetOnce in SetUp matters here too: a message used
    // up by an earlier test would make the count 0.
    rb->AddForce({nan, 0, 0});
    rb->SetVelocity({0, INFINITY, 0});
    rb->AddTorque({0, nan, 0}, rw::ForceMode::Impulse);
    Steps(2);
    EXPECT_EQ(log.Count("Crate: non-finite force"), 1);
    EXPECT_EQ(log.Count("Crate: non-finite velocity"), 1);
    // One accepted NaN would spread from velocity to position within a step, which is why steps
    // run before these checks.
    EXPECT_TRUE(std::isfinite(o->transform().position().x));
    EXPECT_TRUE(std::isfinite(rb->velocity().y));
}

TEST_F(PhysicsScene, TerrainSizesThatWouldAskForGigabytesAreRefused) {
    struct Case {
        const char* keys;
        const char* warning;
    };
    // Sizes multiply, so a plain-looking number grows fast: a resolution of 100000 means 10^10
    // heights, and the three alphamap keys together ask for 10^27 values, more than 64 bits can
    // count. The last case is just one above its limit.
    const Case cases[] = {
        {R"("heightmapResolution": 100000)", "key 'heightmapResolution': expected an integer from 2 to 4097"},
        {R"("heightmapResolution": 2147483647)", "key 'heightmapResolution': expected an integer from 2 to 4097"},
        {R"("alphamapWidth": 1000000000, "alphamapHeight": 1000000000, "alphamapLayers": 1000000000)",
         "key 'alphamapWidth': expected an integer from 0 to 4096"},
        {R"("alphamapLayers": 33)", "key 'alphamapLayers': expected an integer from 0 to 32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        rw::LogCapture log;
        auto terrain = std::dynamic_pointer_cast<rw::TerrainData>(
            rw::Assets::AddFromJson("huge_terrain", std::string(R"({"type": "TerrainData", )") + c.keys + "}"));
        ASSERT_TRUE(terrain);
        EXPECT_TRUE(log.Contains(c.warning, rw::LogLevel::Warning));
        // A refused key doesn't fail the asset. It loads with a resolution of 2, which makes 2 * 2
        // = 4 heights.
        EXPECT_EQ(terrain->heightmapResolution, 2);
        EXPECT_EQ(terrain->heights.size(), 4u);
        EXPECT_EQ(terrain->alphamaps.size(), 0u);
    }
}
