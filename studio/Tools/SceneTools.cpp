/*
 * Small components that each turn a scene callback or a button press into one action: raising an
 * event, clearing saved data, opening a link or detaching an object. They hold no state beyond
 * their authored fields.
 */
#include "studio/Tools/SceneTools.hpp"

#include "engine/core/Persistence.hpp"
#include "engine/services/Links.hpp"
#include "game/Save/KAMO_SaveGameManager.hpp"

void EnableCheck::OnEnabled() { Enable.Invoke(); }
void EnableCheck::OnDisabled() { Disable.Invoke(); }

void Clear_KAMO_Save::Clear() {
    // The profile is deleted whatever the flag says; the flag only widens the reset.
    KAMO_SaveGameManager::Delete();
    if (clearPreferences) rw::Prefs::DeleteAll();
}

void OpenURL::MoreGames() { rw::Links::Open(MORE_GAMES); }
void OpenURL::PrivacyPolicy() { rw::Links::Open(PRIVACY_POLICY); }
void OpenURL::AdGame() { rw::Links::Open(AD_GAME); }

void RemoveParent::Remove() {
    // An object already at the root is left alone, so a second call does nothing.
    if (transform().parent()) transform().SetParent(nullptr, true);
}

RW_REGISTER(EnableCheck, t) {
    t.Field("Enable", &EnableCheck::Enable);
    t.Field("Disable", &EnableCheck::Disable);
}
RW_REGISTER(Clear_KAMO_Save, t) {
    t.Field("clearPreferences", &Clear_KAMO_Save::clearPreferences);
    t.Method("Clear", &Clear_KAMO_Save::Clear);
}
RW_REGISTER(OpenURL, t) {
    t.Field("MORE_GAMES", &OpenURL::MORE_GAMES);
    t.Field("PRIVACY_POLICY", &OpenURL::PRIVACY_POLICY);
    t.Field("AD_GAME", &OpenURL::AD_GAME);
    t.Method("MoreGames", &OpenURL::MoreGames);
    t.Method("PrivacyPolicy", &OpenURL::PrivacyPolicy);
    t.Method("AdGame", &OpenURL::AdGame);
}
RW_REGISTER(RemoveParent, t) { t.Method("Remove", &RemoveParent::Remove); }
