// The vehicle package's demo scripts: the scene menu and launcher, vehicle
// selection, the spawner, telemetry, the override and API panels, the driver
// character, the crash props, the trigger props and the demo scenes themselves.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "control/Demo/ZEVO_CarSelectionExample.hpp"
#include "control/Demo/ZEVO_CharacterController.hpp"
#include "control/Demo/ZEVO_CrashProps.hpp"
#include "control/Demo/ZEVO_Demo.hpp"
#include "control/Demo/ZEVO_DemoAIO.hpp"
#include "control/Demo/ZEVO_DemoScenes.hpp"
#include "control/Demo/ZEVO_DemoVehicles.hpp"
#include "control/Demo/ZEVO_Telemetry.hpp"
#include "control/Demo/ZEVO_TriggerProps.hpp"
#include "control/Demo/ZEVO_UI_SceneSelector.hpp"
#include "control/Demo/ZEVO_UI_TestPanels.hpp"
#include "control/Camera/ZEVO_CameraCarSelection.hpp"
#include "control/shared/QHX_EnterExit.hpp"
#include "control/shared/QHX_EnterExitSettings.hpp"
#include "control/shared/QHX_InputActionsSource.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "tests/control/ControlFixture.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"
#include "vehicle/Vehicle/ZEVO_Stability.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

namespace {

using control_test::ControlTest;
using D = ZEVO_UI_SceneSelector::DemoScene;

int SceneIndex(const std::string& name) {
    for (int i = 0; i < rw::SceneManager::sceneCountInBuildSettings(); ++i)
        if (rw::SceneManager::SceneNameAt(i) == name) return i;
    return -1;
}

// Returns the scene manager that keeps the current player vehicle. Tests use it to see which car
// has the role and to switch off automatic registration.
ZEVO_SceneManager* Manager() { return ZEVO_Singleton<ZEVO_SceneManager>::Instance(); }

// Heading in degrees from the forward vector: 0 along +z, 90 along +x, in the range -180 to 180.
// Using only x and z leaves pitch out, so a nose-up car keeps its heading.
float Yaw(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

// Adds a clean set of demo assets to the fixture, plus builders for the vehicles and widgets that
// the tests share.
class Demo : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        ResetDemoAssets();
    }
    // The engine and its objects go first, since scripts may still use the demo assets while they
    // shut down. The shared instances are dropped after that.
    void TearDown() override {
        ControlTest::TearDown();
        ResetDemoAssets();
    }
    // These instances outlive a single test. One test empties the scene paths with Clean, for
    // example, and without the reset the next would find them empty.
    static void ResetDemoAssets() {
        ZEVO_DemoScenes::ResetInstance();
        QHX_DemoScenes::ResetInstance();
        ZEVO_DemoVehicles::ResetInstance();
        QHX_EnterExitSettings::ResetInstance();
        QHX_InputActionsSource::ResetInstance();
    }
    // Three demo vehicles, all the minimal car.
    static void ThreeDemoVehicles() {
        // The list is registered first and the cached instance dropped after it. An instance that
        // was already loaded would otherwise keep serving the old list.
        rw::Assets::AddFromJson(
            "ZEVO_DemoVehicles",
            R"({"type": "ZEVO_DemoVehicles", "vehicles": ["ZEVO_MinimalCar", "ZEVO_MinimalCar", "ZEVO_MinimalCar"]})");
        ZEVO_DemoVehicles::ResetInstance();
    }
    // A car with working wheels (the minimal car's wheels have no models and switch off).
    static ZEVO_CarController* Hatchback(const glm::vec3& pos = {0, 0.6f, 0}, bool registerAsPlayer = true,
                                         bool controllable = true) {
        // Used where a car has to roll, touch the ground or have its wheels deflated, which the
        // minimal car cannot show.
        return ZEVO::SpawnZEV("Roadwend_Hatchback", pos, glm::quat(1, 0, 0, 0), registerAsPlayer, controllable, true);
    }
    static rw::Text* NewText(const char* name) {
        rw::SceneObject* o = rw::SceneObject::Create(name);
        return o->AddComponent<rw::Text>();
    }
    static rw::Slider* NewSlider(float lo, float hi, float value) {
        rw::SceneObject* o = rw::SceneObject::Create("Slider");
        auto* s = o->AddComponent<rw::Slider>();
        s->minValue = lo;
        s->maxValue = hi;
        // The value comes after the limits so that it is judged against the final range, and it is
        // set silently so that no listener reacts during set-up.
        s->SetValueWithoutNotify(value);
        return s;
    }
};

// ------------------------------------------------------------------ scene menu

TEST_F(Demo, SceneSelectorMapsEveryDemoToItsAuthoredScene) {
    // The numbers are pinned because inserting a demo in the middle of the list would shift the
    // ones behind it, and a selection kept as a number would then open a different scene.
    EXPECT_EQ(static_cast<int>(D::BlankOverrideInputs), 8);
    EXPECT_EQ(static_cast<int>(D::CityEnterExitFPS), 11);
    EXPECT_EQ(static_cast<int>(D::CityTraffic), 15);
    EXPECT_EQ(static_cast<int>(D::CityAI), 17);
    // Several demos share one scene: five of them open the city, for example. The three networking
    // demos have no scene and must give an empty path.
    const struct {
        D scene;
        const char* path;
    } table[] = {
        {D::AIO, "demo_menu"},
        {D::City, "city"},
        {D::CitySelectVehicle, "demo_car_selection"},
        {D::Damage, "demo_damage"},
        {D::Transport, "towing_test"},
        {D::Blank, "demo_spawner"},
        {D::BlankAPI, "demo_test_panels"},
        {D::BlankCustomization, "towing_test"},
        {D::BlankOverrideInputs, "demo_test_panels"},
        {D::NetworkingLobby, ""},
        {D::NetworkingBlank, ""},
        {D::CityEnterExitFPS, "city"},
        {D::CityEnterExitTPS, "city"},
        {D::BlankEnterExitFPS, "onfoot_test"},
        {D::BlankEnterExitTPS, "onfoot_test"},
        {D::CityTraffic, "city"},
        {D::NetworkingCity, ""},
        {D::CityAI, "city"},
    };
    for (const auto& row : table) {
        const std::string path = ZEVO_UI_SceneSelector::ScenePath(row.scene);
        EXPECT_EQ(path, row.path) << static_cast<int>(row.scene);
        // An empty path stands for a demo that cannot be opened, so only real names are looked up
        // in the build list.
        if (!path.empty()) {
            EXPECT_GE(SceneIndex(path), 0) << path << " is not in the build list";
        }
    }
    // Authoring steps: Clean empties the paths, and the run-time asset path is empty.
    ZEVO_DemoScenes& scenes = *ZEVO_DemoScenes::Instance();
    // This changes the shared instance, not a copy. The reset in TearDown keeps the emptied paths
    // away from the tests that follow.
    scenes.Clean();
    EXPECT_TRUE(scenes.path_city_AIO.empty() && scenes.path_demo_Damage.empty() && scenes.path_demo_CityWithAI.empty());
    EXPECT_EQ(scenes.city_AIO, "demo_menu");  // the references stay
    EXPECT_EQ(ZEVO_GetAssetPath::GetAssetPath("demo_menu"), "");
    EXPECT_NE(ZEVO_UI_CreditsText::Credits().find("ZEVO vehicle package"), std::string::npos);
}

