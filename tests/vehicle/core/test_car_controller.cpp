// The car controller: received and read-back inputs, drivetrain aggregates,
// handling presets, engine messages and collision forwarding.
#include "VehicleCoreTest.hpp"
#include "vehicle/Event/ZEVO_Events.hpp"
#include "vehicle/Vehicle/ZEVO_Axle.hpp"
#include "vehicle/Vehicle/ZEVO_Axles.hpp"
#include "vehicle/Vehicle/ZEVO_Clutch.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"
#include "vehicle/Vehicle/ZEVO_Differential.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

using namespace vehicletest;

// Checks what the car controller takes from its modules and what it hands on to them. The tests
// spawn the minimal car, or build a bare root where the number of differentials matters, set
// values on the modules, run a step and read the controller's fields. The step matters because
// inputs, ratios and speeds are refreshed there, not when a module is changed. PresetTest adds a
// handling preset to the settings and follows it in the other direction, from the scene manager
// through the controller into gearbox, axles and wheels.
class CarControllerTest : public VehicleCoreTest {};

TEST_F(CarControllerTest, ControlOffGivesTheOnDisableBrakes) {
    ZEVO_CarController* car = SpawnCar();
    ZEVO_Input* input = car->Inputs();
    input->applyBrakeOnDisable = true;
    input->applyHandBrakeOnDisable = true;
    // With control off, the throttle and steering set below are ignored, and the two on-disable
    // options alone decide whether the brakes are fully on or fully off.
    car->canControl = false;
    input->throttleInput = 1;
    input->steerInput = -1;
    Steps(1);
    EXPECT_EQ(car->throttleInput_P, 0.0f);
    EXPECT_EQ(car->steerInput_P, 0.0f);
    EXPECT_EQ(car->brakeInput_P, 1.0f);
    EXPECT_EQ(car->handbrakeInput_P, 1.0f);
    input->applyBrakeOnDisable = false;
    input->applyHandBrakeOnDisable = false;
    Steps(1);
    EXPECT_EQ(car->brakeInput_P, 0.0f);
    EXPECT_EQ(car->handbrakeInput_P, 0.0f);
}

TEST_F(CarControllerTest, ControlOnCopiesTheInputModule) {
    ZEVO_CarController* car = SpawnCar();
    ZEVO_Input* input = car->Inputs();
    // Each channel except the nitrous-style full value gets its own number, so two inputs copied
    // into each other's place would be noticed.
    input->throttleInput = 0.7f;
    input->brakeInput = 0.2f;
    input->steerInput = -0.4f;
    input->handbrakeInput = 0.1f;
    input->nosInput = 1.0f;
    Steps(1);
    EXPECT_FLOAT_EQ(car->throttleInput_P, 0.7f);
    EXPECT_FLOAT_EQ(car->brakeInput_P, 0.2f);
    EXPECT_FLOAT_EQ(car->steerInput_P, -0.4f);
    EXPECT_FLOAT_EQ(car->handbrakeInput_P, 0.1f);
    EXPECT_FLOAT_EQ(car->nosInput_P, 1.0f);
}

TEST_F(CarControllerTest, SignedSpeedIsTheForwardVelocityInKmh) {
    struct Case {
        float headingDeg;
        glm::vec3 velocity;
        float kmh;
    };
    // 10 m/s is 36 km/h. At a heading of 90 degrees forward is +x, so the same +z velocity counts
    // as 0; in the last case the sideways 3 and the falling -5 are left out.
    for (Case c : {Case{0, {0, 0, 10}, 36}, Case{0, {0, 0, -10}, -36}, Case{90, {10, 0, 0}, 36},
                   Case{90, {0, 0, 10}, 0}, Case{0, {3, -5, 10}, 36}}) {
        ZEVO_CarController* car =
            SpawnCar({0, 50, 0}, false, true, true, glm::angleAxis(glm::radians(c.headingDeg), glm::vec3(0, 1, 0)));
        // Gravity would change the velocity during the step before the speed is read.
        car->Rigid()->useGravity = false;
        car->Rigid()->SetVelocity(c.velocity);
        Steps(1);
        EXPECT_NEAR(car->speed, c.kmh, 0.05f) << c.headingDeg << " deg";
        EXPECT_NEAR(car->absoluteSpeed(), std::abs(c.kmh), 0.05f);
        rw::Object::Destroy(&car->object());
        Steps(1);
    }
}

