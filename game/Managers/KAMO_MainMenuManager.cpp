/*
 * Runs the garage: it shows one car at a time, sells cars and handles the cart of parts and
 * upgrades. At the start one car is spawned for each vehicle entry, all on the same spot and
 * inactive, and EnableVehicle then switches on the selected one. The same index addresses the
 * spawned cars and the vehicle entries, so the two lists must keep the same order. Chosen parts
 * are previewed on the shown car's loadout in memory, while its saved loadout is what a dropped
 * choice returns to.
 */
#include "game/Managers/KAMO_MainMenuManager.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "game/Base/KAMO.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/Managers/KAMO_SpawnPoint.hpp"
#include "game/Settings/KAMO_PlayerVehicles.hpp"
#include "game/Settings/KAMO_Settings.hpp"
#include "game/UI/KAMO_UI_Informer.hpp"
#include "game/UI/KAMO_UI_MainMenuManager.hpp"
#include "game/UI/KAMO_UI_PurchaseItem.hpp"
#include "game/UI/KAMO_UI_PurchaseUpgrade.hpp"
#include "vehicle/Customization/ZEVO_CustomizationLoadout.hpp"
#include "vehicle/Customization/ZEVO_Customizer.hpp"
#include "vehicle/Customization/ZEVO_VehicleUpgrade_Cosmetics.hpp"
#include "vehicle/Customization/ZEVO_VehicleUpgrade_WheelManager.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Upgrades/ZEVO_VehicleUpgrade_UpgradeManager.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Lights.hpp"

RW_REGISTER(KAMO_MainMenuManager, t) {
    t.Field("spawnPoint", &KAMO_MainMenuManager::spawnPoint);
    t.Field("selectedVehicleIndex", &KAMO_MainMenuManager::selectedVehicleIndex);
    t.Method("SelectVehicle", &KAMO_MainMenuManager::SelectVehicle);
    t.Method("NextVehicle", &KAMO_MainMenuManager::NextVehicle);
    t.Method("PreviousVehicle", &KAMO_MainMenuManager::PreviousVehicle);
    t.Method("PurchaseVehicle", &KAMO_MainMenuManager::PurchaseVehicle);
    t.Method("SelectScene", &KAMO_MainMenuManager::SelectScene);
    t.Method("StartScene", &KAMO_MainMenuManager::StartScene);
    t.Method("SaveCustomization", &KAMO_MainMenuManager::SaveCustomization);
    t.Method("LoadCustomization", &KAMO_MainMenuManager::LoadCustomization);
    t.Method("ApplyCustomization", &KAMO_MainMenuManager::ApplyCustomization);
    t.Method("ClearCart", &KAMO_MainMenuManager::ClearCart);
    t.Method("PurchaseCart", &KAMO_MainMenuManager::PurchaseCart);
    t.Method("EnableVehicle", &KAMO_MainMenuManager::EnableVehicle);
    t.Method("Testing_AddMoney", &KAMO_MainMenuManager::Testing_AddMoney);
    t.Method("Testing_UnlockAllCars", &KAMO_MainMenuManager::Testing_UnlockAllCars);
    t.Method("Testing_ResetSave", &KAMO_MainMenuManager::Testing_ResetSave);
}

namespace {

using ItemType = KAMO_CartItem::CartItemType;

// Returns null for an index outside the list or when there is no list, so callers test the result
// before they read a price.
const KAMO_PlayerVehicles::PlayerVehicle* VehicleEntry(int index) {
    auto vehicles = KAMO_PlayerVehicles::Instance();
    if (!vehicles || index < 0 || index >= static_cast<int>(vehicles->playerVehicles.size())) return nullptr;
    return &vehicles->playerVehicles[static_cast<size_t>(index)];
}

}  // namespace

// Also returns null while the world is being torn down, so late calls from objects on their way
// out do not start a search.
KAMO_MainMenuManager* KAMO_MainMenuManager::Instance() {
    if (KAMO_MainMenuManager* m = instance.Get(); m && !m->IsDestroyPending()) return m;
    if (!rw::Engine::Exists() || rw::TheWorld().tearingDown()) return nullptr;
    KAMO_MainMenuManager* found = rw::FindObjectOfType<KAMO_MainMenuManager>();
    instance = found;
    return found;
}

// The index is read here because OnStarted passes it on to EnableVehicle without reading the
// profile again.
void KAMO_MainMenuManager::OnCreated() {
    KAMO::ResumeGame();
    allPlayerVehicles.clear();
    selectedVehicleIndex = KAMO::GetVehicle();
}

