// The popup hub: a marker opens the start-mission popup with its mission
// type's content, start enters the mission, leaving forgets the action; the
// repair popup's pay button repairs once however many colliders entered.
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputDevice.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/Base/AKAMO_Mission.hpp"
#include "game/Missions/KAMO_Marker.hpp"
#include "tests/studio/StudioTest.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"

namespace studiotest {
namespace {

// Fixture for the popup hub. Missions are made by type name, so a test can ask for a class that
// the build may not contain.
class Popups : public StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        LoadGround();
    }
    // A mission object of the named class, inactive until played; none when the game has no such class.
    static AKAMO_Mission* NewMission(const char* typeName) {
        // A type that is unknown or cannot be created gives null before any object is made, so a
        // skipped test leaves no stray mission object in the scene.
        const rw::TypeInfo* type = rw::TypeInfo::Find(typeName);
        if (!type || !type->create) return nullptr;
        rw::SceneObject* o = rw::SceneObject::Create(std::string("Mission ") + typeName);
        o->SetActive(false);
        // Also null when the named type exists but is not a mission; callers must check the result
        // before using it.
        return dynamic_cast<AKAMO_Mission*>(o->AddComponent(*type));
    }
    StartMissionPopup* Start() const { return popups->startMissionPopup.Get(); }
};

TEST_F(Popups, RaceMarkerShowsItsContentAndStartEntersTheMissionOnce) {
    AKAMO_Mission* race = NewMission("KAMO_MissionObjective_Race");
    if (!race) GTEST_SKIP() << "the race objective is not part of this build";
    // Skips the countdown, so the mission is under way as soon as the button is pressed.
    race->startMissionInstantly = true;
    int changed = 0;
    KAMO_Events::OnMissionChanged.Subscribe(this, [&] { ++changed; });

    rw::SceneObject* markerObject = PlaceAtCar("KAMO_Marker");
    ASSERT_NE(markerObject, nullptr);
    markerObject->GetComponent<KAMO_Marker>()->connectedMission = race;
    EXPECT_FALSE(Shown(Start()));
    Steps(2);  // the car's two body colliders enter the volume
    ASSERT_TRUE(Shown(Start()));
    EXPECT_EQ(Start()->title->text, popups->raceConfig->title);
    // The first check ties the title to the configuration, this one ties it to the actual words.
    // Without it, an empty or swapped configuration would still pass.
    EXPECT_EQ(Start()->title->text, "STREET RACE");
    EXPECT_EQ(Start()->desctripion->text, popups->raceConfig->desctripion);
    EXPECT_EQ(Start()->icon->sprite, "Icon_Race");
    EXPECT_TRUE(rw::UISprites::Find("Icon_Race"));
    // Two colliders entered and so the popup was set up twice. Were the actions added up, one
    // press would start the mission twice, which the count of changes below would also show.
    EXPECT_EQ(Start()->startButton->onClick.listenerCount(), 1) << "reopening replaced the action";

    Click(Start()->startButton.Get());
    EXPECT_EQ(gm->currentMission.Get(), race);
    EXPECT_TRUE(gm->OnMission());
    EXPECT_TRUE(race->object().activeSelf());
    EXPECT_EQ(changed, 1) << "one press started one mission";
    EXPECT_FALSE(Shown(Start()));
    EXPECT_EQ(Start()->startButton->onClick.listenerCount(), 0);
    KAMO_Events::OnMissionChanged.UnsubscribeOwner(this);
}

TEST_F(Popups, LeavingHidesAndForgetsTheStartAction) {
    int started = 0;
    Start()->Setup("T", "D", "Icon_Pursuit", [&] { ++started; });
    // The second Setup must replace the first action, which is why one listener is expected below
    // and not two.
    Start()->Setup("T", "D", "Icon_Pursuit", [&] { ++started; });  // opened again while shown
    Start()->object().SetActive(true);
    EXPECT_EQ(Start()->startButton->onClick.listenerCount(), 1);
    popups->CloseStartMisisonPopup();
    EXPECT_FALSE(Shown(Start()));
    EXPECT_EQ(Start()->startButton->onClick.listenerCount(), 0);
    // Pressed directly although the popup is hidden. The counter staying at 0 proves that closing
    // removed the action and did not merely hide the button.
    Start()->startButton->Press();
    EXPECT_EQ(started, 0);

    // Another mission class: the popup shows the last texts and starts nothing.
    rw::SceneObject* o = rw::SceneObject::Create("Free");
    o->SetActive(false);
    auto* free = o->AddComponent<KAMO_MissionObjective_Free>();
    popups->OpenStartMissionPopup(free);
    ASSERT_TRUE(Shown(Start()));
    // "T" is left over from the Setup calls above, since this mission class brings no texts of its
    // own. The old start action must not survive in the same way.
    EXPECT_EQ(Start()->title->text, "T");
    EXPECT_EQ(Start()->startButton->onClick.listenerCount(), 0);
    Click(Start()->startButton.Get());
    EXPECT_FALSE(gm->OnMission());
}

TEST_F(Popups, AMissingMissionIsAnArgumentErrorAndShowsNothing) {
    // Captures the log before the call, so the error can be looked up by text and level.
    rw::LogCapture log;
    popups->OpenStartMissionPopup(nullptr);
    EXPECT_TRUE(log.Contains("Mission is null.", rw::LogLevel::Error));
    EXPECT_FALSE(Shown(Start()));
}

TEST_F(Popups, RepairPayRepairsOnceAndHidesWhateverTheCollidersThatEntered) {
    // Money can only be changed by an amount, so the difference is added: whatever the balance
    // was, it is 2000 afterwards.
    KAMO::ChangeMoney(2000 - KAMO::GetMoney());
    Player()->damage = 40.0f;
    ASSERT_NE(PlaceAtCar("RepairStation"), nullptr);
    Steps(2);
    RepairStationPopup* popup = popups->repairStationPopup.Get();
    ASSERT_TRUE(Shown(popup));
    EXPECT_EQ(popup->repairButton->onClick.listenerCount(), 1);
    EXPECT_FALSE(popup->rewardButton->IsInteractable());
    Click(popup->rewardButton.Get());
    EXPECT_EQ(KAMO::GetMoney(), 2000) << "the reward button does nothing";

    Click(popup->repairButton.Get());
    // A repair costs 500, so 2000 becomes 1500. A second action left by the second collider would
    // have taken it to 1000.
    EXPECT_EQ(KAMO::GetMoney(), 1500) << "one press, one charge";
    EXPECT_EQ(Player()->damage, 0.0f);
    EXPECT_TRUE(Car()->Damage()->repairNow);
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(ToastText(), "Repaired!");
}

TEST_F(Popups, TheKeyboardPressesTheShownPopupsButton) {
    int pressed = 0;
    Start()->Setup("T", "D", "", [&] { ++pressed; });
    Start()->object().SetActive(true);
    rw::InputDevice* keyboard = rw::Input::GetDevice("Keyboard");
    // Uses a keyboard that is already registered and adds one only if there is none.
    if (!keyboard) keyboard = rw::Input::AddDevice("Keyboard");
    ASSERT_NE(keyboard, nullptr);
    // Held for one step and then released. The steps after the release show that a single key
    // press is not counted again.
    keyboard->SetControl("g", 1.0f);
    Steps(1);
    keyboard->SetControl("g", 0.0f);
    Steps(2);
    EXPECT_EQ(pressed, 1);
}

}  // namespace
}  // namespace studiotest
