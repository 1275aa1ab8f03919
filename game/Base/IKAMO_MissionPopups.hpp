// What the game layer's mission markers ask of the studio's popup hub: open
// the start-mission popup of a mission and close it again. The studio's hub
// implements it and installs itself as the current one while it is enabled;
// the game layer never names the studio's types.
#pragma once

#include "engine/core/Object.hpp"

class AKAMO_Mission;

class IKAMO_MissionPopups {
public:
    virtual ~IKAMO_MissionPopups() = default;

    // Shows the start-mission popup of the mission.
    virtual void OpenStartMissionPopup(AKAMO_Mission* mission) = 0;
    // Hides the start-mission popup.
    virtual void CloseStartMisisonPopup() = 0;

    // The installed popup hub; none when there is none or its component was destroyed.
    static IKAMO_MissionPopups* Current() {
        rw::Component* owner = currentOwner.Get();
        if (!owner || owner->IsDestroyPending()) return nullptr;
        return current;
    }
    // Makes `popups` (implemented by the component `owner`) the current hub.
    static void Install(IKAMO_MissionPopups* popups, rw::Component* owner) {
        current = popups;
        currentOwner = owner;
    }
    // Forgets `popups` when it is the current hub.
    static void Uninstall(IKAMO_MissionPopups* popups) {
        if (current != popups) return;
        current = nullptr;
        currentOwner = nullptr;
    }

private:
    static inline IKAMO_MissionPopups* current = nullptr;
    static inline rw::Ref<rw::Component> currentOwner;
};
