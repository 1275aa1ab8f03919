// The vehicle input hub: values into the shared record, button events, the
// pause handling, overrides and a duplicate hub.
#include <gtest/gtest.h>

#include <vector>

#include "vehicle/Settings/ZEVO_InputActions.hpp"
#include "control/Inputs/ZEVO_InputManager.hpp"
#include "engine/core/Assets.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "tests/control/ControlFixture.hpp"

using control_test::ControlTest;

namespace {

// One row of the driving table: setting `control` to `value` on the chosen device must bring the
// record's `field` to `expected`. The two numbers differ where a binding carries a sign: key "a"
// is set to 1 and steering has to read -1.
struct AxisCase {
    const char* name;
    bool gamepad;
    const char* control;
    float value;
    // A pointer to member, so that one loop can check different floats of the record; it is
    // applied with `(*record).*c.field`.
    float ZEVO_Inputs::*field;
    float expected;
};

}  // namespace

class InputHub : public ControlTest {};

TEST_F(InputHub, EveryDrivingActionReachesTheSharedRecord) {
    const AxisCase cases[] = {
        {"W throttle", false, "w", 1, &ZEVO_Inputs::throttleInput, 1},
        {"up arrow throttle", false, "upArrow", 1, &ZEVO_Inputs::throttleInput, 1},
        {"S brake", false, "s", 1, &ZEVO_Inputs::brakeInput, 1},
        {"down arrow brake", false, "downArrow", 1, &ZEVO_Inputs::brakeInput, 1},
        {"A steers left", false, "a", 1, &ZEVO_Inputs::steerInput, -1},
        {"D steers right", false, "d", 1, &ZEVO_Inputs::steerInput, 1},
        {"left arrow", false, "leftArrow", 1, &ZEVO_Inputs::steerInput, -1},
        {"right arrow", false, "rightArrow", 1, &ZEVO_Inputs::steerInput, 1},
        {"space handbrake", false, "space", 1, &ZEVO_Inputs::handbrakeInput, 1},
        {"F nitrous", false, "f", 1, &ZEVO_Inputs::nosInput, 1},
        {"X clutch", false, "x", 1, &ZEVO_Inputs::clutchInput, 1},
        {"pad trigger throttle", true, "rightTrigger", 0.6f, &ZEVO_Inputs::throttleInput, 0.6f},
        {"pad trigger brake", true, "leftTrigger", 0.3f, &ZEVO_Inputs::brakeInput, 0.3f},
        {"pad stick steering", true, "leftStick/x", -0.7f, &ZEVO_Inputs::steerInput, -0.7f},
    };
    ZEVO_InputManager* hub = Hub();
    // Taken before any input arrives, so the comparison at the end shows that the hub writes into
    // this object and does not swap in a new one.
    ZEVO_InputsRef record = hub->inputs;
    ASSERT_TRUE(hub->isActiveHub());
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.name);
        rw::InputDevice* dev = c.gamepad ? Gamepad() : Keyboard();
        Set(dev, c.control, c.value);
        Frames(1);
        EXPECT_NEAR((*record).*c.field, c.expected, 1e-4f);
        // Several controls feed the same field, for example W, the up arrow and the right trigger
        // for throttle. One left held would carry into the next row, so each row lets go and
        // checks that the release arrives as zero too.
        Set(dev, c.control, 0);
        Frames(1);
        EXPECT_NEAR((*record).*c.field, 0.0f, 1e-4f);
    }
    // The record is the same object every frame: holders see the current values.
    EXPECT_EQ(hub->inputs, record);
}

TEST_F(InputHub, LookInputComesFromTheRightStick) {
    ZEVO_InputManager* hub = Hub();
    // The axes get different sizes and opposite signs, so a swapped or flipped axis fails the
    // checks.
    Gamepad()->SetVector2("rightStick", {0.5f, -0.25f});
    Frames(1);
    EXPECT_NEAR(hub->inputs->mouseInput.x, 0.5f, 1e-3f);
    EXPECT_NEAR(hub->inputs->mouseInput.y, -0.25f, 1e-3f);
}