// The authored scenes contain cameras and canvases, so these tests add the render and UI systems.
// The engine has to exist first, which is why the base SetUp runs before them.
class DemoScenes : public Demo {
protected:
    void SetUp() override {
        Demo::SetUp();
        engine->AddSubsystem(std::make_unique<rw::RenderSystem>());
        engine->AddSubsystem(std::make_unique<rw::UISystem>());
    }
    // Gives null both when no object has the name and when the object has no button.
    static rw::Button* ButtonNamed(const char* name) {
        rw::SceneObject* o = rw::TheWorld().FindByName(name);
        return o ? o->GetComponent<rw::Button>() : nullptr;
    }
};

// Follows the launcher through refusals, a real load and the way back. Only one launcher may
// exist, and it has to survive scene changes because it owns the loading panel and the back
// button.
TEST_F(DemoScenes, LauncherSwapsItsPanelsAndRefusesScenesOutsideTheBuild) {
    ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("demo_menu")));
    Frames(2);
    ZEVO_DemoAIO* launcher = ZEVO_DemoAIO::Instance();
    ASSERT_NE(launcher, nullptr);
    ASSERT_TRUE(launcher->content && launcher->credits && launcher->back && launcher->loading);
    EXPECT_TRUE(launcher->content->activeSelf());
    EXPECT_FALSE(launcher->back->activeSelf());
    ASSERT_EQ(launcher->networkingButtons.size(), 3u);
    // An info panel is shown exactly when its group of buttons is off: the networking buttons are
    // dead and their info is visible, and the shared assets are the other way round.
    for (const auto& b : launcher->networkingButtons) EXPECT_FALSE(b->interactable);
    for (const auto& b : launcher->sharedAssetsButtons) EXPECT_TRUE(b->interactable);
    EXPECT_TRUE(launcher->networkingInfo->activeSelf());
    EXPECT_FALSE(launcher->sharedAssetsInfo->activeSelf());
    rw::SceneObject* creditsText = rw::TheWorld().FindByName("Credits Text");
    ASSERT_NE(creditsText, nullptr);
    EXPECT_EQ(creditsText->GetComponent<rw::Text>()->text, ZEVO_UI_CreditsText::Credits());

    // Refusals: no scene, a scene outside the build, a networking button. Nothing changes.
    {
        rw::LogCapture log;
        EXPECT_FALSE(launcher->LoadScene(""));
        EXPECT_FALSE(launcher->LoadScene("no_such_scene"));
        ButtonNamed("Network lobby")->Press();  // not interactable
        // The frames give a wrongly accepted load time to happen. Exactly two warnings are
        // expected, one for each refused name, so the dead button must not add a third.
        Frames(2);
        EXPECT_EQ(log.Count(rw::LogLevel::Warning), 2);
        EXPECT_TRUE(log.Contains("no_such_scene"));
    }
    EXPECT_FALSE(launcher->loading->activeSelf());
    EXPECT_TRUE(launcher->content->activeSelf());
    EXPECT_EQ(rw::SceneManager::activeSceneName(), "demo_menu");

    // A demo button: the loading panel covers the switch, the back button replaces the menu.
    ButtonNamed("Damage and props")->Press();
    // Checked before a frame runs: the panels change within the press itself, while the scene is
    // replaced in the frames that follow.
    EXPECT_TRUE(launcher->loading->activeSelf());
    EXPECT_FALSE(launcher->content->activeSelf());
    EXPECT_FALSE(launcher->credits->activeSelf());
    EXPECT_TRUE(launcher->back->activeSelf());
    Frames(3);
    EXPECT_EQ(rw::SceneManager::activeSceneName(), "demo_damage");
    EXPECT_EQ(ZEVO_DemoAIO::Instance(), launcher);  // survived the load
    EXPECT_FALSE(launcher->loading->activeSelf());

    // Back to the menu: the menu's own launcher is a duplicate and goes.
    ButtonNamed("Back")->Press();
    Frames(3);
    EXPECT_EQ(rw::SceneManager::activeSceneName(), "demo_menu");
    EXPECT_EQ(ZEVO_DemoAIO::Instance(), launcher);
    // Loading the menu brings its own launcher along. A count of one together with the unchanged
    // pointer shows that the newcomer was removed and not the survivor.
    EXPECT_EQ(rw::FindObjectsOfType<ZEVO_DemoAIO>().size(), 1u);
    EXPECT_TRUE(launcher->content->activeSelf());
    EXPECT_TRUE(launcher->credits->activeSelf());
    EXPECT_FALSE(launcher->back->activeSelf());
    EXPECT_FALSE(launcher->loading->activeSelf());
}

