// The input subsystem in the engine loop, the game's two action assets, and
// SDL game controllers (through SDL's virtual joysticks, no hardware needed).
#include <set>

#include <SDL.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/InputSystem.hpp"
#include "tests/engine/input/InputTestSupport.hpp"

namespace {

// Records, in OnFrame, what the game would see.
class InputProbe : public rw::Component {
    RW_TYPE(InputProbe, rw::Component)
public:
    // Not owned. While it is null the probe writes no log and does not touch the action either.
    std::vector<std::string>* log = nullptr;
    rw::InputAction* action = nullptr;
    // Holds the frame number of each frame in which the R key counts as newly pressed, so its size
    // is the number of presses and not the time held.
    std::vector<uint64_t> rDownFrames;
    void OnFrame() override {
        // std::to_string gives six decimals, so the first three characters turn 1.000000 into 1.0.
        // Without an action the entry reads 0.0.
        if (log) log->push_back("OnFrame " + std::to_string(action ? action->ReadValue<float>() : 0.0f).substr(0, 3));
        if (rw::Input::GetKeyDown(rw::KeyCode::R)) rDownFrames.push_back(rw::Time::frameCount());
    }
};
RW_REGISTER(InputProbe, t) {}

}  // namespace

namespace rw::test {
namespace {

// Fixture with a headless engine that has the input system as its subsystem. Input comes from
// scripts or from devices the tests add themselves.
class EngineInputTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        Assets::Clear();
        engine = std::make_unique<Engine>(EngineConfig{.headless = true});
        // The engine takes ownership of the subsystem, so the plain pointer fetched below is valid
        // until the engine is reset.
        engine->AddSubsystem(std::make_unique<InputSystem>());
        input = engine->GetSubsystem<InputSystem>();
    }
    // Undoes SetUp in reverse: the engine goes first, while the state set up by the base class
    // still exists.
    void TearDown() override {
        engine.reset();  // the time scale goes with it
        InputTest::TearDown();
    }
    std::unique_ptr<Engine> engine;
    InputSystem* input = nullptr;
};

// Fixes the order within a frame: input is processed and the action callbacks run, and then
// components get OnFrame and read a value that already agrees with those callbacks.
TEST_F(EngineInputTest, CallbacksRunBeforeOnFrame) {
    auto asset = OneAction("Button", "Button", List({Binding("<Keyboard>/space")}));
    InputAction& a = *asset->FindAction("A");
    std::vector<std::string> log;
    a.performed.Subscribe([&](const InputActionCallbackContext&) { log.push_back("performed"); });
    a.canceled.Subscribe([&](const InputActionCallbackContext&) { log.push_back("canceled"); });
    a.Enable();
    auto* probe = SceneObject::Create("Probe")->AddComponent<InputProbe>();
    probe->log = &log;
    probe->action = &a;
    InputScript s;
    // Script frames count from 0, so the first of the three frames runs without input.
    s.AtFrame(1, "<Keyboard>/space", 1).AtFrame(2, "<Keyboard>/space", 0);
    input->PlayScript(s);
    engine->RunFrames(3);
    // Frame 0 logs just the probe at 0.0. Frame 1 logs performed and then 1.0, frame 2 canceled
    // and then 0.0. If OnFrame ran first, each value would lag one entry behind its callback.
    EXPECT_EQ(log, (std::vector<std::string>{"OnFrame 0.0", "performed", "OnFrame 1.0", "canceled", "OnFrame 0.0"}));
    // The log is local to this test while the probe stays in the scene, so the pointer is cleared
    // before the vector is destroyed.
    probe->log = nullptr;
}

// A paused game must still react to keys, so input has to run on unscaled time even when the time
// scale is 0.
TEST_F(EngineInputTest, KeyPollingWorksWhileTimeIsStopped) {
    Time::SetTimeScale(0);
    auto* probe = SceneObject::Create("Probe")->AddComponent<InputProbe>();
    InputScript s;
    // The second press is never released, which is what the GetKey check at the end relies on. The
    // first is held for 0.15 s, several frames, to show that holding does not repeat the press.
    s.At(0.05, "<Keyboard>/r", 1).At(0.2, "<Keyboard>/r", 0).At(0.3, "<Keyboard>/r", 1);  // unscaled seconds
    input->PlayScript(s);
    engine->RunFrames(30);
    ASSERT_EQ(probe->rDownFrames.size(), 2u);  // one frame per press, however long it is held
    // The presses are 0.3 - 0.05 = 0.25 s apart, which is 15 frames at 60 frames a second.
    EXPECT_EQ(probe->rDownFrames[1] - probe->rDownFrames[0], 15u);
    EXPECT_TRUE(Input::GetKey(KeyCode::R));
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
}