// The cars must exist before one can be shown; EnableVehicle works on the list filled by the first
// call.
void KAMO_MainMenuManager::OnStarted() {
    SpawnAllPlayerVehicles();
    EnableVehicle();
}

void KAMO_MainMenuManager::WarnNoCustomizer(ZEVO_CarController& car) {
    rw::Log::Warning("Customizer couldn't found on this player vehicle named " + car.name() +
                     ", please add customizer component through the ZEVO_CarController!");
}

// Spawns the cars for the whole list up front, so changing the shown car later only switches
// objects on and off.
void KAMO_MainMenuManager::SpawnAllPlayerVehicles() {
    if (!spawnPoint) {
        rw::Log::Error(
            "Spawn point couldn't found, creating it at vector3 zero. Be sure to create a spawn point and assign it "
            "in the KAMO_MainMenuManager!");
        rw::SceneObject* o = rw::SceneObject::Create("KAMO_SpawnPoint");
        spawnPoint = o->AddComponent<KAMO_SpawnPoint>();
        // The substitute point is unrotated, as glm::quat takes w first.
        o->transform().SetPositionAndRotation(glm::vec3(0.0f, 1.5f, 15.0f), glm::quat(1, 0, 0, 0));
    }
    auto vehicles = KAMO_PlayerVehicles::Instance();
    if (!vehicles) return;
    const rw::Transform& at = spawnPoint->transform();
    for (const auto& entry : vehicles->playerVehicles) {
        ZEVO_CarController* car = ZEVO::SpawnZEV(entry.vehicle.get(), at.position(), at.rotation(), true, false, false);
        // The slot stays (empty) for a missing template, so the list keeps the vehicle indices.
        allPlayerVehicles.emplace_back(car);
        if (!car) continue;
        if (ZEVO_Lights* lights = car->Lights()) lights->lowBeamHeadlights = true;
        else
            rw::Log::Warning("Lights couldn't found on this player vehicle named " + car->name() +
                             ", please add lights component through the ZEVO_CarController!");
        if (ZEVO_Customizer* customizer = car->Customizer()) {
            // Previews stay in memory; the garage writes the loadout itself.
            customizer->autoSave = false;
            // A car with a saved loadout wears it from the start. For a car without one the
            // current loadout is saved, which gives RevertToSaved and ClearCart something to go
            // back to.
            if (rw::Prefs::HasKey(customizer->saveFileName)) {
                customizer->Load();
                customizer->Initialize();
            } else {
                customizer->Save();
            }
        } else {
            WarnNoCustomizer(*car);
        }
        // Switched off only after lights and loadout are set. The cars share one position, so no
        // more than one may be active at a time.
        car->object().SetActive(false);
    }
}

// Hides each car and then shows the selected one, so it serves both for changing the car and for
// refreshing it after a purchase. The change event is raised even if no car could be shown.
void KAMO_MainMenuManager::EnableVehicle() {
    for (const auto& ref : allPlayerVehicles)
        if (ZEVO_CarController* car = ref.Get()) car->object().SetActive(false);
    // Stays empty if the selected slot has no car; the customization methods then return without
    // doing anything.
    currentVehicle = nullptr;

    const int count = static_cast<int>(allPlayerVehicles.size());
    // With 5 cars, a saved index of 7 and a default of 2, car 2 is shown; a default of 9 does not
    // fit either and gives car 0. An empty list skips this, since no index would be valid.
    if (count > 0 && (selectedVehicleIndex < 0 || selectedVehicleIndex >= count)) {
        // A saved index from a longer list: the default car, else the first.
        const int fallback = KAMO_Settings::Instance()->defaultSelectedVehicleIndex;
        rw::Log::Warning("The selected vehicle " + std::to_string(selectedVehicleIndex) +
                         " is not in KAMO_PlayerVehicles; showing vehicle " +
                         std::to_string(fallback >= 0 && fallback < count ? fallback : 0) + " instead.");
        selectedVehicleIndex = fallback >= 0 && fallback < count ? fallback : 0;
    }
    if (selectedVehicleIndex >= 0 && selectedVehicleIndex < count) {
        if (ZEVO_CarController* car = allPlayerVehicles[static_cast<size_t>(selectedVehicleIndex)].Get()) {
            currentVehicle = car;
            car->object().SetActive(true);
            ZEVO::RegisterPlayerVehicle(car, false, false);
            // A car priced below 1 is free and is unlocked the first time it is shown, without a
            // purchase.
            if (const auto* entry = VehicleEntry(selectedVehicleIndex); entry && entry->price < 1)
                KAMO::UnlockVehicle(selectedVehicleIndex);
        }
    }
    KAMO_Events::Event_OnVehicleChangedMM();
    // The shown car captures its base stats when it first applies its loadout: draw the bars again then.
    if (currentVehicle) StartRoutine(CheckCurrentVehicle());
}

