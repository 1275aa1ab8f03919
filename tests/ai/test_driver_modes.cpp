// The AI driver on the test ground: each mode, the curve speed limit and the stuck recovery.
#include "ai/ZEVO_AILanePaths.hpp"
#include "tests/ai/AiWorld.hpp"

namespace aitest {

namespace {

using Mode = ZEVO_AI::BehaviourType;

// Adds nothing to the base fixture; the name groups the tests. Each test starts with a fresh
// engine and no scene, so LoadGround has to come before any spawn.
class DriverModes : public AiWorld {};

TEST_F(DriverModes, FollowWaypointsLapsTheLoopInOrder) {
    LoadGround();
    ZEVO_AIWaypointsContainer* loop = Loop();
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(loop->Count(), 6);
    // On the first edge, heading for waypoint 1.
    ZEVO_CarController* car = SpawnAI({8, 0.3f, 35.4f}, 120, Mode::FollowWaypoints);
    ASSERT_NE(car, nullptr);
    ZEVO_AI* ai = AI(car);
    // A few steps let the driver take control of the car and pick its first waypoint before either
    // is checked.
    RunSeconds(0.1f);
    EXPECT_TRUE(car->externalControl);
    EXPECT_EQ(ai->currentWaypointIndex, 1);
    std::vector<int> visited{ai->currentWaypointIndex};
    float topSpeed = 0;
    const bool lapped = RunUntil(60, [&] {
        // Records an index only when it changes. Starting at 1, eight entries are 1 2 3 4 5 0 1 2:
        // seven advances, one more than a full lap, which includes the wrap from 5 to 0.
        if (ai->currentWaypointIndex != visited.back()) visited.push_back(ai->currentWaypointIndex);
        topSpeed = std::max(topSpeed, car->speed);
        return visited.size() >= 8;
    });
    std::string seen;
    for (int v : visited) seen += std::to_string(v) + " ";
    ASSERT_TRUE(lapped) << "visited " << seen << "top speed " << topSpeed;
    // Each entry must be its predecessor plus one, modulo 6, so a skipped waypoint or a step
    // backwards fails here.
    for (size_t i = 1; i < visited.size(); ++i) EXPECT_EQ(visited[i], (visited[i - 1] + 1) % 6);
    // Still on the ring round the central block.
    const float r = glm::length(glm::vec2(car->transform().position().x, car->transform().position().z));
    EXPECT_GT(r, 18.0f);
    EXPECT_LT(r, 60.0f);
}

TEST_F(DriverModes, RaceKeepsTheRacingSpeedRoundTheRing) {
    LoadGround();
    // The race ring of the lane fixture: a 58 m circle.
    ZEVO_AIWaypointsContainer* ring = nullptr;
    for (const auto& loop : ZEVO_AILanePaths::LoadFile((rw::Assets::Root() / "ai/ai_test_lanes.json").string()))
        if (loop.name == "ring") ring = ZEVO_AILanePaths::Build(loop, nullptr);
    ASSERT_NE(ring, nullptr);
    const glm::vec3 start = ring->At(0)->transform().position();
    ZEVO_CarController* car = SpawnAI(start + glm::vec3(0, -0.2f, 0), 90, Mode::RaceWaypoints);
    ZEVO_AI* ai = AI(car);
    ai->waypointsContainer = ring;
    // The car stands at point 0, so it is sent to the next one. Spawning picked no waypoint on
    // this ring, because the container is assigned afterwards.
    ai->currentWaypointIndex = 1;
    RunSeconds(10);  // up to speed
    float slowest = 1e9f, sum = 0, offRing = 0;
    int steps = 0, advances = 0, last = ai->currentWaypointIndex;
    RunUntil(20, [&] {
        const glm::vec3 p = car->transform().position();
        slowest = std::min(slowest, car->speed);
        sum += car->speed;
        // Distance from the circle, whichever side the car is on: at 61 m or at 55 m from the
        // origin it is 3 m.
        offRing = std::max(offRing, std::abs(glm::length(glm::vec2(p.x, p.z)) - 58.0f));
        ++steps;
        if (ai->currentWaypointIndex != last) {
            ++advances;
            last = ai->currentWaypointIndex;
        }
        // Never reports success, so the sampling covers the full 20 s and the result of RunUntil
        // is not needed.
        return false;
    });
    const float mean = sum / static_cast<float>(steps);
    EXPECT_GT(mean, 50.0f);
    EXPECT_GT(slowest, 45.0f);
    // The circle is about 364 m round, or 15.2 m per point, so 20 advances mean roughly 304 m.
    EXPECT_GE(advances, 20);  // almost a lap of 24 points in 20 s
    EXPECT_LT(offRing, 8.0f);
}

TEST_F(DriverModes, FollowTargetAndChaseCloseOnAMovingTarget) {
    struct Case {
        Mode mode;
        float closeTo;
    };
    for (const Case c : {Case{Mode::FollowTarget, 14.0f}, Case{Mode::ChaseTarget, 8.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The fixture has already set up one world. It is taken down and rebuilt for each mode, so
        // no car or target is left over from the previous case; the last world is left to the
        // fixture's own TearDown.
        TearDown();
        SetUp();
        LoadGround();
        rw::SceneObject* target = rw::SceneObject::Create("Target");
        target->transform().SetPosition({-115, 0.5f, -90});
        // The target starts 45 m ahead and moves the same way at 8 m/s, so the car must outrun it
        // to get close. FollowTarget has the wider limit, 14 m against 8 m for ChaseTarget.
        target->AddComponent<MovingTarget>()->velocity = {0, 0, 8};
        ZEVO_CarController* car = SpawnAI({-115, 0.3f, -135}, 0, c.mode);
        ZEVO_AI* ai = AI(car);
        ai->target = target;
        const float start = glm::length(target->transform().position() - car->transform().position());
        float closest = start;
        const float startZ = car->transform().position().z;
        RunUntil(25, [&] {
            closest = std::min(closest, glm::length(target->transform().position() - car->transform().position()));
            return false;
        });
        EXPECT_LT(closest, c.closeTo);
        // And it went along with the target, a good part of its 200 m.
        EXPECT_GT(car->transform().position().z - startZ, 120.0f);
    }
}

TEST_F(DriverModes, CurveSpeedLimitBrakesBeforeATightCorner) {
    LoadGround();
    // Up the west face of the corner block, toward a point round its north-west corner.
    rw::SceneObject* goal = rw::SceneObject::Create("Goal");
    goal->transform().SetPosition({82, 0.5f, -52});
    ZEVO_CarController* car = SpawnAI({55, 0.3f, -140}, 0, Mode::ChaseTarget);
    ZEVO_AI* ai = AI(car);
    ai->target = goal;
    // The corner speed starts at -1 to mean "not reached yet"; a real speed replaces it once,
    // which also ends the run.
    float fastest = 0, braked = 0, atCorner = -1;
    RunUntil(30, [&] {
        const glm::vec3 p = car->transform().position();
        // The approach is split by z: top speed is taken below -95, braking between -95 and -60,
        // and the corner speed in the first step beyond -60.
        if (p.z < -95) fastest = std::max(fastest, car->speed);
        if (p.z > -95 && p.z < -60) braked = std::max(braked, ai->inputs->brakeInput);
        if (atCorner < 0 && p.z > -60) atCorner = car->speed;
        return atCorner >= 0;
    });
    EXPECT_GT(fastest, 55.0f);
    EXPECT_GT(braked, 0.3f);
    // Fails when the 30 s ran out before the corner; otherwise the leftover -1 would pass the next
    // check as a very low speed.
    ASSERT_GE(atCorner, 0.0f);
    EXPECT_LT(atCorner, fastest - 15.0f);
}

TEST_F(DriverModes, CarPushedIntoAWallBacksOutAndRejoins) {
    LoadGround();
    ZEVO_AIWaypointsContainer* loop = Loop();
    // Off the first edge, nose against the wall beside it.
    const glm::vec3 mid(17.32f, 0.3f, 30.0f), out(0.5f, 0, 0.866f);
    // The unit vector `out` is also the heading for 30 degrees, so the car faces straight along
    // it, 6.6 m from `mid`. The later limit of 6.0 m on that axis thus proves that it backed off
    // by more than 0.6 m.
    ZEVO_CarController* car = SpawnAI(mid + out * 6.6f, 30, Mode::FollowWaypoints);
    ZEVO_AI* ai = AI(car);
    ai->currentWaypointIndex = 1;
    float reversedAt = -1;
    const float t0 = rw::Time::time();
    ASSERT_TRUE(RunUntil(6, [&] {
        // Keeps only the first moment of reversing, measured from the spawn. It must fall between
        // 2 and 3 s, so a brief halt does not count as being stuck.
        if (reversedAt < 0 && ai->reverseNow) reversedAt = rw::Time::time() - t0;
        return reversedAt >= 0;
    }));
    EXPECT_GT(reversedAt, 2.0f);
    EXPECT_LT(reversedAt, 3.0f);
    EXPECT_TRUE(car->Inputs()->autoReverse);
    // Long enough for the recovery to run out, after which both reverse switches must be off
    // again.
    RunSeconds(1.6f);
    EXPECT_FALSE(ai->reverseNow);
    EXPECT_FALSE(car->Inputs()->autoReverse);
    // Backed away from the wall, then back on the loop: waypoint 1 reached.
    EXPECT_LT(glm::dot(car->transform().position() - mid, out), 6.0f);
    // The index moves from 1 to 2 only by passing waypoint 1, so reaching 2 shows that normal
    // driving has resumed.
    const int want = 2;
    ASSERT_TRUE(RunUntil(20, [&] { return ai->currentWaypointIndex == want; }));
    (void)loop;
}

}  // namespace
}  // namespace aitest
