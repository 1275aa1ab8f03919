// Complete cars (engine, clutch, gearbox, differential, two axles, four wheels)
// on the test track at 50 Hz: time per car per physics step, and the speed of
// a whole headless 60-second drive relative to real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.hpp"
#include "app/DriveScript.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Audio/ZEVO_Audio.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Others/ZEVO_Caliper.hpp"
#include "vehicle/Others/ZEVO_Exhaust.hpp"
#include "vehicle/Others/ZEVO_Particles.hpp"
#include "vehicle/Others/ZEVO_Skidmarks.hpp"
#include "vehicle/Others/ZEVO_WheelBlur.hpp"
#include "vehicle/Settings/ZEVO_GroundMaterials.hpp"
#include "vehicle/Settings/ZEVO_RuntimeSettings.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/UISystem.hpp"
#include "tests/support/EngineReset.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"
#include "vehicle/Vehicle/ZEVO_Lod.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"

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

// 30 cars driving with their sound: the cost of a frame (one physics step)
// with the sound modules switched off, with a silent audio back end (the
// modules and the sources' per-frame work) and with OpenAL mixing every voice
// into memory. The sound's share is the difference to the first.
void BM_CarsWithSound(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));  // 0 off, 1 silent back end, 2 OpenAL mixing
    constexpr int kCars = 30;
    Track track(kCars);
    if (mode > 0) {
        const auto kind = mode == 1 ? rw::AudioBackendKind::Null : rw::AudioBackendKind::Loopback;
        track.engine->AddSubsystem(std::make_unique<rw::AudioSystem>(rw::AudioOptions{.backend = kind}));
        rw::SceneObject* listener = rw::SceneObject::Create("Listener");
        listener->transform().SetPosition({-130, 2, 10});
        listener->AddComponent<rw::AudioListener>();
    }
    int sources = 0;
    for (ZEVO_Audio* a : rw::Engine::Get().world().FindObjectsOfType<ZEVO_Audio>()) {
        if (mode == 0) a->SetEnabled(false);
        sources += static_cast<int>(a->GetComponentsInChildren<rw::AudioSource>(true).size());
    }
    track.engine->RunFrames(50);  // every loop made and playing
    for (auto _ : state) track.engine->RunFrames(kCycleSteps);
    state.counters["us_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCycleSteps,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["sources"] = sources;
}
BENCHMARK(BM_CarsWithSound)->Arg(0)->Arg(1)->Arg(2)->Iterations(2)->Unit(benchmark::kMillisecond);
// --- the cars' presentation: wheel models, skid marks, smoke, exhausts, calipers, wheel blur ---

// Doughnuts: full throttle and full lock with the handbrake pulled for one
// second in every three, so the wheels keep sliding and laying marks.
class SkidDriver : public rw::Component {
    RW_TYPE(SkidDriver, rw::Component)
public:
    rw::Ref<ZEVO_CarController> car;
    void OnPhysicsStep() override {
        ZEVO_CarController* c = car.Get();
        if (!c) return;
        const float t = std::fmod(rw::Time::time(), 3.0f);
        c->throttleInput_P = 1.0f;
        c->steerInput_P = 1.0f;
        c->handbrakeInput_P = t < 1.0f ? 1.0f : 0.0f;
    }
};

// Switches every presentation module of a car off (the reference run).
void StripPresentation(ZEVO_CarController& car) {
    if (ZEVO_Particles* p = car.Particles()) p->SetEnabled(false);
    for (ZEVO_WheelBlur* b : car.GetComponentsInChildren<ZEVO_WheelBlur>(true)) b->SetEnabled(false);
    for (ZEVO_Exhaust* e : car.GetComponentsInChildren<ZEVO_Exhaust>(true)) e->SetEnabled(false);
    for (ZEVO_Caliper* c : car.GetComponentsInChildren<ZEVO_Caliper>(true)) c->SetEnabled(false);
    for (ZEVO_WheelCollider* w : car.GetComponentsInChildren<ZEVO_WheelCollider>(true)) {
        w->alignWheels = false;
        w->drawSkid = false;
    }
}