// Headless runs must work on machines without a display or controllers, so the input system may
// not touch SDL even after several frames.
TEST_F(EngineInputTest, HeadlessRunsNeverStartSdl) {
    engine->RunFrames(3);
    EXPECT_FALSE(input->sdlStarted());
    // SDL_WasInit returns the mask of those subsystems that are running, so 0 rules out all three
    // at once.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR | SDL_INIT_VIDEO), 0u);
    EXPECT_TRUE(Input::devices().empty());
    Input::SetCursorLockState(CursorLockMode::Locked);  // state only, no window
    EXPECT_EQ(Input::cursorLockState(), CursorLockMode::Locked);
}

// Compares the vehicle asset with a full table of its actions, then checks the file round trip,
// and finally drives it from a keyboard and a pad.
TEST_F(EngineInputTest, VehicleActionAssetHasEveryActionBoundToKeyboardAndGamepad) {
    LogCapture log;
    auto asset = Assets::Get<InputActionAsset>("ZEVO_InputActions");
    ASSERT_TRUE(asset);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // One row stands for several actions of a map that share their type and control type. A map
    // may take more than one row, as Vehicle and Camera do.
    struct Expect {
        const char* map;
        std::vector<const char*> actions;
        InputActionType type;
        const char* controlType;
    };
    const Expect expected[] = {
        {"Vehicle", {"Throttle", "Brake", "Steering", "Handbrake", "NOS", "Clutch"}, InputActionType::Value, "Axis"},
        {"Vehicle",
         {"Start/Stop Engine", "Low Beam Lights", "High Beam Lights", "Indicator Right", "Indicator Left",
          "Indicator Hazard", "Gear Shift Up", "Gear Shift Down", "Trail Detach", "Gear_N", "Gear_1", "Gear_2",
          "Gear_3", "Gear_4", "Gear_5", "Gear_6", "Gear_R"},
         InputActionType::Button,
         "Button"},
        {"Camera", {"MouseInput"}, InputActionType::PassThrough, "Vector2"},
        {"Camera", {"Change Camera", "Look Back", "Hold"}, InputActionType::Button, "Button"},
        {"Optional", {"Record", "Replay"}, InputActionType::Button, "Button"},
    };
    // Actions that must have a gamepad binding. The check runs one way: an action outside this set
    // may have one too without failing the test.
    const std::set<std::string> padBound = {
        "Throttle",        "Brake",      "Steering",      "Handbrake", "NOS", "Gear Shift Up",
        "Gear Shift Down", "MouseInput", "Change Camera", "Look Back", "Hold"};
    // Declared outside the loops, so a key may be used once across all maps and not merely once
    // within a map.
    std::set<std::string> keysUsed;
    size_t total = 0;
    for (const Expect& e : expected) {
        InputActionMap* map = asset->FindActionMap(e.map);
        ASSERT_NE(map, nullptr) << e.map;
        for (const char* name : e.actions) {
            SCOPED_TRACE(name);
            ++total;
            InputAction* a = map->FindAction(name);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->name(), name);
            EXPECT_EQ(a->type(), e.type);
            EXPECT_EQ(a->expectedControlType(), e.controlType);
            bool keyboardOrMouse = false;
            for (const InputBinding& b : a->bindings()) {
                // The head of a composite has a path without a device, so it matches neither
                // prefix. Its parts do, and one match among the bindings is enough.
                keyboardOrMouse =
                    keyboardOrMouse || b.path.rfind("<Keyboard>", 0) == 0 || b.path.rfind("<Mouse>", 0) == 0;
                if (b.path.rfind("<Keyboard>/", 0) == 0) {
                    EXPECT_NE(b.path, "<Keyboard>/r");  // R resets the car
                    // insert reports false when the path is already in the set, so the second use
                    // of a key is the one that fails and is named.
                    EXPECT_TRUE(keysUsed.insert(b.path).second) << b.path << " is bound twice";
                }
            }
            EXPECT_TRUE(keyboardOrMouse);
            bool gamepad = false;
            for (const InputBinding& b : a->bindings()) gamepad = gamepad || b.path.rfind("<Gamepad>/", 0) == 0;
            if (padBound.count(name)) {
                EXPECT_TRUE(gamepad);
            }
        }
    }
    size_t inAsset = 0;
    for (const auto& m : asset->actionMaps()) inAsset += m->actions().size();
    // The loops above prove that each listed action exists. Equal counts, 6 + 17 + 1 + 3 + 2 = 29,
    // prove that the asset has no others, so a new action must also be added to the table.
    EXPECT_EQ(inAsset, total);

    // The file form survives a round trip.
    auto copy = InputActionAsset::FromJson(asset->ToJson().dump(), "copy");
    ASSERT_TRUE(copy);
    // The copy is written out again and compared as JSON, so anything the parser drops or changes
    // shows up here.
    EXPECT_EQ(copy->ToJson(), asset->ToJson());
    EXPECT_EQ(copy->FindAction("Vehicle/Steering")->GetBindingDisplayString(),
              "A/D | Left Arrow/Right Arrow | Left Stick X");

    // Driving works from the keyboard and from a pad.
    asset->Enable();
    // The devices arrive after the asset is enabled, so this also covers bindings picking up a
    // device that is plugged in later.
    InputDevice* kb = Input::AddDevice("Keyboard");
    InputDevice* pad = Input::AddDevice("DualSenseGamepadHID");
    kb->SetControl("a", 1);
    // The trigger value is expected to come out unchanged as 0.75, so a processor added to this
    // binding would break the check.
    pad->SetControl("rightTrigger", 0.75f);
    pad->SetControl("rightShoulder", 1);
    int shifts = 0;
    asset->FindAction("Vehicle/Gear Shift Up")->performed.Subscribe([&](const InputActionCallbackContext&) {
        ++shifts;
    });
    engine->RunFrames(1);
    EXPECT_FLOAT_EQ(asset->FindAction("Vehicle/Steering")->ReadValue<float>(), -1.0f);
    EXPECT_FLOAT_EQ(asset->FindAction("Vehicle/Throttle")->ReadValue<float>(), 0.75f);
    EXPECT_EQ(shifts, 1);
    // Releasing the key and tilting the stick fall in the same frame. Steering must pass from the
    // key's -1 to the stick's 0.4 without getting stuck on either.
    pad->SetControl("leftStick/x", 0.4f);
    kb->SetControl("a", 0);
    pad->SetVector2("rightStick", {0.5f, -0.5f});
    engine->RunFrames(1);
    EXPECT_FLOAT_EQ(asset->FindAction("Vehicle/Steering")->ReadValue<float>(), 0.4f);
    EXPECT_EQ(asset->FindAction("Camera/MouseInput")->ReadValue<glm::vec2>(), glm::vec2(0.5f, -0.5f));
    asset->Disable();
}

