/*
 * Binds the garage's widgets to the game state and passes requests on to KAMO_MainMenuManager. Two
 * events bring state back: OnMoneyChanged rewrites the money label, and OnVehicleChangedMM runs
 * CheckCurrentVehicle, which works out the stat bars, buttons and price again. The cart list is
 * polled instead, with OnFrame rebuilding its rows while the cart panel is visible. Event
 * subscriptions last from OnEnabled to OnDisabled, and OnCreated fills the name and money labels
 * at the start.
 */
#include "game/UI/KAMO_UI_MainMenuManager.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/Base/KAMO.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/Managers/KAMO_MainMenuManager.hpp"
#include "game/Settings/KAMO_PlayerVehicles.hpp"
#include "game/Settings/KAMO_Settings.hpp"
#include "game/UI/KAMO_UI_CartItem.hpp"
#include "game/UI/KAMO_UI_Informer.hpp"
#include "vehicle/Customization/ZEVO_Customizer.hpp"
#include "vehicle/Upgrades/ZEVO_VehicleUpgrade_UpgradeManager.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"
#include "vehicle/Vehicle/ZEVO_Stability.hpp"

RW_REGISTER(KAMO_UI_MainMenuManager, t) {
    t.Field("panels", &KAMO_UI_MainMenuManager::panels);
    t.Field("welcomePanel", &KAMO_UI_MainMenuManager::welcomePanel);
    t.Field("playerNameText", &KAMO_UI_MainMenuManager::playerNameText);
    t.Field("panelTitleText", &KAMO_UI_MainMenuManager::panelTitleText);
    t.Field("moneyText", &KAMO_UI_MainMenuManager::moneyText);
    t.Field("vehiclePriceText", &KAMO_UI_MainMenuManager::vehiclePriceText);
    t.Field("selectVehicleButton", &KAMO_UI_MainMenuManager::selectVehicleButton);
    t.Field("purchaseVehicleButton", &KAMO_UI_MainMenuManager::purchaseVehicleButton);
    t.Field("purchaseCartButton", &KAMO_UI_MainMenuManager::purchaseCartButton);
    t.Field("vehicleStats_Engine", &KAMO_UI_MainMenuManager::vehicleStats_Engine);
    t.Field("vehicleStats_Handling", &KAMO_UI_MainMenuManager::vehicleStats_Handling);
    t.Field("vehicleStats_Speed", &KAMO_UI_MainMenuManager::vehicleStats_Speed);
    t.Field("vehicleStats_Engine_Upgraded", &KAMO_UI_MainMenuManager::vehicleStats_Engine_Upgraded);
    t.Field("vehicleStats_Handling_Upgraded", &KAMO_UI_MainMenuManager::vehicleStats_Handling_Upgraded);
    t.Field("vehicleStats_Speed_Upgraded", &KAMO_UI_MainMenuManager::vehicleStats_Speed_Upgraded);
    t.Field("playerNameInputField", &KAMO_UI_MainMenuManager::playerNameInputField);
    t.Field("cartPanel", &KAMO_UI_MainMenuManager::cartPanel);
    t.Field("cartItemsContent", &KAMO_UI_MainMenuManager::cartItemsContent);
    t.Field("cartItemReference", &KAMO_UI_MainMenuManager::cartItemReference);
    t.Method("CheckCurrentVehicle", &KAMO_UI_MainMenuManager::CheckCurrentVehicle);
    t.Method("OpenPanel", &KAMO_UI_MainMenuManager::OpenPanel);
    t.Method("SetPanelTitleText", &KAMO_UI_MainMenuManager::SetPanelTitleText);
    t.Method("SetPlayerNameText", &KAMO_UI_MainMenuManager::SetPlayerNameText);
    t.Method("SetPlayerName", &KAMO_UI_MainMenuManager::SetPlayerName);
    t.Method("SelectVehicle", &KAMO_UI_MainMenuManager::SelectVehicle);
    t.Method("NextVehicle", &KAMO_UI_MainMenuManager::NextVehicle);
    t.Method("PreviousVehicle", &KAMO_UI_MainMenuManager::PreviousVehicle);
    t.Method("EnableVehicle", &KAMO_UI_MainMenuManager::EnableVehicle);
    t.Method("PurchaseVehicle", &KAMO_UI_MainMenuManager::PurchaseVehicle);
    t.Method("SelectScene", &KAMO_UI_MainMenuManager::SelectScene);
    t.Method("StartScene", &KAMO_UI_MainMenuManager::StartScene);
    t.Method("PurchaseCart", &KAMO_UI_MainMenuManager::PurchaseCart);
    t.Method("ClearCart", &KAMO_UI_MainMenuManager::ClearCart);
    t.Method("Testing_AddMoney", &KAMO_UI_MainMenuManager::Testing_AddMoney);
    t.Method("Testing_UnlockAllCars", &KAMO_UI_MainMenuManager::Testing_UnlockAllCars);
    t.Method("Testing_ResetSave", &KAMO_UI_MainMenuManager::Testing_ResetSave);
    t.Method("Quit", &KAMO_UI_MainMenuManager::Quit);
}

