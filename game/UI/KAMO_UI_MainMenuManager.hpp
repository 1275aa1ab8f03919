// The garage main menu's screens: the panels, the first-run name entry, the
// money and player-name labels, the stat bars of the shown car, the select and
// purchase buttons with the price, the cart list with its purchase button, and
// the button forwarders into the garage manager.
#pragma once

#include <string>
#include <vector>

#include "game/Base/AKAMO_Component.hpp"

namespace rw {
class Button;
class Image;
class InputField;
class Text;
}  // namespace rw

class KAMO_UI_MainMenuManager : public AKAMO_Manager {
    RW_TYPE(KAMO_UI_MainMenuManager, AKAMO_Manager)
public:
    std::vector<rw::Ref<rw::SceneObject>> panels;
    rw::Ref<rw::SceneObject> welcomePanel;  // the first-run name entry

    rw::Ref<rw::Text> playerNameText;
    rw::Ref<rw::Text> panelTitleText;
    rw::Ref<rw::Text> moneyText;
    rw::Ref<rw::Text> vehiclePriceText;

    rw::Ref<rw::Button> selectVehicleButton;
    rw::Ref<rw::Button> purchaseVehicleButton;
    rw::Ref<rw::Button> purchaseCartButton;

    rw::Ref<rw::Image> vehicleStats_Engine;
    rw::Ref<rw::Image> vehicleStats_Handling;
    rw::Ref<rw::Image> vehicleStats_Speed;
    rw::Ref<rw::Image> vehicleStats_Engine_Upgraded;
    rw::Ref<rw::Image> vehicleStats_Handling_Upgraded;
    rw::Ref<rw::Image> vehicleStats_Speed_Upgraded;

    rw::Ref<rw::InputField> playerNameInputField;

    rw::Ref<rw::SceneObject> cartPanel;
    rw::Ref<rw::SceneObject> cartItemsContent;   // parent of the cart rows
    rw::Ref<rw::SceneObject> cartItemReference;  // hidden template row

    // The scene's main-menu UI (cached); none when the scene has none.
    static KAMO_UI_MainMenuManager* Instance();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

    // Refreshes the stat bars, the select and purchase buttons and the price of the shown car.
    void CheckCurrentVehicle();
    // Shows one panel of the list and hides the others.
    void OpenPanel(rw::SceneObject* panel);
    void SetPanelTitleText(const std::string& text);
    void SetPlayerNameText(const std::string& text);
    // Stores the name typed into the field and closes the welcome panel.
    void SetPlayerName(rw::InputField* field);
    // Rebuilds the cart rows and the cart's purchase button.
    void UpdateCartItemsList();

    // Forwarders into the garage manager (nothing without one).
    void SelectVehicle();
    void NextVehicle();
    void PreviousVehicle();
    void EnableVehicle();
    void PurchaseVehicle();
    void SelectScene(int sceneIndex);
    void StartScene();
    void PurchaseCart();
    void ClearCart();
    void Testing_AddMoney();
    void Testing_UnlockAllCars();
    void Testing_ResetSave();
    // Ends the application.
    void Quit();

private:
    void KAMO_OnMoneyChanged();
    void KAMO_Events_OnVehicleChangedMM();

    static inline rw::Ref<KAMO_UI_MainMenuManager> instance;
};
