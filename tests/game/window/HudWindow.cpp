// A real window under Xvfb: the City with its HUD. The screenshot must show
// the HUD's money panel, its accent line and the pause button over the
// street (with the HUD's canvases hidden those pixels are the street again)
// and, paused, the pause menu.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/UISystem.hpp"
#include "game/Base/KAMO.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Managers/KAMO_SoundtrackManager.hpp"
#include "game/UI/KAMO_UI_Manager.hpp"
#include "vehicle/Settings/ZEVO_InputActions.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

struct Shot {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};
    glm::vec3 At(int x, int y) const {  // origin top-left
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const unsigned char* p = px.get() + (static_cast<size_t>(y) * w + x) * 3;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // How many pixels of the box (top-left pixels) pass the test.
    template <class F>
    int Count(int x0, int y0, int x1, int y1, F test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    }
};

int SceneIndex(const std::string& name) {
    for (int i = 0; i < rw::SceneManager::sceneCountInBuildSettings(); ++i)
        if (rw::SceneManager::SceneNameAt(i) == name) return i;
    return -1;
}

}  // namespace

TEST(HudWindow, TheCityShowsTheHudAndThePauseMenu) {
    const auto dataDir = std::filesystem::temp_directory_path() / ("roadwend_hud_window_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    rw::DataDir::Set(dataDir);
    rw::Prefs::ResetForTests();
    rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
    rw::Input::ResetForTests();
    ZEVO_InputActions::ResetInstance();

    rw::Engine engine(rw::EngineConfig{.headless = false});
    engine.AddSubsystem(std::make_unique<rw::InputSystem>());
    engine.AddSubsystem(std::make_unique<rw::PhysicsWorld>());
    auto renderOwned =
        std::make_unique<rw::RenderSystem>(rw::WindowConfig{.width = 1280, .height = 720, .vsync = false});
    rw::RenderSystem* render = renderOwned.get();
    engine.AddSubsystem(std::move(renderOwned));
    engine.AddSubsystem(std::make_unique<rw::UISystem>());
    ASSERT_TRUE(render->hasWindow()) << "no GL window (this test runs under xvfb-run)";

    ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("city")));
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 240; ++i) engine.Frame(dt);  // past the fade and the start countdown
    KAMO_UI_Manager* hud = KAMO_UI_Manager::Instance();
    ASSERT_NE(hud, nullptr) << "the City carries the HUD";
    ASSERT_NE(KAMO_SoundtrackManager::Instance.Get(), nullptr) << "and the music player";
    auto take = [&](const std::string& name) {
        Shot s;
        const std::string path = (dataDir / name).string();
        EXPECT_TRUE(render->RequestScreenshot(path));
        engine.Frame(dt);
        engine.Frame(dt);
        int comps = 0;
        s.px.reset(stbi_load(path.c_str(), &s.w, &s.h, &comps, 3));
        if (const char* keep = std::getenv("ROADWEND_KEEP_SCREENSHOT"))
            std::filesystem::copy_file(path, std::string(keep) + "_" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        return s;
    };
    const Shot with = take("hud.png");
    ASSERT_TRUE(with.px) << "screenshot readable";
    ASSERT_EQ(with.w, 1280);
    ASSERT_EQ(with.h, 720);
    hud->EnableCanvases(false);
    const Shot without = take("no_hud.png");
    ASSERT_TRUE(without.px);
    hud->EnableCanvases(true);
    KAMO::PauseGame();
    const Shot paused = take("paused.png");
    ASSERT_TRUE(paused.px);

    auto green = [](glm::vec3 c) { return c.g > 0.7f && c.r < 0.65f && c.b < 0.65f; };
    auto orange = [](glm::vec3 c) { return c.r > 0.85f && c.g > 0.45f && c.g < 0.75f && c.b < 0.3f; };
    auto white = [](glm::vec3 c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    auto dark = [](glm::vec3 c) { return c.r + c.g + c.b < 0.45f; };
    // The money ("$ 10000" in green) in the top-left panel, the panel's orange accent line and
    // the white "II" of the pause button top right; none of them without the HUD.
    EXPECT_GT(with.Count(30, 26, 260, 70, green), 150);
    EXPECT_EQ(without.Count(30, 26, 260, 70, green), 0);
    EXPECT_GT(with.Count(30, 20, 310, 23, orange), 600);
    EXPECT_LT(without.Count(30, 20, 310, 23, orange), 20);
    EXPECT_GT(with.Count(1215, 35, 1245, 65, white), 40);
    EXPECT_LT(without.Count(1215, 35, 1245, 65, white), 40);
    // Paused: the pause menu's "PAUSED" title in white on its dark box in the middle of the screen.
    EXPECT_GT(paused.Count(540, 90, 740, 150, white), 300);
    EXPECT_GT(paused.Count(300, 180, 980, 220, dark), 0.5 * 680 * 40);
    EXPECT_LT(with.Count(300, 180, 980, 220, dark), 0.5 * 680 * 40);
    KAMO::ResumeGame();
    std::filesystem::remove_all(dataDir);
}