TEST_F(DemoScenes, EveryDemoSceneLoadsAndRunsWithoutErrors) {
    for (const char* name : {"demo_menu", "demo_car_selection", "demo_spawner", "demo_test_panels", "demo_damage"}) {
        SCOPED_TRACE(name);
        const int index = SceneIndex(name);
        ASSERT_GE(index, 0);
        // The capture starts before the load and is renewed for each scene, so errors raised while
        // loading count too and are reported under the right scene name.
        rw::LogCapture log;
        ASSERT_TRUE(rw::SceneManager::LoadScene(index));
        // At 0.02 s a frame this is 2.4 s of simulation, long enough for start-up code and several
        // physics steps to show an error.
        Frames(120);
        for (const rw::LogLine& line : log.Lines()) EXPECT_NE(line.level, rw::LogLevel::Error) << line.text;
        // Counted separately from the errors, so a reference that resolves to nothing fails the
        // test at whatever level it was logged.
        EXPECT_EQ(log.Count("names nothing"), 0);
    }
}

// Lets the props run by themselves first, then sends the player's car through the spike strip and
// the teleporter.
TEST_F(DemoScenes, DamageDemoPropsWork) {
    ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("demo_damage")));
    Frames(5);
    for (const char* prop : {"Crash Hammer", "Crash Press", "Crash Shredder"}) {
        SCOPED_TRACE(prop);
        EXPECT_NE(rw::TheWorld().FindByName(std::string("Hinge_") + prop), nullptr);
    }
    auto* shredder = rw::TheWorld().FindByName("Crash Shredder")->GetComponent<rw::Rigidbody>();
    auto* hammer = rw::TheWorld().FindByName("Crash Hammer")->GetComponent<rw::Rigidbody>();
    const glm::vec3 hammerStart = hammer->position();
    // Two seconds of simulation give the shredder time to spin up and the hammer time to swing
    // away from where it started.
    Frames(100);
    EXPECT_GT(glm::length(shredder->angularVelocity()), 1.0f);
    // The extra 0.5 leaves room for the speed to go slightly past the limit within a physics step.
    EXPECT_LE(glm::length(shredder->angularVelocity()), ZEVO_CrashShredder::kMaxAngularSpeed + 0.5f);
    EXPECT_GT(glm::distance(hammer->position(), hammerStart), 0.2f);

    // The player car rolls over the spike strip, then drives into the teleporter.
    ZEVO_CarController* car = Manager()->activePlayerVehicle.Get();
    ASSERT_NE(car, nullptr);
    ZEVO::Transport(car, {0, 0.5f, 32}, glm::quat(1, 0, 0, 0));
    // The speed is set after the move, so the car starts from its new place with exactly this
    // value. At 10 m/s the 80 frames, 1.6 s, carry it about 16 m, enough to take both axles over
    // the strip.
    car->Rigid()->SetVelocity({0, 0, 10});
    Frames(80);
    int flat = 0;
    for (const auto& w : car->AllWheelColliders()) flat += w->deflated ? 1 : 0;
    EXPECT_EQ(flat, 4);
    ZEVO::Transport(car, {0, 0.5f, 322}, glm::quat(1, 0, 0, 0));
    car->Rigid()->SetVelocity({0, 0, 10});
    Frames(60);
    // The car may have moved a little since it arrived, so anything within 3 m of the target
    // counts. Without the teleport it would still be near z = 322 or beyond.
    EXPECT_LT(glm::distance(car->transform().position(),
                            rw::TheWorld().FindByName("Teleport Target")->transform().position()),
              3.0f);
}

// ------------------------------------------------------------------ vehicle selection

