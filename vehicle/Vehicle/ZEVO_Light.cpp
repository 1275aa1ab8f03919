/*
 * Drives one vehicle lamp: the lights manager's switches give a target intensity, the engine
 * light's intensity moves toward it, and the glowing materials and the lens flare follow that
 * smoothed value. The light's own intensity is thus the state the steps share, and Lighting has to
 * run first, or glow and flare would lag a frame behind. Collisions and repairs do not touch the
 * light directly; they change strength and broken, which the next frame turns into a target. The
 * camera needed for the flare is refreshed by a repeating call, apart from the frame path.
 */
#include "vehicle/Vehicle/ZEVO_Light.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtx/vector_angle.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Lights.hpp"

// The cached material and the record of the last write are runtime state and therefore not listed.
void ZEVO_Light::ZEVO_EmissiveRenderer::Reflect(rw::TypeBuilder<ZEVO_EmissiveRenderer>& t) {
    t.Field("emissiveRenderer", &ZEVO_EmissiveRenderer::emissiveRenderer);
    t.Field("emissiveMaterialIndex", &ZEVO_EmissiveRenderer::emissiveMaterialIndex);
    t.Field("emissiveColor", &ZEVO_EmissiveRenderer::emissiveColor);
    t.Field("shaderKeywordEmissionEnable", &ZEVO_EmissiveRenderer::shaderKeywordEmissionEnable);
    t.Field("shaderKeywordEmissionColor", &ZEVO_EmissiveRenderer::shaderKeywordEmissionColor);
}

RW_REGISTER(ZEVO_Light, t) {
    t.Field("lightType", &ZEVO_Light::lightType);
    t.Field("lightRendererMode", &ZEVO_Light::lightRendererMode);
    t.Field("overrideRenderMode", &ZEVO_Light::overrideRenderMode);
    t.Field("intensity", &ZEVO_Light::intensity);
    t.Field("smoothness", &ZEVO_Light::smoothness);
    t.Field("emissiveRenderer", &ZEVO_Light::emissiveRenderer);
    t.Field("emissiveMaterialIndex", &ZEVO_Light::emissiveMaterialIndex);
    t.Field("emissiveColor", &ZEVO_Light::emissiveColor);
    t.Field("shaderKeywordEmissionEnable", &ZEVO_Light::shaderKeywordEmissionEnable);
    t.Field("shaderKeywordEmissionColor", &ZEVO_Light::shaderKeywordEmissionColor);
    t.Field("additionalEmissiveRenderers", &ZEVO_Light::additionalEmissiveRenderers);
    t.Field("useLensFlares", &ZEVO_Light::useLensFlares);
    t.Field("lensFlare_Trund", &ZEVO_Light::lensFlare_Trund);
    t.Field("flareBrightness", &ZEVO_Light::flareBrightness);
    t.Field("isBreakable", &ZEVO_Light::isBreakable);
    t.Field("strength", &ZEVO_Light::strength);
    t.Field("breakPoint", &ZEVO_Light::breakPoint);
    t.Field("broken", &ZEVO_Light::broken);
    // OnStarted schedules this method by its name, so the two strings must stay the same.
    t.Method("FindMainCamera", &ZEVO_Light::FindMainCamera);
}

ZEVO_Light::ZEVO_Light() = default;
ZEVO_Light::~ZEVO_Light() = default;

// Looks the light up again whenever the cached handle is empty, so a light that is added later or
// replaced is still found.
rw::Light* ZEVO_Light::LightSource() {
    if (rw::Light* l = lightSource_.Get()) return l;
    rw::Light* found = GetComponent<rw::Light>();
    lightSource_ = found;
    return found;
}

void ZEVO_Light::RegisterInto(ZEVO_CarController& root) {
    if (ZEVO_Lights* manager = root.Lights()) manager->RegisterLight(this);
}

void ZEVO_Light::OnCollision(float impulse) {
    // A broken lamp takes no further damage until OnRepair resets it.
    if (!enabled() || broken) return;
    // One unit of impulse costs 20 points of strength, down to 0. From 100, an impulse of 2 leaves
    // 60, which survives a break point of 35; an impulse of 4 leaves 20 and breaks the lamp.
    strength = std::max(strength - 20.0f * impulse, 0.0f);
    if (strength <= static_cast<float>(breakPoint)) broken = true;
}

void ZEVO_Light::OnRepair() {
    if (!enabled()) return;
    broken = false;
    // Back to the strength remembered in OnStarted. The light itself returns gradually, since
    // Lighting no longer forces its target to 0.
    strength = orgStrength;
}

glm::vec4 ZEVO_Light::GetLightColor() {
    rw::Light* l = LightSource();
    // White stands in when there is no light, so callers need no null check.
    return l ? l->color : glm::vec4(1.0f);
}

void ZEVO_Light::SetLightColor(const glm::vec4& color) {
    if (rw::Light* l = LightSource()) l->color = color;
}

