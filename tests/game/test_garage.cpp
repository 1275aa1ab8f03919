// The garage main menu: buying cars, the cart and its purchase flags, previews
// that stay unpaid, the shop widgets' prices, the showroom's fallbacks, and a
// play-through from the main menu into the City through the UI.
#include <string>
#include <vector>

#include "control/UI/ZEVO_UI_Upgrade.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/Cameras/KAMO_Camera_Orbit.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Managers/KAMO_MainMenuManager.hpp"
#include "game/Managers/KAMO_SceneManager.hpp"
#include "game/UI/KAMO_UI_Drag.hpp"
#include "game/UI/KAMO_UI_Informer.hpp"
#include "game/UI/KAMO_UI_MainMenuManager.hpp"
#include "game/UI/KAMO_UI_PurchaseUpgrade.hpp"
#include "tests/game/GameTest.hpp"
#include "vehicle/Customization/ZEVO_Customizer.hpp"
#include "vehicle/Customization/ZEVO_VehicleUpgrade_Cosmetics.hpp"
#include "vehicle/Upgrades/ZEVO_VehicleUpgrade_UpgradeManager.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Engine.hpp"

namespace gametest {
namespace {

using ItemType = KAMO_CartItem::CartItemType;

// Builds a save text in which only car 0 is owned, whatever vehicle is selected. The name is set
// and firstGameplay is false; the play-through test writes an empty save instead to meet the
// welcome panel.
std::string Profile(int money, int vehicle = 0) {
    return R"({"playerName": "Alex", "playerMoney": )" + std::to_string(money) + R"(, "selectedVehicle": )" +
           std::to_string(vehicle) +
           R"(, "selectedScene": 1, "ownedVehicles": [0], "audioVolume": 1, "musicVolume": 0.65,
              "imageEffects": false, "shadows": false, "firstGameplay": false})";
}

class Garage : public GameTest {
protected:
    // The base fixture sets up the engine first. Rendering and UI are added on top because these
    // tests click real buttons at their screen position.
    void SetUp() override {
        GameTest::SetUp();
        engine.AddSubsystem(std::make_unique<rw::RenderSystem>());
        engine.AddSubsystem(std::make_unique<rw::UISystem>());
    }
    // The pointer and drag state are static and outlive a test, so they are cleared here along
    // with the active scene. The base tear-down comes last.
    void TearDown() override {
        rw::EventSystem::Reset();
        KAMO_UI_Drag::ResetInputs();
        // A later test in this process that reloads "the active scene" must not get the garage,
        // which stores every car's default loadout when it opens.
        rw::SceneManager::Reset();
        GameTest::TearDown();
    }
    // Loads the garage with a profile and lets it spawn its cars.
    void Open(int money, int vehicle = 0) {
        // The save has to be written before the scene loads, because the garage picks its car and
        // money from it while opening.
        WriteSave(Profile(money, vehicle));
        ASSERT_EQ(SceneIndex("Garage"), 0);
        ASSERT_TRUE(rw::SceneManager::LoadScene(0));
        Steps(3);
        garage = KAMO_MainMenuManager::Instance();
        ui = KAMO_UI_MainMenuManager::Instance();
        ASSERT_TRUE(garage && ui);
        ASSERT_TRUE(garage->currentVehicle);
    }
    // Clicks the UI element at a path from the canvas root.
    void Click(const std::string& path) {
        rw::Transform* t = ui->transform().Find(path);
        ASSERT_TRUE(t) << path;
        auto* rect = t->object().GetComponent<rw::RectTransform>();
        ASSERT_TRUE(rect && t->object().activeInHierarchy()) << path;
        const glm::vec2 at = rect->screenRect().center();
        rw::EventSystem::PointerDown(rw::EventSystem::kMouse, at);
        rw::EventSystem::PointerUp(rw::EventSystem::kMouse, at);
        Steps(2);
    }
    // Reads the last message even after the toast has been hidden, because the text is kept. A
    // test that expects no new toast must therefore empty the text first.
    static std::string Toast() {
        KAMO_UI_Informer* i = KAMO_UI_Informer::Instance();
        return i && i->infoText ? i->infoText->text : std::string();
    }
    ZEVO_Customizer* Customizer() { return garage->currentVehicle->Customizer(); }
    // Reads the loadout back from the preferences under the current car's key, not from the live
    // customizer. This is how the tests tell a saved part from one that is only previewed.
    std::shared_ptr<ZEVO_CustomizationLoadout> Stored() {
        return ZEVO_CustomizationLoadout::FromJsonText(rw::Prefs::GetString(Customizer()->saveFileName));
    }

