// Computer-driven cars headless at 50 Hz on the AI test ground: ten cars
// racing laps of a closed circuit (simulated seconds per wall second), and
// traffic on the lane loops with the time of each step split into the AI
// drivers, the vehicles and the physics world.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "TimedPhysics.hpp"
#include "ai/ZEVO_AI.hpp"
#include "ai/ZEVO_AILanePaths.hpp"
#include "ai/ZEVO_AIProfile.hpp"
#include "ai/ZEVO_AITraffic.hpp"
#include "ai/ZEVO_AIWaypointsContainer.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/nav/Navigation.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Settings/ZEVO_GroundMaterials.hpp"
#include "vehicle/Settings/ZEVO_RuntimeSettings.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

namespace {

// Used as both frame length and physics step, so one frame is one step and the per-frame figures
// are also per-step figures.
constexpr float kStep = 0.02f;

using rwbench::TimedPhysics;

// A fresh test ground for one call of a benchmark function. The library may call a function
// several times, so the constructor clears the global assets, settings and scene state that an
// earlier call left behind.
struct Ground {
    std::unique_ptr<rw::Engine> engine;
    TimedPhysics* physics = nullptr;
    double navSeconds = 0;
    size_t navBytes = 0;
    Ground() {
        rw::Log::SetQuiet(true);
        rw::Assets::Clear();
        rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
        ZEVO_RuntimeSettings::Clear();
        ZEVO_Settings::ResetInstance();
        ZEVO_GroundMaterials::ResetInstance();
        rw::SceneManager::Reset();
        engine = std::make_unique<rw::Engine>(
            rw::EngineConfig{.headless = true, .frameLength = kStep, .fixedDeltaTime = kStep});
        auto p = std::make_unique<TimedPhysics>();
        // The engine takes ownership on the next line; this plain pointer is kept to read the
        // timer and is valid only while the engine lives.
        physics = p.get();
        engine->AddSubsystem(std::move(p));
        engine->AddSubsystem(std::make_unique<rw::NavigationSystem>());
        // Found by name, so reordering the build list does not change which scene is measured.
        for (int i = 0; i < rw::SceneManager::sceneCountInBuildSettings(); ++i)
            if (rw::SceneManager::SceneNameAt(i) == "ai_test_loop") rw::SceneManager::LoadScene(i);
        // Without a navigation mesh both figures stay 0.
        if (rw::NavMesh* m = rw::NavigationSystem::Current()->Mesh()) {
            navSeconds = m->stats().seconds;
            navBytes = m->stats().bytes;
        }
    }
    ~Ground() {
        // Reset by hand because members are destroyed after this body, which would put the
        // engine's end after the scene manager's reset.
        engine.reset();
        rw::SceneManager::Reset();
    }
};

// (a) Ten cars racing laps of the 58 m ring, spread evenly round it.
void BM_RaceTenCars(benchmark::State& state) {
    Ground g;
    ZEVO_AIWaypointsContainer* ring = nullptr;
    for (const auto& loop : ZEVO_AILanePaths::LoadFile((rw::Assets::Root() / "ai/ai_test_lanes.json").string()))
        if (loop.name == "ring") ring = ZEVO_AILanePaths::Build(loop, nullptr);
    auto car = rw::Assets::Get<rw::ObjectTemplate>("Roadwend_Hatchback");
    auto driver = rw::Assets::Get<rw::ObjectTemplate>("ZEVO_AIDriver");
    if (!ring || !car || !driver) {
        state.SkipWithError("test ground, ring or templates missing");
        return;
    }
    auto racer = ZEVO_AITraffic::WithDriver(*car, *driver);
    const int n = ring->Count();
    for (int i = 0; i < 10; ++i) {
        // Multiplying before dividing keeps the spacing even. With 24 waypoints the cars start at
        // 0, 2, 4, 7, 9, 12, 14, 16, 19 and 21; i * (n / 10) would end at 18 and leave a gap.
        const int k = i * n / 10;
        const glm::vec3 p = ring->At(k)->transform().position();
        // Points to the next waypoint, so the car starts facing along the ring.
        const glm::vec3 d = ring->At(k + 1)->transform().position() - p;
        ZEVO_CarController* c =
            ZEVO::SpawnZEV(racer.get(), p - glm::vec3(0, 0.2f, 0), rw::Mathf::LookRotation(d), false, true, true);
        ZEVO_AI* ai = dynamic_cast<ZEVO_AI*>(c->OtherAddonsManager()->AI());
        ai->behaviour = ZEVO_AI::BehaviourType::RaceWaypoints;
        ai->waypointsContainer = ring;
        // The car stands on waypoint k, so it aims for the one after; the remainder wraps the last
        // index to 0.
        ai->currentWaypointIndex = (k + 1) % n;
        ai->maxThrottle = 1.0f;
    }
    g.engine->RunFrames(250);    // up to racing speed
    constexpr int kSteps = 500;  // 10 simulated seconds per iteration
    double total = 0, ai = 0, physics = 0;
    for (auto _ : state) {
        // The profile and physics timers are global or outlive an iteration, so they are zeroed
        // here, which also drops the warm-up's time, and added to the totals afterwards.
        ZEVO_AIProfile::seconds = 0;
        ZEVO_AIProfile::enabled = true;
        g.physics->seconds = 0;
        const auto t0 = std::chrono::steady_clock::now();
        g.engine->RunFrames(kSteps);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ZEVO_AIProfile::enabled = false;
        ai += ZEVO_AIProfile::seconds;
        physics += g.physics->seconds;
    }
    // Three iterations, for example, simulate 3 * 500 * 0.02 = 30 s.
    const double simSeconds = static_cast<double>(state.iterations()) * kSteps * kStep;
    state.counters["ai_share"] = ai / total;
    state.counters["physics_share"] = physics / total;
    // kIsRate divides by the measured time, which is wall time only because of UseRealTime below.
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simSeconds, benchmark::Counter::kIsRate);
    state.counters["nav_build_ms"] = g.navSeconds * 1000.0;
    state.counters["nav_kib"] = static_cast<double>(g.navBytes) / 1024.0;
}
BENCHMARK(BM_RaceTenCars)->Unit(benchmark::kMillisecond)->UseRealTime();

