// The controls screen: rebinding a key (and a composite part by part),
// cancelling, resetting, the overrides surviving a restart through the
// preference store, gamepad glyphs per pad family, and the storage's faults.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "control/Inputs/ZEVO_InputManager.hpp"
#include "control/Inputs/ZEVO_RebindSaveLoad.hpp"
#include "control/Rebind/ZEVO_GamepadIcons.hpp"
#include "control/Rebind/ZEVO_UI_RebindScreen.hpp"
#include "control/shared/QHX_InputActionsSource.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UISystem.hpp"
#include "tests/control/ControlFixture.hpp"
#include "vehicle/Settings/ZEVO_InputActions.hpp"

using control_test::ControlTest;

namespace {
// These are the ids of single bindings, not of actions. Overrides are looked up and stored under
// them, so they must match the ids in the action assets; a composite's parts each have their own.
constexpr const char* kThrottleKeys = "c94f327b-9321-5f8d-95e4-ee41433e2cd2";  // <Keyboard>/w
constexpr const char* kSteerLeft = "35941b35-b045-5b7b-a241-46fc8536f669";     // AD composite, negative
constexpr const char* kSteerRight = "0b70f3d1-ec79-57c4-89e3-1de7c2b6b59c";    // AD composite, positive
constexpr const char* kInteract = "a4529dbd-b9d3-5f33-b898-1964155db114";      // on foot, <Keyboard>/enter
}  // namespace

// Fixture that opens the controls screen over the vehicle and on-foot action assets. Rebindings
// write overrides into the live assets, so the instances that hold them are dropped again in
// TearDown.
class Rebinding : public ControlTest {
protected:
    ZEVO_UI_RebindScreen* screen = nullptr;
    void SetUp() override {
        ControlTest::SetUp();
        QHX_InputActionsSource::ResetInstance();
        rw::EventSystem::Reset();
        Hub();
        Keyboard();
        screen = ZEVO_UI_RebindScreen::Open();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use screen
        // without checking it.
        ASSERT_NE(screen, nullptr);
        Frames(1);
    }
    void TearDown() override {
        rw::EventSystem::Reset();
        ControlTest::TearDown();
        QHX_InputActionsSource::ResetInstance();
    }
    // Both assets are fetched anew at each call instead of being kept, because ResetInstance would
    // leave a stored reference pointing at the old one.
    static rw::InputActionAsset& Vehicle() { return *ZEVO_InputActions::Instance()->inputActions; }
    static rw::InputActionAsset& OnFoot() { return *QHX_InputActionsSource::Instance()->inputActions; }
    // An empty string stands for a binding without an override and also for an id the asset
    // doesn't know.
    static std::string OverrideOf(rw::InputActionAsset& a, const char* id) {
        const rw::InputBinding* b = a.FindBinding(id);
        return b && b->overridePath ? *b->overridePath : std::string();
    }
    // Press and release each get a frame of their own; set within one frame, the press would be
    // gone before the input is read.
    void Tap(const char* key) {
        Set(Keyboard(), key, 1);
        Frames(1);
        Set(Keyboard(), key, 0);
        Frames(1);
    }
    rw::SceneObject* Obj(const std::string& path) const {
        rw::Transform* t = screen->transform().Find(path);
        return t ? &t->object() : nullptr;
    }
    // Gives a readable placeholder when the prompt is missing, so the comparison fails with a
    // clear text instead of following a null pointer.
    std::string PromptText() const {
        rw::SceneObject* o = Obj("RebindCanvas/RebindOverlay/Prompt/Text");
        return o ? o->GetComponent<rw::Text>()->text : "<no prompt>";
    }
};

