/*
 * Feeds one input record from either the on-screen joysticks or the action map. Enabling the
 * singleton's instance fetches the shared action asset, looks up the map, enables the asset and
 * attaches callbacks; disabling detaches them, switches the asset off and drops the map. In
 * between, OnFrame polls the values while the callbacks write the same record and raise the
 * events. The flag active_ marks the manager that did the set-up, and the tear-down depends on it.
 */
#include "control/shared/QHX_InputManager.hpp"

#include <exception>
#include <string>

#include "control/shared/QHX_EnterExitSettings.hpp"
#include "control/shared/QHX_InputActionsSource.hpp"
#include "control/shared/QHX_MobileCharacterController.hpp"
#include "engine/core/Log.hpp"

RW_REGISTER(QHX_InputManager, t) {}

QHX_InputManager::QHX_InputManager() = default;

QHX_InputManager::~QHX_InputManager() {
    // Callbacks capture this manager; never leave one behind.
    if (eventsSubscribed) Unsubscribe();
}

void QHX_InputManager::OnCreated() {
    ZEVO_Singleton<QHX_InputManager>::OnCreated();
    if (Instance() == this) {
        inputs = QHX_NewInputs();
        object().DontDestroyOnLoad();
    }
}

// A later duplicate stays inert, as the vehicle hub does: the shared asset is
// driven by one manager, so "Interact" raises its event once and a duplicate
// going away cannot switch the on-foot controls off.
void QHX_InputManager::OnEnabled() {
    ZEVO_Singleton<QHX_InputManager>::OnEnabled();
    if (Instance() != this) return;
    active_ = true;
    InitializeInputSystem();
}

void QHX_InputManager::OnDisabled() {
    ZEVO_Singleton<QHX_InputManager>::OnDisabled();
    // Tests active_ rather than Instance(), so the manager that set the input up also tears it
    // down, even if the base call has changed the instance.
    if (!active_) return;
    active_ = false;
    CleanupInputSystem();
}

void QHX_InputManager::OnFrame() {
    // The field is public and may have been emptied; the lines below dereference it without a
    // check.
    if (!inputs) inputs = QHX_NewInputs();
    // Takes over when this manager was enabled as a duplicate and has become the instance since.
    if (!active_) {
        if (Instance() != this) return;
        active_ = true;
        InitializeInputSystem();
    }
    auto settings = QHX_EnterExitSettings::Instance();
    // With touch controls on, the joystick vectors overwrite the record and the map is not polled.
    // The callbacks stay attached, so OnInteract still comes through them.
    if (settings && settings->mobileController) {
        inputs->horizonalInput = QHX_MobileCharacterController::move.x;
        inputs->verticalInput = QHX_MobileCharacterController::move.y;
        inputs->aim = QHX_MobileCharacterController::mouse;
        return;
    }
    if (!inputActionsInstance || !characterMap) return;
    try {
        if (rw::InputAction* m = characterMap->FindAction(ACTION_MOVEMENT)) {
            const glm::vec2 v = m->ReadValue<glm::vec2>();
            inputs->horizonalInput = v.x;
            inputs->verticalInput = v.y;
        }
        if (rw::InputAction* a = characterMap->FindAction(ACTION_AIM)) inputs->aim = a->ReadValue<glm::vec2>();
    } catch (const std::exception& e) {
        rw::Log::Error(std::string("Error reading keyboard inputs: ") + e.what());
    }
}

void QHX_InputManager::OnAppPaused(bool paused) {
    if (!active_ || !inputActionsInstance) return;
    try {
        if (paused) {
            // The enabled() tests make a repeated pause or resume notice do nothing.
            if (inputActionsInstance->enabled()) {
                inputActionsInstance->Disable();
                if (inputs) inputs->Clear();
                rw::Log::Info("QHX_InputManager: Inputs disabled due to application pause");
            }
        } else if (!inputActionsInstance->enabled()) {
            inputActionsInstance->Enable();
            rw::Log::Info("QHX_InputManager: Inputs re-enabled after application resume");
        }
    } catch (const std::exception& e) {
        rw::Log::Error(std::string("QHX_InputManager: Error handling application pause: ") + e.what());
    }
}

