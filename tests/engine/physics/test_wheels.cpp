// Scenario tests of the wheel collider on a test car (a box body on four wheels).
#include <cmath>

#include "PhysicsTest.hpp"

using namespace rwtest;

// Drives a four-wheeled test car through rest, acceleration, braking, slopes, steering and faulty
// setups, and checks what the wheel colliders report. Each scenario first lets the car settle for
// some steps, then sets torque, brake or steer, steps again and reads ground hits, wheel speeds
// and body motion. Those readings come from the last step, so a changed input needs at least one
// step before it is checked. The final suite is run twice, on a box and on a triangle mesh, to
// count probes that miss the ground.
class WheelTest : public PhysicsScene {};

TEST_F(WheelTest, CarriesItsWeightAtRest) {
    Floor();
    TestCar car = TestCar::Build({0, 0.45f, 0});
    Steps(150);
    float total = 0;
    for (auto* w : car.wheels) {
        rw::WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit)) << w->name();
        EXPECT_TRUE(w->isGrounded());
        total += hit.force;
        // The car is symmetric, so each wheel should carry a quarter of the mass.
        EXPECT_NEAR(w->sprungMass(), TestCar::kMass / 4, 1.0f);
    }
    // The suspension forces together must balance the weight: 1200 × 9.81 ≈ 11.8 kN, within 2 %.
    EXPECT_NEAR(total, TestCar::kMass * 9.81f, TestCar::kMass * 9.81f * 0.02f);
    EXPECT_LT(glm::length(car.body->velocity()), 0.05f);
}

TEST_F(WheelTest, AcceleratesUnderMotorTorqueAndStopsUnderBrakes) {
    Floor();
    TestCar car = TestCar::Build({0, 0.45f, 0});
    Steps(50);
    car.Motor(800);  // 2 × 800 N·m / 0.35 m ≈ 4.6 kN on 1200 kg
    Steps(150);      // 3 s
    // 4.6 kN on 1200 kg is about 3.8 m/s², or 11.4 m/s after 3 s without losses. The upper bound
    // sits just above that and the lower one leaves room for losses.
    const float v = car.ForwardSpeed();
    EXPECT_GT(v, 8.0f);
    EXPECT_LT(v, 12.0f);
    EXPECT_GT(car.wheels[2]->rpm(), 0.0f);
    EXPECT_GT(car.root->transform().position().z, 5.0f);
    car.Motor(0);
    car.Brake(1500);
    Steps(150);
    EXPECT_NEAR(car.ForwardSpeed(), 0.0f, 0.05f);
    // The wheels must come to rest as well, neither spinning on nor being driven backwards by the
    // brake.
    for (auto* w : car.wheels) EXPECT_NEAR(w->rpm(), 0.0f, 0.5f);
}

TEST_F(WheelTest, BrakesHoldOnATenPercentSlopeForTenSeconds) {
    const glm::quat slope = glm::angleAxis(std::atan(0.1f), glm::vec3(1, 0, 0));  // downhill toward +Z
    Floor(slope);
    // The 0.45 m offset is turned with the slope, so the car starts square to the surface and all
    // four wheels meet it alike.
    TestCar car = TestCar::Build(slope * glm::vec3(0, 0.45f, 0), slope);
    car.Brake(2000);
    Steps(100);
    // Measured after 2 s, so the settling of the suspension does not count as creep.
    const glm::vec3 start = car.root->transform().position();
    // 500 steps are 10 s; staying within 2 cm means less than 2 mm of creep per second.
    Steps(500);
    EXPECT_LT(glm::length(car.root->transform().position() - start), 0.02f);
    // Without brakes the same car rolls away downhill.
    car.Brake(0);
    Steps(100);
    // Only the speed along the downhill direction counts. A 10 % slope gives close to 1 m/s², so
    // 0.3 m/s after 2 s is a modest demand.
    EXPECT_GT(glm::dot(car.body->velocity(), slope * glm::vec3(0, 0, 1)), 0.3f);
}

TEST_F(WheelTest, PositiveSteerTurnsRight) {
    Floor();
    TestCar car = TestCar::Build({0, 0.45f, 0});
    Steps(25);
    car.Motor(300);
    Steps(100);
    car.Steer(20);
    Steps(50);
    EXPECT_GT(car.body->angularVelocity().y, 0.1f);  // yaw toward +X
    EXPECT_GT(car.root->transform().position().x, 0.2f);
    // The front patches slide toward the wheels' -X while the car turns right.
    rw::WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_LT(hit.sidewaysSlip, 0.0f);
}