TEST_F(InputHub, GearNumberKeysRaiseShiftedToWithTheGearIndex) {
    Hub();
    std::vector<int> gears;
    // The event is static and the handler writes to a local vector by reference. Declared after
    // the vector, the subscription is destroyed first and the handler cannot outlive what it
    // writes to.
    rw::ScopedSubscription sub(ZEVO_InputManager::OnGearShiftedTo, [&](int g) { gears.push_back(g); });
    const char* keys[] = {"0", "1", "2", "6"};
    for (const char* k : keys) {
        // Press and release each get a frame of their own, so that every key arrives as a separate
        // press.
        Set(Keyboard(), k, 1);
        Frames(1);
        Set(Keyboard(), k, 0);
        Frames(1);
    }
    // The index is the key's number minus one: "1" gives 0, "6" gives 5 and "0" gives -1. Exactly
    // four entries also means that the releases raised nothing.
    EXPECT_EQ(gears, (std::vector<int>{-1, 0, 1, 5}));
}

TEST_F(InputHub, LookBackAndHoldRaiseTrueOnPressAndFalseOnRelease) {
    Hub();
    std::vector<bool> lookBack, hold;
    rw::ScopedSubscription a(ZEVO_InputManager::OnLookBackCamera, [&](bool s) { lookBack.push_back(s); });
    rw::ScopedSubscription b(ZEVO_InputManager::OnHoldOrbitCamera, [&](bool s) { hold.push_back(s); });
    // Press and release are checked apart: after five held frames the list has the single entry
    // true, and letting go appends one false.
    Set(Keyboard(), "b", 1);
    Frames(5);  // held: no repeat
    EXPECT_EQ(lookBack, std::vector<bool>{true});
    Set(Keyboard(), "b", 0);
    Frames(3);
    EXPECT_EQ(lookBack, (std::vector<bool>{true, false}));

    // The hold command is driven from the gamepad and collected in its own list, which by now must
    // still be free of entries from the "b" key.
    Set(Gamepad(), "rightStickPress", 1);
    Frames(2);
    Set(Gamepad(), "rightStickPress", 0);
    Frames(2);
    EXPECT_EQ(hold, (std::vector<bool>{true, false}));
}