TEST_F(Demo, CarSelectionWrapsAndHandsTheShownCarOver) {
    // The first half checks which car is shown at the start for good and bad stored indices. The
    // second walks through the list, takes a car and gives it back.
    Floor();
    ThreeDemoVehicles();
    // Switched off so that only SelectVehicle can make a car the player's. Otherwise the check for
    // no player vehicle at the end could fail for another reason.
    Manager()->registerLastVehicleAsPlayer = false;
    rw::SceneObject* spot = rw::SceneObject::Create("Spot");
    spot->transform().SetPosition({3, 0.6f, 4});
    rw::SceneObject* camObj = rw::SceneObject::Create("Selection Camera");
    auto* selectionCam = camObj->AddComponent<ZEVO_CameraCarSelection>();
    camObj->SetActive(false);

    // With three vehicles the valid indices are 0 to 2. A stored 7 or -3 falls back to 0; it is
    // neither clamped to 2 nor wrapped to 1.
    struct Case {
        int stored;
        int start;
    } cases[] = {{2, 2}, {7, 0}, {-3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored before the selector exists, because the selector reads it when it starts.
        rw::Prefs::SetInt("SelectedZEVOVehicle", c.stored);
        rw::SceneObject* o = rw::SceneObject::Create("Car Selection");
        auto* sel = o->AddComponent<ZEVO_CarSelectionExample>();
        sel->spawnPosition = spot;
        sel->selectionCamera = selectionCam;
        Frames(1);
        ASSERT_EQ(sel->spawnedVehicles.size(), 3u);
        EXPECT_EQ(sel->selectedIndex, c.start);
        EXPECT_TRUE(camObj->activeSelf());
        // The displayed cars are destroyed one by one along with the selector, so that the next
        // pass does not place three more on top of them.
        for (auto& car : sel->spawnedVehicles) rw::Object::Destroy(&car->object());
        rw::Object::Destroy(o);
        Frames(1);
    }

    rw::Prefs::SetInt("SelectedZEVOVehicle", 0);
    auto* sel = rw::SceneObject::Create("Car Selection")->AddComponent<ZEVO_CarSelectionExample>();
    sel->spawnPosition = spot;
    sel->selectionCamera = selectionCam;
    Frames(1);
    // Collects the indices of all active cars, so a comparison with a single index also proves
    // that the other two are hidden.
    auto shown = [&] {
        std::vector<int> on;
        for (size_t i = 0; i < sel->spawnedVehicles.size(); ++i)
            if (sel->spawnedVehicles[i]->object().activeSelf()) on.push_back(static_cast<int>(i));
        return on;
    };
    EXPECT_EQ(shown(), std::vector<int>{0});
    sel->PreviousVehicle();
    // One step back from 0 wraps to the last index, 2, and the next step forward wraps from 2 to
    // 0.
    EXPECT_EQ(sel->selectedIndex, 2);
    EXPECT_EQ(shown(), std::vector<int>{2});
    sel->NextVehicle();
    EXPECT_EQ(sel->selectedIndex, 0);
    sel->NextVehicle();
    EXPECT_EQ(shown(), std::vector<int>{1});
    EXPECT_EQ(selectionCam->target.Get(), &sel->spawnedVehicles[1]->object());

    ZEVO_CarController* car = sel->spawnedVehicles[1].Get();
    sel->SelectVehicle();
    Frames(1);
    EXPECT_EQ(Manager()->activePlayerVehicle.Get(), car);
    EXPECT_TRUE(car->canControl);
    EXPECT_TRUE(car->engineRunning);
    // The choice is kept in the preferences under the same key that the selector read above, so a
    // later selection starts at this car.
    EXPECT_EQ(rw::Prefs::GetInt("SelectedZEVOVehicle", -1), 1);
    EXPECT_FALSE(camObj->activeSelf());

    // The car is moved about 31 m away before it is given back, so finding it at the spot proves
    // that DeSelectVehicle returned it there.
    ZEVO::Transport(car, {20, 0.6f, 30}, glm::quat(1, 0, 0, 0));
    sel->DeSelectVehicle();
    Frames(1);
    EXPECT_EQ(Manager()->activePlayerVehicle.Get(), nullptr);
    EXPECT_FALSE(car->canControl);
    EXPECT_FALSE(car->engineRunning);
    EXPECT_LT(glm::distance(car->transform().position(), spot->transform().position()), 0.2f);
    EXPECT_TRUE(camObj->activeSelf());
}

// ------------------------------------------------------------------ spawner

TEST_F(Demo, SpawnerCarriesPoseAndVelocityAndKeepsTheHeading) {
    // Replaces a moving, tilted car and checks what is carried over: position, heading and both
    // velocities are, pitch and roll are not. A second part takes the pose from the camera.
    Floor();
    ThreeDemoVehicles();
    auto* demo = rw::SceneObject::Create("Spawner")->AddComponent<ZEVO_Demo>();
    ZEVO_CarController* old = SpawnCar({5, 0.6f, 10});
    Frames(1);
    // Heading 90 degrees, nose 10 degrees up, a little roll.
    const glm::quat tilted = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) *
                             glm::angleAxis(glm::radians(-10.0f), glm::vec3(1, 0, 0)) *
                             glm::angleAxis(glm::radians(5.0f), glm::vec3(0, 0, 1));
    ZEVO::Transport(old, {5, 0.6f, 10}, tilted, false);
    // Both velocities are set after the move and no frame runs before the spawn, so the expected
    // values are exactly the ones written here.
    old->Rigid()->SetVelocity({6, 0, 0});
    old->Rigid()->SetAngularVelocity({0, 0.5f, 0});
    // Read back from the car, so the later comparison uses the pose that the spawner really sees.
    const glm::vec3 at = old->transform().position();

    {
        rw::LogCapture log;
        // The list has the indices 0 to 2, so 3 is the first one past its end. The earlier
        // selection has to stay.
        demo->SelectVehicle(3);  // outside the list: refused
        EXPECT_EQ(demo->selectedVehicleIndex, 0);
        // Writing the field directly goes around the check in SelectVehicle, so Spawn must refuse
        // the index by itself. It has to do so before it removes the old car.
        demo->selectedVehicleIndex = 9;  // an authored index outside the list
        demo->Spawn();
        EXPECT_EQ(Manager()->activePlayerVehicle.Get(), old);
        EXPECT_FALSE(old->object().IsDestroyPending());
        EXPECT_GE(log.Count(rw::LogLevel::Warning), 2);
    }

    demo->SelectVehicle(2);
    demo->Spawn();
    ZEVO_CarController* car = Manager()->activePlayerVehicle.Get();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car, old);
    // No frame has run since the spawn, so the old car is only marked for removal. For the same
    // reason gravity has not yet changed the new car's pose or speed.
    EXPECT_TRUE(old->object().IsDestroyPending());
    EXPECT_TRUE(car->canControl);
    // The new car appears 0.5 m above the old position, which keeps a levelled car clear of the
    // ground.
    EXPECT_NEAR(glm::distance(car->transform().position(), at + glm::vec3(0, 0.5f, 0)), 0.0f, 1e-3f);
    const glm::quat r = car->transform().rotation();
    // The rotation is rebuilt from the heading alone, so its length is checked: a quaternion that
    // is not of unit length would distort the car's directions.
    EXPECT_NEAR(glm::length(glm::vec4(r.x, r.y, r.z, r.w)), 1.0f, 1e-4f);
    EXPECT_NEAR(Yaw(r), 90.0f, 0.1f);
    // The height of the up vector is 1 for a level car. The tilted one had about 0.981, the cosine
    // of 10 degrees times that of 5, so a copied tilt would fail here.
    EXPECT_NEAR((r * glm::vec3(0, 1, 0)).y, 1.0f, 1e-4f);  // level
    EXPECT_NEAR(glm::distance(car->Rigid()->velocity(), glm::vec3(6, 0, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(car->Rigid()->angularVelocity().y, 0.5f, 1e-3f);
    Frames(1);
    EXPECT_TRUE(car->Engine()->engineRunning);

    // With no player vehicle the pose comes from the vehicle camera.
    ZEVO_Camera* cam = CameraRig();
    Frames(1);
    ZEVO::DeRegisterPlayerVehicle();
    Frames(1);
    // The pose is set right before the spawn with no frame between, because the camera script
    // could move the rig in its own update.
    cam->transform().SetPositionAndRotation({-4, 3, -6}, glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 1, 0)) *
                                                             glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)));
    demo->cameraMode = ZEVO_Camera::CameraMode::TOP;
    demo->Spawn();
    ZEVO_CarController* fromCam = Manager()->activePlayerVehicle.Get();
    ASSERT_NE(fromCam, nullptr);
    // The same 0.5 m lift applies to a pose taken from the camera: height 3 becomes 3.5. The
    // camera's downward pitch of 20 degrees is dropped and its heading kept.
    EXPECT_NEAR(glm::distance(fromCam->transform().position(), glm::vec3(-4, 3.5f, -6)), 0.0f, 1e-3f);
    EXPECT_NEAR(Yaw(fromCam->transform().rotation()), -45.0f, 0.1f);
    EXPECT_EQ(cam->cameraMode, ZEVO_Camera::CameraMode::TOP);
}

