// The pure parts of the drivetrain: torque curve, idle governor, rev limiter,
// clutch target, gear selection, differential split, Ackermann, anti-roll and
// the wheel's torque rules. No engine or physics world needed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Math.hpp"
#include "vehicle/Vehicle/ZEVO_Axle.hpp"
#include "vehicle/Vehicle/ZEVO_Clutch.hpp"
#include "vehicle/Vehicle/ZEVO_Differential.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"
#include "vehicle/Vehicle/ZEVO_Event_Output.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

// A listener target for the output event.
class DrivetrainOutputProbe : public rw::Component {
    RW_TYPE(DrivetrainOutputProbe, rw::Component)
public:
    std::vector<float> got;
    void ReceiveOutput(const ZEVO_Output& o) { got.push_back(o.NM); }
};
RW_REGISTER(DrivetrainOutputProbe, t) { t.Method("ReceiveOutput", &DrivetrainOutputProbe::ReceiveOutput); }

namespace {

// An engine with every optional model off, running, for the torque stage.
std::shared_ptr<ZEVO_Engine> BareEngine() {
    auto e = std::make_shared<ZEVO_Engine>();
    e->NMCurve = ZEVO_Engine::BuildNMCurve(e->minEngineRPM, e->peakRPM, e->maxEngineRPM);
    e->engineRunning = true;
    return e;
}

TEST(DrivetrainEngineTorque, BuiltCurveAtFullThrottle) {
    auto e = BareEngine();
    e->fuelInput = 1.0f;
    struct Row {
        float rpm, nm;
    } rows[] = {{750, 140}, {4000, 200}, {7000, 170}, {9000, 170}, {300, 140}};
    for (const auto& r : rows) {
        e->engineRPM = r.rpm;
        e->GenerateKW();
        EXPECT_NEAR(e->producedTorqueAsNM, r.nm, 1e-3) << "at " << r.rpm << " rpm";
    }
    // Flat tangents: halfway between the idle and the peak key the fraction is the mean.
    e->engineRPM = (750.0f + 4000.0f) / 2.0f;
    e->GenerateKW();
    EXPECT_NEAR(e->producedTorqueAsNM, 200.0f * 0.85f, 1e-2);
}

TEST(DrivetrainEngineTorque, MultiplierIsOneShotAndStoppedEngineKeepsIt) {
    auto e = BareEngine();
    e->fuelInput = 1.0f;
    e->engineRPM = 4000.0f;
    e->Multiply(1.5f);
    e->Multiply(1.5f);  // two frames without a step: squared
    e->GenerateKW();
    EXPECT_NEAR(e->producedTorqueAsNM, 360.0f, 1e-3);  // 450 clamped at 1.8 × peak
    EXPECT_FLOAT_EQ(e->multiplier, 1.0f);
    e->GenerateKW();
    EXPECT_NEAR(e->producedTorqueAsNM, 200.0f, 1e-3);

    e->Multiply(2.0f);
    e->engineRunning = false;
    e->GenerateKW();
    EXPECT_EQ(e->producedTorqueAsNM, 0.0f);
    EXPECT_FLOAT_EQ(e->multiplier, 2.0f);
}

TEST(DrivetrainEngineTorque, OptionalFactors) {
    auto e = BareEngine();
    e->fuelInput = 1.0f;
    e->engineRPM = 4000.0f;
    e->enableVVT = true;
    e->GenerateKW();
    EXPECT_NEAR(e->producedTorqueAsNM, 220.0f, 1e-3);
    e->enableVVT = false;
    e->turboCharged = true;
    e->turboChargePsi = 6.0f;  // half boost: 1 + 0.5 × 0.25
    e->GenerateKW();
    EXPECT_NEAR(e->producedTorqueAsNM, 225.0f, 1e-3);
    e->turboCharged = false;
    e->knockFactor = 1.0f;
    e->GenerateKW();
    EXPECT_NEAR(e->producedTorqueAsNM, 140.0f, 1e-3);
}

TEST(DrivetrainEngineIdle, GovernorBands) {
    // Defaults: idle 750, so the governor works below 825 rpm and fades between 675 and 825.
    struct Row {
        float rpm, raw, idle;
    } rows[] = {{826, 0, 0},      {900, 500, 0}, {825, 675, 1}, {800, 600, 1},
                {800, 750, 0.5f}, {800, 825, 0}, {800, 900, 0}};
    for (const auto& r : rows)
        EXPECT_NEAR(ZEVO_Engine::IdleInput(r.rpm, r.raw, 750.0f), r.idle, 1e-5) << r.rpm << " / " << r.raw;
    // Equal bounds (idle 0) count as fraction 0.
    EXPECT_EQ(ZEVO_Engine::IdleInput(0.0f, 10.0f, 0.0f), 1.0f);
}

TEST(DrivetrainEngineRevLimiter, CutsInFirstThirtyPercentOfEachPeriod) {
    const float p = 1.0f / 15.0f;
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(ZEVO_Engine::RevLimiterCutPhase(k * p + 0.01f * p, 15.0f));
        EXPECT_TRUE(ZEVO_Engine::RevLimiterCutPhase(k * p + 0.29f * p, 15.0f));
        EXPECT_FALSE(ZEVO_Engine::RevLimiterCutPhase(k * p + 0.31f * p, 15.0f));
        EXPECT_FALSE(ZEVO_Engine::RevLimiterCutPhase(k * p + 0.99f * p, 15.0f));
    }
    EXPECT_FALSE(ZEVO_Engine::RevLimiterCutPhase(0.01f, 0.0f));  // no frequency: never cuts
}

