/*
 * Turns the active player vehicle's state into labelled strings and writes them to the overlay's
 * text objects. OnFrame finds the vehicle through the scene manager and passes it to Show, which
 * fills one row per wheel from WheelTexts and then the single labels. Numbers go through Fixed for
 * rounding, and Put does the writing. The component keeps no copy of the vehicle's values, so what
 * is shown comes from the state at that moment.
 */
#include "control/Demo/ZEVO_Telemetry.hpp"

#include <cstdio>

#include "engine/physics/Physics.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/ui/Graphic.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Stability.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

void ZEVO_Telemetry::WheelInfo::Reflect(rw::TypeBuilder<WheelInfo>& t) {
    t.Field("wheelName", &WheelInfo::wheelName);
    t.Field("RPM_Wheel", &WheelInfo::RPM_Wheel);
    t.Field("Torque_Wheel", &WheelInfo::Torque_Wheel);
    t.Field("Brake_Wheel", &WheelInfo::Brake_Wheel);
    t.Field("Force_Wheel", &WheelInfo::Force_Wheel);
    t.Field("Angle_Wheel", &WheelInfo::Angle_Wheel);
    t.Field("Sideways_Wheel", &WheelInfo::Sideways_Wheel);
    t.Field("Forward_Wheel", &WheelInfo::Forward_Wheel);
    t.Field("GroundHit_Wheel", &WheelInfo::GroundHit_Wheel);
}

RW_REGISTER(ZEVO_Telemetry, t) {
    t.Field("wheelInfos", &ZEVO_Telemetry::wheelInfos);
    t.Field("ABS", &ZEVO_Telemetry::ABS);
    t.Field("ESP", &ZEVO_Telemetry::ESP);
    t.Field("TCS", &ZEVO_Telemetry::TCS);
    t.Field("wheelSpeed", &ZEVO_Telemetry::wheelSpeed);
    t.Field("physicalSpeed", &ZEVO_Telemetry::physicalSpeed);
    t.Field("engineRPM", &ZEVO_Telemetry::engineRPM);
    t.Field("gear", &ZEVO_Telemetry::gear);
    t.Field("finalTorque", &ZEVO_Telemetry::finalTorque);
    t.Field("controllable", &ZEVO_Telemetry::controllable);
    t.Field("throttle_P", &ZEVO_Telemetry::throttle_P);
    t.Field("steer_P", &ZEVO_Telemetry::steer_P);
    t.Field("brake_P", &ZEVO_Telemetry::brake_P);
    t.Field("handbrake_P", &ZEVO_Telemetry::handbrake_P);
    t.Field("clutch_P", &ZEVO_Telemetry::clutch_P);
    t.Field("throttle_V", &ZEVO_Telemetry::throttle_V);
    t.Field("steer_V", &ZEVO_Telemetry::steer_V);
    t.Field("brake_V", &ZEVO_Telemetry::brake_V);
    t.Field("handbrake_V", &ZEVO_Telemetry::handbrake_V);
    t.Field("clutch_V", &ZEVO_Telemetry::clutch_V);
}