TEST_F(Demo, SpawnerReseatsTheCharacterInTheNewCar) {
    // A driver sitting in the old car must not be lost with it. The test seats a character,
    // replaces the car, and checks that the link between character and car now points to the new
    // one.
    ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("onfoot_test")));
    Frames(2);
    ThreeDemoVehicles();
    auto* player = rw::FindObjectOfType<QHX_EnterExitPlayer>();
    ASSERT_NE(player, nullptr);
    CameraRig();
    // This car is spawned without the player role. It gains the role when the character gets in,
    // which the check before the spawn confirms.
    ZEVO_CarController* old = SpawnCar({0, 0.6f, 12}, false, true);
    auto* marker = old->object().AddComponent<QHX_EnterExitVehicle>();
    Frames(2);
    QHX_EnterExitManager* manager = QHX_EnterExitManager::Instance();
    manager->waitTime = 5.0f;
    player->GetIn(marker);
    Frames(2);
    ASSERT_EQ(marker->driver.Get(), player);
    ASSERT_EQ(Manager()->activePlayerVehicle.Get(), old);

    auto* demo = rw::SceneObject::Create("Spawner")->AddComponent<ZEVO_Demo>();
    demo->Spawn();
    Frames(2);
    ZEVO_CarController* car = Manager()->activePlayerVehicle.Get();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car, old);
    // The search covers children and inactive objects as well, so the test does not depend on
    // where the marker sits in the new car.
    auto* newMarker = car->GetComponentInChildren<QHX_EnterExitVehicle>(true);
    ASSERT_NE(newMarker, nullptr);
    // The seat is recorded on both sides, so both are checked. A link updated on only one side
    // would leave the character unable to get out properly.
    EXPECT_EQ(newMarker->driver.Get(), player);
    EXPECT_EQ(player->inVehicle.Get(), newMarker);
    EXPECT_FALSE(player->object().activeSelf());  // still hidden in the car, not left standing
}

// ------------------------------------------------------------------ telemetry

TEST_F(Demo, TelemetryWritesTheKnownCarsTexts) {
    // Values are written straight into the car and Show is called by hand, so each text can be
    // compared with a known number.
    Floor();
    ZEVO_CarController* car = Hatchback();
    // The car needs these 0.6 s to settle on its wheels. Without contact the ground label would
    // stay empty.
    Frames(30);
    auto* tele = rw::SceneObject::Create("Telemetry")->AddComponent<ZEVO_Telemetry>();
    // A single row is enough: rows and wheels are matched by index, so this one shows wheel 0.
    ZEVO_Telemetry::WheelInfo row;
    row.wheelName = NewText("n");
    row.RPM_Wheel = NewText("r");
    row.Sideways_Wheel = NewText("s");
    row.GroundHit_Wheel = NewText("h");
    tele->wheelInfos.push_back(row);
    tele->ABS = NewText("abs");
    tele->physicalSpeed = NewText("speed");
    tele->engineRPM = NewText("rpm");
    tele->gear = NewText("gear");
    tele->controllable = NewText("ctl");
    tele->throttle_P = NewText("tp");
    tele->steer_V = NewText("sv");

    // No frame runs between these lines and Show, so the car's own update cannot overwrite the
    // values. They are chosen to be rounded: 12.4 becomes 12, 3456.7 becomes 3457 and -0.254
    // becomes -0.25.
    car->speed = 12.4f;
    car->engineRPM = 3456.7f;
    car->throttleInput_P = 0.5f;
    car->steerInput_V = -0.254f;
    // The gear is counted from zero inside the car and from one on the label, so 2 is shown as 3.
    // Reverse takes priority over neutral, as the last row shows with both set.
    const struct {
        int direction;
        bool neutral;
        int gear;
        const char* text;
    } gears[] = {
        {1, false, 2, "Gear: 3"}, {1, true, 2, "Gear: N"}, {-1, false, 0, "Gear: R"}, {-1, true, 0, "Gear: R"}};
    for (const auto& g : gears) {
        car->direction = g.direction;
        car->NGearNow = g.neutral;
        car->currentGear = g.gear;
        EXPECT_EQ(ZEVO_Telemetry::GearText(*car), g.text);
    }
    // External control alone is enough for the label to say that the player cannot control the
    // car.
    car->externalControl = true;
    car->clutchInput_V = -0.001f;  // rounds to zero: no minus sign
    tele->clutch_V = NewText("cv");
    tele->Show(*car);
    EXPECT_EQ(tele->clutch_V->text, "Vehicle Clutch: 0.00");
    EXPECT_EQ(tele->physicalSpeed->text, "Speed: 12");
    EXPECT_EQ(tele->engineRPM->text, "Engine RPM: 3457");
    EXPECT_EQ(tele->controllable->text, "Controllable: False");
    EXPECT_EQ(tele->throttle_P->text, "Player Throttle: 0.50");
    EXPECT_EQ(tele->steer_V->text, "Vehicle Steer: -0.25");
    // Whether the brakes are being held back at this moment is not fixed by the test, so the
    // expected text follows the car's own state.
    EXPECT_EQ(tele->ABS->text, car->Stability()->ABSEngaged ? "ABS: Engaged" : "ABS: Not Engaged");
    ZEVO_WheelCollider* wheel = car->AllWheelColliders()[0].Get();
    EXPECT_EQ(tele->wheelInfos[0].wheelName->text, "Name: " + wheel->WheelCollider()->name());
    // Only the beginning is compared, because the number behind it depends on how the wheel
    // settled.
    EXPECT_EQ(tele->wheelInfos[0].RPM_Wheel->text.rfind("RPM: ", 0), 0u);
    EXPECT_EQ(tele->wheelInfos[0].Sideways_Wheel->text.rfind("Slip_Sd: ", 0), 0u);
    EXPECT_EQ(tele->wheelInfos[0].GroundHit_Wheel->text, "Hit: Floor");  // resting on the floor

    // Lifted off the ground a wheel names no ground; without stability aids they are not equipped.
    ZEVO::Transport(car, {0, 5, 0}, glm::quat(1, 0, 0, 0));
    rw::Object::Destroy(car->Stability());
    // Two frames, 0.04 s, are enough for the wheels to lose contact and for the component to be
    // removed, but far too short to fall back from 5 m.
    Frames(2);
    // Clears the reference that the car keeps, so Show finds no stability part and takes the
    // branch for cars without one.
    car->Stability(nullptr);
    tele->Show(*car);
    EXPECT_EQ(tele->wheelInfos[0].GroundHit_Wheel->text, "Hit: ");
    EXPECT_EQ(tele->ABS->text, "ABS: Not Equipped");
}

