/*
 * A click passes the item's address to the main menu manager, which does the removal; nothing
 * happens without a manager or a usable button.
 */
#include "game/UI/KAMO_UI_RemoveItem.hpp"

#include "engine/ui/Widgets.hpp"
#include "game/Managers/KAMO_MainMenuManager.hpp"

RW_REGISTER(KAMO_UI_RemoveItem, t) {
    t.Field("item", &KAMO_UI_RemoveItem::item);
    t.Field("button", &KAMO_UI_RemoveItem::button);
}

void KAMO_UI_RemoveItem::OnCreated() {
    if (!button) button = GetComponent<rw::Button>();
}

void KAMO_UI_RemoveItem::OnPointerClick(rw::PointerEventData&) {
    // Looked up again in case none was found on creation.
    if (!button) button = GetComponent<rw::Button>();
    rw::Button* b = button.Get();
    if (!b || !b->IsInteractable() || !b->object().activeInHierarchy()) return;
    if (KAMO_MainMenuManager* m = KAMO_MainMenuManager::Instance()) m->RemoveItemFromCart(&item);
}