TEST_F(CarControllerTest, FinalDriveIsTheMeanOverActiveDifferentials) {
    struct Case {
        std::vector<float> ratios;
        std::vector<bool> active;
        float expected;
    };
    // Ratios 3.5 and 4.5 average to 4. An inactive differential is left out of both sum and count,
    // giving 3.5 and not 1.75. With none active the ratio falls back to 1, which keeps the top
    // speed finite.
    for (const Case& c : {Case{{3.5f, 4.5f}, {true, true}, 4.0f}, Case{{3.7f}, {true}, 3.7f},
                          Case{{3.5f, 4.5f}, {true, false}, 3.5f}, Case{{3.5f}, {false}, 1.0f}, Case{{}, {}, 1.0f}}) {
        rw::SceneObject* root = BareRoot();
        for (size_t i = 0; i < c.ratios.size(); ++i) {
            rw::SceneObject* d = Child(root, "Differential " + std::to_string(i));
            d->AddComponent<ZEVO_Differential>()->finalDriveRatio = c.ratios[i];
            d->SetActive(c.active[i]);
        }
        root->SetActive(true);
        auto* car = root->GetComponent<ZEVO_CarController>();
        EXPECT_FLOAT_EQ(car->GetFinalDriveRatio(), c.expected) << c.ratios.size() << " differentials";
        Steps(1);
        EXPECT_FLOAT_EQ(car->differentialRatio, c.expected);
        EXPECT_TRUE(std::isfinite(car->maximumSpeed));
    }
}

TEST_F(CarControllerTest, DrivetrainAggregatesFromTheModules) {
    ZEVO_CarController* car = SpawnCar();
    ZEVO_Gearbox* gearbox = car->Gearbox();
    gearbox->gearRatios = {3.0f, 2.0f, 1.0f};
    // Gears count from 0, so gear 1 of 3, 2, 1 has the ratio 2.
    gearbox->OverrideGear(1, 1.0f, ZEVO_Gearbox::GearState::InForwardGear);
    car->Differentials()[0]->finalDriveRatio = 4.0f;
    car->Engine()->OverrideRPM(3000);
    car->Engine()->maxEngineRPM = 6000;
    Steps(1);
    EXPECT_EQ(car->currentGear, 1);
    EXPECT_FLOAT_EQ(car->currentGearRatio, 2.0f);
    EXPECT_FLOAT_EQ(car->lastGearRatio, 1.0f);
    EXPECT_FLOAT_EQ(car->differentialRatio, 4.0f);
    EXPECT_EQ(car->direction, 1);
    EXPECT_FALSE(car->reversingNow);
    EXPECT_FLOAT_EQ(car->engineRPM, car->Engine()->engineRPM);
    const float r = car->GetAverageWheelRadius(car->PoweredAxles());
    EXPECT_NEAR(r, 0.34f, 1e-5f);
    // Road speed in km/h for one wheel turn per minute: circumference in metres, times 60 minutes,
    // over 1000. With a radius of 0.34 this is about 0.128, so 6000 rpm through top gear 1 and
    // final drive 4 gives about 192 km/h.
    const float perRpm = r * 2 * glm::pi<float>() * 60 / 1000;
    EXPECT_NEAR(car->maximumSpeed, perRpm * 6000 / 1.0f / 4.0f, 1e-2f);
    // Uses the engine speed after the step, since it need not still be the 3000 set above.
    EXPECT_NEAR(car->targetWheelSpeedForCurrentGear, perRpm * car->engineRPM / 2.0f / 4.0f, 1e-2f);

    // The gear number is 0 here and in neutral below; the state, not the number, decides the
    // direction.
    gearbox->OverrideGear(0, 1.0f, ZEVO_Gearbox::GearState::InReverseGear);
    Steps(1);
    EXPECT_EQ(car->direction, -1);
    EXPECT_TRUE(car->reversingNow);
    gearbox->OverrideGear(0, 0.0f, ZEVO_Gearbox::GearState::Neutral);
    Steps(1);
    EXPECT_TRUE(car->NGearNow);
    EXPECT_EQ(car->tractionWheelRPM2EngineRPM, 0.0f);  // no gear transmits
}

TEST_F(CarControllerTest, ZeroOrMissingRatiosLeaveDerivedSpeedsAtZero) {
    // No gears, a single zero ratio, and a zero in top gear only. The last case matters because
    // top speed comes from the last ratio: the usable first gear of 2 must not hide the zero.
    for (std::vector<float> ratios : {std::vector<float>{}, std::vector<float>{0.0f}, std::vector<float>{2.0f, 0.0f}}) {
        ZEVO_CarController* car = SpawnCar();
        car->Gearbox()->gearRatios = ratios;
        car->Engine()->OverrideRPM(3000);
        Steps(1);
        EXPECT_EQ(car->maximumSpeed, 0.0f) << ratios.size() << " ratios";
        EXPECT_TRUE(std::isfinite(car->targetWheelSpeedForCurrentGear));
        EXPECT_TRUE(std::isfinite(car->tractionWheelRPM2EngineRPM));
        rw::Object::Destroy(&car->object());
        Steps(1);
    }
    ZEVO_CarController* car = SpawnCar();
    // An active differential with ratio 0 does not fall back to 1 as a missing one does; both
    // derived speeds become 0 instead of infinite.
    car->Differentials()[0]->finalDriveRatio = 0.0f;
    Steps(1);
    EXPECT_EQ(car->maximumSpeed, 0.0f);
    EXPECT_EQ(car->targetWheelSpeedForCurrentGear, 0.0f);
}

