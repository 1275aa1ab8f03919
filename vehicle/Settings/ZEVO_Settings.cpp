/*
 * Describes the main settings asset and its two nested value types to the reflection system,
 * caches the loaded asset in one static pointer and hands out handling presets by index. A preset
 * request goes through SelectedBehaviorType, which checks overrideBehavior and passes
 * behaviorSelectedIndex on to BehaviorAt. Both work on the object they are called on, so a
 * run-time copy answers from its own index and its own preset list.
 */
#include "vehicle/Settings/ZEVO_Settings.hpp"

#include "engine/core/Log.hpp"

// Pairs a reflected name with each light default. A member added to the struct alone stays
// unregistered; it needs its own Field line here too.
void ZEVO_LightSetupData::Reflect(rw::TypeBuilder<ZEVO_LightSetupData>& t) {
    t.Field("defaultIntensityForHeadlights", &ZEVO_LightSetupData::defaultIntensityForHeadlights);
    t.Field("defaultIntensityForBrakeLights", &ZEVO_LightSetupData::defaultIntensityForBrakeLights);
    t.Field("defaultIntensityForReverseLights", &ZEVO_LightSetupData::defaultIntensityForReverseLights);
    t.Field("defaultIntensityForIndicatorLights", &ZEVO_LightSetupData::defaultIntensityForIndicatorLights);
    t.Field("headlightColor", &ZEVO_LightSetupData::headlightColor);
    t.Field("brakelightColor", &ZEVO_LightSetupData::brakelightColor);
    t.Field("taillightColor", &ZEVO_LightSetupData::taillightColor);
    t.Field("reverselightColor", &ZEVO_LightSetupData::reverselightColor);
    t.Field("indicatorColor", &ZEVO_LightSetupData::indicatorColor);
    t.Field("useLensFlares", &ZEVO_LightSetupData::useLensFlares);
    t.Field("lensFlareTrund", &ZEVO_LightSetupData::lensFlareTrund);
    t.Field("flare", &ZEVO_LightSetupData::flare);
}

