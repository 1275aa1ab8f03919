// Small scene tools: events raised on enable and disable, the save reset,
// link buttons and the detach-from-parent button.
#pragma once

#include <string>

#include "engine/core/Reflect.hpp"
#include "engine/ui/UIEvent.hpp"

// Raises Enable when enabled and Disable when disabled.
class EnableCheck : public rw::Component {
    RW_TYPE(EnableCheck, rw::Component)
public:
    rw::UIEvent<> Enable;
    rw::UIEvent<> Disable;

    void OnEnabled() override;
    void OnDisabled() override;
};

// Clears the profile, and with its flag the whole preference store too.
class Clear_KAMO_Save : public rw::Component {
    RW_TYPE(Clear_KAMO_Save, rw::Component)
public:
    bool clearPreferences = false;  // also delete every preference (loadouts, bindings, shop items, progress)

    // Deletes the save through KAMO_SaveGameManager.Delete, then the preferences when the flag is set.
    void Clear();
};

// Opens the game's links in the desktop's browser.
class OpenURL : public rw::Component {
    RW_TYPE(OpenURL, rw::Component)
public:
    // The deployment's addresses (authored): the maker's store page, its privacy page, this game's store page.
    std::string MORE_GAMES;
    std::string PRIVACY_POLICY;
    std::string AD_GAME;

    void MoreGames();
    void PrivacyPolicy();
    void AdGame();
};

// Detaches its object from its parent, keeping the world pose.
class RemoveParent : public rw::Component {
    RW_TYPE(RemoveParent, rw::Component)
public:
    void Remove();
};