TEST(DrivetrainEngineRevLimiter, FuelCutAndRawTargetPulledDown) {
    auto e = BareEngine();
    e->engineRPM = 6950.0f;
    e->wantedEngineRPMRaw = 7050.0f;
    e->fuelInput = 1.0f;
    const float dt = 0.001f;  // well inside the first cut phase
    e->RevLimiter(dt);
    EXPECT_TRUE(e->cutFuel);
    EXPECT_EQ(e->fuelInput, 0.0f);
    EXPECT_NEAR(e->wantedEngineRPMRaw, 7050.0f - 20.0f, 1e-3);
    // Below the limiter band everything resets.
    e->engineRPM = 6800.0f;
    e->RevLimiter(dt);
    EXPECT_FALSE(e->cutFuel);
    EXPECT_EQ(e->revLimiterTimer, 0.0f);
}

TEST(DrivetrainEngineTurbo, SpoolsAndBlowsOffOnLift) {
    auto e = BareEngine();
    e->turboCharged = true;
    e->engineRPM = 5600.0f;  // 0.8 × max: full boost target
    e->fuelInput = 1.0f;
    for (int i = 0; i < 100; ++i) e->TurboCharger(0.02f);
    EXPECT_NEAR(e->turboChargePsi, 12.0f, 1e-4);
    e->fuelInput = 0.0f;
    e->TurboCharger(0.02f);
    EXPECT_TRUE(e->turboBlowOut);
    e->TurboCharger(0.02f);
    EXPECT_FALSE(e->turboBlowOut);
}

TEST(DrivetrainSmoothDamp, EngineSpeedStepMatchesTheSpring) {
    // One 0.02 s step with smooth time 0.07 from rest: the closed form of the step.
    float v = 0.0f;
    const float st = 0.07f, dt = 0.02f;
    const float r = rw::Mathf::SmoothDamp(1000.0f, 3000.0f, v, st, dt);
    const float w = 2.0f / st, x = w * dt, k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float c = 1000.0f - 3000.0f, u = (0.0f + w * c) * dt;
    EXPECT_NEAR(r, 3000.0f + (c + u) * k, 1e-2);
    EXPECT_NEAR(v, (0.0f - w * u) * k, 1e-2);
}

TEST(DrivetrainClutch, AutomaticTargets) {
    struct Row {
        float throttle, speed, rpm, handbrake;
        bool shifting;
        float target;
    } rows[] = {
        {0.0f, 0, 800, 0, false, 1.0f},        // standing, no throttle: pressed
        {0.1f, 5, 3000, 0, false, 0.0f},       // throttle 0.1 below 10 km/h: engaged
        {0.5f, 5, 1500, 0, false, 0.25f},      // slip term below engage speed
        {0.05f, 5, 3000, 0, false, 0.5f},      // light throttle slips
        {0.0f, 40, 2000, 0, false, 0.0f},      // rolling: engaged
        {0.5f, 40, 2000, 0.75f, false, 1.0f},  // strong handbrake presses
        {0.5f, 40, 2000, 0, true, 1.0f},       // shifting presses
        {0.5f, -5, 3000, 0, false, 0.0f},      // reversing slowly counts as slow
    };
    for (const auto& r : rows)
        EXPECT_NEAR(ZEVO_Clutch::AutomaticTarget(r.throttle, r.speed, r.rpm, 1600, r.handbrake, r.shifting, true, true),
                    r.target, 1e-5)
            << r.throttle << " " << r.speed << " " << r.rpm;
    EXPECT_NEAR(ZEVO_Clutch::AutomaticTarget(0.5f, 40, 2000, 1600, 1.0f, true, false, false), 0.0f, 1e-6);
}

