// A frame over many components: the cost of the life-cycle passes themselves.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"

namespace {

// Times whole engine frames over a scene full of Spinner components, whose three callbacks do only
// trivial arithmetic on one float, so the result mostly reflects the cost of walking the objects
// and dispatching to them.
class Spinner : public rw::Component {
    RW_TYPE(Spinner, rw::Component)
public:
    float angle = 0;  // degrees
    void OnFrame() override { angle += 90.0f * rw::Time::deltaTime(); }
    void OnPhysicsStep() override { angle -= 1.0f; }
    void OnLateFrame() override {
        if (angle > 360.0f) angle -= 360.0f;
    }
};

}  // namespace

RW_REGISTER(Spinner, t) { t.Field("angle", &Spinner::angle); }

static void BM_FrameOverComponents(benchmark::State& state) {
    rw::Log::SetQuiet(true);
    rw::EngineConfig cfg;
    cfg.frameLength = 0.02f;  // one physics step per frame
    rw::Engine engine(cfg);
    const int count = static_cast<int>(state.range(0));
    // The division truncates, so count has to be a multiple of 10 for the counters to hold: 10000
    // gives 1000 roots with ten Spinner children each.
    for (int i = 0; i < count / 10; ++i) {
        auto* root = rw::SceneObject::Create("Root " + std::to_string(i));
        for (int k = 0; k < 10; ++k) rw::SceneObject::Create("Child", &root->transform())->AddComponent<Spinner>();
    }
    // Untimed, to keep first-frame work out of the loop.
    engine.Frame();
    for (auto _ : state) engine.Frame();
    state.counters["components"] = count;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOverComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
