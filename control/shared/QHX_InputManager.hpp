// The on-foot input manager: fills the one shared on-foot record every frame
// from the action map "Character" or from the on-screen joysticks, and raises
// the static interact event.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "control/shared/QHX_Inputs.hpp"
#include "engine/core/Event.hpp"
#include "engine/input/InputActions.hpp"
#include "vehicle/Manager/ZEVO_Singleton.hpp"

class QHX_InputManager : public ZEVO_Singleton<QHX_InputManager> {
    RW_TYPE(QHX_InputManager, ZEVO_Singleton<QHX_InputManager>)
public:
    QHX_InputManager();
    ~QHX_InputManager() override;

    bool eventsSubscribed = false;                               // this manager's action callbacks are attached
    QHX_InputsRef inputs = QHX_NewInputs();                      // the shared record
    std::shared_ptr<rw::InputActionAsset> inputActionsInstance;  // taken from QHX_InputActionsSource on enable
    rw::InputActionMap* characterMap = nullptr;                  // "Character"
    rw::Event<glm::vec2> OnAimChanged;                           // the new aim on each change, zero when aiming stops

    static inline rw::Event<> OnInteract;  // "Interact" performed

    static constexpr const char* CHARACTER_MAP_NAME = "Character";
    static constexpr const char* ACTION_MOVEMENT = "Movement";
    static constexpr const char* ACTION_AIM = "Aim";
    static constexpr const char* ACTION_INTERACT = "Interact";

    // The record (the controllers read the field directly).
    QHX_InputsRef GetInputs() const { return inputs; }
    // True while this manager drives the shared action asset (false for an inert duplicate).
    bool isActiveManager() const { return active_; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnAppPaused(bool paused) override;
    void OnAppFocused(bool focused) override;

private:
    void InitializeInputSystem();
    void CleanupInputSystem();
    void Subscribe();
    void Unsubscribe();
    bool active_ = false;
};
