// Touch driving: each touch mode drives the car through the UI toolkit's
// pointers (fingers held at once, and the mouse standing in for a finger),
// the wheel's and pedals' ramps, tilt from an accelerometer, and scripted
// touchscreen fingers reaching the controls through the UI system.
#include <gtest/gtest.h>

#include <cmath>

#include "control/Inputs/ZEVO_InputManager.hpp"
#include "control/Mobile/ZEVO_MobileInputs.hpp"
#include "engine/core/Assets.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "tests/control/ControlFixture.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Settings/ZEVO_RuntimeSettings.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

using control_test::ControlTest;
using Mode = ZEVO_Settings::MobileController;

// Drives a spawned car through the touch canvas, one control mode per test. Pointer events go in
// through the static EventSystem, the touch controls turn them into ramped inputs, and Record()
// reads what the input hub finally hands on. Build() must run before touch, car or At() are used.
// A frame of the fixture lasts 0.02 s, which the frame counts in the tests rely on.
class TouchDriving : public ControlTest {
protected:
    ZEVO_MobileInputs* touch = nullptr;
    ZEVO_CarController* car = nullptr;

    void SetUp() override {
        ControlTest::SetUp();
        // The base SetUp has to come first, since it provides the engine that the UI system is
        // added to.
        engine->AddSubsystem(std::make_unique<rw::UISystem>());
        // Pointer state is static and outlives a test, so it is cleared on both sides: a finger
        // still held by one test would otherwise press controls in the next.
        rw::EventSystem::Reset();
        Settings().mobileControllerEnabled = true;
    }
    void TearDown() override {
        rw::EventSystem::Reset();
        ControlTest::TearDown();
    }
    static ZEVO_Settings& Settings() { return *ZEVO_RuntimeSettings::ZEVOSettingsInstance(); }

    void Build(Mode mode) {
        // The mode is set before the touch controls are instantiated, so they come up showing the
        // right set of controls.
        Settings().mobileController = mode;
        Floor();
        car = ZEVO::SpawnZEV("Roadwend_Hatchback", {0, 0.6f, 0}, glm::quat(1, 0, 0, 0), true, true, true);
        ASSERT_NE(car, nullptr);
        Hub();
        auto tmpl = rw::Assets::Get<rw::ObjectTemplate>("ZEVO_MobileInputs");
        ASSERT_NE(tmpl, nullptr);
        ASSERT_NE(rw::Instantiate(*tmpl), nullptr);
        touch = ZEVO_MobileInputs::Instance();
        ASSERT_NE(touch, nullptr);
        Frames(2);  // the canvas shows the mode's controls and is laid out
        rw::UISystem::UpdateLayouts();
    }
    // The screen centre of a control of the touch canvas.
    template <class T>
    glm::vec2 At(const rw::Ref<T>& control) {
        rw::RectTransform* rt = control.Get()->object().template GetComponent<rw::RectTransform>();
        // The rect is refreshed before it is read, so the centre matches the current layout and
        // the pointer lands on the control.
        rt->Refresh();
        return rt->screenRect().center();
    }
    const ZEVO_Inputs& Record() { return *Hub()->inputs; }
};

