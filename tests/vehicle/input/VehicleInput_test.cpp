// The vehicle input module: dead zones, the record it reads, the driving aids,
// the preset steering factor and the button handlers.
#include <gtest/gtest.h>

#include "tests/vehicle/input/InputFixture.hpp"
#include "vehicle/Event/ZEVO_Events.hpp"
#include "vehicle/Vehicle/ZEVO_Axle.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

using input_test::VehicleInputTest;

// Checks how raw driver input becomes a car's steering, throttle and brake values, and how button
// calls reach its engine and gearbox. The first test calls the dead zone function alone; the
// others share a fixture with a floor, a spawned player car and a hand-made input record. Tests of
// the processing set the car's state, push the record through one module frame with Process and
// read the module's results. Where a shift has to finish or a real key is pressed, Frames steps
// the whole engine instead.
TEST(VehicleInputDeadzone, MapsTheLiveRangeOntoZeroToOne) {
    struct Case {
        float input, deadzone, expected;
    };
    // Input up to the dead zone gives 0 and the rest is stretched over the full range with its
    // sign kept: (0.525 - 0.05) / (1 - 0.05) = 0.5, and full input still reaches 1.
    const Case cases[] = {
        {0.05f, 0.05f, 0.0f},
        {0.049f, 0.05f, 0.0f},
        {0.525f, 0.05f, 0.5f},
        {-0.525f, 0.05f, -0.5f},
        {-1.0f, 0.05f, -1.0f},
        {1.0f, 0.05f, 1.0f},
        {0.3f, 0.0f, 0.3f},
        // A dead zone of 1 or more swallows everything instead of dividing by zero.
        {1.0f, 1.0f, 0.0f},
        {0.9f, 1.0f, 0.0f},
        {1.0f, 1.5f, 0.0f},
        {-1.0f, 2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input << " with dead zone " << c.deadzone);
        const float out = ZEVO_Input::ApplyDeadzone(c.input, c.deadzone);
        // Unguarded, input 1.0 with dead zone 1.0 would be 0 / 0 and input 0.9 would be -0.1 / 0,
        // hence the check for NaN and infinity.
        EXPECT_TRUE(std::isfinite(out));
        EXPECT_NEAR(out, c.expected, 1e-5f);
    }
}

class VehicleInput : public VehicleInputTest {
protected:
    ZEVO_CarController* car = nullptr;
    ZEVO_Input* input = nullptr;
    // Fields keep their values between Process calls, so a case rewrites just the ones it varies.
    // gtest builds a new fixture object, and with it a new record, for each test.
    ZEVO_InputsRef record = ZEVO_NewInputs();

    void SetUp() override {
        VehicleInputTest::SetUp();
        Floor();
        car = SpawnCar();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use car and input
        // without checking them again.
        ASSERT_NE(car, nullptr);
        Frames(2);  // the preset applies one physics step after the car is enabled
        input = car->Inputs();
        ASSERT_NE(input, nullptr);
    }

    // One frame of the module on a hand-made record and vehicle state
    // (the car controller's step is not run, so these values hold).
    void Process(float speed, bool reversing = false, bool shifting = false) {
        // All three are written on every call: leaving out the flags clears whatever an earlier
        // call or a run of Frames left in them.
        car->speed = speed;
        car->reversingNow = reversing;
        car->shiftingNow = shifting;
        input->OverrideInputs(record);
        input->OnFrame();
    }
    // Both front wheels get the same values, so a mean over the axle equals the slip passed in.
    // Raw and filtered slip are set together to keep them consistent. A failed ASSERT in here
    // returns from this helper only; the calling test goes on.
    void SetFrontSlip(float slip, float steerAngle) {
        ZEVO_Axle* front = car->FrontAxle();
        ASSERT_NE(front, nullptr);
        for (ZEVO_WheelCollider* w : {front->leftWheelCollider.Get(), front->rightWheelCollider.Get()}) {
            ASSERT_NE(w, nullptr);
            w->isGrounded = true;
            w->wheelHit.sidewaysSlip = slip;
            w->_filteredSidewaysSlip = slip;
            w->WheelCollider()->steerAngle = steerAngle;
        }
    }
};

