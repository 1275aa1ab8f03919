// The City's missions as a player meets them: a marker of each kind on its
// reserved lot offering its kind's first mission, and a checkpoint run played
// from its marker's popup to the reward, the controls after it, the finish
// sequence back to the race marker and the next checkpoint run on offer.
#include <functional>

#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/nav/Navigation.hpp"
#include "engine/services/Ads.hpp"
#include "game/Base/AKAMO_Mission.hpp"
#include "game/Base/AKAMO_Vehicle.hpp"
#include "game/City/CityBuilder.hpp"
#include "game/Missions/KAMO_Marker.hpp"
#include "game/Missions/KAMO_MarkerManager.hpp"
#include "game/Missions/KAMO_MissionObjective_Checkpoint.hpp"
#include "game/Missions/KAMO_MissionObjective_CheckpointItem.hpp"
#include "game/Missions/KAMO_MissionObjective_Pursuit.hpp"
#include "game/Missions/KAMO_MissionObjective_Race.hpp"
#include "game/Missions/KAMO_MissionObjective_Race_Finisher.hpp"
#include "game/Missions/KAMO_MissionObjective_Trailblazer.hpp"
#include "game/Missions/KAMO_MissionObjective_TrailblazerItem.hpp"
#include "ai/ZEVO_AIWaypointsContainer.hpp"
#include "studio/Gameplay/MarkerSetup.hpp"
#include "studio/Gameplay/MissionResultPanel.hpp"
#include "studio/UI/PopupManager.hpp"
#include "tests/studio/StudioTest.hpp"
#include "vehicle/Manager/ZEVO.hpp"

namespace studiotest {
namespace {

class CityMissionsPlay : public StudioTest {
protected:
    MarkerSetup* setup = nullptr;
    const city::Layout* layout = nullptr;