TEST_F(InputHub, ButtonActionsRaiseTheirEventsOnce) {
    Hub();
    // Pairs a key with the address of the static event it must raise; the events are separate
    // objects, so the loop subscribes through the pointer.
    struct Case {
        const char* key;
        rw::Event<>* event;
    };
    const Case cases[] = {
        {"i", &ZEVO_InputManager::OnStartEngine},
        {"l", &ZEVO_InputManager::OnPressedLowBeamLights},
        {"k", &ZEVO_InputManager::OnPressedHighBeamLights},
        {"e", &ZEVO_InputManager::OnPressedRightIndicatorLights},
        {"q", &ZEVO_InputManager::OnPressedLeftIndicatorLights},
        {"z", &ZEVO_InputManager::OnPressedIndicatorLights},
        {"leftShift", &ZEVO_InputManager::OnGearShiftedUp},
        {"leftCtrl", &ZEVO_InputManager::OnGearShiftedDown},
        {"t", &ZEVO_InputManager::OnTrailerDetach},
        {"n", &ZEVO_InputManager::OnGearShiftedToN},
        {"c", &ZEVO_InputManager::OnChangedCamera},
        {"o", &ZEVO_InputManager::OnRecord},
        {"p", &ZEVO_InputManager::OnReplay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        int count = 0;
        // Lives for one row only, so `count` sees just this row's event and starts from zero each
        // time.
        rw::ScopedSubscription sub(*c.event, [&] { ++count; });
        Set(Keyboard(), c.key, 1);
        // Three held frames and then a release: an event raised per frame would count 3, and one
        // raised on release as well would count 2.
        Frames(3);
        Set(Keyboard(), c.key, 0);
        Frames(1);
        EXPECT_EQ(count, 1);
    }
}

TEST_F(InputHub, GoingToTheBackgroundZeroesTheRecordAndComingBackReadsAgain) {
    ZEVO_InputManager* hub = Hub();
    Set(Keyboard(), "w", 1);
    Set(Keyboard(), "d", 1);
    Frames(2);
    ASSERT_FLOAT_EQ(hub->inputs->throttleInput, 1.0f);
    // No frame runs between this call and the checks, so the actions must be disabled and the
    // record zeroed within the notification itself. Waiting for the next frame would leave the
    // throttle at 1 meanwhile.
    engine->NotifyAppPaused(true);
    EXPECT_FALSE(hub->inputActionsInstance->enabled());
    EXPECT_FLOAT_EQ(hub->inputs->throttleInput, 0.0f);
    EXPECT_FLOAT_EQ(hub->inputs->steerInput, 0.0f);
    // W and D were never released. The record still reads 0 right after the actions are enabled,
    // and the held W brings the throttle back to 1 once frames run.
    engine->NotifyAppPaused(false);
    EXPECT_TRUE(hub->inputActionsInstance->enabled());
    // Returning restores nothing by itself; the next device reading does.
    EXPECT_FLOAT_EQ(hub->inputs->throttleInput, 0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(hub->inputs->throttleInput, 1.0f);
}

TEST_F(InputHub, ADisabledActionReadsZeroSoAValueNeverSticks) {
    ZEVO_InputManager* hub = Hub();
    Set(Keyboard(), "w", 1);
    Frames(2);
    ASSERT_FLOAT_EQ(hub->inputs->throttleInput, 1.0f);
    // Only the action is switched off while the key stays down, so the zero must come from the hub
    // writing a disabled action's value, not from a release.
    hub->drivingMap->FindAction("Throttle")->Disable();
    Frames(1);
    EXPECT_FLOAT_EQ(hub->inputs->throttleInput, 0.0f);
}

TEST_F(InputHub, OverrideHandsTheRecordOverAndRefusesNull) {
    ZEVO_InputManager* hub = Hub();
    rw::LogCapture log;
    ZEVO_InputsRef before = hub->inputs;
    // Null is refused with a warning and changes nothing: the record in use stays and the override
    // flag remains false.
    hub->OverrideInputs(nullptr);
    EXPECT_TRUE(log.Contains("Cannot override inputs with null value", rw::LogLevel::Warning));
    EXPECT_EQ(hub->inputs, before);
    EXPECT_FALSE(hub->overrideInputs);

    // The first constructor argument is the throttle. A held W would write 1, so a value still at
    // 0.25 two frames later proves that the hub left the record alone.
    auto external = std::make_shared<ZEVO_Inputs>(0.25f, 0, 0, 0, 0, 0, 0, 0);
    hub->OverrideInputs(external);
    Set(Keyboard(), "w", 1);
    Frames(2);
    EXPECT_FLOAT_EQ(external->throttleInput, 0.25f);  // not filled while overridden
    // Ending the override does not bring the earlier record back. W is still held, so the next
    // frame writes 1 over the 0.25 in the handed-in record.
    hub->DisableOverrideInputs();
    Frames(1);
    EXPECT_EQ(hub->inputs, external);  // the handed-in record is filled from now on
    EXPECT_FLOAT_EQ(external->throttleInput, 1.0f);
}

TEST_F(InputHub, ASecondHubStaysInertAndLeavingDoesNotSwitchInputOff) {
    ZEVO_InputManager* first = Hub();
    Frames(1);
    rw::SceneObject* dupObj = rw::SceneObject::Create("Second hub");
    // The second hub sits on its own object so that it can be destroyed alone. It must be inert as
    // soon as it is added, since no frame runs before the checks.
    auto* second = dupObj->AddComponent<ZEVO_InputManager>();
    EXPECT_EQ(ZEVO_InputManager::Instance(), first);
    EXPECT_FALSE(second->isActiveHub());
    EXPECT_FALSE(second->eventsSubscribed);

    int ups = 0;
    rw::ScopedSubscription sub(ZEVO_InputManager::OnGearShiftedUp, [&] { ++ups; });
    // One press with two hubs present must count one; a duplicate that had subscribed as well
    // would make it 2.
    Set(Keyboard(), "leftShift", 1);
    Frames(2);
    Set(Keyboard(), "leftShift", 0);
    Frames(1);
    EXPECT_EQ(ups, 1);

    // Removing the duplicate must neither disable the first hub's actions nor drop its handlers.
    // The throttle still reaches 1, and a new shift press takes the count from 1 to 2.
    rw::Object::Destroy(dupObj);
    Frames(1);
    EXPECT_TRUE(first->inputActionsInstance->enabled());
    Set(Keyboard(), "w", 1);
    Frames(1);
    EXPECT_FLOAT_EQ(first->inputs->throttleInput, 1.0f);
    Set(Keyboard(), "leftShift", 1);
    Frames(1);
    EXPECT_EQ(ups, 2);
}

TEST_F(InputHub, AnInertHubTakesOverOnceTheFirstIsGone) {
    ZEVO_InputManager* first = Hub();
    rw::SceneObject* dupObj = rw::SceneObject::Create("Second hub");
    auto* second = dupObj->AddComponent<ZEVO_InputManager>();
    ASSERT_FALSE(second->isActiveHub());
    rw::Object::Destroy(&first->object());
    // The takeover happens while frames run, without any call on the second hub; afterwards it
    // must read the keyboard itself.
    Frames(2);
    EXPECT_EQ(ZEVO_InputManager::Instance(), second);
    EXPECT_TRUE(second->isActiveHub());
    Set(Keyboard(), "w", 1);
    Frames(1);
    EXPECT_FLOAT_EQ(second->inputs->throttleInput, 1.0f);
}

TEST_F(InputHub, TheHubSurvivesSceneLoadsAndRaisersWorkWithoutActions) {
    ZEVO_InputManager* hub = Hub();
    EXPECT_TRUE(hub->object().persistent());
    // Dashboard-only commands have no action of their own.
    int abs = 0;
    rw::ScopedSubscription sub(ZEVO_InputManager::OnABS, [&] { ++abs; });
    // The raiser is called directly, with no key involved, and must reach subscribers exactly
    // once.
    hub->ABS();
    EXPECT_EQ(abs, 1);
}

// Tests that need their own settings asset register it before calling `Hub()`, because the hub's
// messages about the asset are expected as soon as that call returns.
class InputHubSettings : public ControlTest {};

TEST_F(InputHubSettings, TheSettingsAssetTakesANamedOrInlineActionAsset) {
    // Registered first under its own name, because the settings asset that follows refers to it by
    // that string.
    rw::Assets::AddFromJson("Test_VehicleActions", R"({"type": "InputActionAsset",
        "maps": [{"name": "Vehicle", "actions": [{"name": "Throttle", "type": "Value"}], "bindings": []}]})");
    rw::Assets::AddFromJson("ZEVO_InputActions",
                            R"({"type": "ZEVO_InputActions", "inputActions": "Test_VehicleActions"})");
    auto named = ZEVO_InputActions::Instance();
    ASSERT_TRUE(named && named->inputActions);
    EXPECT_NE(named->inputActions->FindActionMap("Vehicle"), nullptr);

    // Drops the instance loaded above, so that the next `Instance()` call picks up the asset
    // registered again under the same name, this time with the maps written inline.
    ZEVO_InputActions::ResetInstance();
    rw::Assets::AddFromJson("ZEVO_InputActions", R"({"type": "ZEVO_InputActions", "inputActions":
        {"maps": [{"name": "Camera", "actions": [{"name": "Change Camera", "type": "Button"}], "bindings": []}]}})");
    auto inlined = ZEVO_InputActions::Instance();
    ASSERT_TRUE(inlined && inlined->inputActions);
    EXPECT_NE(inlined->inputActions->FindAction("Camera/Change Camera"), nullptr);
}

