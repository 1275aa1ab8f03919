// Complete cars (engine, clutch, gearbox, differential, two axles, four wheels)
// on the test track at 50 Hz: time per car per physics step, and the speed of
// a whole headless 60-second drive relative to real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cmath>
#include <memory>
#include <string>

#include "app/DriveScript.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/UISystem.hpp"
#include "tests/support/EngineReset.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

namespace {

// CPU seconds of this thread: the drives run on it alone, so this figure holds
// on a loaded machine where the wall clock also counts time spent waiting.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// Full throttle for 10 s, full brake for 5 s, over and over: the cars stay on the straight.
class BenchDriver : public rw::Component {
    RW_TYPE(BenchDriver, rw::Component)
public:
    rw::Ref<ZEVO_CarController> car;
    void OnPhysicsStep() override {
        ZEVO_CarController* c = car.Get();
        if (!c) return;
        const float t = std::fmod(rw::Time::time() - 1.0f, 15.0f);  // cycles start after the 1 s settle
        c->throttleInput_P = t < 10.0f ? 1.0f : 0.0f;
        c->brakeInput_P = t < 10.0f ? 0.0f : 1.0f;
    }
};

struct Track {
    std::unique_ptr<rw::Engine> engine;
    explicit Track(int cars) {
        rwtest::ResetEngineState();
        engine = rwtest::MakeStepEngine();
        rwtest::BuildSceneObjects("test_track", "Player Car");
        auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("Roadwend_Hatchback");
        for (int i = 0; i < cars; ++i) {
            // Lanes 4 m apart on the plain asphalt west of the patches and the slope, rows 15 m apart.
            const glm::vec3 at(-190.0f + 4.0f * static_cast<float>(i % 55), 0.05f, 15.0f * static_cast<float>(i / 55));
            rw::SceneObject* o = rw::Instantiate(*tmpl, at, rw::Mathf::Identity());
            auto* d = o->AddComponent<BenchDriver>();
            d->car = o->GetComponent<ZEVO_CarController>();
        }
        engine->RunFrames(50);  // settle and pull away
    }
};

// One iteration is a whole 15 s throttle-and-brake cycle (750 steps of 0.02 s):
// launch, wheelspin, shifts, cruising and braking all count in the mean.
constexpr int kCycleSteps = 750;

void BM_CarsOnTrack(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    Track track(cars);
    for (auto _ : state) track.engine->RunFrames(kCycleSteps);  // one physics step per frame
    const double carSteps = static_cast<double>(state.iterations()) * kCycleSteps * cars;
    state.counters["us_per_car_step"] =
        benchmark::Counter(carSteps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["us_per_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCycleSteps,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CarsOnTrack)->Arg(1)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// A whole headless 60-second drive of one car, scene set-up included.
void BM_HeadlessDrive60s(benchmark::State& state) {
    double seconds = 0, cpu = 0;  // wall and thread CPU time of all the drives
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadSeconds();
        Track track(1);
        track.engine->RunFrames(3000 - 50);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        seconds += s;
        cpu += ThreadSeconds() - c0;
    }
    state.counters["x_realtime"] = 60.0 * static_cast<double>(state.iterations()) / seconds;
    state.counters["x_realtime_cpu"] = 60.0 * static_cast<double>(state.iterations()) / cpu;
}
BENCHMARK(BM_HeadlessDrive60s)->Iterations(3)->Unit(benchmark::kMillisecond);

// The game's own headless run of the test track: every subsystem (null renderer,
// null audio, input, physics, UI), the whole scene with its cameras and input
// manager, and the player's car driven for 60 s by the shipped throttle-then-brake
// script, as `roadwend --headless --input-script ... --seconds 60` does it.
void BM_TestTrackDrive60s(benchmark::State& state) {
    const std::string script = std::string(ROADWEND_ASSET_DIR) + "/scripts/throttle_then_brake.json";
    double seconds = 0, cpu = 0;  // wall and thread CPU time of all the drives
    for (auto _ : state) {
        rwtest::ResetEngineState();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadSeconds();
        {
            rw::Engine engine(rw::EngineConfig{.headless = true});
            engine.AddSubsystem(std::make_unique<rw::RenderSystem>());
            engine.AddSubsystem(std::make_unique<rw::InputSystem>());
            engine.AddSubsystem(std::make_unique<rw::PhysicsWorld>());
            engine.AddSubsystem(std::make_unique<rw::AudioSystem>());
            engine.AddSubsystem(std::make_unique<rw::UISystem>());
            if (!rw::SceneManager::LoadScene(0)) {
                state.SkipWithError("the test track did not load");
                return;
            }
            DriveScriptOptions drive;
            drive.scriptPath = script;
            drive.seconds = 60.0;
            if (RunDriveScript(drive) != 0) {
                state.SkipWithError("the scripted drive failed");
                return;
            }
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        seconds += s;
        cpu += ThreadSeconds() - c0;
    }
    state.counters["x_realtime"] = 60.0 * static_cast<double>(state.iterations()) / seconds;
    state.counters["x_realtime_cpu"] = 60.0 * static_cast<double>(state.iterations()) / cpu;
}
BENCHMARK(BM_TestTrackDrive60s)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

RW_REGISTER(BenchDriver, t) { t.Order(-5); }

BENCHMARK_MAIN();
