// The vehicle package's static events. Vehicles, the vehicle camera and the
// driving HUD announce themselves here, so the scene manager keeps its
// registry without any component knowing it; the scene manager announces
// preset and player-vehicle changes back.
//
// Subscribing and unsubscribing are safe from any thread; a raise calls the
// handlers subscribed when it started (a snapshot), so handlers may subscribe,
// unsubscribe or raise again. Raisers do nothing without subscribers and never log.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.hpp"

namespace rw {
struct Contact;
}
class ZEVO_CarController;
class IZEVO_PlayerCamera;
class ZEVO_UIManager;

class ZEVO_Events {
public:
    // Handler types, one per event.
    using onZEVOSpawned = std::function<void(ZEVO_CarController*)>;
    using onZEVODestroyed = std::function<void(ZEVO_CarController*)>;
    using onZEVOAISpawned = std::function<void(ZEVO_CarController*)>;
    using onZEVOAIDestroyed = std::function<void(ZEVO_CarController*)>;
    using onZEVOCollision = std::function<void(ZEVO_CarController*, const rw::Contact&)>;
    using onZEVOCameraSpawned = std::function<void(IZEVO_PlayerCamera*)>;
    using onZEVOUISpawned = std::function<void(ZEVO_UIManager*)>;
    using onZEVOUIDestroyed = std::function<void(ZEVO_UIManager*)>;
    using onZEVOUIInformer = std::function<void(const std::string&)>;
    using onBehaviorChanged = std::function<void()>;
    using onVehicleChanged = std::function<void()>;
    using onVehicleChangedToVehicle = std::function<void(ZEVO_CarController*)>;

    // A vehicle root was enabled (not raised by computer-driven vehicles themselves).
    static inline rw::Event<ZEVO_CarController*> OnZEVOSpawned;
    static inline rw::Event<ZEVO_CarController*> OnZEVODestroyed;
    static inline rw::Event<ZEVO_CarController*> OnZEVOAISpawned;
    static inline rw::Event<ZEVO_CarController*> OnZEVOAIDestroyed;
    // At the start of a contact and on every step of a lasting one.
    static inline rw::Event<ZEVO_CarController*, const rw::Contact&> OnZEVOCollision;
    static inline rw::Event<IZEVO_PlayerCamera*> OnZEVOCameraSpawned;
    static inline rw::Event<ZEVO_UIManager*> OnZEVOUISpawned;
    static inline rw::Event<ZEVO_UIManager*> OnZEVOUIDestroyed;
    // A text notice for the HUD's toast.
    static inline rw::Event<const std::string&> OnZEVOUIInformer;
    // The selected handling preset changed; enabled vehicles apply it one step later.
    static inline rw::Event<> OnBehaviorChanged;
    // The player vehicle changed (raised a frame later by the scene manager).
    static inline rw::Event<> OnVehicleChanged;
    static inline rw::Event<ZEVO_CarController*> OnVehicleChangedToVehicle;

    static void Event_OnZEVOSpawned(ZEVO_CarController* vehicle) { OnZEVOSpawned.Raise(vehicle); }
    static void Event_OnZEVODestroyed(ZEVO_CarController* vehicle) { OnZEVODestroyed.Raise(vehicle); }
    static void Event_OnZEVOAISpawned(ZEVO_CarController* vehicle) { OnZEVOAISpawned.Raise(vehicle); }
    static void Event_OnZEVOAIDestroyed(ZEVO_CarController* vehicle) { OnZEVOAIDestroyed.Raise(vehicle); }
    static void Event_OnZEVOCollision(ZEVO_CarController* vehicle, const rw::Contact& contact) {
        OnZEVOCollision.Raise(vehicle, contact);
    }
    static void Event_OnZEVOCameraSpawned(IZEVO_PlayerCamera* camera) { OnZEVOCameraSpawned.Raise(camera); }
    static void Event_OnZEVOUISpawned(ZEVO_UIManager* hud) { OnZEVOUISpawned.Raise(hud); }
    static void Event_OnZEVOUIDestroyed(ZEVO_UIManager* hud) { OnZEVOUIDestroyed.Raise(hud); }
    static void Event_OnZEVOUIInformer(const std::string& text) { OnZEVOUIInformer.Raise(text); }
    static void Event_OnBehaviorChanged() { OnBehaviorChanged.Raise(); }
    static void Event_OnVehicleChanged() { OnVehicleChanged.Raise(); }
    static void Event_OnVehicleChangedToVehicle(ZEVO_CarController* vehicle) {
        OnVehicleChangedToVehicle.Raise(vehicle);
    }
};
