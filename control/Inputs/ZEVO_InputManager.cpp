/*
 * Collects the player's input into one record, inputs, and turns button presses into events. Of
 * several hubs only the singleton instance is active: it caches the maps of the shared action
 * asset, enables the asset and subscribes callbacks, and undoes this when disabled. Each frame
 * OnFrame refills the record from the touch controls or the action maps, unless an override is in
 * force. Apart from the direct gear selections, the callbacks call the same public methods that
 * other code can call, so both routes raise the same events.
 */
#include "control/Inputs/ZEVO_InputManager.hpp"

#include "control/Inputs/ZEVO_RebindSaveLoad.hpp"
#include "control/Mobile/ZEVO_MobileInputs.hpp"

#include <exception>

#include "vehicle/Settings/ZEVO_InputActions.hpp"
#include "engine/core/Log.hpp"
#include "vehicle/Settings/ZEVO_Settings.hpp"

RW_REGISTER(ZEVO_InputManager, t) {
    // Lets code that knows only the IZEVO_InputHub interface reach the current hub. The instance
    // is looked up on each call, so a hub that takes over later is found too.
    IZEVO_InputHub::instanceOf = []() -> IZEVO_InputHub* { return ZEVO_InputManager::Instance(); };
    // The scene manager saves and loads the player's rebinds through the rebinding screen's store.
    ZEVO_RebindSaveLoad::InstallAsStore();
    t.Field("overrideInputs", &ZEVO_InputManager::overrideInputs);
    t.Method("GearShiftUp", &ZEVO_InputManager::GearShiftUp);
    t.Method("GearShiftDown", &ZEVO_InputManager::GearShiftDown);
    t.Method("GearShiftToN", &ZEVO_InputManager::GearShiftToN);
    t.Method("ChangeCamera", &ZEVO_InputManager::ChangeCamera);
    t.Method("LookBackCamera", &ZEVO_InputManager::LookBackCamera);
    t.Method("HoldOrbitCamera", &ZEVO_InputManager::HoldOrbitCamera);
    t.Method("LowBeamHeadlights", &ZEVO_InputManager::LowBeamHeadlights);
    t.Method("HighBeamHeadlights", &ZEVO_InputManager::HighBeamHeadlights);
    t.Method("IndicatorLeftlights", &ZEVO_InputManager::IndicatorLeftlights);
    t.Method("IndicatorRightlights", &ZEVO_InputManager::IndicatorRightlights);
    t.Method("Indicatorlights", &ZEVO_InputManager::Indicatorlights);
    t.Method("StartEngine", &ZEVO_InputManager::StartEngine);
    t.Method("StopEngine", &ZEVO_InputManager::StopEngine);
    t.Method("SteeringHelper", &ZEVO_InputManager::SteeringHelper);
    t.Method("TractionHelper", &ZEVO_InputManager::TractionHelper);
    t.Method("AngularDragHelper", &ZEVO_InputManager::AngularDragHelper);
    t.Method("ABS", &ZEVO_InputManager::ABS);
    t.Method("ESP", &ZEVO_InputManager::ESP);
    t.Method("TCS", &ZEVO_InputManager::TCS);
    t.Method("Record", &ZEVO_InputManager::Record);
    t.Method("Replay", &ZEVO_InputManager::Replay);
    t.Method("TrailDetach", &ZEVO_InputManager::TrailDetach);
    t.Method("Options", &ZEVO_InputManager::Options);
}

ZEVO_InputManager::ZEVO_InputManager() = default;

ZEVO_InputManager::~ZEVO_InputManager() {
    // Callbacks capture this hub; never leave one behind.
    if (eventsSubscribed && inputActionsInstance) {
        // Reached only when the hub goes away still subscribed; on a normal disable
        // CleanupInputSystem has already cleared the flag and the map pointers.
        UnsubscribeMap(drivingMap);
        UnsubscribeMap(cameraMap);
        UnsubscribeMap(replayMap);
    }
}

// ---------------------------------------------------------------------------
// Interface

void ZEVO_InputManager::OverrideInputs(ZEVO_InputsRef record) {
    // A null record is refused before anything changes, so an override already in force goes on.
    if (!record) {
        rw::Log::Warning("Cannot override inputs with null value");
        return;
    }
    // The caller's record becomes the hub's current one; while overrideInputs is set, OnFrame
    // neither refills nor replaces it.
    inputs = std::move(record);
    overrideInputs = true;
}

// The overriding record stays current until the next OnFrame, which reads the devices again.
void ZEVO_InputManager::DisableOverrideInputs() { overrideInputs = false; }

