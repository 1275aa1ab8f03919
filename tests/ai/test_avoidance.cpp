// The obstacle-avoidance companion: its set-up, the ray fan, the pool and the
// risk model, and a car that steers round a stopped car and brakes for a crossing one.
#include "tests/ai/AiWorld.hpp"

namespace aitest {
namespace {

using Mode = ZEVO_AI::BehaviourType;

class Avoidance : public AiWorld {
protected:
    int layer = 0;
    void SetUp() override {
        AiWorld::SetUp();
        layer = rw::Layers::Define("ZEVO_Vehicle");
    }
    // A computer-driven car on a straight path up x = -110, avoiding the vehicle layer.
    ZEVO_CarController* Runner(float z) {
        rw::SceneObject* root = rw::SceneObject::Create("Straight");
        for (int i = 0; i < 14; ++i) {
            std::string name = "W";
            name += std::to_string(i);
            rw::SceneObject* w = rw::SceneObject::Create(name, &root->transform());
            w->transform().SetPosition({-110, 0.5f, -120.0f + 20.0f * static_cast<float>(i)});
            w->AddComponent<ZEVO_Waypoint>();
        }
        auto* path = root->AddComponent<ZEVO_AIWaypointsContainer>();
        ZEVO_CarController* car = SpawnAI({-110, 0.3f, z}, 0, Mode::FollowWaypoints);
        car->object().SetLayer(layer);
        ZEVO_AI* ai = AI(car);
        ai->waypointsContainer = path;
        ai->currentWaypointIndex = ai->GetClosestWaypoint();
        ai->maxThrottle = 0.5f;
        Avoid(car)->dynamicObstacleLayers = 1 << layer;
        return car;
    }
    static ZEVO_AIDynamicObstacleAvoidance* Avoid(ZEVO_CarController* car) {
        return AI(car)->GetComponent<ZEVO_AIDynamicObstacleAvoidance>();
    }
    // A box on the vehicle layer with a kinematic body.
    rw::SceneObject* Obstacle(glm::vec3 pos, glm::vec3 size) {
        rw::SceneObject* o = rw::SceneObject::Create("Obstacle");
        o->transform().SetPosition(pos);
        o->SetLayer(layer);
        o->AddComponent<rw::BoxCollider>()->size = size;
        o->AddComponent<rw::Rigidbody>()->isKinematic = true;
        return o;
    }
};

TEST(AvoidanceSetUp, RayCountBecomesOddAndAtLeastThreeAndAtMost63) {
    rwtest::PackageTestEnv env{{.dataDirPrefix = "rw_avoid_"}};
    env.SetUp();
    {
        rw::Engine engine(rwtest::HeadlessStepConfig());
        for (auto [given, want] :
             {std::pair{-2, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 5}, {5, 5}, {8, 9}, {1000000, 63}}) {
            rw::SceneObject* o = rw::SceneObject::Create("Companion");
            o->SetActive(false);
            auto* a = o->AddComponent<ZEVO_AIDynamicObstacleAvoidance>();
            a->forwardRayCount = given;
            o->SetActive(true);
            EXPECT_EQ(a->forwardRayCount, want) << given;
        }
    }
    env.TearDown();
}

TEST_F(Avoidance, FanAndPoolIgnoreTheOwnCarAndWhatIsBehind) {
    LoadGround();
    ZEVO_CarController* car = Runner(-100);
    ZEVO_AIDynamicObstacleAvoidance* avoid = Avoid(car);
    // A part of the own car sticking out in front on the obstacle layer (a loose bumper, say).
    rw::SceneObject* part = rw::SceneObject::Create("Bumper", &car->transform());
    part->transform().SetLocalPosition({0, 0.6f, 4});
    part->SetLayer(layer);
    part->AddComponent<rw::BoxCollider>()->size = {2, 1, 0.5f};
    Obstacle({-110, 0.8f, -106}, {2, 1.5f, 4});  // behind
    engine->Frame();
    EXPECT_FALSE(avoid->DetectForward(10).hasObstacle);
    avoid->Refresh();
    EXPECT_TRUE(avoid->possibleObstacles.empty());
    // In front it is found by the fan and the pool.
    rw::SceneObject* ahead = Obstacle({-110, 0.8f, -92}, {2, 1.5f, 4});
    engine->Frame();
    const auto r = avoid->DetectForward(10);
    EXPECT_TRUE(r.hasObstacle);
    EXPECT_EQ(r.closestRayIndex, avoid->forwardRayCount / 2);
    avoid->Refresh();
    ASSERT_EQ(avoid->possibleObstacles.size(), 1u);
    EXPECT_EQ(avoid->possibleObstacles[0].Get(), ahead);
    // Standing still, both outputs are zero.
    EXPECT_FLOAT_EQ(avoid->steerInput, 0);
    EXPECT_FLOAT_EQ(avoid->brakeInput, 0);
}

TEST(AvoidanceRisk, TimeToCollisionOnlyForClosingBodies) {
    using A = ZEVO_AIDynamicObstacleAvoidance;
    const float never = std::numeric_limits<float>::max();
    EXPECT_NEAR(A::CalculateTimeToCollision({0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 0}), 2.0f, 1e-5f);
    EXPECT_EQ(A::CalculateTimeToCollision({0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 15}), never);  // pulling away
    EXPECT_EQ(A::CalculateTimeToCollision({0, 0, 0}, {0, 0, -10}, {0, 0, 20}, {0, 0, 0}), never);  // behind the motion
    EXPECT_NEAR(A::CalculateTimeToCollision({0, 0, 0}, {0, 0, 10}, {5, 0, 20}, {0, 0, 0}), 2.0f, 1e-5f);
}

TEST_F(Avoidance, SteersRoundACarStoppedAheadAndBrakesForOneCrossing) {
    LoadGround();
    ZEVO_CarController* car = Runner(-120);
    ZEVO_AIDynamicObstacleAvoidance* avoid = Avoid(car);
    AI(car)->maxThrottle = 0.35f;
    // A car stopped half a width right of the lane, 70 m ahead.
    rw::SceneObject* stopped = Obstacle({-109, 0.8f, -50}, {1.8f, 1.5f, 4.2f});
    float steerLeft = 0, closest = 1e9f;
    ASSERT_TRUE(RunUntil(20, [&] {
        steerLeft = std::min(steerLeft, avoid->steerInput);
        const glm::vec3 d = car->transform().position() - stopped->transform().position();
        closest = std::min(closest, glm::length(glm::vec2(d.x, d.z)));
        return car->transform().position().z > -40;
    }));
    EXPECT_LT(steerLeft, -0.1f);  // toward the freer left side
    EXPECT_GT(closest, 2.0f);     // past it without touching (half widths 0.9 + 0.9)
    EXPECT_LT(car->transform().position().x, -109.0f);

    // A box crossing from the right, 14 m ahead and 10 m out, on a collision course.
    const glm::vec3 p = car->transform().position();
    rw::SceneObject* crossing = Obstacle({p.x + 10, 0.8f, p.z + 14}, {4.2f, 1.5f, 1.8f});
    crossing->AddComponent<MovingTarget>()->velocity = {-6, 0, 0};
    float braked = 0;
    bool risky = false;
    RunUntil(4, [&] {
        braked = std::max(braked, avoid->brakeInput);
        risky = risky || !avoid->risks.empty();
        return crossing->transform().position().x < p.x - 15;
    });
    EXPECT_TRUE(risky);
    EXPECT_GT(braked, 0.2f);  // a firm brake (how firm depends on the car template's speed at the crossing)
}

}  // namespace
}  // namespace aitest
