// The garage's upgrade, spoiler and neon buttons act on the player vehicle only.
#include "control/UI/ZEVO_UI_Upgrade.hpp"
#include "tests/control/ControlFixture.hpp"
#include "vehicle/Customization/ZEVO_Customizer.hpp"
#include "vehicle/Customization/ZEVO_VehicleUpgrade_Cosmetics.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Upgrades/ZEVO_VehicleUpgrade_UpgradeManager.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

namespace {

using ShopButtons = control_test::ControlTest;

// Clicks an upgrade, a spoiler and a neon button first with no player vehicle and then with a
// spawned hatchback. The button objects stay the same, so the second round also shows that they
// find the car at click time. Results are read from the car's customizer, the label and the
// loadout.
TEST_F(ShopButtons, ActOnThePlayerVehicleAndLeaveTheTextAloneWithoutOne) {
    Floor();
    rw::SceneObject* ui = rw::SceneObject::Create("Buttons");
    rw::Text* text = ui->AddComponent<rw::Text>();
    auto* upgrade = ui->AddComponent<ZEVO_UI_Upgrade>();
    upgrade->upgradeClass = ZEVO_UI_Upgrade::UpgradeClass::Brake;
    upgrade->levelText = rw::Ref<rw::Text>(text);
    auto* spoiler = ui->AddComponent<ZEVO_UI_Spoiler>();
    spoiler->index = 1;
    auto* neon = ui->AddComponent<ZEVO_UI_Neon>();

    upgrade->OnClick();  // no player vehicle: nothing happens
    spoiler->OnClick();
    neon->Upgrade();
    EXPECT_TRUE(text->text.empty());

    ZEVO_CarController* car =
        ZEVO::SpawnZEV("Roadwend_Hatchback", {0, 0.6f, 0}, glm::quat(1, 0, 0, 0), true, true, false);
    ASSERT_NE(car, nullptr);
    Frames(2);
    ZEVO_Customizer* c = car->Customizer();
    // The neon button is given a material, not a number: entry 1 of the manager's list is what
    // makes index 1 the expected result.
    neon->material = c->NeonManager()->neons[1];
    // Each click buys one level, so two clicks must show as 2 in the manager, the label and the
    // loadout alike.
    upgrade->OnClick();
    upgrade->OnClick();
    spoiler->OnClick();
    neon->Upgrade();
    EXPECT_EQ(c->UpgradeManager()->BrakeLevel(), 2);
    EXPECT_EQ(text->text, "2");
    EXPECT_EQ(c->SpoilerManager()->spoilerIndex, 1);
    EXPECT_EQ(c->NeonManager()->index, 1);
    EXPECT_EQ(c->GetLoadout()->brakeLevel, 2);
}

}  // namespace