TEST(DrivetrainGearbox, TargetSpeedsAndEligibleGear) {
    std::vector<float> speeds;
    ZEVO_Gearbox::TargetSpeedsFor(200.0f, {4.0f, 2.0f, 1.0f}, speeds);
    ASSERT_EQ(speeds.size(), 3u);
    EXPECT_FLOAT_EQ(speeds[0], 50.0f);
    EXPECT_FLOAT_EQ(speeds[1], 100.0f);
    EXPECT_FLOAT_EQ(speeds[2], 200.0f);
    EXPECT_EQ(ZEVO_Gearbox::EligibleGear(speeds, 10.0f), 0);
    EXPECT_EQ(ZEVO_Gearbox::EligibleGear(speeds, 60.0f), 1);
    EXPECT_EQ(ZEVO_Gearbox::EligibleGear(speeds, 150.0f), 2);
    EXPECT_EQ(ZEVO_Gearbox::EligibleGear(speeds, 250.0f), 0);  // faster than every gear: first gear
    // Zero ratios and an empty list never divide.
    ZEVO_Gearbox::TargetSpeedsFor(200.0f, {0.0f, 0.0f}, speeds);
    EXPECT_EQ(speeds, (std::vector<float>{0.0f, 0.0f}));
    ZEVO_Gearbox::TargetSpeedsFor(200.0f, {}, speeds);
    EXPECT_TRUE(speeds.empty());
    EXPECT_EQ(ZEVO_Gearbox::EligibleGear(speeds, 50.0f), 0);
}

TEST(DrivetrainGearbox, PresetsAndRatioLookup) {
    EXPECT_EQ(ZEVO_Gearbox::GearPreset(4), (std::vector<float>{2.86f, 1.62f, 1.0f, 0.72f}));
    EXPECT_EQ(ZEVO_Gearbox::GearPreset(8).size(), 8u);
    EXPECT_EQ(ZEVO_Gearbox::GearPreset(11), std::vector<float>(11, 0.0f));
    EXPECT_TRUE(ZEVO_Gearbox::GearPreset(-2).empty());
    ZEVO_Gearbox g;
    EXPECT_FLOAT_EQ(g.GearRatio(0), 4.35f);
    EXPECT_EQ(g.GearRatio(6), 0.0f);
    EXPECT_EQ(g.GearRatio(-1), 0.0f);
    g.gearRatios.clear();
    EXPECT_EQ(g.GearRatio(0), 0.0f);
}

TEST(DrivetrainDifferential, SplitByType) {
    using T = ZEVO_Differential::DifferentialType;
    struct Row {
        T type;
        float left, right;
    } rows[] = {{T::Open, 0, 100}, {T::Limited, 40, 60}, {T::FullLocked, 50, 50}, {T::Direct, 50, 50}};
    for (const auto& r : rows) {
        const auto s = ZEVO_Differential::Slip(r.type, 80.0f, 300.0f, 100.0f);
        float l = 0, rr = 0;
        ZEVO_Differential::Split(100.0f, 1.0f, s.left, s.right, l, rr);
        EXPECT_NEAR(l, r.left, 1e-3) << static_cast<int>(r.type);
        EXPECT_NEAR(rr, r.right, 1e-3) << static_cast<int>(r.type);
        EXPECT_NEAR(s.total, 0.5f, 1e-6);
    }
    // Negative torque keeps its sign; the faster side still gets less.
    const auto s = ZEVO_Differential::Slip(T::Open, 80.0f, 100.0f, 300.0f);
    float l = 0, r = 0;
    ZEVO_Differential::Split(-50.0f, 2.0f, s.left, s.right, l, r);
    EXPECT_NEAR(l, -100.0f, 1e-3);
    EXPECT_NEAR(r, 0.0f, 1e-3);
    // Both wheels still: no slip, equal split.
    const auto z = ZEVO_Differential::Slip(T::Open, 80.0f, 0.0f, 0.0f);
    EXPECT_EQ(z.total, 0.0f);
    EXPECT_EQ(z.left, 0.0f);
}