TEST_F(CarControllerTest, AverageWheelRadiusDividesByBothSidesOfEveryAxle) {
    ZEVO_CarController* car = SpawnCar();
    ZEVO_Axle* rear = car->RearAxle();
    std::vector<ZEVO_Axle*> axles{rear};
    EXPECT_NEAR(car->GetAverageWheelRadius(axles), 0.34f, 1e-5f);
    rear->rightWheelCollider = nullptr;  // one wheel left: still divided by 2
    EXPECT_NEAR(car->GetAverageWheelRadius(axles), 0.17f, 1e-5f);
    EXPECT_NEAR(car->GetAverageWheelRadius(rear), 0.17f, 1e-5f);
    // An empty axle list gives 0 for radius, speed and slip alike, so callers never see the result
    // of a division by zero.
    EXPECT_EQ(car->GetAverageWheelRadius(std::vector<ZEVO_Axle*>{}), 0.0f);
    EXPECT_EQ(car->GetAverageWheelRPM(std::vector<ZEVO_Axle*>{}), 0.0f);
    EXPECT_EQ(car->GetAverageWheelSlip(std::vector<ZEVO_Axle*>{}), 0.0f);
}

TEST_F(CarControllerTest, ReadBackAveragesTheAxleRoles) {
    ZEVO_CarController* car = SpawnCar();
    Steps(3);  // the modules' own steps run after the root's: read back once they settled
    // Each value is read back from the axles that do that job: throttle from the rear, steering
    // from the front, braking as the mean of both.
    EXPECT_EQ(car->throttleInput_V, car->RearAxle()->throttleInput);
    const float meanBrake = (car->FrontAxle()->brakeInput + car->RearAxle()->brakeInput) / 2;
    EXPECT_FLOAT_EQ(car->brakeInput_V, meanBrake);
    EXPECT_FLOAT_EQ(car->clutchInput_V, car->Clutch()->clutchInput);
    EXPECT_FLOAT_EQ(car->gearInput_V, car->Gearbox()->gearInput);
    EXPECT_FLOAT_EQ(car->steerAngle, car->FrontAxle()->steerAngle);
}

TEST_F(CarControllerTest, EngineMessages) {
    ZEVO_CarController* car = SpawnCar();
    EXPECT_EQ(car->object().SendMessage("SetCanControl", false), 1);
    EXPECT_FALSE(car->canControl);
    // No step runs between message and check: the engine must switch at once, and switching on
    // goes straight to running without a starting phase.
    car->object().SendMessage("SetEngine", false);
    EXPECT_FALSE(car->Engine()->engineRunning);
    car->object().SendMessage("SetEngine", true);
    EXPECT_TRUE(car->Engine()->engineRunning);
    EXPECT_FALSE(car->Engine()->engineStarting);
}

class PresetTest : public CarControllerTest {
protected:
    void SetUp() override {
        // Has to come first: it prepares the fresh settings copy that the lines below edit.
        CarControllerTest::SetUp();
        auto settings = ZEVO_RuntimeSettings::ZEVOSettingsInstance();
        // Slot 0 keeps default values and slot 1 holds the preset under test, so selecting index 1
        // is clearly told apart from the default.
        settings->behaviorTypes.assign(2, ZEVO_Settings::BehaviorType{});
        ZEVO_Settings::BehaviorType& p = settings->behaviorTypes[1];
        p.angularDrag = 0.33f;
        p.gearShiftingThreshold = 0.6f;
        p.gearShiftingDelayMinimum = 0.3f;
        p.gearShiftingDelayMaximum = 0.4f;
        p.antiRollMinimum = 2500;
        p.differentialType = ZEVO_Differential::DifferentialType::FullLocked;
        p.driftMode = true;
        // Front and rear differ so that a mix-up of the axles shows in the wheels' friction
        // curves.
        p.forwardExtremumValue_F = 1.2f;
        p.forwardExtremumValue_R = 0.7f;
        p.limitSteering = false;
        // No preset is in force when the cars spawn; SetBehavior(1) in each test is what selects
        // it.
        settings->overrideBehavior = false;
    }
};

