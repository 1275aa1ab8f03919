// The wheel upgrade: puts a rim from the changeable-wheels catalogue on every
// wheel model of the car (mirrored on the right side) and brings the car's own
// wheels back on restore.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Assets.hpp"
#include "engine/core/Object.hpp"
#include "vehicle/Base/ZEVO_UpgradeComponent.hpp"

namespace rw {
class WheelCollider;
}

class ZEVO_VehicleUpgrade_WheelManager : public ZEVO_UpgradeComponent {
    RW_TYPE(ZEVO_VehicleUpgrade_WheelManager, ZEVO_UpgradeComponent)
public:
    ~ZEVO_VehicleUpgrade_WheelManager() override;

    int wheelIndex = -1;  // catalogue index shown, -1 the car's own wheels
    int defaultWheelIndex = -1;
    std::vector<rw::Ref<rw::SceneObject>> instantiatedWheels;  // rims created here
    rw::Ref<rw::SceneObject> defaultWheelObj;                  // hidden copy of the first wheel model

    using ZEVO_UpgradeComponent::Initialize;
    // Shows the loadout's wheel (or the car's own).
    void Initialize();
    // Shows catalogue wheel index (-1 the car's own); stores and saves.
    void UpdateWheel(int index);
    // Shows catalogue wheel index without touching the loadout.
    void UpdateWheelWithoutSave(int index);
    // Replaces the car's rims by copies of the template; applyRadius sets each wheel's radius to its extent.
    void ChangeWheels(const rw::ObjectTemplate* wheel, bool applyRadius);
    // The car's own wheels and radii back.
    void Restore();
    void OnDestroyed() override;

private:
    bool Change(int index);
    void DestroyRims();
    // Objects below the wheel models that a change switched off, and each wheel's radius before it.
    std::vector<rw::Ref<rw::SceneObject>> switchedOff_;
    std::vector<std::pair<rw::Ref<rw::WheelCollider>, float>> originalRadius_;
};
