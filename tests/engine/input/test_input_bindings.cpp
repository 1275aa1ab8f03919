// Binding overrides (saved, loaded, rejected), interactive rebinding, display
// strings and the bound-controls-changed notification.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <stdlib.h>

#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/input/Rebinding.hpp"
#include "tests/engine/input/InputTestSupport.hpp"

namespace rw::test {
namespace {

// Throttle (key w, trigger), a WASD movement composite and a button.
const char* kDriveAsset = R"({"type": "InputActionAsset", "maps": [
  {"name": "Vehicle",
   "actions": [{"name": "Throttle", "type": "Value", "expectedControlType": "Axis"},
               {"name": "Horn", "type": "Button", "expectedControlType": "Button"}],
   "bindings": [{"action": "Throttle", "id": "thr-kb", "path": "<Keyboard>/w"},
                {"action": "Throttle", "id": "thr-pad", "path": "<Gamepad>/rightTrigger"},
                {"action": "Horn", "id": "horn-kb", "path": "<Keyboard>/h"},
                {"action": "Horn", "id": "horn-pad", "path": "<Gamepad>/buttonNorth"}]},
  {"name": "Character",
   "actions": [{"name": "Movement", "type": "Value", "expectedControlType": "Vector2"}],
   "bindings": [{"action": "Movement", "id": "wasd", "name": "WASD", "path": "2DVector", "isComposite": true},
                {"action": "Movement", "id": "wasd-up", "name": "up", "path": "<Keyboard>/w", "isPartOfComposite": true},
                {"action": "Movement", "id": "wasd-down", "name": "down", "path": "<Keyboard>/s", "isPartOfComposite": true},
                {"action": "Movement", "id": "wasd-left", "name": "left", "path": "<Keyboard>/a", "isPartOfComposite": true},
                {"action": "Movement", "id": "wasd-right", "name": "right", "path": "<Keyboard>/d", "isPartOfComposite": true},
                {"action": "Movement", "id": "stick", "path": "<Gamepad>/leftStick"}]}]})";

// Fixture that builds a new asset from kDriveAsset for each test. The binding indexes used below
// follow the order in that JSON: Throttle and Horn have the key at 0 and the pad at 1, while
// Movement has the composite head at 0, its parts up, down, left and right at 1 to 4, and the
// stick at 5. Reordering the JSON changes what these tests address.
class BindingTest : public InputTest {
protected:
    // Connects a keyboard but no pad, so gamepad bindings have no device until a test adds one.
    // The asset is enabled as a whole, and one frame runs before the test body begins.
    void SetUp() override {
        InputTest::SetUp();
        asset = Asset(kDriveAsset, "drive_actions");
        throttle = asset->FindAction("Vehicle/Throttle");
        horn = asset->FindAction("Vehicle/Horn");
        movement = asset->FindAction("Character/Movement");
        kb = Input::AddDevice("Keyboard");
        asset->Enable();
        Frame();
    }
    // Gives the press and the release a frame each, so the actions see the key go down and then
    // up. The key must be one the Keyboard layout knows, written without the device part.
    void Tap(const char* key) {
        kb->SetControl(key, 1);
        Frame();
        kb->SetControl(key, 0);
        Frame();
    }
    // The three action pointers below are looked up in this asset, so it is held for as long as
    // they are used.
    std::shared_ptr<InputActionAsset> asset;
    InputAction* throttle = nullptr;
    InputAction* horn = nullptr;
    InputAction* movement = nullptr;
    InputDevice* kb = nullptr;
};

