/*
 * Drives one exhaust pipe each frame from the controller's throttle, speed, engine speed and
 * nitrous input. OnStarted finds the smoke emitter, the light and the flare; without an emitter
 * the component switches itself off. OnFrame then runs smoke, flame and flare in that order,
 * because the flare's brightness is multiplied by the light intensity that the flame step has just
 * set. A timer shared across frames limits how long a backfire lasts, and the camera used for the
 * flare is looked up once a second.
 */
#include "vehicle/Others/ZEVO_Exhaust.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Components.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"

using rw::Mathf;

RW_REGISTER(ZEVO_Exhaust, t) {
    t.Field("flame", &ZEVO_Exhaust::flame);
    t.Field("flameOnCutOff", &ZEVO_Exhaust::flameOnCutOff);
    t.Field("flareBrightness", &ZEVO_Exhaust::flareBrightness);
    t.Field("flameColor", &ZEVO_Exhaust::flameColor);
    t.Field("boostFlameColor", &ZEVO_Exhaust::boostFlameColor);
    t.Field("minEmission", &ZEVO_Exhaust::minEmission);
    t.Field("maxEmission", &ZEVO_Exhaust::maxEmission);
    t.Field("minSize", &ZEVO_Exhaust::minSize);
    t.Field("maxSize", &ZEVO_Exhaust::maxSize);
    t.Field("minSpeed", &ZEVO_Exhaust::minSpeed);
    t.Field("maxSpeed", &ZEVO_Exhaust::maxSpeed);
    // The repeating call in OnStarted finds CheckMainCamera by this registered name, so both
    // strings must stay the same.
    t.Method("CheckMainCamera", &ZEVO_Exhaust::CheckMainCamera);
}

ZEVO_Exhaust::ZEVO_Exhaust() = default;
ZEVO_Exhaust::~ZEVO_Exhaust() = default;

void ZEVO_Exhaust::SetEmission(rw::ParticleSystem* p, bool on) {
    if (p) p->emissionEnabled = on;
}

void ZEVO_Exhaust::OnStarted() {
    ZEVO_Component::OnStarted();
    particle = GetComponent<rw::ParticleSystem>();
    if (!particle) {
        rw::Log::Error("ZEVO_Exhaust " + name() + " has no ParticleSystem, disabling this exhaust!");
        SetEnabled(false);
        return;
    }
    // The light is looked up only for a pipe with a flame emitter. Without one flameLight stays
    // null and the flare is held at zero brightness.
    if (flame) {
        flameLight = GetComponentInChildren<rw::Light>(true);
        if (rw::Light* light = flameLight.Get()) light->renderMode = rw::LightRenderMode::ForceVertex;
    }
    InvokeRepeating("CheckMainCamera", 0.0f, 1.0f);
    // Our lights carry no flare of their own, so the pipe's flare is the only one.
    lensFlare_Trund = GetComponentInChildren<rw::LensFlare>(true);
}

void ZEVO_Exhaust::CheckMainCamera() { mainCam = rw::Camera::main(); }

void ZEVO_Exhaust::OnFrame() {
    if (!particle) return;
    ZEVO_CarController* root = CarController();
    if (!root || !root->Engine()) {
        SetEmission(particle.Get(), false);
        return;
    }
    Smoke();
    Flame();
    if (lensFlare_Trund) LensFlare_Trund();
}

void ZEVO_Exhaust::Smoke() {
    ZEVO_CarController* root = CarController();
    rw::ParticleSystem* smoke = particle.Get();
    if (!root || !smoke) return;
    ZEVO_Engine* engine = root->Engine();
    // Above a speed of 25 the smoke stops, even with the engine running.
    if (!engine || !engine->engineRunning || root->absoluteSpeed() > 25.0f) {
        SetEmission(smoke, false);
        return;
    }
    if (!smoke->emissionEnabled) smoke->emissionEnabled = true;
    const float throttle = root->throttleInput_V;
    // The maximum is scaled by the throttle and the minimum acts as a floor. With the default
    // values, throttle 0.5 gives 20 × 0.5 = 10 particles per second, while throttle 0.1 gives 2,
    // raised to 5.
    smoke->emissionRate = Mathf::Clamp(maxEmission * throttle, minEmission, maxEmission);
    smoke->startSpeed = Mathf::Clamp(maxSpeed * throttle, minSpeed, maxSpeed);
    smoke->startSize = Mathf::Clamp(maxSize * throttle, minSize, maxSize);
}

void ZEVO_Exhaust::Flame() {
    ZEVO_CarController* root = CarController();
    if (!root) return;
    ZEVO_Engine* engine = root->Engine();
    rw::Light* light = flameLight.Get();
    if (!engine || !engine->engineRunning) {
        SetEmission(particle.Get(), false);
        SetEmission(flame.Get(), false);
        if (light) light->intensity = 0.0f;
        return;
    }
    const float throttle = root->throttleInput_V;
    // Opening the throttle rearms the backfire. Once flameTime has passed 0.5 s with the throttle
    // closed, no further cut-off flame appears until the throttle reaches 0.25 again.
    if (throttle >= 0.25f) flameTime = 0.0f;
    const bool cutOff = flameOnCutOff && root->engineRPM >= 5000.0f && root->engineRPM <= 5500.0f &&
                        throttle <= 0.25f && flameTime <= 0.5f;
    // Nitrous ignores both the engine speed window and the timer, so its flame lasts as long as
    // the input is held, and its colour wins when both conditions are true.
    const bool boost = root->nosInput_V >= 0.75f;
    if (cutOff || boost) {
        popping = true;
        flameTime += rw::Time::deltaTime();
        SetEmission(flame.Get(), true);
        const glm::vec4 colour = boost ? boostFlameColor : flameColor;
        if (rw::ParticleSystem* f = flame.Get()) {
            if (!f->isPlaying()) f->Play();
            f->startColor = colour;
        }
        if (light) {
            // A new random value each frame makes the light flicker between 0.75 and 3.
            light->intensity = rw::Random::Global().Range(0.25f, 1.0f) * 3.0f;
            light->color = colour;
        }
    } else {
        popping = false;
        SetEmission(flame.Get(), false);
        if (light) light->intensity = 0.0f;
    }
}

void ZEVO_Exhaust::LensFlare_Trund() {
    rw::LensFlare* flare = lensFlare_Trund.Get();
    rw::Camera* cam = mainCam.Get();
    rw::Light* light = flameLight.Get();
    if (!cam || !light) {
        finalFlareBrightness = 0.0f;
        if (flare) flare->brightness = 0.0f;
        return;
    }
    const glm::vec3 toCam = cam->transform().position() - transform().position();
    const float d = glm::length(toCam);
    const float a = Mathf::Angle(transform().forward(), toCam);
    float factor = flareBrightness;
    // Off the axis the flare fades with distance and angle, reaching zero at 100 degrees; beyond
    // that the product is negative and is clamped below. With brightness 1, d = 4 and a = 50 it is
    // 2 × 0.5 / 3, about 0.33. On the axis flareBrightness is used unchanged, whatever the
    // distance.
    if (!Mathf::Approximately(a, 0.0f))
        factor = d > 0.0f ? flareBrightness * (8.0f / d) * ((300.0f - 3.0f * a) / 300.0f) / 3.0f : 0.0f;
    if (factor < 0.0f) factor = 0.0f;
    finalFlareBrightness = factor;
    // Our flares are never attenuated by a light shape; the intensity is the factor × the light's.
    if (flare) flare->brightness = factor * light->intensity;
}