// Describes one element of behaviorTypes. A preset is a complete set of values, not a difference
// from another preset: a new element starts from the initialisers in the struct, for example with
// ABS on and driftMode off.
void ZEVO_Settings::BehaviorType::Reflect(rw::TypeBuilder<BehaviorType>& t) {
    t.Field("behaviorName", &BehaviorType::behaviorName);
    t.Field("ABS", &BehaviorType::ABS);
    t.Field("ESP", &BehaviorType::ESP);
    t.Field("TCS", &BehaviorType::TCS);
    t.Field("steeringHelper", &BehaviorType::steeringHelper);
    t.Field("tractionHelper", &BehaviorType::tractionHelper);
    t.Field("angularDragHelper", &BehaviorType::angularDragHelper);
    t.Field("highSpeedWheelStabilizer", &BehaviorType::highSpeedWheelStabilizer);
    t.Field("driftMode", &BehaviorType::driftMode);
    t.Field("driftAngleLimiter", &BehaviorType::driftAngleLimiter);
    // This is an angle in degrees, 30 by default. Whether it applies is a separate flag,
    // driftAngleLimiter, which starts off, so changing the angle does not switch the limiter on.
    t.Field("driftAngleLimit", &BehaviorType::driftAngleLimit);
    t.Field("driftAngleCorrectionFactor", &BehaviorType::driftAngleCorrectionFactor);
    // The curve's keys are speed and angle pairs. By default it allows 40 degrees at standstill,
    // 20 at 50 km/h and 5 at 200 km/h, so the steering narrows as the car gets faster.
    t.Field("steeringCurve", &BehaviorType::steeringCurve);
    t.Field("steeringSensitivity", &BehaviorType::steeringSensitivity);
    t.Field("counterSteering", &BehaviorType::counterSteering);
    t.Field("limitSteering", &BehaviorType::limitSteering);
    t.Field("differentialType", &BehaviorType::differentialType);
    // The Minimum and Maximum members are independent fields. Raising this one from its default
    // 0.5 leaves counterSteeringMaximum at 1.0, so the two have to be edited as a pair.
    t.Field("counterSteeringMinimum", &BehaviorType::counterSteeringMinimum);
    t.Field("counterSteeringMaximum", &BehaviorType::counterSteeringMaximum);
    t.Field("steeringSpeedMinimum", &BehaviorType::steeringSpeedMinimum);
    t.Field("steeringSpeedMaximum", &BehaviorType::steeringSpeedMaximum);
    t.Field("steeringHelperStrengthMinimum", &BehaviorType::steeringHelperStrengthMinimum);
    t.Field("steeringHelperStrengthMaximum", &BehaviorType::steeringHelperStrengthMaximum);
    t.Field("tractionHelperStrengthMinimum", &BehaviorType::tractionHelperStrengthMinimum);
    t.Field("tractionHelperStrengthMaximum", &BehaviorType::tractionHelperStrengthMaximum);
    t.Field("angularDrag", &BehaviorType::angularDrag);
    t.Field("angularDragHelperMinimum", &BehaviorType::angularDragHelperMinimum);
    t.Field("angularDragHelperMaximum", &BehaviorType::angularDragHelperMaximum);
    t.Field("antiRollMinimum", &BehaviorType::antiRollMinimum);
    t.Field("gearShiftingThreshold", &BehaviorType::gearShiftingThreshold);
    t.Field("gearShiftingDelayMinimum", &BehaviorType::gearShiftingDelayMinimum);
    t.Field("gearShiftingDelayMaximum", &BehaviorType::gearShiftingDelayMaximum);
    // Four values describe one friction curve: the slip and grip at its peak, then the slip and
    // grip where it levels off. The front forward defaults peak at 1.0 for slip 0.4 and fall to
    // 0.5 at slip 0.8.
    t.Field("forwardExtremumSlip_F", &BehaviorType::forwardExtremumSlip_F);
    t.Field("forwardExtremumValue_F", &BehaviorType::forwardExtremumValue_F);
    t.Field("forwardAsymptoteSlip_F", &BehaviorType::forwardAsymptoteSlip_F);
    t.Field("forwardAsymptoteValue_F", &BehaviorType::forwardAsymptoteValue_F);
    t.Field("forwardExtremumSlip_R", &BehaviorType::forwardExtremumSlip_R);
    t.Field("forwardExtremumValue_R", &BehaviorType::forwardExtremumValue_R);
    t.Field("forwardAsymptoteSlip_R", &BehaviorType::forwardAsymptoteSlip_R);
    t.Field("forwardAsymptoteValue_R", &BehaviorType::forwardAsymptoteValue_R);
    t.Field("sidewaysExtremumSlip_F", &BehaviorType::sidewaysExtremumSlip_F);
    t.Field("sidewaysExtremumValue_F", &BehaviorType::sidewaysExtremumValue_F);
    t.Field("sidewaysAsymptoteSlip_F", &BehaviorType::sidewaysAsymptoteSlip_F);
    t.Field("sidewaysAsymptoteValue_F", &BehaviorType::sidewaysAsymptoteValue_F);
    // The rear sideways peak defaults to 1.05 against 1.0 at the front, which gives the rear
    // slightly more lateral grip. Mixing up the _F and _R names would turn that balance round.
    t.Field("sidewaysExtremumSlip_R", &BehaviorType::sidewaysExtremumSlip_R);
    t.Field("sidewaysExtremumValue_R", &BehaviorType::sidewaysExtremumValue_R);
    t.Field("sidewaysAsymptoteSlip_R", &BehaviorType::sidewaysAsymptoteSlip_R);
    t.Field("sidewaysAsymptoteValue_R", &BehaviorType::sidewaysAsymptoteValue_R);
}

