// The City: load time of the whole game (process start to the first frame of
// the City, headless and windowed), and CPU time per frame with the player's
// hatchback driving along the arterial (headless and windowed). The City's
// vertex, draw-call and collider counts are reported as counters.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/UISystem.hpp"
#include "TimedPhysics.hpp"
#include "ai/ZEVO_AIProfile.hpp"
#include "ai/ZEVO_AITraffic.hpp"
#include "game/City/CityBuilder.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"

extern char** environ;

namespace {

bool HasDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

// Runs the game to its first City frame and out; seconds of wall time.
double RunGameOnce(bool headless) {
    std::vector<std::string> args{ROADWEND_GAME, "--scene", "1", "--frames", "1", "--data-dir", ROADWEND_BENCH_DATA};
    if (headless) args.insert(args.begin() + 1, "--headless");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, ROADWEND_GAME, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void CityLoad(benchmark::State& state, bool headless) {
    if (!headless && !HasDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    for (auto _ : state) {
        const double s = RunGameOnce(headless);
        if (s < 0) {
            state.SkipWithError("the game did not run");
            return;
        }
        state.SetIterationTime(s);
    }
}
void BM_CityLoadHeadless(benchmark::State& state) { CityLoad(state, true); }
void BM_CityLoadWindowed(benchmark::State& state) { CityLoad(state, false); }

// Holds the northbound lane of the arterial at 50 km/h, as a player's device would.
class BenchDriver : public rw::Component {
    RW_TYPE(BenchDriver, rw::Component)
public:
    rw::Ref<ZEVO_CarController> car;
    ZEVO_InputsRef record = ZEVO_NewInputs();
    void OnFrame() override {
        ZEVO_CarController* c = car.Get();
        if (!c) return;
        c->canControl = true;
        if (ZEVO_Input* input = c->Inputs(); input && input->inputs != record) input->OverrideInputs(record);
        const glm::vec3 p = c->transform().position(), f = c->transform().forward();
        record->steerInput = std::clamp(0.15f * (-61.5f - p.x) - 2.0f * std::atan2(f.x, f.z), -1.0f, 1.0f);
        record->throttleInput = std::clamp((50.0f - c->speed) / 8.0f, 0.0f, 1.0f);
        record->brakeInput = 0;
    }
};
RW_REGISTER(BenchDriver, t) { (void)t; }

// `traffic` > 0 sets the City's computer-driven cars to that many and splits the
// frame into AI, physics and the rest.
void CityFrame(benchmark::State& state, bool headless, int traffic = 0) {
    if (!headless && !HasDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    rw::Log::SetQuiet(true);
    rw::DataDir::Set(ROADWEND_BENCH_DATA);
    {
        rw::EngineConfig config;
        config.headless = headless;
        rw::Engine engine(config);
        rw::WindowConfig window;
        window.vsync = false;
        engine.AddSubsystem(std::make_unique<rw::RenderSystem>(window));
        engine.AddSubsystem(std::make_unique<rw::InputSystem>());
        auto timed = std::make_unique<rwbench::TimedPhysics>();
        rwbench::TimedPhysics* physics = timed.get();
        engine.AddSubsystem(std::move(timed));
        engine.AddSubsystem(std::make_unique<rw::AudioSystem>());
        engine.AddSubsystem(std::make_unique<rw::UISystem>());
        if (!rw::SceneManager::LoadScene(1)) {
            state.SkipWithError("the City did not load");
            return;
        }
        auto* car = rw::FindObjectOfType<ZEVO_CarController>();
        auto* builder = rw::FindObjectOfType<CityBuilder>();
        if (!car || !builder) {
            state.SkipWithError("no car or no City builder");
            return;
        }
        car->object().AddComponent<BenchDriver>()->car = car;
        ZEVO_AITraffic* cityTraffic = traffic > 0 ? rw::FindObjectOfType<ZEVO_AITraffic>() : nullptr;
        if (traffic > 0) {
            if (!cityTraffic) {
                state.SkipWithError("no traffic in the City");
                return;
            }
            cityTraffic->count = traffic;  // read when the traffic starts, on the first frame
        }
        engine.RunFrames(50);  // uploads, settles the car and gets it rolling
        ZEVO_AIProfile::seconds = 0;
        ZEVO_AIProfile::enabled = traffic > 0;
        physics->seconds = 0;
        const auto t0 = std::chrono::steady_clock::now();
        for (auto _ : state) engine.Frame();
        const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ZEVO_AIProfile::enabled = false;
        if (cityTraffic) {
            const double frames = static_cast<double>(state.iterations());
            state.counters["cars"] = static_cast<double>(cityTraffic->vehicles.size());
            state.counters["ms_per_frame"] = total / frames * 1000.0;
            state.counters["ai_ms"] = ZEVO_AIProfile::seconds / frames * 1000.0;
            state.counters["physics_ms"] = physics->seconds / frames * 1000.0;
            state.counters["other_ms"] = (total - ZEVO_AIProfile::seconds - physics->seconds) / frames * 1000.0;
        }
        const auto& s = builder->stats();
        const auto* rs = engine.GetSubsystem<rw::RenderSystem>();
        state.counters["vertices"] = s.vertices;
        state.counters["meshes"] = s.meshes;
        state.counters["subMeshes"] = s.drawCalls;
        state.counters["colliders"] = s.colliders;
        state.counters["colliderTris"] = s.colliderTriangles;
        state.counters["visible"] = rs->stats().visible;
        state.counters["drawCalls"] = rs->stats().drawCalls;
        state.counters["speedKmh"] = car->speed;
    }
    rw::SceneManager::Reset();
    rw::Log::SetQuiet(false);
}
void BM_CityFrameHeadless(benchmark::State& state) { CityFrame(state, true); }
void BM_CityFrameWindowed(benchmark::State& state) { CityFrame(state, false); }
void BM_CityTrafficHeadless(benchmark::State& state) { CityFrame(state, true, static_cast<int>(state.range(0))); }

}  // namespace

BENCHMARK(BM_CityLoadHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_CityLoadWindowed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
// The car covers about 14 m/s: 2,000 frames of 20 ms stay on the arterial.
BENCHMARK(BM_CityFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(2000);
BENCHMARK(BM_CityFrameWindowed)->Unit(benchmark::kMillisecond)->Iterations(40);
// The City with its traffic raised to 30 cars: CPU per frame (one physics step), split.
BENCHMARK(BM_CityTrafficHeadless)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(500);
BENCHMARK_MAIN();
