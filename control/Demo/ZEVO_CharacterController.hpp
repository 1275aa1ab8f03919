// The driver character on a vehicle root: eases the driver's steering toward
// the vehicle's, notices reversing, hard impacts and gear shifts, and hands
// them to the driver's animator as parameters.
#pragma once

#include <string>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

namespace rw {
class Animator;
}
class ZEVO_CarController;

class ZEVO_CharacterController : public rw::Component {
    RW_TYPE(ZEVO_CharacterController, rw::Component)
public:
    static constexpr float kSteerRate = 5.0f;    // 1/s, easing of the steering
    static constexpr float kReverseOn = -2.0f;   // m/s forward speed at or below which the driver reverses
    static constexpr float kReverseOff = -1.0f;  // m/s forward speed above which the driver stops reversing
    static constexpr float kImpactSpeed = 2.5f;  // m/s relative speed of a collision that startles
    static constexpr float kImpactDecay = 5.0f;  // 1/s
    static constexpr float kGearDecay = 5.0f;    // 1/s

    rw::Ref<ZEVO_CarController> carController;
    rw::Ref<rw::Animator> animator;
    std::string driverSteeringParameter = "steering";
    std::string driverReversingParameter = "reversing";
    std::string driverDangerParameter = "impact";
    std::string driverShiftingGearParameter = "gearShifting";
    float steerInput = 0.0f;      // -1..1
    float directionInput = 0.0f;  // m/s, forward speed in vehicle space
    bool reversing = false;
    float impactInput = 0.0f;  // 0..1
    float gearInput = 0.0f;    // 0..1

    // One frame of the driver's state over dt seconds (dt from the frame in play).
    void Step(float dt);

    void OnStarted() override;
    void OnFrame() override;
    void OnContactBegin(const rw::Contact& contact) override;
};
