// Waypoint paths, brake zones and the lane-data loader.
#include <fstream>

#include "ai/ZEVO_AIBrakeZone.hpp"
#include "ai/ZEVO_AILanePaths.hpp"
#include "tests/ai/AiWorld.hpp"

namespace aitest {
namespace {

// Checks how waypoint containers collect, wrap, smooth and ground-snap their markers, how brake
// zones recognise computer-driven cars, and how lane JSON becomes loops and scene objects. Make
// builds a container from plain points and Points reads its markers back as positions, so the
// container tests compare simple vectors. The lane tests go from Parse or LoadFile to loop data,
// and on through Build to a container. The log capture lives as long as each test, so its counts
// add up and have to be compared with an earlier count where one test checks several inputs.
class Paths : public AiWorld {
protected:
    rw::LogCapture log;
    // A container with markers at the points (the second one inactive), collected on creation.
    ZEVO_AIWaypointsContainer* Make(const std::vector<glm::vec3>& points) {
        // The markers are created before the container component, because the container collects
        // its children when it is added. A marker added later needs a new GetAllWaypoints call.
        rw::SceneObject* root = rw::SceneObject::Create("Path");
        for (size_t i = 0; i < points.size(); ++i) {
            std::string name = "P";
            name += std::to_string(i);
            rw::SceneObject* w = rw::SceneObject::Create(name, &root->transform());
            w->transform().SetPosition(points[i]);
            w->AddComponent<ZEVO_Waypoint>();
            // An inactive second marker puts a gap in the path if collecting ever starts to skip
            // inactive objects.
            if (i == 1) w->SetActive(false);
        }
        return root->AddComponent<ZEVO_AIWaypointsContainer>();
    }
    static std::vector<glm::vec3> Points(const ZEVO_AIWaypointsContainer& c) {
        std::vector<glm::vec3> out;
        for (const auto& w : c.waypoints) out.push_back(w->transform().position());
        return out;
    }
};

TEST_F(Paths, MarkersInSceneOrderInactiveOnesIncluded) {
    ZEVO_AIWaypointsContainer* c = Make({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    // A nested marker comes right after its parent's.
    rw::SceneObject* nested = rw::SceneObject::Create("Nested", c->transform().GetChild(0));
    // The parent marker stands at the origin, so this world position is the local one too.
    nested->transform().SetPosition({5, 0, 0});
    nested->AddComponent<ZEVO_Waypoint>();
    // The nested marker did not exist when Make added the container, so the list has to be
    // collected again.
    c->GetAllWaypoints();
    const std::vector<glm::vec3> want{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    EXPECT_EQ(Points(*c), want);
    // Indices wrap around the closed path. With four markers, 4 comes back to 0 and -1 becomes 3.
    EXPECT_EQ(c->At(4), c->At(0));
    EXPECT_EQ(c->At(-1), c->At(3));
}

// Each pass multiplies the count by five once there are two points: 2 becomes 10 and then 50, 4
// becomes 20 and then 100. A single point stays single.
TEST_F(Paths, SmoothingMakesAClosedCurveThroughEveryPoint) {
    struct Case {
        std::vector<glm::vec3> points;
        size_t once, twice;
    };
    const Case cases[] = {
        {{{0, 0, 0}}, 1, 1},                // one point: unchanged
        {{{0, 0, 0}, {20, 0, 0}}, 10, 50},  // two: a closed loop through both
        {{{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}}, 20, 100},
    };
    for (const Case& k : cases) {
        ZEVO_AIWaypointsContainer* c = Make(k.points);
        c->SmoothWaypoints();
        const std::vector<glm::vec3> once = Points(*c);
        ASSERT_EQ(once.size(), k.once);
        for (size_t i = 0; i < k.points.size(); ++i) {
            // The originals sit at a fixed stride in the smoothed list. With 4 points and 20
            // results the stride is 5, so original 2 is expected at index 10.
            EXPECT_NEAR(glm::length(once[i * (k.once / k.points.size())] - k.points[i]), 0, 1e-4f);
        }
        // A single point is left as it was, so there are no generated names to check and no index
        // 3.
        if (k.points.size() >= 2) {
            EXPECT_EQ(c->waypoints[3]->name(), "ZEVO_Waypoint_3");
            // The child count shows that the old markers are replaced: if the four originals
            // stayed beside the new ones there would be 24 children, not 20.
            EXPECT_EQ(c->transform().childCount(), k.once);
        }
        // The second pass takes the generated points as its input.
        c->SmoothWaypoints();
        EXPECT_EQ(c->Count(), static_cast<int>(k.twice));
    }
}

TEST_F(Paths, GroundSnappingDropsPointsThatHitAndKeepsTheRest) {
    rwtest::MakeFloor();
    // Two points hover just above the floor and are expected at y 1 with x and z unchanged. The
    // one at y 5 has to keep its height.
    ZEVO_AIWaypointsContainer* c = Make({{3, 0.1f, 4}, {5, 5, 5}, {-2, 0.05f, 1}});
    c->PlaceWaypointsAboveGround();
    const std::vector<glm::vec3> want{{3, 1, 4}, {5, 5, 5}, {-2, 1, 1}};
    const std::vector<glm::vec3> got = Points(*c);
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(glm::length(got[i] - want[i]), 0, 1e-3f) << i;
    Make({})->PlaceWaypointsAboveGround();  // nothing to do
}

TEST_F(Paths, BrakeZonesKnowAICarsGoOnIgnoreRaycastAndChangeNothing) {
    LoadGround();
    rw::SceneObject* zoneObject = engine->world().FindByName("Zone_0");
    ASSERT_NE(zoneObject, nullptr);
    EXPECT_EQ(zoneObject->layer(), 2);
    auto* zone = zoneObject->GetComponent<ZEVO_AIBrakeZone>();
    EXPECT_EQ(zone->trigger.Get(), zoneObject->GetComponent<rw::BoxCollider>());
    EXPECT_FLOAT_EQ(zone->targetSpeed, 30);
    // One car has the AI component and the other has not; both carry a box collider on the
    // controller's object, so the collider alone cannot tell them apart.
    ZEVO_CarController* ai = SpawnAI({0, 0.3f, -60}, 90, ZEVO_AI::BehaviourType::FollowWaypoints);
    ZEVO_CarController* plain =
        ZEVO::SpawnZEV("Roadwend_Hatchback", {0, 0.3f, -80}, glm::quat(1, 0, 0, 0), false, true, true);
    ASSERT_TRUE(ai && plain);
    EXPECT_TRUE(ZEVO_AIBrakeZone::IsAIVehicle(*ai->GetComponent<rw::BoxCollider>()));
    EXPECT_FALSE(ZEVO_AIBrakeZone::IsAIVehicle(*plain->GetComponent<rw::BoxCollider>()));
}

// The same drive through the 30 km/h zone on the first edge with the zone on and off: the same speeds.
TEST_F(Paths, BrakeZoneHasNoEffectOnAnAICarsSpeed) {
    std::vector<float> speeds[2];
    for (int run = 0; run < 2; ++run) {
        // Each run gets a fresh world, so the second drive does not inherit anything from the
        // first. Tearing down first also ends the world that the framework had set up, which keeps
        // the calls paired.
        TearDown();
        SetUp();
        LoadGround();
        auto* zone = engine->world().FindByName("Zone_0")->GetComponent<ZEVO_AIBrakeZone>();
        // Run 0 has the zone active, run 1 inactive. The zone is looked up before it is switched
        // off.
        zone->object().SetActive(run == 0);
        ZEVO_CarController* car = SpawnAI({-20, 0.3f, 34.64f}, 60, ZEVO_AI::BehaviourType::FollowWaypoints);
        // Both runs have to aim for the same marker from the start, or the speeds would differ for
        // a reason other than the zone.
        AI(car)->currentWaypointIndex = 0;
        RunUntil(12, [&] {
            // One sample is stored per callback, and returning false lets the drive go on for the
            // full 12 seconds.
            speeds[run].push_back(car->speed);
            return false;
        });
    }
    ASSERT_EQ(speeds[0].size(), speeds[1].size());
    // The comparison is exact, without a tolerance, so it also relies on the simulation repeating
    // itself step for step.
    EXPECT_EQ(speeds[0], speeds[1]);
    // The car has to go faster than the zone's 30 km/h, otherwise equal speeds would prove nothing
    // about the zone.
    EXPECT_GT(*std::max_element(speeds[0].begin(), speeds[0].end()), 30.0f);
}

TEST_F(Paths, LaneFixtureBuildsClosedLoopsOfEachKind) {
    const auto loops = ZEVO_AILanePaths::LoadFile((rw::Assets::Root() / "ai/ai_test_lanes.json").string());
    ASSERT_EQ(loops.size(), 5u);
    int traffic = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& l : loops) traffic += l.kind == "traffic";
    EXPECT_EQ(traffic, 3);
    EXPECT_EQ(loops[3].kind, "race");
    ASSERT_EQ(loops[3].brakeZones.size(), 1u);  // as given in the file
    EXPECT_FLOAT_EQ(loops[3].brakeZones[0].targetSpeed, 80);
    EXPECT_TRUE(loops[0].brakeZones.empty());  // a gentle circle needs none
    ZEVO_AIWaypointsContainer* c = ZEVO_AILanePaths::Build(loops[0], nullptr);
    EXPECT_EQ(c->name(), "traffic_1");
    // The index loop below relies on equal counts, so a mismatch ends the test here.
    ASSERT_EQ(c->Count(), static_cast<int>(loops[0].points.size()));
    for (int i = 0; i < c->Count(); ++i)
        EXPECT_EQ(c->At(i)->transform().position(), loops[0].points[static_cast<size_t>(i)]);
    EXPECT_EQ(log.Count(rw::LogLevel::Error), 0);
}

TEST_F(Paths, TightCornersGetComputedBrakeZonesBeforeThem) {
    // A 40 m square with a point every 20 m: four 90 degree corners of radius about 14 m (44 km/h).
    std::vector<glm::vec3> square;
    // The list starts at a corner and ends in the middle of an edge, so the zone before the first
    // corner can only be found by going backwards over the closing edge.
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(0, 0, 20), glm::vec3(0, 0, 40), glm::vec3(20, 0, 40),
                        glm::vec3(40, 0, 40), glm::vec3(40, 0, 20), glm::vec3(40, 0, 0), glm::vec3(20, 0, 0)})
        square.push_back(p);
    const auto zones = ZEVO_AILanePaths::ComputeBrakeZones(square);
    // Only the corners get zones; the four points in the middle of the edges lie on straight
    // stretches. A circle through a corner and its two neighbours has a diameter of 28.28 m, hence
    // the radius of about 14 m.
    ASSERT_EQ(zones.size(), 4u);
    EXPECT_NEAR(zones[0].targetSpeed, 44, 1);
    // 15 m back along the path from the corner at (0, 0, 0): on the edge coming from (20, 0, 0).
    EXPECT_NEAR(glm::length(zones[0].position - glm::vec3(15, 0, 0)), 0, 0.01f);
    // Built, they are triggers on the "Ignore Raycast" layer under the path.
    ZEVO_AILanePaths::Loop loop{"square", "traffic", square, zones};
    // Build hangs the zones under a child named "BrakeZones", apart from the markers.
    ZEVO_AIWaypointsContainer* c = ZEVO_AILanePaths::Build(loop, nullptr);
    rw::Transform* group = c->transform().Find("BrakeZones");
    ASSERT_NE(group, nullptr);
    auto* container = group->object().GetComponent<ZEVO_AIBrakeZonesContainer>();
    ASSERT_EQ(container->brakeZones.size(), 4u);
    EXPECT_EQ(container->brakeZones[0]->object().layer(), 2);
    EXPECT_TRUE(container->brakeZones[0]->trigger->isTrigger);
}

TEST_F(Paths, BadLaneDataIsReportedAndSkipped) {
    // Quiet mode does not stop the capture, which still has to count the expected messages below.
    rw::Log::SetQuiet(true);
    struct Case {
        const char* name;
        const char* json;
        size_t loops;
    };
    // The last column is the number of loops that survive. Bad points drop the loop, while a bad
    // kind or bad brake zones cost only that part and the loop stays.
    const Case cases[] = {
        {"not an object", "[1, 2]", 0},
        {"loops not a list", R"({"loops": {"a": 1}})", 0},
        {"too few points", R"({"loops": [{"points": [[0,0,0],[1,0,0]]}]})", 0},
        {"a point out of range", R"({"loops": [{"points": [[0,0,0],[1e300,0,0],[0,0,9]]}]})", 0},
        {"a point of strings", R"({"loops": [{"points": [[0,0,0],["a",0,0],[0,0,9]]}]})", 0},
        {"a point of two values", R"({"loops": [{"points": [[0,0,0],[1,0],[0,0,9]]}]})", 0},
        {"null points", R"({"loops": [{"points": null}, 7, null]})", 0},
        {"unknown kind, no name", R"({"loops": [{"kind": "highway", "points": [[0,0,0],[9,0,0],[0,0,9]]}]})", 1},
        {"brake zones of the wrong type", R"({"loops": [{"points": [[0,0,0],[9,0,0],[0,0,9]], "brakeZones": 3}]})", 1},
        {"a bad brake zone", R"({"loops": [{"points": [[0,0,0],[9,0,0],[0,0,9]], "brakeZones": [{"position": 1}]}]})",
         1},
    };
    for (const Case& c : cases) {
        // Messages pile up over the cases, so each case needs its own starting count.
        const int errorsBefore = log.Count(rw::LogLevel::Error) + log.Count(rw::LogLevel::Warning);
        const auto loops = ZEVO_AILanePaths::Parse(rw::Json::parse(c.json), "test");
        EXPECT_EQ(loops.size(), c.loops) << c.name;
        EXPECT_GT(log.Count(rw::LogLevel::Error) + log.Count(rw::LogLevel::Warning), errorsBefore) << c.name;
        for (const auto& l : loops) {
            // A surviving loop falls back to the kind "traffic", and its missing name is made from
            // its index.
            EXPECT_EQ(l.kind, "traffic") << c.name;
            EXPECT_EQ(l.name, "loop_0") << c.name;
        }
    }
    // Unreadable files: missing, not JSON, nested very deep.
    const auto dir = env.dataDir();
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadFile reads it.
    std::ofstream(dir / "broken.json") << "{\"loops\": [";
    // 20000 nested lists have to be refused by a depth limit with a message, not followed down
    // until the stack runs out.
    std::ofstream(dir / "deep.json") << std::string(20000, '[') + std::string(20000, ']');
    EXPECT_TRUE(ZEVO_AILanePaths::LoadFile((dir / "missing.json").string()).empty());
    EXPECT_TRUE(ZEVO_AILanePaths::LoadFile((dir / "broken.json").string()).empty());
    EXPECT_TRUE(ZEVO_AILanePaths::LoadFile((dir / "deep.json").string()).empty());
    EXPECT_TRUE(log.Contains("Could not read lane data: " + (dir / "missing.json").string(), rw::LogLevel::Error));
    EXPECT_TRUE(log.Contains((dir / "deep.json").string() + ": not valid JSON: nested more than", rw::LogLevel::Error));
    // 1e400 does not fit a double, so reading the JSON itself fails. The 1e300 in the table above
    // does fit a double but not a float, so there it is the lane parser that has to reject it.
    std::ofstream(dir / "far.json") << R"({"loops": [{"points": [[0,0,0],[1e400,0,0],[0,0,9]]}]})";
    EXPECT_TRUE(ZEVO_AILanePaths::LoadFile((dir / "far.json").string()).empty());
    EXPECT_TRUE(
        log.Contains((dir / "far.json").string() + ": not valid JSON: a number out of range", rw::LogLevel::Error));
}

}  // namespace
}  // namespace aitest
