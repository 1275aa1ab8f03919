/*
 * Registers the cart item's four fields with the reflection system under their own names.
 */
#include "game/Managers/KAMO_CartItem.hpp"

void KAMO_CartItem::Reflect(rw::TypeBuilder<KAMO_CartItem>& t) {
    t.Field("itemType", &KAMO_CartItem::itemType);
    t.Field("saveKey", &KAMO_CartItem::saveKey);
    t.Field("itemName", &KAMO_CartItem::itemName);
    t.Field("price", &KAMO_CartItem::price);
}