// Wraps at the end: with 5 cars, index 4 becomes 5 and then 0. An empty list leaves the index
// alone.
void KAMO_MainMenuManager::NextVehicle() {
    const int count = static_cast<int>(allPlayerVehicles.size());
    if (count > 0) {
        ++selectedVehicleIndex;
        if (selectedVehicleIndex >= count) selectedVehicleIndex = 0;
    }
    EnableVehicle();
}

void KAMO_MainMenuManager::PreviousVehicle() {
    const int count = static_cast<int>(allPlayerVehicles.size());
    if (count > 0) {
        --selectedVehicleIndex;
        // Stepping back from the first car gives -1, which becomes the last index, 4 with 5 cars.
        if (selectedVehicleIndex < 0) selectedVehicleIndex = count - 1;
    }
    EnableVehicle();
}

// Browsing changes only selectedVehicleIndex; the choice reaches the profile here.
void KAMO_MainMenuManager::SelectVehicle() { KAMO::SetVehicle(selectedVehicleIndex); }

void KAMO_MainMenuManager::PurchaseVehicle() {
    const auto* entry = VehicleEntry(selectedVehicleIndex);
    if (!entry) return;
    const int money = KAMO::GetMoney();
    // A balance equal to the price is enough.
    if (money >= entry->price) {
        KAMO::UnlockVehicle(selectedVehicleIndex);
        KAMO::ChangeMoney(-entry->price);
        KAMO_UI_Informer::Show("New vehicle has been purchased!");
        // Showing the car again raises the change event, so its listeners can pick up the new
        // ownership.
        EnableVehicle();
    } else {
        // The difference is taken in 64 bits, so a large price and a negative balance cannot
        // overflow it. A price of 5000 with 3200 in hand reports 1800.
        KAMO_UI_Informer::Show(std::to_string(static_cast<long long>(entry->price) - money) +
                               " more money needed to purchase this vehicle!");
    }
}

void KAMO_MainMenuManager::SelectScene(int sceneIndex) { KAMO::SetScene(sceneIndex); }

void KAMO_MainMenuManager::StartScene() {
    SaveCustomization();
    KAMO::StartGameplayScene();
}

// Does nothing without a shown car; a car without a customizer gets a warning and no message to
// the player.
void KAMO_MainMenuManager::SaveCustomization() {
    ZEVO_CarController* car = currentVehicle.Get();
    if (!car) return;
    ZEVO_Customizer* customizer = car->Customizer();
    if (!customizer) {
        WarnNoCustomizer(*car);
        return;
    }
    customizer->Save();
    KAMO_UI_Informer::Show("Customization saved!");
}

// Only reads the saved loadout back into memory. The car changes its look when ApplyCustomization
// follows, as in ClearCart.
void KAMO_MainMenuManager::LoadCustomization() {
    ZEVO_CarController* car = currentVehicle.Get();
    if (!car) return;
    if (ZEVO_Customizer* customizer = car->Customizer()) customizer->Load();
    else WarnNoCustomizer(*car);
}

void KAMO_MainMenuManager::ApplyCustomization() {
    ZEVO_CarController* car = currentVehicle.Get();
    if (!car) return;
    if (ZEVO_Customizer* customizer = car->Customizer()) customizer->Initialize();
    else WarnNoCustomizer(*car);
}

// The cart stores pointers, not copies, so a record has to outlive its stay in the cart or be
// taken out with ForgetItem.
void KAMO_MainMenuManager::AddItemToCart(KAMO_CartItem* item) {
    if (!item) return;
    // A second paint pushes out the first and goes to the end of the list, so the total never
    // counts two choices of one kind.
    std::erase_if(itemsInCart, [item](KAMO_CartItem* e) { return e && e->itemType == item->itemType; });
    if (std::find(itemsInCart.begin(), itemsInCart.end(), item) == itemsInCart.end()) itemsInCart.push_back(item);
}