RW_REGISTER(ZEVO_Settings, t) {
    t.Field("multithreading", &ZEVO_Settings::multithreading);
    // Zero-based position in behaviorTypes. It is stored as given; the range check happens in
    // BehaviorAt when the preset is requested, so the list and the index may be loaded in either
    // order.
    t.Field("behaviorSelectedIndex", &ZEVO_Settings::behaviorSelectedIndex);
    t.Field("overrideFPS", &ZEVO_Settings::overrideFPS);
    t.Field("overrideFixedTimeStep", &ZEVO_Settings::overrideFixedTimeStep);
    // A step of 0.02 seconds means 50 physics steps per second; a smaller value means more steps
    // and more work.
    t.Field("fixedTimeStep", &ZEVO_Settings::fixedTimeStep);
    // The default of 6 rad/s is about 344 degrees per second, a little under one full turn each
    // second.
    t.Field("maxAngularVelocity", &ZEVO_Settings::maxAngularVelocity);
    t.Field("maxFPS", &ZEVO_Settings::maxFPS);
    t.Field("overrideBehavior", &ZEVO_Settings::overrideBehavior);
    t.Field("behaviorTypes", &ZEVO_Settings::behaviorTypes);
    t.Field("useFixedWheelColliders", &ZEVO_Settings::useFixedWheelColliders);
    t.Field("autoReset", &ZEVO_Settings::autoReset);
    t.Field("useTelemetry", &ZEVO_Settings::useTelemetry);
    t.Field("useInputDebugger", &ZEVO_Settings::useInputDebugger);
    t.Field("useMPH", &ZEVO_Settings::useMPH);
    t.Field("autoSaveLoadInputRebind", &ZEVO_Settings::autoSaveLoadInputRebind);
    // The enum's names table in the header is ordered by value, from TouchScreen at 0 to Joystick
    // at 3. A mode inserted in the middle must go into the same place in both, and the table's
    // size must grow with it.
    t.Field("mobileController", &ZEVO_Settings::mobileController);
    t.Field("mobileControllerEnabled", &ZEVO_Settings::mobileControllerEnabled);
    t.Field("gyroSensitivity", &ZEVO_Settings::gyroSensitivity);
    t.Field("setLayers", &ZEVO_Settings::setLayers);
    t.Field("ZEVOLayer", &ZEVO_Settings::ZEVOLayer);
    t.Field("ZEVOWheelColliderLayer", &ZEVO_Settings::ZEVOWheelColliderLayer);
    t.Field("ZEVODetachablePartLayer", &ZEVO_Settings::ZEVODetachablePartLayer);
    t.Field("ZEVOPropLayer", &ZEVO_Settings::ZEVOPropLayer);
    t.Field("ZEVOObstacleLayer", &ZEVO_Settings::ZEVOObstacleLayer);
    // Headlights default to false here, while the four other light groups default to true.
    t.Field("useHeadLightsAsVertexLights", &ZEVO_Settings::useHeadLightsAsVertexLights);
    t.Field("useBrakeLightsAsVertexLights", &ZEVO_Settings::useBrakeLightsAsVertexLights);
    t.Field("useReverseLightsAsVertexLights", &ZEVO_Settings::useReverseLightsAsVertexLights);
    t.Field("useIndicatorLightsAsVertexLights", &ZEVO_Settings::useIndicatorLightsAsVertexLights);
    t.Field("useOtherLightsAsVertexLights", &ZEVO_Settings::useOtherLightsAsVertexLights);
    t.Field("lightsSetupData", &ZEVO_Settings::lightsSetupData);
    // The templates from here to volumeProfileTemplate are shared pointers. Copies of the settings
    // refer to the same template objects, so editing a template through a run-time copy also
    // changes what the asset sees.
    t.Field("lightBox", &ZEVO_Settings::lightBox);
    t.Field("ZEVOMainCamera", &ZEVO_Settings::ZEVOMainCamera);
    t.Field("ZEVOHoodCamera", &ZEVO_Settings::ZEVOHoodCamera);
    t.Field("ZEVOWheelCamera", &ZEVO_Settings::ZEVOWheelCamera);
    t.Field("ZEVOCinematicCamera", &ZEVO_Settings::ZEVOCinematicCamera);
    t.Field("ZEVOFixedCamera", &ZEVO_Settings::ZEVOFixedCamera);
    t.Field("ZEVOCanvas", &ZEVO_Settings::ZEVOCanvas);
    t.Field("ZEVOTelemetry", &ZEVO_Settings::ZEVOTelemetry);
    t.Field("contactParticles", &ZEVO_Settings::contactParticles);
    t.Field("scratchParticles", &ZEVO_Settings::scratchParticles);
    t.Field("wheelSparkleParticles", &ZEVO_Settings::wheelSparkleParticles);
    t.Field("exhaustGas", &ZEVO_Settings::exhaustGas);
    t.Field("skidmarksManager", &ZEVO_Settings::skidmarksManager);
    t.Field("wheelBlur", &ZEVO_Settings::wheelBlur);
    t.Field("flareTemplate", &ZEVO_Settings::flareTemplate);
    t.Field("volumeProfileTemplate", &ZEVO_Settings::volumeProfileTemplate);
    // From here on, sounds and materials are plain asset names, so a misspelt name goes unnoticed
    // until something resolves it.
    t.Field("audioMixer", &ZEVO_Settings::audioMixer);
    t.Field("engineLowClipOn", &ZEVO_Settings::engineLowClipOn);
    t.Field("engineLowClipOff", &ZEVO_Settings::engineLowClipOff);
    t.Field("engineMedClipOn", &ZEVO_Settings::engineMedClipOn);
    t.Field("engineMedClipOff", &ZEVO_Settings::engineMedClipOff);
    t.Field("engineHighClipOn", &ZEVO_Settings::engineHighClipOn);
    t.Field("engineHighClipOff", &ZEVO_Settings::engineHighClipOff);
    t.Field("engineIdleClipOn", &ZEVO_Settings::engineIdleClipOn);
    t.Field("engineIdleClipOff", &ZEVO_Settings::engineIdleClipOff);
    t.Field("engineStartClip", &ZEVO_Settings::engineStartClip);
    t.Field("reversingClip", &ZEVO_Settings::reversingClip);
    t.Field("windClip", &ZEVO_Settings::windClip);
    t.Field("brakeClip", &ZEVO_Settings::brakeClip);
    t.Field("wheelDeflateClip", &ZEVO_Settings::wheelDeflateClip);
    t.Field("wheelInflateClip", &ZEVO_Settings::wheelInflateClip);
    t.Field("wheelFlatClip", &ZEVO_Settings::wheelFlatClip);
    t.Field("indicatorClip", &ZEVO_Settings::indicatorClip);
    t.Field("bumpClip", &ZEVO_Settings::bumpClip);
    t.Field("NOSClip", &ZEVO_Settings::NOSClip);
    t.Field("turboClip", &ZEVO_Settings::turboClip);
    t.Field("gearClips", &ZEVO_Settings::gearClips);
    t.Field("crashClips", &ZEVO_Settings::crashClips);
    // Holds a list of names in spite of its singular name, like gearClips and crashClips.
    t.Field("blowoutClip", &ZEVO_Settings::blowoutClip);
    t.Field("exhaustFlameClips", &ZEVO_Settings::exhaustFlameClips);
    t.Field("lensFlareData", &ZEVO_Settings::lensFlareData);
    // Separate from the flare name inside lightsSetupData; setting one does not change the other.
    t.Field("flare", &ZEVO_Settings::flare);
    t.Field("defaultDecalMaterial", &ZEVO_Settings::defaultDecalMaterial);
    t.Field("defaultNeonMaterial", &ZEVO_Settings::defaultNeonMaterial);
    t.Field("vehicleColliderMaterial", &ZEVO_Settings::vehicleColliderMaterial);
    t.Field("foldGeneralSettings", &ZEVO_Settings::foldGeneralSettings);
    t.Field("foldBehaviorSettings", &ZEVO_Settings::foldBehaviorSettings);
    t.Field("foldControllerSettings", &ZEVO_Settings::foldControllerSettings);
    t.Field("foldUISettings", &ZEVO_Settings::foldUISettings);
    t.Field("foldWheelPhysics", &ZEVO_Settings::foldWheelPhysics);
    t.Field("foldOptimization", &ZEVO_Settings::foldOptimization);
    t.Field("foldTagsAndLayers", &ZEVO_Settings::foldTagsAndLayers);
    t.Field("foldExtensions", &ZEVO_Settings::foldExtensions);
    t.Field("resourcesSettings", &ZEVO_Settings::resourcesSettings);
}

