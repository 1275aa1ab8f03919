// Crash-test props: a swinging hammer, a press and a shredder, each a body
// hanging on a configurable joint from a kinematic hinge made on the first
// frame at the authored "Hinge Point" child.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

namespace rw {
class Rigidbody;
}

class ZEVO_CrashProp : public rw::Component {
    RW_TYPE(ZEVO_CrashProp, rw::Component)
public:
    rw::Ref<rw::Rigidbody> hinge;  // the kinematic body the joint hangs from

    // The text printed when the prop's object carries no configurable joint.
    static std::string MissingJointText(const std::string& name);

    void OnStarted() override;
};

// Swings back and forth along its own forward axis.
class ZEVO_CrashHammer : public ZEVO_CrashProp {
    RW_TYPE(ZEVO_CrashHammer, ZEVO_CrashProp)
public:
    static constexpr float kPush = 20.0f;  // m/s² per unit of length
    float length = 1.0f;
    float speed = 1.0f;  // rad/s of the swing cycle

    void OnPhysicsStep() override;
};

// Rises and falls along its own up axis.
class ZEVO_CrashPress : public ZEVO_CrashProp {
    RW_TYPE(ZEVO_CrashPress, ZEVO_CrashProp)
public:
    static constexpr float kPush = 20.0f;  // m/s² per unit of length
    float length = 1.0f;
    float speed = 1.0f;  // rad/s of the press cycle

    void OnPhysicsStep() override;
};

// Spins about its own `direction`, at most kMaxAngularSpeed.
class ZEVO_CrashShredder : public ZEVO_CrashProp {
    RW_TYPE(ZEVO_CrashShredder, ZEVO_CrashProp)
public:
    static constexpr float kMaxAngularSpeed = 5.0f;  // rad/s
    glm::vec3 direction{1.0f, 0.0f, 0.0f};           // local spin axis
    float force = 1000.0f;                           // N·m

    void OnStarted() override;
    void OnPhysicsStep() override;
};
