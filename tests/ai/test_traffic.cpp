// Traffic: computer-driven cars spawned on the lane loops, and a five-minute soak.
#include <map>

#include "tests/ai/AiWorld.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"

namespace aitest {
namespace {

// Spawns traffic from a lane file and checks the cars at their start, the refusal of lane paths
// outside the asset folder, and a long drive. Make creates the traffic object and runs the frame
// in which it spawns, so its paths and vehicles can be inspected as soon as it returns. The ground
// has to be loaded before that, since the cars start driving on it.
class Traffic : public AiWorld {
protected:
    rw::LogCapture log;
    ZEVO_AITraffic* Make(int count, const std::string& lanes = "ai/ai_test_lanes.json") {
        rw::SceneObject* o = rw::SceneObject::Create("Traffic");
        // The object stays inactive while it is set up, so the component does not start with its
        // default lane file and count.
        o->SetActive(false);
        auto* t = o->AddComponent<ZEVO_AITraffic>();
        t->lanesFile = lanes;
        t->count = count;
        o->SetActive(true);
        engine->Frame();  // its first frame spawns
        return t;
    }
};

TEST_F(Traffic, SpawnsComputerDrivenCarsOnTheTrafficLoopsCyclingTheTemplates) {
    LoadGround();
    ZEVO_AITraffic* t = Make(12);
    ASSERT_EQ(t->paths.size(), 5u);
    ASSERT_EQ(t->vehicles.size(), 12u);
    const std::vector<std::string> names = t->TemplateNames();
    // With a single template, cycling could not be told from repeating.
    ASSERT_GE(names.size(), 2u);
    const auto traffic = t->PathsOfKind("traffic");
    // The modulo 3 below depends on this count.
    ASSERT_EQ(traffic.size(), 3u);
    std::map<std::string, int> perTemplate;
    const int layer = rw::Layers::NameToLayer("ZEVO_Vehicle");
    for (size_t i = 0; i < t->vehicles.size(); ++i) {
        ZEVO_CarController* car = t->vehicles[i].Get();
        // Stops before the pointer is used.
        ASSERT_NE(car, nullptr);
        ZEVO_AI* ai = AI(car);
        ASSERT_NE(ai, nullptr);
        EXPECT_TRUE(ai->enabled());
        EXPECT_EQ(ai->behaviour, ZEVO_AI::BehaviourType::FollowWaypoints);
        // Cars are dealt out to the loops in turn: cars 0, 3, 6 and 9 share the first one, so
        // twelve cars make four per loop.
        EXPECT_EQ(ai->waypointsContainer.Get(), traffic[i % 3]);
        EXPECT_TRUE(car->externalControl);
        EXPECT_TRUE(car->engineRunning);
        EXPECT_EQ(car->object().layer(), layer);
        // The mask has just the vehicle layer's bit set, so the avoidance looks for other vehicles
        // and not for the ground.
        EXPECT_EQ(ai->GetComponent<ZEVO_AIDynamicObstacleAvoidance>()->dynamicObstacleLayers, 1 << layer);
        ++perTemplate[names[i % names.size()]];
    }
    // Holds only while the template names are distinct and there are no more than twelve, because
    // twelve cars cannot cover more.
    EXPECT_EQ(perTemplate.size(), names.size());
    // Computer-driven cars are never announced, so none became the player's.
    auto* manager = rw::FindObjectOfType<ZEVO_SceneManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->activePlayerVehicle.Get(), nullptr);
    EXPECT_EQ(log.Count(rw::LogLevel::Error), 0);
}

TEST_F(Traffic, LaneFilesOutsideTheAssetFolderAreRefused) {
    LoadGround();
    rw::Log::SetQuiet(true);
    // Relative climbing and an absolute path are both covered. Each pass adds another traffic
    // object, and the checks look at the newest.
    for (const char* bad : {"../../etc/passwd", "/etc/passwd", ""}) {
        ZEVO_AITraffic* t = Make(3, bad);
        EXPECT_TRUE(t->paths.empty()) << bad;
        EXPECT_TRUE(t->vehicles.empty()) << bad;
    }
    EXPECT_TRUE(
        log.Contains("Traffic: lane file must be a path inside the asset folder: /etc/passwd", rw::LogLevel::Error));
}

// Twelve cars for five simulated minutes: none stuck longer than a recovery
// takes, none off its road, every value finite.
TEST_F(Traffic, TwelveCarsForFiveMinutesStayOnTheirLoopsAndKeepMoving) {
    LoadGround();
    ZEVO_AITraffic* t = Make(12);
    ASSERT_EQ(t->vehicles.size(), 12u);
    struct Track {
        // Where the car was when its standstill clock was last reset.
        glm::vec3 anchor;
        float since = 0;
        float longest = 0;
        float offRoad = 0;
        float radius = 0;
    };
    std::vector<Track> tracks(t->vehicles.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
        ZEVO_AIWaypointsContainer* path = AI(t->vehicles[i].Get())->waypointsContainer.Get();
        const glm::vec3 p = path->At(0)->transform().position();
        // The loops are treated as circles around the world origin, so the first marker's distance
        // from it serves as the radius for the whole loop.
        tracks[i].radius = glm::length(glm::vec2(p.x, p.z));
        tracks[i].anchor = t->vehicles[i]->transform().position();
    }
    const float step = rwtest::kTestStep;
    // Needed as a check of its own: a NaN loses the comparison in std::max, so the off-road figure
    // would not show it.
    bool finite = true;
    RunUntil(300, [&] {
        for (size_t i = 0; i < tracks.size(); ++i) {
            ZEVO_CarController* car = t->vehicles[i].Get();
            const glm::vec3 p = car->transform().position();
            finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
                     std::isfinite(car->speed) && std::isfinite(AI(car)->inputs->steerInput) &&
                     std::isfinite(AI(car)->inputs->throttleInput);
            Track& k = tracks[i];
            // Time without moving 3 m from where it last stood.
            if (glm::length(p - k.anchor) > 3.0f) {
                k.anchor = p;
                // The clock restarts after 3 m, not at the first movement, so a car rocking on the
                // spot still counts as stuck.
                k.since = 0;
            } else k.since += step;
            k.longest = std::max(k.longest, k.since);
            // The road: within 8 m of its circle, on the ground.
            const float off = std::abs(glm::length(glm::vec2(p.x, p.z)) - k.radius);
            // A car below y -1 has fallen through the ground. The huge value makes it fail the 8 m
            // limit even if it is still above its circle.
            k.offRoad = std::max(k.offRoad, p.y < -1.0f ? 1e9f : off);
        }
        // Ends the run at the first value that is not finite.
        return !finite;
    });
    EXPECT_TRUE(finite);
    float longest = 0, offRoad = 0;
    for (const Track& k : tracks) {
        longest = std::max(longest, k.longest);
        offRoad = std::max(offRoad, k.offRoad);
    }
    // The worst values go into the test report, so a slow drift towards the limits can be seen
    // while the test still passes.
    RecordProperty("longest_standstill_s", std::to_string(longest));
    RecordProperty("furthest_off_lane_m", std::to_string(offRoad));
    for (size_t i = 0; i < tracks.size(); ++i) {
        SCOPED_TRACE(t->vehicles[i]->name());
        // The limit comes to 5 seconds, so a car has to get more than 3 m away from its anchor
        // within that time.
        EXPECT_LT(tracks[i].longest, 2.0f + 1.5f + 1.5f);  // stuck detection, backing out, a margin
        EXPECT_LT(tracks[i].offRoad, 8.0f);
    }
}

}  // namespace
}  // namespace aitest
