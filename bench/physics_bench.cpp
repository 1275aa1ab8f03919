// Cars on a triangle-mesh ground at 50 Hz: our wheel collider against Bullet's
// own raycast vehicle, 1 / 10 / 100 cars. The "car_step" counter is the time
// per car per physics step (the whole world step divided by the car count).
// Target: 100 of our cars under 2.5 ms per step, at most 3x the raycast vehicle per car.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"

namespace {

// Runs the same driving scene through two vehicle simulations and reports the time per car and
// step for each. GroundMesh and CarSpot feed both benchmarks, so terrain and starting positions
// are identical. Each benchmark builds its world, runs 50 untimed steps, then times one step of
// kStep per iteration. Car dimensions, mass, steering and drive are written out separately in the
// two functions, so a change to one needs its counterpart in the other.
constexpr float kStep = 0.02f;
constexpr float kGround = 500.0f;  // m
constexpr int kCells = 200;        // per side
constexpr float kSpacing = 40.0f;  // m between cars

// A gently rolling grid of triangles.
void GroundMesh(std::vector<glm::vec3>& v, std::vector<uint32_t>& idx) {
    // 500 / 200 gives cells of 2.5 m.
    const float cell = kGround / kCells;
    // Inclusive bounds, because a row of 200 cells needs 201 vertices; the grid has 201 * 201 =
    // 40401.
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x) {
            const float px = -kGround / 2 + x * cell, pz = -kGround / 2 + z * cell;
            v.emplace_back(px, 0.15f * std::sin(px * 0.1f) * std::cos(pz * 0.13f), pz);
        }
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
            // Vertices are stored row by row along x, so the next row starts kCells + 1 later: for
            // x = 0, z = 1 the corners are 201, 202, 402 and 403. The order a, c, b winds both
            // triangles so that their right-handed normals point up.
            const uint32_t a = z * (kCells + 1) + x, b = a + 1, c = a + (kCells + 1), d = c + 1;
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
}

glm::vec3 CarSpot(int i, int n) {
    // Smallest square that holds n cars. For n = 10 the side is 4, so car 5 lands at column 1, row
    // 1, which is x = z = (1 - 2) * 40 = -40. With 100 cars the spots run from -200 to 160, inside
    // the ground's ±250.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    return {(i % side - side / 2) * kSpacing, 0.6f, (i / side - side / 2) * kSpacing};
}

