// The AI driver's rules one at a time: the curve radius, the bounded walks
// along the path, index handling, mode switches, the stop request and the
// end of the stuck recovery when the driver is switched off.
#include "tests/ai/AiWorld.hpp"

namespace aitest {
namespace {

using Mode = ZEVO_AI::BehaviourType;

TEST(DriverCurves, TightestRadiusOverThePathCorners) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> corners;
        float scan;
        float radius;
    };
    const Case cases[] = {
        {"straight, two corners", {{0, 0, 0}, {0, 0, 100}}, 36, 1000},
        {"straight, three in a line", {{0, 0, 0}, {0, 0, 20}, {0, 0, 60}}, 36, 1000},
        {"90 degrees after 20 m", {{0, 0, 0}, {0, 0, 20}, {20, 0, 20}}, 36, 20.0f / (2.0f * std::sin(0.785398f))},
        {"corner beyond the scan", {{0, 0, 0}, {0, 0, 40}, {20, 0, 40}}, 36, 1000},
        {"hairpin held at 5 m", {{0, 0, 0}, {0, 0, 2}, {0.5f, 0, 0}}, 36, 5},
        {"too short a leg is skipped", {{0, 0, 0}, {0, 0, 0.05f}, {5, 0, 0.05f}}, 36, 1000},
        {"tightest of two", {{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {10, 0, 22}, {12, 0, 22}}, 36, 5},
    };
    for (const Case& c : cases) EXPECT_NEAR(ZEVO_AI::TightestRadius(c.corners, c.scan), c.radius, 0.05f) << c.name;
    // The curve speeds these make with the default grip.
    auto kmh = [](float r) { return std::sqrt(1.1f * 9.81f * std::max(r, 1.0f)) * 3.6f; };
    EXPECT_NEAR(kmh(1000), 374, 1);
    EXPECT_NEAR(kmh(ZEVO_AI::TightestRadius(cases[2].corners, 36)), 44, 1);
}

class DriverRules : public AiWorld {
protected:
    // A path of markers under a new container, at the given points.
    ZEVO_AIWaypointsContainer* Path(const std::vector<glm::vec3>& points) {
        rw::SceneObject* root = rw::SceneObject::Create("Path");
        for (size_t i = 0; i < points.size(); ++i) {
            std::string name = "W";
            name += std::to_string(i);
            rw::SceneObject* w = rw::SceneObject::Create(name, &root->transform());
            w->transform().SetPosition(points[i]);
            w->AddComponent<ZEVO_Waypoint>();
        }
        return root->AddComponent<ZEVO_AIWaypointsContainer>();
    }
};

TEST_F(DriverRules, AdvanceAndWalksStayBoundedOnDegeneratePaths) {
    LoadGround();
    ZEVO_CarController* car = SpawnAI({-110, 0.3f, 0}, 0, Mode::FollowWaypoints);
    ZEVO_AI* ai = AI(car);
    const glm::vec3 p = car->transform().position();
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
    };
    const Case cases[] = {
        {"every point within reach",
         {p + glm::vec3(0, 0, 5), p + glm::vec3(5, 0, 5), p + glm::vec3(5, 0, -5), p + glm::vec3(0, 0, -5)}},
        {"all points in one spot", {p + glm::vec3(0, 0, 30), p + glm::vec3(0, 0, 30), p + glm::vec3(0, 0, 30)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Mode m : {Mode::FollowWaypoints, Mode::RaceWaypoints}) {
            ai->behaviour = m;
            ai->waypointsContainer = Path(c.points);
            ai->currentWaypointIndex = 1;
            engine->Frame();  // must return: at most one advance per waypoint per step
            EXPECT_GE(ai->currentWaypointIndex, 0);
            EXPECT_LT(ai->currentWaypointIndex, static_cast<int>(c.points.size()));
            // A walk far longer than the loop ends after one lap, on a path point.
            const glm::vec3 far = ai->GetWaypointLookAheadPoint(1.0e6f);
            bool onPath = false;
            for (const glm::vec3& q : c.points) onPath = onPath || glm::length(far - q) < 0.01f;
            EXPECT_TRUE(onPath);
            EXPECT_EQ(ai->GetWaypointLookAheadPoint(0.0f), car->transform().position());
            EXPECT_EQ(ai->GetWaypointLookAheadPoint(-3.0f), car->transform().position());
        }
    }
    // The zero-length loop: the destination is the current waypoint.
    ai->behaviour = Mode::FollowWaypoints;
    engine->Frame();
    EXPECT_NEAR(ai->agent->destination().z, p.z + 30, 0.01f);
}

TEST_F(DriverRules, IndicesWrapMissingEntriesAreSkippedAndAnEmptyPathDoesNothing) {
    LoadGround();
    ZEVO_CarController* car = SpawnAI({-110, 0.3f, 0}, 0, Mode::FollowWaypoints);
    ZEVO_AI* ai = AI(car);
    ZEVO_AIWaypointsContainer* path = Path({{-110, 0.5f, 40}, {-110, 0.5f, 80}, {-110, 0.5f, 120}, {-110, 0.5f, -40}});
    ai->waypointsContainer = path;
    // A negative index reads as its non-negative remainder.
    ai->currentWaypointIndex = -7;  // = 1 (mod 4)
    engine->Frame();
    EXPECT_EQ(ai->currentWaypointIndex, 1);
    EXPECT_NEAR(ai->agent->destination().z, 80, 0.01f);
    EXPECT_EQ(path->At(-1), path->At(3));
    // A destroyed marker is skipped by the nearest-ahead search and the walks.
    rw::Object::Destroy(&path->At(0)->object());
    engine->Frame();
    EXPECT_EQ(path->Count(), 4);
    EXPECT_EQ(path->At(0), nullptr);
    EXPECT_EQ(ai->GetClosestWaypoint(), 1);
    ai->currentWaypointIndex = 0;
    const glm::vec3 a = ai->GetWaypointLookAheadPoint(20);
    EXPECT_NEAR(a.x, -110, 0.5f);
    EXPECT_GT(a.z, car->transform().position().z);
    engine->Frame();
    EXPECT_NE(ai->currentWaypointIndex, 0);
    // An empty path: no destination update, no index change, no crash.
    ai->waypointsContainer = Path({});
    ai->currentWaypointIndex = 3;
    RunSeconds(0.5f);
    EXPECT_EQ(ai->currentWaypointIndex, 3);
    EXPECT_EQ(ai->GetClosestWaypoint(), 0);
}

TEST_F(DriverRules, ModeSwitchRepicksAndStopNowHoldsExceptInFollowTarget) {
    LoadGround();
    ZEVO_CarController* car = SpawnAI({8, 0.3f, 35.4f}, 120, Mode::FollowWaypoints);
    ZEVO_AI* ai = AI(car);
    engine->Frame();
    ai->currentWaypointIndex = 4;
    ai->stopNow = true;
    ai->behaviour = Mode::RaceWaypoints;
    engine->Frame();
    EXPECT_EQ(ai->currentWaypointIndex, 1);  // the nearest ahead again
    EXPECT_FALSE(ai->stopNow);               // cleared by the switch
    ai->stopNow = true;
    RunSeconds(1);
    EXPECT_TRUE(ai->stopNow);
    EXPECT_FLOAT_EQ(ai->inputs->brakeInput, ai->maxBrake);
    EXPECT_FLOAT_EQ(ai->inputs->throttleInput, 0);
    EXPECT_FLOAT_EQ(ai->inputs->steerInput, 0);
    // FollowTarget decides stopNow from its own distance test.
    rw::SceneObject* target = rw::SceneObject::Create("Target");
    target->transform().SetPosition(car->transform().position() + car->transform().forward() * 60.0f);
    ai->target = target;
    ai->behaviour = Mode::FollowTarget;
    engine->Frame();
    ai->stopNow = true;
    engine->Frame();
    EXPECT_FALSE(ai->stopNow);
    // Switched off, the driver hands the car back with its switches.
    ai->SetEnabled(false);
    EXPECT_FALSE(car->externalControl);
    EXPECT_TRUE(car->Inputs()->counterSteering);
    EXPECT_TRUE(car->Inputs()->steeringLimiter);
}

TEST_F(DriverRules, RecoveryEndsWithTheDriverAndLeavesTheRestoredSwitches) {
    LoadGround();
    const glm::vec3 mid(17.32f, 0.3f, 30.0f), out(0.5f, 0, 0.866f);
    ZEVO_CarController* car = SpawnAI(mid + out * 6.6f, 30, Mode::FollowWaypoints);
    ZEVO_AI* ai = AI(car);
    ai->currentWaypointIndex = 1;
    ASSERT_TRUE(RunUntil(6, [&] { return ai->reverseNow; }));
    EXPECT_TRUE(car->Inputs()->autoReverse);
    // Switched off mid-recovery: the switches go back to the car's own (autoReverse on) ...
    ai->SetEnabled(false);
    EXPECT_FALSE(ai->reverseNow);
    EXPECT_TRUE(car->Inputs()->autoReverse);
    // ... and the ended recovery does not switch it off 1.5 s later.
    RunSeconds(2);
    EXPECT_TRUE(car->Inputs()->autoReverse);
    EXPECT_FALSE(ai->reverseNow);
}

}  // namespace
}  // namespace aitest