// (b) Traffic of N cars on the lane loops: wall time per frame (one physics
// step) and its split into AI, vehicles (every other component) and physics.
void BM_Traffic(benchmark::State& state) {
    Ground g;
    rw::SceneObject* o = rw::SceneObject::Create("Traffic");
    // Kept inactive until its fields are set, so the traffic does not start with default values.
    o->SetActive(false);
    auto* traffic = o->AddComponent<ZEVO_AITraffic>();
    traffic->lanesFile = "ai/ai_test_lanes.json";
    // The Arg of the registration below: 12 or 30.
    traffic->count = static_cast<int>(state.range(0));
    traffic->minGap = 8.0f;
    o->SetActive(true);
    // Five simulated seconds to get the traffic moving before anything is timed.
    g.engine->RunFrames(250);
    constexpr int kSteps = 250;
    double total = 0, ai = 0, physics = 0;
    for (auto _ : state) {
        ZEVO_AIProfile::seconds = 0;
        ZEVO_AIProfile::enabled = true;
        g.physics->seconds = 0;
        const auto t0 = std::chrono::steady_clock::now();
        g.engine->RunFrames(kSteps);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ZEVO_AIProfile::enabled = false;
        ai += ZEVO_AIProfile::seconds;
        physics += g.physics->seconds;
    }
    const double frames = static_cast<double>(state.iterations()) * kSteps;
    // Counts the cars the traffic really holds, which need not equal the number asked for.
    state.counters["cars"] = static_cast<double>(traffic->vehicles.size());
    // A total of 1.5 s over two iterations, which is 500 frames, gives 3 ms.
    state.counters["ms_per_frame"] = total / frames * 1000.0;
    state.counters["ai_ms"] = ai / frames * 1000.0;
    state.counters["physics_ms"] = physics / frames * 1000.0;
    // What is left after AI and physics, so it also holds the engine's own work. With 4 ms in
    // total, 1 ms of AI and 2 ms of physics it shows 1 ms. The split holds only while AI time is
    // not spent inside a physics step, where it would be subtracted twice.
    state.counters["vehicle_ms"] = (total - ai - physics) / frames * 1000.0;
}
BENCHMARK(BM_Traffic)->Arg(12)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
