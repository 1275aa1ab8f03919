// A headless engine with physics and navigation on the AI test ground, and
// computer-driven cars spawned on it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ai/ZEVO_AI.hpp"
#include "ai/ZEVO_AIDynamicObstacleAvoidance.hpp"
#include "ai/ZEVO_AITraffic.hpp"
#include "ai/ZEVO_AIWaypointsContainer.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/nav/Navigation.hpp"
#include "engine/physics/Physics.hpp"
#include "tests/support/PackageTestEnv.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"

namespace aitest {

// Build index of a scene by its name (-1 when it is not listed).
inline int SceneIndex(const std::string& name) {
    for (int i = 0; i < rw::SceneManager::sceneCountInBuildSettings(); ++i)
        if (rw::SceneManager::SceneNameAt(i) == name) return i;
    return -1;
}

// Moves its object along a straight line at a constant speed every physics step.
class MovingTarget : public rw::Component {
    RW_TYPE(MovingTarget, rw::Component)
public:
    glm::vec3 velocity{0.0f};  // m/s
    void OnPhysicsStep() override {
        transform().SetPosition(transform().position() + velocity * rw::Time::fixedDeltaTime());
    }
};

class AiWorld : public ::testing::Test {
protected:
    rwtest::PackageTestEnv env{{.dataDirPrefix = "rw_ai_"}};
    std::unique_ptr<rw::Engine> engine;

    void SetUp() override {
        env.SetUp();
        engine = std::make_unique<rw::Engine>(rwtest::HeadlessStepConfig());
        env.Attach(*engine);
        engine->AddSubsystem(std::make_unique<rw::NavigationSystem>());
    }
    void TearDown() override {
        engine.reset();
        rw::SceneManager::Reset();
        env.TearDown();
    }

    void LoadGround() {
        const int index = SceneIndex("ai_test_loop");
        ASSERT_GE(index, 0);
        rw::LogCapture log;
        ASSERT_TRUE(rw::SceneManager::LoadScene(index));
        EXPECT_EQ(log.Count(rw::LogLevel::Warning) + log.Count(rw::LogLevel::Error), 0);
        ASSERT_NE(rw::NavigationSystem::Current()->Mesh(), nullptr);
    }
    ZEVO_AIWaypointsContainer* Loop() {
        rw::SceneObject* o = engine->world().FindByName("Loop");
        return o ? o->GetComponent<ZEVO_AIWaypointsContainer>() : nullptr;
    }

    // A computer-driven car of the template at the position, heading `yaw` degrees.
    ZEVO_CarController* SpawnAI(glm::vec3 pos, float yaw, ZEVO_AI::BehaviourType mode,
                                const char* car = "Roadwend_Hatchback") {
        auto tmpl = rw::Assets::Get<rw::ObjectTemplate>(car);
        auto driver = rw::Assets::Get<rw::ObjectTemplate>("ZEVO_AIDriver");
        if (!tmpl || !driver) return nullptr;
        auto withDriver = ZEVO_AITraffic::WithDriver(*tmpl, *driver);
        ZEVO_CarController* c = ZEVO::SpawnZEV(withDriver.get(), pos, rw::Mathf::Euler(0, yaw, 0), false, true, true);
        if (!c) return nullptr;
        ZEVO_AI* ai = AI(c);
        ai->behaviour = mode;
        // The plain driver: the traffic tuning off.
        ai->maxThrottle = 1.0f;
        ai->roadGrip = 1.1f;
        ai->applyAvoidanceBrake = false;
        ai->useWaypointCurves = false;
        return c;
    }
    static ZEVO_AI* AI(ZEVO_CarController* c) {
        return c->OtherAddonsManager() ? dynamic_cast<ZEVO_AI*>(c->OtherAddonsManager()->AI()) : nullptr;
    }

    void RunSeconds(float s) { engine->RunFrames(static_cast<uint64_t>(std::lround(s / rwtest::kTestStep))); }
    // Runs step by step until the condition holds (true) or the time is up (false).
    bool RunUntil(float s, const std::function<bool()>& done) {
        const uint64_t n = static_cast<uint64_t>(std::lround(s / rwtest::kTestStep));
        for (uint64_t i = 0; i < n; ++i) {
            engine->Frame();
            if (done()) return true;
        }
        return false;
    }
};

}  // namespace aitest
