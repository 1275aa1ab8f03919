// Actions driven by scripted and code-made devices: kinds, phases, composites,
// processors, interactions, enabling and devices coming and going.
#include <cmath>
#include <filesystem>

#include <gmock/gmock.h>

#include "engine/core/Log.hpp"
#include "engine/input/InputState.hpp"
#include "tests/engine/input/InputTestSupport.hpp"

namespace rw::test {
namespace {

using ::testing::ElementsAre;

// Compares each component within 1e-4, since computed values such as a normalised vector need not
// equal a literal bit for bit.
MATCHER_P2(Near2, x, y, "") { return std::abs(arg.x - x) < 1e-4f && std::abs(arg.y - y) < 1e-4f; }

TEST_F(InputTest, ButtonPerformsOncePerPressAndCancelsOncePerReleaseFromAScript) {
    auto asset = OneAction("Button", "Button", List({Binding("<Keyboard>/space")}));
    InputAction& a = *asset->FindAction("M/A");
    // Subscribes with its own address and captures this, so the recorder has to stay where it is
    // while the action can still call it.
    Recorder rec(a);
    a.Enable();

    InputScript script;
    script.AtFrame(1, "<Keyboard>/space", 1).AtFrame(10, "<Keyboard>/space", 0);   // held for 9 frames
    // Looking only at the state left at the end of the frame would miss this tap. The action has
    // to handle both changes in turn, which gives the second started, performed, canceled triple.
    script.AtFrame(12, "<Keyboard>/space", 1).AtFrame(12, "<Keyboard>/space", 0);  // tapped within one frame
    // No AddDevice call is needed: playing the script brings in the keyboard its events name.
    Input::Play(std::make_shared<InputScript>(script));

    // The first update after Play is frame 0, so the press of frame 1 falls in the latest update
    // and WasPressedThisFrame still holds. The next eight updates are frames 2 to 9.
    Frame(2);  // frames 0 and 1
    EXPECT_EQ(rec.performed, 1);
    EXPECT_TRUE(a.IsPressed());
    EXPECT_TRUE(a.WasPressedThisFrame());
    EXPECT_FLOAT_EQ(a.ReadValue<float>(), 1.0f);
    Frame(8);  // held: no repeats
    EXPECT_EQ(rec.performed, 1);
    EXPECT_EQ(rec.canceled, 0);
    EXPECT_FALSE(a.WasPressedThisFrame());
    Frame(1);  // frame 10: released
    EXPECT_EQ(rec.canceled, 1);
    EXPECT_TRUE(a.WasReleasedThisFrame());
    EXPECT_FLOAT_EQ(a.ReadValue<float>(), 0.0f);
    // Covers frames 11 to 13, so the tap is followed by an idle frame in which nothing more may be
    // reported.
    Frame(3);  // the tap of frame 12
    EXPECT_EQ(rec.started, 2);
    EXPECT_EQ(rec.performed, 2);
    EXPECT_EQ(rec.canceled, 2);
    EXPECT_THAT(rec.order, ElementsAre("started", "performed", "canceled", "started", "performed", "canceled"));
}

TEST_F(InputTest, ValueActionFollowsTheStrongestBindingAndCancelsAtRest) {
    auto asset = OneAction("Value", "Axis", List({Binding("<Keyboard>/w"), Binding("<Gamepad>/rightTrigger")}));
    InputAction& a = *asset->FindAction("A");
    Recorder rec(a);
    a.Enable();
    // Both devices arrive after Enable, so the enabled action has to pick up their controls
    // without being enabled again.
    InputDevice* pad = Input::AddDevice("Gamepad");
    InputDevice* kb = Input::AddDevice("Keyboard");

    pad->SetControl("rightTrigger", 0.3f);
    Frame();
    EXPECT_EQ(rec.started, 1);
    EXPECT_EQ(rec.performed, 1);
    EXPECT_FLOAT_EQ(a.ReadValue<float>(), 0.3f);
    EXPECT_EQ(a.activeControl(), "<Gamepad>/rightTrigger");
    pad->SetControl("rightTrigger", 0.6f);
    Frame();
    // A value action performs again when its value changes, without a second started; that one
    // comes only when it leaves rest.
    EXPECT_EQ(rec.performed, 2);
    kb->SetControl("w", 1);  // the key is stronger
    Frame();
    EXPECT_FLOAT_EQ(a.ReadValue<float>(), 1.0f);
    EXPECT_EQ(a.activeControl(), "<Keyboard>/w");
    kb->SetControl("w", 0);
    Frame();
    // The trigger still stands at 0.6, so releasing the key hands the action back to it instead of
    // cancelling. Cancelling waits until both bindings are at zero.
    EXPECT_FLOAT_EQ(a.ReadValue<float>(), 0.6f);
    EXPECT_EQ(rec.canceled, 0);
    pad->SetControl("rightTrigger", 0);
    Frame();
    EXPECT_EQ(rec.canceled, 1);
    EXPECT_EQ(rec.started, 1);
    EXPECT_FLOAT_EQ(a.ReadValue<float>(), 0.0f);
}

TEST_F(InputTest, PassThroughMouseDeltaIsPerFrameAndReportsEveryChange) {
    auto asset = OneAction("PassThrough", "Vector2", List({Binding("<Mouse>/delta"), Binding("<Gamepad>/rightStick")}));
    InputAction& a = *asset->FindAction("A");
    Recorder rec(a);
    a.Enable();
    InputDevice* mouse = Input::AddDevice("Mouse");
    mouse->SetVector2("delta", {3, 1});
    mouse->SetVector2("delta", {2, -4});  // motion within one frame adds up
    Frame();
    // The two writes give (3 + 2, 1 - 4) = (5, -3). Were delta kept like a stick position, the
    // second write would replace the first and leave (2, -4).
    EXPECT_THAT(a.ReadValue<glm::vec2>(), Near2(5.0f, -3.0f));
    Frame();  // no motion: back to zero, which a pass-through action also reports
    EXPECT_THAT(a.ReadValue<glm::vec2>(), Near2(0.0f, 0.0f));
    ASSERT_EQ(rec.performed, 2);
    EXPECT_THAT(rec.values[1], Near2(0.0f, 0.0f));
    // The value stays at zero in these frames, so there is no change to report: performed stays at
    // 2, one for the motion and one for the return to zero. That return performs here, where a
    // value action would cancel.
    Frame(3);
    EXPECT_EQ(rec.performed, 2);
    EXPECT_EQ(rec.canceled, 0);
}

TEST_F(InputTest, TwoDimensionalCompositeInDigitalAndAnalogueModes) {
    // Begins with a comma and ends the array, because it is pasted behind the composite entry
    // built for each case. The parts have to follow that entry to belong to it. Only up is an
    // analogue control, so it alone shows the difference between the modes.
    const std::string parts = R"(,
        {"action": "A", "name": "up", "path": "<Gamepad>/leftStick/up", "isPartOfComposite": true},
        {"action": "A", "name": "down", "path": "<Keyboard>/s", "isPartOfComposite": true},
        {"action": "A", "name": "left", "path": "<Keyboard>/a", "isPartOfComposite": true},
        {"action": "A", "name": "right", "path": "<Keyboard>/d", "isPartOfComposite": true}])";
    struct Case {
        const char* mode;
        float stickY;
        bool right;
        glm::vec2 expected;
    };
    // Up and right together make (1, 1) with length sqrt(2); divided by that, each component is
    // sqrt(0.5), about 0.707.
    const float h = std::sqrt(0.5f);
    // The digital modes turn each part into 0 or 1 at the press point: a stick at 0.7 counts as a
    // full 1, one at 0.4 as nothing. With mode=2 the 0.25 comes through unchanged, so the mode can
    // be given as a number as well as by name.
    const Case cases[] = {
        {"", 1.0f, true, {h, h}},  // digital, normalised (the default)
        {"(mode=DigitalNormalized)", 0.7f, false, {0, 1}},
        {"(mode=Digital)", 1.0f, true, {1, 1}},    // digital, not normalised
        {"(mode=Digital)", 0.4f, true, {1, 0}},    // a part under the press point is off
        {"(mode=Analog)", 0.4f, true, {1, 0.4f}},  // analogue keeps the part's value
        {"(mode=2)", 0.25f, false, {0, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // SetUp runs once for the whole test, not for each case. Without this reset the devices of
        // the last case would stay, with their keys still held.
        Input::ResetForTests();
        auto asset = OneAction("Value", "Vector2",
                               std::string(R"([{"action": "A", "name": "Move", "path": "2DVector)") + c.mode +
                                   R"(", "isComposite": true})" + parts);
        InputAction& a = *asset->FindAction("A");
        a.Enable();
        InputDevice* pad = Input::AddDevice("Gamepad");
        InputDevice* kb = Input::AddDevice("Keyboard");
        // The binding reads leftStick/up, which takes its value from a positive y of the stick.
        pad->SetControl("leftStick/y", c.stickY);
        if (c.right) kb->SetControl("d", 1);
        Frame();
        EXPECT_THAT(a.ReadValue<glm::vec2>(), Near2(c.expected.x, c.expected.y));
    }
}

TEST_F(InputTest, OneDimensionalCompositeCancelsOutWhenBothSidesAreHeld) {
    auto asset = OneAction("Value", "Axis", R"([
        {"action": "A", "path": "1DAxis", "isComposite": true},
        {"action": "A", "name": "negative", "path": "<Keyboard>/a", "isPartOfComposite": true},
        {"action": "A", "name": "positive", "path": "<Keyboard>/d", "isPartOfComposite": true}])");
    InputAction& a = *asset->FindAction("A");
    Recorder rec(a);
    a.Enable();
    InputDevice* kb = Input::AddDevice("Keyboard");
    kb->SetControl("a", 1);
    Frame();
    EXPECT_FLOAT_EQ(a.ReadValue<float>(), -1.0f);
    // The value is positive minus negative: 0 - 1 = -1 with the first key, 1 - 1 = 0 with both, 1
    // - 0 = 1 once the first is released. Zero counts as rest, so the action cancels here although
    // two keys are down.
    kb->SetControl("d", 1);
    Frame();
    EXPECT_FLOAT_EQ(a.ReadValue<float>(), 0.0f);
    EXPECT_EQ(rec.canceled, 1);
    kb->SetControl("a", 0);
    Frame();
    EXPECT_FLOAT_EQ(a.ReadValue<float>(), 1.0f);
}

