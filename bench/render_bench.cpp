// CPU time per frame of the renderer: 2,000 mesh renderers in view of a camera
// plus a HUD's worth of overlay quads (300), on the null backend and on the GL
// backend (needs a display, e.g. xvfb-run; skipped without one).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Render.hpp"

namespace {

constexpr int kRenderers = 2000;
constexpr int kHudQuads = 300;

void BuildCity() {
    const std::shared_ptr<rw::Mesh> meshes[] = {
        rw::MeshBuilder::Box({2, 3, 2}), rw::MeshBuilder::RoundedBox({1.8f, 1.2f, 4.2f}, 0.2f, 8),
        rw::MeshBuilder::Cylinder(0.35f, 0.25f, 16), rw::MeshBuilder::Cone(0.5f, 1.5f, 12)};
    std::vector<std::shared_ptr<rw::Material>> mats;
    for (int i = 0; i < 8; ++i)
        mats.push_back(rw::Material::FromColor({0.2f + 0.1f * i, 0.5f, 0.9f - 0.1f * i, 1}));
    for (int i = 0; i < kRenderers; ++i) {
        auto* o = rw::SceneObject::Create("Prop");
        const int x = i % 50, z = i / 50;
        o->transform().SetPosition({(x - 25) * 4.0f, 1.0f, 10.0f + z * 4.0f});
        o->transform().SetEulerAngles({0, static_cast<float>(i * 17 % 360), 0});
        o->AddComponent<rw::MeshFilter>()->SetSharedMesh(meshes[i % 4]);
        o->AddComponent<rw::MeshRenderer>()->sharedMaterials = {mats[static_cast<size_t>(i % 8)]};
    }
    auto* ground = rw::SceneObject::Create("Ground");
    ground->AddComponent<rw::MeshFilter>()->SetSharedMesh(rw::MeshBuilder::Grid({400, 400}, {20, 20}));
    ground->AddComponent<rw::MeshRenderer>()->sharedMaterials = {rw::Material::FromColor({0.3f, 0.3f, 0.3f, 1})};

    auto* cam = rw::SceneObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 40, -40});
    cam->transform().LookAt({0, 0, 80});
    cam->AddComponent<rw::Camera>()->farClipPlane = 500;
    auto* sun = rw::SceneObject::Create("Sun");
    sun->transform().SetEulerAngles({50, 30, 0});
    auto* l = sun->AddComponent<rw::Light>();
    l->type = rw::LightType::Directional;
    l->shadows = rw::LightShadows::Hard;
}

void SubmitHud(const std::shared_ptr<rw::Texture>& atlas) {
    for (int i = 0; i < kHudQuads; ++i) {
        rw::Draw2DQuad q;
        const float x = static_cast<float>((i % 30) * 40), y = static_cast<float>((i / 30) * 30);
        q.corners[0] = {x, y};
        q.corners[1] = {x + 36, y};
        q.corners[2] = {x + 36, y + 26};
        q.corners[3] = {x, y + 26};
        q.uv[0] = {0, 0}; q.uv[1] = {1, 0}; q.uv[2] = {1, 1}; q.uv[3] = {0, 1};
        q.color = {1, 1, 1, 0.8f};
        if (i % 3 == 0) q.texture = atlas;  // text glyphs from an atlas, the rest panels
        q.order = i % 4;
        rw::Draw2D::Submit(q);
    }
}

// state.range(0): the quality level (0 "Low": no shadows, 2 "High": sun shadows).
void RunFrames(benchmark::State& state, bool headless) {
    rw::Log::SetQuiet(true);
    rw::QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    rw::Engine engine(rw::EngineConfig{.headless = headless});
    rw::WindowConfig cfg;
    cfg.vsync = false;
    cfg.resizable = false;
    engine.AddSubsystem(std::make_unique<rw::RenderSystem>(cfg));
    auto* rs = engine.GetSubsystem<rw::RenderSystem>();
    if (!headless && !rs->hasWindow()) {
        rw::Log::SetQuiet(false);
        state.SkipWithError("no GL window (run under xvfb-run)");
        return;
    }
    BuildCity();
    auto atlas = rw::Texture::FromPixels(64, 64, std::vector<uint8_t>(64 * 64 * 4, 200));
    SubmitHud(atlas);
    engine.Frame(1.0f / 60);  // uploads meshes and textures
    for (auto _ : state) {
        SubmitHud(atlas);
        engine.Frame(1.0f / 60);
    }
    state.counters["renderers"] = rs->stats().renderers;
    state.counters["visible"] = rs->stats().visible;
    state.counters["drawCalls"] = rs->stats().drawCalls;
    state.counters["quads2D"] = rs->stats().quads2D;
    rw::Log::SetQuiet(false);
}

void BM_FrameNull(benchmark::State& state) { RunFrames(state, true); }
void BM_FrameGL(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    RunFrames(state, false);
}

}  // namespace

BENCHMARK(BM_FrameNull)->Unit(benchmark::kMillisecond)->Arg(2);
BENCHMARK(BM_FrameGL)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(0)->Arg(2);
BENCHMARK_MAIN();
