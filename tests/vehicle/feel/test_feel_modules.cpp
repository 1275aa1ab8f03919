// The driving aids, aerodynamics, fuel, limiter, nitrous, gas station and
// level of detail on the assembled hatchback.
#include "tests/vehicle/feel/FeelTrack.hpp"
#include "vehicle/Audio/ZEVO_Audio.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Others/ZEVO_Particles.hpp"
#include "vehicle/Others/ZEVO_WheelBlur.hpp"
#include "vehicle/Vehicle/ZEVO_Lights.hpp"

namespace {

// Tests the driving aids and the add-on modules on a car that has settled on the track. Most tests
// write wheel slips, speeds or inputs by hand and call one update method, so that the expected
// number can be worked out on paper; the rest run frames and check the behaviour of the whole car.
// Slips are held by setting the raw and the filtered value alike, because a read would otherwise
// move the filter. Several tables run their rows on the same module, so fields are cleared between
// rows unless the carry-over is what is being tested.
class FeelModules : public FeelTrack {
protected:
    void SetUp() override {
        FeelTrack::SetUp();
        LoadTrack();
        RunSeconds(0.5f);  // settled on its wheels, presets applied
    }
};

TEST_F(FeelModules, EveryModuleIsFoundAndRegistered) {
    ASSERT_NE(Stab(), nullptr);
    ASSERT_NE(Aero(), nullptr);
    ASSERT_NE(Lod(), nullptr);
    ASSERT_NE(car->Damage(), nullptr);
    ASSERT_NE(Tank(), nullptr);
    ASSERT_NE(Nos(), nullptr);
    ASSERT_NE(Limiter(), nullptr);
    // The aids act on these two axles, so a swap would brake the wrong end of the car.
    EXPECT_EQ(Stab()->frontAxle.Get(), Front());
    EXPECT_EQ(Stab()->rearAxle.Get(), Rear());
    // The authored marker places the body's centre of mass.
    EXPECT_NEAR(car->Rigid()->centerOfMass().y, 0.55f, 1e-4);
    EXPECT_EQ(log.Count(rw::LogLevel::Error), 0);
}

TEST_F(FeelModules, EspBrakesTheWheelOnTheSlidingSideAboveItsThreshold) {
    struct Row {
        bool front;
        float slip;
        float left, right;
        bool engaged;
    } rows[] = {
        {true, 0.5f, 0, 250, true},  // 0.5 × 5000 × 1 × 0.1 on the right front wheel only
        {true, -0.5f, 250, 0, true},
        {true, 0.3f, 0, 0, false},    // below 0.35
        {false, 0.5f, 0, 500, true},  // rear axle: factor 0.2
    };
    for (const auto& r : rows) {
        Front()->maxBrakeTorque = Rear()->maxBrakeTorque = 5000.0f;
        for (ZEVO_WheelCollider* w : {FL(), FR(), RL(), RR()}) {
            // All four wheels start without slip or brake torque, so the row's axle alone adds to
            // the result.
            HoldSlip(w, 0, 0);
            w->brakeTorque = 0.0f;
        }
        ZEVO_WheelCollider* left = r.front ? FL() : RL();
        ZEVO_WheelCollider* right = r.front ? FR() : RR();
        // The axle's slide is the sum of its two wheels, so each gets half: 0.25 + 0.25 = 0.5,
        // which is above 0.35.
        HoldSlip(left, 0, r.slip / 2);
        HoldSlip(right, 0, r.slip / 2);
        Stab()->UpdateESP();
        EXPECT_EQ(Stab()->ESPEngaged, r.engaged) << r.slip;
        // With a positive slide the right wheel is braked, with a negative one the left. The rear
        // factor of 0.2 doubles the result: 0.5 × 5000 × 1 × 0.2 = 500.
        EXPECT_NEAR(left->brakeTorque, r.left, 1e-3) << r.front << " " << r.slip;
        EXPECT_NEAR(right->brakeTorque, r.right, 1e-3) << r.front << " " << r.slip;
    }
    // An unbraked axle gets nothing, but the slide still counts as engaged.
    FR()->brakeTorque = 0.0f;
    // The slide is the same as in the first row, where the right front wheel got 250; without
    // brakes on the axle it gets 0.
    Front()->isBrake = false;
    HoldSlip(FL(), 0, 0.25f);
    HoldSlip(FR(), 0, 0.25f);
    Stab()->UpdateESP();
    EXPECT_TRUE(Stab()->ESPEngaged);
    EXPECT_EQ(FR()->brakeTorque, 0.0f);
}

TEST_F(FeelModules, TcsCutsOnlyWheelsSpinningTheWayTheCarDrives) {
    struct Row {
        int direction;
        float slip;
        bool cut;
    } rows[] = {{1, 0.5f, true}, {1, -0.5f, false}, {1, 0.3f, false}, {-1, -0.5f, true}, {-1, 0.5f, false}};
    // Slip counts in the direction of travel: in reverse, -0.5 is a wheel spinning backwards under
    // power and is cut, while 0.5 is not. Driving forward it is the other way round.
    for (const auto& r : rows) {
        car->direction = r.direction;
        // Cleared so that a cut from the row before cannot pass for a new one.
        FL()->cutTractionTCS = FR()->cutTractionTCS = 0.0f;
        HoldSlip(FL(), r.slip, 0);
        // The other wheel has no slip and must stay uncut: the control works per wheel, not per
        // axle.
        HoldSlip(FR(), 0, 0);
        Stab()->UpdateTCS();
        EXPECT_EQ(FL()->cutTractionTCS, r.cut ? Stab()->TCSIntensity : 0.0f) << r.direction << " " << r.slip;
        EXPECT_EQ(FR()->cutTractionTCS, 0.0f);
        EXPECT_EQ(Stab()->TCSEngaged, r.cut);
    }
}

TEST_F(FeelModules, AbsReleasesAWheelWhoseSlipTimesBrakeReachesItsThreshold) {
    struct Row {
        float slip, brake;
        bool cut;
    } rows[] = {
        {0.5f, 0.5f, false},  // 0.25 < 0.35
        {0.5f, 0.8f, true},   // 0.4
        {-1.0f, 0.4f, true},  // a locked wheel sliding forward
        {-1.0f, 0.0f, false},
    };
    // The size of the slip counts, not its sign: 1.0 × 0.4 = 0.4 releases the wheel just as 0.5 ×
    // 0.8 does. Without braking the product is 0 and nothing is released, however large the slip.
    for (const auto& r : rows) {
        for (ZEVO_WheelCollider* w : {FL(), FR(), RL(), RR()}) {
            HoldSlip(w, 0, 0);
            w->cutBrakeABS = 0.0f;
        }
        HoldSlip(RL(), r.slip, 0);
        // Set on the axle by hand, and UpdateABS is called before a frame can overwrite it.
        Rear()->brakeInput = r.brake;
        Stab()->UpdateABS();
        EXPECT_EQ(RL()->cutBrakeABS, r.cut ? Stab()->ABSIntensity : 0.0f) << r.slip << " " << r.brake;
        // The wheel beside it has no slip and keeps its brake, although it shares the axle's brake
        // input.
        EXPECT_EQ(RR()->cutBrakeABS, 0.0f);
        EXPECT_EQ(Stab()->ABSEngaged, r.cut);
    }
}

TEST_F(FeelModules, TractionHelperSoftensTheFrontWhileSlidingTowardTheSteeringAndLetsGo) {
    ZEVO_Stability* st = Stab();
    st->tractionHelperStrength = 0.5f;
    rw::Rigidbody* body = car->Rigid();
    auto slide = [&](float sideways, float steer) {
        // Ten metres per second forward plus the sideways part; a positive value slides to the
        // car's right, the same side as a positive steering angle.
        body->SetVelocity(car->transform().forward() * 10.0f + car->transform().right() * sideways);
        body->SetAngularVelocity(glm::vec3(0, 1.0f, 0));
        Front()->steerAngle = steer;
        st->TractionHelper();
        return Front()->tractionHelpedSidewaysStiffness;
    };
    // The strength of 0.5 goes halfway from 1.0 to 0.2, which gives 0.6.
    EXPECT_NEAR(slide(3.0f, 10.0f), rw::Mathf::Lerp(1.0f, 0.2f, 0.5f), 1e-4);  // toward the steering
    EXPECT_EQ(slide(-3.0f, 10.0f), 1.0f);                                      // away from it
    // Switched off (by its key, a preset or the level of detail) it leaves
    // no softened grip behind.
    slide(3.0f, 10.0f);
    st->tractionHelper = false;
    // One frame is enough for the switched-off helper to give the grip back.
    RunSeconds(0.02f);
    EXPECT_EQ(Front()->tractionHelpedSidewaysStiffness, 1.0f);
    st->tractionHelper = true;
    slide(3.0f, 10.0f);
    // Disabling the whole module has to restore the grip at once, because its own steps no longer
    // run; no frame lies between this call and the check.
    st->SetEnabled(false);
    EXPECT_EQ(Front()->tractionHelpedSidewaysStiffness, 1.0f);
}

TEST_F(FeelModules, GroundedFactorGrowsOnTheGroundAndIsHeldByTheHandbrake) {
    // Puts the factor back to 0, so the growth can be timed from here.
    Stab()->Reload();
    RunSeconds(1.0f);
    EXPECT_NEAR(Stab()->groundedFactor, 0.5f, 0.02f);  // 0.5 per second on the ground
    // Three seconds at 0.5 per second would make 1.5; the factor stops at 1.
    RunSeconds(2.0f);
    EXPECT_FLOAT_EQ(Stab()->groundedFactor, 1.0f);
    Drive([](float, ZEVO_CarController&) { return DriveInput{0, 0, 0, 1}; });
    RunSeconds(0.2f);
    // The handbrake pulls the factor down from 1 to 0.35 and holds it there while it is pulled.
    EXPECT_FLOAT_EQ(Stab()->groundedFactor, 0.35f);
    // In the air it starts again from 0.
    Drive([](float, ZEVO_CarController&) { return DriveInput{}; });
    car->transform().SetPosition(car->transform().position() + glm::vec3(0, 3, 0));
    // Hands the new position to the physics at once. In the 0.1 s after it the car falls only
    // about 5 cm of its 3 m, so the wheels stay in the air.
    rw::Physics::SyncTransforms();
    RunSeconds(0.1f);
    EXPECT_EQ(Stab()->groundedFactor, 0.0f);
}

TEST_F(FeelModules, WheelForceFactorCountsTheWheelsThereAreAndSkipsAZeroMass) {
    auto load = [&](std::initializer_list<ZEVO_WheelCollider*> wheels) {
        float n = 0;
        // The same sum as in the module, worked out separately: the forces of the wheels on the
        // ground, divided by the car's weight.
        for (ZEVO_WheelCollider* w : wheels) n += w->isGrounded ? w->wheelHit.force : 0.0f;
        return n / (glm::length(rw::Physics::gravity()) * car->Rigid()->mass);
    };
    const float all = Stab()->GetWheelForceFactor();
    EXPECT_NEAR(all, 1.0f, 0.1f) << "the wheels carry the car at rest";
    // The factor is capped at 1, while the plain sum may come out slightly higher as the
    // suspension moves.
    EXPECT_NEAR(all, std::min(1.0f, load({FL(), FR(), RL(), RR()})), 1e-5);
    // An axle that lost its right wheel still counts its left one.
    Front()->rightWheelCollider = nullptr;
    // No frame has run since the wheel was removed, so the other three still carry the same forces
    // and the factor falls by the missing wheel's share.
    EXPECT_NEAR(Stab()->GetWheelForceFactor(), load({FL(), RL(), RR()}), 1e-5);
    EXPECT_LT(Stab()->GetWheelForceFactor(), 0.9f);
    // A body without mass carries no weight to share: 0, not a division by zero.
    car->Rigid()->mass = 0.0f;
    EXPECT_EQ(Stab()->GetWheelForceFactor(), 0.0f);
}

TEST_F(FeelModules, AirAndRollingResistance) {
    struct Air {
        float speed, force;
    } air[] = {{20, 76.75f}, {-20, 76.75f}, {80, 0.035f * 80 * 10}, {100, 0.035f * 100 * 10}, {0, 0}};
    // The force is a size without direction, so 20 and -20 give the same 76.75. In the upper range
    // it is linear: 0.035 × 80 × 10 = 280 and 0.035 × 100 × 10 = 350.
    for (const auto& r : air) EXPECT_NEAR(ZEVO_AeroDynamics::AirResistanceForce(r.speed, 10), r.force, 1e-3) << r.speed;
    // Rolling resistance opposes the motion, drops with throttle and fades out below 1 m/s.
    struct Roll {
        float speed, throttle, force;
    } roll[] = {{5, 0, 500}, {-5, 0, -500}, {5, 1, 0}, {5, 0.5f, 250}, {0.5f, 0, 250}, {0, 0, 0}};
    // The result carries the sign of the speed. Half throttle leaves half of the 500, full
    // throttle nothing, and at 0.5 m/s half of it has faded out.
    for (const auto& r : roll)
        EXPECT_NEAR(ZEVO_AeroDynamics::RollingResistanceForce(r.speed, 10, r.throttle), r.force, 1e-3) << r.speed;
    // A car left coasting with the engine off loses speed faster with the
    // aerodynamics module than without it.
    auto coast = [&](bool aero) {
        Stop();
        Start();
        LoadTrack();
        RunSeconds(0.5f);
        // With the engine off, no idle torque hides the small difference between the two runs.
        car->KillEngine();
        Aero()->SetEnabled(aero);
        // 20 m/s, or 72 km/h, set directly, so both runs begin to coast at the same speed.
        car->Rigid()->SetVelocity(car->transform().forward() * 20.0f);
        RunSeconds(5.0f);
        return car->speed;
    };
    const float with = coast(true), without = coast(false);
    // About 150 N of rolling and 75 N of air resistance: 1 m/s less after 5 s.
    EXPECT_LT(with, without - 2.5f);
    EXPECT_GT(with, without - 6.0f);
}

TEST_F(FeelModules, UpsideDownCarIsPutBackOnItsWheelsAfterItsTime) {
    ZEVO_AeroDynamics* aero = Aero();
    aero->Reload();
    // The timer counts only while the car is nearly at rest, so the speed is set and no frame is
    // run that could change it.
    car->speed = 0.0f;
    car->transform().SetRotation(rw::Mathf::Euler(glm::vec3(0, 30, 90)));
    const glm::vec3 p = car->transform().position();
    // Six times 0.5 s reaches the limit of 3 s but does not pass it; the 0.1 s that follows does.
    for (int i = 0; i < 6; ++i) aero->CheckUpsideDown(0.5f);  // exactly 3 s: not yet
    EXPECT_NEAR(car->transform().position().y, p.y, 1e-4);
    aero->CheckUpsideDown(0.1f);
    EXPECT_NEAR(car->transform().position().y, p.y + 3.0f, 1e-4);
    EXPECT_NEAR(glm::dot(car->transform().up(), glm::vec3(0, 1, 0)), 1.0f, 1e-4);
    // The car keeps the way it was facing; only the tilt is taken out.
    EXPECT_NEAR(car->transform().eulerAngles().y, 30.0f, 1e-2);
    EXPECT_EQ(aero->autoResetTimer, 0.0f);
    // Rolling faster than 8 km/h, or only tilted by 60 degrees, counts nothing.
    car->transform().SetRotation(rw::Mathf::Euler(glm::vec3(0, 30, 90)));
    car->speed = 10.0f;
    // A single call of 5 s would be past the limit if it counted at all.
    aero->CheckUpsideDown(5.0f);
    car->speed = 0.0f;
    car->transform().SetRotation(rw::Mathf::Euler(glm::vec3(0, 30, 60)));
    aero->CheckUpsideDown(5.0f);
    EXPECT_EQ(aero->autoResetTimer, 0.0f);
}

TEST_F(FeelModules, FuelBurnsByThrottleAndEngineSpeedAndStopsTheEngineWhenDry) {
    ZEVO_FuelTank* tank = Tank();
    ZEVO_Engine* e = Eng();
    tank->baseLitersPerHour = 1.0f;
    tank->maxLitersPerHour = 25.0f;
    // Set on both the engine and the car, so the share of engine speed is taken from 7000
    // whichever of the two is read.
    e->maxEngineRPM = car->maxEngineRPM = 7000.0f;
    struct Row {
        float rpm, throttle, litersPerHour;
    } rows[] = {
        {750, 0, 1.0f + 24.0f * 0.05f * 750.0f / 7000.0f},  // idling: about 1.13 l/h
        {7000, 1, 25.0f},                                   // full load: a 60-litre tank lasts 2.4 h
        {3500, 1, 13.0f},
        {50, 0, 1.0f},  // barely turning: no idle throttle
    };
    for (const auto& r : rows) {
        tank->fuelTankCapacity = 30.0f;
        e->engineRPM = r.rpm;
        car->throttleInput_V = r.throttle;
        // 36 s are a hundredth of an hour. Half engine speed at full throttle burns 1 + 24 × 0.5 =
        // 13 l/h, which takes 0.13 l out of the 30.
        tank->Consume(36.0f);
        EXPECT_NEAR(tank->currentLitersPerHour, r.litersPerHour, 1e-3) << r.rpm;
        EXPECT_NEAR(tank->fuelTankCapacity, 30.0f - r.litersPerHour / 100.0f, 1e-4) << r.rpm;
    }
    tank->fuelTankCapacity = 0.001f;
    // An hour of burning against a thousandth of a litre: the tank must stop at 0 instead of going
    // negative, and the engine goes off with it.
    tank->Consume(3600.0f);
    EXPECT_EQ(tank->fuelTankCapacity, 0.0f);
    EXPECT_FALSE(e->engineRunning);
    tank->Consume(0.02f);
    EXPECT_EQ(tank->fuelTankFillAmount, 0.0f);
    tank->Refill();
    // Zero seconds burn nothing, but the call brings the fill share up to date after the refill.
    tank->Consume(0.0f);
    EXPECT_EQ(tank->fuelTankCapacity, tank->fuelTankCapacityDefault);
    EXPECT_EQ(tank->fuelTankFillAmount, 1.0f);
}

TEST_F(FeelModules, GasStationRefillsTenLitresInTenSecondsWhateverTheColliderCount) {
    ZEVO_FuelTank* tank = Tank();
    // A car with a single collider would pass even if the station filled once per collider, so the
    // test insists on at least two.
    ASSERT_GE(car->object().GetComponents<rw::BoxCollider>().size(), 2u)
        << "the fault needs a car of several colliders";
    struct Row {
        float start, expected;
    } rows[] = {{20.0f, 30.0f}, {45.0f, 50.0f}};
    for (const auto& r : rows) {
        // Leaving the lot first makes the next move a fresh entry, also in the second row, where
        // the car still stands on it.
        car->transform().SetPosition({25, 0.05f, -40});  // outside the lot
        rw::Physics::SyncTransforms();
        RunSeconds(0.2f);
        tank->fuelTankCapacity = r.start;
        car->transform().SetPosition({30, 0.05f, -30});  // on the lot
        rw::Physics::SyncTransforms();
        // One litre a second: 20 becomes 30, where two colliders counted separately would give 40.
        // From 45 the tank stops at 50 instead of 55.
        RunSeconds(10.0f);
        // Idling burns about 0.003 l in that time.
        EXPECT_NEAR(tank->fuelTankCapacity, r.expected, 0.05f) << r.start;
        EXPECT_LE(tank->fuelTankCapacity, tank->fuelTankCapacityDefault);
    }
}

TEST_F(FeelModules, LimiterHoldsTheCappedSpeed) {
    ZEVO_Limiter* limiter = Limiter();
    // One cap per gear, so the same 60 km/h holds whichever gear the automatic picks.
    limiter->limitSpeedAtGear.assign(Box()->gearRatios.size(), 60.0f);
    Drive([](float, ZEVO_CarController&) { return DriveInput{1, 0, 0, 0}; });
    RunSeconds(10.0f);
    float lo = 1e9f, hi = 0.0f;
    // Five seconds after the speed has settled. The lower bound catches a limiter that cuts for
    // too long, the upper one a limiter that reacts too late.
    for (int i = 0; i < 250; ++i) {
        engine->Frame();
        lo = std::min(lo, car->speed);
        hi = std::max(hi, car->speed);
    }
    EXPECT_GT(lo, 55.0f);
    EXPECT_LT(hi, 63.0f);
}

TEST_F(FeelModules, LimiterFlagsByGearCap) {
    ZEVO_Limiter* limiter = Limiter();
    // Index 1 reads the second cap, so a list with one entry has none for this gear.
    Box()->currentGear = 1;
    struct Row {
        std::vector<float> caps;
        float speed;
        bool limiting, cutFuel;
    } rows[] = {
        {{100, 100}, 101, true, true},
        {{100, -1}, 50, true, true},  // an uncapped gear keeps the flags of the last capped one
        {{100, 100}, 99, false, false},
        {{100, -1}, 150, false, false},
        {{100}, 150, false, false},  // gear outside the caps: cleared
    };
    // The limiter is not reset between rows, so their order matters: the second row keeps the true
    // flags of the first, and the fourth keeps the false ones of the third.
    for (const auto& r : rows) {
        limiter->limitSpeedAtGear = r.caps;
        car->speed = r.speed;
        limiter->OnPhysicsStep();
        EXPECT_EQ(limiter->limitingNow, r.limiting) << r.caps.size() << " " << r.speed;
        EXPECT_EQ(Eng()->cutFuel, r.cutFuel) << r.caps.size() << " " << r.speed;
    }
    // The authoring reset leaves one uncapped entry per gear.
    limiter->Reset();
    EXPECT_EQ(limiter->limitSpeedAtGear, std::vector<float>(Box()->gearRatios.size(), -1.0f));
    EXPECT_TRUE(limiter->enabled());
}

TEST_F(FeelModules, NitrousRaisesTorqueWhileItLastsThenRestsAndRefills) {
    ZEVO_Nos* nos = Nos();
    nos->durationTime = 3.0f;
    nos->regenerateTime = 2.0f;
    nos->regenerateRate = 1.0f;
    nos->torqueMultiplier = 2.5f;
    nos->Reload();
    ZEVO_Engine* e = Eng();
    e->engineRPM = 4000.0f;
    e->fuelInput = 0.3f;  // well below the torque cap
    e->multiplier = 1.0f;
    // Torque at the same engine speed and fuel without nitrous, as the base for the ratio below.
    e->GenerateKW();
    const float plain = e->producedTorqueAsNM;

    car->nosInput_P = 1.0f;
    car->throttleInput_V = 1.0f;
    constexpr float dt = 0.02f;
    nos->Boost(dt);
    EXPECT_TRUE(nos->nosInUse);
    // Boost only sets the engine's multiplier; the torque follows when the engine computes it, and
    // 2.5 times the plain value is the result.
    e->GenerateKW();
    EXPECT_NEAR(e->producedTorqueAsNM, 2.5f * plain, 1e-3);
    // Starts at 1 because the Boost above already used one step; 150 steps of 0.02 s make the 3 s.
    int steps = 1;
    while (nos->timer > 0.0f && steps < 1000) {
        nos->Boost(dt);
        ++steps;
    }
    EXPECT_NEAR(steps * dt, 3.0f, 0.03f) << "3 s in use";
    EXPECT_EQ(nos->amount, 0.0f);
    // Put back by hand, so that a refused boost can be seen to leave the multiplier alone.
    e->multiplier = 1.0f;
    nos->Boost(dt);  // asked for, but empty
    EXPECT_FALSE(nos->nosInUse);
    EXPECT_EQ(e->multiplier, 1.0f);

    // The pause before refilling counts from the release of the key.
    car->nosInput_P = 0.0f;
    float t = 0.0f;
    while (nos->amount <= 0.0f && t < 10.0f) {
        nos->Boost(dt);
        t += dt;
    }
    EXPECT_NEAR(t, 2.0f, 0.05f) << "starts refilling after the pause";
    while (nos->amount < 1.0f && t < 10.0f) {
        nos->Boost(dt);
        t += dt;
    }
    // The time runs on from the first loop: 2 s of pause plus 3 s of refilling make 5 s.
    EXPECT_NEAR(t, 5.0f, 0.05f) << "full 3 s later";
    // No boost without throttle.
    car->nosInput_P = 1.0f;
    // The bottle is full again, so the low throttle is the reason for the refusal.
    car->throttleInput_V = 0.2f;
    nos->Boost(dt);
    EXPECT_FALSE(nos->nosInUse);
}

TEST_F(FeelModules, NitrousKeyBoostsTheCarOnTheTrack) {
    // Same run twice, the second with nitrous held for 2 s from 60 km/h: the
    // boost shows in the read-back flag and in the speed gained.
    auto launch = [&](float nosInput) {
        Stop();
        Start();
        LoadTrack();
        RunSeconds(0.5f);
        float boostFrom = -1.0f;
        Drive([nosInput, &boostFrom](float t, ZEVO_CarController& c) {
            // Latches the time at which 60 km/h is first reached, so both runs are measured over 2
            // s from the same speed, not from the same moment.
            if (boostFrom < 0.0f && c.speed >= 60.0f) boostFrom = t;
            c.nosInput_P = boostFrom >= 0.0f ? nosInput : 0.0f;
            return DriveInput{1, 0, 0, 0};
        });
        RunUntil([&] { return boostFrom >= 0.0f; }, 20.0f);
        RunSeconds(2.0f);
        // The second value is the nitrous state read back from the car; it has to be 0 without the
        // key and 1 with it.
        return std::make_pair(car->speed, car->nosInput_V);
    };
    const auto plain = launch(0.0f);
    const auto boosted = launch(1.0f);
    EXPECT_EQ(plain.second, 0.0f);
    EXPECT_EQ(boosted.second, 1.0f);
    EXPECT_GT(boosted.first, plain.first + 2.0f);
}

TEST_F(FeelModules, LodLevelsByDistanceAndFactor) {
    struct Row {
        float factor, d;
        int level;
    } rows[] = {
        {0.8f, 60, 0}, {0.8f, 70, 1}, {0.8f, 90, 2},     {0.8f, 100, 3},    {0.1f, 24.9f, 0},
        {0.1f, 25, 1}, {0.1f, 30, 2}, {0.1f, 37.5f, 3},  {-2.0f, 29.9f, 1}, {1.0f, 74.9f, 0},
        {1.0f, 75, 1}, {1.0f, 90, 2}, {1.0f, 112.5f, 3}, {5.0f, 112.4f, 2},
    };
    // The factor is clamped to 0.1 to 1 and mapped onto 0.5 to 1.5, which scales the limits 50, 60
    // and 75. For 0.1 they are 25, 30 and 37.5, for 1 they are 75, 90 and 112.5. A distance
    // exactly on a limit belongs to the coarser level.
    for (const auto& r : rows) {
        Lod()->lodFactor = r.factor;
        EXPECT_EQ(ZEVO_Lod::LevelForDistance(r.d, Lod()->LODFactor()), r.level) << r.factor << " " << r.d;
    }
    Lod()->lodFactor = 0.8f;
    // 0.5 + (0.8 - 0.1) / 0.9 = 1.2778, so the first limit lies at about 63.9: 60 is still level
    // 0, 70 is level 1.
    EXPECT_NEAR(Lod()->LODFactor(), 1.2778f, 1e-4);
    // No main camera in this scene: every vehicle stays at level 0.
    EXPECT_EQ(Lod()->GetLODLevel(), 0);
}

TEST_F(FeelModules, LodLevelsSwitchTheCostlyModules) {
    ZEVO_Lod* lod = Lod();
    struct Row {
        int level;
        bool on;
    } rows[] = {{1, false}, {2, false}, {3, false}, {0, true}, {7, true}};
    // Level 0 comes after the reduced levels, so it shows the modules being switched back on. An
    // unknown level such as 7 keeps full detail.
    for (const auto& r : rows) {
        lod->currentLODLevel = r.level;
        lod->LODLevelChanged();
        EXPECT_EQ(Stab()->enabled(), r.on) << r.level;
        EXPECT_EQ(Aero()->enabled(), r.on) << r.level;
        EXPECT_EQ(car->Damage()->enabled(), r.on) << r.level;
        ASSERT_NE(car->Lights(), nullptr);
        ASSERT_NE(car->Particles(), nullptr);
        ASSERT_NE(car->Audio(), nullptr);
        EXPECT_EQ(car->Lights()->enabled(), r.on) << r.level;
        EXPECT_EQ(car->Particles()->enabled(), r.on) << r.level;
        EXPECT_EQ(car->OtherAddonsManager()->WheelBlur()->enabled(), r.on) << r.level;
        // Sound goes one level later than the rest: it is still on at level 1 and off from level
        // 2.
        EXPECT_EQ(car->Audio()->enabled(), r.on || r.level == 1) << r.level;
        for (const auto& w : car->AllWheelColliders()) {
            EXPECT_EQ(w->alignWheels, r.on) << r.level;
            EXPECT_EQ(w->drawSkid, r.on) << r.level;
        }
    }
    // Forced to the last level every frame; forced to the first, modules that
    // other code switched off come back in the next frame.
    lod->forceToLatestLevel = true;
    RunSeconds(0.02f);
    // The forced last level is 2, not the 3 that a distance can give.
    EXPECT_EQ(lod->currentLODLevel, 2);
    EXPECT_FALSE(Stab()->enabled());
    // The two force flags ask for opposite things, so the first is cleared before the second is
    // set.
    lod->forceToLatestLevel = false;
    lod->forceToFirstLevel = true;
    RunSeconds(0.02f);
    EXPECT_TRUE(Stab()->enabled());
    Aero()->SetEnabled(false);
    RunSeconds(0.02f);
    EXPECT_TRUE(Aero()->enabled());
}

TEST_F(FeelModules, AidKeysAndPresetsSwitchTheAids) {
    ZEVO_Input* input = car->Inputs();
    ASSERT_NE(input, nullptr);
    struct Row {
        // Pointers to members pair each key handler with the flag it switches, so one loop covers
        // all six.
        void (ZEVO_Input::*key)();
        bool ZEVO_Stability::*aid;
    } rows[] = {
        {&ZEVO_Input::ZEVO_InputManager_OnABS, &ZEVO_Stability::ABS},
        {&ZEVO_Input::ZEVO_InputManager_OnESP, &ZEVO_Stability::ESP},
        {&ZEVO_Input::ZEVO_InputManager_OnTCS, &ZEVO_Stability::TCS},
        {&ZEVO_Input::ZEVO_InputManager_OnSteeringHelper, &ZEVO_Stability::steeringHelper},
        {&ZEVO_Input::ZEVO_InputManager_OnTractionHelper, &ZEVO_Stability::tractionHelper},
        {&ZEVO_Input::ZEVO_InputManager_OnAngularDragHelper, &ZEVO_Stability::angularDragHelper},
    };
    for (const auto& r : rows) {
        const bool before = Stab()->*r.aid;
        (input->*r.key)();
        EXPECT_EQ(Stab()->*r.aid, !before);
        car->externalControl = true;  // an AI-driven car ignores the player's keys
        (input->*r.key)();
        // The second press is ignored, so the flag stays where the first press put it. Each aid
        // leaves the loop opposite to how it entered.
        EXPECT_EQ(Stab()->*r.aid, !before);
        car->externalControl = false;
    }
    // Drift switches ESP, TCS and the traction helper off; Simulator back on.
    Stab()->steerHelperStrength = 5.0f;
    SelectPreset(2);
    EXPECT_FALSE(Stab()->ESP);
    EXPECT_FALSE(Stab()->TCS);
    EXPECT_FALSE(Stab()->tractionHelper);
    EXPECT_TRUE(Stab()->ABS);
    EXPECT_FLOAT_EQ(Stab()->steerHelperStrength, 1.0f) << "clamped into the preset's range";
    // Coming from Drift, the three aids that were off have to be switched on again, not just left
    // alone.
    SelectPreset(0);
    EXPECT_TRUE(Stab()->ESP && Stab()->TCS && Stab()->tractionHelper && Stab()->ABS && Stab()->steeringHelper);
}

}  // namespace
