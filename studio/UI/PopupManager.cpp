/*
 * Fills and shows the mission, repair and refuel popups and turns a button or key press into one
 * game action. The hub's openers normally hand a popup its action through Setup and then show it;
 * while it is shown, its OnFrame maps a key to the same button. The listener runs the action and
 * hides the popup, and being disabled makes the popup drop its listeners. An action therefore
 * lasts for one showing, while the texts stay until the next Setup.
 */
#include "studio/UI/PopupManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/Base/AKAMO_Mission.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Missions/KAMO_MissionObjective_Checkpoint.hpp"
#include "game/Missions/KAMO_MissionObjective_Pursuit.hpp"
#include "game/Missions/KAMO_MissionObjective_Race.hpp"
#include "game/Missions/KAMO_MissionObjective_Trailblazer.hpp"
#include "studio/KAMO_My/KAMO_GameplayManagerExtension.hpp"
#include "studio/Stations/GasStation.hpp"
#include "studio/Stations/RepairStation.hpp"
#include "studio/UI/PopupIcons.hpp"

// The strings are the names under which stored scenes keep these fields, so the odd spelling of
// "desctripion" has to stay or the reference would no longer be found.
RW_REGISTER(StartMissionPopup, t) {
    t.Field("startButton", &StartMissionPopup::startButton);
    t.Field("title", &StartMissionPopup::title);
    t.Field("desctripion", &StartMissionPopup::desctripion);
    t.Field("icon", &StartMissionPopup::icon);
    t.Field("pressKey", &StartMissionPopup::pressKey);
}

RW_REGISTER(RepairStationPopup, t) {
    t.Field("repairButton", &RepairStationPopup::repairButton);
    t.Field("rewardButton", &RepairStationPopup::rewardButton);
    t.Field("pressKey", &RepairStationPopup::pressKey);
}

// The repair and the gas station popup are two references to the same component type, so each
// station kind has its own popup object but shares the button and key handling.
RW_REGISTER(PopupManager, t) {
    t.Field("repairStationPopup", &PopupManager::repairStationPopup);
    t.Field("gasStationPopup", &PopupManager::gasStationPopup);
    t.Field("startMissionPopup", &PopupManager::startMissionPopup);
    t.Field("raceConfig", &PopupManager::raceConfig);
    t.Field("pursuitConfig", &PopupManager::pursuitConfig);
    t.Field("checkpointConfig", &PopupManager::checkpointConfig);
    t.Field("traialblazerConfig", &PopupManager::traialblazerConfig);
    t.Method("CloseStartMisisonPopup", &PopupManager::CloseStartMisisonPopup);
    t.Method("CloseRepairPopup", &PopupManager::CloseRepairPopup);
    t.Method("CloseGasStationPopup", &PopupManager::CloseGasStationPopup);
}

namespace {
// Presses the button when its key went down in this frame.
void PressOnKey(rw::KeyCode key, rw::Button* button) {
    // KeyCode::None stands for no key, which leaves the popup to its on-screen button. Going
    // through Press keeps one path for both inputs, so the key can do nothing that the button
    // would not.
    if (button && key != rw::KeyCode::None && rw::Input::GetKeyDown(key)) button->Press();
}
// Compares with the object's own active flag first, so a popup that already has the wanted state
// is left alone. A missing popup is ignored, which lets the Close methods pass an unset reference.
void Show(rw::Component* popup, bool shown) {
    if (popup && popup->object().activeSelf() != shown) popup->object().SetActive(shown);
}
}  // namespace

// ---------------------------------------------------------------------------
// Start-mission popup

void StartMissionPopup::Setup(const std::string& titleText, const std::string& desctripionText,
                              const std::string& iconPicture, std::function<void()> onClick) {
    if (rw::Text* t = title.Get()) t->text = titleText;
    if (rw::Text* d = desctripion.Get()) d->text = desctripionText;
    if (rw::Image* i = icon.Get()) {
        // The picture is chosen by sprite name; dropping the texture as well keeps an earlier
        // direct picture from staying set beside the new name.
        i->sprite = iconPicture;
        i->texture = nullptr;
    }
    // Without an action only the texts and icon change, and a listener set earlier stays on the
    // button.
    if (!onClick) return;
    // A popup opened again while shown (a car's second collider entering) replaces its action,
    // so one press starts one mission.
    ClearActions();
    if (rw::Button* b = startButton.Get()) b->onClick.AddListener(std::move(onClick));
}

void StartMissionPopup::ClearActions() {
    if (rw::Button* b = startButton.Get()) b->onClick.RemoveAllListeners();
}

void StartMissionPopup::OnFrame() { PressOnKey(pressKey, startButton.Get()); }

// Runs however the popup gets disabled, not just through the hub's Close methods. Activating the
// object again without a new Setup shows a start button with no code action.
void StartMissionPopup::OnDisabled() { ClearActions(); }

// ---------------------------------------------------------------------------
// Repair and refuel popup

void RepairStationPopup::Setup(std::function<void()> repairAction, std::function<void()> rewardAction) {
    // The two buttons are handled independently. An empty action leaves its button's listeners as
    // they are instead of clearing them; a given one replaces them, so opening twice while shown
    // still pays once per press.
    if (repairAction)
        if (rw::Button* b = repairButton.Get()) {
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener(std::move(repairAction));
        }
    if (rewardAction)
        if (rw::Button* b = rewardButton.Get()) {
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener(std::move(rewardAction));
        }
}

void RepairStationPopup::ClearActions() {
    if (rw::Button* b = repairButton.Get()) b->onClick.RemoveAllListeners();
    if (rw::Button* b = rewardButton.Get()) b->onClick.RemoveAllListeners();
}

