// The generated wrapper of the on-foot action asset: it builds the asset from
// its default text (name "QHX_InputActions") and offers the "Character" map,
// its three actions, the "Keyboard Mouse" scheme and a callback interface.
// The game itself works with the settings asset QHX_InputActionsSource.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/input/InputActions.hpp"

class QHX_InputActions {
public:
    // One method per action of "Character".
    class ICharacterActions {
    public:
        virtual ~ICharacterActions() = default;
        virtual void OnMovement(const rw::InputActionCallbackContext& context) = 0;
        virtual void OnAim(const rw::InputActionCallbackContext& context) = 0;
        virtual void OnInteract(const rw::InputActionCallbackContext& context) = 0;
    };

    // The "Character" map and its actions.
    struct CharacterActions {
        QHX_InputActions* wrapper = nullptr;
        rw::InputActionMap* Get() const;
        rw::InputAction* Movement() const;
        rw::InputAction* Aim() const;
        rw::InputAction* Interact() const;
        void Enable() const;
        void Disable() const;
        bool enabled() const;
        // Attach or detach every callback of the interface on started, performed and canceled.
        void AddCallbacks(ICharacterActions* instance) const;
        void RemoveCallbacks(ICharacterActions* instance) const;
        void SetCallbacks(ICharacterActions* instance) const;
    };

    QHX_InputActions();
    ~QHX_InputActions();

    // The default text of the asset.
    static std::string_view DefaultJson();
    std::shared_ptr<rw::InputActionAsset> asset;
    CharacterActions Character() { return CharacterActions{this}; }
    const rw::InputControlScheme* KeyboardMouseScheme() const;

    void Enable();
    void Disable();
    bool enabled() const;
    rw::InputAction* FindAction(std::string_view nameOrPath) const;
    rw::InputBinding* FindBinding(std::string_view bindingId) const;

private:
    ICharacterActions* callbacks_ = nullptr;
};