TEST_F(TouchDriving, PedalButtonsThrottleAndSteerWithTwoFingersHeldAtOnce) {
    Build(Mode::TouchScreen);
    EXPECT_TRUE(touch->left.Get()->object().activeInHierarchy());
    EXPECT_FALSE(touch->steeringWheel.Get()->object().activeSelf());
    EXPECT_FALSE(touch->joystick.Get()->object().activeSelf());

    rw::EventSystem::PointerDown(0, At(touch->throttle));
    rw::EventSystem::PointerDown(1, At(touch->right));
    // Five frames of 0.02 s against a ramp of 0.2 s give 0.5. One frame is worth 0.1, so the
    // tolerance of 0.11 allows for the pedal being a frame early or late.
    Frames(5);  // 0.1 s: half way up the ramp
    EXPECT_NEAR(touch->throttleInput, 0.5f, 0.11f);
    Frames(10);
    EXPECT_FLOAT_EQ(Record().throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(Record().steerInput, 1.0f);
    const glm::vec3 start = car->transform().position();
    Frames(150);
    const glm::vec3 moved = car->transform().position() - start;
    EXPECT_GT(car->absoluteSpeed(), 10.0f) << "the held gas pedal drives the car";
    EXPECT_GT(moved.x, 1.0f) << "and the held right button turns it right";

    // Left and right together cancel out.
    rw::EventSystem::PointerDown(2, At(touch->left));
    // Fifteen frames are 0.3 s, enough for the left button to ramp up fully: 1 for right less 1
    // for left gives 0.
    Frames(15);
    EXPECT_FLOAT_EQ(Record().steerInput, 0.0f);
    rw::EventSystem::PointerUp(0, At(touch->throttle));
    rw::EventSystem::PointerUp(1, At(touch->right));
    rw::EventSystem::PointerUp(2, At(touch->left));
    // Falling from 1 to 0 takes ten frames as well; the three extra ones leave room for the hub to
    // read the result.
    Frames(13);
    EXPECT_FLOAT_EQ(Record().throttleInput, 0.0f);
    EXPECT_FLOAT_EQ(Record().steerInput, 0.0f);
}

TEST_F(TouchDriving, SteeringWheelTurnsByDraggingAroundItsCentreAndSpringsBack) {
    Build(Mode::SteeringWheel);
    ZEVO_UI_SteeringWheelController* wheel = touch->steeringWheel.Get();
    ASSERT_TRUE(wheel->object().activeInHierarchy());
    EXPECT_FALSE(touch->left.Get()->object().activeSelf());

    const glm::vec2 c = At(touch->steeringWheel);
    const float r = 100.0f;
    rw::EventSystem::PointerDown(0, At(touch->throttle));
    // The finger lands straight above the centre, where the angle from up is 0, so the drag angles
    // below equal the wheel angles.
    rw::EventSystem::PointerDown(1, c + glm::vec2(0, r));
    // A quarter turn clockwise, in small steps, while the gas is held.
    for (int i = 1; i <= 9; ++i) {
        // Sine goes to x and cosine to y because the angle runs clockwise from up: at i = 9 the
        // offset is (r, 0), the right-hand edge, which is 90 degrees.
        const float a = glm::radians(10.0f * static_cast<float>(i));
        rw::EventSystem::PointerMove(1, c + r * glm::vec2(std::sin(a), std::cos(a)));
        Frames(1);
    }
    Frames(12);
    EXPECT_TRUE(wheel->IsPressed());
    EXPECT_NEAR(wheel->steeringWheelAngle, 90.0f, 0.5f);
    // 90 / 270 is 0.3333, which the wheel rounds to 0.33; the tolerance allows one hundredth
    // either way.
    EXPECT_NEAR(Record().steerInput, 0.33f, 0.011f);
    EXPECT_FLOAT_EQ(Record().throttleInput, 1.0f);

    // On around: the wheel stops at 270 degrees, input 1.
    for (int i = 10; i <= 45; ++i) {
        // The finger goes from 100 to 450 degrees, more than a full turn, and ends where 90
        // degrees was. The wheel must therefore add up the movement and stop at its limit, not
        // take the finger's direction as its angle.
        const float a = glm::radians(10.0f * static_cast<float>(i));
        rw::EventSystem::PointerMove(1, c + r * glm::vec2(std::sin(a), std::cos(a)));
        Frames(1);
    }
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 270.0f);
    EXPECT_FLOAT_EQ(wheel->input, 1.0f);

    rw::EventSystem::PointerUp(1, c);
    EXPECT_FALSE(wheel->IsPressed());
    // Ten frames allow 400 degrees of return, more than the 270 needed, so the wheel must stop at
    // 0 and not swing through to the other side.
    Frames(10);  // 2000 degrees per second back
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 0.0f);
    EXPECT_FLOAT_EQ(wheel->input, 0.0f);
}

