// A loose physics object of the street (cone, barrel, sign, box) that vehicles
// knock over: on the props layer, never touching the wheel colliders' layer,
// asleep until hit, and removed a few seconds after a hard hit.
#pragma once

#include "vehicle/Base/ZEVO_GenericComponent.hpp"

class ZEVO_Prop : public ZEVO_GenericComponent {
    RW_TYPE(ZEVO_Prop, ZEVO_GenericComponent)
public:
    float destroyAfterCollision = 3.0f;  // s after a hard hit; 0 or less: never removed

    // Impulse (N·s) from which a hit removes the prop.
    static constexpr float kHardHitImpulse = 100.0f;

    // Every collider on and below the prop stops touching the wheel-collider layer.
    void IgnoreLayers();

    void OnCreated() override;
    void OnEnabled() override;
    void OnContactBegin(const rw::Contact& contact) override;
};