// Follows two kinds of override, a replaced path and a replaced processor list, through save, load
// into a second asset and save again.
TEST_F(BindingTest, OverridesAreSavedAloneAndLoadedIntoAFreshAsset) {
    throttle->ApplyBindingOverride(0, "<Keyboard>/k");
    // The key w stays down for the rest of the test. With no pad connected, a reading of 0 shows
    // that the authored key has been cut off.
    kb->SetControl("w", 1);
    Frame();
    EXPECT_FLOAT_EQ(throttle->ReadValue<float>(), 0.0f);  // w no longer drives it
    kb->SetControl("k", 1);
    Frame();
    EXPECT_FLOAT_EQ(throttle->ReadValue<float>(), 1.0f);
    // Just the processors are set here. The path stays unset, is saved as an empty string, and on
    // loading must not replace the authored path, which is why the fresh asset still reports
    // <Gamepad>/buttonNorth.
    InputBindingOverride o;
    o.processors = "Scale(factor=0.5)";
    horn->ApplyBindingOverride(1, o);

    const std::string text = asset->SaveBindingOverridesAsJson();
    const auto j = nlohmann::json::parse(text);
    // Six of the asset's ten bindings belong to Movement and two more are untouched, so two
    // records remain. They come in asset order, Throttle before Horn, and the indexes below rely
    // on that.
    ASSERT_EQ(j["bindings"].size(), 2u);  // only overridden bindings
    EXPECT_EQ(
        j["bindings"][0],
        nlohmann::json::parse(
            R"({"action": "Vehicle/Throttle", "id": "thr-kb", "path": "<Keyboard>/k", "interactions": "", "processors": ""})"));
    EXPECT_EQ(j["bindings"][1]["id"], "horn-pad");
    EXPECT_EQ(j["bindings"][1]["path"], "");
    EXPECT_EQ(j["bindings"][1]["processors"], "Scale(factor=0.5)");

    // The second asset comes from the same JSON and so has the same binding ids, which is what
    // lets the saved records find their bindings.
    auto fresh = Asset(kDriveAsset, "drive_actions");
    ASSERT_TRUE(fresh->LoadBindingOverridesFromJson(text));
    EXPECT_EQ(fresh->FindAction("Vehicle/Throttle")->bindings()[0].effectivePath(), "<Keyboard>/k");
    EXPECT_EQ(fresh->FindAction("Vehicle/Horn")->bindings()[1].effectivePath(), "<Gamepad>/buttonNorth");
    EXPECT_EQ(fresh->FindAction("Vehicle/Horn")->bindings()[1].effectiveProcessors(), "Scale(factor=0.5)");
    // Equal text after a reload means that nothing was lost and that the order of records and keys
    // is stable.
    EXPECT_EQ(fresh->SaveBindingOverridesAsJson(), text);

    asset->RemoveAllBindingOverrides();
    EXPECT_EQ(asset->SaveBindingOverridesAsJson(), R"({"bindings":[]})");
}

// Loading is all or nothing: a text with one bad record must neither apply its good records nor
// remove the overrides that were there before.
TEST_F(BindingTest, BrokenOverrideTextIsRejectedWhole) {
    // This override is the state to be preserved. Without it, a load that wrongly cleared
    // everything before failing would go unnoticed.
    throttle->ApplyBindingOverride(0, "<Keyboard>/k");
    const std::string before = asset->SaveBindingOverridesAsJson();
    // The first four texts fail on the shape of the document: empty, cut off, an object where the
    // list belongs, and no bindings key. The last four fail on their second record: a number as
    // path, no id, a path without a device layout, and an unknown processor.
    const char* broken[] = {
        "",
        "{\"bindings\": [",
        R"({"bindings": {"id": "thr-kb"}})",
        R"({"overrides": []})",
        // the first record is fine, the second is not: the first must not be applied either
        R"({"bindings": [{"id": "horn-kb", "path": "<Keyboard>/j"}, {"id": "thr-pad", "path": 5}]})",
        R"({"bindings": [{"id": "horn-kb", "path": "<Keyboard>/j"}, {"path": "<Keyboard>/u"}]})",
        R"({"bindings": [{"id": "horn-kb", "path": "<Keyboard>/j"}, {"id": "thr-pad", "path": "rightTrigger"}]})",
        R"({"bindings": [{"id": "horn-kb", "path": "<Keyboard>/j"}, {"id": "thr-pad", "processors": "Wobble"}]})",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        // Created anew for each text, so a message logged for an earlier one cannot satisfy the
        // checks here.
        LogCapture log;
        EXPECT_FALSE(asset->LoadBindingOverridesFromJson(text));
        EXPECT_TRUE(log.Contains("Input binding overrides for 'drive_actions'", LogLevel::Error));
        EXPECT_TRUE(log.Contains("nothing was changed", LogLevel::Error));
        // One comparison covers both halves of the rule: a horn-kb record would show up as an
        // addition, a lost thr-kb record as a gap.
        EXPECT_EQ(asset->SaveBindingOverridesAsJson(), before);
    }
}