TEST_F(TouchDriving, JoystickSteersAndTheMouseStandsInForAFinger) {
    Build(Mode::Joystick);
    ASSERT_TRUE(touch->joystick.Get()->object().activeInHierarchy());
    const glm::vec2 c = At(touch->joystick);
    rw::EventSystem::PointerDown(rw::EventSystem::kMouse, c);
    rw::EventSystem::PointerMove(rw::EventSystem::kMouse, c + glm::vec2(30, 0));
    rw::EventSystem::PointerMove(rw::EventSystem::kMouse, c + glm::vec2(400, 0));  // far past the rim
    Frames(2);
    EXPECT_FLOAT_EQ(touch->joystick.Get()->inputVector.x, 1.0f);
    EXPECT_FLOAT_EQ(Record().steerInput, 1.0f);
    // Sixty pixels to the left stay inside the rim, so the steering is partial; the wide bounds
    // avoid tying the test to the exact size of the joystick.
    rw::EventSystem::PointerMove(rw::EventSystem::kMouse, c - glm::vec2(60, 0));
    Frames(2);
    EXPECT_LT(Record().steerInput, -0.3f);
    EXPECT_GT(Record().steerInput, -0.7f);
    rw::EventSystem::PointerUp(rw::EventSystem::kMouse, c);
    Frames(2);
    EXPECT_FLOAT_EQ(Record().steerInput, 0.0f);

    // The mouse on the gas pedal drives as a finger does.
    rw::EventSystem::PointerDown(rw::EventSystem::kMouse, At(touch->throttle));
    Frames(100);
    EXPECT_GT(car->absoluteSpeed(), 5.0f);
}

TEST_F(TouchDriving, TiltSteersFromTheAccelerometerWhenThereIsOne) {
    Build(Mode::Gyro);
    Frames(2);
    EXPECT_FLOAT_EQ(Record().steerInput, 0.0f) << "no accelerometer: no tilt and no message";
    rw::InputDevice* acc = rw::Input::AddDevice("Accelerometer", "test tilt");
    ASSERT_NE(acc, nullptr);
    // A new sensor starts switched off; the single frame after this must be enough for tilt mode
    // to find it and enable it.
    EXPECT_FALSE(acc->enabled());
    Frames(1);
    EXPECT_TRUE(acc->enabled()) << "tilt mode switches the sensor on";
    acc->SetVector3("acceleration", {0.2f, -1.0f, 0.0f});
    Frames(2);
    // Only the x part of the acceleration steers, scaled by the sensitivity setting; the -1 in y
    // must not show up in the result.
    EXPECT_NEAR(Record().steerInput, 0.2f * Settings().gyroSensitivity, 1e-4f);
    EXPECT_FALSE(touch->left.Get()->object().activeSelf());
    EXPECT_FALSE(touch->steeringWheel.Get()->object().activeSelf());
}