TEST_F(InputTest, ProcessorsShapeBindingValues) {
    struct Case {
        const char* path;
        const char* processors;
        glm::vec2 input;
        glm::vec2 expected;
    };
    // Processors run from left to right: 0.8 inverted is -0.8, and scaled by 0.5 it is -0.4. The
    // dead zone maps min..max onto 0..1, so 0.5 becomes (0.5 - 0.2) / (0.8 - 0.2) = 0.5, while 0.1
    // lies under min and gives 0. Normalising divides (0.3, 0.4) by its length 0.5. InvertVector2
    // flips an axis unless told not to, so y changes sign without being named.
    const Case cases[] = {
        {"<Gamepad>/leftStick/x", "Scale(factor=2)", {0.25f, 0}, {0.5f, 0}},
        {"<Gamepad>/leftStick/x", "Invert", {0.25f, 0}, {-0.25f, 0}},
        {"<Gamepad>/leftStick/x", "Invert,Scale(factor=0.5)", {0.8f, 0}, {-0.4f, 0}},
        {"<Gamepad>/leftStick/x", "AxisDeadzone(min=0.2,max=0.8)", {0.5f, 0}, {0.5f, 0}},
        {"<Gamepad>/leftStick/x", "AxisDeadzone(min=0.2,max=0.8)", {0.1f, 0}, {0, 0}},
        {"<Gamepad>/leftStick/x", "Clamp(min=0,max=0.5)", {0.9f, 0}, {0.5f, 0}},
        {"<Gamepad>/leftStick", "ScaleVector2(x=2,y=-1)", {0.25f, 0.5f}, {0.5f, -0.5f}},
        {"<Gamepad>/leftStick", "InvertVector2(invertX=false)", {0.25f, 0.5f}, {0.25f, -0.5f}},
        {"<Gamepad>/leftStick", "NormalizeVector2", {0.3f, 0.4f}, {0.6f, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.processors);
        Input::ResetForTests();
        auto asset = OneAction("Value", "", List({Binding(c.path, c.processors)}));
        InputAction& a = *asset->FindAction("A");
        a.Enable();
        // Writing the whole stick also moves its x axis, which is what the rows bound to
        // leftStick/x read.
        Input::AddDevice("Gamepad")->SetVector2("leftStick", c.input);
        Frame();
        // An axis value read as a vector has the value in x and 0 in y, so one check serves both
        // kinds of row.
        EXPECT_THAT(a.ReadValue<glm::vec2>(), Near2(c.expected.x, c.expected.y));
    }
}

TEST_F(InputTest, ActionProcessorsApplyAfterBindingProcessors) {
    // The last argument is pasted into the action's JSON object after its control type, so it has
    // to start with a comma.
    auto asset = OneAction("Value", "Axis", List({Binding("<Gamepad>/leftTrigger", "Scale(factor=2)")}),
                           R"(, "processors": "Invert")");
    InputAction& a = *asset->FindAction("A");
    a.Enable();
    Input::AddDevice("Gamepad")->SetControl("leftTrigger", 0.3f);
    Frame();
    // 0.3 doubled by the binding and negated by the action gives -0.6. With the action's list
    // ignored it would be 0.6, with the binding's ignored -0.3.
    EXPECT_FLOAT_EQ(a.ReadValue<float>(), -0.6f);
}

TEST_F(InputTest, PressInteractionBehaviours) {
    struct Case {
        const char* interactions;
        std::vector<std::string> order;  // after one press and one release
    };
    // Where the release itself performs, as with behaviours 1 and 2, no canceled follows it. The
    // started callback comes with the press in every row, even when performing waits for the
    // release.
    const Case cases[] = {
        {"Press", {"started", "performed", "canceled"}},
        {"Press(behavior=1)", {"started", "performed"}},               // release only
        {"Press(behavior=2)", {"started", "performed", "performed"}},  // press and release
        // Numbers no behaviour or press point has: the defaults, never a conversion out of range.
        {"Press(behavior=1e30)", {"started", "performed", "canceled"}},
        {"Press(behavior=-3e9)", {"started", "performed", "canceled"}},
        {"Press(behavior=nan)", {"started", "performed", "canceled"}},
        {"Press(pressPoint=nan)", {"started", "performed", "canceled"}},
        {"Press(pressPoint=1e39)", {"started", "performed", "canceled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interactions);
        Input::ResetForTests();
        auto asset = OneAction("Button", "Button", List({Binding("<Keyboard>/enter")}),
                               std::string(R"(, "interactions": ")") + c.interactions + "\"");
        InputAction& a = *asset->FindAction("A");
        Recorder rec(a);
        a.Enable();
        InputDevice* kb = Input::AddDevice("Keyboard");
        kb->SetControl("enter", 1);
        // Five updates instead of one, so that a repeat while the key is held, or a late callback
        // after its release, would lengthen the recorded order.
        Frame(5);
        kb->SetControl("enter", 0);
        Frame(5);
        EXPECT_EQ(rec.order, c.order);
    }
}

TEST_F(InputTest, InitialStateCheckOnEnable) {
    auto asset = Asset(R"({"type": "InputActionAsset", "maps": [{"name": "M",
        "actions": [{"name": "Move", "type": "Value", "expectedControlType": "Axis"},
                    {"name": "Use", "type": "Button", "interactions": "Press"}],
        "bindings": [{"action": "Move", "path": "<Keyboard>/w"}, {"action": "Use", "path": "<Keyboard>/enter"}]}]})");
    InputDevice* kb = Input::AddDevice("Keyboard");
    kb->SetControl("w", 1);
    kb->SetControl("enter", 1);
    // Lets the key presses pass while both actions are still disabled. Enabling them later meets
    // keys that are held but no longer changing, so only an initial state check can notice them.
    Frame();
    InputAction& move = *asset->FindAction("Move");
    InputAction& use = *asset->FindAction("Use");
    // Follows from the action's type here: the value action makes the check and the button does
    // not.
    EXPECT_TRUE(move.initialStateCheck());
    EXPECT_FALSE(use.initialStateCheck());
    Recorder moveRec(move), useRec(use);
    asset->Enable();
    EXPECT_EQ(moveRec.performed, 0);  // callbacks wait for the input update
    Frame();
    EXPECT_EQ(moveRec.performed, 1);  // already held: performs
    EXPECT_FLOAT_EQ(move.ReadValue<float>(), 1.0f);
    EXPECT_EQ(useRec.performed, 0);  // no initial check: a held key waits for release
    EXPECT_FALSE(use.IsPressed());
    // The held key never performed, so letting it go cancels nothing. The release only ends the
    // wait, and the next press counts as a new one.
    kb->SetControl("enter", 0);
    Frame();
    EXPECT_EQ(useRec.canceled, 0);
    kb->SetControl("enter", 1);
    Frame();
    EXPECT_EQ(useRec.performed, 1);
}

