// The physics world, timing its own steps (for the benchmarks' time splits).
#pragma once

#include <chrono>

#include "engine/physics/Physics.hpp"

namespace rwbench {

class TimedPhysics : public rw::PhysicsWorld {
public:
    double seconds = 0;  // s, accumulated wall time of the physics steps
    void PhysicsStep(float dt) override {
        const auto t0 = std::chrono::steady_clock::now();
        rw::PhysicsWorld::PhysicsStep(dt);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
};

}  // namespace rwbench
