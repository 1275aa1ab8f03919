// One entry of the garage's shopping cart: what kind of item it is, the
// preference key that marks it as bought, its name in the cart list and its
// price. The shop widgets hold these records; the cart points at them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Reflect.hpp"

struct KAMO_CartItem {
    // The kind of entry; the cart holds at most one entry of each kind.
    enum class CartItemType {
        Paint = 0,
        Wheel = 1,
        Spoiler = 2,
        Decal = 3,
        Neon = 4,
        UpgradeEngine = 5,
        UpgradeHandling = 6,
        UpgradeSpeed = 7,
        Siren = 8
    };

    CartItemType itemType = CartItemType::Paint;
    std::string saveKey;   // preference key that marks the item as owned
    std::string itemName;  // shown in the cart list
    int price = 0;         // money

    KAMO_CartItem() = default;
    KAMO_CartItem(CartItemType itemType, std::string saveKey, std::string itemName, int price)
        : itemType(itemType), saveKey(std::move(saveKey)), itemName(std::move(itemName)), price(price) {}

    static void Reflect(rw::TypeBuilder<KAMO_CartItem>& t);
};

template <>
struct rw::EnumNames<KAMO_CartItem::CartItemType> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 9> names{
        "Paint", "Wheel", "Spoiler", "Decal", "Neon", "UpgradeEngine", "UpgradeHandling", "UpgradeSpeed", "Siren"};
};