TEST_F(InputTest, EnableAndDisablePerActionMapAndAsset) {
    // One/A and Two/C are bound to the same key, so a single press shows that an enabled action
    // reacts while a disabled one in another map does not.
    auto asset = Asset(R"({"type": "InputActionAsset", "maps": [
        {"name": "One", "actions": [{"name": "A", "type": "Button"}, {"name": "B", "type": "Button"}],
         "bindings": [{"action": "A", "path": "<Keyboard>/a"}, {"action": "B", "path": "<Keyboard>/b"}]},
        {"name": "Two", "actions": [{"name": "C", "type": "Button"}],
         "bindings": [{"action": "C", "path": "<Keyboard>/a"}]}]})");
    InputAction& a = *asset->FindAction("One/A");
    InputAction& b = *asset->FindAction("One/B");
    InputAction& c = *asset->FindAction("Two/C");
    Recorder ra(a), rb(b), rc(c);
    InputDevice* kb = Input::AddDevice("Keyboard");

    a.Enable();
    // One enabled action is enough for its map to count as enabled, although B is still off.
    EXPECT_TRUE(asset->FindActionMap("One")->enabled());
    EXPECT_FALSE(asset->FindActionMap("Two")->enabled());
    kb->SetControl("a", 1);
    Frame();
    EXPECT_EQ(ra.performed, 1);
    EXPECT_EQ(rc.performed, 0);  // disabled: no callbacks, value zero
    EXPECT_FLOAT_EQ(c.ReadValue<float>(), 0.0f);

    a.Disable();  // in progress: cancels at once
    EXPECT_EQ(ra.canceled, 1);
    EXPECT_FLOAT_EQ(a.ReadValue<float>(), 0.0f);
    kb->SetControl("a", 0);
    Frame();
    // Disable has already sent the cancel, so the later release of the key must not add a second
    // one.
    EXPECT_EQ(ra.canceled, 1);

    asset->FindActionMap("Two")->Enable();
    EXPECT_TRUE(c.enabled());
    // Enabling map Two leaves map One alone, so B has to wait for the asset-wide call below.
    EXPECT_FALSE(b.enabled());
    asset->Enable();
    EXPECT_TRUE(a.enabled() && b.enabled() && c.enabled());
    kb->SetControl("b", 1);
    Frame();
    EXPECT_EQ(rb.performed, 1);
    // B is still held at this point. Disabling the whole asset therefore cancels it just as
    // disabling the single action did for A.
    asset->Disable();
    EXPECT_FALSE(asset->enabled());
    EXPECT_EQ(rb.canceled, 1);
}