// Runs stored texts through the preference file on disk. An unusable value must be removed from
// the store, with the whole file copied first and the other keys left alone.
TEST_F(BindingTest, OverridesInThePreferenceStoreThatCannotBeUsedAreKeptAsideAndDropped) {
    // mkdtemp replaces the trailing X characters in the buffer itself, so the template has to be a
    // writable string, and dir may be taken from it only after the call.
    std::string tmpl = (std::filesystem::temp_directory_path() / "rw-binds-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const std::filesystem::path dir = tmpl;
    // Has to come before the first Prefs::Reload, which is expected to read the prefs.json written
    // into this directory.
    DataDir::Set(dir);
    struct Case {
        const char* rebinds;  // the stored value, as JSON
        bool usable;
        const char* error;
    };
    // A usable value is a JSON string whose content is itself JSON, hence the two levels of
    // quoting. The third entry, for example, is a valid string in the file but decodes to
    // {"bindings": [ and fails at the second parse.
    const Case cases[] = {
        {R"("{\"bindings\": [{\"id\": null, \"path\": \"<Keyboard>/j\"}]}")", false,
         "key 'id': expected the binding's id"},
        {R"("{\"bindings\": [{\"id\": \"horn-kb\", \"path\": 7}]}")", false, "key 'path': expected a string, got 7"},
        {R"("{\"bindings\": [")", false, "the text is not valid JSON"},
        {"null", false, "the text is not valid JSON"},
        {R"({"bindings": []})", false, "the text is not valid JSON"},  // an object, not the text of one
        // Null fields other than the id read as empty: no override of that part.
        {R"("{\"bindings\": [{\"id\": \"horn-kb\", \"path\": \"<Keyboard>/j\", \"processors\": null, \"action\": null}]}")",
         true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rebinds);
        // Clears what an earlier case may have applied, so that the empty list expected after a
        // failed load is down to this case alone.
        asset->RemoveAllBindingOverrides();
        // The laps key stands beside the tested value to show that dropping one key leaves its
        // neighbours readable.
        const std::string file = std::string(R"({"laps": 3, "rebinds": )") + c.rebinds + "}";
        { std::ofstream(dir / "prefs.json") << file; }
        // The braces around the stream above close it, which writes the text out before it is read
        // back here.
        Prefs::Reload();
        LogCapture log;
        EXPECT_EQ(asset->LoadBindingOverridesFromPrefs("rebinds"), c.usable);
        EXPECT_EQ(Prefs::GetInt("laps"), 3) << "the rest of the store stays";
        // Collects the copies by the start of their file name, since the part after the prefix is
        // not fixed by this test.
        std::vector<std::filesystem::path> copies;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().rfind("prefs.json.unreadable-", 0) == 0) copies.push_back(e.path());
        // A usable text must leave no copy behind. Its null processors must count as no override,
        // not as an override with an empty list.
        if (c.usable) {
            EXPECT_TRUE(copies.empty());
            EXPECT_EQ(horn->bindings()[0].effectivePath(), "<Keyboard>/j");
            EXPECT_FALSE(horn->bindings()[0].overrideProcessors);
            continue;
        }
        EXPECT_TRUE(log.Contains(c.error, LogLevel::Error));
        EXPECT_TRUE(log.Contains("cannot be used; kept a copy as", LogLevel::Warning));
        EXPECT_FALSE(Prefs::HasKey("rebinds")) << "the next start reads the authored bindings";
        EXPECT_EQ(asset->SaveBindingOverridesAsJson(), R"({"bindings":[]})");
        ASSERT_EQ(copies.size(), 1u);
        // The copy is compared with the complete file text, laps included, and not just with the
        // rejected value.
        std::ifstream in(copies[0]);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), file) << "nothing of the player's file is lost";
        // Each case expects exactly one copy, so this one must be gone before the next case scans
        // the directory.
        std::filesystem::remove(copies[0]);
    }
    // A key that was never stored counts as success: there is nothing to load and nothing to
    // reject.
    EXPECT_TRUE(asset->LoadBindingOverridesFromPrefs("nothing-stored"));
    // The preference store and the data directory are shared by the whole process, so both are put
    // back before the directory they point to is deleted.
    Prefs::ResetForTests();
    DataDir::Set({});
    std::filesystem::remove_all(dir);
}

