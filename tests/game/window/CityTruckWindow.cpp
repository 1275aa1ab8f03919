// A real window under Xvfb: the truck parked at the south end of the City,
// driven with the keys as a player drives it. It backs onto its trailer and
// couples, tows it along with the camera framing both, drops it with T, and a
// drive recorded with O is replayed with P to where it ended.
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
#include "control/Camera/ZEVO_Camera.hpp"
#include "control/shared/QHX_EnterExit.hpp"
#include "engine/input/InputDevice.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Others/ZEVO_Recorder.hpp"
#include "vehicle/Others/ZEVO_TrailerController.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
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

TEST(TruckWindow, TheCitysTruckCouplesTowsDropsItsTrailerAndReplaysADrive) {
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("roadwend_truck_window_" + std::to_string(::getpid()));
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
        std::make_unique<rw::RenderSystem>(rw::WindowConfig{.width = 640, .height = 360, .vsync = false});
    rw::RenderSystem* render = renderOwned.get();
    engine.AddSubsystem(std::move(renderOwned));
    engine.AddSubsystem(std::make_unique<rw::UISystem>());
    ASSERT_TRUE(render->hasWindow()) << "no GL window (this test runs under xvfb-run)";

    ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("city")));
    const float dt = 1.0f / 60.0f;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    };
    frames(240);  // past the fade and the start countdown
    rw::SceneObject* stop = rw::TheWorld().FindByName("TruckStop");
    ASSERT_NE(stop, nullptr);
    ZEVO_CarController* truck = stop->GetComponentInChildren<ZEVO_CarController>();
    ZEVO_TrailerController* trailer = stop->GetComponentInChildren<ZEVO_TrailerController>();
    ASSERT_TRUE(truck && trailer);
    ASSERT_FALSE(trailer->attached) << "parked apart";

    // The player gets out of the hatchback and into the truck, and drives it with a keyboard.
    QHX_EnterExitManager* seats = QHX_EnterExitManager::Instance();
    ASSERT_TRUE(seats && seats->activePlayer);
    QHX_EnterExitPlayer* character = seats->activePlayer.Get();
    character->GetOutImmediately();
    frames(70);
    auto* cab = truck->GetComponentInChildren<QHX_EnterExitVehicle>(true);
    ASSERT_NE(cab, nullptr) << "the truck can be entered";
    character->GetIn(cab);
    frames(90);
    ASSERT_EQ(character->inVehicle.Get(), cab);
    ASSERT_TRUE(truck->canControl);
    rw::InputDevice* keys = rw::Input::AddDevice("Keyboard", "test keyboard");
    ASSERT_NE(keys, nullptr);
    auto hold = [&](const char* key, float value) { ASSERT_TRUE(keys->SetControl(key, value)) << key; };
    auto press = [&](const char* key) {
        hold(key, 1);
        frames(2);
        hold(key, 0);
        frames(1);
    };
    frames(30);

    // S at a standstill reverses: back onto the trailer until it couples.
    hold("s", 1);
    for (int i = 0; i < 10 * 60 && !trailer->attached; ++i) frames(1);
    hold("s", 0);
    ASSERT_TRUE(trailer->attached) << "the truck backed onto its trailer; truck at " << truck->transform().position().x << ", "
                                   << truck->transform().position().z << " speed " << truck->speed << " control "
                                   << truck->canControl << " engine " << truck->engineRunning << " trailer at "
                                   << trailer->transform().position().x << ", " << trailer->transform().position().z;
    EXPECT_EQ(truck->ConnectedTrailer(), trailer);
    frames(60);

    // W tows it away; the camera frames truck and trailer.
    const glm::vec3 truckFrom = truck->transform().position(), trailerFrom = trailer->transform().position();
    hold("w", 1);
    frames(5 * 60);
    hold("w", 0);
    EXPECT_GT(glm::distance(truck->transform().position(), truckFrom), 5.0f);
    EXPECT_GT(glm::distance(trailer->transform().position(), trailerFrom), 5.0f);
    EXPECT_TRUE(trailer->attached);
    EXPECT_LT(glm::distance(truck->transform().position(), trailer->transform().position()), 12.0f);
    if (auto* cam = rw::FindObjectOfType<ZEVO_Camera>()) {
        EXPECT_EQ(cam->cameraMode, ZEVO_Camera::CameraMode::TRUCKTRAILER);
    }
    const std::string shot = (dataDir / "towing.png").string();
    EXPECT_TRUE(render->RequestScreenshot(shot));
    frames(2);
    {
        int w = 0, h = 0, comps = 0;
        std::unique_ptr<unsigned char, void (*)(void*)> px(stbi_load(shot.c_str(), &w, &h, &comps, 3), stbi_image_free);
        ASSERT_TRUE(px) << "screenshot readable";
        EXPECT_EQ(w, 640);
        if (const char* keep = std::getenv("ROADWEND_KEEP_SCREENSHOT"))
            std::filesystem::copy_file(shot, std::string(keep) + "_towing.png",
                                       std::filesystem::copy_options::overwrite_existing);
    }

    // Stopped on the handbrake, T drops it; the truck pulls away and the trailer holds where it stands.
    hold("space", 1);
    frames(3 * 60);
    hold("space", 0);
    press("t");
    EXPECT_FALSE(trailer->attached);
    EXPECT_EQ(truck->ConnectedTrailer(), nullptr);
    hold("w", 1);
    frames(2 * 60);
    hold("w", 0);
    frames(2 * 60);
    EXPECT_FALSE(trailer->attached);
    const glm::vec3 dropped = trailer->transform().position();

    // O records a drive, O again keeps it; P puts the truck back at its start and replays it.
    ZEVO_Recorder* recorder = truck->OtherAddonsManager()->Recorder();
    ASSERT_NE(recorder, nullptr);
    press("o");
    ASSERT_EQ(recorder->mode, ZEVO_Recorder::RecorderMode::Record);
    const glm::vec3 start = truck->transform().position();
    hold("w", 1);
    frames(3 * 60);
    hold("w", 0);
    press("o");
    ASSERT_TRUE(recorder->recorded);
    const glm::vec3 end = truck->transform().position();
    ASSERT_GT(glm::distance(start, end), 6.0f);
    press("p");
    EXPECT_EQ(recorder->mode, ZEVO_Recorder::RecorderMode::Play);
    EXPECT_LT(glm::distance(truck->transform().position(), start), 2.0f);
    for (int i = 0; i < 10 * 60 && recorder->mode == ZEVO_Recorder::RecorderMode::Play; ++i) frames(1);
    EXPECT_EQ(recorder->mode, ZEVO_Recorder::RecorderMode::Neutral);
    EXPECT_LT(glm::distance(truck->transform().position(), end), 2.5f);
    EXPECT_LT(glm::distance(trailer->transform().position(), dropped), 0.5f) << "a dropped trailer stays put";
    std::filesystem::remove_all(dataDir);
}
