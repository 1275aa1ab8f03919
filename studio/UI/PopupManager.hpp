// The gameplay scene's popup hub: the start-mission popup that mission markers
// open with the title, description and icon of their mission's type, and the
// repair and refuel popups of the paid stations. A popup's start or pay button
// runs the action of its last opening once and closes the popup.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/input/InputControls.hpp"
#include "game/Base/IKAMO_MissionPopups.hpp"
#include "studio/SO/MissionUIConfig.hpp"

class AKAMO_Mission;
class GasStation;
class RepairStation;
namespace rw {
class Button;
class Image;
class Text;
}  // namespace rw

// The start-mission popup (on its root object).
class StartMissionPopup : public rw::Component {
    RW_TYPE(StartMissionPopup, rw::Component)
public:
    rw::Ref<rw::Button> startButton;
    rw::Ref<rw::Text> title;
    rw::Ref<rw::Text> desctripion;  // the field name is spelled so in stored scenes
    rw::Ref<rw::Image> icon;
    rw::KeyCode pressKey = rw::KeyCode::G;  // presses the start button from the keyboard

    // Sets the texts and the icon; a given onClick becomes the start button's one code action.
    void Setup(const std::string& titleText, const std::string& desctripionText, const std::string& iconPicture,
               std::function<void()> onClick);
    // Removes every code action from the start button.
    void ClearActions();

    void OnFrame() override;
    void OnDisabled() override;
};

// The repair or refuel popup (on its root object).
class RepairStationPopup : public rw::Component {
    RW_TYPE(RepairStationPopup, rw::Component)
public:
    rw::Ref<rw::Button> repairButton;       // pay and repair, or pay and refuel
    rw::Ref<rw::Button> rewardButton;       // a rewarded alternative; opened without an action, it does nothing
    rw::KeyCode pressKey = rw::KeyCode::G;  // presses the pay button from the keyboard

    // A given action becomes its button's one code action.
    void Setup(std::function<void()> repairAction, std::function<void()> rewardAction);
    // Removes every code action from both buttons.
    void ClearActions();

    void OnFrame() override;
    void OnDisabled() override;
};

class PopupManager : public rw::Component, public IKAMO_MissionPopups {
    RW_TYPE(PopupManager, rw::Component)
public:
    rw::Ref<RepairStationPopup> repairStationPopup;
    rw::Ref<RepairStationPopup> gasStationPopup;
    rw::Ref<StartMissionPopup> startMissionPopup;
    std::shared_ptr<MissionUIConfig> raceConfig;
    std::shared_ptr<MissionUIConfig> pursuitConfig;
    std::shared_ptr<MissionUIConfig> checkpointConfig;
    std::shared_ptr<MissionUIConfig> traialblazerConfig;  // the field name is spelled so in stored scenes

    // The scene's popup hub (cached); none without an error when the scene has none.
    static PopupManager* Instance();

    // Shows the start-mission popup with the content of the mission's type and its start action.
    void OpenStartMissionPopup(AKAMO_Mission* mission) override;
    // Hides the start-mission popup.
    void CloseStartMisisonPopup() override;
    // Shows the repair popup whose pay button repairs at the station.
    void OpenRepairPopup(RepairStation* repairStation);
    void CloseRepairPopup();
    // Shows the refuel popup whose pay button refuels at the station.
    void OpenGasStationPopup(GasStation* gasStation);
    void CloseGasStationPopup();

    // The popup content of the mission's type; none for other mission classes.
    MissionUIConfig* ConfigFor(const AKAMO_Mission& mission) const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    static inline rw::Ref<PopupManager> instance;
};
