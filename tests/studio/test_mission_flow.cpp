// Mission start from the popup, the per-type progression kept in the
// preference store, the finish sequence and the checkpoint gate's end effect.
#include <vector>

#include "control/Camera/ZEVO_Camera.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/Base/AKAMO_Mission.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/Missions/KAMO_Marker.hpp"
#include "game/Missions/KAMO_MarkerManager.hpp"
#include "studio/Gameplay/Checkpoint_Remove.hpp"
#include "studio/Gameplay/MarkerSetup.hpp"
#include "studio/Gameplay/MissionFinish.hpp"
#include "studio/KAMO_My/KAMO_GameplayManagerExtension.hpp"
#include "tests/studio/StudioTest.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Manager/ZEVO_Singleton.hpp"

// The smallest mission: the base's fields and nothing else.
class FlowTestMission : public AKAMO_Mission {
    RW_TYPE(FlowTestMission, AKAMO_Mission)
};
RW_REGISTER(FlowTestMission, t) {}

namespace studiotest {
namespace {

// Fixture for the mission tests. The ground is loaded in SetUp after the base has built the scene,
// so a parked or moved car has something to rest on during the steps. Missions and the progression
// are built by hand from the helpers below, which lets each test choose its list sizes.
class MissionFlow : public StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        LoadGround();
    }
    // Deactivates the object before adding the component, so the mission comes into being
    // inactive. A later activeSelf() of true therefore proves that EnteredMission switched it on.
    static FlowTestMission* NewMission(const std::string& name) {
        rw::SceneObject* o = rw::SceneObject::Create(name);
        o->SetActive(false);
        return o->AddComponent<FlowTestMission>();
    }
    // The marker manager's object with its progression: `races` race missions and markers, `pursuits` pursuit
    // missions with one marker. Built inactive so the progression reads the store with its lists in place.
    MarkerSetup* BuildProgression(int races, int raceMarkers, int pursuits) {
        rw::SceneObject* root = rw::SceneObject::Create("KAMO_Missions");
        root->SetActive(false);
        root->AddComponent<KAMO_MarkerManager>();
        auto* setup = root->AddComponent<MarkerSetup>();
        auto marker = [&](const std::string& name) {
            auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("KAMO_Marker");
            // The child count is read before the new marker is attached, so the first marker lands
            // at z = 200, the second at 220 and the third at 240. Missions are not parented to the
            // root and do not shift these places.
            rw::SceneObject* m =
                rw::Instantiate(*tmpl, glm::vec3(0, 0, 200.0f + 20.0f * static_cast<float>(root->children().size())),
                                glm::quat(1, 0, 0, 0), &root->transform());
            m->SetName(name);
            return m->GetComponent<KAMO_Marker>();
        };
        // The object names count from 0, while the marker labels checked later count from 1: with
        // index 0 the label reads "Race 1" although the mission object is called "Race 0". The
        // labels therefore cannot come from these names.
        for (int i = 0; i < races; ++i) setup->raceMissions.emplace_back(NewMission("Race " + std::to_string(i)));
        for (int i = 0; i < raceMarkers; ++i)
            setup->raceMarkers.emplace_back(marker("Race Marker " + std::to_string(i)));
        for (int i = 0; i < pursuits; ++i)
            setup->pursuitMissions.emplace_back(NewMission("Pursuit " + std::to_string(i)));
        // One pursuit marker serves any number of pursuit missions, and none is made for zero, so
        // tests that only need races leave both pursuit lists empty.
        if (pursuits > 0) setup->pursuitMarkers.emplace_back(marker("Pursuit Marker"));
        root->SetActive(true);
        return setup;
    }
    // Returns a readable text instead of failing when the marker has no UI or no text, so a
    // mismatch shows up in the test output as a plain string difference.
    static std::string Label(KAMO_Marker* m) {
        rw::Text* t = m->UI ? m->UI->GetComponentInChildren<rw::Text>(true) : nullptr;
        return t ? t->text : "<no label>";
    }
    // Plays the mission from its start to its result.
    void Play(AKAMO_Mission* mission, bool success) {
        // The result is handed to the manager directly, so no objective has to be met. The two
        // steps in between let the start take effect first. MissionCompleted also leaves the
        // result toast that NextMission depends on, so call Play before NextMission.
        KAMO_GameplayManagerExtension::EnteredMission(gm, mission);
        Steps(2);
        gm->MissionCompleted(success);
    }
    // The progression decides by the toast on screen, so nothing else may show one between Play
    // and this call. The 0.6 seconds let a delayed advance happen before the test reads the index.
    void NextMission(MarkerSetup* setup) {
        setup->NextMission();
        Seconds(0.6f);
    }
};

