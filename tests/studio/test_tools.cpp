// The studio's scene tools: the frame-rate counter and display, the save
// reset, spawn points, links, the enable events, detaching, the authoring
// clean-up and the computer-driven-car announcer with the driver helper.
#include <climits>

#include "ai/ZEVO_AI.hpp"
#include "ai/ZEVO_AITraffic.hpp"
#include "control/shared/QHX_EnterExit.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "game/Managers/KAMO_SpawnPoint.hpp"
#include "studio/Tools/DestoyComponent.hpp"
#include "studio/Tools/FPS_Counter.hpp"
#include "studio/Tools/KAMO_AiVehicles.hpp"
#include "studio/Tools/SceneTools.hpp"
#include "studio/Tools/SpawnPointManager.hpp"
#include "studio/Tools/VehicleTools.hpp"
#include "tests/studio/ServicesStudioTest.hpp"
#include "vehicle/Event/ZEVO_Events.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

namespace {

using studiotest::ServicesStudioTest;

// The average divides by the whole ring, not by the frames seen so far, so unfilled slots count as
// zero: 30 samples of 50 in 60 slots give 1500 / 60 = 25.
TEST(FPSCounter, TheRingAveragesWholeFramesPerSecond) {
    struct Case {
        float frameTime;  // s
        int frames;
        int average;
    };
    // In the last row 1 / 1e-12 is far beyond the range of int, so each sample saturates at
    // INT_MAX, and 60 of them need a sum wider than 32 bits to average back to INT_MAX.
    const Case cases[] = {
        {0.02f, 30, 25},        // the ring fills: half of 50
        {0.02f, 60, 50},        // full
        {0.02f, 200, 50},       // and stays
        {1.0f / 150, 60, 149},  // 1 / (float 1/150) is just under 150; the display clamps it to 99
        {0.0f, 60, 0},          // no time: a sample of 0
        {-1.0f, 60, 0},        {1e-12f, 60, INT_MAX},  // huge samples sum without overflow
    };
    // Each case gets its own counter, because samples left in the ring by the case before would
    // shift the average.
    for (const Case& c : cases) {
        FPS_Counter counter;
        for (int i = 0; i < c.frames; ++i) counter.AddFrame(c.frameTime);
        EXPECT_EQ(counter.AverageFPS, c.average) << c.frameTime << " x " << c.frames;
    }
    // NaN compares false with every number, so a plain "not above zero" test has to be written
    // with it in mind; converting NaN to int would be undefined.
    EXPECT_EQ(FPS_Counter::Sample(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(FPSCounter, ARangeOfZeroCountsOneFrameAndAChangedRangeRebuildsTheRing) {
    FPS_Counter counter;
    // The field is written directly, so the counter can only correct it in the next AddFrame,
    // before it divides by the range.
    counter._frameRange = 0;
    counter.AddFrame(0.02f);
    EXPECT_EQ(counter._frameRange, 1);
    EXPECT_EQ(counter.AverageFPS, 50);
    // Growing the range drops the old sample. Had the first 50 been kept, the average would be 100
    // / 4 = 25; one 50 and three zeros give 12.5, cut to 12, and the index restarts at 0 and moves
    // on to 1.
    counter._frameRange = 4;
    counter.AddFrame(0.02f);
    EXPECT_EQ(counter._fpsBuffer.size(), 4u);
    EXPECT_EQ(counter.AverageFPS, 12);  // 50 / 4
    EXPECT_EQ(counter._fpsBufferIndex, 1);
}

TEST_F(ServicesStudioTest, TheDisplayShowsTheAverageAsTwoDigits) {
    rw::SceneObject* services = Build("Studio_Services");
    ASSERT_NE(services, nullptr);
    auto* display = services->GetComponentInChildren<FPS_Display>();
    ASSERT_TRUE(display && display->_fpsText && display->_fpsCounter);
    EXPECT_EQ(display->_from00To99[7], "07");
    EXPECT_EQ(display->_from00To99[99], "99");
    Steps(30);  // frames of 0.02 s
    EXPECT_EQ(display->_fpsText->text, "25");
    // 70 frames in all, more than the 60 slots, so no zero from the start is left.
    Steps(40);
    EXPECT_EQ(display->_fpsText->text, "50");
    // The average is overwritten and OnFrame called by hand, since an engine step would let the
    // counter compute its own value again. The text comes from a table of 100 entries, so values
    // outside 0 to 99 must be clamped before the look-up.
    for (auto [average, shown] : {std::pair{149, "99"}, std::pair{-3, "00"}, std::pair{INT_MAX, "99"}}) {
        display->_fpsCounter->AverageFPS = average;
        display->OnFrame();
        EXPECT_EQ(display->_fpsText->text, shown) << average;
    }
}

TEST_F(ServicesStudioTest, ClearingTheSaveKeepsPreferencesUnlessItsFlagIsSet) {
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        // Every value is set again on each pass, and the name differs from the default, so the
        // checks below see the effect of this pass's Clear.
        KAMO::SetPlayerName("Driver");
        rw::Prefs::SetInt("Race", 2);
        rw::Prefs::SetInt("Paint_Red", 1);
        auto* clear = rw::SceneObject::Create("Reset")->AddComponent<Clear_KAMO_Save>();
        clear->clearPreferences = flag;
        clear->Clear();
        EXPECT_FALSE(rw::Files::Exists(KAMO_SaveGameManager::FilePath()));
        // The copy in memory must be reset along with the file, or the old name would live on in
        // the running game.
        EXPECT_EQ(KAMO_SaveGameManager::saveData->playerName, "PlayerName");
        EXPECT_EQ(rw::Prefs::HasKey("Race"), !flag);
        EXPECT_EQ(rw::Prefs::HasKey("Paint_Red"), !flag);
    }
}

TEST_F(ServicesStudioTest, TheClosestSpawnPointWinsAndTheFirstOfEqualDistances) {
    rw::SceneObject* root = rw::SceneObject::Create("SpawnPoints");
    auto add = [&](const char* name, glm::vec3 at, bool active) {
        rw::SceneObject* p = rw::SceneObject::Create(name, &root->transform());
        p->transform().SetPosition(at);
        p->AddComponent<KAMO_SpawnPoint>();
        p->SetActive(active);
        return p;
    };
    add("West", {-10, 0, 0}, true);
    add("East", {10, 0, 0}, false);  // inactive points count too
    add("North", {0, 0, 30}, true);
    // The root stays inactive until the points, the container and the manager are all in place, so
    // neither component is enabled while the other is still absent.
    root->SetActive(false);
    root->AddComponent<VehicleSpawnPointsContainer>();
    auto* manager = root->AddComponent<SpawnPointManager>();
    root->SetActive(true);
    ASSERT_EQ(root->GetComponent<VehicleSpawnPointsContainer>()->spawnPoints.size(), 3u);
    rw::SceneObject* target = rw::SceneObject::Create("Car");
    // From the origin West and East are both 10 away and North is 30, so the tie goes to West, the
    // point added first.
    EXPECT_EQ(manager->GetClosestPoint(&target->transform())->name(), "West");
    // Now East is 2 away and West 18, so an inactive point has to win.
    target->transform().SetPosition({8, 0, 0});
    EXPECT_EQ(manager->GetClosestPoint(&target->transform())->name(), "East");
    target->transform().SetPosition({0, 0, 29});
    EXPECT_EQ(manager->GetClosestPoint(&target->transform())->name(), "North");

    rw::LogCapture log;
    auto* lonely = rw::SceneObject::Create("No container")->AddComponent<SpawnPointManager>();
    EXPECT_EQ(lonely->GetClosestPoint(&target->transform()), nullptr);
    EXPECT_TRUE(log.Contains(" SpawnPointContainer is null", rw::LogLevel::Error));
}

TEST_F(ServicesStudioTest, LinkButtonsOpenOnlyWebAddresses) {
    auto* links = rw::SceneObject::Create("Links")->AddComponent<OpenURL>();
    links->PRIVACY_POLICY = "file:///etc/passwd";
    links->MORE_GAMES = "https://roadwend.example.org/more";
    // The opener is replaced by a program that does nothing and succeeds, so the accepted link
    // starts no browser on the test machine.
    rw::Links::SetOpenerForTests("/bin/true");
    rw::LogCapture log;
    links->PrivacyPolicy();
    EXPECT_TRUE(log.Contains("only http and https addresses are opened", rw::LogLevel::Warning));
    // Without this the warning from the refused link would be counted against the accepted one.
    log.Clear();
    links->MoreGames();
    EXPECT_EQ(log.Count(rw::LogLevel::Warning), 0);
}

TEST_F(ServicesStudioTest, EnableCheckRaisesItsEventsAndRemoveParentKeepsTheWorldPose) {
    rw::SceneObject* parent = rw::SceneObject::Create("Parent");
    parent->transform().SetPosition({5, 1, 2});
    rw::SceneObject* child = rw::SceneObject::Create("Child", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    // The child is inactive before the component is added, so the first enable comes only once
    // both listeners are attached.
    child->SetActive(false);
    auto* check = child->AddComponent<EnableCheck>();
    std::vector<std::string> heard;
    check->Enable.AddListener([&] { heard.push_back("enable"); });
    check->Disable.AddListener([&] { heard.push_back("disable"); });
    child->SetActive(true);
    child->SetActive(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"enable", "disable"}));

    auto* remove = child->AddComponent<RemoveParent>();
    remove->Remove();
    EXPECT_EQ(child->parent(), nullptr);
    // The parent's (5, 1, 2) plus the local (1, 0, 0). Merely dropping the parent would leave the
    // child at (1, 0, 0).
    EXPECT_EQ(child->transform().position(), glm::vec3(6, 1, 2));
    remove->Remove();  // no parent: nothing
    EXPECT_EQ(child->transform().position(), glm::vec3(6, 1, 2));
}

TEST_F(ServicesStudioTest, TheCleanUpToolsRemoveHiddenMeshesAndObjectsWithoutColliders) {
    // A has a collider but no mesh, its child A1 has a switched-off mesh, and B has a visible
    // mesh; neither A1 nor B has a collider.
    rw::SceneObject* root = rw::SceneObject::Create("Imported");
    rw::SceneObject* a = rw::SceneObject::Create("A", &root->transform());
    rw::SceneObject* a1 = rw::SceneObject::Create("A1", &a->transform());
    rw::SceneObject* b = rw::SceneObject::Create("B", &root->transform());
    a->AddComponent<rw::BoxCollider>();
    a1->AddComponent<rw::MeshFilter>();
    a1->AddComponent<rw::MeshRenderer>()->SetEnabled(false);
    b->AddComponent<rw::MeshFilter>();
    b->AddComponent<rw::MeshRenderer>();
    auto* tool = rw::SceneObject::Create("Tool")->AddComponent<DestoyComponent>();
    tool->_parent = root;
    tool->RemoveMeshVisual();
    // The checks wait one step, so they also hold when destruction is put off to the end of the
    // frame.
    Steps(1);
    EXPECT_EQ(a1->GetComponent<rw::MeshRenderer>(), nullptr);
    EXPECT_EQ(a1->GetComponent<rw::MeshFilter>(), nullptr);
    EXPECT_NE(b->GetComponent<rw::MeshRenderer>(), nullptr) << "an enabled renderer stays";
    // The raw pointers a1 and b must not be used after the next clean-up; a Ref turns false once
    // its object is gone.
    const rw::Ref<rw::SceneObject> kept = a, gone1 = a1, gone2 = b;
    tool->RemoveNonColliderObjects();
    Steps(1);
    // Only an object's own collider counts: A1 goes although its parent has one, and B goes
    // although its mesh is visible.
    EXPECT_TRUE(kept);
    EXPECT_FALSE(gone1);
    EXPECT_FALSE(gone2);
    tool->RemoveComponent(a->GetComponent<rw::BoxCollider>());
    tool->RemoveComponent(nullptr);
    Steps(1);
    EXPECT_EQ(a->GetComponent<rw::BoxCollider>(), nullptr);
}

TEST_F(ServicesStudioTest, AReEnabledComputerCarIsAnnouncedAndTheDriverHelperMakesItNonEnterable) {
    rwtest::MakeFloor();
    auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("Roadwend_Hatchback");
    auto driver = rw::Assets::Get<rw::ObjectTemplate>("ZEVO_AIDriver");
    ASSERT_TRUE(tmpl && driver);
    auto withDriver = ZEVO_AITraffic::WithDriver(*tmpl, *driver);
    ZEVO_CarController* car = ZEVO::SpawnZEV(withDriver.get(), {0, 1, 0}, glm::quat(1, 0, 0, 0), false, true, true);
    ASSERT_TRUE(car && car->OtherAddonsManager() && car->OtherAddonsManager()->AI());
    // Added by hand so that the driver helper has something to take away.
    car->object().AddComponent<QHX_EnterExitVehicle>();
    Steps(2);

    int announced = 0;
    // Subscribing after the spawn and two steps keeps the spawn's own events out of the count. The
    // handler refers to locals of this test, so it must be unsubscribed before they go out of
    // scope.
    ZEVO_Events::OnZEVOSpawned.Subscribe(this, [&](ZEVO_CarController* v) { announced += v == car ? 1 : 0; });
    rw::SceneObject* checkerObject = rw::SceneObject::Create("Checker");
    // The checker is held inactive until its car is set, and the helper is created before it is
    // switched on, so the helper is present when the announcement comes.
    checkerObject->SetActive(false);
    checkerObject->AddComponent<AiCarSpawnChecker>()->car = car;
    rw::SceneObject::Create("DriverHelper")->AddComponent<DriverHelper>();
    checkerObject->SetActive(true);
    Steps(1);
    ZEVO_Events::OnZEVOSpawned.UnsubscribeOwner(this);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(car->object().GetComponent<QHX_EnterExitVehicle>(), nullptr) << "no longer enterable";

    // A car without an AI driver is not announced by the checker.
    ZEVO_CarController* plain =
        ZEVO::SpawnZEV("Roadwend_Hatchback", {10, 1, 0}, glm::quat(1, 0, 0, 0), false, true, true);
    ASSERT_NE(plain, nullptr);
    Steps(1);
    announced = 0;
    // This handler counts any car, so a wrong announcement of another one would show as well.
    ZEVO_Events::OnZEVOSpawned.Subscribe(this, [&](ZEVO_CarController*) { ++announced; });
    auto* other = rw::SceneObject::Create("Checker 2");
    other->SetActive(false);
    other->AddComponent<AiCarSpawnChecker>()->car = plain;
    other->SetActive(true);
    ZEVO_Events::OnZEVOSpawned.UnsubscribeOwner(this);
    EXPECT_EQ(announced, 0);
}

TEST_F(ServicesStudioTest, TheAiVehicleListIsLoadedByNameWhenPresent) {
    KAMO_AiVehicles::ResetInstance();
    EXPECT_EQ(KAMO_AiVehicles::Instance(), nullptr) << "none shipped";
    rw::Assets::AddFromJson(
        "KAMO_AiVehicles", R"({"type": "KAMO_AiVehicles", "AiVehicles": [{"vehicle": "Roadwend_Van", "speed": 180}]})");
    // No reset is needed after the asset is added, so the earlier null result must not be
    // remembered.
    auto list = KAMO_AiVehicles::Instance();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->AiVehicles.size(), 1u);
    EXPECT_EQ(list->AiVehicles[0].speed, 180.0f);
    // The JSON gives no torque, so this is the entry's default.
    EXPECT_EQ(list->AiVehicles[0].engineTorque, 350.0f);
    list->AddNewVehicle({});
    EXPECT_EQ(list->AiVehicles.size(), 2u);
    // The cached list now carries an extra entry, which a later user of Instance() must not be
    // handed.
    KAMO_AiVehicles::ResetInstance();
}

}  // namespace
