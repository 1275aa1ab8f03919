// The vehicle package's main settings asset "ZEVO_Settings": threading, frame
// rate and physics step, handling presets, touch control mode, layer names,
// light defaults, templates of cameras, HUD and effects, and sound clips.
// Components read the run-time copy (ZEVO_RuntimeSettings), never the asset.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Assets.hpp"
#include "engine/core/Curve.hpp"
#include "vehicle/Settings/ZEVO_AssetReference.hpp"
#include "vehicle/Vehicle/ZEVO_Differential.hpp"

// The default light look.
struct ZEVO_LightSetupData {
    float defaultIntensityForHeadlights = 2.5f;
    float defaultIntensityForBrakeLights = 1.0f;
    float defaultIntensityForReverseLights = 1.0f;
    float defaultIntensityForIndicatorLights = 1.0f;
    glm::vec4 headlightColor{1.0f, 1.0f, 0.9f, 1.0f};
    glm::vec4 brakelightColor{1.0f, 0.1f, 0.05f, 1.0f};
    glm::vec4 taillightColor{1.0f, 0.05f, 0.05f, 1.0f};
    glm::vec4 reverselightColor{0.9f, 1.0f, 1.0f, 1.0f};
    glm::vec4 indicatorColor{1.0f, 0.5f, 0.0f, 1.0f};
    bool useLensFlares = true;
    std::string lensFlareTrund;  // lens-flare data asset name
    std::string flare;           // flare asset name
    static void Reflect(rw::TypeBuilder<ZEVO_LightSetupData>& t);
};