TEST_F(MissionFlow, EnteredMissionMovesTheCarSwitchesObjectsAndCountsDown) {
    FlowTestMission* m = NewMission("Mission");
    rw::SceneObject* start = rw::SceneObject::Create("Start");
    start->transform().SetPositionAndRotation({12.0f, 0.6f, 30.0f}, glm::quat(glm::radians(glm::vec3(0, 90, 0))));
    m->transportToThisLocation = start;
    rw::SceneObject* on = rw::SceneObject::Create("On");
    on->SetActive(false);
    rw::SceneObject* off = rw::SceneObject::Create("Off");
    // The null entry stands for a list slot left unfilled; the start has to pass over it and still
    // enable the other object.
    m->gameobjectsToEnable = {on, nullptr};
    m->gameobjectsToDisable = {off};
    // Without the instant start, the two-second countdown is what keeps the state at Countdown and
    // the car uncontrollable until it has run out.
    m->startMissionInstantly = false;
    m->countDown = 2;
    int changed = 0;
    // The lambda holds a reference to the local counter, so the subscription must end before this
    // test returns; the last line of the test does that.
    KAMO_Events::OnMissionChanged.Subscribe(this, [&] { ++changed; });

    KAMO_GameplayManagerExtension::EnteredMission(gm, m);
    EXPECT_EQ(gm->currentMission.Get(), m);
    EXPECT_TRUE(gm->OnMission());
    EXPECT_TRUE(m->object().activeSelf());
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_EQ(ToastText(), "Get Ready!");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(gm->gameState, KAMO_GameStates::GameState::Countdown);
    Steps(1);
    // Checked after a physics step, not right after the call, and with half a metre of tolerance
    // because the car may settle on the ground once it has been moved.
    EXPECT_NEAR(glm::length(Car()->transform().position() - start->transform().position()), 0.0f, 0.5f);
    EXPECT_FALSE(Car()->canControl);
    // Just over the countdown: one step plus 2.1 seconds exceeds the 2 seconds set above, so both
    // the state and the control must have changed by now.
    Seconds(2.1f);
    EXPECT_EQ(gm->gameState, KAMO_GameStates::GameState::Started);
    EXPECT_TRUE(Car()->canControl);
    KAMO_Events::OnMissionChanged.UnsubscribeOwner(this);
}

TEST_F(MissionFlow, AMissingManagerOrCarIsLoggedOnceAndItsStepSkipped) {
    rw::LogCapture log;
    FlowTestMission* m = NewMission("Mission");
    KAMO_GameplayManagerExtension::EnteredMission(nullptr, m);
    // The same call again, because a single one could not tell "logged once" from "logged each
    // time".
    KAMO_GameplayManagerExtension::EnteredMission(nullptr, m);
    EXPECT_EQ(log.Count("KAMO_GameplayManager couldn't found"), 1);
    // Without a manager the mission is not even activated, unlike the missing car below, where
    // only the move is dropped.
    EXPECT_FALSE(m->object().activeSelf());

    // A destination is set so that the start really wants to move the car; the missing player then
    // matters.
    m->transportToThisLocation = rw::SceneObject::Create("Start");
    gm->player = nullptr;
    KAMO_GameplayManagerExtension::EnteredMission(gm, m);
    // Ends the first run, so the second EnteredMission is a fresh start and not a call made during
    // a running mission.
    gm->MissionCompleted(false);
    KAMO_GameplayManagerExtension::EnteredMission(gm, m);
    EXPECT_EQ(log.Count("Couldn't found the player vehicle"), 1);
    EXPECT_TRUE(m->object().activeSelf()) << "the other steps still run";
    EXPECT_EQ(gm->currentMission.Get(), m);
}

