// A real window under Xvfb: a checkpoint run in the City played as a player
// plays it. The car drives into the checkpoint marker, the screenshot shows
// the start popup, a click on START starts the run, the car passes every gate,
// and the screenshot shows the controls after the mission; CONTINUE advances
// the progression and the marker offers the next run.
#include "tests/game/window/CityWindow.hpp"

#include "engine/core/Log.hpp"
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

TEST(MissionWindow, ACheckpointRunFromItsMarkersPopupToTheNextRunOnOffer) {
    citywindow::Rig rig("roadwend_mission_window", 1280, 720);
    ASSERT_TRUE(rig.hasWindow()) << "no GL window (this test runs under xvfb-run)";

    ASSERT_TRUE(rig.LoadCity());
    auto frames = [&](int n) { rig.Frames(n); };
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

    auto take = [&](const std::string& name) { return rig.Take(name); };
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
    const citywindow::Shot before = take("before.png");
    ZEVO::Transport(car, marker->transform().position() + glm::vec3(0, 0.6f, 0), facing);
    frames(10);
    StartMissionPopup* popup = popups->startMissionPopup.Get();
    ASSERT_TRUE(popup && popup->object().activeInHierarchy());
    EXPECT_EQ(popup->title->text, popups->checkpointConfig->title);
    const citywindow::Shot shown = take("popup.png");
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
    const citywindow::Shot after = take("result.png");
    ASSERT_TRUE(after.px);
    EXPECT_GT(after.Count(390, 481, 890, 485, orange), 1200);
    EXPECT_GT(after.Count(540, 498, 740, 538, white), 150);
    rw::Button* next = result->panel->GetComponentInChildren<rw::Button>();
    click(next);
    EXPECT_FALSE(result->panel->activeSelf());
    frames(45);  // the progression advances half a second later (the finish sequence is the headless tests')
    EXPECT_EQ(marker->connectedMission.Get(), setup->checkpointMissions[1].Get());
    EXPECT_EQ(rw::Prefs::GetInt("Checkpoint"), 1);
}