namespace {
// Fixed decimals; a value that rounds to zero is written without a minus sign.
std::string Fixed(float v, int decimals) {
    // Room for the longest finite float: with two decimals that is a sign, 39 digits, the point,
    // two decimals and the terminator, 44 characters.
    char b[48];
    std::snprintf(b, sizeof b, "%.*f", decimals, static_cast<double>(v));
    std::string s = b;
    // With no decimals -0.3 prints as "-0", which holds only characters of this set and loses its
    // sign; -12 contains other digits and keeps it.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}
std::string F0(float v) { return Fixed(v, 0); }
std::string F2(float v) { return Fixed(v, 2); }
void Put(const rw::Ref<rw::Text>& t, std::string s) {
    // A text that does not resolve is skipped, so a panel may leave out any label.
    if (rw::Text* text = t.Get()) text->text = std::move(s);
}
}  // namespace

std::string ZEVO_Telemetry::GearText(const ZEVO_CarController& v) {
    // Reverse is tested first, so it wins over neutral. currentGear counts from zero, so 2 shows
    // as "Gear: 3".
    if (v.direction != 1) return "Gear: R";
    if (v.NGearNow) return "Gear: N";
    return "Gear: " + std::to_string(v.currentGear + 1);
}

std::vector<std::string> ZEVO_Telemetry::WheelTexts(ZEVO_WheelCollider& wheel) {
    // The engine's collider may be missing; rpm, torques and angle then read 0 and the name falls
    // back to this component's own. Force and slip come from the ZEVO_WheelCollider itself.
    rw::WheelCollider* wc = wheel.WheelCollider();
    const float rpm = wc ? wc->rpm() : 0.0f;
    const float torque = wc ? wc->motorTorque : 0.0f;
    const float brake = wc ? wc->brakeTorque : 0.0f;
    const float angle = wc ? wc->steerAngle : 0.0f;
    std::string hit = "Hit: ";
    // The ground's name is added only while the wheel counts as grounded; otherwise the text ends
    // after the label, even if wheelHit still holds a collider.
    if (rw::Collider* ground = wheel.wheelHit.collider.Get(); ground && wheel.isGrounded) hit += ground->name();
    // Show pairs these strings with its cells by position, so both lists must keep the same order
    // and the same nine entries.
    return {"Name: " + (wc ? wc->name() : wheel.name()),
            "RPM: " + F0(rpm),
            "Torque: " + F0(torque),
            "Brake: " + F0(brake),
            "Force: " + F0(wheel.bumpForce),
            "Angle: " + F0(angle),
            "Slip_Sd: " + F2(wheel.wheelHit.sidewaysSlip),
            "Slip_Fwd: " + F2(wheel.wheelHit.forwardSlip),
            hit};
}

void ZEVO_Telemetry::Show(ZEVO_CarController& v) {
    const auto& wheels = v.AllWheelColliders();
    for (size_t i = 0; i < wheelInfos.size() && i < wheels.size(); ++i) {
        ZEVO_WheelCollider* w = wheels[i].Get();
        // An empty wheel slot leaves its row's texts as they were; rows or wheels beyond the
        // shorter list are not touched.
        if (!w) continue;
        const std::vector<std::string> s = WheelTexts(*w);
        const WheelInfo& row = wheelInfos[i];
        const rw::Ref<rw::Text>* cells[] = {&row.wheelName,      &row.RPM_Wheel,     &row.Torque_Wheel,
                                            &row.Brake_Wheel,    &row.Force_Wheel,   &row.Angle_Wheel,
                                            &row.Sideways_Wheel, &row.Forward_Wheel, &row.GroundHit_Wheel};
        for (size_t c = 0; c < 9; ++c) Put(*cells[c], s[c]);
    }
    // A vehicle without the stability component reads "Not Equipped", which is distinct from an
    // aid that is present but idle.
    if (ZEVO_Stability* aids = v.Stability()) {
        Put(ABS, std::string("ABS: ") + (aids->ABSEngaged ? "Engaged" : "Not Engaged"));
        Put(ESP, std::string("ESP: ") + (aids->ESPEngaged ? "Engaged" : "Not Engaged"));
        Put(TCS, std::string("TCS: ") + (aids->TCSEngaged ? "Engaged" : "Not Engaged"));
    } else {
        Put(ABS, "ABS: Not Equipped");
        Put(ESP, "ESP: Not Equipped");
        Put(TCS, "TCS: Not Equipped");
    }
    Put(wheelSpeed, "Wheel Speed Average: " + F0(v.wheelRPM2Speed));
    Put(physicalSpeed, "Speed: " + F0(v.speed));
    Put(engineRPM, "Engine RPM: " + F0(v.engineRPM));
    Put(finalTorque, "Final Torque: " + F0(v.producedDifferentialTorque));
    Put(gear, GearText(v));
    Put(controllable, std::string("Controllable: ") + (v.IsControllableByPlayer() ? "True" : "False"));
    Put(throttle_P, "Player Throttle: " + F2(v.throttleInput_P));
    Put(steer_P, "Player Steer: " + F2(v.steerInput_P));
    Put(brake_P, "Player Brake: " + F2(v.brakeInput_P));
    Put(handbrake_P, "Player Handbrake: " + F2(v.handbrakeInput_P));
    Put(clutch_P, "Player Clutch: " + F2(v.clutchInput_P));
    Put(throttle_V, "Vehicle Throttle: " + F2(v.throttleInput_V));
    Put(steer_V, "Vehicle Steer: " + F2(v.steerInput_V));
    Put(brake_V, "Vehicle Brake: " + F2(v.brakeInput_V));
    Put(handbrake_V, "Vehicle Handbrake: " + F2(v.handbrakeInput_V));
    Put(clutch_V, "Vehicle Clutch: " + F2(v.clutchInput_V));
}

void ZEVO_Telemetry::OnFrame() {
    ZEVO_SceneManager* manager = ZEVO_Singleton<ZEVO_SceneManager>::Instance();
    if (!manager) return;
    // With no player vehicle nothing is written, so the overlay keeps the last values it showed.
    if (ZEVO_CarController* v = manager->activePlayerVehicle.Get()) Show(*v);
}