// These methods raise one event each and store nothing in the hub, so calling one from a button
// has the same effect as the key press whose callback calls it.
void ZEVO_InputManager::GearShiftUp() { OnGearShiftedUp.Raise(); }
void ZEVO_InputManager::GearShiftDown() { OnGearShiftedDown.Raise(); }
void ZEVO_InputManager::GearShiftToN() { OnGearShiftedToN.Raise(); }
void ZEVO_InputManager::ToggleGear(ZEVO_Gearbox::TransmissionType type) { OnGearToggle.Raise(type); }
void ZEVO_InputManager::AutomaticGear(ZEVO_Gearbox::SemiAutomaticDNRPGear gear) { OnAutomaticGear.Raise(gear); }
void ZEVO_InputManager::ChangeCamera() { OnChangedCamera.Raise(); }
void ZEVO_InputManager::LookBackCamera(bool state) { OnLookBackCamera.Raise(state); }
void ZEVO_InputManager::HoldOrbitCamera(bool state) { OnHoldOrbitCamera.Raise(state); }
void ZEVO_InputManager::LowBeamHeadlights() { OnPressedLowBeamLights.Raise(); }
void ZEVO_InputManager::HighBeamHeadlights() { OnPressedHighBeamLights.Raise(); }
void ZEVO_InputManager::IndicatorLeftlights() { OnPressedLeftIndicatorLights.Raise(); }
void ZEVO_InputManager::IndicatorRightlights() { OnPressedRightIndicatorLights.Raise(); }
void ZEVO_InputManager::Indicatorlights() { OnPressedIndicatorLights.Raise(); }
void ZEVO_InputManager::StartEngine() { OnStartEngine.Raise(); }
void ZEVO_InputManager::StopEngine() { OnStopEngine.Raise(); }
void ZEVO_InputManager::SteeringHelper() { OnSteeringHelper.Raise(); }
void ZEVO_InputManager::TractionHelper() { OnTractionHelper.Raise(); }
void ZEVO_InputManager::AngularDragHelper() { OnAngularDragHelper.Raise(); }
void ZEVO_InputManager::ABS() { OnABS.Raise(); }
void ZEVO_InputManager::ESP() { OnESP.Raise(); }
void ZEVO_InputManager::TCS() { OnTCS.Raise(); }
void ZEVO_InputManager::Record() { OnRecord.Raise(); }
void ZEVO_InputManager::Replay() { OnReplay.Raise(); }
void ZEVO_InputManager::TrailDetach() { OnTrailerDetach.Raise(); }
void ZEVO_InputManager::Options() { OnOptions.Raise(); }

// ---------------------------------------------------------------------------
// Life cycle

void ZEVO_InputManager::OnCreated() {
    ZEVO_Singleton<ZEVO_InputManager>::OnCreated();
    // The base call has to come first because Instance() is compared right after it. A duplicate
    // gets no record here and is not kept across scene loads; OnFrame gives it a record later.
    if (Instance() == this) {
        inputs = ZEVO_NewInputs();
        object().DontDestroyOnLoad();
    }
}

bool ZEVO_InputManager::ClaimHub() {
    // A later duplicate stays inert: the shared action asset is driven by one hub only,
    // so every press raises its event once and a duplicate going away cannot switch it off.
    return Instance() == this;
}

void ZEVO_InputManager::OnEnabled() {
    ZEVO_Singleton<ZEVO_InputManager>::OnEnabled();
    if (!ClaimHub()) return;
    activeHub_ = true;
    InitializeInputSystem();
}

void ZEVO_InputManager::OnDisabled() {
    ZEVO_Singleton<ZEVO_InputManager>::OnDisabled();
    // Tests activeHub_ rather than Instance(), so cleanup is tied to this hub having taken the
    // role, whatever the singleton is by now.
    if (!activeHub_) return;
    activeHub_ = false;
    CleanupInputSystem();
}

void ZEVO_InputManager::OnFrame() {
    if (!inputs) inputs = ZEVO_NewInputs();
    if (!activeHub_) {
        // An inert duplicate takes over once the first hub is gone.
        if (!ClaimHub()) return;
        activeHub_ = true;
        InitializeInputSystem();
    }
    // Placed after the takeover, so a hub under override still sets up its actions and goes on
    // raising button events.
    if (overrideInputs) return;
    ZEVO_Settings* settings = ZEVOSettings();
    if (settings && settings->mobileControllerEnabled) inputs = GetMobileInputs();
    else inputs = GetKeyboardInputs();
}

void ZEVO_InputManager::OnAppPaused(bool paused) {
    // An overridden hub is left alone: the reset below would otherwise clear the record that the
    // caller supplied.
    if (!activeHub_ || !inputActionsInstance || overrideInputs) return;
    if (paused) {
        if (inputActionsInstance->enabled()) {
            inputActionsInstance->Disable();
            // Clears what was held at the moment of the pause, so a pressed throttle does not stay
            // in the record.
            ResetInputValues();
        }
    } else if (!inputActionsInstance->enabled()) {
        inputActionsInstance->Enable();
    }
}