void ZEVO_Light::Reload() {
    // Goes dark at once instead of fading; the following frames ramp up again from 0.
    if (rw::Light* l = LightSource()) l->intensity = 0.0f;
    finalFlareBrightness = 0.0f;
}

void ZEVO_Light::FindMainCamera() {
    // Without a scene manager the last known camera is kept.
    if (ZEVO_SceneManager* sm = ZEVOSceneManager()) mainCam = sm->activeMainCamera.Get();
}

void ZEVO_Light::OnStarted() {
    ZEVO_Component::OnStarted();
    if (useLensFlares) lensFlare_Trund = GetComponent<rw::LensFlare>();
    // Has to be stored before any collision lowers the strength, because OnRepair restores this
    // value.
    orgStrength = strength;
    if (!overrideRenderMode) {
        const ZEVO_Settings* s = ZEVOSettings();
        auto mode = [](bool vertex) {
            return vertex ? rw::LightRenderMode::ForceVertex : rw::LightRenderMode::ForcePixel;
        };
        // Picks the mode from the settings by lamp type. OnFrame copies the result to the engine
        // light, so this only has to run once.
        switch (lightType) {
            case LightType::Headlight_LowBeam: lightRendererMode = mode(s->useHeadLightsAsVertexLights); break;
            case LightType::Brakelight:
            case LightType::Taillight: lightRendererMode = mode(s->useBrakeLightsAsVertexLights); break;
            case LightType::Reverselight: lightRendererMode = mode(s->useReverseLightsAsVertexLights); break;
            case LightType::IndicatorLeftLight:
            case LightType::IndicatorRightLight: lightRendererMode = mode(s->useIndicatorLightsAsVertexLights); break;
            case LightType::Headlight_HighBeam: break;  // keeps its authored mode
        }
    }
    FindMainCamera();
    // The first lookup is done just above; repeating it each second means the flare follows a
    // camera switch with up to a second's delay.
    InvokeRepeating("FindMainCamera", 1.0f, 1.0f);
}

// Only reads the manager's switches. Damage is left to Lighting, so a broken lamp still gets its
// normal target here.
float ZEVO_Light::TargetIntensity(const ZEVO_Lights& m) const {
    const float I = intensity;
    switch (lightType) {
        case LightType::Headlight_LowBeam:
        case LightType::Taillight: return m.lowBeamHeadlights ? I : 0.0f;
        case LightType::Headlight_HighBeam:
            if (!m.highBeamHeadlights) return 0.0f;
            // The high beam switch can be on while the lamp stays dark, when the manager ties it
            // to the low beams.
            if (m.highBeamWithLowBeamOnly && !m.lowBeamHeadlights) return 0.0f;
            return I;
        case LightType::Brakelight: {
            // On a vehicle without tail lights the brake lamp takes over their part with a dim 0.3
            // while the low beams are on. With an intensity of 1 it shows 0.3, and 1 when braking;
            // min keeps the sum from reaching 1.3.
            const float base = (m.lowBeamHeadlights && !m.tailLightFound) ? 0.3f : 0.0f;
            return m.brakeLights ? std::min(base + I, I) : base;
        }
        case LightType::Reverselight: return m.reverseLights ? I : 0.0f;
        case LightType::IndicatorLeftLight:
            // Lit during the part of the timer below 0.5. Left and right read the same timer, so
            // all indicators blink in step.
            return ((m.indicatorsLeft || m.indicatorsAll) && m.indicatorTimer < 0.5f) ? I : 0.0f;
        case LightType::IndicatorRightLight:
            return ((m.indicatorsRight || m.indicatorsAll) && m.indicatorTimer < 0.5f) ? I : 0.0f;
    }
    return 0.0f;
}

void ZEVO_Light::Lighting(rw::Light& light, float target) {
    // Only the target changes, so a lamp that breaks fades out through the same smoothing.
    if (broken) target = 0.0f;
    // The share of the remaining gap closed in this frame. A frame of 0.02 s with smoothness 0.1
    // gives 0.2, so from 0 toward 1 the light goes to 0.2, then 0.36. The cap at 1 makes a long
    // frame land on the target instead of overshooting.
    const float k = std::clamp(rw::Time::deltaTime() * smoothness * 100.0f, 0.0f, 1.0f);
    light.intensity += (target - light.intensity) * k;
}