    // Both pointers belong to the loaded scene and are fetched again after each load; a pointer
    // kept from an earlier scene must not be used.
    KAMO_MainMenuManager* garage = nullptr;
    KAMO_UI_MainMenuManager* ui = nullptr;
};

TEST_F(Garage, ShowsEveryBuyableCarOneAtATimeAndWrapsAround) {
    Open(10000);
    const size_t count = KAMO_PlayerVehicles::Instance()->playerVehicles.size();
    ASSERT_EQ(garage->allPlayerVehicles.size(), count);
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(garage->allPlayerVehicles[i]->object().activeSelf(), i == 0);
    // From car 0, one step back lands on the last index, count - 1, and one step forward from
    // there returns to 0.
    garage->PreviousVehicle();
    EXPECT_EQ(garage->selectedVehicleIndex, static_cast<int>(count) - 1);
    garage->NextVehicle();
    EXPECT_EQ(garage->selectedVehicleIndex, 0);
    EXPECT_EQ(KAMO::IsOwnedVehicle(0), true) << "a free car is owned once shown";
    // The orbit camera follows the car and turns by itself without drags.
    KAMO_Camera_Orbit* orbit = rw::FindObjectOfType<KAMO_Camera_Orbit>();
    ASSERT_TRUE(orbit);
    const float x0 = orbit->x;
    Seconds(1.0f);
    // The orbit turns about 7.5 degrees in one second; the tolerance leaves room for the length of
    // the steps.
    EXPECT_NEAR(orbit->x - x0, 7.5f, 0.3f);
    KAMO_UI_Drag::dragInput = {1.0f, 0.0f};
    Steps(1);
    EXPECT_FALSE(orbit->orbiting);
    EXPECT_GT(orbit->orbitingTimer, 1.4f);
    EXPECT_EQ(KAMO_UI_Drag::dragInput, glm::vec2(0.0f)) << "the camera takes the drag once";
    // The limits of -400 and 400 would let -370 through unchanged, so the result of -10 proves
    // that a full turn is added before clamping. In the third case 50 needs no wrap and is cut to
    // the upper limit of 45.
    EXPECT_FLOAT_EQ(KAMO_Camera_Orbit::ClampAngle(-370.0f, -400.0f, 400.0f), -10.0f);
    EXPECT_FLOAT_EQ(KAMO_Camera_Orbit::ClampAngle(370.0f, -400.0f, 400.0f), 10.0f);
    EXPECT_FLOAT_EQ(KAMO_Camera_Orbit::ClampAngle(50.0f, 10.0f, 45.0f), 45.0f);
    // The authored scene is complete: the hub finds nothing missing.
    KAMO_SceneManager* hub = KAMO_SceneManager::Instance();
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->levelType, KAMO_SceneManager::LevelType::MainMenu);
    EXPECT_EQ(hub->MainMenuManager(), garage);
    EXPECT_EQ(hub->CameraOrbit(), orbit);
    EXPECT_FALSE(hub->CheckErrors());
}