TEST_F(Demo, SceneManagerBringsTheOverlayWhenTelemetryIsOn) {
    // Switched on before the car appears, and no overlay is created by the test, so the one found
    // below must come from the scene manager.
    ZEVO_Settings::Instance()->useTelemetry = true;
    Floor();
    ZEVO_CarController* car = Hatchback();
    Frames(5);
    std::vector<ZEVO_Telemetry*> overlays = rw::FindObjectsOfType<ZEVO_Telemetry>();
    ASSERT_EQ(overlays.size(), 1u);
    ZEVO_Telemetry* tele = overlays[0];
    // One row per wheel is expected. The count is asserted because the lines below read row 3
    // directly.
    ASSERT_EQ(tele->wheelInfos.size(), 4u);
    // The labels must be assigned before their texts are read, so a missing one stops the test
    // here instead of failing on a null reference.
    ASSERT_TRUE(tele->gear && tele->ABS && tele->wheelInfos[3].GroundHit_Wheel);
    EXPECT_EQ(tele->gear->text, ZEVO_Telemetry::GearText(*car));
    EXPECT_EQ(tele->wheelInfos[3].wheelName->text, "Name: " + car->AllWheelColliders()[3]->WheelCollider()->name());
    ZEVO_Settings::Instance()->useTelemetry = false;
}

// ------------------------------------------------------------------ test panels

TEST_F(Demo, OverridePanelDrivesThePlayerVehicleFromItsSliders) {
    // Turning the override on makes the car read the panel's inputs in place of the player's, and
    // turning it off returns it to the player.
    Floor();
    ZEVO_CarController* car = Hatchback();
    auto* panel = rw::SceneObject::Create("Override")->AddComponent<ZEVO_UI_OverrideVehicleExample>();
    // Only throttle and steering get a slider. The brake has none, and the panel then has to send
    // 0 for it.
    panel->throttle = NewSlider(0, 1, 0.8f);
    panel->steering = NewSlider(-1, 1, -0.4f);
    panel->statusText = NewText("Status");
    Frames(1);
    EXPECT_EQ(panel->targetVehicle.Get(), car);
    EXPECT_EQ(panel->statusText->text, "Status: Disabled");
    EXPECT_FALSE(car->Inputs()->overridePlayerInputs);

    panel->EnableOverride();
    Frames(1);
    EXPECT_EQ(panel->statusText->text, "Status: Enabled");
    EXPECT_TRUE(car->Inputs()->overridePlayerInputs);
    // Both pointers must be the same object. The car reads the panel's inputs directly, so a later
    // slider change reaches it without another hand-over.
    EXPECT_EQ(car->Inputs()->inputs, panel->newInputs);
    EXPECT_FLOAT_EQ(panel->newInputs->throttleInput, 0.8f);
    EXPECT_FLOAT_EQ(panel->newInputs->steerInput, -0.4f);
    EXPECT_FLOAT_EQ(panel->newInputs->brakeInput, 0.0f);  // no slider
    // One second at 0.8 throttle has to get the car moving, which proves that the values reach the
    // wheels and do not stop at the input object.
    Frames(50);
    EXPECT_GT(car->speed, 3.0f);

    panel->DisableOverride();
    Frames(1);
    EXPECT_FALSE(car->Inputs()->overridePlayerInputs);
    EXPECT_EQ(panel->statusText->text, "Status: Disabled");
}

TEST_F(Demo, ApiPanelSpawnsAtTheMainCameraAndSwitchesTheCar) {
    Floor();
    // With automatic registration off, the spawned car has no role until Register is called, so
    // each panel button can be checked by its own effect.
    Manager()->registerLastVehicleAsPlayer = false;
    ZEVO_Camera* cam = CameraRig();
    // The panel spawns at the main camera, and the tag is what makes this camera the one returned
    // by Camera::main().
    cam->GetComponentInChildren<rw::Camera>()->object().SetTag("MainCamera");
    cam->transform().SetPosition({2, 1, 3});
    Frames(1);
    auto* api = rw::SceneObject::Create("API")->AddComponent<ZEVO_UI_APITest>();
    api->spawnableVehicle = rw::Assets::Get<rw::ObjectTemplate>("ZEVO_MinimalCar");
    api->SpawnZEV();
    ZEVO_CarController* car = api->spawnedVehicle.Get();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(rw::Camera::main(), nullptr);
    // Measured before a frame runs, since the car would start to fall from the camera's height
    // straight away.
    EXPECT_LT(glm::distance(car->transform().position(), rw::Camera::main()->transform().position()), 1e-3f);
    EXPECT_FALSE(car->Engine()->engineRunning);
    api->Register(true);
    EXPECT_EQ(Manager()->activePlayerVehicle.Get(), car);
    api->SetCanControl(true);
    EXPECT_TRUE(car->canControl);
    api->SetEngine(true);
    EXPECT_TRUE(car->Engine()->engineRunning);
    api->SetEngine(false);
    EXPECT_FALSE(car->Engine()->engineRunning);
    api->Register(false);
    EXPECT_EQ(Manager()->activePlayerVehicle.Get(), nullptr);
    // Control was switched on above and not switched off by the test, so finding it off shows that
    // giving up the player role also takes control away.
    EXPECT_FALSE(car->canControl);
}

// ------------------------------------------------------------------ driver character

