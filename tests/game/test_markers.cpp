// Mission markers and their registries: the player's car opens its marker's
// popup, markers hide during a mission and come back by each mission's rule,
// the garage marker returns to the main menu after 3 seconds inside.
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "game/Base/AKAMO_Mission.hpp"
#include "game/Base/IKAMO_MissionPopups.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Managers/KAMO_MissionObjectiveManager.hpp"
#include "game/Missions/KAMO_Marker.hpp"
#include "game/Missions/KAMO_MarkerManager.hpp"
#include "game/Missions/KAMO_MissionObjectivePosition.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "tests/game/GameTest.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"
#include "game/Misc/KAMO_RepairStation.hpp"
#include "game/UI/KAMO_UI_Informer.hpp"
#include "engine/ui/Graphic.hpp"

// Records what the markers ask of the popup hub.
class RecordingPopups : public rw::Component, public IKAMO_MissionPopups {
    RW_TYPE(RecordingPopups, rw::Component)
public:
    // Holds one entry per request, in order, repeats and null missions included, so an empty list
    // proves that no popup was asked for at all.
    std::vector<AKAMO_Mission*> opened;
    int closed = 0;
    void OpenStartMissionPopup(AKAMO_Mission* mission) override { opened.push_back(mission); }
    void CloseStartMisisonPopup() override { ++closed; }
    // One object is both the component and the popup interface. It is installed only while
    // enabled, so the markers' requests reach this recorder instead of a real popup.
    void OnEnabled() override { Install(this, this); }
    void OnDisabled() override { Uninstall(this); }
};
RW_REGISTER(RecordingPopups, t) {}

namespace gametest {
namespace {

class Markers : public GameTest {
protected:
    // Brings the scene to the point where the car can be played. A failed ASSERT here makes
    // GoogleTest skip the test body, so the tests use gm and its car without checking them again.
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("gameplay_test")));
        Steps(1);
        gm = KAMO_GameplayManager::Instance();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(gm->PlayerCar(), nullptr);
        popups = rw::SceneObject::Create("Popups")->AddComponent<RecordingPopups>();
        // The recorder is already in place while the start countdown runs. The limit of 400 steps
        // keeps a countdown that never ends from hanging the test.
        for (int i = 0; i < 400 && gm->gameState != KAMO_GameStates::GameState::Started; ++i) Steps(1);
        Steps(1);
    }
    static AKAMO_Mission* NewMission(const char* name) {
        rw::SceneObject* o = rw::SceneObject::Create(name);
        // Switched off before the component is added, so the mission never becomes active here.
        // The markers need it only as an object to point to and for its re-enable settings.
        o->SetActive(false);
        return o->AddComponent<KAMO_MissionObjective_Free>();
    }
    KAMO_Marker* NewMarker(const char* name, AKAMO_Mission* mission, glm::vec3 at, rw::Transform* parent = nullptr) {
        auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("KAMO_Marker");
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(tmpl);
        rw::SceneObject* o = rw::Instantiate(*tmpl, at, glm::quat(1, 0, 0, 0), parent);
        o->SetName(name);
        auto* m = o->GetComponent<KAMO_Marker>();
        // Linked after instantiation: the marker comes into being without a mission, and passing
        // nullptr leaves it that way.
        m->connectedMission = mission;
        return m;
    }
    // The point 0.4 below the car's origin. A volume spawned here already surrounds the car, so
    // the entry comes from the physics step and not from a direct call.
    glm::vec3 CarPosition() const { return gm->PlayerCar()->transform().position() - glm::vec3(0, 0.4f, 0); }
    rw::Collider* CarCollider() const { return gm->PlayerCar()->GetComponent<rw::Collider>(); }
    KAMO_GameplayManager* gm = nullptr;
    RecordingPopups* popups = nullptr;
};

TEST_F(Markers, ThePlayersCarOpensItsMarkersPopupAndLeavingClosesIt) {
    AKAMO_Mission* mission = NewMission("Mission");
    KAMO_Marker* marker = NewMarker("Marker", mission, CarPosition());
    EXPECT_TRUE(marker->teleportPoint);
    EXPECT_EQ(marker->teleportPoint->name(), "Teleport Point");
    // Gives physics time to report the overlap. The number of openings is left open below; what
    // matters is that each one names this marker's mission.
    Steps(2);
    ASSERT_FALSE(popups->opened.empty());
    for (AKAMO_Mission* m : popups->opened) EXPECT_EQ(m, mission);

    // Another car (its own game state, or none) entering offers nothing.
    const size_t before = popups->opened.size();
    rw::SceneObject* other = rw::SceneObject::Create("Other Car");
    other->AddComponent<KAMO_Player>();
    auto* otherCollider = other->AddComponent<rw::BoxCollider>();
    marker->OnVolumeEnter(*otherCollider);
    marker->OnVolumeExit(*otherCollider);
    EXPECT_EQ(popups->opened.size(), before);
    EXPECT_EQ(popups->closed, 0);

    // Called directly while the car stays where it is. The count was still 0 after the other car
    // left, so this 1 belongs to the player's car alone.
    marker->OnVolumeExit(*CarCollider());
    EXPECT_EQ(popups->closed, 1);
}