TEST_F(Garage, BuyingACarNeedsTheMoneyAndSaysWhatIsMissing) {
    struct Case {
        int money;
        std::string toast;
        bool owned;
        int moneyAfter;
    };
    const int price = KAMO_PlayerVehicles::Instance()->playerVehicles[1].price;
    ASSERT_EQ(price, 18000);
    // The toast names the gap, 18000 - 7000 = 11000, and a successful purchase leaves 20000 -
    // 18000 = 2000.
    for (const Case& c : {Case{7000, "11000 more money needed to purchase this vehicle!", false, 7000},
                          Case{20000, "New vehicle has been purchased!", true, 2000}}) {
        SCOPED_TRACE(c.money);
        // Each case opens the garage again with a newly written profile, so neither money nor
        // ownership carries over from the case before.
        Open(c.money);
        Click("Panels/Main Panel/Next Vehicle");
        EXPECT_TRUE(ui->purchaseVehicleButton->object().activeSelf());
        EXPECT_FALSE(ui->selectVehicleButton->object().activeSelf());
        EXPECT_EQ(ui->vehiclePriceText->text, "$ 18000");
        Click("Panels/Main Panel/Purchase Vehicle");
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_EQ(KAMO::IsOwnedVehicle(1), c.owned);
        EXPECT_EQ(KAMO::GetMoney(), c.moneyAfter);
        // The select button and the price text swap with ownership: an owned car can be selected
        // and shows no price, while an unowned one keeps its price.
        EXPECT_EQ(ui->selectVehicleButton->object().activeSelf(), c.owned);
        EXPECT_EQ(ui->vehiclePriceText->text, c.owned ? "" : "$ 18000");
        EXPECT_EQ(ui->moneyText->text, "$ " + std::to_string(c.moneyAfter));
        EXPECT_EQ(KAMO::GetVehicle(), 0) << "only the select button stores the choice";
    }
}

TEST_F(Garage, TheCartHoldsOneEntryPerKindAndItsPurchaseWritesTheFlags) {
    Open(5000);
    // The cart stores pointers to these locals, so they must outlive their time in it, and the
    // checks below compare addresses, not contents.
    KAMO_CartItem red(ItemType::Paint, "Paint_Red", "Red", 1500), blue(ItemType::Paint, "Paint_Blue", "Blue", 1500);
    KAMO_CartItem wing(ItemType::Spoiler, "Spoiler_Wing", "Wing", 4000);
    garage->CheckItemPurchased(&red);
    garage->CheckItemPurchased(&blue);
    garage->CheckItemPurchased(&wing);
    // Blue takes the place of red because both are paints, while the wing is of another kind and
    // gets its own entry. The total is 1500 + 4000 = 5500, which is 500 more than the player has.
    ASSERT_EQ(garage->itemsInCart, (std::vector<KAMO_CartItem*>{&blue, &wing}));
    EXPECT_EQ(garage->CartTotal(), 5500);
    // Not enough money: nothing changes.
    garage->PurchaseCart();
    EXPECT_EQ(Toast(), "Not enough money to purchase the cart!");
    EXPECT_EQ(garage->itemsInCart.size(), 2u);
    EXPECT_EQ(KAMO::GetMoney(), 5000);

    // Choosing an owned paint drops the unpaid one; the spoiler preview is bought.
    rw::Prefs::SetInt("Paint_Red", 1);
    garage->CheckItemPurchased(&red);
    ASSERT_EQ(garage->itemsInCart, (std::vector<KAMO_CartItem*>{&wing}));
    // This fits the wing to the car only; the stored loadout keeps -1, meaning no spoiler, until
    // the cart is paid.
    Customizer()->SpoilerManager()->Upgrade(1);
    EXPECT_EQ(Stored()->spoiler, -1) << "a preview does not write the loadout";
    garage->PurchaseCart();
    // Only the wing was left in the cart, so 5000 - 4000 = 1000 remains. Blue was dropped before
    // the purchase and therefore gets no key.
    EXPECT_EQ(KAMO::GetMoney(), 1000);
    EXPECT_EQ(rw::Prefs::GetInt("Spoiler_Wing"), 1);
    EXPECT_FALSE(rw::Prefs::HasKey("Paint_Blue"));
    EXPECT_TRUE(garage->itemsInCart.empty());
    EXPECT_EQ(Toast(), "Customization saved!");
    EXPECT_EQ(Stored()->spoiler, 1);
    // An owned item costs nothing: the cart stays empty.
    garage->CheckItemPurchased(&wing);
    EXPECT_TRUE(garage->itemsInCart.empty());
}