// Matches by kind, not by record: passing one wheel takes out whichever wheel is in the cart. The
// car keeps what it wears.
void KAMO_MainMenuManager::RemoveFromCart(KAMO_CartItem* item) {
    if (!item) return;
    std::erase_if(itemsInCart, [item](KAMO_CartItem* e) { return e && e->itemType == item->itemType; });
    std::erase(itemsInCart, item);
}

void KAMO_MainMenuManager::RemoveItemFromCart(KAMO_CartItem* item) {
    if (!item) return;
    // Has to be found out before the removal, which wipes out the evidence. If the kind was not in
    // the cart, the car is left as it is.
    const bool hadKind = std::any_of(itemsInCart.begin(), itemsInCart.end(),
                                     [item](KAMO_CartItem* e) { return e && e->itemType == item->itemType; });
    RemoveFromCart(item);
    // The part left the cart unpaid: the car wears the saved one again, so nothing is had for free.
    if (hadKind) {
        RevertToSaved(item->itemType);
        RefreshShopWidgets(false);  // the upgrade buttons show the reverted levels
    }
}

// Compares addresses and never reads the record, so it also works for one whose owner is being
// destroyed. The preview on the car is not touched.
void KAMO_MainMenuManager::ForgetItem(const KAMO_CartItem* item) { std::erase(itemsInCart, item); }

// Takes back one kind of part on the shown car: the saved values for that kind are copied into the
// live loadout and its manager applies them. Unpaid previews of other kinds stay on the car.
void KAMO_MainMenuManager::RevertToSaved(ItemType type) {
    ZEVO_CarController* car = currentVehicle.Get();
    ZEVO_Customizer* customizer = car ? car->Customizer() : nullptr;
    if (!customizer) return;
    std::shared_ptr<ZEVO_CustomizationLoadout> saved;
    if (rw::Prefs::HasKey(customizer->saveFileName))
        saved = ZEVO_CustomizationLoadout::FromJsonText(rw::Prefs::GetString(customizer->saveFileName));
    // If nothing is saved, or the saved text yields no loadout, the default values of a new
    // loadout are used.
    if (!saved) saved = std::make_shared<ZEVO_CustomizationLoadout>();
    // A reference to the loadout in use, so the assignments below are what the managers see when
    // they initialize again.
    ZEVO_CustomizationLoadout& now = *customizer->GetLoadout();
    switch (type) {
        case ItemType::Paint:
            now.paint = saved->paint;
            if (auto* m = customizer->PaintManager()) m->Initialize();
            // Going back to the saved paint also sets up the spoiler again, after the body paint.
            if (auto* m = customizer->SpoilerManager()) m->Initialize();
            break;
        case ItemType::Wheel:
            now.wheel = saved->wheel;
            if (auto* m = customizer->WheelManager()) m->Initialize();
            break;
        case ItemType::Spoiler:
            now.spoiler = saved->spoiler;
            if (auto* m = customizer->SpoilerManager()) m->Initialize();
            break;
        case ItemType::Siren:
            now.siren = saved->siren;
            if (auto* m = customizer->SirenManager()) m->Initialize();
            break;
        case ItemType::Decal:
            // The four decal positions count as one kind in the cart, so they go back together.
            now.decalIndexFront = saved->decalIndexFront;
            now.decalIndexBack = saved->decalIndexBack;
            now.decalIndexLeft = saved->decalIndexLeft;
            now.decalIndexRight = saved->decalIndexRight;
            if (auto* m = customizer->DecalManager()) m->Initialize();
            break;
        case ItemType::Neon:
            now.neonIndex = saved->neonIndex;
            if (auto* m = customizer->NeonManager()) m->Initialize();
            break;
        case ItemType::UpgradeEngine:
        case ItemType::UpgradeHandling:
        case ItemType::UpgradeSpeed:
            // Only the level of the removed kind goes back. With engine level 1 saved and engine 3
            // and speed 2 previewed, removing the engine item gives engine 1 and leaves speed at
            // 2.
            if (type == ItemType::UpgradeEngine) now.engineLevel = saved->engineLevel;
            if (type == ItemType::UpgradeHandling) now.handlingLevel = saved->handlingLevel;
            if (type == ItemType::UpgradeSpeed) now.speedLevel = saved->speedLevel;
            if (auto* m = customizer->UpgradeManager()) m->Initialize();
            // The levels change the car's stats, so the stat bars are drawn again after the next
            // physics step.
            StartRoutine(CheckCurrentVehicle());
            break;
    }
}

