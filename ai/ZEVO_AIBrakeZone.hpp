// Brake zones: trigger boxes with a speed value, grouped under a container.
// A zone recognises a computer-driven car inside it and changes nothing.
#pragma once

#include <vector>

#include "engine/physics/Physics.hpp"
#include "vehicle/Base/ZEVO_GenericComponent.hpp"

class ZEVO_AIBrakeZone : public ZEVO_GenericComponent {
    RW_TYPE(ZEVO_AIBrakeZone, ZEVO_GenericComponent)
public:
    rw::Ref<rw::BoxCollider> trigger;  // the zone's box, taken from the same object on creation
    float targetSpeed = 50.0f;         // km/h

    // True when the collider belongs to a vehicle whose add-on registry holds an AI driver.
    static bool IsAIVehicle(rw::Collider& other);

    void OnCreated() override;
    void OnVolumeStay(rw::Collider& other) override;
    void OnVolumeExit(rw::Collider& other) override;
};

class ZEVO_AIBrakeZonesContainer : public ZEVO_GenericComponent {
    RW_TYPE(ZEVO_AIBrakeZonesContainer, ZEVO_GenericComponent)
public:
    std::vector<rw::Ref<ZEVO_AIBrakeZone>> brakeZones;  // filled at authoring time

    // Authoring: refills `brakeZones` with every zone below the container, inactive ones included.
    void GetAllBrakeZones();

    void OnCreated() override;
};
