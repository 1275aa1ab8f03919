// The hatchback on the test track under scripted inputs.
#include "tests/vehicle/drivetrain/DrivetrainTrack.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"

namespace {

using DrivetrainScenario = DrivetrainTrack;

// Drives whole cars with scripted inputs and checks what a driver would notice: acceleration,
// shifting, braking distance, cornering and grip on each ground. A test loads the track, installs
// a function that returns throttle, brake, steering and handbrake for the current time, and then
// runs frames while it watches the car. The limits are ranges rather than exact values, except
// where repeatability is tested. Tests that compare several runs stop and start the engine world
// in between, so that no state carries over.
DriveInput FullThrottle(float, ZEVO_CarController&) { return {1, 0, 0, 0}; }

TEST_F(DrivetrainScenario, TrackLoadsWithTheCarAssembled) {
    LoadTrack();
    ASSERT_NE(Eng(), nullptr);
    ASSERT_NE(Clu(), nullptr);
    ASSERT_NE(Box(), nullptr);
    ASSERT_NE(Front(), nullptr);
    ASSERT_NE(Rear(), nullptr);
    EXPECT_NE(Front(), Rear());
    EXPECT_EQ(car->ActiveDifferentials(), 1);
    // The listeners are the authored chain engine -> clutch -> gearbox -> differential.
    ASSERT_EQ(Eng()->outputEvent.listeners.size(), 1u);
    EXPECT_EQ(Eng()->outputEvent.listeners[0].target.Get(), Clu());
    EXPECT_EQ(Clu()->outputEvent.listeners[0].target.Get(), Box());
    EXPECT_EQ(Box()->outputEvent.listeners[0].target.Get(), Diff());
    // The final drive follows from the authored top speed: 225 km/h at 6500 rpm in top gear.
    const float circumference = 2.0f * rw::Mathf::PI * 0.31f;
    // The wheel radius is 0.31 m and the top gear 0.76. The circumference of about 1.948 m times
    // 6500 / 0.76 = 8553 turns a minute, times 0.06 to get from m/min to km/h, gives about 999.5;
    // divided by 225 that is a final drive of about 4.44.
    EXPECT_NEAR(Diff()->finalDriveRatio, circumference * (6500.0f / 0.76f) * 0.06f / 225.0f, 1e-3);
    RunSeconds(1.0f);
    EXPECT_TRUE(car->IsGrounded());
    EXPECT_NEAR(car->transform().position().y, 0.0f, 0.08f) << "ride height";
    // Counts errors from loading as well as from the second of running.
    EXPECT_EQ(log.Count(rw::LogLevel::Error), 0);
}

TEST_F(DrivetrainScenario, FullThrottleShiftsUpWithoutHuntingAndReaches100) {
    LoadTrack();
    Drive(FullThrottle);
    int lastGear = 0, upShifts = 0;
    float t100 = -1;
    bool downShift = false;
    const float t0 = rw::Time::time();
    while (rw::Time::time() - t0 < 30.0f) {
        // Frames are run one by one so that the gear is compared after each of them; a brief shift
        // down and up again would not show in the end state.
        engine->Frame();
        const int g = Box()->currentGear;
        if (g < lastGear) downShift = true;
        if (g > lastGear) ++upShifts;
        lastGear = g;
        // The -1 means not reached yet, so only the first crossing is recorded. If the car never
        // gets there, the -1 fails the lower bound below.
        if (t100 < 0 && car->speed >= 100.0f) t100 = rw::Time::time() - t0;
    }
    EXPECT_FALSE(downShift);
    EXPECT_GE(upShifts, 3);
    EXPECT_GT(t100, 5.0f);
    EXPECT_LT(t100, 14.0f);
    EXPECT_LE(car->engineRPM, 6600.0f);
    EXPECT_LT(std::fabs(Heading()), 3.0f) << "runs straight";
}

TEST_F(DrivetrainScenario, FullBrakingFrom100Stops) {
    LoadTrack();
    bool braking = false;
    Drive([&](float, ZEVO_CarController& c) {
        // The flag latches: speed drops below 100 as soon as the brake bites, and without the
        // latch the throttle would come back.
        if (c.speed >= 100.0f) braking = true;
        return braking ? DriveInput{0, 1, 0, 0} : DriveInput{1, 0, 0, 0};
    });
    RunUntil([&] { return braking; }, 20.0f);
    ASSERT_TRUE(braking);
    const glm::vec3 p0 = car->transform().position();
    const float t = RunUntil([&] { return std::fabs(car->speed) < 0.5f; }, 10.0f);
    EXPECT_LT(t, 7.0f);
    const float distance = glm::length(car->transform().position() - p0);
    // 100 km/h is 27.8 m/s, and 27.8² / (2 × 9.81) is about 39 m at 1 g. A shorter stop would mean
    // more grip than the tyres should have.
    EXPECT_GT(distance, 40.0f);  // about 1 g at most
    EXPECT_LT(distance, 110.0f);
    // The script still holds the brake here. Taking the absolute speed also catches a car that
    // begins to creep backwards.
    RunSeconds(2.0f);
    EXPECT_LT(std::fabs(car->speed), 0.5f) << "stays stopped";
}

TEST_F(DrivetrainScenario, ConstantSteeringGivesASteadyTurnOnItsSide) {
    struct Row {
        float steer;
        float sign;
    } rows[] = {{0.5f, 1.0f}, {-0.5f, -1.0f}};
    for (const auto& r : rows) {
        // A fresh world for each side, so the second turn does not begin with the speed or heading
        // of the first.
        Stop();
        Start();
        LoadTrack();
        Drive([&](float t, ZEVO_CarController&) {
            // Three seconds straight to gain speed, then a light throttle with constant steering.
            // The 8 s below thus include 5 s of turning.
            return t < 3.0f ? DriveInput{0.5f, 0, 0, 0} : DriveInput{0.3f, 0, r.steer, 0};
        });
        RunSeconds(8.0f);  // settle into the turn
        float last = Heading(), turned = 0;
        float minV = 1e9f, maxV = 0;
        for (int i = 0; i < 250; ++i) {  // 5 s
            engine->Frame();
            float d = Heading() - last;
            // The heading jumps by a full circle at its wrap: from 359 to 1 degree the difference
            // is -358, and adding 360 gives the true 2 degrees.
            if (d > 180) d -= 360;
            if (d < -180) d += 360;
            turned += d;
            last = Heading();
            minV = std::min(minV, car->speed);
            maxV = std::max(maxV, car->speed);
        }
        // The sign turns a left turn into a positive number, so one bound serves both rows: more
        // than half a circle in 5 s.
        EXPECT_GT(turned * r.sign, 180.0f) << "steer " << r.steer;
        // Steady: speed within a few km/h, radius v / yaw rate of a few car lengths.
        EXPECT_LT(maxV - minV, 4.0f) << "steer " << r.steer;
        const float yawRate = std::fabs(turned) / 5.0f * rw::Mathf::Deg2Rad;
        // The mean speed is converted from km/h to m/s and divided by the yaw rate. Half a circle
        // in 5 s is 0.628 rad/s, so 18 km/h, or 5 m/s, would give a radius of about 8 m.
        const float radius = (minV + maxV) / 2.0f / 3.6f / yawRate;
        EXPECT_GT(radius, 5.0f);
        EXPECT_LT(radius, 20.0f);
    }
}

TEST_F(DrivetrainScenario, SameScriptTwiceEndsInTheSameState) {
    auto run = [&] {
        Stop();
        Start();
        LoadTrack();
        Drive([](float t, ZEVO_CarController&) { return DriveInput{1.0f, 0, t > 4.0f ? 0.2f : 0.0f, 0}; });
        RunSeconds(8.0f);
        // The tuple holds copies, so the results outlive the world that the next run stops.
        return std::make_tuple(car->transform().position(), car->speed, car->engineRPM, car->currentGear);
    };
    const auto a = run();
    const auto b = run();
    // Exact comparison on purpose: with a fixed step and the same inputs, even the last bit has to
    // agree.
    EXPECT_EQ(std::get<0>(a), std::get<0>(b));
    EXPECT_EQ(std::get<1>(a), std::get<1>(b));
    EXPECT_EQ(std::get<2>(a), std::get<2>(b));
    EXPECT_EQ(std::get<3>(a), std::get<3>(b));
}

TEST_F(DrivetrainScenario, EachGroundPatchSetsItsGroundIndexAndGrip) {
    // Asphalt, grass and sand in the order of the ground materials asset.
    struct Row {
        glm::vec3 at;
        int index;
        float forward, sideways;
    } rows[] = {{{0, 0.05f, 0}, 0, 1.0f, 1.0f}, {{60, 0.07f, 100}, 1, 0.6f, 0.55f}, {{60, 0.07f, 300}, 2, 0.45f, 0.4f}};
    for (const auto& r : rows) {
        Stop();
        Start();
        LoadTrack();
        RunSeconds(0.2f);  // let the physics world take the car in before moving it
        car->transform().SetPosition(r.at);
        // Gives the car time to drop onto the new surface and the wheels time to read it.
        RunSeconds(1.0f);
        for (const auto& ref : car->AllWheelColliders()) {
            ZEVO_WheelCollider* w = ref.Get();
            ASSERT_TRUE(w);
            EXPECT_TRUE(w->isGrounded) << w->object().name() << " at " << w->transform().position().x << " "
                                       << w->transform().position().y << " " << w->transform().position().z;
            // The index is the ground's place in the asset, and both stiffness values must come
            // from that same entry, for example 0.6 and 0.55 for grass.
            EXPECT_EQ(w->groundIndex, r.index) << w->object().name();
            EXPECT_FLOAT_EQ(w->WheelCollider()->forwardFriction.stiffness, r.forward);
            EXPECT_FLOAT_EQ(w->WheelCollider()->sidewaysFriction.stiffness, r.sideways);
        }
    }
}

TEST_F(DrivetrainScenario, TerrainLayersPickTheGroundThroughTheSplatmapMapping) {
    // This test builds its own small world instead of loading the track, so the materials must be
    // registered before the terrain and the cars look them up.
    rw::Assets::AddFromJson("Ground_Terrain", R"({"type": "PhysicMaterial"})");
    // Terrain layer 0 drives like sand (index 2), layer 1 like grass (index 1).
    rw::Assets::AddFromJson("ZEVO_GroundMaterials", R"({"type": "ZEVO_GroundMaterials",
        "frictions": [{"groundMaterial": "Ground_Asphalt"}, {"groundMaterial": "Ground_Grass", "forwardStiffness": 0.6},
                      {"groundMaterial": "Ground_Sand", "forwardStiffness": 0.45}],
        "terrainFrictions": [{"groundMaterial": "Ground_Terrain", "splatmapIndexes": [{"index": 2}, {"index": 1}]}]})");
    auto data = std::make_shared<rw::TerrainData>();
    data->size = glm::vec3(100, 10, 100);
    // Two by two samples, all zero: a flat terrain, so that height plays no part.
    data->SetHeights(2, {0, 0, 0, 0});
    data->SetAlphamaps(2, 1, 2, {1, 0, 0, 1});  // west half layer 0, east half layer 1
    rw::SceneObject* t = rw::SceneObject::Create("Terrain");
    // The terrain is 100 m wide and starts at -50, which puts the border between its two halves at
    // x = 0.
    t->transform().SetPosition(glm::vec3(-50, 0, -50));
    auto* tc = t->AddComponent<rw::TerrainCollider>();
    tc->terrainData = data;
    // The collider's material selects the terrain entry in the asset; the splatmap then selects a
    // ground within that entry.
    tc->sharedMaterial = rw::Assets::Get<rw::PhysicMaterial>("Ground_Terrain");
    rw::SceneObject::Create("Scene Manager")->AddComponent<ZEVO_SceneManager>();

    auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("Roadwend_Hatchback");
    ASSERT_TRUE(tmpl);
    struct Row {
        float x;
        int index;
        float forward;
    } rows[] = {{-20.0f, 2, 0.45f}, {20.0f, 1, 0.6f}};
    std::vector<ZEVO_CarController*> cars;
    // The car at x -20 stands on layer 0, which maps to index 2, sand with 0.45; the one at x 20
    // stands on layer 1, which maps to index 1, grass with 0.6.
    for (const auto& r : rows)
        cars.push_back(rw::Instantiate(*tmpl, glm::vec3(r.x, 0.05f, 0), rw::Mathf::Identity())
                           ->GetComponent<ZEVO_CarController>());
    RunSeconds(1.0f);
    for (size_t i = 0; i < cars.size(); ++i)
        for (const auto& ref : cars[i]->AllWheelColliders()) {
            ASSERT_TRUE(ref);
            EXPECT_TRUE(ref->isGrounded);
            EXPECT_EQ(ref->groundIndex, rows[i].index) << "car at x " << rows[i].x;
            EXPECT_FLOAT_EQ(ref->WheelCollider()->forwardFriction.stiffness, rows[i].forward);
        }
}

TEST_F(DrivetrainScenario, SecondTemplateIsASlowerHeavierVan) {
    LoadTrack();
    car->transform().SetPosition(glm::vec3(-150, 0.05f, 1000));  // the hatchback parks out of the way
    auto van = rw::Assets::Get<rw::ObjectTemplate>("Roadwend_Van");
    ASSERT_TRUE(van);
    rw::SceneObject* o = rw::Instantiate(*van, glm::vec3(0, 0.05f, 0), rw::Mathf::Identity());
    // The fixture's car pointer now names the van, so the checks and the speed reads below are
    // about it.
    car = o->GetComponent<ZEVO_CarController>();
    ASSERT_TRUE(car);
    EXPECT_GT(car->Rigid()->mass, 1500.0f);
    EXPECT_TRUE(Rear()->isPower);
    EXPECT_FALSE(Front()->isPower);
    Drive(FullThrottle);
    const float t = RunUntil([&] { return car->speed >= 100.0f; }, 40.0f);
    EXPECT_GT(t, 12.0f) << "slower than the hatchback";
    // RunUntil also returns when its 40 s are over, and such a time would pass the check above, so
    // the speed is checked as well.
    EXPECT_GE(car->speed, 100.0f) << "but gets there";
    // Reports the text of each error instead of a bare count.
    for (auto& l : log.Lines())
        if (l.level == rw::LogLevel::Error) ADD_FAILURE() << l.text;
}

}  // namespace