void KAMO_MainMenuManager::CheckItemPurchased(KAMO_CartItem* item) {
    if (!item) return;
    // Choosing an owned item costs nothing and drops an earlier unpaid choice of its kind.
    if (rw::Prefs::HasKey(item->saveKey)) RemoveFromCart(item);
    else AddItemToCart(item);
}

// Without a customizer the cart stays unchanged, and the warning appears only if there is a car to
// name.
void KAMO_MainMenuManager::CheckUpgradePurchased(KAMO_CartItem* item) {
    if (!item) return;
    ZEVO_CarController* car = currentVehicle.Get();
    ZEVO_Customizer* customizer = car ? car->Customizer() : nullptr;
    if (!customizer) {
        if (car) WarnNoCustomizer(*car);
        return;
    }
    if (rw::Prefs::HasKey(customizer->saveFileName + item->saveKey)) RemoveFromCart(item);
    else AddItemToCart(item);
    // Runs whether or not the upgrade is owned, since the stat bars have to follow the chosen
    // level in both cases.
    StartRoutine(CheckCurrentVehicle());
}

rw::Routine KAMO_MainMenuManager::CheckCurrentVehicle() {
    co_await rw::WaitForPhysicsStep();
    // The menu is looked up after the wait, so one that has closed in the meantime is simply
    // skipped.
    if (KAMO_UI_MainMenuManager* ui = KAMO_UI_MainMenuManager::Instance()) ui->CheckCurrentVehicle();
}

// Adds up in 64 bits and clamps at the end, so high prices cannot wrap round to a negative total.
// Two items of 2,000,000,000 make 4,000,000,000, which is returned as 2,147,483,647.
int KAMO_MainMenuManager::CartTotal() const {
    long long sum = 0;
    for (const KAMO_CartItem* e : itemsInCart)
        if (e) sum += e->price;
    return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}

// Unlike RevertToSaved, this brings back the whole saved loadout at once. The cart is emptied
// first, so the widgets refreshed at the end already find it empty.
void KAMO_MainMenuManager::ClearCart() {
    itemsInCart.clear();
    LoadCustomization();
    ApplyCustomization();
    RefreshShopWidgets(false);
}

void KAMO_MainMenuManager::PurchaseCart() {
    const int sum = CartTotal();
    // The balance is compared with the whole total before anything is changed, so the cart is
    // bought complete or not at all. With 500 in hand, a total of 500 passes and 501 is refused.
    if (KAMO::GetMoney() < sum) {
        KAMO_UI_Informer::Show("Not enough money to purchase the cart!");
        return;
    }
    KAMO::ChangeMoney(-sum);
    for (const KAMO_CartItem* e : itemsInCart)
        if (e) rw::Prefs::SetInt(e->saveKey, 1);
    // Stores the loadout the car wears now, so a later ClearCart returns to the bought parts and
    // not to the ones before them.
    SaveCustomization();
    itemsInCart.clear();
    // Comes last, when the payment, the saved loadout and the empty cart are all in place.
    RefreshShopWidgets(true);
}

// Brings the shop buttons in line with the cart and the car. After a purchase the widgets check
// ownership again; otherwise they run the same code as when they are enabled.
void KAMO_MainMenuManager::RefreshShopWidgets(bool afterPurchase) {
    for (KAMO_UI_PurchaseItem* w : rw::FindObjectsOfType<KAMO_UI_PurchaseItem>(true)) {
        if (afterPurchase) w->CheckPurchase();
        else w->OnEnabled();
    }
    for (KAMO_UI_PurchaseUpgrade* w : rw::FindObjectsOfType<KAMO_UI_PurchaseUpgrade>(true)) {
        if (afterPurchase) {
            // Upgrade widgets are refreshed before their purchase check, a step the item widgets
            // do not have.
            w->Refresh();
            w->CheckPurchase();
        } else {
            w->OnEnabled();
        }
    }
}

// Gives the vehicle stored in the profile, which differs from the shown one while the player
// browses and has not yet called SelectVehicle.
int KAMO_MainMenuManager::GetVehicleIndex() { return KAMO::GetVehicle(); }

void KAMO_MainMenuManager::Testing_AddMoney() { KAMO::ChangeMoney(10000); }
void KAMO_MainMenuManager::Testing_UnlockAllCars() { KAMO::UnlockAllVehicles(); }
void KAMO_MainMenuManager::Testing_ResetSave() { KAMO::ResetGame(); }