TEST_F(InputTest, SeveralPadsAndHotPlug) {
    auto asset = OneAction("Button", "Button", List({Binding("<Gamepad>/buttonSouth")}));
    InputAction& a = *asset->FindAction("A");
    Recorder rec(a);
    a.Enable();
    InputDevice* p1 = Input::AddDevice("XInputController");
    InputDevice* p2 = Input::AddDevice("DualSenseGamepadHID");
    Frame();
    // One binding resolves to a control on each matching device, and both layouts count as
    // gamepads.
    EXPECT_EQ(a.controls().size(), 2u);
    p2->SetControl("buttonSouth", 1);
    Frame();
    EXPECT_EQ(rec.performed, 1);
    // Names the layout of the device that was used, not the <Gamepad> written in the binding.
    EXPECT_EQ(a.activeControl(), "<DualSenseGamepadHID>/buttonSouth");
    Input::RemoveDevice(p2);  // unplugged while held: the action lets go
    Frame();
    EXPECT_EQ(rec.canceled, 1);
    EXPECT_EQ(a.controls().size(), 1u);
    p1->SetControl("buttonSouth", 1);
    Frame();
    EXPECT_EQ(rec.performed, 2);
    InputDevice* p3 = Input::AddDevice("Gamepad");  // a pad plugged in later works at once
    // The release on the first pad comes before the press on the new one. The action lets go and
    // performs again within the same update, which takes the count from 2 to 3.
    p1->SetControl("buttonSouth", 0);
    p3->SetControl("buttonSouth", 1);
    Frame();
    EXPECT_EQ(rec.performed, 3);
}

