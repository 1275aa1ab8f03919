// CPU time per frame of the renderer: 2,000 mesh renderers in view of a camera
// plus a full HUD canvas (panels, labels, buttons and bars laid out and drawn by
// the UI toolkit every frame), on the null backend and on the GL backend (needs
// a display, e.g. xvfb-run; skipped without one).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Render.hpp"
#include "engine/ui/UI.hpp"

namespace {

constexpr int kRenderers = 2000;
constexpr int kHudPanels = 60;  // about 300 quads with their labels

void BuildCity() {
    const std::shared_ptr<rw::Mesh> meshes[] = {
        rw::MeshBuilder::Box({2, 3, 2}), rw::MeshBuilder::RoundedBox({1.8f, 1.2f, 4.2f}, 0.2f, 8),
        rw::MeshBuilder::Cylinder(0.35f, 0.25f, 16), rw::MeshBuilder::Cone(0.5f, 1.5f, 12)};
    std::vector<std::shared_ptr<rw::Material>> mats;
    for (int i = 0; i < 8; ++i) mats.push_back(rw::Material::FromColor({0.2f + 0.1f * i, 0.5f, 0.9f - 0.1f * i, 1}));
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

// A driving HUD's worth of widgets: speed and rpm readouts, mission texts, a
// minimap frame, pedal and gear buttons, two bars.
void BuildHud() {
    auto* canvasObj = rw::SceneObject::Create("HUD");
    auto* canvas = canvasObj->AddComponent<rw::Canvas>();
    canvas->referenceResolution = {1280, 720};
    canvasObj->AddComponent<rw::RectTransform>();
    for (int i = 0; i < kHudPanels; ++i) {
        auto* rt = rw::CreateUIObject("Panel", &canvasObj->transform());
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {static_cast<float>((i % 10) * 125 + 10), static_cast<float>((i / 10) * 90 + 10)};
        rt->sizeDelta = {115, 80};
        rt->objectPtr()->AddComponent<rw::Image>()->color = {0.1f, 0.1f, 0.1f, 0.6f};
        if (i % 4 == 0) {
            rt->objectPtr()->AddComponent<rw::Button>();
            continue;
        }
        auto* label = rw::CreateUIObject("Label", &rt->transform());
        label->anchorMin = {0, 0};
        label->anchorMax = {1, 1};
        label->sizeDelta = {0, 0};
        auto* text = label->objectPtr()->AddComponent<rw::Text>();
        text->text = i % 2 ? "128 km/h" : "Gear 3";
        text->fontSize = 20;
        text->alignment = rw::TextAnchor::MiddleCenter;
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
    engine.AddSubsystem(std::make_unique<rw::UISystem>());
    BuildCity();
    BuildHud();
    engine.Frame(1.0f / 60);  // uploads meshes, textures and glyphs
    for (auto _ : state) engine.Frame(1.0f / 60);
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
