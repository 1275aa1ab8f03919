// Prices the next level of one performance upgrade of the garage shop and
// puts it in the cart when its upgrade button is clicked (the button itself
// raises the car's level as a preview).
#pragma once

#include <optional>

#include "game/Base/AKAMO_Component.hpp"
#include "game/Managers/KAMO_CartItem.hpp"

namespace rw {
class Text;
}
class ZEVO_UI_Upgrade;

class KAMO_UI_PurchaseUpgrade : public AKAMO_Component {
    RW_TYPE(KAMO_UI_PurchaseUpgrade, AKAMO_Component)
public:
    KAMO_CartItem item;    // an upgrade entry; its price is rewritten before each click
    int defaultPrice = 0;  // the authored price, captured on creation (money)
    int maximumLevel = 5;
    rw::Ref<rw::SceneObject> pricePanel;
    rw::Ref<rw::Text> priceText;
    rw::Ref<ZEVO_UI_Upgrade> button;  // the upgrade button on the same object
    bool isUpgraded = false;

    // The level the upgrade button shows; none when its text holds no whole number.
    std::optional<int> ShownLevel();
    // The level the upgrade button shows (0 when it cannot be read).
    int UpgradeLevel();
    // The price of the next level: a quarter of defaultPrice per level being bought.
    int UpgradePrice();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;
    void OnFrame() override;
    // Puts the next level in the cart, priced by the level shown now (bound to the button's click).
    void OnPointerClick();
    // Whether the maximum level is reached; shows the next level's price while it is not.
    bool CheckPurchase();
    // Finds the upgrade button when missing.
    void Refresh();
};