TEST_F(PresetTest, SelectedPresetIsAppliedOneStepLater) {
    ZEVO_CarController* car = SpawnCar();
    Manager()->SetBehavior(1);
    EXPECT_NE(car->Gearbox()->shiftThreshold, 0.6f);  // not yet
    Steps(1);
    EXPECT_FLOAT_EQ(car->Rigid()->angularDrag, 0.33f);
    EXPECT_FLOAT_EQ(car->Gearbox()->shiftThreshold, 0.6f);
    EXPECT_FLOAT_EQ(car->Gearbox()->shiftingTime, 0.3f);  // 0.2 raised into 0.3..0.4
    EXPECT_EQ(car->Differentials()[0]->differentialType, ZEVO_Differential::DifferentialType::FullLocked);
    EXPECT_FALSE(car->Inputs()->steeringLimiter);
    EXPECT_FLOAT_EQ(car->FrontAxle()->antirollForce, 2500);
    // One front left and one rear right wheel, so both axles and both sides are sampled.
    ZEVO_WheelCollider* front = car->FrontAxle()->leftWheelCollider.Get();
    ZEVO_WheelCollider* rear = car->RearAxle()->rightWheelCollider.Get();
    EXPECT_TRUE(front->driftMode);
    EXPECT_TRUE(rear->driftMode);
    EXPECT_FLOAT_EQ(front->forwardFrictionCurve.extremumValue, 1.2f);
    EXPECT_FLOAT_EQ(rear->forwardFrictionCurve.extremumValue, 0.7f);
}

TEST_F(PresetTest, IneffectiveVehicleAndWithdrawnSelectionChangeNothing) {
    ZEVO_CarController* ignoring = SpawnCar({0, 0.6f, 0});
    ignoring->ineffectiveBehavior = true;
    ZEVO_CarController* late = SpawnCar({5, 0.6f, 0});
    // One baseline serves both cars, as they come from the same template.
    const float drag = ignoring->Rigid()->angularDrag;
    Manager()->SetBehavior(1);
    // The selection is withdrawn before the delayed application runs.
    ZEVO_RuntimeSettings::ZEVOSettingsInstance()->overrideBehavior = false;
    // One step more than the delay, so a late application would have happened by now.
    Steps(2);
    EXPECT_FLOAT_EQ(ignoring->Rigid()->angularDrag, drag);
    EXPECT_FLOAT_EQ(late->Rigid()->angularDrag, drag);
    EXPECT_NE(late->Gearbox()->shiftThreshold, 0.6f);
}

TEST_F(PresetTest, SingleAxleVehicleGetsNoAxleOrFrictionValues) {
    ZEVO_CarController* car = SpawnCar();
    ZEVO_Axle* front = car->FrontAxle();
    auto& axles = car->AxleManager()->_axles;
    // The front axle is fetched above, before it leaves the list. Its anti-roll force then serves
    // as the untouched value to compare the rear axle with.
    axles.erase(axles.begin());  // only the rear axle is listed
    const float antiroll = front->antirollForce;
    ZEVO_Axle* rear = axles[0].Get();
    Manager()->SetBehavior(1);
    Steps(1);
    EXPECT_FLOAT_EQ(rear->antirollForce, antiroll);
    EXPECT_FALSE(rear->leftWheelCollider->driftMode);
    // Only the axle and wheel part of the preset is skipped; gearbox and differential still take
    // their values.
    EXPECT_FLOAT_EQ(car->Gearbox()->shiftThreshold, 0.6f);
    EXPECT_EQ(car->Differentials()[0]->differentialType, ZEVO_Differential::DifferentialType::FullLocked);
}

TEST_F(CarControllerTest, CollisionIsAnnouncedBeforeTheDamageModuleSeesIt) {
    Floor();
    ZEVO_CarController* car = SpawnCar({0, 1.5f, 0});
    // Used as a marker: the flag is down again once the damage module has handled a collision. If
    // the first announcement still sees it up, the event came before the damage.
    car->Damage()->repaired = true;
    std::vector<bool> repairedWhenAnnounced;
    rw::ScopedSubscription s(ZEVO_Events::OnZEVOCollision, [&](ZEVO_CarController* v, const rw::Contact&) {
        if (v == car) repairedWhenAnnounced.push_back(v->Damage()->repaired);
    });
    // Drop the body onto the floor with its wheels out of the way.
    for (const auto& w : car->AllWheelColliders()) w->WheelCollider()->SetEnabled(false);
    // Stops after three announcements, or after 100 steps if the car never lands, so a failure
    // ends in the assertion below and not in an endless loop.
    for (int i = 0; i < 100 && repairedWhenAnnounced.size() < 3; ++i) Steps(1);
    ASSERT_GE(repairedWhenAnnounced.size(), 3u);  // begin, then every step of the lasting contact
    EXPECT_TRUE(repairedWhenAnnounced[0]);
    EXPECT_FALSE(car->Damage()->repaired);
}
