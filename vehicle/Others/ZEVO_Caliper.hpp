// A brake caliper that follows its wheel's suspension and steering (and the
// model's caster and camber) without spinning with the wheel.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "vehicle/Base/ZEVO_GenericComponent.hpp"

class ZEVO_WheelCollider;

class ZEVO_Caliper : public ZEVO_GenericComponent {
    RW_TYPE(ZEVO_Caliper, ZEVO_GenericComponent)
public:
    ZEVO_Caliper();
    ~ZEVO_Caliper() override;

    rw::Ref<ZEVO_WheelCollider> wheelCollider;  // the wheel this caliper sits on (authored)
    rw::Ref<rw::SceneObject> newPivot;          // made on creation under the wheel
    glm::quat defLocalRotation{1, 0, 0, 0};     // the pivot's local rotation when it was made

    void OnCreated() override;
    void OnLateFrame() override;
};