TEST_F(MissionFlow, ProgressionAdvancesOnlyAfterARewardedSuccessAndSurvivesARestart) {
    MarkerSetup* setup = BuildProgression(3, 2, 2);
    // Markers keep their authored missions until the countdown ends.
    KAMO_Marker* marker = setup->raceMarkers[0].Get();
    // Empty here because the prefab marker was given no mission, and building the progression has
    // not assigned one either.
    EXPECT_FALSE(marker->connectedMission);
    // Raises the event that marks the end of the countdown; the progression answers it by handing
    // out missions and labels.
    KAMO_Events::Event_OnMissionStarted();
    // Both race markers get the mission at the current index. Markers are not paired with missions
    // by position in the list, so the second one does not get race 1.
    for (const auto& m : setup->raceMarkers) {
        EXPECT_EQ(m->connectedMission.Get(), setup->raceMissions[0].Get());
        EXPECT_EQ(Label(m.Get()), "Race 1");
    }
    EXPECT_EQ(Label(setup->pursuitMarkers[0].Get()), "Pursuit 1");

    Play(setup->raceMissions[0].Get(), false);  // "Failed!" matches nothing
    NextMission(setup);
    EXPECT_EQ(setup->CurrentRaceIndex(), 0);
    // A failure must not even create the key, so a store without it still means that no race was
    // won.
    EXPECT_FALSE(rw::Prefs::HasKey("Race"));

    // The same race is played again, since the index has not moved. This time the success toast is
    // there, but the next toast replaces it before the progression looks.
    Play(setup->raceMissions[0].Get(), true);
    EXPECT_EQ(ToastText(), "Success!\nRewarded: $ 10000!");
    KAMO_UI_Informer::Show("Repaired!");  // another toast in between: no advance
    NextMission(setup);
    EXPECT_EQ(setup->CurrentRaceIndex(), 0);

    // Third run of race 0, now with the reward toast still showing when NextMission is called.
    // Only this one moves the index from 0 to 1 and stores it.
    Play(setup->raceMissions[0].Get(), true);
    NextMission(setup);
    EXPECT_EQ(setup->CurrentRaceIndex(), 1);
    EXPECT_EQ(rw::Prefs::GetInt("Race"), 1);
    EXPECT_EQ(setup->CurrentPursuitIndex(), 0) << "the pursuit with the same texts does not advance";
    // The marker is updated along with the index, so the player can start the next race without
    // another countdown event.
    EXPECT_EQ(marker->connectedMission.Get(), setup->raceMissions[1].Get());
    EXPECT_EQ(Label(marker), "Race 2");

    // A restart reads the stored progress.
    rw::Prefs::Reload();
    // The old progression is destroyed and a step run before the new one is built, so that two
    // roots with the same name do not exist side by side. The new object has no memory of the old
    // one, so an index of 1 can only come from the store.
    rw::Object::Destroy(&setup->object());
    Steps(1);
    setup = BuildProgression(3, 1, 0);
    EXPECT_EQ(setup->CurrentRaceIndex(), 1);
    Play(setup->raceMissions[1].Get(), true);
    NextMission(setup);
    // Index 2 is the last of three races. Winning it must leave the index at 2, because 3 would
    // point past the end of the list.
    Play(setup->raceMissions[2].Get(), true);
    NextMission(setup);
    EXPECT_EQ(setup->CurrentRaceIndex(), 2) << "the last race stays";
    EXPECT_EQ(rw::Prefs::GetInt("Race"), 2);
    EXPECT_EQ(Label(setup->raceMarkers[0].Get()), "Race 3");
}

TEST_F(MissionFlow, StoredIndicesAreClampedToTheirLists) {
    // Each row gives the stored index, the list size and the index expected after reading. 7 of 3
    // is cut to 2, -4 is raised to 0, 2 is already valid, and 5 with an empty list gives 0,
    // although no race exists at that place.
    struct Case {
        int stored, races, index;
    } cases[] = {{7, 3, 2}, {-4, 3, 0}, {2, 3, 2}, {5, 0, 0}};
    for (const Case& c : cases) {
        // Written before the progression is built, because the store is read when its root is
        // activated.
        rw::Prefs::SetInt("Race", c.stored);
        MarkerSetup* setup = BuildProgression(c.races, 1, 0);
        EXPECT_EQ(setup->CurrentRaceIndex(), c.index) << c.stored << " of " << c.races;
        setup->SetMarkersMissions();
        // With no races, index 0 has no element behind it, so only the call to SetMarkersMissions
        // itself is tested for that row.
        if (c.races > 0) {
            EXPECT_EQ(setup->raceMarkers[0]->connectedMission.Get(), setup->raceMissions[c.index].Get());
        }
        rw::Object::Destroy(&setup->object());
        Steps(1);
    }
    // The last row stored 5 and was read as 0. Finding 5 still there shows that clamping changes
    // the index in memory and leaves the stored value alone.
    EXPECT_EQ(rw::Prefs::GetInt("Race"), 5) << "reading never writes";
}