    void LoadCity() {
        rw::LogCapture log;
        engine.AddSubsystem(std::make_unique<rw::NavigationSystem>());  // as the game runs: the drivers plan on it
        ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("city")));
        Steps(1);
        EXPECT_EQ(log.Count(rw::LogLevel::Warning), 0) << (log.Lines().empty() ? "" : log.Lines().back().text);
        gm = KAMO_GameplayManager::Instance();
        popups = PopupManager::Instance();
        ASSERT_TRUE(gm && popups);
        for (int i = 0; i < 400 && gm->gameState != KAMO_GameStates::GameState::Started; ++i) Steps(1);
        Steps(1);
        setup = rw::FindObjectOfType<MarkerSetup>();
        const CityBuilder* builder = rw::FindObjectOfType<CityBuilder>();
        ASSERT_TRUE(setup && builder && builder->layout() && Car());
        layout = builder->layout();
        EXPECT_EQ(log.Count(rw::LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines().back().text);
    }
    static std::string Label(KAMO_Marker* m) {
        rw::Text* t = m && m->UI ? m->UI->GetComponentInChildren<rw::Text>(true) : nullptr;
        return t ? t->text : "<no label>";
    }
    // Drives into the marker, waits for its popup and clicks start; true once the mission has started.
    bool StartFromMarker(KAMO_Marker* marker, const std::string& title) {
        for (int i = 0; i < 600 && !marker->object().activeSelf(); ++i) Steps(1);  // re-enabled after the last one
        ZEVO::Transport(Car(), marker->transform().position() + glm::vec3(0, 0.6f, 0), marker->transform().rotation());
        Steps(3);
        StartMissionPopup* popup = popups->startMissionPopup.Get();
        EXPECT_TRUE(Shown(popup)) << title;
        if (!Shown(popup)) return false;
        EXPECT_EQ(popup->title->text, title);
        Click(popup->startButton.Get());
        for (int i = 0; i < 600 && gm->gameState != KAMO_GameStates::GameState::Started; ++i) Steps(1);
        Steps(2);
        EXPECT_TRUE(gm->OnMission()) << "state " << static_cast<int>(gm->gameState);
        EXPECT_EQ(gm->currentMission.Get(), marker->connectedMission.Get())
            << (gm->currentMission ? gm->currentMission->name() : std::string("none")) << " toast " << ToastText();
        return gm->OnMission() && gm->currentMission.Get() == marker->connectedMission.Get();
    }
    // The interstitial the finish sequence shows, closed as a player would.
    static void CloseTheAd() {
        rw::LocalAdProvider* ads = rw::Advertisement::Local();
        if (ads && ads->panel()) ads->CloseAd();
    }
    void Put(const glm::vec3& at, const glm::quat& rotation) {
        ZEVO::Transport(Car(), at + glm::vec3(0, 0.4f, 0), rotation);
        Steps(3);
    }
    const city::Lot* Lot(const std::string& name) const {
        for (const auto& l : layout->lots)
            if (l.name == name) return &l;
        return nullptr;
    }
};

TEST_F(CityMissionsPlay, EachKindHasAMarkerOnItsLotOfferingItsFirstMission) {
    rw::Prefs::DeleteAll();
    LoadCity();
    struct Kind {
        std::vector<rw::Ref<KAMO_Marker>>* markers;
        std::vector<rw::Ref<AKAMO_Mission>>* missions;
        const char* lot;
        const char* label;
        size_t count;
    } kinds[] = {{&setup->raceMarkers, &setup->raceMissions, "Lot_Mission_1", "Race 1", 2},
                 {&setup->pursuitMarkers, &setup->pursuitMissions, "Lot_Mission_2", "Pursuit 1", 1},
                 {&setup->checkpointMarkers, &setup->checkpointMissions, "Lot_Mission_3", "Checkpoint 1", 2},
                 {&setup->trailblazerMarkers, &setup->trailblazerMissions, "Lot_Mission_4", "Trailblazer 1", 1}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.label);
        ASSERT_EQ(k.missions->size(), k.count);
        for (const auto& m : *k.missions) ASSERT_TRUE(m) << "a listed mission did not resolve";
        ASSERT_FALSE(k.markers->empty());
        KAMO_Marker* first = (*k.markers)[0].Get();
        ASSERT_NE(first, nullptr);
        const city::Lot* lot = Lot(k.lot);
        ASSERT_NE(lot, nullptr);
        const glm::vec3 at = first->transform().position();
        EXPECT_NEAR(at.x, lot->center.x, 0.5f);
        EXPECT_NEAR(at.z, lot->center.y, 0.5f);
        EXPECT_NEAR(at.y, layout->Height(at.x, at.z) + layout->curbHeight, 0.2f);
        for (const auto& marker : *k.markers) {
            EXPECT_EQ(marker->connectedMission.Get(), (*k.missions)[0].Get());
            EXPECT_EQ(Label(marker.Get()), k.label);
            EXPECT_TRUE(marker->object().activeSelf());
        }
    }
    // The second race marker waits in the arterial's northbound lane ahead of the player's start.
    KAMO_Marker* arterial = setup->raceMarkers[1].Get();
    ASSERT_NE(arterial, nullptr);
    EXPECT_TRUE(layout->OnRoad(arterial->transform().position().x, arterial->transform().position().z));
    EXPECT_LT(glm::distance(arterial->transform().position(), Car()->transform().position()), 80.0f);
    EXPECT_NE(dynamic_cast<KAMO_MissionObjective_Free*>(gm->currentMission.Get()), nullptr)
        << "free roam until a marker starts a mission";
}

TEST_F(CityMissionsPlay, ACheckpointRunFromItsMarkerToTheNextRunOnOffer) {
    rw::Prefs::DeleteAll();
    LoadCity();
    KAMO_Marker* marker = setup->checkpointMarkers[0].Get();
    auto* run = dynamic_cast<KAMO_MissionObjective_Checkpoint*>(setup->checkpointMissions[0].Get());
    ASSERT_TRUE(marker && run);
    const int money = KAMO::GetMoney();

    // Into the marker: the checkpoint popup opens; its start button starts the run once.
    ZEVO::Transport(Car(), marker->transform().position() + glm::vec3(0, 0.6f, 0), marker->transform().rotation());
    Steps(3);
    StartMissionPopup* popup = popups->startMissionPopup.Get();
    ASSERT_TRUE(Shown(popup));
    EXPECT_EQ(popup->title->text, popups->checkpointConfig->title);
    Click(popup->startButton.Get());
    EXPECT_EQ(gm->currentMission.Get(), run);
    for (int i = 0; i < 600 && gm->gameState != KAMO_GameStates::GameState::Started; ++i) Steps(1);
    Steps(2);
    ASSERT_TRUE(gm->OnMission());
    EXPECT_FALSE(marker->object().activeSelf()) << "markers are off while a mission runs";

    // Through every gate: the reward, the toast and the controls after the mission.
    for (const auto& g : run->checkpoints) {
        ZEVO::Transport(Car(), g->transform().position() + glm::vec3(0, 0.4f, 0), g->transform().rotation());
        Steps(3);
    }
    EXPECT_FALSE(gm->OnMission());
    EXPECT_EQ(KAMO::GetMoney(), money + run->reward);
    auto* result = rw::FindObjectOfType<MissionResultPanel>();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(result->panel && result->panel->activeSelf());

    // Continue: the next run is offered and stored, and the finish sequence ends at the race marker.
    result->Continue();
    result->Continue();  // a second press before the panel is gone does nothing more
    Seconds(8.5f);
    EXPECT_FALSE(result->panel->activeSelf());
    EXPECT_EQ(setup->CurrentCheckpointIndex(), 1);
    EXPECT_EQ(rw::Prefs::GetInt("Checkpoint"), 1);
    EXPECT_EQ(Label(marker), "Checkpoint 2");
    EXPECT_EQ(marker->connectedMission.Get(), setup->checkpointMissions[1].Get());
    KAMO_Marker* raceMarker = setup->raceMarkers[static_cast<size_t>(setup->CurrentRaceIndex())].Get();
    ASSERT_TRUE(raceMarker && raceMarker->teleportPoint);
    EXPECT_LT(glm::distance(Car()->transform().position(), raceMarker->teleportPoint->transform().position()), 2.0f);
    EXPECT_TRUE(Car()->canControl);
}