TEST_F(Rebinding, EveryActionOfBothAssetsHasARowAndAClickStartsARebinding) {
    int actions = 0;
    for (auto* asset : {&Vehicle(), &OnFoot()})
        for (const auto& m : asset->actionMaps()) actions += static_cast<int>(m->actions().size());
    EXPECT_EQ(static_cast<int>(screen->rows().size()) > actions, true) << "keyboard and pad cells";
    EXPECT_GE(screen->pageCount(), 2);
    // The flag picks the cell: false for the keyboard, true for the pad. An action bound on just
    // one of them needs one cell, so either is accepted.
    for (auto* asset : {&Vehicle(), &OnFoot()})
        for (const auto& m : asset->actionMaps())
            for (const auto& a : m->actions())
                EXPECT_TRUE(screen->CellFor(a->FullName(), false) || screen->CellFor(a->FullName(), true))
                    << a->FullName();

    ZEVO_UI_RebindInput* throttle = screen->CellFor("Vehicle/Throttle", false);
    ASSERT_NE(throttle, nullptr);
    EXPECT_EQ(throttle->m_BindingText.Get()->text, "W");
    // Clicking the cell with the mouse starts listening.
    rw::UISystem::UpdateLayouts();
    const glm::vec2 at = throttle->GetComponent<rw::RectTransform>()->screenRect().center();
    rw::EventSystem::PointerDown(rw::EventSystem::kMouse, at);
    rw::EventSystem::PointerUp(rw::EventSystem::kMouse, at);
    ASSERT_NE(throttle->ongoingRebind(), nullptr);
    EXPECT_FALSE(Vehicle().FindAction("Vehicle/Throttle")->enabled()) << "the action is off while it is rebound";
    EXPECT_EQ(PromptText(), "Waiting for Axis input...");
    Tap("k");
    EXPECT_EQ(throttle->ongoingRebind(), nullptr);
    EXPECT_EQ(OverrideOf(Vehicle(), kThrottleKeys), "<Keyboard>/k");
    EXPECT_EQ(throttle->m_BindingText.Get()->text, "K");
    EXPECT_TRUE(Vehicle().FindAction("Vehicle/Throttle")->enabled());
    // The key stays down, so the throttle value read after two frames comes from the new binding
    // and not from a leftover.
    Set(Keyboard(), "k", 1);
    Frames(2);
    EXPECT_FLOAT_EQ(Hub()->inputs->throttleInput, 1.0f) << "the hub drives with the new key at once";
}

TEST_F(Rebinding, ACompositeAsksForEachPartInTurnAndEscapeStopsTheChain) {
    ZEVO_UI_RebindInput* steer = screen->CellFor("Vehicle/Steering", false);
    ASSERT_NE(steer, nullptr);
    // Starting on the composite leads through its parts: finishing one opens the next, and each
    // part is stored when it is finished. That is why j stays bound to the left although the right
    // is cancelled.
    steer->StartInteractiveRebind();
    EXPECT_EQ(PromptText(), "Binding 'negative'. Waiting for Axis input...");
    Tap("j");
    EXPECT_EQ(OverrideOf(Vehicle(), kSteerLeft), "<Keyboard>/j");
    ASSERT_NE(steer->ongoingRebind(), nullptr) << "the next part is asked for";
    EXPECT_EQ(PromptText(), "Binding 'positive'. Waiting for Axis input...");
    Tap("escape");
    EXPECT_EQ(steer->ongoingRebind(), nullptr);
    EXPECT_EQ(OverrideOf(Vehicle(), kSteerRight), "") << "cancelled at that part";
    EXPECT_TRUE(Vehicle().FindAction("Vehicle/Steering")->enabled());

    // Resetting the composite clears its parts and leaves other overrides alone.
    Vehicle()
        .FindAction("Vehicle/Throttle")
        ->ApplyBindingOverride(Vehicle().FindAction("Vehicle/Throttle")->FindBindingIndex(kThrottleKeys),
                               "<Keyboard>/i");
    steer->ResetToDefault();
    EXPECT_EQ(OverrideOf(Vehicle(), kSteerLeft), "");
    EXPECT_EQ(OverrideOf(Vehicle(), kThrottleKeys), "<Keyboard>/i");
    rw::InputAction* steering = Vehicle().FindAction("Vehicle/Steering");
    EXPECT_EQ(steer->m_BindingText.Get()->text,
              steering->GetBindingDisplayString(steering->FindBindingIndex(steer->m_BindingId)));
}

TEST_F(Rebinding, OverridesOfBothAssetsSurviveARestartAndResetAllClearsThem) {
    screen->CellFor("Vehicle/Throttle", false)->StartInteractiveRebind();
    Tap("k");
    ZEVO_UI_RebindInput* interact = screen->CellFor("Character/Interact", false);
    ASSERT_NE(interact, nullptr);
    interact->StartInteractiveRebind();
    Tap("f");
    EXPECT_EQ(OverrideOf(OnFoot(), kInteract), "<Keyboard>/f");
    // Closing the screen is what writes the overrides to the preferences; until then they exist
    // just in the assets.
    ZEVO_UI_RebindScreen::Close();  // stores them
    EXPECT_FALSE(ZEVO_UI_RebindScreen::IsOpen());

    // A restart: the preference file is read again and the assets load without overrides.
    rw::Prefs::Reload();
    // Stands in for freshly loaded assets. Without it the checks would pass on the overrides still
    // in place from the rebinding above.
    Vehicle().RemoveAllBindingOverrides();
    OnFoot().RemoveAllBindingOverrides();
    ZEVO_RebindSaveLoad::Load();
    EXPECT_EQ(OverrideOf(Vehicle(), kThrottleKeys), "<Keyboard>/k");
    EXPECT_EQ(OverrideOf(OnFoot(), kInteract), "<Keyboard>/f");

    ZEVO_UI_RebindScreen::Open();
    // One reset component on the panel serves the whole screen, so this single click must clear
    // both assets.
    Obj("RebindCanvas/Panel")->GetComponent<ZEVO_UI_RebindInputReset>()->OnClick();
    EXPECT_EQ(OverrideOf(Vehicle(), kThrottleKeys), "");
    EXPECT_EQ(OverrideOf(OnFoot(), kInteract), "");
}

