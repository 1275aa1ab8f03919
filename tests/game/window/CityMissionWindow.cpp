// A real window under Xvfb: a checkpoint run in the City played as a player
// plays it. The car drives into the checkpoint marker, the screenshot shows
// the start popup, a click on START starts the run, the car passes every gate,
// and the screenshot shows the controls after the mission; CONTINUE advances
// the progression and the marker offers the next run.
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
#include "game/Missions/KAMO_Marker.hpp"
#include "game/Missions/KAMO_MissionObjective_Checkpoint.hpp"
#include "game/Missions/KAMO_MissionObjective_CheckpointItem.hpp"
#include "game/UI/KAMO_UI_Informer.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/Widgets.hpp"
#include "studio/Gameplay/MarkerSetup.hpp"
#include "studio/Gameplay/MissionResultPanel.hpp"
#include "studio/UI/PopupManager.hpp"
#include "vehicle/Manager/ZEVO.hpp"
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

TEST(MissionWindow, ACheckpointRunFromItsMarkersPopupToTheNextRunOnOffer) {
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("roadwend_mission_window_" + std::to_string(::getpid()));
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
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    };
    frames(240);  // past the fade and the start countdown
    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    PopupManager* popups = PopupManager::Instance();
    MarkerSetup* setup = rw::FindObjectOfType<MarkerSetup>();
    ASSERT_TRUE(gm && popups && setup && gm->PlayerCar());
    ZEVO_CarController* car = gm->PlayerCar();
    ASSERT_FALSE(setup->checkpointMarkers.empty());
    KAMO_Marker* marker = setup->checkpointMarkers[0].Get();
    auto* run = dynamic_cast<KAMO_MissionObjective_Checkpoint*>(marker->connectedMission.Get());
    ASSERT_NE(run, nullptr);
    const int money = KAMO::GetMoney();

    auto take = [&](const std::string& name) {
        Shot s;
        const std::string path = (dataDir / name).string();
        EXPECT_TRUE(render->RequestScreenshot(path));
        frames(2);
        int comps = 0;
        s.px.reset(stbi_load(path.c_str(), &s.w, &s.h, &comps, 3));
        if (const char* keep = std::getenv("ROADWEND_KEEP_SCREENSHOT"))
            std::filesystem::copy_file(path, std::string(keep) + "_" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        return s;
    };
    auto click = [&](rw::Button* button) {
        ASSERT_NE(button, nullptr);
        auto* rt = button->GetComponent<rw::RectTransform>();
        ASSERT_NE(rt, nullptr);
        rt->Refresh();
        const glm::vec2 at = rt->screenRect().center();
        rw::EventSystem::PointerDown(rw::EventSystem::kMouse, at);
        rw::EventSystem::PointerUp(rw::EventSystem::kMouse, at);
        frames(1);
    };
    auto white = [](glm::vec3 c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    auto orange = [](glm::vec3 c) { return c.r > 0.85f && c.g > 0.4f && c.g < 0.7f && c.b < 0.25f; };

    // Short of the marker no popup; in it, the start popup (its orange accent and white title).
    const glm::quat facing = marker->transform().rotation();
    ZEVO::Transport(car, marker->transform().position() + facing * glm::vec3(0, 0.6f, -12.0f), facing);
    frames(30);
    const Shot before = take("before.png");
    ZEVO::Transport(car, marker->transform().position() + glm::vec3(0, 0.6f, 0), facing);
    frames(10);
    StartMissionPopup* popup = popups->startMissionPopup.Get();
    ASSERT_TRUE(popup && popup->object().activeInHierarchy());
    EXPECT_EQ(popup->title->text, popups->checkpointConfig->title);
    const Shot shown = take("popup.png");
    ASSERT_TRUE(before.px && shown.px);
    ASSERT_EQ(shown.w, 1280);
    ASSERT_EQ(shown.h, 720);
    // The popup is 640 x 250 at the bottom centre, 40 px up: accent along its top, title top left of the text.
    EXPECT_GT(shown.Count(330, 431, 950, 435, orange), 1500);
    EXPECT_LT(before.Count(330, 431, 950, 435, orange), 500);
    EXPECT_GT(shown.Count(508, 450, 900, 500, white), 200);

    click(popup->startButton.Get());
    EXPECT_EQ(gm->currentMission.Get(), run);
    for (int i = 0; i < 600 && gm->gameState != KAMO_GameStates::GameState::Started; ++i) frames(1);
    frames(2);
    ASSERT_TRUE(gm->OnMission());
    for (const auto& gate : run->checkpoints) {
        ZEVO::Transport(car, gate->transform().position() + glm::vec3(0, 0.4f, 0), gate->transform().rotation());
        frames(4);
    }
    EXPECT_FALSE(gm->OnMission());
    EXPECT_EQ(KAMO::GetMoney(), money + run->reward);
    EXPECT_EQ(KAMO_UI_Informer::Instance()->infoText->text,
              "Checkpoints Cleared!\nRewarded: $ " + std::to_string(run->reward) + "!");

    // The controls after the mission: a 520 x 150 panel 90 px above the bottom edge, clear of the scores, with its accent and title.
    auto* result = rw::FindObjectOfType<MissionResultPanel>();
    ASSERT_TRUE(result && result->panel && result->panel->activeSelf());
    const Shot after = take("result.png");
    ASSERT_TRUE(after.px);
    EXPECT_GT(after.Count(390, 481, 890, 485, orange), 1200);
    EXPECT_GT(after.Count(540, 498, 740, 538, white), 150);
    rw::Button* next = result->panel->GetComponentInChildren<rw::Button>();
    click(next);
    EXPECT_FALSE(result->panel->activeSelf());
    frames(45);  // the progression advances half a second later (the finish sequence is the headless tests')
    EXPECT_EQ(marker->connectedMission.Get(), setup->checkpointMissions[1].Get());
    EXPECT_EQ(rw::Prefs::GetInt("Checkpoint"), 1);
    std::filesystem::remove_all(dataDir);
}