void RepairStationPopup::OnFrame() { PressOnKey(pressKey, repairButton.Get()); }

void RepairStationPopup::OnDisabled() { ClearActions(); }

// ---------------------------------------------------------------------------
// Hub

PopupManager* PopupManager::Instance() {
    // A cached hub that is already marked for destruction counts as a miss, so callers get a live
    // one from the search below.
    if (PopupManager* m = instance.Get(); m && !m->IsDestroyPending()) return m;
    if (!rw::Engine::Exists()) return nullptr;
    PopupManager* found = rw::FindObjectOfType<PopupManager>();
    // A failed search stores null too, so the next call searches again and finds a hub that was
    // created later.
    instance = found;
    return found;
}

void PopupManager::OnCreated() { RegisterPopupIcons(); }

// Registration follows the enabled state: OnDisabled withdraws the same object. It is passed twice
// because it is both the component and the implementation of the mission popup interface.
void PopupManager::OnEnabled() { IKAMO_MissionPopups::Install(this, this); }

void PopupManager::OnDisabled() { IKAMO_MissionPopups::Uninstall(this); }

// Null has two meanings here: the mission class is not one of the four, or its config was never
// assigned. A caller that must tell them apart needs its own class test, as OpenStartMissionPopup
// has.
MissionUIConfig* PopupManager::ConfigFor(const AKAMO_Mission& mission) const {
    if (dynamic_cast<const KAMO_MissionObjective_Race*>(&mission)) return raceConfig.get();
    if (dynamic_cast<const KAMO_MissionObjective_Pursuit*>(&mission)) return pursuitConfig.get();
    if (dynamic_cast<const KAMO_MissionObjective_Checkpoint*>(&mission)) return checkpointConfig.get();
    if (dynamic_cast<const KAMO_MissionObjective_Trailblazer*>(&mission)) return traialblazerConfig.get();
    return nullptr;
}

void PopupManager::OpenStartMissionPopup(AKAMO_Mission* mission) {
    if (!mission) {
        rw::Log::Error("Argument error (mission): Mission is null.");
        return;
    }
    StartMissionPopup* popup = startMissionPopup.Get();
    if (!popup) {
        rw::Log::Once(rw::LogLevel::Error, "PopupManager no start popup",
                      "PopupManager has no start-mission popup; missions cannot be started from markers.");
        return;
    }
    // Tested apart from ConfigFor so that a known mission without a config can still be started. A
    // new mission class has to be added both here and in ConfigFor.
    const bool known = dynamic_cast<KAMO_MissionObjective_Race*>(mission) ||
                       dynamic_cast<KAMO_MissionObjective_Pursuit*>(mission) ||
                       dynamic_cast<KAMO_MissionObjective_Checkpoint*>(mission) ||
                       dynamic_cast<KAMO_MissionObjective_Trailblazer*>(mission);
    if (known) {
        // The popup may stay open longer than the mission exists. The listener holds this
        // reference and looks the mission up at the press; if it is gone, nothing is started but
        // the popup still closes.
        rw::Ref<AKAMO_Mission> target(mission);
        auto start = [this, target] {
            if (AKAMO_Mission* m = target.Get())
                KAMO_GameplayManagerExtension::EnteredMission(KAMO_GameplayManager::Instance(), m);
            CloseStartMisisonPopup();
        };
        if (const MissionUIConfig* config = ConfigFor(*mission)) {
            popup->Setup(config->title, config->desctripion, config->icon, start);
        } else {
            rw::Log::Once(
                rw::LogLevel::Warning, "PopupManager config " + mission->Type().name,
                "PopupManager has no popup content for " + mission->Type().name + "; its popup keeps the last texts.");
            // Setup writes all three values, so the present ones are copied and handed back to
            // keep them. An unset widget gives an empty string, which Setup then skips because the
            // widget is missing.
            const std::string keepTitle = popup->title ? popup->title->text : std::string();
            const std::string keepText = popup->desctripion ? popup->desctripion->text : std::string();
            const std::string keepIcon = popup->icon ? popup->icon->sprite : std::string();
            popup->Setup(keepTitle, keepText, keepIcon, start);
        }
    } else {
        // Another mission class keeps the texts of the last setup and gets no start action.
        popup->ClearActions();
    }
    // Comes last, so the popup is never shown by this call with the previous mission's action. If
    // it was already visible, only its content has changed.
    Show(popup, true);
}

void PopupManager::CloseStartMisisonPopup() { Show(startMissionPopup.Get(), false); }

void PopupManager::OpenRepairPopup(RepairStation* repairStation) {
    RepairStationPopup* popup = repairStationPopup.Get();
    if (!popup || !repairStation) return;
    rw::Ref<RepairStation> station(repairStation);
    // The null reward action makes Setup skip the reward button. The station is looked up at the
    // press, as with missions, and the popup closes even when the station no longer exists.
    popup->Setup(
        [this, station] {
            if (RepairStation* s = station.Get()) s->Repair();
            CloseRepairPopup();
        },
        nullptr);
    Show(popup, true);
}

void PopupManager::CloseRepairPopup() { Show(repairStationPopup.Get(), false); }

void PopupManager::OpenGasStationPopup(GasStation* gasStation) {
    RepairStationPopup* popup = gasStationPopup.Get();
    if (!popup || !gasStation) return;
    rw::Ref<GasStation> station(gasStation);
    // Same flow as the repair popup, but on the gas station's own popup object, so closing one
    // never hides the other unless both references name one object.
    popup->Setup(
        [this, station] {
            if (GasStation* s = station.Get()) s->Refill();
            CloseGasStationPopup();
        },
        nullptr);
    Show(popup, true);
}

void PopupManager::CloseGasStationPopup() { Show(gasStationPopup.Get(), false); }