TEST_F(InputTest, DualSensePadMatchesItsOwnLayoutAndGamepad) {
    // The first name is the layout asked about, the second the base it may come from. A layout is
    // based on itself, but a base is not based on its own descendants, and two layouts that are
    // both pads do not match each other.
    EXPECT_TRUE(InputLayouts::IsBasedOn("DualSenseGamepadHID", "Gamepad"));
    EXPECT_TRUE(InputLayouts::IsBasedOn("DualSenseGamepadHID", "DualSenseGamepadHID"));
    EXPECT_FALSE(InputLayouts::IsBasedOn("Gamepad", "DualSenseGamepadHID"));
    EXPECT_FALSE(InputLayouts::IsBasedOn("DualShock4GamepadHID", "DualSenseGamepadHID"));
    EXPECT_FALSE(InputLayouts::IsBasedOn("Keyboard", "Gamepad"));

    auto asset = Asset(R"({"type": "InputActionAsset", "maps": [{"name": "M",
        "actions": [{"name": "Any", "type": "Button"}, {"name": "Own", "type": "Button"}],
        "bindings": [{"action": "Any", "path": "<Gamepad>/buttonSouth"},
                     {"action": "Own", "path": "<DualSenseGamepadHID>/buttonSouth"}]}]})");
    asset->Enable();
    InputAction& any = *asset->FindAction("Any");
    InputAction& own = *asset->FindAction("Own");
    InputDevice* generic = Input::AddDevice("Gamepad");
    generic->SetControl("buttonSouth", 1);
    Frame();
    EXPECT_TRUE(any.IsPressed());
    EXPECT_FALSE(own.IsPressed());  // a generic pad is no DualSense
    // Released before the next update, so that the generic pad cannot be the reason why Any is
    // pressed in the last checks.
    generic->SetControl("buttonSouth", 0);
    InputDevice* ds = Input::AddDevice("DualSenseGamepadHID");
    EXPECT_TRUE(ds->IsA("Gamepad"));
    ds->SetControl("buttonSouth", 1);
    Frame();
    EXPECT_TRUE(any.IsPressed());
    EXPECT_TRUE(own.IsPressed());
}