TEST_F(Garage, UnpaidPreviewsGoBackToTheSavedLookWhenClearedOrRemoved) {
    Open(50000);
    ZEVO_Customizer* c = Customizer();
    auto* spoilers = c->SpoilerManager();
    auto* upgrades = c->UpgradeManager();
    ASSERT_TRUE(spoilers && upgrades);
    // Taken before any upgrade, as the value that the engine must return to once the cart is
    // cleared.
    const float torque = garage->currentVehicle->Engine()->maximumTorqueAsNM;
    KAMO_CartItem wing(ItemType::Spoiler, "Spoiler_Wing", "Wing", 4000);

    // Removing the entry (the "no spoiler" tile, or any remove button) puts the saved spoiler back.
    spoilers->Upgrade(1);
    garage->CheckItemPurchased(&wing);
    garage->RemoveItemFromCart(&wing);
    EXPECT_TRUE(garage->itemsInCart.empty());
    EXPECT_EQ(spoilers->spoilerIndex, -1);
    EXPECT_FALSE(spoilers->spoilers[1]->object().activeSelf());

    // An engine level bought through the UI and then cleared: the torque and the level return.
    Click("Panels/Main Panel/Customize");
    Click("Panels/Customization Panel/Shop/Tabs/Upgrades");
    Click("Panels/Customization Panel/Shop/Upgrades/Engine/Upgrade");
    EXPECT_EQ(upgrades->EngineLevel(), 1);
    EXPECT_GT(garage->currentVehicle->Engine()->maximumTorqueAsNM, torque);
    ASSERT_EQ(garage->itemsInCart.size(), 1u);
    EXPECT_EQ(garage->itemsInCart[0]->price, 1000) << "level 1 of a 4000 upgrade";
    // The car already runs at level 1 here while the stored level is still 0, so a removal has a
    // saved state to go back to.
    EXPECT_EQ(Stored()->engineLevel, 0);
    // Removing the engine entry puts level 0 back, on the car and on the button that prices the next level.
    KAMO_CartItem* engineEntry = garage->itemsInCart[0];
    garage->RemoveItemFromCart(engineEntry);
    EXPECT_EQ(upgrades->EngineLevel(), 0);
    EXPECT_EQ(ui->transform()
                  .Find("Panels/Customization Panel/Shop/Upgrades/Engine/Level")
                  ->object()
                  .GetComponent<rw::Text>()
                  ->text,
              "0");
    // Buying again must cost 1000 as before. If the button still showed level 1, the widget would
    // price level 2 at 2000.
    Click("Panels/Customization Panel/Shop/Upgrades/Engine/Upgrade");
    ASSERT_EQ(garage->itemsInCart.size(), 1u);
    EXPECT_EQ(garage->itemsInCart[0]->price, 1000);
    // The back button refuses to leave with items in the cart.
    Click("Panels/Customization Panel/Back");
    EXPECT_EQ(Toast(), "You've left items in your cart, please clear or purchase the items!");
    // Panel 1 is the customization panel and panel 0 the main one; the refused click leaves panel
    // 1 open, and the same click works once the cart is empty.
    EXPECT_TRUE(ui->panels[1]->activeSelf());
    Click("Panels/Customization Panel/Cart/Clear Cart");
    EXPECT_TRUE(garage->itemsInCart.empty());
    EXPECT_EQ(upgrades->EngineLevel(), 0);
    EXPECT_FLOAT_EQ(garage->currentVehicle->Engine()->maximumTorqueAsNM, torque);
    EXPECT_EQ(ui->panels[1]->activeSelf(), true);
    Click("Panels/Customization Panel/Back");
    EXPECT_TRUE(ui->panels[0]->activeSelf());
    EXPECT_EQ(ui->panelTitleText->text, "Main Menu");
}

