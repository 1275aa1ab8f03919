/*
 * Animates the cockpit from the car controller's state, updating the steering wheel, then the two
 * dials, then the interior lights each frame. Target poses are computed from a stored rest
 * rotation, not added to the last pose, so errors do not build up. The dials store theirs in
 * OnStarted, which must run before the first OnFrame; the steering wheel settles its own on the
 * first frame that has both a wheel and a car. A part whose references are missing is skipped
 * without stopping the others.
 */
#include "vehicle/Others/ZEVO_Visual_Dashboard.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Lights.hpp"

using rw::Mathf;

void ZEVO_Visual_Dashboard::RPMDial::Reflect(rw::TypeBuilder<RPMDial>& t) {
    t.Field("dial", &RPMDial::dial);
    t.Field("multiplier", &RPMDial::multiplier);
    t.Field("rotateAround", &RPMDial::rotateAround);
    t.Field("text", &RPMDial::text);
}

void ZEVO_Visual_Dashboard::InteriorLight::Reflect(rw::TypeBuilder<InteriorLight>& t) {
    t.Field("lightSource", &InteriorLight::lightSource);
    t.Field("intensity", &InteriorLight::intensity);
    t.Field("renderMode", &InteriorLight::renderMode);
}

RW_REGISTER(ZEVO_Visual_Dashboard, t) {
    t.Field("steeringWheel", &ZEVO_Visual_Dashboard::steeringWheel);
    t.Field("steeringWheelRotateAround", &ZEVO_Visual_Dashboard::steeringWheelRotateAround);
    t.Field("steeringAngleMultiplier", &ZEVO_Visual_Dashboard::steeringAngleMultiplier);
    t.Field("steeringAngleSmoother", &ZEVO_Visual_Dashboard::steeringAngleSmoother);
    t.Field("rPMDial", &ZEVO_Visual_Dashboard::rPMDial);
    t.Field("speedDial", &ZEVO_Visual_Dashboard::speedDial);
    t.Field("interiorLights", &ZEVO_Visual_Dashboard::interiorLights);
}

// Makes the needle's current rotation its zero position, so calling this again after the needle
// has turned would shift the zero.
void ZEVO_Visual_Dashboard::RPMDial::Init() {
    if (rw::SceneObject* d = dial.Get()) dialOrgRotation = d->transform().localRotation();
}

void ZEVO_Visual_Dashboard::RPMDial::Update(float value) {
    rw::SceneObject* d = dial.Get();
    if (!d) return;
    const glm::vec3 axis = rotateAround == RotateAround::X   ? glm::vec3(1, 0, 0)
                           : rotateAround == RotateAround::Y ? glm::vec3(0, 1, 0)
                                                             : glm::vec3(0, 0, 1);
    // Multiplying on the right of the rest rotation turns the needle about its own axis. With a
    // multiplier of 0.05, a value of 6000 gives -300 degrees.
    d->transform().SetLocalRotation(dialOrgRotation * Mathf::AngleAxis(-multiplier * value, axis));
    if (rw::SceneObject* t = text.Get()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(value));
        textValue = buf;
        t->SendMessage("SetText", textValue);
    }
}

void ZEVO_Visual_Dashboard::InteriorLight::Init() {
    if (rw::Light* l = lightSource.Get()) l->renderMode = renderMode;
}

void ZEVO_Visual_Dashboard::InteriorLight::Update(bool state) {
    rw::Light* l = lightSource.Get();
    if (!l) return;
    // Off is shown as zero intensity on an enabled light, so a light disabled elsewhere is enabled
    // again here.
    if (!l->enabled()) l->SetEnabled(true);
    l->intensity = state ? intensity : 0.0f;
}

void ZEVO_Visual_Dashboard::OnStarted() {
    ZEVO_Component::OnStarted();
    rPMDial.Init();
    speedDial.Init();
    for (InteriorLight& l : interiorLights) l.Init();
}

void ZEVO_Visual_Dashboard::OnFrame() {
    SteeringWheel();
    Dials();
    Lights();
}

void ZEVO_Visual_Dashboard::SteeringWheel() {
    rw::SceneObject* wheel = steeringWheel.Get();
    ZEVO_CarController* car = CarController();
    if (!wheel || !car) return;
    rw::Transform& t = wheel->transform();
    // Captured once: a wheel whose rest rotation is itself zero would otherwise
    // be re-captured every frame and spin without end.
    if (!orgSteeringWheelRotCaptured_) {
        // A rest rotation that was already set is kept; one within 0.001 degrees of zero on all
        // three axes is replaced by the wheel's current pose. An angle just under 360 counts as
        // zero too.
        const glm::vec3 e = Mathf::EulerAngles(orgSteeringWheelRot);
        auto zero = [](float a) { return std::fabs(a) < 1e-3f || std::fabs(a - 360.0f) < 1e-3f; };
        if (zero(e.x) && zero(e.y) && zero(e.z)) orgSteeringWheelRot = t.localRotation();
        orgSteeringWheelRotCaptured_ = true;
    }
    const glm::vec3 axis = steeringWheelRotateAround == SteeringWheelRotateAround::XAxis   ? glm::vec3(-1, 0, 0)
                           : steeringWheelRotateAround == SteeringWheelRotateAround::YAxis ? glm::vec3(0, -1, 0)
                                                                                           : glm::vec3(0, 0, -1);
    const glm::quat target = orgSteeringWheelRot * Mathf::AngleAxis(car->steerAngle * steeringAngleMultiplier, axis);
    // Covers a share of the remaining angle per frame: at 0.02 s and a smoother of 5 the share is
    // 0.3.
    t.SetLocalRotation(Mathf::Slerp(t.localRotation(), target, rw::Time::deltaTime() * steeringAngleSmoother * 3.0f));
}

void ZEVO_Visual_Dashboard::Dials() {
    ZEVO_CarController* car = CarController();
    if (!car) return;
    rPMDial.Update(car->engineRPM);
    speedDial.Update(car->absoluteSpeed());
}

void ZEVO_Visual_Dashboard::Lights() {
    ZEVO_CarController* car = CarController();
    if (!car) return;
    ZEVO_Lights* lights = car->Lights();
    if (!lights) return;
    for (InteriorLight& l : interiorLights) l.Update(lights->lowBeamHeadlights);
}
