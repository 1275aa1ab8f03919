// The drivetrain modules on an assembled hatchback: the behaviours that need
// the vehicle root, and the three mended faults.
#include "tests/vehicle/drivetrain/DrivetrainTrack.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"

namespace {

// Tests the drivetrain modules one at a time on a car that already stands on the track with its
// engine idling. A test sets fields by hand and then either calls a module's method directly,
// which isolates one calculation, or runs frames so that the input, the modules and the physics
// act together. The inherited track helpers supply the car, its modules and the scripted driver.
// Values set by hand last until a frame overwrites them, so the order of set-up, call and check
// matters.
class DrivetrainModules : public DrivetrainTrack {
protected:
    void SetUp() override {
        DrivetrainTrack::SetUp();
        LoadTrack();
        // These tests drive the gearbox by hand: keep the driver aids out of it.
        if (ZEVO_Input* input = car->Inputs()) input->autoReverse = false;
        RunSeconds(0.5f);  // settled on its wheels, engine idling
    }
    ZEVO_WheelCollider* FL() { return Front()->leftWheelCollider.Get(); }
    ZEVO_WheelCollider* FR() { return Front()->rightWheelCollider.Get(); }
    ZEVO_WheelCollider* RL() { return Rear()->leftWheelCollider.Get(); }
};

TEST_F(DrivetrainModules, StopEngineDuringTheStartSecondDoesNotStopTheStart) {
    // An engine that already runs has nothing to start, so the flag is cleared first to make
    // StartEngine begin its one-second start.
    Eng()->engineRunning = false;
    Eng()->StartEngine();
    EXPECT_TRUE(Eng()->engineStarting);
    RunSeconds(0.5f);
    Eng()->StopEngine();
    Eng()->StartEngine();  // refused while starting
    // This makes 0.9 s since the first StartEngine, just short of the second; the next 0.2 s makes
    // 1.1 s. Had the refused call restarted the count, the engine would not run before 1.5 s.
    RunSeconds(0.4f);
    EXPECT_FALSE(Eng()->engineRunning);
    RunSeconds(0.2f);
    EXPECT_TRUE(Eng()->engineRunning);
    EXPECT_FALSE(Eng()->engineStarting);
}

TEST_F(DrivetrainModules, FreeRevvingRiseRateWithTheClutchPressed) {
    ZEVO_Engine* e = Eng();
    Clu()->OverrideInput(1.0f);
    e->engineFriction = 0.0f;
    e->engineRPM = e->minEngineRPM;  // s = 0: no speed-dependent friction
    e->wantedEngineRPMRaw = 1000.0f;
    e->fuelInput = 1.0f;
    // The step length is an argument, so one call is one step of 10 ms: 6375 × 0.01 = 63.75 rpm on
    // top of the 1000 set above.
    e->RPM(0.01f);
    EXPECT_NEAR(e->wantedEngineRPMRaw, 1000.0f + 63.75f, 1e-2);  // 6375 rpm per second at rate 0.75
}

TEST_F(DrivetrainModules, MaximumSpeedZeroLeavesTheFinalDrive) {
    const float fd = Diff()->finalDriveRatio;
    Eng()->maximumSpeed = 0.0f;
    // The final drive goes with one over the top speed, so zero has no ratio to give. The old
    // ratio must survive unchanged, hence the exact comparison.
    Eng()->UpdateMaximumSpeed();
    EXPECT_EQ(Diff()->finalDriveRatio, fd);
    Eng()->maximumSpeed = 112.5f;  // half the top speed: twice the final drive
    // The authored top speed is 225 km/h, and 225 / 112.5 = 2.
    Eng()->UpdateMaximumSpeed();
    EXPECT_NEAR(Diff()->finalDriveRatio, 2.0f * fd, 1e-3);
}

TEST_F(DrivetrainModules, SteeringMovesThreeDegreesPerStep) {
    Front()->maxSteerAngle = 40.0f;
    // The four values are throttle, brake, steering and handbrake: full brake together with full
    // lock to the right.
    Drive([](float, ZEVO_CarController&) { return DriveInput{0, 1, 1, 0}; });
    engine->Frame();  // the axle copies the input in its frame, after this frame's step
    ASSERT_EQ(Front()->steerAngle, 0.0f);
    // Thirteen frames of 0.02 s give thirteen steering steps, each moving the axle by 3 degrees.
    RunSeconds(13 * 0.02f);
    EXPECT_NEAR(Front()->steerAngle, 39.0f, 1e-3);  // 3 × 13
    // A full step would overshoot to 42 degrees, so the last one is cut to the 1 degree that
    // remains.
    engine->Frame();
    EXPECT_NEAR(Front()->steerAngle, 40.0f, 1e-4);  // the 14th step lands on the target
    // Ackermann on the wheels: the inner (right) wheel steers more.
    EXPECT_GT(FR()->WheelCollider()->steerAngle, FL()->WheelCollider()->steerAngle);
}

TEST_F(DrivetrainModules, BrakeAndHandbrakeRequests) {
    struct Row {
        float brake, handbrake;
        float frontEach, rearEach;
    } rows[] = {
        {1.0f, 0.0f, 1500.0f, 800.0f},  // maxBrakeTorque 3000 front, 1600 rear: half per wheel
        {0.0f, 0.19f, 0.0f, 0.0f},      // below 0.2 the handbrake does nothing
        {0.0f, 0.2f, 0.0f, 0.2f * 1600.0f / 2.0f},
    };
    // In the last row the handbrake gives 0.2 × 1600 = 320 for the rear axle, so 160 per wheel,
    // and nothing at the front. The limit itself counts: 0.2 brakes while 0.19 does not.
    for (const auto& r : rows) {
        Front()->brakeInput = Rear()->brakeInput = r.brake;
        Front()->handbrakeInput = Rear()->handbrakeInput = r.handbrake;
        FL()->brakeTorque = RL()->brakeTorque = 0.0f;
        // The physics steps are called directly because a frame would copy the driver's input over
        // the values set above.
        Front()->OnPhysicsStep();
        Rear()->OnPhysicsStep();
        EXPECT_FLOAT_EQ(FL()->brakeTorque, r.frontEach) << r.brake << " / " << r.handbrake;
        EXPECT_FLOAT_EQ(RL()->brakeTorque, r.rearEach) << r.brake << " / " << r.handbrake;
    }
    // The D-N-R-P selector at P brakes fully without any input.
    Box()->transmissionType = ZEVO_Gearbox::TransmissionType::Automatic_DNRP;
    Box()->automaticGearSelector = ZEVO_Gearbox::SemiAutomaticDNRPGear::P;
    Front()->brakeInput = 0.0f;
    // The front handbrake input still holds 0.2 from the last row, which gave this wheel nothing
    // there, so the 1500 comes from the selector alone.
    FL()->brakeTorque = 0.0f;
    Front()->OnPhysicsStep();
    EXPECT_FLOAT_EQ(FL()->brakeTorque, 1500.0f);
}

TEST_F(DrivetrainModules, FullHandbrakeLoosensTheSidewaysGripForOneStep) {
    ZEVO_WheelCollider* w = RL();
    // This only records a request on the wheel. The grip changes when Frictions reads it, and that
    // call also clears it.
    w->AddHandbrakeTorque(2500.0f);
    EXPECT_FLOAT_EQ(w->handbrakeInput, 1.0f);
    // Ground 0 is asphalt with a sideways stiffness of 1.0, so the 0.8 below is the effect of the
    // handbrake alone.
    w->groundIndex = 0;
    w->Frictions();
    EXPECT_FLOAT_EQ(w->sidewaysFrictionCurve.stiffness, 0.8f);
    EXPECT_FLOAT_EQ(w->WheelCollider()->sidewaysFriction.stiffness, 0.8f);
    EXPECT_EQ(w->handbrakeInput, 0.0f);
    // No new request came in between, so the grip is back at 1.0. A handbrake that should keep the
    // wheel loose has to ask again in each step.
    w->Frictions();
    EXPECT_FLOAT_EQ(w->sidewaysFrictionCurve.stiffness, 1.0f);
}

TEST_F(DrivetrainModules, SlipFilterAdvancesOnEveryRead) {
    ZEVO_WheelCollider* w = RL();
    w->isGrounded = true;
    w->wheelHit.sidewaysSlip = 1.0f;
    w->_filteredSidewaysSlip = 0.0f;
    w->SidewaysSlip();
    // A read moves the filtered value 15 % of the way to the raw slip: 0.15 after the first read,
    // then 0.15 + 0.15 × 0.85 = 0.2775. An extra read anywhere therefore changes what the next
    // reader gets.
    EXPECT_NEAR(w->SidewaysSlip(), 0.2775f, 1e-5);
}

TEST_F(DrivetrainModules, ShiftReverseOnlyBelow20AndTheRoutineLandsInGearZero) {
    car->speed = 21.0f;
    Box()->ShiftReverse();
    EXPECT_FALSE(Box()->shiftingNow);
    // The limit is inclusive: 20 is still slow enough, 21 is not.
    car->speed = 20.0f;
    Box()->ShiftReverse();
    EXPECT_TRUE(Box()->shiftingNow);
    // Stops two frames short of the shift time; the 0.06 s after it ends one frame beyond, so the
    // two checks enclose the moment the shift lands.
    RunSeconds(Box()->shiftingTime - 0.04f);
    EXPECT_TRUE(Box()->shiftingNow);
    RunSeconds(0.06f);
    EXPECT_FALSE(Box()->shiftingNow);
    // Reverse shares index 0 with first gear. The gear state and the car's direction tell them
    // apart, not the index.
    EXPECT_EQ(Box()->currentGear, 0);
    EXPECT_EQ(Box()->currentGearState.gearState, ZEVO_Gearbox::GearState::InReverseGear);
    EXPECT_EQ(car->direction, -1);
}

TEST_F(DrivetrainModules, ReloadStopsAShiftUnderWay) {
    Box()->ShiftToGear(3);
    ASSERT_TRUE(Box()->shiftingNow);
    // Switching the gearbox off and on has to drop the running shift and clear its flag too, or
    // the gearbox would report a shift that no routine finishes.
    Box()->SetEnabled(false);
    Box()->SetEnabled(true);
    RunSeconds(0.5f);
    EXPECT_EQ(Box()->currentGear, 0);
    EXPECT_FALSE(Box()->shiftingNow);
}

TEST_F(DrivetrainModules, ClutchEngagesAtMostOnePerSecondAtInertiaHalf) {
    // The expected rate holds for this inertia and a fully pressed clutch, so both are checked as
    // preconditions.
    ASSERT_FLOAT_EQ(Clu()->clutchInertia, 0.5f);
    ASSERT_EQ(Clu()->clutchInput, 1.0f);
    Drive([](float, ZEVO_CarController&) { return DriveInput{1, 0, 0, 0}; });
    float last = Clu()->clutchInputRaw, biggest = 0;
    for (int i = 0; i < 30; ++i) {
        engine->Frame();
        // Tracks the largest drop between two frames, as the clutch input falls towards 0 while it
        // engages.
        biggest = std::max(biggest, last - Clu()->clutchInputRaw);
        last = Clu()->clutchInputRaw;
    }
    // One per second over a frame of 0.02 s is 0.02. Checking for nearness also proves that the
    // limit was reached, not merely respected.
    EXPECT_NEAR(biggest, 0.02f, 1e-5);
    EXPECT_LT(Clu()->clutchInput, 0.9f);
}

TEST_F(DrivetrainModules, AutomaticWaitsForTheShiftTimer) {
    // Conditions that want an up-shift from first gear.
    auto wantUp = [&] {
        car->engineRPM = Box()->shiftUpRPM + 100.0f;
        car->speed = car->wheelRPM2Speed = 1000.0f;
    };
    // The field works as a waiting time: with 0.5 the shift is held back although the speeds ask
    // for it, with 0.02 it goes through.
    Box()->lastTimeShifted = 0.5f;
    wantUp();
    Box()->AutomaticTransmission();
    EXPECT_FALSE(Box()->shiftingNow);
    Box()->lastTimeShifted = 0.02f;
    wantUp();
    Box()->AutomaticTransmission();
    EXPECT_TRUE(Box()->shiftingNow);
}

// --- the mended faults ---

TEST_F(DrivetrainModules, AxleDoesNotCompoundOrKeepStaleMotorTorque) {
    ZEVO_Axle* a = Front();
    a->powerMultiplier = 2.0f;
    // ReceiveOutput stores the left and right torque and Output pushes them to the wheels times
    // the multiplier: 100 × 2 = 200 and 50 × 2 = 100.
    a->ReceiveOutput(100.0f, 50.0f);
    FL()->motorTorque = FR()->motorTorque = 0.0f;
    a->Output();
    EXPECT_FLOAT_EQ(FL()->motorTorque, 200.0f);
    EXPECT_FLOAT_EQ(FR()->motorTorque, 100.0f);
    EXPECT_FLOAT_EQ(a->producedMotorTorqueNM_Left, 200.0f);
    // The differential sends nothing more: nothing is pushed, nothing grows.
    FL()->motorTorque = FR()->motorTorque = 0.0f;
    // The stored torque was used up by the first Output. If the product were kept and multiplied
    // again, the left wheel would see 400 and then 800.
    a->Output();
    a->Output();
    EXPECT_EQ(FL()->motorTorque, 0.0f);
    EXPECT_EQ(FR()->motorTorque, 0.0f);
    EXPECT_EQ(a->producedMotorTorqueNM_Left, 0.0f);

    // On the road: a disabled differential leaves the car coasting, not driven.
    Drive([](float, ZEVO_CarController&) { return DriveInput{1, 0, 0, 0}; });
    RunSeconds(3.0f);
    Diff()->SetEnabled(false);
    // A few frames let the last torque already on its way run out before the reference speed is
    // taken.
    RunSeconds(0.1f);
    const float v = car->speed;
    RunSeconds(2.0f);
    EXPECT_LT(car->speed, v) << "no stale torque keeps driving it";
}

TEST_F(DrivetrainModules, InvalidGroundIndexLeavesTheFrictionCurves) {
    ZEVO_WheelCollider* w = RL();
    // A copy, so it keeps the old values while the wheel's own curve may change.
    const rw::WheelFrictionCurve before = w->WheelCollider()->sidewaysFriction;
    ASSERT_GT(before.stiffness, 0.0f);
    // A handling preset writes curves with stiffness 0; an unknown ground must not apply them.
    w->SetFrictionCurvesSideways(0.3f, 0.9f, 0.6f, 0.7f);
    w->SetFrictionCurvesForward(0.3f, 0.9f, 0.6f, 0.7f);
    // The asset has three grounds, 0 to 2: 3 is the first index past the end, 99 lies far beyond
    // it, and -1 is what IndexOf gives for a material it does not know.
    for (int index : {3, 99, -1}) {
        w->groundIndex = index;
        w->Frictions();
        EXPECT_TRUE(ZEVO_WheelCollider::CurvesClose(w->WheelCollider()->sidewaysFriction, before)) << index;
        EXPECT_GT(w->WheelCollider()->forwardFriction.stiffness, 0.0f) << index;
    }
    // A valid ground applies the new curve with the ground's stiffness.
    w->groundIndex = 1;
    w->Frictions();
    // The shape of the curve comes from the preset and the stiffness from the ground, here grass
    // with 0.55 sideways. The preset's own stiffness of 0 does not reach the wheel.
    EXPECT_FLOAT_EQ(w->WheelCollider()->sidewaysFriction.extremumSlip, 0.3f);
    EXPECT_FLOAT_EQ(w->WheelCollider()->sidewaysFriction.stiffness, 0.55f);
}

TEST_F(DrivetrainModules, EmptyOrZeroGearRatiosAreNeutral) {
    struct Row {
        std::vector<float> ratios;
    } rows[] = {{{}}, {{0.0f, 0.0f, 0.0f}}};
    for (const auto& r : rows) {
        Box()->gearRatios = r.ratios;
        // The shift at the end of a row may have left another gear, so each row starts from index
        // 0.
        Box()->currentGear = 0;
        Drive([](float, ZEVO_CarController&) { return DriveInput{1, 0, 0, 0}; });
        RunSeconds(2.0f);
        EXPECT_EQ(Box()->producedTorqueAsNM, 0.0f);
        EXPECT_TRUE(std::isfinite(Eng()->engineRPM));
        EXPECT_LT(std::fabs(car->speed), 1.0f) << r.ratios.size() << " ratios";
        // Speeds and engine speeds per gear depend on the ratio, where a zero could turn into
        // infinity or NaN.
        for (float s : Box()->TargetSpeeds()) EXPECT_TRUE(std::isfinite(s));
        for (float s : Box()->GearRPMs()) EXPECT_TRUE(std::isfinite(s));
        Box()->ShiftUp();  // an empty list has nothing to shift into; zero gears stay torque-free
        RunSeconds(0.5f);
        // With an empty list the bound is 1, so the gear must stay 0; with three zero gears it may
        // be anything below 3.
        EXPECT_LT(Box()->currentGear, std::max<int>(1, static_cast<int>(r.ratios.size())));
        EXPECT_EQ(Box()->producedTorqueAsNM, 0.0f);
        Eng()->RetrieveMaximumSpeed();
        EXPECT_TRUE(std::isfinite(Eng()->maximumSpeed));
    }
}

TEST_F(DrivetrainModules, AntiRollBarSkipsWheelsWithoutSuspensionTravel) {
    // Without travel there is no share of compression to compare between the wheels, and a
    // division by it would give NaN or infinity.
    for (ZEVO_WheelCollider* w : {FL(), FR()}) w->WheelCollider()->suspensionDistance = 0.0f;
    Front()->antirollForce = 1e6f;
    // Steering from the first second on leans the body to one side, which is when an anti-roll bar
    // has work to do.
    Drive([](float t, ZEVO_CarController&) { return DriveInput{0.5f, 0, t > 1 ? 0.6f : 0.0f, 0}; });
    RunSeconds(4.0f);
    const glm::vec3 p = car->transform().position();
    // A force that is not finite would spread from the body's velocity into its position within a
    // step, so checking these values at the end is enough.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(car->Rigid()->angularVelocity().x));
}

TEST_F(DrivetrainModules, GroundMaterialsAssetTiesEachGroundToItsPhysicsMaterial) {
    auto gm = ZEVO_GroundMaterials::Instance();
    ASSERT_TRUE(gm);
    ASSERT_EQ(gm->frictions.size(), 3u);
    const char* names[] = {"Ground_Asphalt", "Ground_Grass", "Ground_Sand"};
    for (int i = 0; i < 3; ++i) {
        auto m = rw::Assets::Get<rw::PhysicMaterial>(names[i]);
        ASSERT_TRUE(m) << names[i];
        // Wheels carry this index as their groundIndex, so the order of the asset's entries
        // decides which grip a surface gets.
        EXPECT_EQ(gm->IndexOf(m.get()), i);
    }
    EXPECT_EQ(gm->IndexOf(nullptr), -1);
}

}  // namespace