// An id that matches no binding is no reason to reject the text, unlike the malformed records
// above: the load succeeds and the record after it is still applied.
TEST_F(BindingTest, UnknownIdsAreSkippedWithAWarning) {
    // This override is not mentioned in the loaded text. It is there to show that a load by
    // default replaces the existing overrides instead of merging with them.
    throttle->ApplyBindingOverride(1, "<Gamepad>/leftTrigger");
    Recorder rec(*horn);
    LogCapture log;
    ASSERT_TRUE(asset->LoadBindingOverridesFromJson(
        R"({"bindings": [{"action": "Vehicle/Gone", "id": "no-such-id", "path": "<Keyboard>/x"},
                         {"action": "Vehicle/Horn", "id": "horn-kb", "path": "<Keyboard>/j"}]})"));
    EXPECT_TRUE(log.Contains("no binding with id 'no-such-id' (action 'Vehicle/Gone'); skipped", LogLevel::Warning));
    EXPECT_EQ(horn->bindings()[0].effectivePath(), "<Keyboard>/j");
    EXPECT_FALSE(throttle->bindings()[1].hasOverrides());  // existing overrides were removed first
    // Both keys are tapped and a single performed is expected: j counts through the override and
    // h, the authored key, no longer does.
    Tap("j");
    Tap("h");
    EXPECT_EQ(rec.performed, 1);

    throttle->ApplyBindingOverride(1, "<Gamepad>/leftTrigger");
    // With removeExisting set to false the list is laid over the present overrides, so an empty
    // one changes nothing.
    ASSERT_TRUE(asset->LoadBindingOverridesFromJson(R"({"bindings": []})", /*removeExisting=*/false));
    EXPECT_TRUE(throttle->bindings()[1].hasOverrides());
}

// Takes a rebinding from start to finish: unsuitable input is ignored, the first suitable control
// is stored as the override, and later input has no effect.
TEST_F(BindingTest, RebindingCompletesWithThePressedControl) {
    int completed = 0, cancels = 0;
    // The action is off while its new key is awaited, and the completion handler turns it on
    // again. The value read further down depends on that Enable.
    throttle->Disable();
    auto op = throttle->PerformInteractiveRebinding(0);
    EXPECT_EQ(op->expectedControlType(), "Axis");
    // Handlers are attached before Start, the last call in the chain. By the time this one runs,
    // the selected control can already be read from the operation.
    op->OnComplete([&](RebindingOperation& o) {
          ++completed;
          EXPECT_EQ(o.selectedControl(), "<Keyboard>/k");
          throttle->Enable();
      })
        .OnCancel([&](RebindingOperation&) { ++cancels; })
        .Start();
    Input::AddDevice("Mouse")->SetVector2("delta", {50, 20});  // mouse motion is never taken
    Frame();
    EXPECT_FALSE(op->completed());
    kb->SetControl("k", 1);
    Frame();
    EXPECT_TRUE(op->completed());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(throttle->bindings()[0].effectivePath(), "<Keyboard>/k");
    // Releasing k and pressing it anew makes the value of 1 come from the finished binding, not
    // from the press that answered the request.
    kb->SetControl("k", 0);
    Frame();
    kb->SetControl("k", 1);
    Frame();
    EXPECT_FLOAT_EQ(throttle->ReadValue<float>(), 1.0f);
    kb->SetControl("k", 0);
    kb->SetControl("l", 1);  // finished operations take nothing more
    Frame();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(throttle->bindings()[0].effectivePath(), "<Keyboard>/k");
}

// Escape is taken as a cancel and not as the new key, although it is a button like any other. The
// binding keeps its authored path, and the j press afterwards shows that a canceled operation no
// longer listens.
TEST_F(BindingTest, EscapeCancelsARebinding) {
    int completed = 0, cancels = 0;
    auto op = horn->PerformInteractiveRebinding(0);
    op->OnComplete([&](RebindingOperation&) { ++completed; })
        .OnCancel([&](RebindingOperation& o) {
            ++cancels;
            EXPECT_TRUE(o.canceled());
        })
        .Start();
    kb->SetControl("escape", 1);
    Frame();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(horn->bindings()[0].hasOverrides());
    kb->SetControl("j", 1);
    Frame();
    EXPECT_FALSE(horn->bindings()[0].hasOverrides());
}

