/*
 * Copies a cart entry into the row and writes its name and price to whichever labels are set.
 */
#include "game/UI/KAMO_UI_CartItem.hpp"

#include <string>

#include "engine/ui/Graphic.hpp"

RW_REGISTER(KAMO_UI_CartItem, t) {
    t.Field("item", &KAMO_UI_CartItem::item);
    t.Field("itemNameText", &KAMO_UI_CartItem::itemNameText);
    t.Field("priceText", &KAMO_UI_CartItem::priceText);
}

void KAMO_UI_CartItem::SetItem(const KAMO_CartItem& entry) {
    // The row keeps its own copy and does not need the entry after the call.
    item = entry;
    if (rw::Text* t = itemNameText.Get()) t->text = item.itemName;
    if (rw::Text* t = priceText.Get()) t->text = "$ " + std::to_string(item.price);
}