namespace {

// Accepts null so that callers can pass an unset reference's Get() directly. The clamp matters
// because the stat formulas can leave 0..1: a top speed of 96 gives (96 - 140) / 220 = -0.2, which
// is drawn as an empty bar.
void SetBar(rw::Image* bar, float value) {
    if (bar) bar->fillAmount = rw::Mathf::Clamp01(value);
}

// Compares the object's own flag, not that of its parents, and skips the call when nothing would
// change. UpdateCartItemsList relies on this, as it runs on every frame with the cart open.
void SetActive(rw::Component* c, bool on) {
    if (c && c->object().activeSelf() != on) c->object().SetActive(on);
}

}  // namespace

// A live cached manager is returned first, even during teardown. Only the search is held back when
// there is no engine or the world is being torn down, so callers must expect null.
KAMO_UI_MainMenuManager* KAMO_UI_MainMenuManager::Instance() {
    if (KAMO_UI_MainMenuManager* m = instance.Get(); m && !m->IsDestroyPending()) return m;
    if (!rw::Engine::Exists() || rw::TheWorld().tearingDown()) return nullptr;
    KAMO_UI_MainMenuManager* found = rw::FindObjectOfType<KAMO_UI_MainMenuManager>();
    instance = found;
    return found;
}

void KAMO_UI_MainMenuManager::OnCreated() {
    // A first-time player gets the welcome panel with the default name already filled in;
    // otherwise the panel is hidden and the field emptied. Both branches set the field without
    // raising its change notification.
    if (KAMO::IsFirstGameplay()) {
        if (rw::SceneObject* w = welcomePanel.Get()) w->SetActive(true);
        if (rw::InputField* f = playerNameInputField.Get())
            f->SetTextWithoutNotify(KAMO_Settings::Instance()->defaultPlayerName);
    } else {
        if (rw::SceneObject* w = welcomePanel.Get()) w->SetActive(false);
        if (rw::InputField* f = playerNameInputField.Get()) f->SetTextWithoutNotify("");
    }
    if (rw::Text* t = playerNameText.Get()) t->text = KAMO::GetPlayerName();
    // Called directly because the event reports only later changes.
    KAMO_OnMoneyChanged();
}

// Both handlers capture this, so they must not outlive the component. Passing this as the owner
// lets OnDisabled remove them without keeping any subscription ids.
void KAMO_UI_MainMenuManager::OnEnabled() {
    KAMO_Events::OnMoneyChanged.Subscribe(this, [this] { KAMO_OnMoneyChanged(); });
    KAMO_Events::OnVehicleChangedMM.Subscribe(this, [this] { KAMO_Events_OnVehicleChangedMM(); });
}

void KAMO_UI_MainMenuManager::OnDisabled() {
    KAMO_Events::OnMoneyChanged.UnsubscribeOwner(this);
    KAMO_Events::OnVehicleChangedMM.UnsubscribeOwner(this);
}

void KAMO_UI_MainMenuManager::OnFrame() {
    KAMO_MainMenuManager* garage = KAMO_MainMenuManager::Instance();
    rw::SceneObject* cart = cartPanel.Get();
    // activeInHierarchy also covers a cart panel hidden through one of its parents, so no rows are
    // rebuilt out of sight.
    if (garage && garage->currentVehicle && cart && cart->activeInHierarchy()) UpdateCartItemsList();
}

void KAMO_UI_MainMenuManager::KAMO_OnMoneyChanged() {
    if (rw::Text* t = moneyText.Get()) t->text = "$ " + std::to_string(KAMO::GetMoney());
}

void KAMO_UI_MainMenuManager::KAMO_Events_OnVehicleChangedMM() { CheckCurrentVehicle(); }