TEST_F(WheelTest, SlipSigns) {
    Floor();
    TestCar car = TestCar::Build({0, 0.45f, 0});
    Steps(50);
    // Wheelspin: driven tyres spin faster than the ground moves.
    car.Motor(3000);
    // 3000 N·m on a 0.35 m wheel asks for about 8.6 kN, roughly three times the 2.9 kN resting on
    // it, so the tyres break loose. Only 0.1 s passes, and the car has barely gained speed.
    Steps(5);
    rw::WheelHit hit;
    ASSERT_TRUE(car.wheels[2]->GetGroundHit(hit));
    EXPECT_GT(hit.forwardSlip, 0.25f);
    car.Motor(0);
    // Two seconds of coasting let the wheel speed fall back to the ground speed before the brakes
    // are tried.
    Steps(100);
    // Locked wheels while rolling forward: negative forward slip.
    car.Brake(20000);
    // Kept to two steps so that the wheels are read while the car is still moving.
    Steps(2);
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_LT(hit.forwardSlip, -0.25f);
    car.Brake(0);
    // Pushed sideways toward +X: the patches slide toward the wheels' +X.
    Steps(100);
    car.body->SetVelocity({2.0f, 0, 0});
    // A single step, because friction soon ends the sideways slide.
    Steps(1);
    ASSERT_TRUE(car.wheels[3]->GetGroundHit(hit));
    EXPECT_GT(hit.sidewaysSlip, 0.1f);
}

TEST_F(WheelTest, InTheAirTheHitIsEmptyAndTheWheelHangsExtended) {
    TestCar car = TestCar::Build({0, 5, 0});
    car.body->useGravity = false;
    car.wheels[0]->motorTorque = 50;
    Steps(10);
    rw::WheelHit hit;
    // A leftover value that the failed query has to clear; callers may reuse one WheelHit for
    // several wheels.
    hit.force = 123;
    EXPECT_FALSE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.force, 0.0f);
    EXPECT_EQ(hit.collider.Get(), nullptr);
    EXPECT_GT(car.wheels[0]->rpm(), 0.0f);
    glm::vec3 p;
    glm::quat q;
    car.wheels[1]->GetWorldPose(p, q);
    // With nothing underneath, the wheel hangs at the full 0.2 m of suspension travel below its
    // object.
    EXPECT_NEAR(p.y, car.wheels[1]->transform().position().y - 0.2f, 1e-4f);
}

TEST_F(WheelTest, ProbeIgnoresOwnBodyAndTriggersAndReportsTheGround) {
    rw::SceneObject* floor = Floor();
    auto mat = std::make_shared<rw::PhysicMaterial>();
    floor->GetComponent<rw::BoxCollider>()->sharedMaterial = mat;
    // Fills y = 0.3 to 0.5, above the floor's top at 0, so a probe that counted triggers could
    // stop here instead of at the floor.
    rw::SceneObject* trig = Box("Trigger", {0, 0.4f, 0}, {10, 0.2f, 10});
    trig->GetComponent<rw::BoxCollider>()->isTrigger = true;
    TestCar car = TestCar::Build({0, 0.45f, 0});
    Steps(60);
    rw::WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    ASSERT_NE(hit.collider.Get(), nullptr);
    // The material was given to the floor alone, so matching it identifies the collider that was
    // hit.
    EXPECT_EQ(hit.collider->sharedMaterial, mat);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

TEST_F(WheelTest, DisabledWheelTakesNoPart) {
    Floor();
    TestCar car = TestCar::Build({0, 0.45f, 0});
    Steps(30);
    car.wheels[0]->SetEnabled(false);
    Steps(30);
    rw::WheelHit hit;
    EXPECT_FALSE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_FALSE(car.wheels[0]->isGrounded());
}

TEST_F(WheelTest, BadSetupIsLoggedOnceAndIgnored) {
    Floor();
    rw::LogCapture log;
    // A wheel with no rigidbody to carry it.
    rw::SceneObject* lone = rw::SceneObject::Create("LoneWheel");
    lone->AddComponent<rw::WheelCollider>();
    TestCar car = TestCar::Build({0, 0.45f, 0});
    car.wheels[0]->radius = 0;
    car.wheels[1]->mass = -3;
    car.wheels[2]->motorTorque = std::nanf("");
    Steps(20);
    // Twenty steps ran, so a count of one shows that the message is not repeated every step.
    EXPECT_EQ(log.Count("LoneWheel"), 1);
    EXPECT_EQ(log.Count("Wheel_FL"), 1);
    EXPECT_EQ(log.Count("Wheel_FR"), 1);
    EXPECT_EQ(log.Count("Wheel_RL"), 1);
    EXPECT_FALSE(car.wheels[0]->isGrounded());
    // A NaN torque or a zero radius that got into the forces would spread to the body's position.
    EXPECT_TRUE(std::isfinite(car.root->transform().position().y));
    EXPECT_EQ(car.wheels[2]->motorTorque, 0.0f);
}

TEST_F(WheelTest, WheelThatGoesBadOnTheGroundLetsGoOfIt) {
    Floor();
    TestCar car = TestCar::Build({0, 0.45f, 0});
    Steps(50);
    rw::WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    car.wheels[0]->radius = 0;
    car.wheels[1]->mass = std::nanf("");
    // One step must be enough to drop the contact the wheels held a moment ago.
    Steps(1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(car.wheels[i]->isGrounded()) << car.wheels[i]->name();
        EXPECT_FALSE(car.wheels[i]->GetGroundHit(hit)) << car.wheels[i]->name();
        EXPECT_EQ(hit.collider.Get(), nullptr);
    }
    EXPECT_TRUE(car.wheels[2]->isGrounded());
}

// Thousands of probes from random poses of a kinematic test car: every wheel
// whose ray reaches the ground must find it, on a large box (the test track's
// ground is 400 m x 1400 m) and on a triangle-mesh ground whose grid lines
// some of the probes hit exactly.
class WheelProbeCoverage : public WheelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WheelProbeCoverage, EveryProbeThatReachesTheGroundFindsIt) {
    const bool mesh = GetParam();
    constexpr float kHalf = 200.0f;  // m
    if (mesh) {
        // 40 cells of 10 m cover 400 m, which matches 2 × kHalf.
        constexpr int kCells = 40;  // 10 m squares
        std::vector<glm::vec3> verts;
        std::vector<uint32_t> tris;
        for (int z = 0; z <= kCells; ++z)
            for (int x = 0; x <= kCells; ++x) verts.push_back({-kHalf + 10.0f * x, 0.0f, -kHalf + 10.0f * z});
        for (int z = 0; z < kCells; ++z)
            for (int x = 0; x < kCells; ++x) {
                // Each row holds 41 vertices, so c lies one row further along Z than a. The first
                // cell uses a = 0, b = 1, c = 41 and d = 42.
                const uint32_t a = static_cast<uint32_t>(z * (kCells + 1) + x), b = a + 1, c = a + kCells + 1,
                               d = c + 1;
                // Both triangles are wound so that their normals point up: (c - a) × (b - a) is
                // (0, 0, 10) × (10, 0, 0), along +Y.
                tris.insert(tris.end(), {a, c, b, b, c, d});
            }
        rw::SceneObject* g = rw::SceneObject::Create("MeshGround");
        g->AddComponent<rw::MeshCollider>()->SetMesh(std::move(verts), std::move(tris));
    } else {
        // Centred half its height down, so its top is at y = 0 like the mesh.
        Box("Ground", {0, -0.5f, 0}, {400, 1, 1400});
    }
    TestCar car = TestCar::Build({0, 1, 0});
    // Kinematic, so the car stays in the pose it is given and does not fall or bounce between
    // probes.
    car.body->isKinematic = true;
    Steps(1);