TEST_F(InputTest, AccelerometerStartsDisabled) {
    auto asset = OneAction("Value", "Vector3", List({Binding("<Accelerometer>/acceleration")}));
    InputAction& a = *asset->FindAction("A");
    a.Enable();
    InputDevice* acc = Input::AddDevice("Accelerometer");
    EXPECT_FALSE(acc->enabled());
    acc->SetVector3("acceleration", {0.25f, -1, 0});
    // While the device is off, neither the polled acceleration nor the enabled action sees the
    // value just written. Enabling an action does not switch on the sensor it is bound to.
    Frame();
    EXPECT_EQ(Input::acceleration(), glm::vec3(0.0f));
    EXPECT_EQ(a.ReadValue<glm::vec3>(), glm::vec3(0.0f));
    // No second write is needed: the value set while the sensor was off is kept and shows at the
    // first update after enabling.
    Input::EnableDevice(acc);
    Frame();
    EXPECT_EQ(Input::acceleration(), glm::vec3(0.25f, -1, 0));
    EXPECT_EQ(a.ReadValue<glm::vec3>(), glm::vec3(0.25f, -1, 0));
}

TEST_F(InputTest, TouchesGoThroughBeganStationaryMovedEnded) {
    InputScript s;
    // The position is written before the press in the same frame, so the touch begins at x = 100
    // with a delta of 0 instead of appearing to jump there from the origin.
    s.AtFrame(0, "<Touchscreen>/touch1/position/x", 100).AtFrame(0, "<Touchscreen>/touch1/press", 1);
    s.AtFrame(2, "<Touchscreen>/touch1/position/x", 120).AtFrame(3, "<Touchscreen>/touch1/press", 0);
    Input::Play(std::make_shared<InputScript>(s));
    std::vector<TouchPhase> phases;
    std::vector<float> xs, dxs;
    // Five updates give only four entries. Frame 1 has no event and reports Stationary, frame 2
    // moves by 120 - 100 = 20, frame 3 still lists the touch as Ended, and by frame 4 it is gone.
    for (int i = 0; i < 5; ++i) {
        Frame();
        for (const Touch& t : Input::touches()) {
            EXPECT_EQ(t.fingerId, 1);
            phases.push_back(t.phase);
            xs.push_back(t.position.x);
            dxs.push_back(t.deltaPosition.x);
        }
    }
    EXPECT_THAT(phases, ElementsAre(TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved, TouchPhase::Ended));
    EXPECT_THAT(xs, ElementsAre(100, 100, 120, 120));
    EXPECT_THAT(dxs, ElementsAre(0, 0, 20, 0));
}

