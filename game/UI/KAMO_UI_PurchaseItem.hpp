// Prices one customization choice of the garage shop and toggles it in the
// cart when its button is clicked (the button itself previews the choice).
#pragma once

#include "engine/ui/EventSystem.hpp"
#include "game/Base/AKAMO_Component.hpp"
#include "game/Managers/KAMO_CartItem.hpp"

namespace rw {
class Button;
class Text;
}  // namespace rw

class KAMO_UI_PurchaseItem : public AKAMO_Component, public rw::IPointerClickHandler {
    RW_TYPE(KAMO_UI_PurchaseItem, AKAMO_Component)
public:
    KAMO_CartItem item;  // the choice as a cart entry
    rw::Ref<rw::SceneObject> pricePanel;
    rw::Ref<rw::Text> priceText;
    rw::Ref<rw::Button> button;  // on the same object, found on creation
    bool isPurchased = false;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;
    // Toggles the item in the cart while its button can be used.
    void OnPointerClick(rw::PointerEventData& e) override;
    // Whether the item is owned; shows the price while it is not.
    bool CheckPurchase();
};
