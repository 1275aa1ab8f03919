// The City's navigation mesh (built from the streets the City builder lays at
// load) and the traffic that drives its loops over it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/nav/Navigation.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/RenderSystem.hpp"
#include "ai/ZEVO_AITraffic.hpp"
#include "game/City/CityBuilder.hpp"
#include "vehicle/Settings/ZEVO_GroundMaterials.hpp"
#include "vehicle/Settings/ZEVO_RuntimeSettings.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

namespace {

// Loads the real scene once and checks three things that build on each other: the mesh exists, a
// path crosses it, and the traffic makes headway on it.
TEST(CityNavigation, StreetsAreOnTheMeshAndTrafficDrivesOverThem) {
    rw::Log::SetQuiet(true);
    // Assets, ground materials and runtime settings are static and outlive a test, so they are
    // reset before the engine exists and the scene reads them afresh.
    rw::Assets::Clear();
    rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
    ZEVO_GroundMaterials::ResetInstance();
    ZEVO_RuntimeSettings::Clear();
    // Set up before the engine, so that warnings logged while the scene loads are counted too.
    rw::LogCapture log;
    auto engine = std::make_unique<rw::Engine>(rw::EngineConfig{.headless = true, .frameLength = 0.02f});
    engine->AddSubsystem(std::make_unique<rw::RenderSystem>());
    engine->AddSubsystem(std::make_unique<rw::PhysicsWorld>());
    engine->AddSubsystem(std::make_unique<rw::NavigationSystem>());
    ASSERT_EQ(rw::SceneManager::SceneNameAt(1), "city");
    ASSERT_TRUE(rw::SceneManager::LoadScene(1));
    engine->RunFrames(1);  // the traffic builds the mesh as it starts
    const CityBuilder* builder = rw::FindObjectOfType<CityBuilder>();
    ASSERT_TRUE(builder && builder->layout());
    const city::Layout& L = *builder->layout();
    EXPECT_EQ(log.Count(rw::LogLevel::Warning), 0);
    rw::NavMesh* mesh = rw::NavigationSystem::Current()->Mesh();
    ASSERT_TRUE(mesh);
    const rw::NavBuildStats& st = mesh->stats();
    EXPECT_GT(st.tiles, 100);
    EXPECT_GT(st.polygons, st.tiles);
    std::printf("City navigation mesh: %d tiles, %d polygons, %zu bytes, %d triangles, %d solids in %.2f s\n", st.tiles,
                st.polygons, st.bytes, st.triangles, st.solids, st.seconds);

    // Across the City, crossing to crossing: the path gets there over the streets.
    auto crossing = [&](int i, int j) { return glm::vec3(L.x[i], L.Height(L.x[i], L.z[j]), L.z[j]); };
    const glm::vec3 from = crossing(1, 1), to = crossing(L.nx() - 2, L.nz() - 3);
    glm::vec3 onMesh;
    // The search box is small on purpose: a mesh that is missing at the crossing must fail here
    // instead of snapping to some distant polygon.
    ASSERT_TRUE(mesh->SamplePosition(from, {1, 2, 1}, onMesh)) << "a crossing is off the mesh";
    EXPECT_NEAR(onMesh.y, from.y, 0.5f);
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(mesh->FindPath(from, to, corners));
    ASSERT_GE(corners.size(), 2u);
    // A successful FindPath alone is not enough, since a path may end short of its goal. The last
    // corner has to lie within 3 m of it.
    EXPECT_LT(glm::length(corners.back() - to), 3.0f) << "a partial path";
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) length += glm::length(corners[i] - corners[i - 1]);
    // No path is shorter than the straight line. The metre of slack allows for ends that were
    // moved onto the mesh.
    EXPECT_GE(length, glm::length(to - from) - 1.0f);
    // On a right-angled grid the direct street route is as long as the x and z distances together.
    // With 600 m and 800 m that is 1400 m, and detours may stretch it to 2100 m.
    EXPECT_LT(length, 1.5f * (std::abs(to.x - from.x) + std::abs(to.z - from.z)));