// 30 hatchbacks doing doughnuts, 25 m apart. Arg 0: presentation off (the
// reference), 1: on with the skid-mark rebuild on the main thread, 2: on with
// the rebuild on the worker. ms per frame (one physics step per frame).
void BM_PresentationOf30Cars(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    Track track(0);
    auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("Roadwend_Hatchback");
    for (int i = 0; i < 30; ++i) {
        const glm::vec3 at(-150.0f + 25.0f * static_cast<float>(i % 6), 0.05f,
                           30.0f + 25.0f * static_cast<float>(i / 6));
        rw::SceneObject* o = rw::Instantiate(*tmpl, at, rw::Mathf::Identity());
        auto* car = o->GetComponent<ZEVO_CarController>();
        o->AddComponent<SkidDriver>()->car = car;
    }
    track.engine->RunFrames(2);  // every module has started
    if (mode == 0)
        for (ZEVO_CarController* car : rw::FindObjectsOfType<ZEVO_CarController>()) StripPresentation(*car);
    track.engine->RunFrames(150);  // the doughnuts are under way
    for (auto _ : state) {
        ZEVO_SceneManager::multithreadingSupported = mode == 2;
        track.engine->RunFrames(150);
        ZEVO_SceneManager::multithreadingSupported = false;
    }
    state.counters["ms_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 150 / 1000.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    int sections = 0;
    for (ZEVO_Skidmarks* m : rw::FindObjectsOfType<ZEVO_Skidmarks>()) sections += m->numMarks;
    state.counters["sections_laid"] = sections;
}
BENCHMARK(BM_PresentationOf30Cars)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One rebuild of a full ring (1024 sections in strips of 50): the worker's share.
void BM_SkidmarkRingRebuild(benchmark::State& state) {
    std::vector<ZEVO_Skidmarks::MarkSection> ring(1024);
    for (int i = 0; i < 1024; ++i) {
        auto& s = ring[static_cast<size_t>(i)];
        s.pos = {0.0f, 0.02f, 0.3f * static_cast<float>(i)};
        s.normal = {0, 1, 0};
        s.posl = s.pos + glm::vec3(0.1f, 0, 0);
        s.posr = s.pos - glm::vec3(0.1f, 0, 0);
        s.tangent = {1, 0, 0, 1};
        s.intensity = 0.5f;
        s.lastIndex = i % 50 == 0 ? -1 : i - 1;
    }
    for (auto _ : state) benchmark::DoNotOptimize(ZEVO_Skidmarks::Build(ring, 1024, 1024));
}
BENCHMARK(BM_SkidmarkRingRebuild)->Unit(benchmark::kMicrosecond);
// A dent on a 20,000-vertex body: the nearest-vertex test through the octree
// or by scanning every vertex, alone or followed by the dent of the copy.
std::vector<glm::vec3> DentBody() {
    std::vector<glm::vec3> v;
    v.reserve(20000);
    for (int i = 0; i < 200; ++i)
        for (int k = 0; k < 100; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / 100.0f;
            v.emplace_back(0.9f * std::cos(a), 0.6f * std::sin(a), -2.0f + 4.0f * static_cast<float>(i) / 199.0f);
        }
    return v;
}
void BM_DamageDent20k(benchmark::State& state) {
    const bool brute = state.range(0) == 1;
    const std::vector<glm::vec3> original = DentBody();
    ZEVO_Octree tree(rw::Bounds::FromMinMax({-1, -1, -2.1f}, {1, 1, 2.1f}));
    for (const glm::vec3& v : original) tree.Insert(v);
    std::vector<glm::vec3> copy = original;
    const glm::vec3 c(0.9f, 0.0f, 1.9f), dir = glm::normalize(c);
    for (auto _ : state) {
        glm::vec3 n(0.0f);
        if (brute) {
            float best = INFINITY;
            for (const glm::vec3& v : copy)
                if (glm::dot(v - c, v - c) < best) {
                    best = glm::dot(v - c, v - c);
                    n = v;
                }
        } else {
            n = tree.FindNearestVertex(c, nullptr);
        }
        benchmark::DoNotOptimize(n);
        if (state.range(1) == 1) ZEVO_Damage::DentVertices(copy, original, c, dir, 1.0f, 0.75f, 1.0f, 0.75f);
        benchmark::ClobberMemory();
    }
}
// Arg pairs: (octree or scan, nearest test only or with the dent itself).
BENCHMARK(BM_DamageDent20k)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMicrosecond);