void ZEVO_InputManager::OnAppFocused(bool) {}

// ---------------------------------------------------------------------------
// Reading

namespace {
// The value of an enabled action; 0 for a missing or disabled one, so a value
// never sticks once its action stops being read.
float ReadAxis(rw::InputActionMap* map, const char* name) {
    // map must not be null; GetKeyboardInputs checks its maps before calling.
    rw::InputAction* a = map->FindAction(name);
    if (!a || !a->enabled()) return 0.0f;
    return a->ReadValue<float>();
}
}  // namespace

ZEVO_InputsRef ZEVO_InputManager::GetKeyboardInputs() {
    if (!inputs) inputs = ZEVO_NewInputs();
    // Both maps are needed: if the camera map is missing, the driving values are not read either
    // and the record keeps what it held.
    if (!inputActionsInstance || !drivingMap || !cameraMap) return inputs;
    ZEVO_Inputs& r = *inputs;
    r.throttleInput = ReadAxis(drivingMap, ACTION_THROTTLE);
    r.brakeInput = ReadAxis(drivingMap, ACTION_BRAKE);
    r.steerInput = ReadAxis(drivingMap, ACTION_STEER);
    r.handbrakeInput = ReadAxis(drivingMap, ACTION_HANDBRAKE);
    r.nosInput = ReadAxis(drivingMap, ACTION_NOS);
    r.clutchInput = ReadAxis(drivingMap, ACTION_CLUTCH);
    rw::InputAction* look = cameraMap->FindAction(ACTION_MOUSE_INPUT);
    r.mouseInput = (look && look->enabled()) ? look->ReadValue<glm::vec2>() : glm::vec2(0.0f);
    return inputs;
}

ZEVO_InputsRef ZEVO_InputManager::GetMobileInputs() {
    if (!inputs) inputs = ZEVO_NewInputs();
    // A touch component wins over mobileInputsSource. Either way the clutch and mouse values are
    // not written and keep what the record held.
    if (ZEVO_MobileInputs* touch = ZEVO_MobileInputs::Instance()) {
        inputs->throttleInput = touch->throttleInput;
        inputs->brakeInput = touch->brakeInput;
        inputs->steerInput = touch->steerInput;
        inputs->handbrakeInput = touch->ebrakeInput;
        inputs->nosInput = touch->nosInput;
    } else if (mobileInputsSource) {
        // A separate record receives the values, so a source that returns false leaves the hub's
        // inputs unchanged.
        ZEVO_Inputs touch;
        if (mobileInputsSource(touch)) {
            inputs->throttleInput = touch.throttleInput;
            inputs->brakeInput = touch.brakeInput;
            inputs->steerInput = touch.steerInput;
            inputs->handbrakeInput = touch.handbrakeInput;
            inputs->nosInput = touch.nosInput;
        }
    }
    return inputs;
}

void ZEVO_InputManager::ResetInputValues() {
    if (inputs) inputs->Clear();
}

// ---------------------------------------------------------------------------
// Enabling and disabling the shared action asset

void ZEVO_InputManager::InitializeInputSystem() {
    auto settings = ZEVO_InputActions::Instance();
    // activeHub_ is already set when this runs, so after either early return OnFrame does not try
    // again; the next attempt comes when the hub is disabled and enabled.
    if (!settings) {
        rw::Log::Warning("ZEVO_InputActions.Instance is null. Input system will not be initialized.");
        return;
    }
    inputActionsInstance = settings->inputActions;
    if (!inputActionsInstance) {
        rw::Log::Warning("InputActions asset is null in ZEVO_InputActions.Instance");
        return;
    }
    // The maps must be cached before subscribing, because the Subscribe methods read these
    // pointers and skip a null one.
    CacheActionMaps();
    inputActionsInstance->Enable();
    // Guards against a second set of callbacks, which would raise each event twice per press.
    if (!eventsSubscribed) SubscribeToAllEvents();
}

void ZEVO_InputManager::CacheActionMaps() {
    drivingMap = inputActionsInstance->FindActionMap(DRIVING_MAP_NAME);
    cameraMap = inputActionsInstance->FindActionMap(CAMERA_MAP_NAME);
    replayMap = inputActionsInstance->FindActionMap(REPLAY_MAP_NAME);
    if (!drivingMap) rw::Log::Error(std::string("Could not find action map: ") + DRIVING_MAP_NAME);
    if (!cameraMap) rw::Log::Error(std::string("Could not find action map: ") + CAMERA_MAP_NAME);
    if (!replayMap) rw::Log::Error(std::string("Could not find action map: ") + REPLAY_MAP_NAME);
}