namespace {

// Lights one emissive material slot with the lamp's current intensity.
void Glow(rw::MeshRenderer* renderer, int index, rw::Material*& material, const glm::vec4& color,
          const std::string& keyword, const std::string& colorProperty, float lightIntensity,
          ZEVO_Light::GlowWritten& written) {
    if (!renderer || index < 0) return;
    // Looked up once and kept in the caller's field through the reference. A slot that is out of
    // range or empty is tried again in the next call.
    if (!material) {
        const auto& instances = renderer->materials();
        if (static_cast<size_t>(index) >= instances.size()) return;
        material = instances[static_cast<size_t>(index)].get();
        if (!material) return;
    }
    const glm::vec4 glow = color * lightIntensity;
    // Skips the write while nothing has changed, so a steady lamp costs only this comparison. A
    // different version means the material was changed since the last write, and the glow is then
    // set again.
    if (written.materialId == material->InstanceId() && written.version == material->version() && written.color == glow &&
        written.keyword == keyword && written.colorProperty == colorProperty)
        return;
    if (!keyword.empty()) material->EnableKeyword(keyword);
    if (!colorProperty.empty()) material->SetColor(colorProperty, glow);
    if (material->HasProperty("_EmissiveExposureWeight")) material->SetFloat("_EmissiveExposureWeight", 0.5f);
    written.materialId = material->InstanceId();
    // Taken after the writes above, which may themselves move the version; an earlier value would
    // make the next comparison fail.
    written.version = material->version();
    written.color = glow;
    if (written.keyword != keyword) written.keyword = keyword;
    if (written.colorProperty != colorProperty) written.colorProperty = colorProperty;
}

}  // namespace

void ZEVO_Light::Emission(const rw::Light& light) {
    const float current = light.intensity;
    if (rw::MeshRenderer* r = emissiveRenderer.Get())
        Glow(r, emissiveMaterialIndex, emissiveMaterial, emissiveColor, shaderKeywordEmissionEnable,
             shaderKeywordEmissionColor, current, glowWritten_);
    for (ZEVO_EmissiveRenderer& extra : additionalEmissiveRenderers) {
        rw::MeshRenderer* r = extra.emissiveRenderer.Get();
        if (!r || extra.emissiveMaterialIndex < 0) continue;
        // Checked in each frame, even when the material is already cached, so an entry whose
        // renderer now has fewer materials is skipped.
        if (static_cast<size_t>(extra.emissiveMaterialIndex) >= r->materials().size()) continue;
        Glow(r, extra.emissiveMaterialIndex, extra.emissiveMaterial, extra.emissiveColor,
             extra.shaderKeywordEmissionEnable, extra.shaderKeywordEmissionColor, current, extra.written);
    }
}

void ZEVO_Light::LensFlareStep(const rw::Light& light) {
    rw::LensFlare* flare = lensFlare_Trund.Get();
    rw::Camera* cam = mainCam.Get();
    if (!flare || !useLensFlares || !cam) return;
    const glm::vec3 camForward = cam->transform().forward();
    const glm::vec3 toLamp = transform().position() - cam->transform().position();
    float angle = 0.0f;
    // Product of the squared lengths. When it is close to zero, as with the camera exactly at the
    // lamp, the angle stays 0 and the division is avoided.
    const float lengths = glm::dot(camForward, camForward) * glm::dot(toLamp, toLamp);
    if (lengths >= 1e-15f)
        angle = glm::degrees(std::acos(std::clamp(glm::dot(camForward, toLamp) / std::sqrt(lengths), -1.0f, 1.0f)));
    float value;
    if (std::fabs(angle) < 1e-5f) {
        value = flareBrightness;
    } else {
        const float distance = std::max(glm::length(toLamp), 1e-3f);
        // Falls with distance and with the angle off the view axis. At distance 8 and 30 degrees
        // it is 1 × 0.7 / 3, about 0.23 of flareBrightness. It reaches 0 at 100 degrees and turns
        // negative beyond, which the max below cuts off.
        value = flareBrightness * (8.0f / distance) * ((300.0f - 3.0f * angle) / 300.0f) / 3.0f;
    }
    finalFlareBrightness = std::max(value, 0.0f);
    // Tied to the smoothed intensity, so the flare fades together with the lamp and vanishes when
    // it is off.
    flare->brightness = finalFlareBrightness * light.intensity;
}

void ZEVO_Light::OnFrame() {
    // A lamp without its engine light has nothing to shine with: no light, glow or flare is written.
    rw::Light* light = LightSource();
    if (!light) {
        // The flag limits the warning to one per lamp; otherwise it would be logged in every
        // frame.
        if (!warnedNoLightSource_) {
            warnedNoLightSource_ = true;
            rw::Log::Warning("Light source couldn't found on the " + object().name() + ", the lamp stays dark.");
        }
        return;
    }
    ZEVO_CarController* root = CarController();
    ZEVO_Lights* manager = root ? root->Lights() : nullptr;
    if (!manager) {
        Lighting(*light, 0.0f);
        LensFlareStep(*light);
        return;
    }
    Lighting(*light, TargetIntensity(*manager));
    Emission(*light);
    // Written in each frame, so a mode set on the engine light itself does not last; change
    // lightRendererMode instead.
    light->renderMode = lightRendererMode;
    LensFlareStep(*light);
}