TEST_F(VehicleInput, ThePlayerVehicleDrivesFromTheHubRecord) {
    ASSERT_TRUE(Keyboard()->SetControl("w", 1));
    ASSERT_TRUE(Keyboard()->SetControl("space", 1));
    Frames(3);
    EXPECT_EQ(input->inputs, ZEVO_InputManager::Instance()->inputs);
    EXPECT_FLOAT_EQ(input->throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(input->handbrakeInput, 1.0f);
    // The end of the path: key, hub record, module, then the car controller's own throttle.
    EXPECT_FLOAT_EQ(car->throttleInput_P, 1.0f);

    // A change of control lets go of the hub's record.
    car->SetCanControl(false);
    Frames(1);
    EXPECT_NE(input->inputs, ZEVO_InputManager::Instance()->inputs);
    // The w key is still held, so a throttle of 0 comes from the change of control and not from a
    // release.
    EXPECT_FLOAT_EQ(input->throttleInput, 0.0f);
}

TEST_F(VehicleInput, ThePresetSteeringCurveIsAFactorOfTheAxlesMaximumAngle) {
    ZEVO_Axle* front = car->FrontAxle();
    ASSERT_NE(front, nullptr);
    // The expected values below divide by this angle, so a zero has to end the test here.
    ASSERT_GT(front->maxSteerAngle, 0.0f);
    // The default preset is authored in degrees (40 at standstill, 5 at 200 km/h).
    EXPECT_NEAR(input->steeringCurve.Evaluate(0.0f), 40.0f / front->maxSteerAngle, 1e-4f);
    // With a maximum of 40 degrees, for example, the two ends of the curve would be 1 and 0.125.
    EXPECT_NEAR(input->steeringCurve.Evaluate(200.0f), 5.0f / front->maxSteerAngle, 1e-4f);

    // With both aids off, the curve alone shapes the steering.
    input->counterSteering = false;
    input->steeringLimiter = false;
    record->steerInput = 1.0f;
    Process(0.0f);
    EXPECT_LE(input->steerInput, 1.0f);
    // An axle that turns less than 40 degrees has a factor above 1 at standstill: 40 / 35 is about
    // 1.14, and the steering is then held at 1.
    EXPECT_NEAR(input->steerInput, std::min(1.0f, 40.0f / front->maxSteerAngle), 1e-4f);
}

TEST_F(VehicleInput, ProcessedSteeringNeverLeavesFullLock) {
    input->counterSteering = false;
    input->steeringLimiter = false;
    // A curve installed as is (degrees, not a factor) would ask for 40 times full lock.
    input->steeringCurve = rw::AnimationCurve({{0, 40}, {200, 5}});
    // Both signs are tried to reach each end of the clamp. 0.5 has to stay last, because the check
    // after the loop reads the result it leaves behind.
    for (float steer : {1.0f, -1.0f, 0.5f}) {
        record->steerInput = steer;
        Process(0.0f);
        EXPECT_GE(input->steerInput, -1.0f);
        EXPECT_LE(input->steerInput, 1.0f);
    }
    EXPECT_FLOAT_EQ(input->steerInput, 1.0f);  // 0.5 · 40 clamps to 1
}

TEST_F(VehicleInput, DefaultCurveScalesSteeringBySpeed) {
    input->counterSteering = false;
    input->steeringLimiter = false;
    // The spawned car's curve was replaced by the preset's, so a newly constructed module supplies
    // the default one.
    input->steeringCurve = ZEVO_Input().steeringCurve;
    struct Case {
        float speed, factor;
    };
    // Full steering makes the output equal to the curve's factor. The curve holds its last value
    // past 200 km/h, so 250 gives 0.15 as well.
    for (const Case& c : {Case{0, 1}, Case{100, 0.2f}, Case{200, 0.15f}, Case{250, 0.15f}}) {
        record->steerInput = 1.0f;
        Process(c.speed);
        EXPECT_NEAR(input->steerInput, c.factor, 1e-4f) << c.speed << " km/h";
    }
}

TEST_F(VehicleInput, AutomaticReverseEngagesAtStandstillWithFullBrake) {
    ZEVO_Gearbox* gearbox = car->Gearbox();
    ASSERT_NE(gearbox, nullptr);
    ASSERT_EQ(gearbox->transmissionType, ZEVO_Gearbox::TransmissionType::Automatic);
    record->brakeInput = 1.0f;
    Process(2.0f);
    EXPECT_TRUE(gearbox->shiftingNow);  // the shift to reverse is under way
    // Process runs the input module alone; the engine has to step before the gearbox can complete
    // the shift.
    Frames(20);
    EXPECT_EQ(gearbox->currentGearState.gearState, ZEVO_Gearbox::GearState::InReverseGear);

    // Backing up at -10 km/h with the brake released keeps reverse.
    record->brakeInput = 0.0f;
    Process(-10.0f, /*reversing=*/true);
    // Process writes the car's shiftingNow, not the gearbox's, so this flag tells whether a shift
    // was requested.
    EXPECT_FALSE(gearbox->shiftingNow);
    // Slower than 3 km/h backwards with the brake below 0.75: first gear again.
    record->brakeInput = 0.5f;
    // Both limits are met now: 2 is below 3 km/h and 0.5 is below 0.75. The call at -10 km/h met
    // only the brake limit and stayed in reverse.
    Process(-2.0f, /*reversing=*/true);
    EXPECT_TRUE(gearbox->shiftingNow);
    Frames(20);
    EXPECT_EQ(gearbox->currentGearState.gearState, ZEVO_Gearbox::GearState::InForwardGear);
    // Gears count from 0, so this is first gear.
    EXPECT_EQ(gearbox->currentGear, 0);
}

TEST_F(VehicleInput, InReverseThrottleBrakesAndBrakeDrivesWithRawValues) {
    record->throttleInput = 0.04f;  // inside the dead zone, still passed on raw
    record->brakeInput = 0.6f;
    // The pedals trade places while reversing. Exact equality shows that no dead zone was applied:
    // one of 0.05 would turn 0.6 into about 0.579 and 0.04 into 0.
    Process(-5.0f, /*reversing=*/true);
    EXPECT_FLOAT_EQ(input->throttleInput, 0.6f);
    EXPECT_FLOAT_EQ(input->brakeInput, 0.04f);
}

TEST_F(VehicleInput, ThrottleIsCutWhileShifting) {
    record->throttleInput = 1.0f;
    Process(30.0f, false, /*shifting=*/true);
    EXPECT_FLOAT_EQ(input->throttleInput, 0.0f);
}

TEST_F(VehicleInput, CounterSteeringFromFrontSlip) {
    input->steeringLimiter = false;
    // An empty curve leaves the steering unscaled, so the slip alone accounts for any change.
    input->steeringCurve = rw::AnimationCurve();
    SetFrontSlip(-0.4f, 0.0f);
    struct Case {
        float steer, expected;
    };
    // With no steering, half the slip comes through: -0.4 · 0.5 = -0.2. At full lock the result
    // stays at 1 or -1.
    for (const Case& c : {Case{1.0f, 1.0f}, Case{0.0f, -0.2f}, Case{-1.0f, -1.0f}}) {
        SetFrontSlip(-0.4f, 0.0f);
        record->steerInput = c.steer;
        Process(0.0f);
        EXPECT_NEAR(input->steerInput, c.expected, 1e-4f) << "steering " << c.steer;
    }
    // A tiny counter-steer snaps to 0.
    SetFrontSlip(-0.03f, 0.0f);
    // By the same half, a slip of -0.03 would give -0.015, which is small enough to be dropped.
    record->steerInput = 0.0f;
    Process(0.0f);
    EXPECT_FLOAT_EQ(input->steerInput, 0.0f);
}

TEST_F(VehicleInput, SteeringLimiterHoldsBackAgainstTheSlide) {
    input->counterSteering = false;
    input->steeringCurve = rw::AnimationCurve();
    struct Case {
        float speed, slip, steer, expected;
    };
    // Full steering against the sign of the slip comes out as 1 - |slip|: slip -0.5 leaves 0.5,
    // slip 0.25 leaves -0.75. Steering with the same sign passes unchanged. A slip of -2 would
    // push the result below zero, so it stops at 0.
    const Case cases[] = {
        {50, -0.5f, 1.0f, 0.5f}, {50, -0.5f, -1.0f, -1.0f}, {50, 0.25f, -1.0f, -0.75f}, {50, 0.25f, 1.0f, 1.0f},
        {50, -2.0f, 0.6f, 0.0f}, {10, -0.5f, 1.0f, 1.0f},  // below 15 km/h the limiter is off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " km/h, slip " << c.slip << ", steering " << c.steer);
        SetFrontSlip(c.slip, 10.0f);
        record->steerInput = c.steer;
        Process(c.speed);
        EXPECT_NEAR(input->steerInput, c.expected, 1e-4f);
    }
    // Wheels that do not steer are not part of the mean.
    SetFrontSlip(-0.5f, 0.0f);
    record->steerInput = 1.0f;
    Process(50.0f);
    // The first case had the same speed and slip with wheels at 10 degrees and gave 0.5; only the
    // angle differs here.
    EXPECT_FLOAT_EQ(input->steerInput, 1.0f);
}

TEST_F(VehicleInput, ButtonHandlersActOnlyOnAVehicleThePlayerMayControl) {
    ZEVO_Engine* eng = car->Engine();
    ZEVO_Gearbox* gearbox = car->Gearbox();
    ASSERT_NE(eng, nullptr);
    ASSERT_NE(gearbox, nullptr);
    struct Case {
        bool canControl, external, acts;
    };
    // A button acts only if the player has control and no external control is set; the third case
    // shows that external control overrides canControl.
    for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "canControl " << c.canControl << ", external " << c.external);
        car->canControl = c.canControl;
        car->externalControl = c.external;
        eng->engineRunning = true;
        ZEVO_InputManager::Instance()->StartEngine();  // the start/stop key: a running engine is killed
        EXPECT_EQ(eng->engineRunning, !c.acts);
        const auto before = gearbox->currentGearState.gearState;
        ZEVO_InputManager::Instance()->GearShiftToN();
        EXPECT_EQ(gearbox->currentGearState.gearState != before, c.acts);
        // Put back by hand so that each case starts in the same gear; where the button did
        // nothing, this changes nothing.
        gearbox->currentGearState.gearState = before;
    }
}