// Checks the structure of the on-foot asset first and then its behaviour with real devices,
// including what happens when the mouse stops.
TEST_F(EngineInputTest, CharacterActionAssetHasTheOnFootDefaults) {
    LogCapture log;
    auto asset = Assets::Get<InputActionAsset>("QHX_InputActions");
    ASSERT_TRUE(asset);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    ASSERT_EQ(asset->actionMaps().size(), 1u);
    InputActionMap& map = *asset->FindActionMap("Character");
    ASSERT_EQ(map.actions().size(), 3u);
    InputAction& move = *map.FindAction("Movement");
    InputAction& aim = *map.FindAction("Aim");
    InputAction& interact = *map.FindAction("Interact");
    // Movement and Aim look at the state of their controls when they are enabled, whereas Interact
    // does not, so a key already held at that moment is no interaction.
    EXPECT_TRUE(move.initialStateCheck());
    EXPECT_TRUE(aim.initialStateCheck());
    EXPECT_FALSE(interact.initialStateCheck());
    EXPECT_EQ(interact.interactions(), "Press");
    EXPECT_EQ(move.GetBindingDisplayString(), "W/A/S/D | Up Arrow/Left Arrow/Down Arrow/Right Arrow");
    const InputControlScheme* scheme = asset->FindControlScheme("Keyboard Mouse");
    ASSERT_NE(scheme, nullptr);
    ASSERT_EQ(scheme->devices.size(), 2u);
    // Neither device of the scheme may be optional: both the keyboard and the mouse are required.
    EXPECT_FALSE(scheme->devices[0].isOptional || scheme->devices[1].isOptional);
    // Composite heads are left out because they name no control. Their parts and the plain
    // bindings must each belong to the scheme.
    for (const auto& a : map.actions())
        for (const auto& b : a->bindings())
            if (!b.isComposite) {
                EXPECT_EQ(b.groups, "Keyboard Mouse") << b.path;
            }

    asset->Enable();
    InputDevice* kb = Input::AddDevice("Keyboard");
    InputDevice* mouse = Input::AddDevice("Mouse");
    int interacts = 0;
    interact.performed.Subscribe([&](const InputActionCallbackContext&) { ++interacts; });
    kb->SetControl("rightArrow", 1);
    kb->SetControl("enter", 1);
    // With a delta of (10, 5), x is 10 - (-10) = 20 and y is 2.5 - (-2.5) = 5. Scaling by 0.2
    // gives the 4 and 1 expected below.
    mouse->SetVector2("delta", {10, 5});
    engine->RunFrames(1);
    // Analogue composite: x = right - left = dx - (-dx), y = up - down = 0.5 dy - (-0.5 dy); then scaled by 0.2.
    EXPECT_NEAR(aim.ReadValue<glm::vec2>().x, 4.0f, 1e-5f);
    EXPECT_NEAR(aim.ReadValue<glm::vec2>().y, 1.0f, 1e-5f);
    EXPECT_EQ(move.ReadValue<glm::vec2>(), glm::vec2(1, 0));
    EXPECT_EQ(interacts, 1);
    // A mouse delta lasts for its own frame, so Aim falls back to zero though the test never
    // writes a zero. Interact stays at 1 because Press fires on the way down and not while the key
    // is held.
    engine->RunFrames(3);  // the mouse rests; Enter is still held
    EXPECT_EQ(aim.ReadValue<glm::vec2>(), glm::vec2(0.0f));
    EXPECT_FALSE(aim.inProgress());
    EXPECT_EQ(interacts, 1);
    asset->Disable();
}