TEST_F(Demo, DriverCharacterReversesWithHysteresisAndEasesItsSteering) {
    Floor();
    // Neither the player's nor controllable, so the velocities and inputs written below are not
    // changed by driving.
    ZEVO_CarController* car = SpawnCar({0, 0.6f, 0}, false, false);
    auto* driver = car->object().AddComponent<ZEVO_CharacterController>();
    Frames(1);
    ASSERT_EQ(driver->carController.Get(), car);
    rw::Rigidbody* body = car->Rigid();
    // Reversing starts at -2 m/s and ends only above -1 m/s. The speed -1.5 appears twice for that
    // reason: false on the way down, still true after -2. At -1 the state holds, at -0.9 it ends.
    const struct {
        float forward;  // m/s
        bool reversing;
    } steps[] = {{0.0f, false},  {-1.5f, false}, {-2.0f, true}, {-1.5f, true}, {-1.0f, true},
                 {-0.9f, false}, {-1.9f, false}, {-3.0f, true}, {2.0f, false}};
    for (const auto& s : steps) {
        body->SetVelocity(glm::vec3(0, 0, s.forward));
        // A step of zero seconds updates the direction without moving the eased values, so the
        // table tests the switching alone.
        driver->Step(0.0f);
        EXPECT_NEAR(driver->directionInput, s.forward, 1e-4f);
        EXPECT_EQ(driver->reversing, s.reversing) << s.forward;
    }
    body->SetVelocity(glm::vec3(0.0f));

    driver->steerInput = 0.0f;
    car->steerInput_V = 1.0f;
    // The steering closes five times the step length of the remaining gap: 0.1 s gives half, from
    // 0 to 0.5. A step of 1 s would give five times the gap, so it is limited to the whole of it.
    driver->Step(0.1f);  // half of the difference
    EXPECT_NEAR(driver->steerInput, 0.5f, 1e-5f);
    driver->Step(1.0f);  // clamped to the whole difference
    EXPECT_NEAR(driver->steerInput, 1.0f, 1e-5f);

    rw::Contact soft, hard;
    // The two contacts lie on either side of the limit: 2.4 m/s is ignored and 2.5 m/s counts. The
    // second is negative to show that only the size of the speed matters, not its direction.
    soft.relativeVelocity = {0, 0, 2.4f};
    hard.relativeVelocity = {0, 0, -2.5f};
    driver->OnContactBegin(soft);
    EXPECT_EQ(driver->impactInput, 0.0f);
    driver->OnContactBegin(hard);
    EXPECT_EQ(driver->impactInput, 1.0f);
    // The impact value fades at the same rate, from 1 to 0.5 in 0.1 s. The long step after it must
    // end at exactly 0 and not go below.
    driver->Step(0.1f);
    EXPECT_NEAR(driver->impactInput, 0.5f, 1e-5f);
    driver->Step(1.0f);
    EXPECT_EQ(driver->impactInput, 0.0f);
}

// ------------------------------------------------------------------ crash props

TEST_F(Demo, CrashPropsHangFromTheirHingeOrReportTheMissingJoint) {
    // Each prop creates its own kinematic anchor at start and connects its joint to it. The same
    // helper builds one prop without a joint to see the failure path.
    Floor();
    // The tag argument only carries a type, which chooses the script to add; its value is not
    // used. One helper can then build all three kinds of prop.
    auto make = [](const char* name, bool withJoint, auto tag) -> rw::SceneObject* {
        using T = decltype(tag);
        rw::SceneObject* o = rw::SceneObject::Create(name);
        // The prop is assembled while inactive, so its script finds the joint and the hinge point
        // in place when it starts.
        o->SetActive(false);
        o->transform().SetPosition({0, 3, 0});
        o->AddComponent<rw::Rigidbody>();
        o->AddComponent<rw::BoxCollider>();
        if (withJoint) o->AddComponent<rw::ConfigurableJoint>()->angularXMotion = rw::ConfigurableJointMotion::Free;
        // The hinge point lies 2 m above a prop at height 3, which gives the anchor height of 5
        // expected below.
        rw::SceneObject::Create("Hinge Point", &o->transform())->transform().SetLocalPosition({0, 2, 0});
        o->AddComponent<T>();
        o->SetActive(true);
        return o;
    };
    std::vector<rw::SceneObject*> props = {make("Hammer", true, ZEVO_CrashHammer{}),
                                           make("Press", true, ZEVO_CrashPress{}),
                                           make("Shredder", true, ZEVO_CrashShredder{})};
    rw::LogCapture log;
    rw::SceneObject* loose = make("Loose Hammer", false, ZEVO_CrashHammer{});
    Frames(2);
    EXPECT_TRUE(
        log.Contains("Configurable Joint of the Loose Hammer not found! Be sure this gameobject has "
                     "Configurable Joint with right config."));
    // Without a joint the script switches itself off and creates no anchor, so nothing is left
    // behind in the scene.
    EXPECT_FALSE(loose->GetComponent<ZEVO_CrashHammer>()->enabled());
    EXPECT_EQ(rw::TheWorld().FindByName("Hinge_Loose Hammer"), nullptr);
    for (rw::SceneObject* p : props) {
        SCOPED_TRACE(p->name());
        rw::SceneObject* hinge = rw::TheWorld().FindByName("Hinge_" + p->name());
        ASSERT_NE(hinge, nullptr);
        EXPECT_NEAR(glm::distance(hinge->transform().position(), glm::vec3(0, 5, 0)), 0.0f, 1e-4f);
        ASSERT_NE(hinge->GetComponent<rw::Rigidbody>(), nullptr);
        // A kinematic anchor is not moved by forces, so the prop swings around a fixed point and
        // does not drag it along.
        EXPECT_TRUE(hinge->GetComponent<rw::Rigidbody>()->isKinematic);
        EXPECT_EQ(p->GetComponent<rw::ConfigurableJoint>()->connectedBody.Get(), hinge->GetComponent<rw::Rigidbody>());
    }
}

// ------------------------------------------------------------------ trigger props

rw::SceneObject* Volume(const char* name, const glm::vec3& at, const glm::vec3& size, bool trigger = true) {
    // Builds a box collider centred on the given point. Passing false for the trigger flag leaves
    // it solid, which the spike strip test uses.
    rw::SceneObject* o = rw::SceneObject::Create(name);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<rw::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
}

