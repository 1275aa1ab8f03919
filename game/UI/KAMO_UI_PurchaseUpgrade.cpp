/*
 * Everything here hangs on the number in the upgrade button's text: ShownLevel parses it,
 * UpgradePrice turns it into money, and CheckPurchase decides from it whether a price is shown.
 * OnFrame repeats CheckPurchase, so panel, text and isUpgraded follow the level without any change
 * event. A click relies on the isUpgraded left by the latest check, writes the price into item and
 * hands the manager that item's address.
 */
#include "game/UI/KAMO_UI_PurchaseUpgrade.hpp"

#include <charconv>
#include <string>

#include "control/UI/ZEVO_UI_Upgrade.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Graphic.hpp"
#include "game/Managers/KAMO_MainMenuManager.hpp"

RW_REGISTER(KAMO_UI_PurchaseUpgrade, t) {
    t.Field("item", &KAMO_UI_PurchaseUpgrade::item);
    t.Field("defaultPrice", &KAMO_UI_PurchaseUpgrade::defaultPrice);
    t.Field("maximumLevel", &KAMO_UI_PurchaseUpgrade::maximumLevel);
    t.Field("pricePanel", &KAMO_UI_PurchaseUpgrade::pricePanel);
    t.Field("priceText", &KAMO_UI_PurchaseUpgrade::priceText);
    t.Field("button", &KAMO_UI_PurchaseUpgrade::button);
    t.Field("isUpgraded", &KAMO_UI_PurchaseUpgrade::isUpgraded);
    t.Method("OnPointerClick", &KAMO_UI_PurchaseUpgrade::OnPointerClick);
    t.Method("CheckPurchase", &KAMO_UI_PurchaseUpgrade::CheckPurchase);
    t.Method("Refresh", &KAMO_UI_PurchaseUpgrade::Refresh);
}

std::optional<int> KAMO_UI_PurchaseUpgrade::ShownLevel() {
    ZEVO_UI_Upgrade* b = button.Get();
    rw::Text* text = b ? b->levelText.Get() : nullptr;
    if (!text) return std::nullopt;
    // The whole text must be a decimal integer (surrounding spaces allowed); anything else is no level.
    const std::string& s = text->text;
    size_t begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return std::nullopt;
    const size_t end = s.find_last_not_of(" \t\r\n") + 1;
    // std::from_chars accepts a minus sign but no plus, so a leading '+' is stepped over first:
    // "+3" reads as 3.
    if (s[begin] == '+') ++begin;
    int level = 0;
    const auto [ptr, ec] = std::from_chars(s.data() + begin, s.data() + end, level);
    // Parsing must also stop exactly at the end: "3/5" yields 3 without an error but leaves "/5",
    // so it counts as no level.
    if (ec != std::errc() || ptr != s.data() + end) return std::nullopt;
    return level;
}

int KAMO_UI_PurchaseUpgrade::UpgradeLevel() { return ShownLevel().value_or(0); }

int KAMO_UI_PurchaseUpgrade::UpgradePrice() {
    // Share of the top price, which is 1.5 times defaultPrice. With defaultPrice 1000 and level 2
    // shown, the share is 3/6 and the price 750; from level 5 on the clamp holds it at 1500.
    const float share = rw::Mathf::Clamp01((static_cast<float>(UpgradeLevel()) + 1.0f) / 6.0f);
    return static_cast<int>(static_cast<float>(defaultPrice) * 1.5f * share);
}

void KAMO_UI_PurchaseUpgrade::Refresh() {
    if (!button) button = GetComponent<ZEVO_UI_Upgrade>();
}

bool KAMO_UI_PurchaseUpgrade::CheckPurchase() {
    Refresh();
    if (!button) return false;
    const std::optional<int> level = ShownLevel();
    // An unreadable level offers nothing: no price and no purchase.
    isUpgraded = !level || *level >= maximumLevel;
    // The panel must be active exactly when isUpgraded is false, so equal flags mean it is in the
    // wrong state; SetActive is skipped when nothing changes.
    if (rw::SceneObject* p = pricePanel.Get(); p && p->activeSelf() == isUpgraded) p->SetActive(!isUpgraded);
    if (rw::Text* t = priceText.Get())
        t->text = isUpgraded ? std::string() : std::string("$").append(std::to_string(UpgradePrice()));
    return isUpgraded;
}

void KAMO_UI_PurchaseUpgrade::OnCreated() {
    Refresh();
    CheckPurchase();
    defaultPrice = item.price;
}

void KAMO_UI_PurchaseUpgrade::OnEnabled() {
    Refresh();
    if (!button) return;
    CheckPurchase();
    button->RefreshLevel();
}

void KAMO_UI_PurchaseUpgrade::OnDestroyed() {
    // The manager was given the address of a member of this component, so it has to drop that
    // entry before the component goes.
    if (KAMO_MainMenuManager* m = KAMO_MainMenuManager::Instance()) m->ForgetItem(&item);
}

void KAMO_UI_PurchaseUpgrade::OnFrame() { isUpgraded = CheckPurchase(); }

void KAMO_UI_PurchaseUpgrade::OnPointerClick() {
    ZEVO_UI_Upgrade* b = button.Get();
    if (!b || !b->isActiveAndEnabled() || isUpgraded) return;
    // UpgradeLevel reads an unreadable text as 0, which would sell the upgrade at the first
    // level's price.
    if (!ShownLevel()) return;
    // Priced before the call, because the manager receives the entry itself and not a separate
    // price.
    item.price = UpgradePrice();
    if (KAMO_MainMenuManager* m = KAMO_MainMenuManager::Instance()) m->CheckUpgradePurchased(&item);
}
