// One lamp of a vehicle (headlight, brake, tail, reverse or indicator light):
// eases its light source toward what the lights manager's switches ask for,
// makes its emissive materials glow with it, drives an optional lens flare,
// and can be broken by hits and restored by repair.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Components.hpp"
#include "engine/render/Material.hpp"
#include "vehicle/Base/ZEVO_Component.hpp"

class ZEVO_Lights;

class ZEVO_Light : public ZEVO_Component {
    RW_TYPE(ZEVO_Light, ZEVO_Component)
public:
    enum class LightType {
        Headlight_LowBeam,
        Headlight_HighBeam,
        Brakelight,
        Taillight,
        Reverselight,
        IndicatorLeftLight,
        IndicatorRightLight
    };

    // What was last written to a glowing material slot. A slot is written again only when the
    // glow changed or anything else touched the material since (its version moved on).
    struct GlowWritten {
        uint64_t materialId = 0;  // instance id of the material written to
        uint64_t version = 0;
        glm::vec4 color{0.0f};
        std::string keyword;
        std::string colorProperty;
    };

    // A further renderer whose material glows with the lamp.
    struct ZEVO_EmissiveRenderer {
        rw::Ref<rw::MeshRenderer> emissiveRenderer;
        int emissiveMaterialIndex = 0;
        rw::Material* emissiveMaterial = nullptr;  // the renderer's instance, taken on first use
        glm::vec4 emissiveColor{1.0f};
        std::string shaderKeywordEmissionEnable = "_EMISSION";
        std::string shaderKeywordEmissionColor = "_EmissionColor";
        GlowWritten written;
        static void Reflect(rw::TypeBuilder<ZEVO_EmissiveRenderer>& t);
    };

    ZEVO_Light();
    ~ZEVO_Light() override;

    LightType lightType = LightType::Headlight_LowBeam;
    rw::LightRenderMode lightRendererMode = rw::LightRenderMode::Auto;
    bool overrideRenderMode = false;  // keep the authored render mode instead of the settings'
    float intensity = 1.0f;           // full intensity of the light
    float smoothness = 0.5f;          // easing speed of the intensity
    rw::Ref<rw::MeshRenderer> emissiveRenderer;
    int emissiveMaterialIndex = 0;
    rw::Material* emissiveMaterial = nullptr;  // the renderer's instance, taken on first use
    glm::vec4 emissiveColor{1.0f};             // glow at intensity 1
    std::string shaderKeywordEmissionEnable = "_EMISSION";
    std::string shaderKeywordEmissionColor = "_EmissionColor";
    std::vector<ZEVO_EmissiveRenderer> additionalEmissiveRenderers;
    bool useLensFlares = true;
    rw::Ref<rw::LensFlare> lensFlare_Trund;  // found on the same object at start
    float flareBrightness = 1.5f;
    float finalFlareBrightness = 0.0f;  // last computed flare brightness
    bool isBreakable = true;
    float strength = 100.0f;     // remaining strength, 0..100
    int breakPoint = 35;         // breaks at this strength or below
    float orgStrength = 100.0f;  // restored by repair (taken from strength at start)
    bool broken = false;
    rw::Ref<rw::Camera> mainCam;  // the scene's main camera, refreshed every second

    // The engine light on the lamp's own object (cached).
    rw::Light* LightSource();
    // A hit near the lamp: weakens it and breaks it at the break point.
    void OnCollision(float impulse);
    // Unbreaks the lamp and restores its strength.
    void OnRepair();
    glm::vec4 GetLightColor();
    void SetLightColor(const glm::vec4& color);
    // Dark at once: light intensity and flare brightness 0.
    void Reload() override;
    // mainCam = the scene manager's main camera.
    void FindMainCamera();

    // The intensity the switches ask of this lamp now (the broken state aside).
    float TargetIntensity(const ZEVO_Lights& lights) const;

    void OnStarted() override;
    void OnFrame() override;

protected:
    void RegisterInto(ZEVO_CarController& root) override;

private:
    void Lighting(rw::Light& light, float target);
    void Emission(const rw::Light& light);
    void LensFlareStep(const rw::Light& light);
    rw::Ref<rw::Light> lightSource_;
    GlowWritten glowWritten_;
    bool warnedNoLightSource_ = false;  // the missing engine light is reported once
};

template <>
struct rw::EnumNames<ZEVO_Light::LightType> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 7> names{"Headlight_LowBeam",  "Headlight_HighBeam", "Brakelight",
                                                      "Taillight",          "Reverselight",       "IndicatorLeftLight",
                                                      "IndicatorRightLight"};
};
