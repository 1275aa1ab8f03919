// Drives the character's walk cycle: the animator's bool "walking" follows the
// horizontal speed of the character controller above it.
#pragma once

#include "engine/core/Object.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/ui/Animator.hpp"

class QHX_WalkCycle : public rw::Component {
    RW_TYPE(QHX_WalkCycle, rw::Component)
public:
    float walkingSpeed = 0.2f;  // m/s, horizontal speed from which the legs swing
    // Set "walking" on the animator of this object from the controller's speed.
    void OnFrame() override;

private:
    rw::Ref<rw::Animator> animator_;
    rw::Ref<rw::CharacterController> controller_;
};
