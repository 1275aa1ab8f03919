// A real window under Xvfb: the on-foot test ground with an enterable car;
// the scripted keyboard and mouse get the character out, walk it two metres
// away and back, turn it to the car and get it in again.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "control/Camera/ZEVO_Camera.hpp"
#include "control/shared/QHX_CharacterControllers.hpp"
#include "control/shared/QHX_EnterExit.hpp"
#include "control/shared/QHX_EnterExitSettings.hpp"
#include "control/shared/QHX_InputActionsSource.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/RenderSystem.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "tests/support/ScratchDataDir.hpp"

// Steps a whole engine at a fixed 1/60 s per frame, so a scripted key hold covers a predictable
// distance. Each stage plays an input script, runs enough frames for it to finish and then checks
// the player's vehicle, target or position, starting from the state the stage before left. The
// scene has to be loaded before the player can be looked up, and the car needs its marker before
// the player can get in.
TEST(WindowOnFoot, LeaveTheCarWalkTwoMetresAndGetBackIn) {
    const rwtest::ScratchDataDir dataDir("roadwend_window_onfoot");
    rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
    rw::Input::ResetForTests();
    QHX_InputActionsSource::ResetInstance();
    QHX_EnterExitSettings::ResetInstance();

    rw::Engine engine(rw::EngineConfig{.headless = false});
    engine.AddSubsystem(std::make_unique<rw::InputSystem>());
    engine.AddSubsystem(std::make_unique<rw::PhysicsWorld>());
    auto renderOwned =
        std::make_unique<rw::RenderSystem>(rw::WindowConfig{.width = 640, .height = 360, .vsync = false});
    // The raw pointer is taken before the move, because renderOwned is null once the engine owns
    // the subsystem.
    rw::RenderSystem* render = renderOwned.get();
    engine.AddSubsystem(std::move(renderOwned));
    ASSERT_TRUE(render->hasWindow()) << "no GL window (this test runs under xvfb-run)";

    // Stays -1 when no scene has the name, so the assertion stops the test before a bad index
    // reaches LoadScene.
    int index = -1;
    for (int i = 0; i < rw::SceneManager::sceneCountInBuildSettings(); ++i)
        if (rw::SceneManager::SceneNameAt(i) == "onfoot_test") index = i;
    ASSERT_GE(index, 0);
    ASSERT_TRUE(rw::SceneManager::LoadScene(index));

    auto rigTemplate = rw::Assets::Get<rw::ObjectTemplate>("ZEVO_Camera");
    ASSERT_NE(rigTemplate, nullptr);
    ASSERT_NE(rw::Instantiate(*rigTemplate), nullptr);
    ZEVO_CarController* car =
        ZEVO::SpawnZEV("ZEVO_MinimalCar", {0, 0.6f, 10}, glm::quat(1, 0, 0, 0), false, true, true);
    ASSERT_NE(car, nullptr);
    QHX_EnterExitVehicle* marker = car->object().AddComponent<QHX_EnterExitVehicle>();
    QHX_EnterExitPlayer* player = rw::FindObjectOfType<QHX_EnterExitPlayer>();
    ASSERT_NE(player, nullptr);

    const float dt = 1.0f / 60.0f;
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    };
    run(30);
    // Seated by a direct call, so the first Enter press below tests getting out.
    player->GetIn(marker);
    ASSERT_EQ(player->inVehicle.Get(), marker);
    run(80);

    auto* input = engine.GetSubsystem<rw::InputSystem>();
    // 0.1 s is six frames; the other 14 leave time for the release and the exit.
    input->PlayScript(rw::InputScript().Press(0.0, "<Keyboard>/enter", 0.1));
    run(20);
    ASSERT_EQ(player->inVehicle.Get(), nullptr) << "Enter gets the character out at a standstill";
    const glm::vec3 out = player->transform().position();

    input->PlayScript(rw::InputScript().Press(0.0, "<Keyboard>/a", 0.4));
    run(40);
    // Two metres in a 0.4 s hold means 5 m/s, or about 0.083 m a frame, so the tolerance allows
    // for roughly four frames of walking.
    EXPECT_NEAR(glm::length(player->transform().position() - out), 2.0f, 0.35f) << "two metres on foot";
    input->PlayScript(rw::InputScript().Press(0.0, "<Keyboard>/d", 0.4));
    run(40);

    // Turn right with the mouse, a nudge a frame, until the car's flank is ahead.
    for (int f = 0; f < 120 && player->transform().forward().x < 0.97f; ++f) {
        // A fresh one-frame script each pass lets the facing be checked after every nudge. The
        // loop ends within about 14 degrees of +X (cos 14° is about 0.97), or after 120 frames, so
        // a view that never turns fails at the target check instead of hanging.
        input->PlayScript(rw::InputScript().AtFrame(0, "<Mouse>/delta/x", 2));
        run(1);
    }
    // And look down at it: the roof is below eye height.
    auto* fps = player->GetComponent<QHX_FPSCharacterController>();
    ASSERT_NE(fps, nullptr);
    for (int f = 0; f < 120 && fps->xRotation < 35.0f; ++f) {
        input->PlayScript(rw::InputScript().AtFrame(0, "<Mouse>/delta/y", -2));
        run(1);
    }
    run(5);
    const glm::vec3 pf = player->transform().forward(), pp = player->transform().position(),
                    cp = car->transform().position();
    ASSERT_EQ(player->targetVehicle.Get(), marker)
        << "the car is in view; facing " << pf.x << "," << pf.z << " at " << pp.x << "," << pp.y << "," << pp.z
        << " car " << cp.x << "," << cp.y << "," << cp.z;

    input->PlayScript(rw::InputScript().Press(0.0, "<Keyboard>/enter", 0.1));
    run(20);
    EXPECT_EQ(player->inVehicle.Get(), marker) << "and Enter gets the character back in";
    EXPECT_TRUE(car->canControl);

    const std::string shot = (dataDir / "onfoot.png").string();
    ASSERT_TRUE(render->RequestScreenshot(shot));
    // The picture is taken while frames run, so the file can only be expected after these.
    run(2);
    EXPECT_TRUE(std::filesystem::exists(shot));
}