TEST_F(Rebinding, CancellingKeepsTheBindingAndDisablingARowMidRebindGivesTheActionBack) {
    ZEVO_UI_RebindInput* throttle = screen->CellFor("Vehicle/Throttle", false);
    int stops = 0;
    // Counts how often a rebinding ends. A cancelled one ends too, so both the escape key and the
    // disabled row raise it.
    throttle->m_RebindStopEvent.Subscribe([&](ZEVO_UI_RebindInput*, rw::RebindingOperation*) { ++stops; });
    throttle->StartInteractiveRebind();
    Tap("escape");
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(OverrideOf(Vehicle(), kThrottleKeys), "");
    EXPECT_EQ(throttle->m_BindingText.Get()->text, "W");

    throttle->StartInteractiveRebind();
    rw::InputAction* action = Vehicle().FindAction("Vehicle/Throttle");
    ASSERT_FALSE(action->enabled());
    // Disabling the cell has to cancel the running operation, switch the action back on and hide
    // the overlay. Otherwise the throttle would stay dead after the screen is gone.
    throttle->object().SetActive(false);  // e.g. the screen closes
    EXPECT_EQ(stops, 2) << "cancelled first";
    EXPECT_TRUE(action->enabled()) << "so the action is on again";
    EXPECT_EQ(throttle->ongoingRebind(), nullptr);
    EXPECT_FALSE(Obj("RebindCanvas/RebindOverlay")->activeSelf());
    // A rebinding that was still listening would take this key and store it as an override.
    Tap("k");
    EXPECT_EQ(OverrideOf(Vehicle(), kThrottleKeys), "") << "the disposed rebinding takes nothing";
}

TEST_F(Rebinding, GlyphsFollowThePadFamilyAndKeysStayText) {
    ZEVO_UI_RebindInput* handbrake = screen->CellFor("Vehicle/Handbrake", true);  // <Gamepad>/buttonSouth
    ASSERT_NE(handbrake, nullptr);
    // The icon is a sibling of the text under the same parent. It is looked up at each call, after
    // the display has been updated.
    auto icon = [&] {
        return handbrake->m_BindingText.Get()
            ->transform()
            .parent()
            ->Find("ActionBindingIcon")
            ->object()
            .GetComponent<rw::Image>();
    };
    // Each case is a device layout and the sprite expected for the south button. The family comes
    // from the layout: the DualSense gets its own set and the others fall back to the Xbox one.
    struct Case {
        const char* layout;
        const char* sprite;
    } cases[] = {{"DualSenseGamepadHID", "Glyph/PS/buttonSouth"},
                 {"DualShock4GamepadHID", "Glyph/Xbox/buttonSouth"},  // a Gamepad, not a DualSense
                 {"XInputController", "Glyph/Xbox/buttonSouth"}};
    for (const Case& c : cases) {
        // Iterates over a copy, because removing a device changes the list being walked. Other
        // pads have to go first so that the new one alone decides the glyph.
        for (rw::InputDevice* d : std::vector<rw::InputDevice*>(rw::Input::devices()))
            if (d->IsA("Gamepad")) rw::Input::RemoveDevice(d);
        ASSERT_NE(rw::Input::AddDevice(c.layout, c.layout), nullptr) << c.layout;
        Frames(1);
        handbrake->UpdateBindingDisplay();
        EXPECT_TRUE(icon()->object().activeSelf()) << c.layout;
        EXPECT_EQ(icon()->sprite, c.sprite) << c.layout;
        // Glyph and text exclude each other: when a sprite is found the text object is switched
        // off.
        EXPECT_FALSE(handbrake->m_BindingText.Get()->object().activeSelf()) << c.layout;
        EXPECT_NE(rw::UISprites::Find(c.sprite), nullptr);
    }
    EXPECT_EQ(ZEVO_GamepadIcons::LabelOf("Glyph/Xbox/buttonSouth"), "A");
    EXPECT_EQ(ZEVO_GamepadIcons::LabelOf("Glyph/PS/leftShoulder"), "L1");

    ZEVO_UI_RebindInput* keys = screen->CellFor("Vehicle/Handbrake", false);
    EXPECT_TRUE(keys->m_BindingText.Get()->object().activeSelf());
    EXPECT_EQ(keys->m_BindingText.Get()->text, "Space");
    EXPECT_FALSE(keys->m_BindingText.Get()->transform().parent()->Find("ActionBindingIcon")->object().activeSelf());

    // The control path becomes part of the sprite name: "dpad/up" turns into dpadUp, and the
    // trigger's button form shares the trigger's glyph. A path without a glyph, such as a single
    // stick axis, gives an empty name.
    const auto xbox = ZEVO_GamepadIcons::GamepadIcons::Procedural("Xbox");
    EXPECT_EQ(xbox.GetSprite("dpad/up"), "Glyph/Xbox/dpadUp");
    EXPECT_EQ(xbox.GetSprite("rightTriggerButton"), "Glyph/Xbox/rightTrigger");
    EXPECT_EQ(xbox.GetSprite("leftStick/x"), "");
}