// ---------------------------------------------------------------------------
// SDL game controllers: SDL's virtual joysticks appear as real controllers.

class SdlControllerTest : public InputTest {
protected:
    // Starts a non-headless engine, because a headless one leaves SDL alone. Where SDL controllers
    // cannot be started the tests are skipped and not failed.
    void SetUp() override {
        InputTest::SetUp();
        // SDL ignores joystick input while the application has no focused window, which is the
        // case in a test run. The hint is set before the engine starts SDL.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        engine = std::make_unique<Engine>(EngineConfig{.headless = false});
        engine->AddSubsystem(std::make_unique<InputSystem>());
        input = engine->GetSubsystem<InputSystem>();
        // One frame runs before sdlStarted is asked, so that the input system has had the chance
        // to start SDL.
        Pump();
        if (!input->sdlStarted()) GTEST_SKIP() << "SDL game controllers unavailable: " << SDL_GetError();
    }
    void TearDown() override {
        // The virtual joysticks are detached while SDL is still running, so this comes before the
        // engine is reset.
        for (int index : attached_) SDL_JoystickDetachVirtual(index);
        engine.reset();
        InputTest::TearDown();
    }
    // One frame: SDL events to the input system, then the engine frame.
    void Pump(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            SDL_Event e;
            SDL_PumpEvents();
            while (SDL_PollEvent(&e)) input->HandleSdlEvent(e);
            // A fixed step of 1/60 s keeps the frames independent of how fast the test machine is.
            engine->Frame(1.0f / 60.0f);
        }
    }
    // Plugs in a virtual pad whose vendor and product ids decide the layout it gets. The returned
    // joystick is open, and the caller has to close it.
    SDL_Joystick* Attach(Uint16 vendor, Uint16 product) {
        SDL_VirtualJoystickDesc desc;
        // Zeroing first leaves the optional fields of the descriptor, such as its callbacks,
        // empty. The version is filled in after that because SDL checks it.
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.vendor_id = vendor;
        desc.product_id = product;
        desc.name = "Test Pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        attached_.push_back(index);
        // The handle is needed to set virtual buttons and axes later. The frame that follows
        // delivers the device-added event, so the input device exists when this returns.
        SDL_Joystick* j = SDL_JoystickOpen(index);
        Pump();
        return j;
    }
    std::unique_ptr<Engine> engine;
    InputSystem* input = nullptr;
    std::vector<int> attached_;
};