TEST_F(TouchDriving, ScriptedTouchscreenFingersReachTheControlsThroughTheUISystem) {
    Build(Mode::TouchScreen);
    // The script takes raw screen positions, so both centres are worked out before it is built.
    const glm::vec2 gas = At(touch->throttle), left = At(touch->left);
    auto* input = engine->GetSubsystem<rw::InputSystem>();
    rw::InputScript s;
    // Each finger's position is set in the same frame as its press, ahead of it, so the touch
    // begins on the control and not wherever the finger was last.
    s.AtFrame(0, "<Touchscreen>/touch0/position/x", gas.x).AtFrame(0, "<Touchscreen>/touch0/position/y", gas.y);
    s.AtFrame(0, "<Touchscreen>/touch0/press", 1);
    s.AtFrame(0, "<Touchscreen>/touch1/position/x", left.x).AtFrame(0, "<Touchscreen>/touch1/position/y", left.y);
    s.AtFrame(0, "<Touchscreen>/touch1/press", 1);
    s.AtFrame(20, "<Touchscreen>/touch0/press", 0).AtFrame(20, "<Touchscreen>/touch1/press", 0);
    input->PlayScript(std::move(s));
    // Frame 15 is before the release at frame 20, so both fingers are still down and their ramps
    // are full.
    Frames(15);
    EXPECT_FLOAT_EQ(Record().throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(Record().steerInput, -1.0f);
    // This runs to frame 35, 15 frames or 0.3 s after the release, longer than the 0.2 s the
    // pedals need to fall back to 0.
    Frames(20);
    EXPECT_FLOAT_EQ(Record().throttleInput, 0.0f) << "lifted fingers let go";
    EXPECT_FALSE(rw::EventSystem::IsPointerDown(0));
}

TEST_F(TouchDriving, NitrousAloneIsFullThrottleAndSteeringWithoutButtonsStartsFromNothing) {
    Settings().mobileController = Mode::SteeringWheel;
    Hub();
    // Controls made in code: gas, nitrous and a wheel, but no left and right buttons.
    rw::SceneObject* root = rw::SceneObject::Create("Touch");
    // The root stays inactive until the canvas and pedals are assigned, so the component first
    // runs with its references in place.
    root->SetActive(false);
    auto* m = root->AddComponent<ZEVO_MobileInputs>();
    rw::SceneObject* canvasObj = rw::SceneObject::Create("Canvas", &root->transform());
    canvasObj->AddComponent<rw::Canvas>();
    auto pedal = [&](const char* name) {
        rw::RectTransform* rt = rw::CreateUIObject(name, &canvasObj->transform());
        rt->object().AddComponent<rw::Image>();
        rt->object().AddComponent<rw::Button>();
        return rt->object().AddComponent<ZEVO_UIController>();
    };
    m->mobileCanvas = canvasObj;
    m->throttle = pedal("Gas");
    m->nos = pedal("Nos");
    root->SetActive(true);
    // A leftover value is planted on purpose: with no buttons to overwrite it, only an explicit
    // reset brings the steering to 0.
    m->steerInput = 0.7f;  // whatever was left over
    m->nos.Get()->isPressing = true;
    Frames(12);  // 0.2 s and the frame the record is read in
    EXPECT_FLOAT_EQ(m->nosInput, 1.0f);
    EXPECT_FLOAT_EQ(m->throttleInput, 1.0f) << "the nitrous button presses the gas as well";
    EXPECT_FLOAT_EQ(m->steerInput, 0.0f) << "no steering source: no steering, not last frame's";
    EXPECT_FLOAT_EQ(Record().steerInput, 0.0f);

    // A pedal that is not interactable reads nothing even while held.
    m->throttle.Get()->isPressing = true;
    // The gas is now held but locked, and the nitrous that also pressed it is released, so nothing
    // may keep the throttle up.
    m->throttle.Get()->GetComponent<rw::Button>()->interactable = false;
    m->nos.Get()->isPressing = false;
    Frames(12);
    EXPECT_FLOAT_EQ(m->throttle.Get()->input, 0.0f);
    EXPECT_FLOAT_EQ(m->throttleInput, 0.0f);
}

TEST_F(TouchDriving, ATapOnTheWheelLetsGoOfIt) {
    Build(Mode::SteeringWheel);
    ZEVO_UI_SteeringWheelController* wheel = touch->steeringWheel.Get();
    const glm::vec2 c = At(touch->steeringWheel);
    // The press is off centre and is lifted at the same point, with no move between. The release
    // must come from the pointer going up, since no drag ever starts or ends.
    rw::EventSystem::PointerDown(3, c + glm::vec2(40, 60));
    EXPECT_TRUE(wheel->IsPressed());
    rw::EventSystem::PointerUp(3, c + glm::vec2(40, 60));  // never became a drag
    EXPECT_FALSE(wheel->IsPressed());
}

// Checks the static wheel arithmetic without an engine. The angle is divided by the largest angle
// and rounded to two decimals: 2.7 / 270 gives 0.01, while 0.5 / 270 is 0.0019 and gives 0. The
// function does not clamp, so 300 / 270 gives 1.11; keeping the angle within the limit is left to
// the wheel itself.
TEST(TouchWheel, InputIsTheAngleOverTheLargestAngleInHundredths) {
    struct Case {
        float angle, input;
    } cases[] = {{135.0f, 0.5f}, {2.7f, 0.01f}, {-270.0f, -1.0f}, {0.0f, 0.0f}, {0.5f, 0.0f}, {300.0f, 1.11f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ZEVO_UI_SteeringWheelController::InputForAngle(c.angle, 270.0f), c.input) << c.angle;
    // A largest angle of 0 must give 0 and not a division by zero.
    EXPECT_FLOAT_EQ(ZEVO_UI_SteeringWheelController::InputForAngle(100.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(ZEVO_UI_SteeringWheelController::AngleFromUp({1, 0}), 90.0f);
    EXPECT_FLOAT_EQ(ZEVO_UI_SteeringWheelController::AngleFromUp({0, -1}), 180.0f);
    // A finger exactly on the centre has no direction; it counts as straight up, so the result is
    // still a usable number.
    EXPECT_FLOAT_EQ(ZEVO_UI_SteeringWheelController::AngleFromUp({0, 0}), 0.0f);
}