TEST_F(InputHubSettings, BadSettingsAreReportedWithFileAndKey) {
    rw::LogCapture log;
    // A number is neither an asset name nor an inline object. The settings object still loads, and
    // only its `inputActions` stays empty.
    rw::Assets::AddFromJson("ZEVO_InputActions", R"({"type": "ZEVO_InputActions", "inputActions": 7})");
    auto s = ZEVO_InputActions::Instance();
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->inputActions);
    EXPECT_TRUE(log.Contains("inputActions"));
    // The hub then says why it cannot read anything, and keeps running.
    ZEVO_InputManager* hub = Hub();
    EXPECT_TRUE(log.Contains("InputActions asset is null in ZEVO_InputActions.Instance", rw::LogLevel::Warning));
    Frames(2);
    EXPECT_FLOAT_EQ(hub->inputs->throttleInput, 0.0f);
}

TEST_F(InputHubSettings, AMissingMapIsNamedAndTheOthersStillWork) {
    rw::LogCapture log;
    // Here the action asset itself stands under the settings name, without a wrapper. It has the
    // maps Vehicle and Camera but no Optional, so only the last may be reported, and the Vehicle
    // bindings must still give throttle and gear shifts.
    rw::Assets::AddFromJson("ZEVO_InputActions", R"({"type": "InputActionAsset", "maps": [
        {"name": "Vehicle", "actions": [{"name": "Throttle", "type": "Value", "expectedControlType": "Axis"},
                                        {"name": "Gear Shift Up", "type": "Button"}],
         "bindings": [{"path": "<Keyboard>/w", "action": "Throttle"}, {"path": "<Keyboard>/u", "action": "Gear Shift Up"}]},
        {"name": "Camera", "actions": [], "bindings": []}]})");
    ZEVO_InputManager* hub = Hub();
    EXPECT_TRUE(log.Contains("Could not find action map: Optional", rw::LogLevel::Error));
    EXPECT_FALSE(log.Contains("Could not find action map: Vehicle"));
    int ups = 0;
    rw::ScopedSubscription sub(ZEVO_InputManager::OnGearShiftedUp, [&] { ++ups; });
    Set(Keyboard(), "w", 1);
    Set(Keyboard(), "u", 1);
    Frames(2);
    EXPECT_FLOAT_EQ(hub->inputs->throttleInput, 1.0f);
    EXPECT_EQ(ups, 1);
}

