// Entering and leaving vehicles: the character's part, the enterable-vehicle
// marker, the per-scene manager that performs each switch, the touch-controls
// canvas and the on-screen interact button.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "control/shared/QHX_Inputs.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/render/Components.hpp"
#include "engine/ui/EventSystem.hpp"

class ZEVO_CarController;
class QHX_EnterExitVehicle;

// On the character: finds the enterable vehicle in view and asks to get in or out.
class QHX_EnterExitPlayer : public rw::Component {
    RW_TYPE(QHX_EnterExitPlayer, rw::Component)
public:
    bool isTPSController = false;                 // third-person controller; its camera is hidden while driving
    float rayHeight = 1.0f;                       // m, look-ray origin above the character when not from its own camera
    bool canControl = true;                       // the character looks for vehicles
    bool showGui = false;                         // an enterable vehicle is in view
    rw::Ref<QHX_EnterExitVehicle> targetVehicle;  // the enterable vehicle in view
    bool playerStartsAsInVehicle = false;         // starts the scene inside inVehicle
    rw::Ref<QHX_EnterExitVehicle> inVehicle;      // the vehicle the character sits in; none on foot
    rw::Ref<rw::Camera> characterCamera;          // the character's own camera
    rw::Ref<rw::SceneObject> onFoot;              // the prompt: the scene object tagged "Action"

    static inline rw::Event<QHX_EnterExitPlayer*> OnQHXPlayerSpawned;
    static inline rw::Event<QHX_EnterExitPlayer*> OnQHXPlayerDestroyed;
    static inline rw::Event<QHX_EnterExitPlayer*, QHX_EnterExitVehicle*> OnQHXPlayerEnteredAVehicle;
    static inline rw::Event<QHX_EnterExitPlayer*, QHX_EnterExitVehicle*> OnQHXPlayerExitedFromAVehicle;

    static constexpr float kLookDistance = 1.5f;  // m

    // Ask to get into the vehicle (raises the entered event; checks nothing).
    void GetIn(QHX_EnterExitVehicle* vehicle);
    // Ask to get out at or below the exit speed; nothing on foot or above it.
    void GetOut();
    // Ask to get out without the speed test.
    void GetOutImmediately();

    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    rw::Routine StartInVehicle();
};

// Marks a vehicle as enterable; knows its camera object and its get-out point.
class QHX_EnterExitVehicle : public rw::Component {
    RW_TYPE(QHX_EnterExitVehicle, rw::Component)
public:
    rw::Ref<rw::SceneObject> correspondingCamera;  // the camera object used while this vehicle is driven
    rw::Ref<QHX_EnterExitPlayer> driver;           // the character inside
    rw::Ref<rw::SceneObject> getOutPosition;       // where the driver is put on leaving

    static inline rw::Event<QHX_EnterExitVehicle*> OnQHXVehicleSpawned;
    static inline rw::Event<QHX_EnterExitVehicle*> OnQHXVehicleDestroyed;

    // The car controller above this marker (inactive objects included), cached once found.
    ZEVO_CarController* CarController();
    // The object that stands for the vehicle: the car controller's, else the marker's own.
    rw::SceneObject& VehicleObject();
    // Asks the driver to get out; nothing without one.
    void GetOut();
    // Find or create "Get Out Pos" and find the vehicle camera when none is set.
    void Reset();

    void OnEnabled() override;
    void OnDisabled() override;

private:
    rw::Ref<ZEVO_CarController> carController_;
};

// On the touch-controls canvas: shows the on-foot or the in-vehicle group.
class QHX_EnterExitCharacterUICanvas : public rw::Component {
    RW_TYPE(QHX_EnterExitCharacterUICanvas, rw::Component)
public:
    enum class DisplayType { OnFoot = 0, InVehicle = 1 };
    DisplayType displayType = DisplayType::OnFoot;
    rw::Ref<rw::SceneObject> UisInVehicle;
    rw::Ref<rw::SceneObject> UisOnFoot;

    static inline rw::Event<QHX_EnterExitCharacterUICanvas*> OnQHXPlayerCanvasSpawned;

    void OnEnabled() override;
    void OnStarted() override;
    void OnFrame() override;
};

// The on-screen interact button.
class QHX_UIInteractionButton : public rw::Component, public rw::IPointerClickHandler {
    RW_TYPE(QHX_UIInteractionButton, rw::Component)
public:
    void OnPointerClick(rw::PointerEventData& e) override;
};

// One per scene: the characters, vehicles and their cameras, and each switch.
class QHX_EnterExitManager : public rw::Component {
    RW_TYPE(QHX_EnterExitManager, rw::Component)
public:
    QHX_EnterExitManager();
    ~QHX_EnterExitManager() override;

    rw::Ref<QHX_EnterExitPlayer> activePlayer;  // the character the person controls
    std::vector<rw::Ref<rw::SceneObject>> cachedMainCameras;
    std::vector<rw::Ref<QHX_EnterExitPlayer>> cachedPlayers;
    std::vector<rw::Ref<QHX_EnterExitVehicle>> cachedVehicles;
    rw::Ref<QHX_EnterExitCharacterUICanvas> cachedCanvas;
    float waitTime = 5.0f;  // s since the last accepted switch
    QHX_InputsRef inputs;   // unused on-foot record

    static constexpr float kSwitchGuard = 1.0f;  // s between accepted switches

    // The cached manager, else the first in the scene, else a new "_QHXEnterExitManager".
    static QHX_EnterExitManager* Instance();
    // Get in when on foot with a vehicle in view, else get out.
    void Interact();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnStarted() override;
    void OnFrame() override;

    // Event handlers.
    void QHX_Player_OnQHXPlayerEnteredAVehicle(QHX_EnterExitPlayer* player, QHX_EnterExitVehicle* vehicle);
    void QHX_Player_OnQHXPlayerExitedFromAVehicle(QHX_EnterExitPlayer* player, QHX_EnterExitVehicle* vehicle);
    void QHX_Player_OnQHXPlayerSpawned(QHX_EnterExitPlayer* player);
    void QHX_Player_OnQHXPlayerDestroyed(QHX_EnterExitPlayer* player);
    void QHX_Vehicle_OnQHXVehicleSpawned(QHX_EnterExitVehicle* vehicle);
    void QHX_Vehicle_OnQHXVehicleDestroyed(QHX_EnterExitVehicle* vehicle);
    void QHX_Canvas_OnQHXPlayerCanvasSpawned(QHX_EnterExitCharacterUICanvas* canvas);
    void QHX_InputManager_OnInteract();

private:
    void SubscribeSpawnEvents();
    void UnsubscribeAll();
    bool spawnEventsSubscribed_ = false;
    static inline rw::Ref<QHX_EnterExitManager> instance_;
};

template <>
struct rw::EnumNames<QHX_EnterExitCharacterUICanvas::DisplayType> {
    static constexpr bool defined = true;
    static constexpr std::array names{"OnFoot", "InVehicle"};
};