// What a rebinding accepts, and how it writes it down, depends on the control type the action
// expects: the same stick answers as a whole for Vector2 and as a direction for Button.
TEST_F(BindingTest, RebindingTakesOnlyTheExpectedControlType) {
    InputDevice* pad = Input::AddDevice("DualSenseGamepadHID");
    // Index 5 is the plain stick binding after the composite head and its four parts, so the
    // expected type is that of the action, Vector2.
    auto stickOp = movement->PerformInteractiveRebinding(5);
    EXPECT_EQ(stickOp->expectedControlType(), "Vector2");
    stickOp->Start();
    kb->SetControl("k", 1);  // a key is no two-axis control
    pad->SetControl("buttonSouth", 1);
    Frame();
    EXPECT_FALSE(stickOp->completed());
    // One axis is enough to select the stick: the movement arrives on rightStick/x, but the parent
    // control is stored because a Vector2 is wanted.
    pad->SetControl("rightStick/x", 0.9f);
    Frame();
    ASSERT_TRUE(stickOp->completed());
    EXPECT_EQ(stickOp->selectedControl(), "<Gamepad>/rightStick");  // any pad, not only this DualSense

    auto buttonOp = horn->PerformInteractiveRebinding(1);
    buttonOp->Start();
    // buttonSouth and rightStick/x are still held from the steps above, yet neither is chosen.
    // Controls already pressed when an operation starts do not answer it.
    pad->SetControl("leftStick/x", -0.8f);  // a stick pushed left answers a button request with its direction
    Frame();
    ASSERT_TRUE(buttonOp->completed());
    EXPECT_EQ(buttonOp->selectedControl(), "<Gamepad>/leftStick/left");

    auto ownOp = horn->PerformInteractiveRebinding(1);
    ownOp->Start();
    pad->SetControl("touchpadButton", 1);  // only DualSense-type pads have it
    Frame();
    EXPECT_EQ(ownOp->selectedControl(), "<DualSenseGamepadHID>/touchpadButton");  // the layouts that have it
}

// Rebinds a composite by chaining operations: each completion starts the request for the next
// part, and a cancel ends the chain while keeping the parts already done.
TEST_F(BindingTest, CompositePartsAreReboundOneAfterAnother) {
    std::vector<std::string> prompts;
    bool stoppedByCancel = false;
    // Held in a std::function because the lambda has to call itself by name. It refers to the
    // locals of the test by reference, so they must outlive the operations it starts.
    std::function<void(int)> rebind = [&](int index) {
        const InputBinding& part = movement->bindings()[static_cast<size_t>(index)];
        // This handle goes out of scope when the lambda returns, while the operation is still
        // waiting for a key. A started operation therefore does not depend on the caller keeping
        // it.
        auto op = movement->PerformInteractiveRebinding(index);
        prompts.push_back("Binding '" + part.name + "'. Waiting for " + op->expectedControlType() + " input...");
        // The index is copied because it is a parameter that is gone by the time the handler runs.
        op->OnComplete([&, index](RebindingOperation&) {
              // Walks from 1 to 2, 3 and 4. A negative result after the last part ends the
              // recursion.
              const int next = movement->NextCompositePart(index);
              if (next >= 0) rebind(next);
          })
            .OnCancel([&](RebindingOperation&) { stoppedByCancel = true; })
            .Start();
    };
    const int composite = movement->FindBindingIndex("wasd");
    ASSERT_EQ(composite, 0);
    rebind(movement->NextCompositePart(composite));
    // The keys are asked for in binding order, up, down, left, right, so i, k and j go to the
    // first three. The display string is ordered up, left, down, right, which puts J before K.
    for (const char* key : {"i", "k", "j"}) Tap(key);
    EXPECT_EQ(movement->GetBindingDisplayString(composite), "I/J/K/D");
    Tap("escape");  // stops the chain at the last part
    EXPECT_TRUE(stoppedByCancel);
    EXPECT_FALSE(movement->bindings()[4].hasOverrides());
    EXPECT_EQ(prompts,
              (std::vector<std::string>{
                  "Binding 'up'. Waiting for Button input...", "Binding 'down'. Waiting for Button input...",
                  "Binding 'left'. Waiting for Button input...", "Binding 'right'. Waiting for Button input..."}));
    // Up and left together give a diagonal of length 1, so each axis reads 1/√2, about 0.7071,
    // with left negative.
    kb->SetControl("i", 1);
    kb->SetControl("j", 1);
    Frame();
    EXPECT_NEAR(movement->ReadValue<glm::vec2>().x, -0.7071f, 1e-3f);
    EXPECT_NEAR(movement->ReadValue<glm::vec2>().y, 0.7071f, 1e-3f);
}

// A composite head has no control of its own to replace. Start refuses it and calls the cancel
// handler at once, without a frame in between, so the handler has to be attached first.
TEST_F(BindingTest, RebindingACompositeHeadIsRefused) {
    LogCapture log;
    int cancels = 0;
    auto op = movement->PerformInteractiveRebinding(0);
    op->OnCancel([&](RebindingOperation&) { ++cancels; }).Start();
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(log.Contains("rebind the parts of a composite one by one", LogLevel::Error));
}

