// A real 1280 x 720 window under Xvfb on the towing ground with the package's
// driving HUD: the gauges follow the truck, the mouse opens the settings and
// the customization panels, the showroom pad opens the customization panel and
// its close button hands the truck back; screenshots of each must show the
// panels where the layout puts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "control/UI/ZEVO_UIManager.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/core/Tasks.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UISystem.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

#include "tests/support/ScratchDataDir.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

struct Shot : rwtest::Screenshot {
    // Mean brightness of a square patch around a UI screen point (bottom-left origin).
    float Brightness(glm::vec2 ui, int r = 3) const {
        const glm::vec3 c = Patch(static_cast<int>(ui.x), h - 1 - static_cast<int>(ui.y), r);
        return (c.r + c.g + c.b) / 3.0f;
    }
};

}  // namespace

TEST(WindowHud, TheTowingGroundPlaysWithThePackageHud) {
    // Per process: several checkouts may run this test at once.
    const rwtest::ScratchDataDir dataDir("roadwend_window_hud");
    rw::Prefs::ResetForTests();
    rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
    rw::Input::ResetForTests();
    {
        rw::Engine engine(rw::EngineConfig{.headless = false});
        auto renderOwned =
            std::make_unique<rw::RenderSystem>(rw::WindowConfig{.width = 1280, .height = 720, .vsync = false});
        rw::RenderSystem* render = renderOwned.get();
        engine.AddSubsystem(std::move(renderOwned));
        engine.AddSubsystem(std::make_unique<rw::InputSystem>());
        engine.AddSubsystem(std::make_unique<rw::PhysicsWorld>());
        engine.AddSubsystem(std::make_unique<rw::UISystem>());
        ASSERT_TRUE(render->hasWindow()) << "no GL window (this test runs under xvfb-run)";

        int index = -1;
        for (int i = 0; i < rw::SceneManager::sceneCountInBuildSettings(); ++i)
            if (rw::SceneManager::SceneNameAt(i) == "towing_test") index = i;
        ASSERT_GE(index, 0);
        ASSERT_TRUE(rw::SceneManager::LoadScene(index));
        const float dt = 1.0f / 60.0f;
        auto run = [&](int n) {
            for (int i = 0; i < n; ++i) engine.Frame(dt);
        };
        run(90);

        ZEVO_UIManager* hud = ZEVO_UIManager::Instance();
        ASSERT_NE(hud, nullptr);
        ZEVO_CarController* truck = ZEVO_Singleton<ZEVO_SceneManager>::Instance()->activePlayerVehicle.Get();
        ASSERT_NE(truck, nullptr);
        EXPECT_EQ(hud->carController.Get(), truck);
        EXPECT_TRUE(hud->dashboard->activeInHierarchy());
        EXPECT_EQ(hud->speedUnitText->text, "KMH");
        EXPECT_FALSE(hud->RPMText->text.empty());
        EXPECT_FALSE(hud->gearText->text.empty());

        auto centre = [](rw::SceneObject* o) { return o->GetComponent<rw::RectTransform>()->screenRect().center(); };
        auto click = [&](rw::SceneObject* o) {
            const glm::vec2 p = centre(o);
            rw::EventSystem::PointerMove(rw::EventSystem::kMouse, p);
            rw::EventSystem::PointerDown(rw::EventSystem::kMouse, p);
            rw::EventSystem::PointerUp(rw::EventSystem::kMouse, p);
            run(2);
        };
        auto shoot = [&](const char* name) {
            const std::string path = (dataDir / name).string();
            EXPECT_TRUE(render->RequestScreenshot(path));
            run(2);
            Shot s;
            EXPECT_TRUE(s.Load(path)) << name;
            if (const char* keep = std::getenv("ROADWEND_KEEP_SHOTS"); keep && *keep)
                std::filesystem::copy_file(path, std::string(keep) + "/" + name,
                                           std::filesystem::copy_options::overwrite_existing);
            return s;
        };
        auto find = [&](const char* path) {
            rw::Transform* t = hud->transform().Find(path);
            EXPECT_NE(t, nullptr) << path;
            return t ? &t->object() : nullptr;
        };

        rw::SceneObject* cluster = find("HUD Canvas/Dashboard/Cluster");
        ASSERT_NE(cluster, nullptr);
        const rw::Rect clusterRect = cluster->GetComponent<rw::RectTransform>()->screenRect();
        EXPECT_NEAR(clusterRect.center().x, 640.0f, 1.0f) << "the cluster sits bottom centre";
        EXPECT_LT(clusterRect.max().y, 200.0f);
        {
            Shot s = shoot("hud_drive.png");
            ASSERT_TRUE(s.px);
            // The cluster's dark panel beside the gauges.
            EXPECT_LT(s.Brightness(clusterRect.min + glm::vec2(372, 98)), 0.2f);
        }

        // The mouse on SETTINGS opens the settings panel, CUSTOMIZE swaps it for the customization panels.
        click(find("HUD Canvas/Dashboard/Options"));
        ASSERT_TRUE(hud->settings->activeSelf());
        {
            Shot s = shoot("hud_settings.png");
            ASSERT_TRUE(s.px);
            const rw::Rect settingsRect = hud->settings->GetComponent<rw::RectTransform>()->screenRect();
            EXPECT_NEAR(settingsRect.center().x, 640.0f, 1.0f);
            EXPECT_LT(s.Brightness(settingsRect.min + glm::vec2(12, 12)), 0.2f);
            // The white dropdown boxes.
            EXPECT_GT(s.Brightness(centre(find("HUD Canvas/Settings/Audio/Box")) + glm::vec2(40, 0)), 0.8f);
        }
        click(find("HUD Canvas/Settings/Customize Button"));
        run(1);
        EXPECT_FALSE(hud->settings->activeSelf());
        ASSERT_TRUE(hud->customization->activeSelf());
        EXPECT_TRUE(find("HUD Canvas/Customization/Panels/Paints")->activeSelf());
        {
            Shot s = shoot("hud_customization.png");
            ASSERT_TRUE(s.px);
            const glm::vec2 red = centre(find("HUD Canvas/Customization/Panels/Paints/Red"));
            EXPECT_GT(s.Brightness(red), 0.25f) << "the red preset";
            EXPECT_LT(s.Brightness(glm::vec2(250, 400)), 0.15f) << "the tabs' dark strip";
        }
        // SETTINGS opens the settings again over it, and again closes both.
        click(find("HUD Canvas/Dashboard/Options"));
        EXPECT_TRUE(hud->settings->activeSelf());
        EXPECT_TRUE(hud->customization->activeSelf());
        click(find("HUD Canvas/Dashboard/Options"));
        EXPECT_FALSE(hud->settings->activeSelf());
        EXPECT_FALSE(hud->customization->activeSelf());

        // The blue pad: the showroom opens the HUD's customization panel, its close button gives the truck back.
        rw::SceneObject* pad = rw::TheWorld().FindByName("Customization Trigger");
        ASSERT_NE(pad, nullptr);
        ZEVO::Transport(truck, pad->transform().position() + glm::vec3(0, 0.05f, 0), glm::quat(1, 0, 0, 0));
        run(30);
        EXPECT_TRUE(hud->customization->activeSelf());
        EXPECT_FALSE(truck->canControl);
        shoot("hud_showroom.png");
        click(find("HUD Canvas/Customization/Close Button"));
        EXPECT_FALSE(hud->customization->activeSelf());
        EXPECT_TRUE(truck->canControl);
    }
    rw::ThreadPool::Shared().Shutdown();
}