TEST_F(InputTest, ScriptsPlayByTimeAndByFrameOnSeveralDevices) {
    // Events may be listed out of order and may mix times with frames: the first one here plays
    // last. The device index counts from 0, so 1 means the second pad.
    auto script = InputScript::Parse(R"({"events": [
        {"time": 0.1, "control": "<Gamepad>/leftStick/x", "value": -0.5, "device": 1},
        {"frame": 0, "control": "<Keyboard>/w", "value": 1},
        {"frame": 3, "control": "<Keyboard>/w", "value": 0}]})");
    ASSERT_TRUE(script);
    Input::Play(std::make_shared<InputScript>(*script));
    Frame();  // frame 0
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    // The script names a gamepad, but the pad is not there until its event is due.
    EXPECT_EQ(Input::GetDevice("Gamepad"), nullptr);
    Frame(3);  // 0.05 s after the start; frame 3 releases
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    // The script's clock starts at its frame 0, so six updates later it stands at 6 / 60 = 0.1 s
    // and the timed event is due.
    Frame(3);  // 0.1 s: two pads now exist, the second one got the value
    ASSERT_NE(Input::GetDevice("Gamepad", 1), nullptr);
    EXPECT_FLOAT_EQ(Input::GetDevice("Gamepad", 1)->ReadFloat("leftStick/x"), -0.5f);
    EXPECT_FLOAT_EQ(Input::GetDevice("Gamepad", 0)->ReadFloat("leftStick/x"), 0.0f);
}

TEST_F(InputTest, MalformedScriptsNameTheEventAndKey) {
    struct Case {
        std::string text;
        const char* message;
    };
    // Each row pairs a script with a piece of the message it must cause, and events are named by
    // their index from 0. The large numbers fail at different stages: 1e400 does not fit a double,
    // so the JSON itself is refused, while 1e300 parses and is turned down by the check of its
    // key. The device number 4294967296 is 2^32, which would become 0 if it were cut to 32 bits.
    const Case cases[] = {
        {"not json", "rec.json: not valid JSON"},
        {R"({"events": [{"time": 1, "frame": 2, "control": "<Keyboard>/w", "value": 1}]})",
         "events[0]: expected exactly one of"},
        {R"({"events": [{"time": 1, "control": "<Keyboard>/w", "value": 1}, {"time": -1, "control": "<Keyboard>/w", "value": 1}]})",
         "events[1]: key 'time'"},
        {R"({"events": [{"frame": 1, "control": "<Joystick>/x", "value": 1}]})", "unknown device layout 'Joystick'"},
        {R"({"events": [{"frame": 1, "control": "<Keyboard>/nope", "value": 1}]})", "has no control 'nope'"},
        {R"({"events": [{"frame": 1, "control": "<Keyboard>/w"}]})", "events[0]: key 'value'"},
        // Numbers out of range: a script that would never end, devices that cannot exist.
        {R"({"events": [{"time": 1e300, "control": "<Keyboard>/w", "value": 1}]})",
         "events[0]: key 'time': expected seconds from 0 to 86400"},
        {R"({"events": [{"time": 1e400, "control": "<Keyboard>/w", "value": 1}]})",
         "rec.json: not valid JSON: a number out of range"},
        {R"({"events": [{"frame": 9223372036854775807, "control": "<Keyboard>/w", "value": 1}]})",
         "events[0]: key 'frame'"},
        {R"({"events": [{"frame": 18446744073709551615, "control": "<Keyboard>/w", "value": 1}]})",
         "events[0]: key 'frame'"},
        {R"({"events": [{"frame": 1, "control": "<Keyboard>/w", "value": 1e300}]})", "events[0]: key 'value'"},
        {R"({"events": [{"frame": 1, "control": "<Keyboard>/w", "value": 1, "device": 4294967296}]})",
         "events[0]: key 'device'"},
        {R"({"events": [{"frame": 1, "control": "<Keyboard>/w", "value": 1, "device": -1}]})",
         "events[0]: key 'device'"},
        {"[" + std::string(1000, '[') + "]", "rec.json: not valid JSON: nested more than 200 deep"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "rec.json", &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The bracket row is 1002 characters long, so a message that quoted its whole input would
        // break this limit.
        EXPECT_LT(error.size(), 300u) << "values are quoted in part only";
    }

    // A folder where the file should be is an error, not an abort.
    LogCapture log;
    // The call passes no error string, so the reason can be read only from the log; the capture
    // therefore has to exist before it.
    EXPECT_FALSE(InputScript::LoadFile(std::filesystem::temp_directory_path()));
    EXPECT_TRUE(log.Contains("it is a folder", LogLevel::Error));
}

TEST_F(InputTest, KeyAndMouseButtonPollingCountsUpdates) {
    InputDevice* kb = Input::AddDevice("Keyboard");
    InputDevice* mouse = Input::AddDevice("Mouse");
    kb->SetControl("r", 1);
    mouse->SetControl("rightButton", 1);
    Frame();
    // Down holds for the one update that saw the press, while GetKey stays true until the release.
    // The second update below tells the two apart.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
    EXPECT_TRUE(Input::GetKey(KeyCode::R));
    // Mouse buttons are polled by number, and 1 is the right one.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::anyKeyDown());
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::R));
    EXPECT_TRUE(Input::GetKey(KeyCode::R));
    EXPECT_TRUE(Input::GetMouseButton(1));
    kb->SetControl("r", 0);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::R));
    EXPECT_FALSE(Input::GetKey(KeyCode::R));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::R));
    // Down and up within one frame: both seen, not held.
    kb->SetControl("escape", 1);
    kb->SetControl("escape", 0);
    Frame();
    // At the update the key is up, just as it was before, so comparing the two states would show
    // nothing. Both edges have to come from the changes made in between.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

