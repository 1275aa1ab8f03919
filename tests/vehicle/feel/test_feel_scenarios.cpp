// The hatchback on the test track: braking with and without ABS, and a
// handbrake turn under the Drift and Simulator presets.
#include <cstdio>

#include "tests/vehicle/feel/FeelTrack.hpp"

namespace {

using FeelScenario = FeelTrack;

struct Stop100 {
    float distance;     // m from the moment the brake is applied
    float frontLocked;  // share of the braking steps with a front wheel standing still
};

// Full throttle to 100 km/h, then full brake in a straight line until the car stands.
class BrakingScenario : public FeelScenario {
protected:
    Stop100 BrakeFrom100(bool abs) {
        Stop();
        Start();
        LoadTrack();
        RunSeconds(0.3f);
        Stab()->ABS = abs;
        bool braking = false;
        Drive([&](float, ZEVO_CarController& c) {
            if (c.speed >= 100.0f) braking = true;
            return braking ? DriveInput{0, 1, 0, 0} : DriveInput{1, 0, 0, 0};
        });
        RunUntil([&] { return braking; }, 20.0f);
        const glm::vec3 p0 = car->transform().position();
        int steps = 0, locked = 0;
        while (std::fabs(car->speed) >= 0.5f && steps < 750) {
            engine->Frame();
            if (std::fabs(car->speed) < 10.0f) continue;  // the last metres stop every wheel anyway
            ++steps;
            for (ZEVO_WheelCollider* w : {Front()->leftWheelCollider.Get(), Front()->rightWheelCollider.Get()})
                if (std::fabs(w->WheelCollider()->rpm()) < 1.0f) {
                    ++locked;
                    break;
                }
        }
        return {glm::length(car->transform().position() - p0), steps ? static_cast<float>(locked) / steps : 1.0f};
    }
};

TEST_F(BrakingScenario, AbsStopsShorterAndKeepsTheFrontWheelsTurning) {
    const Stop100 with = BrakeFrom100(true);
    const Stop100 without = BrakeFrom100(false);
    std::printf(
        "full braking from 100 km/h: ABS on %.1f m (front locked %.0f %% of the time), "
        "ABS off %.1f m (front locked %.0f %%)\n",
        with.distance, 100 * with.frontLocked, without.distance, 100 * without.frontLocked);
    EXPECT_LT(with.distance, without.distance - 5.0f);
    EXPECT_GT(with.distance, 30.0f) << "no more than about 1.3 g";
    // Locked front wheels cannot steer; ABS lets them turn most of the time.
    EXPECT_GT(without.frontLocked, 0.8f);
    EXPECT_LT(with.frontLocked, 0.5f);
}

TEST_F(FeelScenario, HandbrakeTurnRotatesFurtherWithTheDriftPreset) {
    auto turn = [&](int preset) {
        Stop();
        Start();
        LoadTrack();
        RunSeconds(0.2f);
        SelectPreset(preset);
        bool pulled = false;
        float from = 0.0f;
        Drive([&](float t, ZEVO_CarController& c) {
            if (!pulled && c.speed >= 60.0f) {
                pulled = true;
                from = t;
            }
            if (!pulled) return DriveInput{1, 0, 0, 0};
            // Full lock with the handbrake for a second, then throttle on the lock.
            return t - from < 1.0f ? DriveInput{0, 0, 1, 1} : DriveInput{0.6f, 0, 1, 0};
        });
        RunUntil([&] { return pulled; }, 20.0f);
        float last = Heading(), turned = 0.0f;
        for (int i = 0; i < 100; ++i) {  // 2 s
            engine->Frame();
            float d = Heading() - last;
            if (d > 180) d -= 360;
            if (d < -180) d += 360;
            turned += d;
            last = Heading();
        }
        return turned;
    };
    const float simulator = turn(0);
    const float drift = turn(2);
    std::printf("handbrake turn from 60 km/h over 2 s: Simulator %.1f deg, Drift %.1f deg\n", simulator, drift);
    EXPECT_GT(drift, simulator + 10.0f);
    EXPECT_GT(simulator, 20.0f) << "the Simulator car still turns";
}

}  // namespace