TEST(DrivetrainWheel, AckermannGeometry) {
    const float wb = 2.55f, tw = 1.5f;
    EXPECT_NEAR(ZEVO_WheelCollider::AckermannAngle(30, wb, tw, false), 34.8f, 0.3f);  // inner (right)
    EXPECT_NEAR(ZEVO_WheelCollider::AckermannAngle(30, wb, tw, true), 26.3f, 0.3f);   // outer (left)
    EXPECT_NEAR(ZEVO_WheelCollider::AckermannAngle(-30, wb, tw, true), -34.8f, 0.3f);
    EXPECT_NEAR(ZEVO_WheelCollider::AckermannAngle(-30, wb, tw, false), -26.3f, 0.3f);
    EXPECT_EQ(ZEVO_WheelCollider::AckermannAngle(0, wb, tw, true), 0.0f);
    // A turn tighter than half the track stays finite and below 180°.
    const float tight = ZEVO_WheelCollider::AckermannAngle(75, wb, tw * 10, false);
    EXPECT_TRUE(std::isfinite(tight));
    EXPECT_GT(tight, 90.0f);
}

TEST(DrivetrainWheel, MotorTorqueRules) {
    struct Row {
        float T;
        bool over;
        float feedback, speed, applied;
    } rows[] = {
        {0.9f, false, 0, 0, 0},     // below 1 N·m: 0
        {100, false, 1, 0, -50},    // full feedback: −0.5 × T
        {100, false, 0.5f, 0, 25},  // halfway
        {100, true, 0, 0, 0},       // over-torque
        {200, false, 0, -60, 0},    // rolling backwards fast against the torque
        {200, false, 0, -40, 200},  // slower than 50 km/h: applied
        {-200, false, 0, 60, 0},    // reverse torque against forward motion
        {-200, false, 0, -60, -200},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(ZEVO_WheelCollider::AppliedMotorTorque(r.T, r.over, r.feedback, r.speed), r.applied, 1e-4)
            << r.T << " " << r.feedback << " " << r.speed;
}

TEST(DrivetrainWheel, BrakeTorqueRules) {
    EXPECT_EQ(ZEVO_WheelCollider::AppliedBrakeTorque(2.0f + 2.0f, 0.0f), 0.0f);
    EXPECT_EQ(ZEVO_WheelCollider::AppliedBrakeTorque(5.0f, 0.0f), 5.0f);
    EXPECT_EQ(ZEVO_WheelCollider::AppliedBrakeTorque(2500.0f, 0.5f), 1250.0f);
    EXPECT_EQ(ZEVO_WheelCollider::AppliedBrakeTorque(-100.0f, 0.0f), 0.0f);
}

TEST(DrivetrainWheel, FrictionCurvesCompareWithinTolerance) {
    rw::WheelFrictionCurve a{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    rw::WheelFrictionCurve b = a;
    b.stiffness += 0.00005f;
    EXPECT_TRUE(ZEVO_WheelCollider::CurvesClose(a, b));
    b.stiffness += 0.0001f;
    EXPECT_FALSE(ZEVO_WheelCollider::CurvesClose(a, b));
}

TEST(DrivetrainAxle, AntiRollTravelAndForce) {
    // Equal travel: no force; an airborne wheel counts as fully extended.
    EXPECT_EQ(ZEVO_Axle::AntiRollForce(0.4f, 0.4f, 5000.0f), 0.0f);
    EXPECT_FLOAT_EQ(ZEVO_Axle::Travel(-0.5f, 0.3f, 0.2f, false), 1.0f);
    EXPECT_NEAR(ZEVO_Axle::Travel(-0.4f, 0.3f, 0.2f, true), 0.5f, 1e-6);
    EXPECT_NEAR(ZEVO_Axle::AntiRollForce(1.0f, 0.5f, 5000.0f), 2500.0f, 1e-3);
    // No suspension travel: never divided by.
    EXPECT_FLOAT_EQ(ZEVO_Axle::Travel(-0.4f, 0.3f, 0.0f, true), 1.0f);
}

TEST(DrivetrainOutputEvent, CallsListenersInOrderAndSkipsTheGone) {
    auto a = std::make_shared<DrivetrainOutputProbe>();
    auto b = std::make_shared<DrivetrainOutputProbe>();
    ZEVO_Event_Output ev;
    ev.AddListener(a.get(), "ReceiveOutput");
    ev.AddListener(b.get(), "NoSuchMethod");
    ev.AddListener(b.get(), "ReceiveOutput");
    ZEVO_Output out;
    out.NM = 42.0f;
    ev.Invoke(out);
    out.NM = 7.0f;
    ev.Invoke(out);
    EXPECT_EQ(a->got, (std::vector<float>{42.0f, 7.0f}));
    EXPECT_EQ(b->got, (std::vector<float>{42.0f, 7.0f}));
    b.reset();  // a listener whose target is gone is skipped
    ev.Invoke(out);
    EXPECT_EQ(a->got.size(), 3u);
    EXPECT_EQ(ev.GetPersistentEventCount(), 1);
}

}  // namespace