TEST_F(Markers, AMarkerWithoutAMissionLogsAndOffersNothingAndComesBackAtOnce) {
    rw::LogCapture log;
    rw::SceneObject* root = rw::SceneObject::Create("Markers");
    root->AddComponent<KAMO_MarkerManager>();
    KAMO_Marker* marker = NewMarker("Empty Marker", nullptr, {0, 0, 300}, &root->transform());
    KAMO_MarkerManager* manager = KAMO_MarkerManager::Instance();
    // The marker was added under a manager that was already live, hence the explicit Reset before
    // the manager is asked to bring it back.
    manager->Reset();
    marker->OnVolumeEnter(*CarCollider());
    EXPECT_TRUE(popups->opened.empty());
    EXPECT_TRUE(log.Contains("Mission objective is missing on the marker named : Empty Marker", rw::LogLevel::Error));

    // Hidden by hand, since no mission ran. Without a connected mission there is no delay or flag
    // to hold the marker back, so it returns within the call.
    marker->object().SetActive(false);
    manager->ActivateAllMarkers();
    EXPECT_TRUE(marker->object().activeSelf());

    // Without a player in the manager every entry says so and offers nothing.
    gm->player = nullptr;
    marker->OnVolumeEnter(*CarCollider());
    EXPECT_TRUE(log.Contains("Couldn't found the player vehicle!", rw::LogLevel::Error));
    EXPECT_TRUE(popups->opened.empty());
}