void QHX_InputManager::OnAppFocused(bool) {}

void QHX_InputManager::InitializeInputSystem() {
    try {
        auto source = QHX_InputActionsSource::Instance();
        if (!source) {
            rw::Log::Warning("QHX_InputActionsSource.Instance is null. Input system will not be initialized.");
            return;
        }
        inputActionsInstance = source->inputActions;
        if (!inputActionsInstance) {
            rw::Log::Warning("InputActions asset is null in QHX_InputActionsSource.Instance");
            return;
        }
        // The inner try lets the asset be enabled even when the lookup throws.
        try {
            characterMap = inputActionsInstance->FindActionMap(CHARACTER_MAP_NAME);
            if (!characterMap) rw::Log::Error(std::string("Could not find action map: ") + CHARACTER_MAP_NAME);
        } catch (const std::exception& e) {
            rw::Log::Error(std::string("Failed to cache action maps: ") + e.what());
        }
        inputActionsInstance->Enable();
        // A second set of handlers would raise OnInteract twice for one press.
        if (!eventsSubscribed) {
            try {
                Subscribe();
                eventsSubscribed = true;
            } catch (const std::exception& e) {
                rw::Log::Error(std::string("Failed to subscribe to character map events: ") + e.what());
            }
        }
    } catch (const std::exception& e) {
        rw::Log::Error(std::string("Failed to initialize input system: ") + e.what());
    }
}

// Each handler is registered with this manager as its owner, which is the key Unsubscribe removes
// it by. The handlers test inputs again because the field may be emptied while they are attached.
void QHX_InputManager::Subscribe() {
    if (!characterMap) return;
    if (rw::InputAction* m = characterMap->FindAction(ACTION_MOVEMENT)) {
        m->performed.Subscribe(this, [this](const rw::InputActionCallbackContext& c) {
            const glm::vec2 v = c.ReadValue<glm::vec2>();
            if (!inputs) return;
            inputs->horizonalInput = v.x;
            inputs->verticalInput = v.y;
        });
        m->canceled.Subscribe(this, [this](const rw::InputActionCallbackContext&) {
            if (!inputs) return;
            inputs->horizonalInput = 0.0f;
            inputs->verticalInput = 0.0f;
        });
    }
    if (rw::InputAction* a = characterMap->FindAction(ACTION_AIM)) {
        a->performed.Subscribe(this, [this](const rw::InputActionCallbackContext& c) {
            const glm::vec2 v = c.ReadValue<glm::vec2>();
            if (inputs) inputs->aim = v;
            OnAimChanged.Raise(v);
        });
        a->canceled.Subscribe(this, [this](const rw::InputActionCallbackContext&) {
            if (inputs) inputs->aim = glm::vec2(0.0f);
            OnAimChanged.Raise(glm::vec2(0.0f));
        });
    }
    if (rw::InputAction* i = characterMap->FindAction(ACTION_INTERACT))
        i->performed.Subscribe(this, [](const rw::InputActionCallbackContext&) { OnInteract.Raise(); });
}

// Walks the actions of the map instead of looking up the three names. It needs characterMap, so it
// must run before that pointer is cleared.
void QHX_InputManager::Unsubscribe() {
    if (!characterMap) return;
    for (const auto& a : characterMap->actions()) {
        a->performed.UnsubscribeOwner(this);
        a->canceled.UnsubscribeOwner(this);
    }
}

void QHX_InputManager::CleanupInputSystem() {
    if (inputActionsInstance) {
        try {
            Unsubscribe();
        } catch (const std::exception& e) {
            rw::Log::Error(std::string("Failed to unsubscribe from character map events: ") + e.what());
        }
        eventsSubscribed = false;
        inputActionsInstance->Disable();
    }
    // The map is a raw pointer into an asset that may be another one at the next enable, so it is
    // looked up afresh then.
    characterMap = nullptr;
}
