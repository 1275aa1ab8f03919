// Settings assets by name, run-time copies and handling presets.
#include "VehicleCoreTest.hpp"

using namespace vehicletest;

// Looks up settings assets by name, changes the run-time copies made from them and reads handling
// presets. A copy is made on first request and reused until Clear(), after which the next request
// starts from the asset again. Defaults take over when no asset of the right name and type is
// found. A preset is chosen only if the override is on and the index lies inside the list.
class SettingsTest : public VehicleCoreTest {};

TEST_F(SettingsTest, AuthoredAssetsLoadByName) {
    auto settings = ZEVO_Settings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_GE(settings->behaviorTypes.size(), 1u);
    EXPECT_FLOAT_EQ(settings->fixedTimeStep, 0.02f);
    EXPECT_EQ(settings->maxFPS, 120);
    EXPECT_EQ(settings->ZEVOLayer, "ZEVO_Vehicle");
    EXPECT_NE(ZEVO_ChangableWheels::Instance(), nullptr);
}

TEST_F(SettingsTest, RuntimeCopyLeavesTheAssetUntouched) {
    auto asset = ZEVO_Settings::Instance();
    auto copy = ZEVO_RuntimeSettings::ZEVOSettingsInstance();
    ASSERT_NE(copy, asset);
    EXPECT_EQ(copy, ZEVO_RuntimeSettings::ZEVOSettingsInstance());  // made once
    copy->behaviorSelectedIndex = 1;
    copy->mobileController = ZEVO_Settings::MobileController::Joystick;
    // Changes a key three levels deep. The asset still reads 40 afterwards, so the copy owns its
    // presets and curves instead of sharing them.
    copy->behaviorTypes[0].steeringCurve.keys[0].value = 99;
    EXPECT_EQ(asset->behaviorSelectedIndex, 0);
    EXPECT_EQ(asset->mobileController, ZEVO_Settings::MobileController::TouchScreen);
    EXPECT_FLOAT_EQ(asset->behaviorTypes[0].steeringCurve.keys[0].value, 40);
    ZEVO_RuntimeSettings::Clear();
    EXPECT_EQ(ZEVO_RuntimeSettings::ZEVOSettingsInstance()->behaviorSelectedIndex, 0);
}

TEST_F(SettingsTest, CopySharesAssetReferences) {
    // The overlay is added before the settings that refer to it by name.
    rw::Assets::AddFromJson("TelemetryOverlay", R"({"type": "ObjectTemplate", "root": {"name": "Telemetry"}})");
    rw::Assets::AddFromJson("ZEVO_Settings", R"({"type": "ZEVO_Settings", "ZEVOTelemetry": "TelemetryOverlay"})");
    auto asset = ZEVO_Settings::Instance();
    ASSERT_NE(asset->ZEVOTelemetry, nullptr);
    // The pointers are equal: references to other assets are shared with the copy, whereas plain
    // values and presets are duplicated.
    EXPECT_EQ(ZEVO_RuntimeSettings::ZEVOSettingsInstance()->ZEVOTelemetry, asset->ZEVOTelemetry);
}

TEST_F(SettingsTest, MissingAssetIsReportedOnceAndDefaultsAreUsed) {
    // Points the asset lookup at a folder without the settings, so every lookup by name comes back
    // empty.
    rw::Assets::SetRoot(dataDir / "no_assets");
    rw::LogCapture log;
    EXPECT_EQ(ZEVO_Settings::Instance(), nullptr);
    auto copy = ZEVO_RuntimeSettings::ZEVOSettingsInstance();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->multithreading);
    EXPECT_FLOAT_EQ(copy->fixedTimeStep, 0.02f);
    EXPECT_EQ(copy->maxFPS, 120);
    EXPECT_TRUE(copy->behaviorTypes.empty());
    // Clearing forces another lookup of the same missing asset. The message still appears once per
    // asset name, not once per lookup.
    ZEVO_RuntimeSettings::Clear();
    ZEVO_RuntimeSettings::ZEVOSettingsInstance();
    ZEVO_RuntimeSettings::ZEVOChangableWheelsInstance();
    EXPECT_EQ(log.Count("Settings asset \"ZEVO_Settings\" couldn't be found"), 1);
    EXPECT_EQ(log.Count("Settings asset \"ZEVO_ChangableWheels\" couldn't be found"), 1);
}

TEST_F(SettingsTest, WrongTypeUnderTheNameCountsAsMissing) {
    rw::Assets::AddFromJson("ZEVO_Settings", R"({"type": "ZEVO_ChangableWheels"})");
    EXPECT_EQ(ZEVO_Settings::Instance(), nullptr);
}

TEST_F(SettingsTest, SelectedPresetFollowsOverrideAndIndex) {
    ZEVO_Settings settings;
    settings.behaviorTypes.resize(2);
    settings.behaviorTypes[1].behaviorName = "Second";
    settings.behaviorSelectedIndex = 1;
    ASSERT_NE(settings.SelectedBehaviorType(), nullptr);
    EXPECT_EQ(settings.SelectedBehaviorType()->behaviorName, "Second");
    // A valid index does not matter once the override is off: the result is null, meaning that no
    // preset applies.
    settings.overrideBehavior = false;
    EXPECT_EQ(settings.SelectedBehaviorType(), nullptr);
}

TEST_F(SettingsTest, PresetLookupOutsideTheListIsNoneWithOneError) {
    struct Case {
        int presets;
        int index;
    };
    // The cases are an empty list, the first index past the end and a negative one. The override
    // keeps its initial value, which is on, so each lookup gets as far as the range check and logs
    // its one error.
    for (Case c : {Case{0, 0}, Case{2, 2}, Case{2, -1}}) {
        ZEVO_Settings settings;
        settings.behaviorTypes.resize(static_cast<size_t>(c.presets));
        settings.behaviorSelectedIndex = c.index;
        rw::LogCapture log;
        EXPECT_EQ(settings.SelectedBehaviorType(), nullptr) << c.presets << " presets, index " << c.index;
        EXPECT_EQ(log.Count(rw::LogLevel::Error), 1);
    }
}

TEST_F(SettingsTest, NewPresetSteeringCurve) {
    const ZEVO_Settings::BehaviorType preset;
    EXPECT_EQ(preset.behaviorName, "New Behavior");
    // The explicit std::pair in the first entry sets the element type for the plain braces after
    // it. The last entry lies beyond the final key at 200, so the curve holds 5 there instead of
    // falling further.
    for (auto [speed, angle] :
         {std::pair{0.0f, 40.0f}, {50.0f, 20.0f}, {100.0f, 11.0f}, {150.0f, 6.0f}, {200.0f, 5.0f}, {300.0f, 5.0f}})
        EXPECT_NEAR(preset.steeringCurve.Evaluate(speed), angle, 1e-4f) << speed << " km/h";
    EXPECT_EQ(preset.differentialType, ZEVO_Differential::DifferentialType::Open);
}
