// A small physics world for scenario tests: a headless engine whose frames
// are exactly one physics step, a floor, and builders for bodies and cars.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"

namespace rwtest {

// Scenario tests derive from this fixture, place objects with Box and Floor, advance time with
// Steps and then read transforms and bodies. Steps(n) runs n frames of 0.02 s, each as long as the
// fixed time step. SetUp puts the shared physics settings back to known values before it adds the
// world, so tests don't depend on their order. TestCar works apart from the fixture: Build
// assembles the object tree, and the remaining methods set wheel inputs or read the speed.
class PhysicsScene : public ::testing::Test {
protected:
    rw::Engine engine{rw::EngineConfig{.headless = true, .frameLength = 0.02f, .fixedDeltaTime = 0.02f}};
    rw::PhysicsWorld* physics = nullptr;

    void SetUp() override {
        rw::Log::SetQuiet(true);
        rw::Log::ResetOnce();
        // These settings are static and outlive a single test, so every ordered pair of the 32
        // layers is set to collide again.
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b) rw::Physics::IgnoreLayerCollision(a, b, false);
        rw::Physics::SetGravity({0, -9.81f, 0});
        rw::Physics::SetQueriesHitTriggers(true);
        auto w = std::make_unique<rw::PhysicsWorld>();
        // The raw pointer is taken before the move, which leaves w empty. The engine owns the
        // world from then on.
        physics = w.get();
        engine.AddSubsystem(std::move(w));
    }
    void TearDown() override { rw::Log::SetQuiet(false); }

    void Steps(int n) { engine.RunFrames(static_cast<uint64_t>(n)); }

    rw::SceneObject* Box(const std::string& name, const glm::vec3& pos, const glm::vec3& size, float mass = 0,
                         const glm::quat& rot = glm::quat(1, 0, 0, 0)) {
        rw::SceneObject* o = rw::SceneObject::Create(name);
        o->transform().SetPositionAndRotation(pos, rot);
        o->AddComponent<rw::BoxCollider>()->size = size;
        // With a mass of 0 or less no Rigidbody is added and the box is a static collider, so
        // looking one up on it finds nothing.
        if (mass > 0) o->AddComponent<rw::Rigidbody>()->mass = mass;
        return o;
    }
    rw::SceneObject* Floor(const glm::quat& rot = glm::quat(1, 0, 0, 0)) {
        // The centre lies half the thickness below the origin along the tilted normal, so the top
        // face passes through the origin at any rotation.
        return Box("Floor", rot * glm::vec3(0, -0.5f, 0), {400, 1, 400}, 0, rot);
    }
};

// A box body on four wheel colliders; no game code.
struct TestCar {
    rw::SceneObject* root = nullptr;
    rw::Rigidbody* body = nullptr;
    rw::WheelCollider* wheels[4] = {};  // FL, FR, RL, RR
    static constexpr float kMass = 1200.0f;

    static TestCar Build(const glm::vec3& pos, const glm::quat& rot = glm::quat(1, 0, 0, 0)) {
        TestCar c;
        c.root = rw::SceneObject::Create("TestCar");
        c.root->transform().SetPositionAndRotation(pos, rot);
        c.body = c.root->AddComponent<rw::Rigidbody>();
        c.body->mass = kMass;
        c.body->angularDrag = 0.05f;
        auto* box = c.root->AddComponent<rw::BoxCollider>();
        box->size = {1.8f, 0.6f, 4.2f};
        // In the car's own space the chassis spans y from 0.45 - 0.3 = 0.15 to 0.75, above the
        // wheel objects at y = 0.
        box->center = {0, 0.45f, 0};
        const glm::vec3 at[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
        const char* names[4] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
        for (int i = 0; i < 4; ++i) {
            rw::SceneObject* w = rw::SceneObject::Create(names[i], &c.root->transform());
            w->transform().SetLocalPosition(at[i]);
            auto* wc = w->AddComponent<rw::WheelCollider>();
            wc->radius = 0.35f;
            // 1200 / 25 gives 48 kg for each wheel.
            wc->mass = kMass / 25.0f;
            wc->suspensionDistance = 0.2f;
            wc->suspensionSpring = {50000.0f, 3500.0f, 0.5f};
            wc->forceAppPointDistance = 0.1f;
            wc->forwardFriction = {0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
            wc->sidewaysFriction = {0.35f, 1.0f, 0.5f, 0.75f, 1.0f};
            c.wheels[i] = wc;
        }
        return c;
    }
    void Motor(float perDrivenWheel) {
        // Drives the rear pair only; the front wheels keep whatever torque they had.
        for (int i = 2; i < 4; ++i) wheels[i]->motorTorque = perDrivenWheel;
    }
    void Brake(float perWheel) {
        for (auto* w : wheels) w->brakeTorque = perWheel;
    }
    void Steer(float deg) { wheels[0]->steerAngle = wheels[1]->steerAngle = deg; }
    // Signed: negative when the car rolls backwards, and sideways sliding doesn't count.
    float ForwardSpeed() const { return glm::dot(body->velocity(), root->transform().forward()); }
};

}  // namespace rwtest
