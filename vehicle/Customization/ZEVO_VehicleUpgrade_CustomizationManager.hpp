// Suspension and colour tuning: travel, spring, damper and rest position of
// the front and rear axles, camber, headlight colour and tyre-smoke colour.
// The values live in the loadout's tuning record, which this manager edits in
// place; the car's own values are captured once for Restore().
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Routine.hpp"
#include "vehicle/Base/ZEVO_UpgradeComponent.hpp"
#include "vehicle/Customization/ZEVO_CustomizationLoadout.hpp"

class ZEVO_Axle;

class ZEVO_VehicleUpgrade_CustomizationManager : public ZEVO_UpgradeComponent {
    RW_TYPE(ZEVO_VehicleUpgrade_CustomizationManager, ZEVO_UpgradeComponent)
public:
    std::shared_ptr<ZEVO_CustomizationData> customizationData = std::make_shared<ZEVO_CustomizationData>();
    std::shared_ptr<ZEVO_CustomizationData> customizationDataDefault = std::make_shared<ZEVO_CustomizationData>();

    using ZEVO_UpgradeComponent::Initialize;
    // Starts the routine that adopts the loadout's tuning at the end of this frame and applies it.
    void Initialize();

    // Camber of both wheels of the axle, degrees.
    void SetFrontCambers(float angle);
    void SetRearCambers(float angle);
    // Rest position 0..1 (the wheels hold 1 − value).
    void SetFrontSuspensionsTargetPos(float value);
    void SetRearSuspensionsTargetPos(float value);
    void SetAllSuspensionsTargetPos(float value);
    // Suspension travel, m (0.01 or less becomes 0.05).
    void SetFrontSuspensionsDistances(float distance);
    void SetRearSuspensionsDistances(float distance);
    // Spring force, N/m.
    void SetFrontSuspensionsSpringForce(float force);
    void SetRearSuspensionsSpringForce(float force);
    // Damper, N·s/m.
    void SetFrontSuspensionsSpringDamper(float damper);
    void SetRearSuspensionsSpringDamper(float damper);
    // Colour of every low- and high-beam headlight.
    void SetHeadlightsColor(const glm::vec4& colour);
    // Start colour of every wheel-slip emitter, with alpha 0.35.
    void SetSmokeColor(const glm::vec4& colour);
    // The captured car tuning back on the car and in the record.
    void Restore();
    // Asks the damage module for a repair.
    void Repair();

private:
    rw::Routine InitializeRoutine();
    // The car's current tuning into a record; lastHeadlight reads every headlight, keeping the last.
    void Capture(ZEVO_CustomizationData& into, bool lastHeadlight);
    // The record through the twelve setters.
    void Apply(const ZEVO_CustomizationData& from);
    ZEVO_Axle* Front();
    ZEVO_Axle* Rear();
    ZEVO_CustomizationData& Data();
};