void OurCars(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    rw::Log::SetQuiet(true);
    // Frame length and physics step are equal, so each Frame() advances the physics by one step,
    // like one stepSimulation call below.
    rw::Engine engine(rw::EngineConfig{.headless = true, .frameLength = kStep, .fixedDeltaTime = kStep});
    engine.AddSubsystem(std::make_unique<rw::PhysicsWorld>());
    rw::SceneObject* ground = rw::SceneObject::Create("Ground");
    std::vector<glm::vec3> v;
    std::vector<uint32_t> idx;
    GroundMesh(v, idx);
    ground->AddComponent<rw::MeshCollider>()->SetMesh(std::move(v), std::move(idx));
    std::vector<rw::WheelCollider*> wheels;
    for (int i = 0; i < n; ++i) {
        rw::SceneObject* root = rw::SceneObject::Create("Car");
        root->transform().SetPosition(CarSpot(i, n));
        auto* rb = root->AddComponent<rw::Rigidbody>();
        rb->mass = 1200;
        auto* box = root->AddComponent<rw::BoxCollider>();
        box->size = {1.8f, 0.6f, 4.2f};
        box->center = {0, 0.45f, 0};
        // Front wheels come first: k < 2 steers and the rear pair drives, here and in the Bullet
        // version.
        const glm::vec3 at[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
        for (int k = 0; k < 4; ++k) {
            rw::SceneObject* w = rw::SceneObject::Create("Wheel", &root->transform());
            w->transform().SetLocalPosition(at[k]);
            auto* wc = w->AddComponent<rw::WheelCollider>();
            wc->radius = 0.35f;
            wc->mass = 48;
            wc->suspensionDistance = 0.2f;
            wc->suspensionSpring = {50000, 3500, 0.5f};
            wc->sidewaysFriction = {0.35f, 1, 0.5f, 0.75f, 1};
            // Called once per car, through its first wheel.
            if (k == 0) wc->ConfigureVehicleSubsteps(1000, 10, 8);  // the game's set-up
            if (k < 2) wc->steerAngle = 8;
            else wc->motorTorque = 250;
            wheels.push_back(wc);
        }
    }
    engine.RunFrames(50);  // settle and get going
    for (auto _ : state) engine.Frame();
    // An inverted rate gives seconds per car step: 100 cars at 2 ms per world step show as 20 µs.
    state.counters["car_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Averaged over all 4 * n wheels after the timed loop, as a check that the cars are really
    // rolling.
    float rpm = 0;
    for (auto* w : wheels) rpm += w->rpm();
    state.counters["mean_rpm"] = rpm / static_cast<float>(wheels.size());
}

void BulletRaycastVehicles(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world keeps pointers to these four objects, so they are declared before it and destroyed
    // after it.
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));

    std::vector<glm::vec3> v;
    std::vector<uint32_t> idx;
    GroundMesh(v, idx);
    std::vector<btVector3> verts;
    for (auto& p : v) verts.emplace_back(p.x, p.y, p.z);
    std::vector<int> tris(idx.begin(), idx.end());
    // Bullet reads the indices and vertices in place, so tris and verts must outlive the shape and
    // must not be resized. The vertex stride is sizeof(btVector3) because that type carries a
    // fourth, padding float.
    btTriangleIndexVertexArray mesh(static_cast<int>(tris.size() / 3), tris.data(), 3 * sizeof(int),
                                    static_cast<int>(verts.size()), &verts[0][0], sizeof(btVector3));
    btBvhTriangleMeshShape groundShape(&mesh, true);
    // Zero mass makes the body static.
    btRigidBody groundBody(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
    world.addRigidBody(&groundBody);

    btCompoundShape chassisShape;
    // Bullet takes half extents, so this is the 1.8 x 0.6 x 4.2 box of the other benchmark; the
    // compound shape exists to raise it by 0.45 above the body origin.
    btBoxShape box(btVector3(0.9f, 0.3f, 2.1f));
    btTransform off;
    off.setIdentity();
    off.setOrigin(btVector3(0, 0.45f, 0));
    chassisShape.addChildShape(off, &box);
    btVector3 inertia;
    chassisShape.calculateLocalInertia(1200, inertia);
    btDefaultVehicleRaycaster raycaster(&world);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 50000.0f / 1200.0f * 4;
    tuning.m_suspensionDamping = 2.3f;
    tuning.m_suspensionCompression = 4.4f;
    tuning.m_frictionSlip = 1.0f;
    // In centimetres: the same 0.2 m travel as suspensionDistance above.
    tuning.m_maxSuspensionTravelCm = 20;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    for (int i = 0; i < n; ++i) {
        const glm::vec3 p = CarSpot(i, n);
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(p.x, p.y, p.z));
        btRigidBody::btRigidBodyConstructionInfo ci(1200, nullptr, &chassisShape, inertia);
        // With no motion state, the body takes its starting pose from this field.
        ci.m_startWorldTransform = t;
        auto body = std::make_unique<btRigidBody>(ci);
        // Keeps Bullet from putting a slow car to sleep, which would drop its cost from the
        // measurement.
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        auto veh = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
        // Axis indices for right, up and forward: x, y and z.
        veh->setCoordinateSystem(0, 1, 2);
        const btVector3 at[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
        for (int k = 0; k < 4; ++k)
            veh->addWheel(at[k], btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.2f, 0.35f, tuning, k < 2);
        for (int k = 0; k < 4; ++k) {
            // Steering is in radians, 0.14 being about 8 degrees. Drive is a force rather than a
            // torque: 250 / 0.35 is about 714 N, rounded here to 700.
            if (k < 2) veh->setSteeringValue(0.14f, k);
            else veh->applyEngineForce(700, k);
        }
        // Registers the vehicle for updating within stepSimulation.
        world.addAction(veh.get());
        bodies.push_back(std::move(body));
        vehicles.push_back(std::move(veh));
    }
    // Zero substeps selects Bullet's variable-step mode, which performs exactly one step of the
    // length passed in, with no accumulation or interpolation.
    for (int i = 0; i < 50; ++i) world.stepSimulation(kStep, 0, kStep);
    for (auto _ : state) world.stepSimulation(kStep, 0, kStep);
    state.counters["car_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The world holds raw pointers and, being declared earlier, is destroyed after the vehicles
    // and bodies. Everything must be taken out first, or its destructor would touch freed objects.
    for (auto& veh : vehicles) world.removeAction(veh.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeRigidBody(&groundBody);
}

}  // namespace

BENCHMARK(OurCars)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BulletRaycastVehicles)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