// Takes no lock of its own; ZEVO_RuntimeSettings calls it while holding its copies mutex.
std::shared_ptr<ZEVO_Settings> ZEVO_Settings::Instance() {
    if (!instance_) instance_ = rw::Assets::Get<ZEVO_Settings>("ZEVO_Settings");
    return instance_;
}

// Drops the cached asset but not a run-time copy already made from it. To make components see a
// reloaded asset, call this and ZEVO_RuntimeSettings::Clear: Clear alone would copy the still
// cached asset again.
void ZEVO_Settings::ResetInstance() { instance_.reset(); }

// Returns a pointer into the behaviorTypes vector, not a copy, so writes through it change the
// preset. The pointer becomes invalid when the vector reallocates or the settings object is
// destroyed, so fetch it again after changing the list.
ZEVO_Settings::BehaviorType* ZEVO_Settings::BehaviorAt(int index) {
    if (behaviorTypes.empty()) {
        rw::Log::Error("ZEVO_Settings has no behavior presets; preset " + std::to_string(index) + " doesn't exist!");
        return nullptr;
    }
    // With three presets, indices 0 to 2 pass, while 3 and -1 are logged and give null. The size
    // is cast to int to keep the comparison signed.
    if (index < 0 || index >= static_cast<int>(behaviorTypes.size())) {
        rw::Log::Error("Behavior preset index " + std::to_string(index) + " is outside the " +
                       std::to_string(behaviorTypes.size()) + " presets of ZEVO_Settings!");
        return nullptr;
    }
    return &behaviorTypes[static_cast<size_t>(index)];
}

// Null has two meanings here: overrideBehavior is off, which is normal and silent, or the index
// has no preset, which BehaviorAt logs. Freshly built defaults take the second path, since the
// override starts on and the preset list starts empty. Callers must handle null in both cases.
ZEVO_Settings::BehaviorType* ZEVO_Settings::SelectedBehaviorType() {
    if (!overrideBehavior) return nullptr;
    return BehaviorAt(behaviorSelectedIndex);
}