// Without a current vehicle it returns before touching anything, and the widgets keep what they
// last showed. PurchaseCart and ClearCart call it directly as well.
void KAMO_UI_MainMenuManager::CheckCurrentVehicle() {
    KAMO_MainMenuManager* garage = KAMO_MainMenuManager::Instance();
    ZEVO_CarController* car = garage ? garage->currentVehicle.Get() : nullptr;
    if (!car) return;

    if (ZEVO_Engine* engine = car->Engine()) {
        // Torque fills the bar from -400 to 800: 200 Nm gives (200 + 400) / 1200 = 0.5.
        SetBar(vehicleStats_Engine.Get(), (engine->maximumTorqueAsNM + 400.0f) / 1200.0f);
        // The speed bar is empty at 140 and full at 360, so 250 gives 110 / 220 = 0.5.
        SetBar(vehicleStats_Speed.Get(), (engine->maximumSpeed - 140.0f) / 220.0f);
    }
    // A strength of 0.3 fills the bar; 0.15 fills half of it.
    if (ZEVO_Stability* stability = car->Stability())
        SetBar(vehicleStats_Handling.Get(), stability->tractionHelperStrength / 0.3f);

    ZEVO_Customizer* customizer = car->Customizer();
    // Any link from the customizer to a single upgrade may be missing. The null then carries down
    // to the bars below, which are set to 0 instead of keeping the previous vehicle's value.
    ZEVO_VehicleUpgrade_UpgradeManager* upgrades = customizer ? customizer->UpgradeManager() : nullptr;
    ZEVO_VehicleUpgrade_Engine* e = upgrades ? upgrades->Engine() : nullptr;
    ZEVO_VehicleUpgrade_Handling* h = upgrades ? upgrades->Handling() : nullptr;
    ZEVO_VehicleUpgrade_Speed* s = upgrades ? upgrades->Speed() : nullptr;
    // The upgraded bars use the same scales as the base bars, so the two can be compared. A
    // default torque of 200 with an efficiency of 1.3 gives (260 + 400) / 1200 = 0.55, against 0.5
    // for the base.
    SetBar(vehicleStats_Engine_Upgraded.Get(), e ? (e->defEngine * e->efficiency + 400.0f) / 1200.0f : 0.0f);
    SetBar(vehicleStats_Handling_Upgraded.Get(), h ? h->defHandling * h->efficiency / 0.3f : 0.0f);
    SetBar(vehicleStats_Speed_Upgraded.Get(), s ? (s->defMaxSpeed * s->efficiency - 140.0f) / 220.0f : 0.0f);

    // Ownership and price go by the garage's selected index, while the bars above read the vehicle
    // object itself.
    const int index = garage->selectedVehicleIndex;
    const bool owned = KAMO::IsOwnedVehicle(index);
    SetActive(selectVehicleButton.Get(), owned);
    SetActive(purchaseVehicleButton.Get(), !owned);
    if (rw::Text* t = vehiclePriceText.Get()) {
        auto vehicles = KAMO_PlayerVehicles::Instance();
        // The index is checked against the list before it is used below. The price appears only
        // for a listed vehicle that is not owned; in other cases the label is cleared, so no
        // earlier price stays behind.
        const bool listed = vehicles && index >= 0 && index < static_cast<int>(vehicles->playerVehicles.size());
        t->text =
            !owned && listed ? "$ " + std::to_string(vehicles->playerVehicles[static_cast<size_t>(index)].price) : "";
    }
}

// Closes the listed panels before opening the target, so the target may itself be in the list.
// Null just closes them all. A target outside the list opens too, but later calls will not close
// it.
void KAMO_UI_MainMenuManager::OpenPanel(rw::SceneObject* panel) {
    for (const auto& p : panels)
        if (rw::SceneObject* o = p.Get()) o->SetActive(false);
    if (panel) panel->SetActive(true);
}

void KAMO_UI_MainMenuManager::SetPanelTitleText(const std::string& text) {
    if (rw::Text* t = panelTitleText.Get()) t->text = text;
}

// Changes the label only; SetPlayerName is the one that stores a name.
void KAMO_UI_MainMenuManager::SetPlayerNameText(const std::string& text) {
    if (rw::Text* t = playerNameText.Get()) t->text = text;
}

void KAMO_UI_MainMenuManager::SetPlayerName(rw::InputField* field) {
    if (!field) return;
    // Taken as a copy because the field passed in may be the same one that is rewritten on the
    // next line.
    const std::string text = field->text;
    if (rw::InputField* own = playerNameInputField.Get()) own->SetTextWithoutNotify(text);
    KAMO::SetPlayerName(text);
    if (rw::SceneObject* w = welcomePanel.Get()) w->SetActive(false);
    // The label reads the name back from KAMO, while the greeting below uses the text as typed.
    if (rw::Text* t = playerNameText.Get()) t->text = KAMO::GetPlayerName();
    KAMO_UI_Informer::Show("Welcome " + text + "!");
}