// Race, cone run and pursuit: each from its marker's popup to its reward, the
// controls after it and the finish sequence that hands the car back.
TEST_F(CityMissionsPlay, EveryOtherKindStartsFromItsMarkerAndPaysOut) {
    rw::Prefs::DeleteAll();
    LoadCity();
    struct Kind {
        KAMO_Marker* marker;
        std::string title;
        std::function<void(AKAMO_Mission*)> play;
    } kinds[] = {
        {setup->raceMarkers[0].Get(), popups->raceConfig->title,
         [&](AKAMO_Mission* m) {
             auto* race = dynamic_cast<KAMO_MissionObjective_Race*>(m);
             ASSERT_TRUE(race && race->waypointPath && race->finisher);
             ZEVO_AIWaypointsContainer* path = race->waypointPath.Get();
             for (int w = 0; w < path->Count(); ++w)
                 Put(path->At(w)->transform().position(), path->At(w)->transform().rotation());
             Put(race->finisher->transform().position(), race->finisher->transform().rotation());
         }},
        {setup->trailblazerMarkers[0].Get(), popups->traialblazerConfig->title,
         [&](AKAMO_Mission* m) {
             auto* run = dynamic_cast<KAMO_MissionObjective_Trailblazer*>(m);
             ASSERT_NE(run, nullptr);
             // Low over each cone, so the body (not only the wheels) sweeps it.
             for (const auto& cone : run->obstacles)
                 Put(cone->transform().position() - glm::vec3(0, 0.4f, 0), Car()->transform().rotation());
         }},
        {setup->pursuitMarkers[0].Get(), popups->pursuitConfig->title,
         [&](AKAMO_Mission* m) {
             auto* chase = dynamic_cast<KAMO_MissionObjective_Pursuit*>(m);
             ASSERT_TRUE(chase && chase->pursuitVehicle);
             Seconds(3.0f);
             EXPECT_GT(glm::distance(chase->pursuitVehicle->transform().position(), chase->defaultPosition), 10.0f)
                 << "the target flees";
             chase->pursuitVehicle->damage = 100.0f;  // rammed to a wreck
             Steps(2);
         }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.title);
        ASSERT_NE(k.marker, nullptr);
        AKAMO_Mission* mission = k.marker->connectedMission.Get();
        ASSERT_NE(mission, nullptr);
        const int money = KAMO::GetMoney();
        ASSERT_TRUE(StartFromMarker(k.marker, k.title));
        k.play(mission);
        EXPECT_FALSE(gm->OnMission());
        EXPECT_EQ(KAMO::GetMoney(), money + mission->reward);
        auto* result = rw::FindObjectOfType<MissionResultPanel>();
        ASSERT_TRUE(result && result->panel && result->panel->activeSelf());
        result->Continue();
        Seconds(8.5f);
        CloseTheAd();
        Steps(2);
        EXPECT_TRUE(Car()->canControl);
    }
    EXPECT_EQ(setup->CurrentRaceIndex(), 1) << "the first race won, the second is on offer";
    EXPECT_EQ(Label(setup->raceMarkers[0].Get()), "Race 2");
}

}  // namespace
}  // namespace studiotest
