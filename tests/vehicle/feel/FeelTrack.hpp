// The hatchback on the test track with its stability, aerodynamics, fuel,
// nitrous, limiter and level-of-detail modules.
#pragma once

#include "tests/vehicle/drivetrain/DrivetrainTrack.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Others/ZEVO_FuelTank.hpp"
#include "vehicle/Others/ZEVO_GasStation.hpp"
#include "vehicle/Others/ZEVO_Limiter.hpp"
#include "vehicle/Others/ZEVO_Nos.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Vehicle/ZEVO_AeroDynamics.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"
#include "vehicle/Vehicle/ZEVO_Lod.hpp"
#include "vehicle/Vehicle/ZEVO_Stability.hpp"

class FeelTrack : public DrivetrainTrack {
protected:
    ZEVO_Stability* Stab() { return car->Stability(); }
    ZEVO_AeroDynamics* Aero() { return car->AeroDynamics(); }
    ZEVO_Lod* Lod() { return car->LOD(); }
    ZEVO_FuelTank* Tank() { return car->OtherAddonsManager()->FuelTank(); }
    ZEVO_Nos* Nos() { return car->OtherAddonsManager()->Nos(); }
    ZEVO_Limiter* Limiter() { return car->OtherAddonsManager()->Limiter(); }
    ZEVO_WheelCollider* FL() { return Front()->leftWheelCollider.Get(); }
    ZEVO_WheelCollider* FR() { return Front()->rightWheelCollider.Get(); }
    ZEVO_WheelCollider* RL() { return Rear()->leftWheelCollider.Get(); }
    ZEVO_WheelCollider* RR() { return Rear()->rightWheelCollider.Get(); }

    // Makes every read of the wheel's slips return these values.
    static void HoldSlip(ZEVO_WheelCollider* w, float forward, float sideways) {
        w->isGrounded = true;
        w->wheelHit.forwardSlip = w->_filteredForwardSlip = forward;
        w->wheelHit.sidewaysSlip = w->_filteredSidewaysSlip = sideways;
    }
    // Selects a handling preset by index; it is applied one physics step later.
    void SelectPreset(int index) {
        ZEVO_SceneManager* manager = rw::FindObjectOfType<ZEVO_SceneManager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->SetBehavior(index));
        RunSeconds(0.1f);
    }
};