TEST_F(InputTest, AssetLoadWarningsNameTheFileAndKey) {
    // The warnings are written while the asset loads, so the capture has to be set up first.
    LogCapture log;
    // The raw string needs its own delimiter because the text contains a closing bracket followed
    // by a quote, as in Wobble(x=1), which would end a plain one.
    auto asset = Asset(R"json({"type": "InputActionAsset", "maps": [{"name": "M",
        "actions": [{"name": "A", "type": "Sometimes", "processors": "Wobble(x=1)"}, {"name": "B", "type": 7}],
        "bindings": [{"action": "A", "path": "<Joystick>/trigger"},
                     {"action": "A", "name": "up", "path": "<Keyboard>/w", "isPartOfComposite": true},
                     {"action": "Z", "path": "<Keyboard>/w"},
                     {"action": "A", "path": "<Keyboard>/w", "processors": "Scale(factor"}]}]})json",
                       "bad_actions");
    // Bad entries cost a warning each but do not fail the load. Only text that is not JSON at all,
    // as in the last check, gives no asset.
    ASSERT_TRUE(asset);
    EXPECT_TRUE(log.Contains("bad_actions: key 'maps[0].actions[0].type'", LogLevel::Warning)) << log.Lines().size();
    EXPECT_TRUE(log.Contains(
        "bad_actions: key 'maps[0].actions[1].type': expected one of \"Value\" \"Button\" \"PassThrough\", got 7",
        LogLevel::Warning));
    // The number 7 names no type, so the action falls back to Value; writing the asset out then
    // gives that name and not the number.
    EXPECT_EQ(asset->FindAction("B")->type(), InputActionType::Value);
    EXPECT_EQ(asset->ToJson()["maps"][0]["actions"][1]["type"], "Value") << "written back by name, within bounds";
    EXPECT_TRUE(log.Contains("unknown processor 'Wobble'", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("unknown device layout 'Joystick'", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("a composite part must follow its composite", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("no action 'Z'", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("missing ')'", LogLevel::Warning));
    // What could be read is there; the bad binding of an unknown layout binds nothing.
    InputAction& a = *asset->FindAction("A");
    EXPECT_EQ(a.type(), InputActionType::Value);
    // Three of the four bindings name A and two of them are kept. The fourth names Z, which does
    // not exist, so it is not counted here.
    EXPECT_EQ(a.bindings().size(), 2u);
    EXPECT_FALSE(InputActionAsset::FromJson("[1, 2", "broken"));
}

}  // namespace
}  // namespace rw::test
