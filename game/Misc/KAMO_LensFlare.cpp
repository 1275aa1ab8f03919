/*
 * Scales a lens flare by how directly its light points at a camera and how far away that camera
 * is. Both components feed their positions into one shared formula, then write the result,
 * multiplied by the light's intensity, to the flare. They differ in where the camera comes from,
 * and a frame without a camera leaves the flare as it was.
 */
#include "game/Misc/KAMO_LensFlare.hpp"

#include <algorithm>

#include "control/Camera/ZEVO_Camera.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Components.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"

float KAMO_FlareBrightness(const glm::vec3& lightPosition, const glm::vec3& lightForward,
                           const glm::vec3& cameraPosition, float flareBrightness) {
    const float angle = rw::Mathf::Angle(lightForward, cameraPosition - lightPosition);
    // An angle of exactly zero returns before the distance fade and the division by 3.
    if (angle == 0.0f) return flareBrightness;
    const float distance = glm::length(lightPosition - cameraPosition);
    // With a brightness of 1.5, 50° off-axis and 300 m away, this gives 0.5 * 0.5 * 1.5 / 3 =
    // 0.125. Beyond 100° the angle term turns negative, so callers clamp the result at zero.
    return (300.0f - 3.0f * angle) / 300.0f * (1.0f - std::min(distance / 600.0f, 1.0f)) * flareBrightness / 3.0f;
}

namespace {
// Sets the flare from the light and the factor; returns the factor.
float Apply(rw::LensFlare& flare, rw::Light* light, float factor) {
    // A missing light counts as intensity 1. The returned factor leaves the intensity out.
    flare.brightness = factor * (light ? light->intensity : 1.0f);
    return factor;
}
}  // namespace

RW_REGISTER(KAMO_LensFlare, t) {
    t.Field("flareBrightness", &KAMO_LensFlare::flareBrightness);
    t.Field("useCameraAngle", &KAMO_LensFlare::useCameraAngle);
}

rw::Light* KAMO_LensFlare::LightSource() {
    if (rw::Light* l = _lightSource.Get()) return l;
    _lightSource = GetComponent<rw::Light>();
    return _lightSource.Get();
}

void KAMO_LensFlare::OnCreated() { lensFlare_Trund = GetComponent<rw::LensFlare>(); }

void KAMO_LensFlare::OnFrame() {
    if (lensFlare_Trund.Get()) LensFlare_Trund();
}

void KAMO_LensFlare::LensFlare_Trund() {
    rw::LensFlare* flare = lensFlare_Trund.Get();
    if (!flare) return;
    ZEVO_SceneManager* sm = ZEVO_Singleton<ZEVO_SceneManager>::Instance();
    auto* vehicleCamera = sm ? dynamic_cast<ZEVO_Camera*>(sm->activePlayerCamera.Get()) : nullptr;
    rw::Camera* cam = vehicleCamera ? vehicleCamera->actualCamera.Get() : nullptr;
    if (!cam) return;
    const float b = KAMO_FlareBrightness(transform().position(), transform().forward(), cam->transform().position(),
                                         flareBrightness);
    // With useCameraAngle off the factor is a plain 1, so neither distance nor flareBrightness has
    // a say.
    finalFlareBrightness = Apply(*flare, LightSource(), useCameraAngle ? std::max(b, 0.0f) : 1.0f);
}

RW_REGISTER(KAMO_HeskLensFlare, t) { t.Field("flareBrightness", &KAMO_HeskLensFlare::flareBrightness); }

void KAMO_HeskLensFlare::OnCreated() { lensFlare_Trund = GetComponent<rw::LensFlare>(); }

void KAMO_HeskLensFlare::OnFrame() {
    rw::LensFlare* flare = lensFlare_Trund.Get();
    rw::Camera* cam = rw::Camera::main();
    if (!flare || !cam) return;
    if (!_lightSource.Get()) _lightSource = GetComponent<rw::Light>();
    const float b = KAMO_FlareBrightness(transform().position(), transform().forward(), cam->transform().position(),
                                         flareBrightness);
    finalFlareBrightness = Apply(*flare, _lightSource.Get(), std::max(b, 0.0f));
}