TEST_F(VehicleInput, ReverseKeyShiftsAManualGearboxIntoReverse) {
    // (An automatic gearbox at standstill goes back to first gear unless the brake is held.)
    car->Gearbox()->transmissionType = ZEVO_Gearbox::TransmissionType::Manual;
    ASSERT_TRUE(Keyboard()->SetControl("0", 1));
    // One frame sees the key down before it is released; the 20 frames that follow give the shift
    // time to finish.
    Frames(1);
    ASSERT_TRUE(Keyboard()->SetControl("0", 0));
    Frames(20);
    EXPECT_EQ(car->Gearbox()->currentGearState.gearState, ZEVO_Gearbox::GearState::InReverseGear);
    EXPECT_EQ(car->direction, -1);
}

TEST_F(VehicleInput, ADisabledModuleReceivesNoButtons) {
    ZEVO_Engine* eng = car->Engine();
    input->SetEnabled(false);
    eng->engineRunning = true;
    ZEVO_InputManager::Instance()->StartEngine();
    EXPECT_TRUE(eng->engineRunning);
    input->SetEnabled(true);
    // The same call that had no effect while the module was disabled now kills the engine, which
    // shows that enabling it restores the buttons.
    ZEVO_InputManager::Instance()->StartEngine();
    EXPECT_FALSE(eng->engineRunning);
}