// Rebuilds the list from nothing: old rows are destroyed, then one copy of the template is made
// per entry. The rows therefore hold no state worth keeping between frames.
void KAMO_UI_MainMenuManager::UpdateCartItemsList() {
    KAMO_MainMenuManager* garage = KAMO_MainMenuManager::Instance();
    rw::SceneObject* content = cartItemsContent.Get();
    if (!garage || !content) return;
    rw::SceneObject* reference = cartItemReference.Get();
    for (KAMO_UI_CartItem* row : content->GetComponentsInChildren<KAMO_UI_CartItem>(true)) {
        rw::SceneObject& o = row->object();
        // The template may lie below the content object and must survive, as must the content
        // object itself. Rows already waiting to be destroyed are not destroyed a second time.
        if (&o == reference || &o == content || o.IsDestroyPending()) continue;
        rw::Object::Destroy(&o);
    }
    // The template serves only as a source for copies and must not show up as a row of its own.
    if (reference && reference->activeSelf()) reference->SetActive(false);

    int total = 0;
    for (KAMO_CartItem* entry : garage->itemsInCart) {
        if (!entry) continue;
        // Added before the template check, so the total on the purchase button is right even when
        // no rows can be made.
        total += entry->price;
        if (!reference) continue;
        rw::SpawnOptions opts;
        opts.parent = &content->transform();
        opts.worldPositionStays = false;
        rw::SceneObject* row = rw::Instantiate(*reference, opts);
        if (!row) continue;
        if (KAMO_UI_CartItem* item = row->GetComponent<KAMO_UI_CartItem>()) item->SetItem(*entry);
        // The template was switched off above, so each copy is switched on explicitly, after
        // SetItem has filled it.
        row->SetActive(true);
    }
    if (rw::Button* buy = purchaseCartButton.Get()) {
        // The button shows only for a total above zero. Prices of 300 and 450 put "$ 750" on the
        // label's second line.
        SetActive(buy, total > 0);
        if (rw::Text* label = buy->object().GetComponentInChildren<rw::Text>(true))
            label->text = "Purchase For\n$ " + std::to_string(total);
    }
}

// Like the other forwards below, this looks up the garage manager on each call and does nothing
// when there is none.
void KAMO_UI_MainMenuManager::SelectVehicle() {
    if (auto* m = KAMO_MainMenuManager::Instance()) m->SelectVehicle();
}
void KAMO_UI_MainMenuManager::NextVehicle() {
    if (auto* m = KAMO_MainMenuManager::Instance()) m->NextVehicle();
}
void KAMO_UI_MainMenuManager::PreviousVehicle() {
    if (auto* m = KAMO_MainMenuManager::Instance()) m->PreviousVehicle();
}
void KAMO_UI_MainMenuManager::EnableVehicle() {
    if (auto* m = KAMO_MainMenuManager::Instance()) m->EnableVehicle();
}
void KAMO_UI_MainMenuManager::PurchaseVehicle() {
    if (auto* m = KAMO_MainMenuManager::Instance()) m->PurchaseVehicle();
}
// The index is passed on unchanged; its range is not checked here.
void KAMO_UI_MainMenuManager::SelectScene(int sceneIndex) {
    if (auto* m = KAMO_MainMenuManager::Instance()) m->SelectScene(sceneIndex);
}
void KAMO_UI_MainMenuManager::StartScene() {
    if (auto* m = KAMO_MainMenuManager::Instance()) m->StartScene();
}
void KAMO_UI_MainMenuManager::PurchaseCart() {
    if (auto* m = KAMO_MainMenuManager::Instance()) m->PurchaseCart();
    // Refreshes the bars and buttons right after the purchase without waiting for
    // OnVehicleChangedMM.
    CheckCurrentVehicle();
}
void KAMO_UI_MainMenuManager::ClearCart() {
    if (auto* m = KAMO_MainMenuManager::Instance()) m->ClearCart();
    // Only the vehicle's widgets are refreshed here; the cart rows follow in the next OnFrame with
    // the cart visible.
    CheckCurrentVehicle();
}
// Does not write the money label, which follows through the OnMoneyChanged event.
void KAMO_UI_MainMenuManager::Testing_AddMoney() {
    if (auto* m = KAMO_MainMenuManager::Instance()) m->Testing_AddMoney();
}
void KAMO_UI_MainMenuManager::Testing_UnlockAllCars() {
    if (auto* m = KAMO_MainMenuManager::Instance()) m->Testing_UnlockAllCars();
}
void KAMO_UI_MainMenuManager::Testing_ResetSave() {
    if (auto* m = KAMO_MainMenuManager::Instance()) m->Testing_ResetSave();
}
// Goes straight to the engine, so it works without a garage manager.
void KAMO_UI_MainMenuManager::Quit() { rw::Engine::Get().Quit(); }
