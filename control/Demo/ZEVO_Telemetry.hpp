// The telemetry overlay: per-wheel rows and the vehicle's drivetrain, aids
// and inputs, written as text every frame for the player vehicle.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

namespace rw {
class Text;
}
class ZEVO_CarController;
class ZEVO_WheelCollider;

class ZEVO_Telemetry : public rw::Component {
    RW_TYPE(ZEVO_Telemetry, rw::Component)
public:
    // The texts of one wheel's row.
    struct WheelInfo {
        rw::Ref<rw::Text> wheelName;
        rw::Ref<rw::Text> RPM_Wheel;
        rw::Ref<rw::Text> Torque_Wheel;
        rw::Ref<rw::Text> Brake_Wheel;
        rw::Ref<rw::Text> Force_Wheel;
        rw::Ref<rw::Text> Angle_Wheel;
        rw::Ref<rw::Text> Sideways_Wheel;
        rw::Ref<rw::Text> Forward_Wheel;
        rw::Ref<rw::Text> GroundHit_Wheel;
        static void Reflect(rw::TypeBuilder<WheelInfo>& t);
    };

    std::vector<WheelInfo> wheelInfos;
    rw::Ref<rw::Text> ABS, ESP, TCS;
    rw::Ref<rw::Text> wheelSpeed, physicalSpeed, engineRPM, gear, finalTorque, controllable;
    rw::Ref<rw::Text> throttle_P, steer_P, brake_P, handbrake_P, clutch_P;
    rw::Ref<rw::Text> throttle_V, steer_V, brake_V, handbrake_V, clutch_V;

    // Writes the vehicle's texts and one row per wheel (as many as both have).
    void Show(ZEVO_CarController& vehicle);
    // The texts of wheel `wheel` in order: name, rpm, torque, brake, force, angle, sideways, forward, hit.
    static std::vector<std::string> WheelTexts(ZEVO_WheelCollider& wheel);
    // The gear text of a vehicle ("Gear: R", "Gear: N", "Gear: 3").
    static std::string GearText(const ZEVO_CarController& vehicle);

    void OnFrame() override;
};
