// A real window under Xvfb: the test track with the player car, the vehicle
// camera and the input hub; an input script drives the car for a few seconds,
// then a screenshot must show the car in front of the camera.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "control/Camera/ZEVO_Camera.hpp"
#include "vehicle/Settings/ZEVO_InputActions.hpp"
#include "control/Inputs/ZEVO_InputManager.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/RenderSystem.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Others/ZEVO_HoodCamera.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"

#include "tests/support/ScratchDataDir.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

float Diff(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }

}  // namespace

TEST(WindowDrive, ScriptedDriveOnTheTestTrackShowsTheCar) {
    const rwtest::ScratchDataDir dataDir("roadwend_window_drive");
    rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
    rw::Input::ResetForTests();
    ZEVO_InputActions::ResetInstance();

    rw::Engine engine(rw::EngineConfig{.headless = false});
    engine.AddSubsystem(std::make_unique<rw::InputSystem>());
    engine.AddSubsystem(std::make_unique<rw::PhysicsWorld>());
    auto renderOwned =
        std::make_unique<rw::RenderSystem>(rw::WindowConfig{.width = 640, .height = 360, .vsync = false});
    rw::RenderSystem* render = renderOwned.get();
    engine.AddSubsystem(std::move(renderOwned));
    ASSERT_TRUE(render->hasWindow()) << "no GL window (this test runs under xvfb-run)";

    // The test track as the game loads it: scene manager, input hub, car, camera rigs.
    int trackIndex = -1;
    for (int i = 0; i < rw::SceneManager::sceneCountInBuildSettings(); ++i)
        if (rw::SceneManager::SceneNameAt(i) == "test_track") trackIndex = i;
    ASSERT_TRUE(rw::SceneManager::LoadScene(trackIndex));
    ASSERT_EQ(rw::SceneManager::activeSceneName(), "test_track");

    ZEVO_SceneManager* sm = ZEVO_Singleton<ZEVO_SceneManager>::Instance();
    ZEVO_CarController* car = sm->activePlayerVehicle.Get();
    ASSERT_NE(car, nullptr) << "the scene's car announces itself as the player vehicle";
    ASSERT_TRUE(car->Inputs()) << "the template carries its input module";
    ASSERT_TRUE(car->object().GetComponentInChildren<ZEVO_HoodCamera>(true)) << "and its in-car views";
    ZEVO_Camera* cam = dynamic_cast<ZEVO_Camera*>(sm->activePlayerCamera.Get());
    ASSERT_NE(cam, nullptr);
    ASSERT_EQ(cam->cameraTarget.playerVehicle.Get(), car);

    const glm::vec3 start = car->transform().position();
    rw::InputScript script;
    script.At(0.5, "<Keyboard>/w", 1).At(3.5, "<Keyboard>/w", 0).At(3.5, "<Keyboard>/s", 1).At(4.5, "<Keyboard>/s", 0);
    engine.GetSubsystem<rw::InputSystem>()->PlayScript(script);

    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 300; ++i) engine.Frame(dt);
    const glm::vec3 end = car->transform().position();
    EXPECT_GT(glm::length(end - start), 3.0f) << "the car moved under the scripted throttle";
    EXPECT_GT(car->throttleInput_V + car->brakeInput_V + std::fabs(car->speed), 0.0f);

    // Every mode the "Change Camera" key reaches renders, then back to third person.
    std::vector<ZEVO_Camera::CameraMode> modes;
    for (int i = 0; i < 7; ++i) {
        script = rw::InputScript();
        script.At(0.0, "<Keyboard>/c", 1).At(0.05, "<Keyboard>/c", 0);
        engine.GetSubsystem<rw::InputSystem>()->PlayScript(script);
        for (int f = 0; f < 12; ++f) engine.Frame(dt);
        modes.push_back(cam->cameraMode);
    }
    using M = ZEVO_Camera::CameraMode;
    // (Truck-and-trailer without a trailer falls back to third person at once, and
    // the cinematic rig gives way to third person when something hides the car from it.)
    ASSERT_EQ(modes.size(), 7u);
    EXPECT_TRUE(modes[3] == M::CINEMATIC || modes[3] == M::TPS);
    modes[3] = M::CINEMATIC;
    EXPECT_EQ(modes, (std::vector<M>{M::FPS, M::WHEEL, M::FIXED, M::CINEMATIC, M::TPS, M::TPS, M::FPS}));
    cam->ChangeCamera(M::TPS);
    for (int f = 0; f < 90; ++f) engine.Frame(dt);

    const std::string shot = (dataDir / "drive.png").string();
    ASSERT_TRUE(render->RequestScreenshot(shot));
    engine.Frame(dt);
    engine.Frame(dt);
    ASSERT_TRUE(std::filesystem::exists(shot));

    rwtest::Screenshot img;
    ASSERT_TRUE(img.Load(shot)) << "screenshot readable";

    rw::Camera* main = rw::Camera::main();
    ASSERT_NE(main, nullptr);
    const glm::vec3 sp = main->WorldToScreenPoint(car->CenterPosition());
    ASSERT_GT(sp.z, 0.0f) << "the car is in front of the camera";
    const glm::ivec2 px = main->pixelSize();
    const int cx = static_cast<int>(sp.x * img.w / std::max(1, px.x));
    const int cy = static_cast<int>(sp.y * img.h / std::max(1, px.y));
    ASSERT_GE(cx, 0);
    ASSERT_LT(cx, img.w);
    ASSERT_GE(cy, 0);
    ASSERT_LT(cy, img.h);

    if (const char* keep = std::getenv("ROADWEND_KEEP_SCREENSHOT"))
        std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
    // Somewhere on the car (body or cabin) the picture differs from both the
    // sky and the ground beside the car on the same row.
    const glm::vec3 sky = img.Patch(img.w / 2, 4, 3);
    float best = 0.0f;
    for (int dy = -img.h / 8; dy <= img.h / 5; dy += 4) {
        const int y = cy + dy;
        const glm::vec3 c = img.Patch(cx, y, 2);
        const float d = std::min({Diff(c, sky), Diff(c, img.Patch(6, y, 2)), Diff(c, img.Patch(img.w - 7, y, 2))});
        best = std::max(best, d);
    }
    EXPECT_GT(best, 0.15f) << "the car stands out from the sky and the ground";
}
