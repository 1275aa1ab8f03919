// On foot: getting into and out of cars (cameras, control, player vehicle,
// events, the exit speed and the one-second guard), walking with
// collide-and-slide, looking, and the touch joystick.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "control/Camera/ZEVO_Camera.hpp"
#include "control/shared/QHX_CharacterControllers.hpp"
#include "control/shared/QHX_EnterExit.hpp"
#include "control/shared/QHX_EnterExitSettings.hpp"
#include "control/shared/QHX_InputActions.hpp"
#include "control/shared/QHX_InputActionsSource.hpp"
#include "control/shared/QHX_InputManager.hpp"
#include "control/shared/QHX_MobileCharacterController.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/ui/Animator.hpp"
#include "tests/control/ControlFixture.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"

using control_test::ControlTest;

namespace {

// Walks the build settings in order, so the first scene of that name wins. A name that isn't there
// gives -1, which LoadGround checks before it loads by index.
int SceneIndex(const std::string& name) {
    for (int i = 0; i < rw::SceneManager::sceneCountInBuildSettings(); ++i)
        if (rw::SceneManager::SceneNameAt(i) == name) return i;
    return -1;
}

// Heading in degrees from the forward vector flattened onto the ground: +Z gives 0, +X gives 90,
// and (-1, -1) in x and z gives -135. The result wraps at 180, so subtracting two headings makes
// sense just for turns that don't cross that line.
float Yaw(const rw::Transform& t) {
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

// Fixture for the character tests. SetUp leaves player and fps null; a test that needs them calls
// LoadGround first, while tests that work on bare objects or static functions skip the scene
// altogether.
class OnFoot : public ControlTest {
protected:
    QHX_EnterExitPlayer* player = nullptr;
    QHX_FPSCharacterController* fps = nullptr;
    // Filled by the two handlers that LoadGround subscribes, in the order the events arrive. Tests
    // compare the whole vector, so an event too many fails as surely as a missing one.
    std::vector<std::string> events;
    // Holds the subscriptions whose handlers capture this fixture, so they must not outlive it.
    std::vector<rw::ScopedSubscription> subs;

    void SetUp() override {
        ControlTest::SetUp();
        // Both settings objects are reached through a cached instance. Dropping it makes the next
        // access look the asset up again, so a test that registers its own settings doesn't pass
        // them on to the next one.
        QHX_EnterExitSettings::ResetInstance();
        QHX_InputActionsSource::ResetInstance();
        // The joystick vectors are statics, so a value set by one test would otherwise still be
        // steering the character in the next.
        QHX_MobileCharacterController::move = QHX_MobileCharacterController::mouse = glm::vec2(0.0f);
    }
    void TearDown() override {
        // Goes before the base teardown, so events raised while the scene is taken down no longer
        // reach handlers that write into this fixture.
        subs.clear();
        ControlTest::TearDown();
        QHX_EnterExitSettings::ResetInstance();
        QHX_InputActionsSource::ResetInstance();
    }

    // The test ground with the character standing at the origin facing +Z.
    void LoadGround() {
        const int index = SceneIndex("onfoot_test");
        ASSERT_GE(index, 0);
        ASSERT_TRUE(rw::SceneManager::LoadScene(index));
        Frames(2);
        player = rw::FindObjectOfType<QHX_EnterExitPlayer>();
        ASSERT_NE(player, nullptr);
        fps = player->GetComponent<QHX_FPSCharacterController>();
        ASSERT_NE(fps, nullptr);
        // The handlers record just the fact and the order of the events. Who entered which car is
        // checked separately through inVehicle and driver.
        subs.emplace_back(QHX_EnterExitPlayer::OnQHXPlayerEnteredAVehicle,
                          [this](QHX_EnterExitPlayer*, QHX_EnterExitVehicle*) { events.push_back("entered"); });
        subs.emplace_back(QHX_EnterExitPlayer::OnQHXPlayerExitedFromAVehicle,
                          [this](QHX_EnterExitPlayer*, QHX_EnterExitVehicle*) { events.push_back("exited"); });
    }

    // An enterable car with the vehicle camera rig as its camera object.
    QHX_EnterExitVehicle* EnterableCar(ZEVO_Camera*& rig, glm::vec3 at = {0, 0.6f, 12}) {
        // The rig goes out through the reference before the car is spawned, so it is set even when
        // spawning fails and the function returns null.
        rig = CameraRig();
        ZEVO_CarController* car = SpawnCar(at, false, true);
        // An EXPECT with an explicit return, because the ASSERT macros return without a value and
        // so can't be used in a function that returns a pointer.
        EXPECT_NE(car, nullptr);
        if (!car) return nullptr;
        return car->object().AddComponent<QHX_EnterExitVehicle>();
    }

    // Writes the transform directly, without a collision sweep. The rotation is built from the yaw
    // alone, so an earlier pitch or roll is lost. Callers pass a y of 0.05 to start just above the
    // ground rather than inside it.
    void Place(glm::vec3 p, float yawDegrees = 0) {
        player->transform().SetPositionAndRotation(p, glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    }

    // Script times count from this call, not from the start of the test: Press(0.0, key, 1.0)
    // holds the key for the next second, which is 50 frames here.
    void Play(rw::InputScript script) { rw::Input::Play(std::make_shared<rw::InputScript>(std::move(script))); }
};

TEST_F(OnFoot, EnteringHandsCameraControlAndPlayerVehicleToTheCar) {
    LoadGround();
    ZEVO_Camera* rig = nullptr;
    QHX_EnterExitVehicle* marker = EnterableCar(rig);
    ZEVO_CarController* car = marker->CarController();
    Frames(2);
    QHX_EnterExitManager* manager = QHX_EnterExitManager::Instance();
    ASSERT_EQ(manager->activePlayer.Get(), player);
    ASSERT_EQ(marker->correspondingCamera.Get(), &rig->object());
    EXPECT_FALSE(car->canControl);  // an enterable car waits for its driver
    EXPECT_FALSE(rig->isRendering);
    ASSERT_NE(marker->getOutPosition.Get(), nullptr);
    EXPECT_EQ(marker->getOutPosition->name(), "Get Out Pos");

    rw::LogCapture log;
    // The whole switch happens inside this call. No frame runs before the checks below, so the
    // event, the cameras, the control flag and the active vehicle must have changed by the time it
    // returns.
    player->GetIn(marker);
    EXPECT_EQ(events, std::vector<std::string>{"entered"});
    EXPECT_TRUE(
        log.Contains("Player Named Player has entered a vehicle named " + car->object().name(), rw::LogLevel::Info));
    EXPECT_EQ(player->inVehicle.Get(), marker);
    EXPECT_EQ(marker->driver.Get(), player);
    // The character is switched off rather than destroyed and hangs under the car, so it travels
    // along and can be put down beside it later.
    EXPECT_FALSE(player->object().activeSelf());
    EXPECT_EQ(player->transform().parent(), &car->transform());
    EXPECT_TRUE(rig->isRendering);
    EXPECT_EQ(rig->cameraTarget.playerVehicle.Get(), car);
    EXPECT_TRUE(car->canControl);
    EXPECT_EQ(ZEVO_Singleton<ZEVO_SceneManager>::Instance()->activePlayerVehicle.Get(), car);
    // Sixty frames are 1.2 seconds, which leaves a margin over the start time.
    Frames(60);  // the engine's one-second start
    ASSERT_NE(car->Engine(), nullptr);
    EXPECT_TRUE(car->Engine()->engineRunning);
}

TEST_F(OnFoot, LeavingBelowTheExitSpeedOnlyAndNeverWithinASecond) {
    LoadGround();
    ZEVO_Camera* rig = nullptr;
    QHX_EnterExitVehicle* marker = EnterableCar(rig);
    ZEVO_CarController* car = marker->CarController();
    Frames(2);
    player->GetIn(marker);

    // Within a second of getting in: the event goes out, the manager refuses it.
    Frames(10);
    // The speed is low enough, so the event is raised, but only 0.2 seconds have passed since
    // getting in. An "exited" event is therefore no proof that the character is out; inVehicle is.
    player->GetOut();
    EXPECT_EQ(events, (std::vector<std::string>{"entered", "exited"}));
    EXPECT_EQ(player->inVehicle.Get(), marker);

    // Together with the ten frames above this makes 1.2 seconds in the car, so the one-second
    // guard has run out and just the speed can still refuse.
    Frames(50);
    events.clear();
    // The speed is written straight into the car and no frame runs before GetOut, so the
    // simulation can't overwrite it.
    car->speed = 20.1f;  // km/h, just above the limit
    player->GetOut();
    // Unlike the refusal within the first second, too high a speed stops the attempt before the
    // event is raised.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(player->inVehicle.Get(), marker);

    // The limit is inclusive and compares the size of the speed: 20.1 is refused above, while -20
    // counts as 20 and passes.
    car->speed = -20.0f;  // the limit itself, backwards
    player->GetOut();
    EXPECT_EQ(events, std::vector<std::string>{"exited"});
    EXPECT_EQ(player->inVehicle.Get(), nullptr);
    EXPECT_TRUE(player->object().activeSelf());
    EXPECT_EQ(player->transform().parent(), nullptr);
    // The default way out lies 1.5 units to the left of the car's origin, measured along the car's
    // own axis, so the expected point follows the car's heading.
    const glm::vec3 expectedOut = car->transform().position() - car->transform().right() * 1.5f;
    EXPECT_LT(glm::length(player->transform().position() - expectedOut), 1e-3f);
    // The character takes over the car's heading but stands upright and looks level, even if the
    // car itself is tilted.
    EXPECT_NEAR(Yaw(player->transform()), Yaw(car->transform()), 1e-2f);
    EXPECT_NEAR(player->transform().up().y, 1.0f, 1e-4f);
    EXPECT_EQ(fps->xRotation, 0.0f);
    EXPECT_FALSE(rig->isRendering);
    EXPECT_FALSE(car->canControl);
    EXPECT_TRUE(car->Engine()->engineRunning);  // kept alive
    EXPECT_EQ(marker->driver.Get(), nullptr);
    EXPECT_EQ(ZEVO_Singleton<ZEVO_SceneManager>::Instance()->activePlayerVehicle.Get(), nullptr);

    // Straight back in: refused; a second later: accepted.
    player->GetIn(marker);
    EXPECT_EQ(player->inVehicle.Get(), nullptr);
    // The guard works in both directions. One frame more than a second, 51 instead of 50, keeps
    // the check off the exact boundary.
    Frames(51);
    player->GetIn(marker);
    EXPECT_EQ(player->inVehicle.Get(), marker);

    // Far above the limit, leaving at once still works.
    Frames(51);
    car->speed = 90.0f;
    player->GetOutImmediately();
    EXPECT_EQ(player->inVehicle.Get(), nullptr);
}

TEST_F(OnFoot, InteractKeyGetsInWhenACarIsInViewAndOutAgain) {
    LoadGround();
    // An enterable block right in front of the character's eyes.
    rw::SceneObject* block = rw::SceneObject::Create("Kiosk");
    // With the box below, the block spans z 1.0 to 1.4 and y 0 to 2, so the view ray of a
    // character at the origin facing +Z meets it within about one unit.
    block->transform().SetPosition({0, 1, 1.2f});
    block->AddComponent<rw::BoxCollider>()->size = {2, 2, 0.4f};
    QHX_EnterExitVehicle* marker = block->AddComponent<QHX_EnterExitVehicle>();
    rw::SceneObject* prompt = player->onFoot.Get();
    ASSERT_NE(prompt, nullptr);
    Frames(1);
    EXPECT_EQ(player->targetVehicle.Get(), marker);
    // The target is found in the first frame; the prompt that depends on it gets one more frame to
    // show.
    Frames(1);
    EXPECT_TRUE(player->showGui);
    EXPECT_TRUE(prompt->activeSelf());

    // The key is down for 0.1 seconds, five frames, and the ten frames below cover the press and
    // its release. Holding it across several frames must still count as one switch, or the
    // character would be out again.
    Play(rw::InputScript().Press(0.0, "<Keyboard>/enter", 0.1));
    Frames(10);
    EXPECT_EQ(player->inVehicle.Get(), marker);  // no car controller: nothing to start, nothing crashes
    // Waits out the one-second guard; without these frames the second press would be refused.
    Frames(50);
    Play(rw::InputScript().Press(0.0, "<Keyboard>/enter", 0.1));
    Frames(10);
    EXPECT_EQ(player->inVehicle.Get(), nullptr);

    // Looking away into empty space clears the target and hides the prompt.
    player->transform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    Frames(2);
    EXPECT_EQ(player->targetVehicle.Get(), nullptr);
    EXPECT_FALSE(prompt->activeSelf());
    // Interact with nothing in view does nothing.
    Play(rw::InputScript().Press(0.0, "<Keyboard>/enter", 0.1));
    Frames(5);
    EXPECT_EQ(player->inVehicle.Get(), nullptr);
    EXPECT_TRUE(player->object().activeSelf());
}

TEST_F(OnFoot, ManagerSwitchedOffAndOnStillPerformsSwitches) {
    LoadGround();
    ZEVO_Camera* rig = nullptr;
    QHX_EnterExitVehicle* marker = EnterableCar(rig);
    Frames(2);
    QHX_EnterExitManager* manager = QHX_EnterExitManager::Instance();
    // Off and on again without a frame in between, so enabling must by itself restore what the
    // manager needs to carry out the switch asked for next.
    manager->SetEnabled(false);
    manager->SetEnabled(true);
    player->GetIn(marker);
    EXPECT_EQ(player->inVehicle.Get(), marker);
}

TEST_F(OnFoot, WalkingSlidesAlongWallsClimbsStepsAndStaysGrounded) {
    LoadGround();
    rw::CharacterController* cc = player->GetComponent<rw::CharacterController>();
    ASSERT_NE(cc, nullptr);

    // Straight on for a second: five metres, on the ground.
    Play(rw::InputScript().Press(0.0, "<Keyboard>/w", 1.0));
    Frames(50);
    EXPECT_NEAR(player->transform().position().z, 5.0f, 0.3f);
    EXPECT_NEAR(player->transform().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(player->transform().position().y, 0.0f, 0.05f);
    EXPECT_TRUE(cc->isGrounded());
    // The first five frames let the release take effect, the next five would show any coasting.
    Frames(5);
    const float stopped = player->transform().position().z;
    Frames(5);
    EXPECT_NEAR(player->transform().position().z, stopped, 1e-4f);  // released keys stop at once

    // Into the wall at an angle: stopped in z, still sliding along x.
    Place({20, 0.05f, 0}, 0);
    Frames(2);
    Play(rw::InputScript().Press(0.0, "<Keyboard>/w", 2.0).Press(0.0, "<Keyboard>/d", 2.0));
    Frames(100);
    const glm::vec3 p = player->transform().position();
    EXPECT_LT(p.z, 3.8f - 0.3f);
    EXPECT_GT(p.z, 3.0f);
    EXPECT_GT(p.x, 24.0f);

    // Up the kerb-high step.
    Place({-20, 0.05f, 0}, 0);
    Frames(2);
    Play(rw::InputScript().Press(0.0, "<Keyboard>/w", 0.8));
    Frames(60);
    EXPECT_GT(player->transform().position().z, 3.0f);
    EXPECT_NEAR(player->transform().position().y, 0.2f, 0.05f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(OnFoot, MouseTurnsTheBodyByTheSquaredSensitivityAndPitchesTheCamera) {
    LoadGround();
    QHX_InputManager* manager = QHX_InputManager::Instance();
    const float before = Yaw(player->transform());
    Play(rw::InputScript().AtFrame(0, "<Mouse>/delta/x", 10).AtFrame(0, "<Mouse>/delta/y", 8));
    Frames(1);
    // The expected angles come from the aim stored in the input record, not from the raw 10 and 8
    // of the script, so the test doesn't depend on how the actions scale mouse movement.
    const glm::vec2 aim = manager->inputs->aim;
    ASSERT_GT(aim.x, 0.0f);
    ASSERT_GT(aim.y, 0.0f);
    // The factor 4 is a sensitivity of 2 applied twice. Pitch has the opposite sign to the aim:
    // moving the mouse up lowers xRotation.
    EXPECT_NEAR(Yaw(player->transform()) - before, aim.x * 4.0f, 1e-2f);  // turns right
    EXPECT_NEAR(fps->xRotation, -aim.y * 4.0f, 1e-3f);                    // looks up
    // The pitch never passes the limit.
    for (int i = 0; i < 40; ++i) Play(rw::InputScript().AtFrame(0, "<Mouse>/delta/y", 400)), Frames(1);
    EXPECT_EQ(fps->xRotation, -fps->maxLookAngle);
}

TEST_F(OnFoot, FacingADirectionWithoutHeadingKeepsTheYaw) {
    LoadGround();
    rw::SceneObject* tpsObj = rw::SceneObject::Create("TPS");
    auto* tps = tpsObj->AddComponent<QHX_TPSCharacterController>();
    const float nan = std::nanf("");
    // Just the horizontal part of a direction counts. (1, 0, 0) gives 90 and (-1, 5, -1) gives
    // -135, its height ignored. Zero, straight up, straight down and not-a-number have no usable
    // heading, so the starting yaw of 30 stays.
    const struct {
        glm::vec3 direction;
        float expectedYaw;
    } cases[] = {{{1, 0, 0}, 90},  {{0, 0, 0}, 30},   {{0, 1, 0}, 30},
                 {{0, -3, 0}, 30}, {{nan, 0, 1}, 30}, {{-1, 5, -1}, -135}};
    for (const auto& c : cases) {
        // Each case starts from yaw 30 with a pitch of 10 degrees. The pitch matters: up().y would
        // be about 0.985 if it were left in, so the check below fails unless the body is levelled
        // even when the yaw is kept.
        for (rw::Transform* t : {&player->transform(), &tpsObj->transform()})
            t->SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)) *
                           glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0)));
        // Values other than zero, so that the reset of the look state can be seen.
        fps->xRotation = 25;
        tps->lookInput = {1, 1};
        fps->FaceTargetForward(c.direction);
        tps->FaceTargetForward(c.direction);
        for (rw::Transform* t : {&player->transform(), &tpsObj->transform()}) {
            EXPECT_NEAR(Yaw(*t), c.expectedYaw, 1e-2f);
            EXPECT_NEAR(t->up().y, 1.0f, 1e-4f);
            // A not-a-number heading fed into a rotation would spread into its components, and one
            // of them is enough to notice it.
            EXPECT_TRUE(std::isfinite(t->rotation().w));
        }
        EXPECT_EQ(fps->xRotation, 0.0f);
        EXPECT_EQ(tps->lookInput, glm::vec2(0.0f));
    }
}

TEST_F(OnFoot, JoystickVectorIsClampedAndSafeForACollapsedDisc) {
    // The vector is the pointer's offset from the centre (100, 100) divided by the radius and cut
    // to length 1: (200, 100) gives 100 / 50 = 2, cut to 1, while (100, 125) gives 25 / 50 = 0.5.
    // A radius of zero or less gives zero instead of a division.
    const struct {
        glm::vec2 pointer;
        float radius;
        glm::vec2 expected;
    } cases[] = {
        {{200, 100}, 50, {1, 0}},     // twice the radius: on the rim
        {{100, 125}, 50, {0, 0.5f}},  // inside
        {{100, 100}, 50, {0, 0}},     // at the centre
        {{150, 150}, 0, {0, 0}},      // no disc
        {{150, 150}, -4, {0, 0}},
    };
    for (const auto& c : cases) {
        const glm::vec2 v = QHX_Joystick::VectorFor(c.pointer, {100, 100}, c.radius);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
    }
}

TEST_F(OnFoot, MissingSettingsUseTheKeyboardPathWithOneWarning) {
    // Something of another kind under the settings' name: nothing loads as the settings asset.
    rw::Assets::AddFromJson("QHX_EnterExitSettings", R"({"type": "QHX_InputActionsSource"})");
    // Has to come before LoadGround, so that the first access in the scene meets the wrong asset
    // and not a cached instance.
    QHX_EnterExitSettings::ResetInstance();
    // Capturing starts before the scene loads, so a warning given during loading is counted too.
    rw::LogCapture log;
    LoadGround();
    ZEVO_Camera* rig = nullptr;
    QHX_EnterExitVehicle* marker = EnterableCar(rig);
    Frames(2);
    player->GetIn(marker);
    Frames(60);
    marker->CarController()->speed = 5;
    player->GetOut();
    EXPECT_EQ(player->inVehicle.Get(), nullptr);  // the default limit of 20 km/h
    Play(rw::InputScript().Press(0.0, "<Keyboard>/w", 0.5));
    const float z = player->transform().position().z;
    Frames(20);
    // Twenty frames at five units per second cover about two units; asking for one leaves room for
    // the start.
    EXPECT_GT(player->transform().position().z, z + 1.0f);  // walking on the keyboard
    // The settings are consulted again and again during this test, yet the message may appear
    // once.
    EXPECT_EQ(log.Count("QHX_EnterExitSettings is missing"), 1);
}

TEST_F(OnFoot, ThirdPersonWalksTurnsAndItsCameraPitchStaysWithinLimits) {
    LoadGround();
    // The scene's own character would answer the same keys, so it is switched off and the walker
    // is alone in reacting.
    player->object().SetActive(false);
    rw::SceneObject* body = rw::SceneObject::Create("Walker");
    // Kept inactive while it is put together, so that it is first enabled with its position,
    // capsule centre and controller in place.
    body->SetActive(false);
    body->transform().SetPosition({0, 0.05f, -20});
    body->AddComponent<rw::CharacterController>()->center = {0, 1, 0};
    auto* tps = body->AddComponent<QHX_TPSCharacterController>();
    body->SetActive(true);
    rw::SceneObject* camObj = rw::SceneObject::Create("TPS Camera");
    auto* follow = camObj->AddComponent<QHX_TPSCameraController>();
    // Nobody assigned the target: the camera found the active walker by itself.
    ASSERT_EQ(follow->target.Get(), tps);

    Play(rw::InputScript().Press(0.0, "<Keyboard>/w", 1.0));
    Frames(50);
    EXPECT_NEAR(body->transform().position().z, -15.0f, 0.3f);
    // The camera sits behind and above, looking at the character.
    EXPECT_LT(camObj->transform().position().z, body->transform().position().z);
    EXPECT_GT(camObj->transform().position().y, body->transform().position().y);

    const float before = Yaw(body->transform());
    // Thirty frames of large movement one way, then the other, push the pitch against a limit each
    // time. The check accepts either limit, so it doesn't fix which mouse direction belongs to
    // which.
    for (float dy : {400.0f, -400.0f}) {
        for (int i = 0; i < 30; ++i)
            Play(rw::InputScript().AtFrame(0, "<Mouse>/delta/y", dy).AtFrame(0, "<Mouse>/delta/x", 5)), Frames(1);
        EXPECT_GE(follow->currentY, follow->minYAngle);
        EXPECT_LE(follow->currentY, follow->maxYAngle);
        EXPECT_TRUE(follow->currentY == follow->minYAngle || follow->currentY == follow->maxYAngle);
    }
    // Holds as long as the small sideways deltas add up to less than half a turn, because Yaw
    // wraps at 180.
    EXPECT_GT(Yaw(body->transform()), before);  // turned right
}

TEST_F(OnFoot, GeneratedWrapperCarriesTheDefaultCharacterBindings) {
    // Counts the performed phase alone. The callback also receives the other phases of a press,
    // and counting those would make one key press look like several.
    struct Recorder : QHX_InputActions::ICharacterActions {
        int interacts = 0;
        glm::vec2 move{0.0f};
        void OnMovement(const rw::InputActionCallbackContext& c) override { move = c.ReadValue<glm::vec2>(); }
        void OnAim(const rw::InputActionCallbackContext&) override {}
        void OnInteract(const rw::InputActionCallbackContext& c) override {
            interacts += c.phase == rw::InputActionPhase::Performed;
        }
    } recorder;
    QHX_InputActions wrapper;
    ASSERT_NE(wrapper.asset, nullptr);
    EXPECT_EQ(wrapper.asset->assetName, "QHX_InputActions");
    ASSERT_NE(wrapper.KeyboardMouseScheme(), nullptr);
    EXPECT_EQ(wrapper.KeyboardMouseScheme()->devices.size(), 2u);
    auto character = wrapper.Character();
    ASSERT_NE(character.Interact(), nullptr);
    character.AddCallbacks(&recorder);
    wrapper.Enable();
    Play(rw::InputScript().Press(0.0, "<Keyboard>/enter", 0.1).Press(0.0, "<Keyboard>/leftArrow", 0.1));
    // The keys are held for five frames, so after two of them the arrow is still down and move
    // still reads -1 in x.
    Frames(2);
    EXPECT_EQ(recorder.interacts, 1);
    EXPECT_NEAR(recorder.move.x, -1.0f, 1e-4f);
    // The recorder is a local object, so the wrapper must let go of it before the test returns.
    character.RemoveCallbacks(&recorder);
    wrapper.Disable();
}

TEST_F(OnFoot, CanvasGroupsAndCursorFollowTheSwitches) {
    LoadGround();
    rw::SceneObject* canvasObj = rw::SceneObject::Create("Touch Controls");
    // Inactive until both groups are assigned, because the canvas makes itself known to the
    // manager when it is enabled.
    canvasObj->SetActive(false);
    rw::SceneObject* onFootGroup = rw::SceneObject::Create("OnFoot", &canvasObj->transform());
    rw::SceneObject* inCarGroup = rw::SceneObject::Create("InVehicle", &canvasObj->transform());
    auto* canvas = canvasObj->AddComponent<QHX_EnterExitCharacterUICanvas>();
    canvas->UisOnFoot = onFootGroup;
    canvas->UisInVehicle = inCarGroup;
    canvasObj->SetActive(true);
    QHX_EnterExitManager* manager = QHX_EnterExitManager::Instance();
    EXPECT_EQ(manager->cachedCanvas.Get(), canvas);
    // A hidden canvas gets no frames of its own, so the test calls OnFrame by hand here and after
    // each switch to bring the groups up to date.
    canvas->OnFrame();  // (the keyboard settings hide the canvas itself at start)
    EXPECT_TRUE(onFootGroup->activeSelf());
    EXPECT_FALSE(inCarGroup->activeSelf());

    ZEVO_Camera* rig = nullptr;
    QHX_EnterExitVehicle* marker = EnterableCar(rig);
    Frames(2);
    player->GetIn(marker);
    canvas->OnFrame();
    EXPECT_EQ(canvas->displayType, QHX_EnterExitCharacterUICanvas::DisplayType::InVehicle);
    EXPECT_FALSE(onFootGroup->activeSelf());
    EXPECT_TRUE(inCarGroup->activeSelf());
    EXPECT_EQ(rw::Input::cursorLockState(), rw::CursorLockMode::None);
    Frames(60);
    player->GetOut();
    canvas->OnFrame();
    EXPECT_EQ(canvas->displayType, QHX_EnterExitCharacterUICanvas::DisplayType::OnFoot);
    EXPECT_TRUE(onFootGroup->activeSelf());
    EXPECT_EQ(rw::Input::cursorLockState(), rw::CursorLockMode::Locked);
}

TEST_F(OnFoot, TouchSettingsWalkFromTheJoysticks) {
    rw::Assets::AddFromJson("QHX_EnterExitSettings", R"({"type": "QHX_EnterExitSettings", "mobileController": true})");
    // The replaced asset takes effect just because the cached instance is dropped before the scene
    // loads.
    QHX_EnterExitSettings::ResetInstance();
    LoadGround();
    QHX_MobileCharacterController::move = {0, 1};
    QHX_MobileCharacterController::mouse = {0.5f, 0};
    const float yaw = Yaw(player->transform());
    // Ten frames of a half-pushed look stick turn the body by 10 * 0.5 * 4 = 20 degrees. Meanwhile
    // it walks about one unit, mostly along +Z, so 0.5 is a cautious lower bound.
    Frames(10);
    EXPECT_NEAR(QHX_InputManager::Instance()->inputs->verticalInput, 1.0f, 1e-6f);
    EXPECT_GT(player->transform().position().z, 0.5f);
    EXPECT_NEAR(Yaw(player->transform()) - yaw, 10 * 0.5f * 4.0f, 0.5f);
    QHX_MobileCharacterController::move = QHX_MobileCharacterController::mouse = glm::vec2(0.0f);
}

TEST_F(OnFoot, PausingZeroesTheRecordAndResumingEnablesTheActionsAgain) {
    LoadGround();
    QHX_InputManager* manager = QHX_InputManager::Instance();
    ASSERT_NE(manager->inputActionsInstance, nullptr);
    // At sets the key without ever releasing it, so the zero seen after the pause must come from
    // the pause itself.
    Play(rw::InputScript().At(0.0, "<Keyboard>/w", 1));
    Frames(2);
    ASSERT_NEAR(manager->inputs->verticalInput, 1.0f, 1e-6f);
    rw::LogCapture log;
    engine->NotifyAppPaused(true);
    // No frame runs after the notification, so the actions and the record must change within the
    // call.
    EXPECT_FALSE(manager->inputActionsInstance->enabled());
    EXPECT_EQ(manager->inputs->verticalInput, 0.0f);
    EXPECT_TRUE(log.Contains("QHX_InputManager: Inputs disabled due to application pause"));
    engine->NotifyAppPaused(false);
    EXPECT_TRUE(manager->inputActionsInstance->enabled());
    EXPECT_TRUE(log.Contains("QHX_InputManager: Inputs re-enabled after application resume"));
}

TEST_F(OnFoot, ACharacterStartingInACarGetsInOneStepAfterItsFirstEnable) {
    LoadGround();
    ZEVO_Camera* rig = nullptr;
    QHX_EnterExitVehicle* marker = EnterableCar(rig);
    Frames(2);
    // Switched off so that both fields are in place before the enable that reads them.
    player->object().SetActive(false);
    player->playerStartsAsInVehicle = true;
    player->inVehicle = marker;
    player->object().SetActive(true);
    // Enabling does not put the character into the car at once; that waits for the next step, so
    // it is still active here.
    EXPECT_TRUE(player->object().activeSelf());
    Frames(1);
    EXPECT_FALSE(player->object().activeSelf());
    EXPECT_EQ(marker->driver.Get(), player);
    Frames(60);
    player->GetOut();
    // playerStartsAsInVehicle is still true when getting out switches the character on again. It
    // stays out because inVehicle is null by then.
    Frames(3);
    EXPECT_TRUE(player->object().activeSelf());  // the next enable finds no car and stays on foot
    EXPECT_EQ(player->inVehicle.Get(), nullptr);
}

TEST_F(OnFoot, LegsSwingWhileWalkingAndRestWhenStill) {
    LoadGround();
    rw::Animator* anim = player->object().GetComponentInChildren<rw::Animator>();
    ASSERT_NE(anim, nullptr);
    rw::Transform* leg = player->transform().Find("Body/LegLeft");
    ASSERT_NE(leg, nullptr);
    Frames(3);
    EXPECT_EQ(anim->currentState(), "Idle");
    Play(rw::InputScript().Press(0.0, "<Keyboard>/w", 0.5));
    Frames(10);
    EXPECT_EQ(anim->currentState(), "Walk");
    EXPECT_GT(std::fabs(leg->localEulerAngles().x), 1.0f);
    // Forty frames since the key went down are 0.8 seconds. The key was released at 0.5, which
    // leaves 0.3 seconds to fall back to Idle.
    Frames(30);
    EXPECT_EQ(anim->currentState(), "Idle");
}
