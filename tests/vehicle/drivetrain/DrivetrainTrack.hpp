// A headless engine with physics, the test track scene and a scripted driver.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <tuple>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Physics.hpp"
#include "tests/support/EngineReset.hpp"
#include "vehicle/Vehicle/ZEVO_Axle.hpp"
#include "vehicle/Vehicle/ZEVO_Axles.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Clutch.hpp"
#include "vehicle/Vehicle/ZEVO_Differential.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

struct DriveInput {
    float throttle = 0, brake = 0, steer = 0, handbrake = 0;
};

// Writes the driver's inputs into the car's received inputs every physics
// step, after the car controller's own step.
class DrivetrainTestDriver : public rw::Component {
    RW_TYPE(DrivetrainTestDriver, rw::Component)
public:
    std::function<DriveInput(float t, ZEVO_CarController& car)> script;
    rw::Ref<ZEVO_CarController> car;
    float start = 0;
    void OnPhysicsStep() override {
        ZEVO_CarController* c = car.Get();
        if (!c || !script) return;
        const DriveInput in = script(rw::Time::time() - start, *c);
        c->throttleInput_P = in.throttle;
        c->brakeInput_P = in.brake;
        c->steerInput_P = in.steer;
        c->handbrakeInput_P = in.handbrake;
    }
};

class DrivetrainTrack : public ::testing::Test {
protected:
    std::unique_ptr<rw::Engine> engine;
    ZEVO_CarController* car = nullptr;
    rw::LogCapture log;

    // frameLength 0.02: one physics step per frame.
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    void Start() {
        rwtest::ResetEngineState();
        engine = rwtest::MakeStepEngine();
    }
    void Stop() {
        car = nullptr;
        engine.reset();
    }

    // Builds the test track scene; the car is the scene's only vehicle.
    void LoadTrack(const char* scene = "test_track") {
        ASSERT_TRUE(rwtest::BuildSceneObjects(scene, {}, [](const std::string& name, int warnings) {
            EXPECT_EQ(warnings, 0) << "while loading " << name;
        })) << scene;
        car = rw::FindObjectOfType<ZEVO_CarController>();
        ASSERT_NE(car, nullptr);
    }

    DrivetrainTestDriver* Drive(std::function<DriveInput(float, ZEVO_CarController&)> script) {
        auto* d = car->object().GetComponent<DrivetrainTestDriver>();
        if (!d) d = car->object().AddComponent<DrivetrainTestDriver>();
        d->car = car;
        d->script = std::move(script);
        d->start = rw::Time::time();
        return d;
    }
    void RunSeconds(float s) { engine->RunFrames(static_cast<uint64_t>(std::lround(s / 0.02f))); }
    // Runs until the condition holds or the time is up; returns the time taken.
    float RunUntil(const std::function<bool()>& done, float limit) {
        const float t0 = rw::Time::time();
        while (rw::Time::time() - t0 < limit) {
            engine->Frame();
            if (done()) break;
        }
        return rw::Time::time() - t0;
    }

    ZEVO_Engine* Eng() { return car->Engine(); }
    ZEVO_Gearbox* Box() { return car->Gearbox(); }
    ZEVO_Clutch* Clu() { return car->Clutch(); }
    ZEVO_Axle* Front() { return car->FrontAxle(); }
    ZEVO_Axle* Rear() { return car->RearAxle(); }
    ZEVO_Differential* Diff() { return car->GetComponentInChildren<ZEVO_Differential>(true); }
    // Yaw of the car's heading in degrees (positive turns +Z toward +X).
    float Heading() const {
        const glm::vec3 f = car->transform().forward();
        return std::atan2(f.x, f.z) * 57.2957795f;
    }
};