// The next-frame application of a 20,000-vertex dent: the copy loop on the main
// thread (Arg 0) or handed to a worker task and waited for (Arg 1).
void BM_DamageApply20k(benchmark::State& state) {
    const bool worker = state.range(0) == 1;
    const std::vector<glm::vec3> target = DentBody();
    std::vector<glm::vec3> mesh(target.size(), glm::vec3(0.0f));
    rw::CancellationSource source;
    for (auto _ : state) {
        if (worker) {
            auto task = rw::ThreadPool::Shared().Run(
                [verts = mesh, &target, token = source.Token()]() mutable {
                    for (size_t i = 0; i < verts.size(); ++i) {
                        if (token.IsCancelled()) break;
                        verts[i] = target[i];
                    }
                    return verts;
                },
                source.Token());
            mesh = task->Result();
        } else {
            for (size_t i = 0; i < mesh.size(); ++i) mesh[i] = target[i];
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DamageApply20k)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// 100 complete cars with the stability aids, aerodynamics, fuel tank, nitrous,
// limiter and level of detail of the template, held at one level of detail
// (0: everything on; 2: wheel alignment, skid marks, aids, aerodynamics and
// damage off). Time per physics step of all 100 cars.
void BM_CompleteCarsAtLod(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    constexpr int kCars = 100;
    Track track(kCars);
    for (ZEVO_Lod* lod : rw::FindObjectsOfType<ZEVO_Lod>()) {
        lod->forceToFirstLevel = level == 0;
        lod->forceToLatestLevel = level == 2;
    }
    track.engine->RunFrames(2);  // the levels take effect
    for (auto _ : state) track.engine->RunFrames(kCycleSteps);
    state.counters["us_per_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCycleSteps,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cars"] = kCars;
}
BENCHMARK(BM_CompleteCarsAtLod)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
// Ten complete hatchbacks in five head-on pairs: the frames around the impacts,
// with the dents, part and light damage applied on the main thread (Arg 0) or
// with the per-vertex work on worker tasks (Arg 1). Time per physics frame.
class HeadOnDriver : public rw::Component {
    RW_TYPE(HeadOnDriver, rw::Component)
public:
    rw::Ref<ZEVO_CarController> car;
    void OnPhysicsStep() override {
        if (ZEVO_CarController* c = car.Get()) {
            c->throttleInput_P = 1.0f;
            c->brakeInput_P = 0.0f;
        }
    }
};
void BM_TenCarsColliding(benchmark::State& state) {
    constexpr int kFrames = 100;  // 2 s from just before the first impact
    int impacts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Track track(0);
        ZEVO_SceneManager::multithreadingSupported = state.range(0) == 1;
        auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("Roadwend_Hatchback");
        std::vector<ZEVO_Damage*> damages;
        for (int i = 0; i < 10; ++i) {
            const bool north = i % 2 == 0;
            const glm::vec3 at(-150.0f + 8.0f * static_cast<float>(i / 2), 0.05f, north ? -20.0f : 20.0f);
            rw::SceneObject* o =
                rw::Instantiate(*tmpl, at, north ? rw::Mathf::Identity() : rw::Mathf::Euler({0.0f, 180.0f, 0.0f}));
            auto* d = o->AddComponent<HeadOnDriver>();
            d->car = o->GetComponent<ZEVO_CarController>();
            damages.push_back(d->car->Damage());
        }
        track.engine->RunFrames(100);  // 2 s of full throttle toward each other: just short of the impacts
        state.ResumeTiming();
        track.engine->RunFrames(kFrames);
        state.PauseTiming();
        for (ZEVO_Damage* d : damages)
            if (d && !d->repaired) ++impacts;
        state.ResumeTiming();
    }
    ZEVO_SceneManager::multithreadingSupported = false;
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["damaged_cars"] = static_cast<double>(impacts) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TenCarsColliding)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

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
            int trackIndex = -1;
            for (int i = 0; i < rw::SceneManager::sceneCountInBuildSettings(); ++i)
                if (rw::SceneManager::SceneNameAt(i) == "test_track") trackIndex = i;
            if (!rw::SceneManager::LoadScene(trackIndex)) {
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
RW_REGISTER(SkidDriver, t) { t.Order(-5); }
RW_REGISTER(HeadOnDriver, t) { t.Order(-5); }

BENCHMARK_MAIN();