// Registers fn with this hub as owner, the key by which UnsubscribeMap later removes it. An action
// missing from the map is skipped without a message.
void ZEVO_InputManager::Performed(rw::InputActionMap* map, const char* action, std::function<void()> fn) {
    if (rw::InputAction* a = map->FindAction(action))
        a->performed.Subscribe(this, [fn = std::move(fn)](const rw::InputActionCallbackContext&) { fn(); });
}

void ZEVO_InputManager::Canceled(rw::InputActionMap* map, const char* action, std::function<void()> fn) {
    if (rw::InputAction* a = map->FindAction(action))
        a->canceled.Subscribe(this, [fn = std::move(fn)](const rw::InputActionCallbackContext&) { fn(); });
}

void ZEVO_InputManager::SubscribeDrivingMap() {
    if (!drivingMap || eventsSubscribed) return;
    rw::InputActionMap* m = drivingMap;
    Performed(m, ACTION_START_ENGINE, [this] { StartEngine(); });
    Performed(m, ACTION_LOW_BEAM, [this] { LowBeamHeadlights(); });
    Performed(m, ACTION_HIGH_BEAM, [this] { HighBeamHeadlights(); });
    Performed(m, ACTION_INDICATOR_RIGHT, [this] { IndicatorRightlights(); });
    Performed(m, ACTION_INDICATOR_LEFT, [this] { IndicatorLeftlights(); });
    Performed(m, ACTION_INDICATORS, [this] { Indicatorlights(); });
    Performed(m, ACTION_GEAR_SHIFT_UP, [this] { GearShiftUp(); });
    Performed(m, ACTION_GEAR_SHIFT_DOWN, [this] { GearShiftDown(); });
    Performed(m, ACTION_TRAIL_DETACH, [this] { TrailDetach(); });
    Performed(m, ACTION_N_GEAR, [this] { GearShiftToN(); });
    const char* gears[] = {ACTION_1ST_GEAR, ACTION_2ND_GEAR, ACTION_3RD_GEAR,
                           ACTION_4TH_GEAR, ACTION_5TH_GEAR, ACTION_6TH_GEAR};
    // The array position is the gear number raised: the 1st gear action sends 0, the 6th sends 5.
    // i is captured by value so that each callback keeps its own number.
    for (int i = 0; i < 6; ++i) Performed(m, gears[i], [i] { OnGearShiftedTo.Raise(i); });
    // Reverse shares the event with the numbered gears and is told apart by -1; neutral has an
    // event of its own.
    Performed(m, ACTION_R_GEAR, [] { OnGearShiftedTo.Raise(-1); });
}

void ZEVO_InputManager::SubscribeCameraMap() {
    if (!cameraMap || eventsSubscribed) return;
    rw::InputActionMap* m = cameraMap;
    Performed(m, ACTION_CHANGE_CAMERA, [this] { ChangeCamera(); });
    // Look back and orbit are held: performed sends true and canceled sends false, so a listener
    // learns of the release too.
    Performed(m, ACTION_LOOK_BACK, [this] { LookBackCamera(true); });
    Canceled(m, ACTION_LOOK_BACK, [this] { LookBackCamera(false); });
    Performed(m, ACTION_ORBIT_CAMERA_HOLD, [this] { HoldOrbitCamera(true); });
    Canceled(m, ACTION_ORBIT_CAMERA_HOLD, [this] { HoldOrbitCamera(false); });
}

void ZEVO_InputManager::SubscribeReplayMap() {
    if (!replayMap || eventsSubscribed) return;
    Performed(replayMap, ACTION_RECORD, [this] { Record(); });
    Performed(replayMap, ACTION_REPLAY, [this] { Replay(); });
}

void ZEVO_InputManager::SubscribeToAllEvents() {
    SubscribeDrivingMap();
    SubscribeCameraMap();
    SubscribeReplayMap();
    // Set last, because the three calls above return at once when it is true.
    eventsSubscribed = true;
}

void ZEVO_InputManager::UnsubscribeMap(rw::InputActionMap* map) {
    if (!map || !eventsSubscribed) return;
    // Goes through the map's whole action list, including actions this hub put no callback on;
    // removal by owner is aimed at this hub's callbacks alone.
    for (const auto& a : map->actions()) {
        a->performed.UnsubscribeOwner(this);
        a->canceled.UnsubscribeOwner(this);
    }
}

void ZEVO_InputManager::CleanupInputSystem() {
    if (inputActionsInstance) {
        // Order matters: UnsubscribeMap does nothing once eventsSubscribed is false or the map
        // pointer is null, so both are reset afterwards.
        UnsubscribeMap(drivingMap);
        UnsubscribeMap(cameraMap);
        UnsubscribeMap(replayMap);
        eventsSubscribed = false;
        inputActionsInstance->Disable();
    }
    drivingMap = cameraMap = replayMap = nullptr;
}
