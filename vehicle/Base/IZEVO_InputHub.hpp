// What a vehicle's input module needs of the input hub: the shared driver
// record and the hub's 26 static button events. The hub itself lives with the
// player controls (control/Inputs/ZEVO_InputManager) and installs the lookup
// below when its library loads, so the vehicle package never depends on it.
#pragma once

#include <functional>

#include "engine/core/Event.hpp"
#include "vehicle/Base/ZEVO_Inputs.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"

class IZEVO_InputHub {
public:
    virtual ~IZEVO_InputHub() = default;

    // The record the hub fills every frame (or the one it was overridden with).
    virtual ZEVO_InputsRef GetInputs() const = 0;
    // The scene's hub, found or created; none when no hub kind is installed.
    static IZEVO_InputHub* Current() { return instanceOf ? instanceOf() : nullptr; }
    // Set once by the hub's library: finds or creates the scene's hub.
    static inline std::function<IZEVO_InputHub*()> instanceOf;

    // ---- the 26 button events ----
    static inline rw::Event<> OnGearShiftedUp;
    static inline rw::Event<> OnGearShiftedDown;
    static inline rw::Event<int> OnGearShiftedTo;  // 0..5 for Gear_1..Gear_6, -1 for reverse
    static inline rw::Event<> OnGearShiftedToN;
    static inline rw::Event<ZEVO_Gearbox::TransmissionType> OnGearToggle;
    static inline rw::Event<ZEVO_Gearbox::SemiAutomaticDNRPGear> OnAutomaticGear;
    static inline rw::Event<> OnChangedCamera;
    static inline rw::Event<bool> OnLookBackCamera;
    static inline rw::Event<bool> OnHoldOrbitCamera;
    static inline rw::Event<> OnPressedLowBeamLights;
    static inline rw::Event<> OnPressedHighBeamLights;
    static inline rw::Event<> OnPressedLeftIndicatorLights;
    static inline rw::Event<> OnPressedRightIndicatorLights;
    static inline rw::Event<> OnPressedIndicatorLights;
    static inline rw::Event<> OnStartEngine;
    static inline rw::Event<> OnStopEngine;
    static inline rw::Event<> OnSteeringHelper;
    static inline rw::Event<> OnTractionHelper;
    static inline rw::Event<> OnAngularDragHelper;
    static inline rw::Event<> OnABS;
    static inline rw::Event<> OnESP;
    static inline rw::Event<> OnTCS;
    static inline rw::Event<> OnRecord;
    static inline rw::Event<> OnReplay;
    static inline rw::Event<> OnTrailerDetach;
    static inline rw::Event<> OnOptions;
};
