// The garage main menu: spawns every buyable car at the showroom spot and shows
// one at a time, steps through them, buys and selects them, collects
// customization and upgrade parts in a cart (one entry per kind), stores the
// bought parts as preference flags and starts the gameplay scene.
//
// The showroom cars preview parts without writing their loadouts: the garage
// saves a loadout only when the customization is saved, the cart is bought or
// the game starts. An unbought part is reverted from the saved loadout when its
// cart entry is removed or the cart is cleared.
#pragma once

#include <vector>

#include "engine/core/Routine.hpp"
#include "game/Base/AKAMO_Component.hpp"
#include "game/Managers/KAMO_CartItem.hpp"

class KAMO_SpawnPoint;
class ZEVO_CarController;

class KAMO_MainMenuManager : public AKAMO_Manager {
    RW_TYPE(KAMO_MainMenuManager, AKAMO_Manager)
public:
    std::vector<rw::Ref<ZEVO_CarController>> allPlayerVehicles;  // by vehicle index; empty where no car spawned
    rw::Ref<KAMO_SpawnPoint> spawnPoint;                         // where the cars stand
    rw::Ref<ZEVO_CarController> currentVehicle;                  // the car shown
    int selectedVehicleIndex = 0;                                // its vehicle index
    std::vector<KAMO_CartItem*> itemsInCart;                     // the shop widgets' records, one per kind

    // The scene's garage manager (cached); none when the scene has none.
    static KAMO_MainMenuManager* Instance();

    // Stores the shown car as the selected one.
    void SelectVehicle();
    // Shows the next car (the first after the last).
    void NextVehicle();
    // Shows the previous car (the last before the first).
    void PreviousVehicle();
    // Buys the shown car when the money is enough; otherwise says how much is missing.
    void PurchaseVehicle();
    // Stores the gameplay scene to start.
    void SelectScene(int sceneIndex);
    // Saves the shown car's look and loads the selected gameplay scene.
    void StartScene();
    // Writes the shown car's loadout.
    void SaveCustomization();
    // Reads the shown car's saved loadout.
    void LoadCustomization();
    // Applies the shown car's loadout to it.
    void ApplyCustomization();
    // Toggles a customization item in the cart: an owned one drops the unpaid choice of its kind.
    void CheckItemPurchased(KAMO_CartItem* item);
    // Puts the next level of an upgrade in the cart, then refreshes the stat bars a physics step later.
    void CheckUpgradePurchased(KAMO_CartItem* item);
    // Replaces the cart's entry of the item's kind by the item.
    void AddItemToCart(KAMO_CartItem* item);
    // Removes the cart's entry of the item's kind and puts the saved part of that kind back on the car.
    void RemoveItemFromCart(KAMO_CartItem* item);
    // Empties the cart and brings back the shown car's saved look.
    void ClearCart();
    // Pays for the cart, marks its items as bought and saves the look.
    void PurchaseCart();
    // The price of the entries in the cart.
    int CartTotal() const;
    // Shows the selected car (hides the others) and announces it.
    void EnableVehicle();
    // Spawns every buyable car at the spawn point, with its saved look, hidden.
    void SpawnAllPlayerVehicles();
    // The profile's selected vehicle index.
    int GetVehicleIndex();
    // Waits one physics step, then refreshes the main-menu UI's view of the shown car.
    rw::Routine CheckCurrentVehicle();

    // Test buttons.
    void Testing_AddMoney();
    void Testing_UnlockAllCars();
    void Testing_ResetSave();

    // Drops every cart pointer to a record that is going away (a widget being destroyed).
    void ForgetItem(const KAMO_CartItem* item);

    void OnCreated() override;
    void OnStarted() override;

private:
    void RemoveFromCart(KAMO_CartItem* item);
    void RevertToSaved(KAMO_CartItem::CartItemType type);
    void RefreshShopWidgets(bool afterPurchase);
    void WarnNoCustomizer(ZEVO_CarController& car);

    static inline rw::Ref<KAMO_MainMenuManager> instance;
};
