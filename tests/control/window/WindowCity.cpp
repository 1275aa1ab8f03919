// A real window under Xvfb in the City: the game starts with the player in the
// car; the scripted keyboard and mouse get the player out onto the pavement,
// switch to third person and back, walk two metres, turn to the car and get in
// again.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <memory>

#include "control/shared/QHX_CharacterControllers.hpp"
#include "control/shared/QHX_CharacterView.hpp"
#include "control/shared/QHX_EnterExit.hpp"
#include "control/shared/QHX_EnterExitSettings.hpp"
#include "control/shared/QHX_InputActionsSource.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/core/Tasks.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/nav/Navigation.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/UISystem.hpp"
#include "game/FixCultureRuntime.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "tests/support/ScratchDataDir.hpp"

// Plays one full round of leaving and re-entering the car in the real city scene, with real
// rendering and scripted keys and mouse. Each stage starts from where the last one left the
// player, so the order matters: wait for the game to start, get out, switch views, walk, turn,
// step up, look down, get in. Targets that depend on the layout are reached by steering until a
// condition holds, with a frame limit so that a failure ends the test instead of hanging it.
TEST(WindowCity, LeaveTheCarOntoThePavementWalkTwoMetresAndGetBackIn) {
    // One folder per process: other checkouts may run this test at the same time.
    const rwtest::ScratchDataDir dataDir("roadwend_window_city");
    // Preferences, input and the two settings singletons are static, so they are reset before the
    // engine starts; otherwise state from an earlier test in this process would carry over.
    rw::Prefs::ResetForTests();
    rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
    rw::Input::ResetForTests();
    QHX_InputActionsSource::ResetInstance();
    QHX_EnterExitSettings::ResetInstance();
    {
        // The engine lives in its own block so that it is gone before the shared thread pool is
        // shut down at the end.
        rw::Engine engine(rw::EngineConfig{.headless = false});
        auto renderOwned =
            std::make_unique<rw::RenderSystem>(rw::WindowConfig{.width = 640, .height = 360, .vsync = false});
        // The engine takes ownership of the render system, so a plain pointer is kept for the
        // window check and the screenshots.
        rw::RenderSystem* render = renderOwned.get();
        engine.AddSubsystem(std::move(renderOwned));
        engine.AddSubsystem(std::make_unique<rw::InputSystem>());
        engine.AddSubsystem(std::make_unique<rw::PhysicsWorld>());
        engine.AddSubsystem(std::make_unique<rw::NavigationSystem>());
        engine.AddSubsystem(std::make_unique<rw::UISystem>());
        ASSERT_TRUE(render->hasWindow()) << "no GL window (this test runs under xvfb-run)";
        FixCultureRuntime::FixCulture();

        int index = -1;
        // The scene is looked up by name because its build index may change; if it is absent,
        // index stays -1 and the next check fails.
        for (int i = 0; i < rw::SceneManager::sceneCountInBuildSettings(); ++i)
            if (rw::SceneManager::SceneNameAt(i) == "city") index = i;
        ASSERT_GE(index, 0);
        ASSERT_TRUE(rw::SceneManager::LoadScene(index));

        const float dt = 1.0f / 60.0f;
        auto run = [&](int n) {
            for (int i = 0; i < n; ++i) engine.Frame(dt);
        };
        auto* input = engine.GetSubsystem<rw::InputSystem>();
        auto press = [&](const char* control, double seconds, int frames) {
            // The key is held for the given seconds of script time while the given frames run. The
            // frames should outlast the hold: 0.4 s is 24 frames at 60 per second, so 40 frames
            // leave 16 for the player to come to rest.
            input->PlayScript(rw::InputScript().Press(0.0, control, seconds));
            run(frames);
        };

        QHX_EnterExitPlayer* player = nullptr;
        KAMO_GameplayManager* gm = nullptr;
        // Waits up to 600 frames, 10 s of game time, and stops as soon as the player sits in a car
        // and the game has started. Both pointers are looked up again each frame, since the
        // objects may appear late.
        for (int f = 0; f < 600; ++f) {
            run(1);
            player = rw::FindObjectOfType<QHX_EnterExitPlayer>(true);
            gm = KAMO_GameplayManager::Instance();
            if (player && player->inVehicle.Get() && gm && gm->gameState == KAMO_GameStates::GameState::Started) break;
        }
        ASSERT_NE(player, nullptr);
        run(10);  // the countdown's end hands the car over
        QHX_EnterExitVehicle* marker = player->inVehicle.Get();
        ASSERT_NE(marker, nullptr) << "the game starts with the player in the car";
        ZEVO_CarController* car = marker->CarController();
        ASSERT_NE(car, nullptr);
        ASSERT_EQ(gm->gameState, KAMO_GameStates::GameState::Started);
        EXPECT_TRUE(car->canControl);

        press("<Keyboard>/enter", 0.1, 40);
        ASSERT_EQ(player->inVehicle.Get(), nullptr) << "Enter gets the player out at a standstill";
        EXPECT_FALSE(car->canControl);
        const rw::Transform& ct = car->transform();
        const glm::vec3 out = player->transform().position();
        // The dot product with the car's right vector gives the signed sideways distance, so a
        // player who got out on the left would fail here.
        const float side = glm::dot(out - ct.position(), ct.right());
        EXPECT_GT(side, 3.6f) << "out on the kerb side, past the kerb";
        EXPECT_GT(out.y, ct.position().y - 0.52f + 0.08f) << "standing on the raised pavement";
        rw::Camera* main = rw::Camera::main();
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(main->transform().IsChildOf(player->transform())) << "the first-person camera renders";

        // Third person with the camera button, and back.
        auto* view = player->GetComponent<QHX_CharacterView>();
        ASSERT_NE(view, nullptr);
        press("<Keyboard>/c", 0.05, 10);
        EXPECT_TRUE(view->thirdPerson);
        EXPECT_EQ(rw::Camera::main()->object().name(), "ThirdPersonCamera");
        const std::string thirdShot = (dataDir / "city_third_person.png").string();
        ASSERT_TRUE(render->RequestScreenshot(thirdShot));
        // The screenshot is only requested above; it is written while later frames render, so
        // frames must run before the view changes again.
        run(2);
        press("<Keyboard>/c", 0.05, 10);
        EXPECT_FALSE(view->thirdPerson);

        // Two metres along the pavement and back.
        const glm::vec3 before = player->transform().position();
        // Walking at 5 m/s for 0.4 s covers 2 m; the tolerance takes in starting and stopping.
        press("<Keyboard>/w", 0.4, 40);
        EXPECT_NEAR(glm::length(player->transform().position() - before), 2.0f, 0.35f) << "two metres on foot";
        press("<Keyboard>/s", 0.4, 40);

        // Turn to the car (to the left), step up to it and look down at it.
        for (int f = 0; f < 240 && glm::dot(player->transform().forward(), -ct.right()) < 0.98f; ++f) {
            input->PlayScript(rw::InputScript().AtFrame(0, "<Mouse>/delta/x", -2));
            run(1);
        }
        const float gap = glm::dot(player->transform().position() - ct.position(), ct.right()) - 0.9f;
        // The hold time comes from the distance left. With the player 4 m to the side, gap is 3.1,
        // the walk is 2.2 m and W is held for 0.44 s, about 26 of the 30 frames.
        press("<Keyboard>/w", (gap - 0.9) / 5.0, 30);
        auto* fps = player->GetComponent<QHX_FPSCharacterController>();
        for (int f = 0; f < 120 && fps->xRotation < 35.0f; ++f) {
            // Negative vertical mouse movement raises xRotation, which tilts the view down.
            input->PlayScript(rw::InputScript().AtFrame(0, "<Mouse>/delta/y", -2));
            run(1);
        }
        run(5);
        // Checked before Enter is pressed, so a failure to get in can be told apart from a failure
        // to aim at the car.
        ASSERT_EQ(player->targetVehicle.Get(), marker) << "the car is in view";
        press("<Keyboard>/enter", 0.1, 30);
        EXPECT_EQ(player->inVehicle.Get(), marker) << "and Enter gets the player back in";
        EXPECT_TRUE(car->canControl);

        const std::string shot = (dataDir / "city_back_in.png").string();
        ASSERT_TRUE(render->RequestScreenshot(shot));
        run(2);
        EXPECT_TRUE(std::filesystem::exists(shot));
        EXPECT_TRUE(std::filesystem::exists(thirdShot));
        // Copies the pictures out of the scratch folder when the variable names a folder. The
        // folder must already exist, because copy_file does not create it; older pictures are
        // replaced.
        if (const char* keep = std::getenv("ROADWEND_KEEP_SHOTS"); keep && *keep) {
            std::filesystem::copy_file(thirdShot, std::string(keep) + "/city_third_person.png",
                                       std::filesystem::copy_options::overwrite_existing);
            std::filesystem::copy_file(shot, std::string(keep) + "/city_back_in.png",
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    rw::ThreadPool::Shared().Shutdown();
}
