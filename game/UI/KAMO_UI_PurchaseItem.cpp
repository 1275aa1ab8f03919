/*
 * Shows whether one shop item is owned and hands clicks on it to the main menu manager. The
 * preferences decide ownership; isPurchased is only a copy, refreshed by CheckPurchase.
 */
#include "game/UI/KAMO_UI_PurchaseItem.hpp"

#include <string>

#include "engine/core/Persistence.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/Managers/KAMO_MainMenuManager.hpp"

RW_REGISTER(KAMO_UI_PurchaseItem, t) {
    t.Field("item", &KAMO_UI_PurchaseItem::item);
    t.Field("pricePanel", &KAMO_UI_PurchaseItem::pricePanel);
    t.Field("priceText", &KAMO_UI_PurchaseItem::priceText);
    t.Field("button", &KAMO_UI_PurchaseItem::button);
    t.Field("isPurchased", &KAMO_UI_PurchaseItem::isPurchased);
    t.Method("CheckPurchase", &KAMO_UI_PurchaseItem::CheckPurchase);
}

void KAMO_UI_PurchaseItem::OnCreated() {
    button = GetComponent<rw::Button>();
    CheckPurchase();
}

void KAMO_UI_PurchaseItem::OnEnabled() { CheckPurchase(); }

void KAMO_UI_PurchaseItem::OnDestroyed() {
    // The manager is given a pointer to this component's own item, so it must drop it before the
    // component is gone.
    if (KAMO_MainMenuManager* m = KAMO_MainMenuManager::Instance()) m->ForgetItem(&item);
}

bool KAMO_UI_PurchaseItem::CheckPurchase() {
    // Only the key's existence counts; a stored 0 is a purchase too.
    isPurchased = rw::Prefs::HasKey(item.saveKey);
    if (rw::SceneObject* p = pricePanel.Get(); p && p->activeSelf() == isPurchased) p->SetActive(!isPurchased);
    if (rw::Text* t = priceText.Get())
        t->text = isPurchased ? std::string() : std::string("$").append(std::to_string(item.price));
    return isPurchased;
}

void KAMO_UI_PurchaseItem::OnPointerClick(rw::PointerEventData&) {
    rw::Button* b = button.Get();
    // The click arrives here directly, not through the button, so a locked or hidden button has to
    // be checked by hand.
    if (!b || !b->IsInteractable() || !b->object().activeInHierarchy()) return;
    CheckPurchase();
    if (KAMO_MainMenuManager* m = KAMO_MainMenuManager::Instance()) m->CheckItemPurchased(&item);
}