class ZEVO_Settings : public rw::Asset {
    RW_TYPE(ZEVO_Settings, rw::Asset)
public:
    // Touch control mode.
    enum class MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };

    // One handling preset. _F values are the front axle's friction curves, _R the rear's.
    struct BehaviorType {
        std::string behaviorName = "New Behavior";
        bool ABS = true;
        bool ESP = true;
        bool TCS = true;
        bool steeringHelper = true;
        bool tractionHelper = true;
        bool angularDragHelper = false;
        bool highSpeedWheelStabilizer = false;
        bool driftMode = false;
        bool driftAngleLimiter = false;
        float driftAngleLimit = 30.0f;  // degrees
        float driftAngleCorrectionFactor = 3.0f;
        // Steering angle (degrees) by speed (km/h).
        rw::AnimationCurve steeringCurve{{{0, 40}, {50, 20}, {100, 11}, {150, 6}, {200, 5}}};
        float steeringSensitivity = 1.0f;
        bool counterSteering = true;
        bool limitSteering = true;
        ZEVO_Differential::DifferentialType differentialType = ZEVO_Differential::DifferentialType::Open;
        float counterSteeringMinimum = 0.5f, counterSteeringMaximum = 1.0f;
        float steeringSpeedMinimum = 0.5f, steeringSpeedMaximum = 1.0f;
        float steeringHelperStrengthMinimum = 0.1f, steeringHelperStrengthMaximum = 1.0f;
        float tractionHelperStrengthMinimum = 0.1f, tractionHelperStrengthMaximum = 1.0f;
        float angularDrag = 0.1f;
        float angularDragHelperMinimum = 0.1f, angularDragHelperMaximum = 1.0f;
        float antiRollMinimum = 500.0f;
        float gearShiftingThreshold = 0.8f;
        float gearShiftingDelayMinimum = 0.15f, gearShiftingDelayMaximum = 0.5f;  // seconds
        float forwardExtremumSlip_F = 0.4f, forwardExtremumValue_F = 1.0f;
        float forwardAsymptoteSlip_F = 0.8f, forwardAsymptoteValue_F = 0.5f;
        float forwardExtremumSlip_R = 0.4f, forwardExtremumValue_R = 0.95f;
        float forwardAsymptoteSlip_R = 0.75f, forwardAsymptoteValue_R = 0.5f;
        float sidewaysExtremumSlip_F = 0.4f, sidewaysExtremumValue_F = 1.0f;
        float sidewaysAsymptoteSlip_F = 0.5f, sidewaysAsymptoteValue_F = 0.75f;
        float sidewaysExtremumSlip_R = 0.4f, sidewaysExtremumValue_R = 1.05f;
        float sidewaysAsymptoteSlip_R = 0.5f, sidewaysAsymptoteValue_R = 0.8f;
        static void Reflect(rw::TypeBuilder<BehaviorType>& t);
    };

    bool multithreading = true;
    int behaviorSelectedIndex = 0;
    bool overrideFPS = true;
    bool overrideFixedTimeStep = true;
    float fixedTimeStep = 0.02f;      // seconds
    float maxAngularVelocity = 6.0f;  // rad/s
    int maxFPS = 120;
    bool overrideBehavior = true;
    std::vector<BehaviorType> behaviorTypes;
    bool useFixedWheelColliders = true;
    bool autoReset = true;
    bool useTelemetry = false;
    bool useInputDebugger = false;
    bool useMPH = false;
    bool autoSaveLoadInputRebind = true;
    MobileController mobileController = MobileController::TouchScreen;
    bool mobileControllerEnabled = false;
    float gyroSensitivity = 2.5f;
    bool setLayers = true;
    std::string ZEVOLayer = "ZEVO_Vehicle";
    std::string ZEVOWheelColliderLayer = "ZEVO_WheelCollider";
    std::string ZEVODetachablePartLayer = "ZEVO_DetachablePart";
    std::string ZEVOPropLayer = "ZEVO_Prop";
    std::string ZEVOObstacleLayer = "ZEVO_Obstacle";
    bool useHeadLightsAsVertexLights = false;
    bool useBrakeLightsAsVertexLights = true;
    bool useReverseLightsAsVertexLights = true;
    bool useIndicatorLightsAsVertexLights = true;
    bool useOtherLightsAsVertexLights = true;
    ZEVO_LightSetupData lightsSetupData;

    // Templates (shared between copies).
    std::shared_ptr<rw::ObjectTemplate> lightBox;
    std::shared_ptr<rw::ObjectTemplate> ZEVOMainCamera;
    std::shared_ptr<rw::ObjectTemplate> ZEVOHoodCamera;
    std::shared_ptr<rw::ObjectTemplate> ZEVOWheelCamera;
    std::shared_ptr<rw::ObjectTemplate> ZEVOCinematicCamera;
    std::shared_ptr<rw::ObjectTemplate> ZEVOFixedCamera;
    std::shared_ptr<rw::ObjectTemplate> ZEVOCanvas;
    std::shared_ptr<rw::ObjectTemplate> ZEVOTelemetry;
    std::shared_ptr<rw::ObjectTemplate> contactParticles;
    std::shared_ptr<rw::ObjectTemplate> scratchParticles;
    std::shared_ptr<rw::ObjectTemplate> wheelSparkleParticles;
    std::shared_ptr<rw::ObjectTemplate> exhaustGas;
    std::shared_ptr<rw::ObjectTemplate> skidmarksManager;
    std::shared_ptr<rw::ObjectTemplate> wheelBlur;
    std::shared_ptr<rw::ObjectTemplate> flareTemplate;
    std::shared_ptr<rw::ObjectTemplate> volumeProfileTemplate;

    // Sounds, materials and render-pipeline data, by asset name; the modules
    // that take them over resolve them.
    std::string audioMixer;
    std::string engineLowClipOn, engineLowClipOff, engineMedClipOn, engineMedClipOff;
    std::string engineHighClipOn, engineHighClipOff, engineIdleClipOn, engineIdleClipOff;
    std::string engineStartClip, reversingClip, windClip, brakeClip;
    std::string wheelDeflateClip, wheelInflateClip, wheelFlatClip, indicatorClip;
    std::string bumpClip, NOSClip, turboClip;
    std::vector<std::string> gearClips, crashClips, blowoutClip, exhaustFlameClips;
    std::string lensFlareData;
    std::string flare;
    std::string defaultDecalMaterial, defaultNeonMaterial;
    std::string vehicleColliderMaterial;

    // Panel states of the authoring tool.
    bool foldGeneralSettings = false, foldBehaviorSettings = false, foldControllerSettings = false;
    bool foldUISettings = false, foldWheelPhysics = false, foldOptimization = false;
    bool foldTagsAndLayers = false, foldExtensions = false, resourcesSettings = false;

    // The asset "ZEVO_Settings" (cached); none when missing, looked up again next time.
    static std::shared_ptr<ZEVO_Settings> Instance();
    // With overrideBehavior, the preset at behaviorSelectedIndex; otherwise none.
    // An index outside the list (or no list) gives none with an error.
    BehaviorType* SelectedBehaviorType();
    // The preset at an index; none (with an error) outside the list.
    BehaviorType* BehaviorAt(int index);
    // Forgets the cached asset (tests, asset reloads).
    static void ResetInstance();

private:
    static inline std::shared_ptr<ZEVO_Settings> instance_;
};

template <>
struct rw::EnumNames<ZEVO_Settings::MobileController> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 4> names{"TouchScreen", "Gyro", "SteeringWheel", "Joystick"};
};