TEST_F(InputHubSettings, WithoutTheAssetTheHubWarnsOnce) {
    const auto empty = dataDir / "no_assets";
    std::filesystem::create_directories(empty);
    // Points the asset lookup at an empty directory; this has to come before `Hub()`, which logs
    // the warning while it is being set up.
    rw::Assets::SetRoot(empty);
    rw::LogCapture log;
    ZEVO_InputManager* hub = Hub();
    EXPECT_TRUE(log.Contains("ZEVO_InputActions.Instance is null. Input system will not be initialized.",
                             rw::LogLevel::Warning));
    Frames(2);
    EXPECT_FALSE(hub->inputActionsInstance);
}

TEST_F(InputHubSettings, TouchModeWithoutTouchControlsKeepsTheLastValues) {
    ZEVO_InputManager* hub = Hub();
    Set(Keyboard(), "w", 1);
    Frames(2);
    ASSERT_FLOAT_EQ(hub->inputs->throttleInput, 1.0f);
    // From here the hub no longer copies the keyboard into the record, so the release of W below
    // does not arrive and the throttle keeps its 1.
    hub->ZEVOSettings()->mobileControllerEnabled = true;
    Set(Keyboard(), "w", 0);
    Frames(2);
    EXPECT_FLOAT_EQ(hub->inputs->throttleInput, 1.0f);  // nothing to copy from
    // The source fills the hub's record in place and returns true; one frame later throttle reads
    // 0.3 and handbrake 1.
    ZEVO_InputManager::mobileInputsSource = [](ZEVO_Inputs& r) {
        r.throttleInput = 0.3f;
        r.handbrakeInput = 1.0f;
        return true;
    };
    Frames(1);
    // The source is static and would outlast this test, so it is cleared before the checks.
    ZEVO_InputManager::mobileInputsSource = nullptr;
    EXPECT_FLOAT_EQ(hub->inputs->throttleInput, 0.3f);
    EXPECT_FLOAT_EQ(hub->inputs->handbrakeInput, 1.0f);
}