TEST_F(VehicleInput, TheInputDebuggerNamesWhatEachButtonDid) {
    std::vector<std::string> texts;
    // Declared after texts, so it is destroyed first and the callback never writes to a dead
    // vector.
    rw::ScopedSubscription sub(ZEVO_Events::OnZEVOUIInformer, [&](const std::string& t) { texts.push_back(t); });
    ZEVO_InputManager* hub = ZEVO_InputManager::Instance();
    ZEVO_Settings* settings = input->ZEVOSettings();
    ASSERT_NE(settings, nullptr);

    settings->useInputDebugger = false;
    hub->GearShiftToN();
    EXPECT_TRUE(texts.empty());
    // The N button toggles, so this second call undoes the first. It is silent too, as the
    // debugger is still off.
    hub->GearShiftToN();  // back in gear

    settings->useInputDebugger = true;
    // A running engine makes the first StartEngine report a kill and the second a start.
    car->Engine()->engineRunning = true;
    hub->StartEngine();
    hub->StartEngine();
    hub->GearShiftToN();
    hub->GearShiftToN();
    hub->ToggleGear(ZEVO_Gearbox::TransmissionType::Manual);
    hub->AutomaticGear(ZEVO_Gearbox::SemiAutomaticDNRPGear::R);
    // The whole list is compared, so order and count matter: six calls, six texts, and nothing
    // from the silent calls before.
    EXPECT_EQ(texts, (std::vector<std::string>{"Killing Engine", "Starting Engine", "Shifted To N", "Shifted From N",
                                               "Automatic Gearbox = Manual", "Automatic Gearbox = R"}));
    // Picking R also changed the transmission type, which the call before had set to Manual.
    EXPECT_EQ(car->Gearbox()->transmissionType, ZEVO_Gearbox::TransmissionType::Automatic_DNRP);
    EXPECT_EQ(car->Gearbox()->automaticGearSelector, ZEVO_Gearbox::SemiAutomaticDNRPGear::R);
}