// The widget reads the current level from the button's text, so the test can write any text there
// and watch the price. The next level costs a quarter of the default price times its number: at
// level 2 that is 4000 / 4 * 3 = 3000.
TEST_F(Garage, UpgradePricesFollowTheShownLevelAndUnreadableLevelsSellNothing) {
    Open(50000);
    Click("Panels/Main Panel/Customize");
    Click("Panels/Customization Panel/Shop/Tabs/Upgrades");
    KAMO_UI_PurchaseUpgrade* widget = ui->transform()
                                          .Find("Panels/Customization Panel/Shop/Upgrades/Engine/Upgrade")
                                          ->object()
                                          .GetComponent<KAMO_UI_PurchaseUpgrade>();
    ASSERT_TRUE(widget && widget->button && widget->button->levelText);
    ASSERT_EQ(widget->defaultPrice, 4000);
    rw::Text* level = widget->button->levelText.Get();
    struct Case {
        std::string text;
        bool sells;
        int price;
    };
    // Levels 0 to 4 can still be raised, and blanks around the number are accepted. Level 5 is the
    // top, and empty text, letters, a fraction or a number too large for an int sell nothing
    // instead of being read as level 0.
    for (const Case& c :
         {Case{"0", true, 1000}, Case{"4", true, 5000}, Case{" 2 ", true, 3000}, Case{"5", false, 0},
          Case{"", false, 0}, Case{"abc", false, 0}, Case{"2.5", false, 0}, Case{"99999999999999", false, 0}}) {
        SCOPED_TRACE("level text '" + c.text + "'");
        level->text = c.text;
        // CheckPurchase returns true when there is nothing left to buy, hence the negation.
        EXPECT_EQ(widget->CheckPurchase(), !c.sells);
        EXPECT_EQ(widget->priceText->text, c.sells ? "$" + std::to_string(c.price) : "");
        // An entry left by the previous case would hide a click that added nothing, so the cart is
        // emptied before each click.
        garage->itemsInCart.clear();
        widget->OnPointerClick();
        EXPECT_EQ(garage->itemsInCart.size(), c.sells ? 1u : 0u);
    }
}

TEST_F(Garage, TheCustomizationToastNeedsACustomizerThatSaved) {
    Open(10000);
    garage->SaveCustomization();
    EXPECT_EQ(Toast(), "Customization saved!");
    // The informer keeps its last message, so the text is emptied to make the later check for ""
    // prove that no new toast was shown.
    KAMO_UI_Informer::Instance()->infoText->text = "";
    rw::Object::Destroy(Customizer());
    // The destroyed customizer is gone only after a step, so the check and the second save have to
    // wait for it.
    Steps(1);
    ASSERT_FALSE(garage->currentVehicle->Customizer());
    rw::LogCapture log;
    garage->SaveCustomization();
    EXPECT_EQ(Toast(), "");
    EXPECT_TRUE(log.Contains("Customizer couldn't found on this player vehicle named", rw::LogLevel::Warning));
}

TEST_F(Garage, AStoredIndexOutsideTheListShowsTheDefaultCarAndAnEmptyListShowsNothing) {
    Open(10000);
    // One index lies past the end and one below zero; both must fall back to car 0 and also
    // correct the stored index.
    for (int stored : {99, -3}) {
        garage->selectedVehicleIndex = stored;
        garage->EnableVehicle();
        EXPECT_EQ(garage->selectedVehicleIndex, 0);
        EXPECT_EQ(garage->currentVehicle.Get(), garage->allPlayerVehicles[0].Get());
    }
    // A missing template leaves an empty slot: showing it shows nothing.
    garage->allPlayerVehicles[1] = nullptr;
    garage->selectedVehicleIndex = 1;
    garage->EnableVehicle();
    EXPECT_FALSE(garage->currentVehicle);
    // With no current car, saving and clearing must simply return instead of reaching through the
    // null reference.
    garage->SaveCustomization();
    garage->ClearCart();
    garage->allPlayerVehicles.clear();
    // With an empty list there is no index to wrap to, so both directions have to cope with a size
    // of 0.
    garage->NextVehicle();
    garage->PreviousVehicle();
    EXPECT_FALSE(garage->currentVehicle);
    // Two more frames check that the garage and its UI also keep running with no car to show.
    Steps(2);
}