TEST_F(Rebinding, ABadStoredValueKeepsTheCurrentOverridesAndUnknownIdsAreSkipped) {
    rw::InputAction* throttle = Vehicle().FindAction("Vehicle/Throttle");
    throttle->ApplyBindingOverride(throttle->FindBindingIndex(kThrottleKeys), "<Keyboard>/i");
    // Four ways to be bad: not JSON, bindings that are no list, a path that is a number, and a
    // text that is no control path. The last two carry real ids, so a load that applied entries
    // before checking them would show up in the overrides.
    for (const char* bad : {"{not json", R"({"bindings": 3})",
                            R"({"bindings": [{"id": "c94f327b-9321-5f8d-95e4-ee41433e2cd2", "path": 7}]})",
                            R"({"bindings": [{"id": "a4529dbd-b9d3-5f33-b898-1964155db114", "path": "no path"}]})"}) {
        rw::Prefs::SetString("rebinds", bad);
        ZEVO_RebindSaveLoad::Load();
        EXPECT_EQ(OverrideOf(Vehicle(), kThrottleKeys), "<Keyboard>/i") << bad;
        EXPECT_EQ(OverrideOf(OnFoot(), kInteract), "") << bad;
        // The rejected value is removed from the preferences, so the next start doesn't meet it
        // again.
        EXPECT_FALSE(rw::Prefs::HasKey("rebinds")) << "set aside: " << bad;
    }
    rw::LogCapture log;
    rw::Prefs::SetString(
        "rebinds",
        std::string(R"({"bindings": [{"action": "Vehicle/Gone", "id": "no-such-id", "path": "<Keyboard>/z"},)") +
            R"({"action": "Character/Interact", "id": ")" + kInteract + R"(", "path": "<Keyboard>/g"}]})");
    ZEVO_RebindSaveLoad::Load();
    EXPECT_EQ(OverrideOf(OnFoot(), kInteract), "<Keyboard>/g");
    EXPECT_EQ(OverrideOf(Vehicle(), kThrottleKeys), "") << "a sound value replaces the overrides";
    EXPECT_TRUE(log.Contains("no-such-id", rw::LogLevel::Warning));
}

// Uses no fixture, because the point is a program without the vehicle's actions. It builds its own
// data and asset folders and has to put the shared state back itself.
TEST(RebindStorage, WithoutTheVehicleActionAssetSaveAndLoadWarnAndSkip) {
    rw::Log::SetQuiet(true);
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("roadwend_rebind_noasset_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "assets");
    rw::DataDir::Set(dir);
    rw::Prefs::ResetForTests();
    rw::Assets::Clear();
    rw::Assets::SetRoot(dir / "assets");
    // The cached instance must go after the asset root has moved to the empty folder, so that the
    // next lookup finds nothing there.
    ZEVO_InputActions::ResetInstance();
    rw::Prefs::SetString("rebinds", R"({"bindings": []})");
    {
        rw::LogCapture log;
        ZEVO_RebindSaveLoad::Save();
        ZEVO_RebindSaveLoad::Load();
        // One warning from Save and one from Load.
        EXPECT_EQ(log.Count("ZEVO_InputActions.Instance is null"), 2);
    }
    // The stored value survives both calls: Save doesn't replace it with an empty set, and Load
    // doesn't set it aside as it would a bad one.
    EXPECT_EQ(rw::Prefs::GetString("rebinds"), R"({"bindings": []})") << "nothing written";
    rw::Assets::Clear();
    // Points the assets back at the real folder and drops the instance again, so later tests in
    // this process find the vehicle actions.
    rw::Assets::SetRoot(ROADWEND_ASSET_DIR);
    ZEVO_InputActions::ResetInstance();
    rw::Log::SetQuiet(false);
    std::filesystem::remove_all(dir);
}
