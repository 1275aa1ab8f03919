/*
 * Checks the garage's cart on a click and either shows a message or switches to the main menu
 * panel.
 */
#include "game/UI/KAMO_UI_CustomizationBackButton.hpp"

#include "game/Managers/KAMO_MainMenuManager.hpp"
#include "game/UI/KAMO_UI_Informer.hpp"
#include "game/UI/KAMO_UI_MainMenuManager.hpp"

RW_REGISTER(KAMO_UI_CustomizationBackButton, t) {
    t.Field("mainMenuPanel", &KAMO_UI_CustomizationBackButton::mainMenuPanel);
    t.Method("OnClick", &KAMO_UI_CustomizationBackButton::OnClick);
}

void KAMO_UI_CustomizationBackButton::OnClick() {
    KAMO_MainMenuManager* garage = KAMO_MainMenuManager::Instance();
    // Without a garage manager there is no cart to check, so the click goes through.
    if (garage && !garage->itemsInCart.empty()) {
        KAMO_UI_Informer::Show("You've left items in your cart, please clear or purchase the items!");
        return;
    }
    if (KAMO_UI_MainMenuManager* ui = KAMO_UI_MainMenuManager::Instance()) {
        ui->OpenPanel(mainMenuPanel.Get());
        // OpenPanel leaves the title alone, so it is set separately.
        ui->SetPanelTitleText("Main Menu");
    }
}