    uint32_t seed = mesh ? 7u : 3u;
    // A small generator with a fixed start, so a rerun of the same build meets the same poses. The
    // seed wraps at 32 bits; its upper 24 bits divided by 2^24 give a fraction from 0 to just
    // under 1, which a float holds exactly.
    auto uniform = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    constexpr int kPoses = 1500;
    int probes = 0, missed = 0;
    for (int i = 0; i < kPoses; ++i) {
        const glm::quat rot = glm::angleAxis(uniform(0, 6.2831853f), glm::vec3(0, 1, 0)) *
                              glm::angleAxis(glm::radians(uniform(-5, 5)), glm::vec3(1, 0, 0)) *
                              glm::angleAxis(glm::radians(uniform(-5, 5)), glm::vec3(0, 0, 1));
        // Wheel tops between 3 cm and 50 cm above the ground: the 0.55 m rays all reach it.
        float lo = 1e9f, hi = -1e9f;
        for (auto* w : car.wheels) {
            // Height of the wheel relative to the root once tilted. This treats the wheel's local
            // position as its offset from the root.
            const float y = (rot * w->transform().localPosition()).y;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
        // With wheel offsets from -0.2 to 0.1, y is drawn from 0.23 to 0.4, so the lowest wheel
        // stays at least 3 cm up and the highest at most 50 cm. The 5 m margin keeps the car away
        // from the edge of the ground.
        glm::vec3 at(uniform(-kHalf + 5, kHalf - 5), uniform(0.03f - lo, 0.5f - hi), uniform(-kHalf + 5, kHalf - 5));
        if (i % 4 == 0) at.x = 10.0f * std::round(at.x / 10.0f);  // on a grid line of the mesh
        car.root->transform().SetPositionAndRotation(at, rot);
        // Probing happens during a step, so each new pose needs one before its hits can be read.
        Steps(1);
        for (auto* w : car.wheels) {
            rw::WheelHit hit;
            ++probes;
            if (!w->GetGroundHit(hit)) {
                ++missed;
                continue;
            }
            EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
            EXPECT_GT(hit.normal.y, 0.999f);
        }
    }
    // Guards the result below: zero misses would mean little if fewer wheels had been probed.
    EXPECT_EQ(probes, 4 * kPoses);
    EXPECT_EQ(missed, 0) << "of " << probes << " probes";
}

// Runs the suite with false for the box and true for the mesh, and puts that word into the test
// name.
INSTANTIATE_TEST_SUITE_P(Grounds, WheelProbeCoverage, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Mesh" : "Box"; });
