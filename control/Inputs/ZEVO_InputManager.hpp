// The vehicle input hub: fills the one shared driver input record from the
// action asset every frame and turns button actions into 26 static events.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "vehicle/Base/IZEVO_InputHub.hpp"
#include "vehicle/Base/ZEVO_Inputs.hpp"
#include "engine/core/Event.hpp"
#include "engine/input/InputActions.hpp"
#include "vehicle/Manager/ZEVO_Singleton.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"

class ZEVO_InputManager : public ZEVO_Singleton<ZEVO_InputManager>, public IZEVO_InputHub {
    RW_TYPE(ZEVO_InputManager, ZEVO_Singleton<ZEVO_InputManager>)
public:
    ZEVO_InputManager();
    ~ZEVO_InputManager() override;

    bool eventsSubscribed = false;                               // this hub's action callbacks are attached
    ZEVO_InputsRef inputs = ZEVO_NewInputs();                    // the shared record
    std::shared_ptr<rw::InputActionAsset> inputActionsInstance;  // taken from ZEVO_InputActions on enable
    bool overrideInputs = false;                                 // the record is supplied from outside and not filled
    rw::InputActionMap* drivingMap = nullptr;                    // "Vehicle"
    rw::InputActionMap* cameraMap = nullptr;                     // "Camera"
    rw::InputActionMap* replayMap = nullptr;                     // "Optional"

    // The 26 button events are IZEVO_InputHub's (ZEVO_InputManager::OnGearShiftedUp ...).

    // Where touch values come from when the scene has no ZEVO_MobileInputs (tests,
    // tools); returns false when there is nothing to copy.
    static inline std::function<bool(ZEVO_Inputs&)> mobileInputsSource;

    // ---- interface ----
    ZEVO_InputsRef GetInputs() const override { return inputs; }
    // The record becomes the given one and is no longer filled; null is refused.
    void OverrideInputs(ZEVO_InputsRef record);
    // The hub fills the record it holds again from the next frame.
    void DisableOverrideInputs();
    // True while this hub drives the shared action asset (false for an inert duplicate).
    bool isActiveHub() const { return activeHub_; }

    // ---- raisers ----
    void GearShiftUp();
    void GearShiftDown();
    void GearShiftToN();
    void ToggleGear(ZEVO_Gearbox::TransmissionType type);
    void AutomaticGear(ZEVO_Gearbox::SemiAutomaticDNRPGear gear);
    void ChangeCamera();
    void LookBackCamera(bool state);
    void HoldOrbitCamera(bool state);
    void LowBeamHeadlights();
    void HighBeamHeadlights();
    void IndicatorLeftlights();
    void IndicatorRightlights();
    void Indicatorlights();
    void StartEngine();
    void StopEngine();
    void SteeringHelper();
    void TractionHelper();
    void AngularDragHelper();
    void ABS();
    void ESP();
    void TCS();
    void Record();
    void Replay();
    void TrailDetach();
    void Options();

    // ---- life cycle ----
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnAppPaused(bool paused) override;
    void OnAppFocused(bool focused) override;

    // Fill the record from the action asset; returns it.
    ZEVO_InputsRef GetKeyboardInputs();
    // Fill the record from the touch controls; returns it.
    ZEVO_InputsRef GetMobileInputs();
    // Every value of the record to 0.
    void ResetInputValues();

    // Map and action names (the same texts name the maps and actions of the asset).
    static constexpr const char* DRIVING_MAP_NAME = "Vehicle";
    static constexpr const char* CAMERA_MAP_NAME = "Camera";
    static constexpr const char* REPLAY_MAP_NAME = "Optional";
    static constexpr const char* ACTION_THROTTLE = "Throttle";
    static constexpr const char* ACTION_BRAKE = "Brake";
    static constexpr const char* ACTION_STEER = "Steering";
    static constexpr const char* ACTION_HANDBRAKE = "Handbrake";
    static constexpr const char* ACTION_NOS = "NOS";
    static constexpr const char* ACTION_CLUTCH = "Clutch";
    static constexpr const char* ACTION_START_ENGINE = "Start/Stop Engine";
    static constexpr const char* ACTION_LOW_BEAM = "Low Beam Lights";
    static constexpr const char* ACTION_HIGH_BEAM = "High Beam Lights";
    static constexpr const char* ACTION_INDICATOR_RIGHT = "Indicator Right";
    static constexpr const char* ACTION_INDICATOR_LEFT = "Indicator Left";
    static constexpr const char* ACTION_INDICATORS = "Indicator Hazard";
    static constexpr const char* ACTION_GEAR_SHIFT_UP = "Gear Shift Up";
    static constexpr const char* ACTION_GEAR_SHIFT_DOWN = "Gear Shift Down";
    static constexpr const char* ACTION_TRAIL_DETACH = "Trail Detach";
    static constexpr const char* ACTION_N_GEAR = "Gear_N";
    static constexpr const char* ACTION_1ST_GEAR = "Gear_1";
    static constexpr const char* ACTION_2ND_GEAR = "Gear_2";
    static constexpr const char* ACTION_3RD_GEAR = "Gear_3";
    static constexpr const char* ACTION_4TH_GEAR = "Gear_4";
    static constexpr const char* ACTION_5TH_GEAR = "Gear_5";
    static constexpr const char* ACTION_6TH_GEAR = "Gear_6";
    static constexpr const char* ACTION_R_GEAR = "Gear_R";
    static constexpr const char* ACTION_MOUSE_INPUT = "MouseInput";
    static constexpr const char* ACTION_CHANGE_CAMERA = "Change Camera";
    static constexpr const char* ACTION_LOOK_BACK = "Look Back";
    static constexpr const char* ACTION_ORBIT_CAMERA_HOLD = "Hold";
    static constexpr const char* ACTION_RECORD = "Record";
    static constexpr const char* ACTION_REPLAY = "Replay";

private:
    void InitializeInputSystem();
    void CleanupInputSystem();
    void CacheActionMaps();
    void SubscribeToAllEvents();
    void SubscribeDrivingMap();
    void SubscribeCameraMap();
    void SubscribeReplayMap();
    void UnsubscribeMap(rw::InputActionMap* map);
    // True when this hub may drive the shared asset: it is the hub's singleton instance.
    bool ClaimHub();
    void Performed(rw::InputActionMap* map, const char* action, std::function<void()> fn);
    void Canceled(rw::InputActionMap* map, const char* action, std::function<void()> fn);

    bool activeHub_ = false;
};