// Takes two pads through plugging in, pressing, releasing and unplugging, with one generic gamepad
// binding listening to both.
TEST_F(SdlControllerTest, ControllersArePluggedInWithTheirLayoutAndDriveActions) {
    auto asset = OneAction("Button", "Button", List({Binding("<Gamepad>/buttonSouth")}));
    InputAction& a = *asset->FindAction("A");
    Recorder rec(a);
    a.Enable();

    SDL_Joystick* ds = Attach(0x054C, 0x0CE6);  // a DualSense
    ASSERT_NE(Input::GetDevice("DualSenseGamepadHID"), nullptr);
    SDL_Joystick* generic = Attach(0x1234, 0x0001);
    // Index 1, because the DualSense counts as a Gamepad as well and was plugged in first. After
    // it is unplugged, the generic pad is found at index 0.
    ASSERT_NE(Input::GetDevice("Gamepad", 1), nullptr);
    // A single binding resolves to one control on each pad, so either of them can drive the
    // action.
    EXPECT_EQ(a.controls().size(), 2u);

    SDL_JoystickSetVirtualButton(ds, SDL_CONTROLLER_BUTTON_A, 1);
    // In SDL the Y axis grows downwards, so full up is -32767. The input system flips it, and the
    // reading below is +1.
    SDL_JoystickSetVirtualAxis(generic, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // stick pushed up
    Pump(2);
    EXPECT_EQ(rec.performed, 1);
    EXPECT_EQ(a.activeControl(), "<DualSenseGamepadHID>/buttonSouth");
    EXPECT_NEAR(Input::GetDevice("Gamepad", 1)->ReadFloat("leftStick/y"), 1.0f, 1e-4f);  // +Y is up
    SDL_JoystickSetVirtualButton(ds, SDL_CONTROLLER_BUTTON_A, 0);
    Pump(2);
    EXPECT_EQ(rec.canceled, 1);

    SDL_JoystickSetVirtualButton(ds, SDL_CONTROLLER_BUTTON_A, 1);
    Pump(2);
    EXPECT_EQ(rec.performed, 2);
    SDL_JoystickClose(ds);
    SDL_JoystickDetachVirtual(attached_.front());  // unplugged while held
    // The joystick is already detached, so its index is taken off the list that TearDown detaches.
    attached_.erase(attached_.begin());
    Pump(2);
    // Losing the device while its button is down must cancel the action, or it would stay pressed
    // with nothing left to release it.
    EXPECT_EQ(rec.canceled, 2);
    EXPECT_EQ(Input::GetDevice("DualSenseGamepadHID"), nullptr);
    EXPECT_NE(Input::GetDevice("Gamepad"), nullptr);
    SDL_JoystickClose(generic);
}

// Hands key events straight to the input system instead of going through the SDL queue, so no
// window or focus is needed.
TEST_F(SdlControllerTest, KeyboardEventsReachActionsAndPolling) {
    auto asset = OneAction("Button", "Button", List({Binding("<Keyboard>/i")}));
    InputAction& a = *asset->FindAction("A");
    Recorder rec(a);
    a.Enable();
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_I;
    input->HandleSdlEvent(e);
    // The same event is sent again, marked as a repeat, before the frame runs. The press must
    // still be counted once.
    e.key.repeat = 1;  // auto-repeat is not a new press
    input->HandleSdlEvent(e);
    Pump();
    EXPECT_EQ(rec.performed, 1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::I));
    e.type = SDL_KEYUP;
    // The event structure is reused, so the repeat mark has to be cleared before it stands for the
    // release.
    e.key.repeat = 0;
    input->HandleSdlEvent(e);
    Pump();
    EXPECT_EQ(rec.canceled, 1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::I));
}

}  // namespace
}  // namespace rw::test