    // The traffic plans over the mesh: every car is under way along its loop.
    const ZEVO_AITraffic* traffic = rw::FindObjectOfType<ZEVO_AITraffic>();
    ASSERT_TRUE(traffic);
    ASSERT_EQ(traffic->vehicles.size(), 12u);
    std::vector<glm::vec3> start;
    for (const auto& car : traffic->vehicles) start.push_back(car.Get()->transform().position());
    engine->RunFrames(1000);  // 20 s
    for (size_t c = 0; c < start.size(); ++c) {
        const ZEVO_CarController* car = traffic->vehicles[c].Get();
        ASSERT_TRUE(car);
        // Measured as a straight line from the starting point, so a car that only rocks back and
        // forth does not pass.
        EXPECT_GT(glm::length(car->transform().position() - start[c]), 20.0f) << "car " << c << " stands still";
    }
    EXPECT_EQ(log.Count(rw::LogLevel::Error), 0);
    // Destroys the scene, so the builder, layout, mesh and car pointers taken above must not be
    // used after this.
    engine.reset();
    rw::SceneManager::Reset();
}

}  // namespace

namespace {

// The traffic for five simulated minutes: every car keeps to the carriageways
// (a wheel's width of slack at the kerb), none is stuck for longer than its
// recovery, and no pose turns to NaN.
TEST(CityTraffic, TwelveCarsKeepToTheStreetsForFiveMinutes) {
    rw::Log::SetQuiet(true);
    rw::Assets::Clear();
    rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
    ZEVO_GroundMaterials::ResetInstance();
    ZEVO_RuntimeSettings::Clear();
    auto engine = std::make_unique<rw::Engine>(rw::EngineConfig{.headless = true, .frameLength = 0.02f});
    engine->AddSubsystem(std::make_unique<rw::RenderSystem>());
    engine->AddSubsystem(std::make_unique<rw::PhysicsWorld>());
    engine->AddSubsystem(std::make_unique<rw::NavigationSystem>());
    ASSERT_TRUE(rw::SceneManager::LoadScene(1));
    engine->RunFrames(1);
    const CityBuilder* builder = rw::FindObjectOfType<CityBuilder>();
    const ZEVO_AITraffic* traffic = rw::FindObjectOfType<ZEVO_AITraffic>();
    ASSERT_TRUE(builder && builder->layout() && traffic);
    const city::Layout& L = *builder->layout();
    const size_t n = traffic->vehicles.size();
    ASSERT_EQ(n, 12u);
    // All three are in seconds per car. worstStill keeps the longest single standstill, while
    // still goes back to zero as soon as the car moves.
    std::vector<float> offRoad(n, 0.0f), still(n, 0.0f), worstStill(n, 0.0f);
    std::vector<glm::vec3> last(n);
    for (size_t c = 0; c < n; ++c) last[c] = traffic->vehicles[c]->transform().position();
    // Five minutes (one in the sanitizer build, which runs many times slower).
    const int frames = ROADWEND_TRAFFIC_SOAK_MINUTES * 60 * 50;
    for (int f = 0; f < frames; ++f) {
        engine->RunFrames(1);
        if (f % 25) continue;  // every half second
        for (size_t c = 0; c < n; ++c) {
            const ZEVO_CarController* car = traffic->vehicles[c].Get();
            ASSERT_TRUE(car) << "car " << c;
            const glm::vec3 p = car->transform().position();
            // Fatal before the position is used: comparisons with NaN are false, so the standstill
            // counter would take such a car for a moving one.
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "car " << c;
            bool near = false;
            // Nine points up to 0.9 m around the car's origin. One of them on the carriageway is
            // enough, which gives the slack at the kerb.
            for (float dx : {-0.9f, 0.0f, 0.9f})
                for (float dz : {-0.9f, 0.0f, 0.9f}) near = near || L.OnRoad(p.x + dx, p.z + dz);
            if (!near) offRoad[c] += 0.5f;
            // Less than 0.5 m in half a second means slower than 1 m/s. The first sample comes
            // only one frame after the starting positions were taken, so even a car that is
            // pulling away usually begins with half a second on this counter.
            still[c] = glm::length(p - last[c]) < 0.5f ? still[c] + 0.5f : 0.0f;
            worstStill[c] = std::max(worstStill[c], still[c]);
            last[c] = p;
        }
    }
    for (size_t c = 0; c < n; ++c) {
        EXPECT_EQ(offRoad[c], 0.0f) << "car " << c << " spent " << offRoad[c] << " s off the street";
        // Fails after 40 still samples in a row. Shorter stops, however many there are, do not add
        // up.
        EXPECT_LT(worstStill[c], 20.0f) << "car " << c << " stood still for " << worstStill[c] << " s";
    }
    engine.reset();
    rw::SceneManager::Reset();
}

}  // namespace