// The display string depends on the binding, the options and the connected pad. The two out
// parameters report the device layout and the control for callers that draw glyphs.
TEST_F(BindingTest, DisplayStringsAndDeviceLayouts) {
    std::string layout, control;
    EXPECT_EQ(throttle->GetBindingDisplayString(0, DisplayDefault, &layout, &control), "W");
    EXPECT_EQ(layout, "Keyboard");
    EXPECT_EQ(control, "w");
    EXPECT_EQ(throttle->GetBindingDisplayString(0, DisplayDontOmitDevice), "W [Keyboard]");
    // A composite spans several controls, so the layout is reset to empty and does not keep the
    // Keyboard left over from the call above.
    EXPECT_EQ(movement->GetBindingDisplayString(0, DisplayDefault, &layout, &control), "W/A/S/D");
    EXPECT_EQ(layout, "");
    // Without an index the bindings of the action are joined with a bar, and the composite counts
    // as one entry.
    EXPECT_EQ(movement->GetBindingDisplayString(), "W/A/S/D | Left Stick");

    // The names and the layout follow the pad that is plugged in, so a glyph
    // table can tell a DualSense from other pads.
    EXPECT_EQ(horn->GetBindingDisplayString(1, DisplayDefault, &layout, &control), "Button North");
    EXPECT_EQ(layout, "Gamepad");
    EXPECT_EQ(control, "buttonNorth");
    InputDevice* ds4 = Input::AddDevice("DualShock4GamepadHID");
    EXPECT_EQ(horn->GetBindingDisplayString(1, DisplayDefault, &layout), "Triangle");
    EXPECT_EQ(layout, "DualShock4GamepadHID");
    EXPECT_TRUE(InputLayouts::IsBasedOn(layout, "Gamepad"));
    EXPECT_FALSE(InputLayouts::IsBasedOn(layout, "DualSenseGamepadHID"));
    // The first pad is removed before the next is added, so there is no doubt which of them
    // supplies the name and the layout.
    Input::RemoveDevice(ds4);
    Input::AddDevice("DualSenseGamepadHID");
    EXPECT_EQ(horn->GetBindingDisplayString(1, DisplayDefault, &layout), "Triangle");
    EXPECT_EQ(layout, "DualSenseGamepadHID");
    // Here the layout is passed in by name, so no such pad needs to be connected.
    EXPECT_EQ(ControlPathDisplayString("<Gamepad>/buttonSouth", DisplayDefault, "XInputController"), "A");

    throttle->ApplyBindingOverride(0, "<Keyboard>/upArrow");
    EXPECT_EQ(throttle->GetBindingDisplayString(0), "Up Arrow");
    EXPECT_EQ(throttle->GetBindingDisplayString(0, DisplayIgnoreBindingOverrides), "W");
    // Throttle has two bindings. An index past the end gives an empty string, not an error.
    EXPECT_EQ(throttle->GetBindingDisplayString(7), "");
}

// Checks how many notifications are sent and at which level: a change to one binding names the
// action, while a load or a new device names the asset once, however many actions it touches.
TEST_F(BindingTest, BoundControlsChangedNotification) {
    std::vector<std::string> seen;
    ScopedSubscription sub(Input::onActionChange(), [&](const InputActionChangeInfo& info) {
        // Other kinds of action change arrive on the same event and are filtered out, so that
        // enabling or pressing something cannot disturb the expected list.
        if (info.change != InputActionChange::BoundControlsChanged) return;
        if (info.action) seen.push_back("action " + info.action->FullName());
        if (info.map) seen.push_back("map " + info.map->name());
        if (info.asset) seen.push_back("asset " + info.asset->assetName);
    });
    throttle->ApplyBindingOverride(0, "<Keyboard>/k");
    horn->RemoveBindingOverride(0);  // had none: no change
    throttle->RemoveBindingOverride(0);
    // No override is left at this point, but the load still reports the asset, unlike the removal
    // above that found nothing to remove.
    asset->LoadBindingOverridesFromJson(R"({"bindings": []})");
    Input::AddDevice("Gamepad");
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"action Vehicle/Throttle", "action Vehicle/Throttle",
                                              "asset drive_actions", "asset drive_actions"}));
}

}  // namespace
}  // namespace rw::test