TEST_F(MissionFlow, TheFinishSequenceShowsTwoShotsThenReturnsTheCarToTheRaceMarker) {
    MarkerSetup* setup = BuildProgression(1, 1, 0);
    KAMO_Marker* marker = setup->raceMarkers[0].Get();
    ASSERT_TRUE(marker->teleportPoint);
    // Accepts a MissionFinish that is already on the progression's object and adds one otherwise,
    // so the sequence is not present twice.
    auto* finish = setup->object().GetComponent<MissionFinish>();
    if (!finish) finish = setup->object().AddComponent<MissionFinish>();
    rw::SceneObject* hud = rw::SceneObject::Create("HUD");
    auto* group = hud->AddComponent<rw::CanvasGroup>();
    finish->disableCanvases = {group};
    auto* camera = dynamic_cast<ZEVO_Camera*>(ZEVO_Singleton<ZEVO_SceneManager>::Instance()->activePlayerCamera.Get());
    ASSERT_NE(camera, nullptr);

    finish->Finish();
    EXPECT_FALSE(Car()->canControl);
    EXPECT_EQ(camera->cameraMode, ZEVO_Camera::CameraMode::FIXED);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->interactable);
    // The move is pinned between two times: at 6.9 seconds the car is still more than 5 metres
    // from the teleport point, and at 7.2 it is within 1 metre.
    Seconds(6.9f);
    EXPECT_GT(glm::length(Car()->transform().position() - marker->teleportPoint->transform().position()), 5.0f);
    Seconds(0.3f);
    EXPECT_LT(glm::length(Car()->transform().position() - marker->teleportPoint->transform().position()), 1.0f);
    // Control comes back later than the move. It is still withheld at 7.2 seconds and returned by
    // 7.7, together with the camera mode and the canvas.
    EXPECT_FALSE(Car()->canControl);
    Seconds(0.5f);
    EXPECT_TRUE(Car()->canControl);
    EXPECT_EQ(camera->cameraMode, ZEVO_Camera::CameraMode::TPS);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->interactable);

    // Without a marker at the current race index the car stays where it is.
    setup->currentRaceIndex = 4;
    // Index 4 has no marker in a list of one, so there is no place to go. The position is taken
    // after the first sequence, when the car already stands at the teleport point.
    const glm::vec3 before = Car()->transform().position();
    finish->Finish();
    // Long enough for a full second sequence, so the check also shows that control returns when
    // the move is skipped. The 2 metres allow for a little rolling or settling.
    Seconds(7.6f);
    EXPECT_LT(glm::length(Car()->transform().position() - before), 2.0f);
    EXPECT_TRUE(Car()->canControl);
}

TEST_F(MissionFlow, TheFinishSequenceWithoutACarOrCameraLogsOnceAndSkipsThoseSteps) {
    rw::LogCapture log;
    ZEVO_SceneManager* sm = ZEVO_Singleton<ZEVO_SceneManager>::Instance();
    sm->activePlayerVehicle = nullptr;
    sm->activePlayerCamera = nullptr;
    auto* finish = rw::SceneObject::Create("Finish")->AddComponent<MissionFinish>();
    finish->Finish();
    // A second start must not log the two messages again.
    finish->Finish();
    Seconds(1.0f);
    // Cleared a second time so that the later steps run without car and camera too, even if either
    // was registered again during the first second.
    sm->activePlayerVehicle = nullptr;
    sm->activePlayerCamera = nullptr;
    // Together with the first second this makes 8, past the end of the sequence as timed in the
    // previous test.
    Seconds(7.0f);
    EXPECT_EQ(log.Count("MissionFinish couldn't found the player vehicle"), 1);
    EXPECT_EQ(log.Count("MissionFinish couldn't found the player camera"), 1);
}

TEST_F(MissionFlow, APassedGateStopsItsEffectsAndShowsTheEndEffect) {
    rw::SceneObject* gate = rw::SceneObject::Create("Gate");
    rw::SceneObject* running = rw::SceneObject::Create("Running", &gate->transform());
    rw::SceneObject* end = rw::SceneObject::Create("End", &gate->transform());
    auto* arch = rw::SceneObject::Create("Arch", &gate->transform())->AddComponent<rw::ParticleSystem>();
    arch->Play();
    auto* remove = gate->AddComponent<Checkpoint_Remove>();
    remove->arch = arch;
    remove->VFXStop = running;
    remove->portalEndVFX = end;
    // The end effect is hidden by the component's start, so a step has to pass before that can be
    // checked.
    Steps(1);
    EXPECT_FALSE(end->activeSelf()) << "hidden at start";

    // A collider below the car's root (a wheel, a body part) is not the car's root collider.
    auto* child = rw::SceneObject::Create("Body", &Car()->transform())->AddComponent<rw::BoxCollider>();
    // The handler is called directly with a chosen collider, so no car has to drive through the
    // gate. The arch still playing afterwards shows that the child collider was ignored.
    remove->OnVolumeEnter(*child);
    EXPECT_TRUE(arch->isPlaying());
    // Taken from the car's own object, so this is the root collider, the one that counts as
    // passing the gate.
    remove->OnVolumeEnter(*Car()->GetComponent<rw::Collider>());
    EXPECT_FALSE(arch->isPlaying());
    EXPECT_FALSE(running->activeSelf());
    EXPECT_TRUE(end->activeSelf());
}

}  // namespace
}  // namespace studiotest