TEST_F(Markers, MarkersHideDuringAMissionAndReturnByEachMissionsRule) {
    rw::SceneObject* root = rw::SceneObject::Create("Markers");
    // The root stays off until all three markers hang under it, so the manager first wakes with
    // the full set and needs no Reset.
    root->SetActive(false);
    root->AddComponent<KAMO_MarkerManager>();
    AKAMO_Mission* delayed = NewMission("Delayed");
    delayed->reenableMarkerInSeconds = 5.0f;
    delayed->reenableMarkerAfterMission = false;  // the delay wins
    AKAMO_Mission* atOnce = NewMission("At Once");
    AKAMO_Mission* never = NewMission("Never");
    never->reenableMarkerAfterMission = false;
    KAMO_Marker* a = NewMarker("A", delayed, {0, 0, 300}, &root->transform());
    KAMO_Marker* b = NewMarker("B", atOnce, {0, 0, 320}, &root->transform());
    KAMO_Marker* c = NewMarker("C", never, {0, 0, 340}, &root->transform());
    root->SetActive(true);
    ASSERT_EQ(KAMO_MarkerManager::Instance()->GetAllMarkers().size(), 3u);

    // Set before the event, which carries no mission itself. One running mission hides all three
    // markers, not just its own.
    gm->currentMission = atOnce;
    KAMO_Events::Event_OnMissionChanged();
    for (KAMO_Marker* m : {a, b, c}) EXPECT_FALSE(m->object().activeSelf()) << m->name();
    // No frame passes before the checks, so B must return inside this call. A and C follow the
    // settings of their own missions, although neither of those was played.
    gm->MissionCompleted(true);
    EXPECT_FALSE(a->object().activeSelf());
    EXPECT_TRUE(b->object().activeSelf());
    EXPECT_FALSE(c->object().activeSelf());
    // Brackets the 5 second delay: still hidden at 4.9 s, back by 5.1 s.
    Seconds(4.9f);
    EXPECT_FALSE(a->object().activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(a->object().activeSelf());
    EXPECT_FALSE(c->object().activeSelf()) << "stays off for the rest of the scene";
}

TEST_F(Markers, TheGarageMarkerReturnsToTheMenuAfterThreeSecondsInside) {
    int menus = 0;
    // The handler captures the local counter by reference, so it must be unsubscribed before this
    // test returns.
    KAMO_Events::OnMainMenu.Subscribe(this, [&] { ++menus; });
    auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("KAMO_Marker_Garage");
    ASSERT_TRUE(tmpl);
    rw::SceneObject* garageObject = rw::Instantiate(*tmpl, CarPosition(), glm::quat(1, 0, 0, 0));
    auto* garage = garageObject->GetComponent<KAMO_Marker_Garage>();
    KAMO_Player* player = gm->player.Get();
    Seconds(0.1f);
    EXPECT_EQ(garage->targetPlayer.Get(), player);
    EXPECT_TRUE(player->garaging);

    // A kerb entering keeps the player; another car leaving stops only its own timer.
    auto* kerb = rw::SceneObject::Create("Kerb")->AddComponent<rw::BoxCollider>();
    garage->OnVolumeEnter(*kerb);
    EXPECT_EQ(garage->targetPlayer.Get(), player);
    rw::SceneObject* other = rw::SceneObject::Create("Other Car");
    auto* otherPlayer = other->AddComponent<KAMO_Player>();
    // Set by hand so that the exit has something to clear. The exit must act on the player that
    // leaves, not on the one the garage is tracking.
    otherPlayer->garaging = true;
    garage->OnVolumeExit(*other->AddComponent<rw::BoxCollider>());
    EXPECT_FALSE(otherPlayer->garaging);
    EXPECT_TRUE(player->garaging);

    Seconds(2.7f);  // 2.8 s inside, then out
    EXPECT_EQ(menus, 0);
    garage->OnVolumeExit(*CarCollider());
    EXPECT_FALSE(player->garaging);
    // Had the timer kept running, it would stand at 2.8 + 0.5 = 3.3 s and the menu would have
    // opened.
    Seconds(0.5f);
    EXPECT_EQ(menus, 0);

    // A new entry counts from zero. If the earlier 2.8 s were kept, the menu would open after 0.2
    // s; instead it is still closed at 2.9 s and opens once by 3.1 s.
    garage->OnVolumeEnter(*CarCollider());
    Seconds(2.9f);
    EXPECT_EQ(menus, 0);
    Seconds(0.2f);
    EXPECT_EQ(menus, 1);
    KAMO_Events::OnMainMenu.UnsubscribeOwner(this);
}

// The free repair zone: a damaged player car that enters is repaired in its
// next frame; an undamaged car, or a collider that is no car, changes nothing.
TEST_F(Markers, TheFreeRepairZoneRepairsADamagedCarOnceItDrivesIn) {
    KAMO_Player* player = gm->player.Get();
    ZEVO_Damage* damage = gm->PlayerCar()->Damage();
    ASSERT_TRUE(player && damage);
    auto* zone = rw::SceneObject::Create("Repair Zone")->AddComponent<KAMO_RepairStation>();
    auto* kerb = rw::SceneObject::Create("Kerb")->AddComponent<rw::BoxCollider>();

    // Leaves another text in the informer, so the "Repaired!" read below must come from the
    // repair.
    KAMO_UI_Informer::Show("-");
    zone->OnVolumeEnter(*CarCollider());  // no damage yet: nothing to do
    EXPECT_FALSE(damage->repairNow);
    player->damage = 40.0f;
    zone->OnVolumeEnter(*kerb);
    EXPECT_EQ(player->damage, 40.0f);

    zone->OnVolumeEnter(*CarCollider());
    // The entry clears the player's damage figure at once but only requests the car's own repair:
    // repairNow is set while repaired stays false until frames have run.
    EXPECT_EQ(player->damage, 0.0f);
    EXPECT_TRUE(damage->repairNow);
    EXPECT_FALSE(damage->repaired);
    ASSERT_NE(KAMO_UI_Informer::Instance(), nullptr);
    EXPECT_EQ(KAMO_UI_Informer::Instance()->infoText->text, "Repaired!");
    Steps(2);
    zone->OnVolumeExit(*CarCollider());
    EXPECT_TRUE(damage->repaired);
    EXPECT_FALSE(damage->repairNow);
}

TEST_F(Markers, TheRegistriesListTheirEntriesAndSwitchEveryMissionOff) {
    rw::SceneObject* root = rw::SceneObject::Create("Objectives");
    root->SetActive(false);
    root->AddComponent<KAMO_MissionObjectiveManager>();
    // Its own active flag stays on and only the inactive parent holds it back, so the manager has
    // something to switch off when the root wakes.
    rw::SceneObject* leftOn = rw::SceneObject::Create("Left On", &root->transform());
    auto* m1 = leftOn->AddComponent<KAMO_MissionObjective_Free>();
    rw::SceneObject* off = rw::SceneObject::Create("Off", &root->transform());
    off->SetActive(false);
    off->AddComponent<KAMO_MissionObjective_Free>();
    root->SetActive(true);
    auto* objectives = KAMO_MissionObjectiveManager::Instance();
    ASSERT_NE(objectives, nullptr);
    // Both missions are listed, including the one that was inactive all along, and the first child
    // comes first.
    EXPECT_EQ(objectives->GetAllMissions().size(), 2u);
    EXPECT_EQ(objectives->GetAllMissions()[0], m1);
    EXPECT_FALSE(leftOn->activeSelf()) << "no mission runs until it is started";

    auto* positions = rw::SceneObject::Create("Positions")->AddComponent<KAMO_MissionObjectivePositionsManager>();
    // One call names the new position, parents it to the manager and adds it to the list.
    KAMO_MissionObjectivePosition* p = positions->CreateNewPosition();
    EXPECT_EQ(p->name(), "KAMO_MissionPosition_");
    EXPECT_EQ(p->transform().parent(), &positions->transform());
    EXPECT_EQ(positions->GetAllPositions().size(), 1u);
}

}  // namespace
}  // namespace gametest