TEST_F(Demo, SpikeStripDeflatesOnlyTheWheelsInsideIt) {
    // The strip is laid under one axle only, so the test can tell spiked wheels from the others on
    // the same car.
    Floor();
    ZEVO_CarController* car = Hatchback({0, 0.6f, 0}, true, false);
    Frames(20);
    ZEVO_Damage* damage = car->Damage();
    ASSERT_NE(damage, nullptr);
    // Both flags are set beforehand, so the false values checked later can only come from the
    // strip: a car with fresh punctures is no longer repaired, and no repair is running.
    damage->repaired = true;
    damage->repairNow = true;
    // Find the front wheels (largest local z) and lay the strip across them only.
    float frontZ = -1e9f;
    // The car is not rotated, so the largest world z belongs to the front wheels.
    for (const auto& w : car->AllWheelColliders()) frontZ = std::max(frontZ, w->transform().position().z);
    // The strip is 0.6 m deep, so it reaches 0.3 m to either side of the front axle and leaves the
    // rear wheels outside.
    rw::SceneObject* strip = Volume("Spikes", {0, 0.5f, frontZ}, {6, 2, 0.6f}, false);
    auto* spikes = strip->AddComponent<ZEVO_SpikeStrip>();
    EXPECT_TRUE(strip->GetComponent<rw::BoxCollider>()->isTrigger);  // made a trigger on creation
    Frames(3);
    int flat = 0;
    for (const auto& w : car->AllWheelColliders()) {
        const bool front = std::abs(w->transform().position().z - frontZ) < 0.1f;
        EXPECT_EQ(w->deflated, front) << w->name();
        flat += w->deflated ? 1 : 0;
    }
    EXPECT_EQ(flat, 2);
    EXPECT_FALSE(damage->repaired);
    EXPECT_FALSE(damage->repairNow);
    // Switched off, the strip spikes nobody.
    spikes->SetEnabled(false);
    // The front wheels are inflated while they are still inside the strip, so they would go flat
    // again if the disabled script kept working.
    for (const auto& w : car->AllWheelColliders()) w->Inflate();
    Frames(3);
    for (const auto& w : car->AllWheelColliders()) EXPECT_FALSE(w->deflated);
}

TEST_F(Demo, SpeedLimiterDampsEachCarAndRestoresItsOwnDrag) {
    // Two cars with different drag pass through the same zone at overlapping times. Each must get
    // its own value back, which a single stored default could not do.
    Floor();
    ZEVO_CarController* a = SpawnCar({-4, 0.6f, -40}, false, false);
    ZEVO_CarController* b = SpawnCar({4, 0.6f, -40}, false, false);
    a->Rigid()->drag = 0.05f;
    b->Rigid()->drag = 0.3f;
    Frames(10);
    // The zone reaches 10 m from the origin along x and z. Both cars wait at z = -40, outside it,
    // and the default drag of -1 means that none has been captured yet.
    auto* limiter = Volume("Limiter", {0, 1.5f, 0}, {20, 3, 20})->AddComponent<ZEVO_SpeedLimiter>();
    EXPECT_EQ(limiter->defaultDrag, -1.0f);
    ZEVO::Transport(a, {-4, 0.6f, 0}, glm::quat(1, 0, 0, 0));
    Frames(3);
    ZEVO::Transport(b, {4, 0.6f, 0}, glm::quat(1, 0, 0, 0));
    Frames(3);
    EXPECT_FLOAT_EQ(limiter->CapturedDrag(a), 0.05f);
    EXPECT_FLOAT_EQ(limiter->CapturedDrag(b), 0.3f);
    // The default keeps the drag of the first car that entered and is not replaced when the second
    // arrives.
    EXPECT_FLOAT_EQ(limiter->defaultDrag, 0.05f);
    a->Rigid()->SetVelocity({0, 0, 10});  // 36 km/h
    Frames(1);
    // Inside the zone the drag follows the speed: 36 km/h times 0.02 is about 0.72. The car slows
    // within the frame, so the check uses its current speed and asks for at least 0.4.
    EXPECT_NEAR(a->Rigid()->drag, a->absoluteSpeed() * 0.02f, 1e-4f);
    EXPECT_GT(a->Rigid()->drag, 0.4f);

    ZEVO::Transport(a, {-4, 0.6f, 60}, glm::quat(1, 0, 0, 0));
    Frames(3);
    EXPECT_FLOAT_EQ(a->Rigid()->drag, 0.05f);
    // A negative result means that nothing is held for this car any more. The other car is still
    // inside, and its captured value must not be lost when the first one leaves.
    EXPECT_LT(limiter->CapturedDrag(a), 0.0f);
    EXPECT_FLOAT_EQ(limiter->CapturedDrag(b), 0.3f);
    ZEVO::Transport(b, {4, 0.6f, 60}, glm::quat(1, 0, 0, 0));
    Frames(3);
    EXPECT_FLOAT_EQ(b->Rigid()->drag, 0.3f);
    EXPECT_TRUE(limiter->inside.empty());
}

TEST_F(Demo, TeleporterAndRepairStationActOnCarsDrivingIn) {
    // Each volume is created away from the car and the car is then moved into it, so the effect
    // comes from entering.
    Floor();
    ZEVO_CarController* car = SpawnCar({0, 0.6f, -30}, true, false);
    Frames(10);
    rw::SceneObject* target = rw::SceneObject::Create("Target");
    target->transform().SetPositionAndRotation({50, 0.6f, 50},
                                               glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    Volume("Teleporter", {0, 1.5f, 0}, {8, 3, 4})->AddComponent<ZEVO_Teleporter>()->spawnPoint = target;
    Frames(2);
    ZEVO::Transport(car, {0, 0.6f, 0}, glm::quat(1, 0, 0, 0));
    Frames(3);
    EXPECT_LT(glm::distance(car->transform().position(), target->transform().position()), 0.5f);
    // A half turn can come out as 180 or -180 from tiny rounding differences, so the sign is
    // dropped before the comparison.
    EXPECT_NEAR(std::abs(Yaw(car->transform().rotation())), 180.0f, 1.0f);

    ZEVO_Damage* damage = car->Damage();
    ASSERT_NE(damage, nullptr);
    damage->repaired = true;  // nothing to repair: the request stays visible
    damage->repairNow = false;
    // The station is 30 m from the teleport target and only 6 m deep, so the car is clearly
    // outside. The flag is checked once before the car moves in, to show that the station alone
    // requests nothing.
    Volume("Repair", {50, 1.5f, 80}, {6, 3, 6})->AddComponent<ZEVO_RepairStation>();
    Frames(2);
    EXPECT_FALSE(damage->repairNow);
    ZEVO::Transport(car, {50, 0.6f, 80}, glm::quat(1, 0, 0, 0));
    Frames(2);
    EXPECT_TRUE(damage->repairNow);
}

}  // namespace