// From the main menu to the City through the UI: name, buy and select the van,
// buy a spoiler for it, start, and find the van in the City with its spoiler.
TEST_F(Garage, APlayThroughBuysASecondCarAndDrivesItInTheCity) {
    // An empty save gives a fresh profile. Open is not used here because it would write a finished
    // profile and skip the welcome panel.
    WriteSave("");
    ASSERT_TRUE(rw::SceneManager::LoadScene(0));
    Steps(3);
    garage = KAMO_MainMenuManager::Instance();
    ui = KAMO_UI_MainMenuManager::Instance();
    ASSERT_TRUE(garage && ui);
    ASSERT_TRUE(ui->welcomePanel->activeSelf()) << "a fresh profile asks for a name";
    EXPECT_EQ(ui->playerNameInputField->text, "New Player");
    // Sets the name without raising the field's change event, so it is the OK button that has to
    // read it from the field.
    ui->playerNameInputField->SetTextWithoutNotify("Robin");
    Click("Welcome Panel/Card/OK");
    EXPECT_EQ(Toast(), "Welcome Robin!");
    EXPECT_FALSE(ui->welcomePanel->activeSelf());
    KAMO::ChangeMoney(20000);  // 10000 to start with, the van costs 18000

    Click("Panels/Main Panel/Next Vehicle");
    Click("Panels/Main Panel/Purchase Vehicle");
    ASSERT_EQ(Toast(), "New vehicle has been purchased!");
    // Buying does not select the car. Without this click the City would start with car 0.
    Click("Panels/Main Panel/Select Vehicle");
    EXPECT_EQ(KAMO::GetVehicle(), 1);

    Click("Panels/Main Panel/Customize");
    Click("Panels/Customization Panel/Shop/Tabs/Spoilers");
    Click("Panels/Customization Panel/Shop/Spoilers/Items/Spoiler Wing");
    EXPECT_EQ(Customizer()->SpoilerManager()->spoilerIndex, 1) << "the tile previews the wing";
    // Refreshes the cart panel by hand, so that the purchase button and its total are current
    // before they are read.
    ui->UpdateCartItemsList();
    ASSERT_TRUE(ui->purchaseCartButton->object().activeSelf());
    EXPECT_EQ(ui->purchaseCartButton->object().GetComponentInChildren<rw::Text>(true)->text, "Purchase For\n$ 4000");
    Click("Panels/Customization Panel/Cart/Purchase Cart");
    EXPECT_EQ(KAMO::GetMoney(), 30000 - 18000 - 4000);
    Click("Panels/Customization Panel/Back");
    Click("Panels/Main Panel/Start");
    // The start button leads to a scene load, and these steps let it finish and the gameplay
    // manager spawn the car.
    Steps(5);

    ASSERT_EQ(rw::SceneManager::activeSceneName(), "city");
    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    ASSERT_TRUE(gm && gm->PlayerCar());
    ZEVO_CarController* car = gm->PlayerCar();
    ZEVO_Customizer* customizer = car->Customizer();
    ASSERT_TRUE(customizer);
    // This is a newly spawned car, not the one from the garage, so its wing can only come from the
    // loadout stored under this key. Checking both the loadout and the visible object shows that
    // it was read and also applied.
    EXPECT_EQ(customizer->saveFileName, "Roadwend_Van");
    EXPECT_EQ(customizer->GetLoadout()->spoiler, 1);
    EXPECT_TRUE(customizer->SpoilerManager()->spoilers[1]->object().activeInHierarchy());
    // The balance of 30000 - 18000 - 4000 = 8000 has to survive the change of scene.
    EXPECT_EQ(KAMO::GetMoney(), 8000);
}

}  // namespace
}  // namespace gametest
