// The City's paid stations, garage marker, popup hub and mission registries:
// placed on their lots, loaded without a warning, and the gas station sells a
// refuel through its popup when the player's car stands in it.
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "game/City/CityBuilder.hpp"
#include "game/Missions/KAMO_Marker.hpp"
#include "game/Missions/KAMO_MarkerManager.hpp"
#include "studio/Gameplay/MarkerSetup.hpp"
#include "studio/Gameplay/MissionFinish.hpp"
#include "studio/Stations/GasStation.hpp"
#include "studio/Stations/RepairStation.hpp"
#include "tests/studio/StudioTest.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Others/ZEVO_FuelTank.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"

namespace studiotest {
namespace {

class CityStations : public StudioTest {};

TEST_F(CityStations, StandOnTheirLotsAndTheGasStationSellsARefuel) {
    // Capturing starts before the load, so whatever the scene logs while loading and during its
    // first step is counted; the two counts are read before any play begins.
    rw::LogCapture log;
    ASSERT_TRUE(rw::SceneManager::LoadScene(SceneIndex("city")));
    Steps(1);
    EXPECT_EQ(log.Count(rw::LogLevel::Warning), 0) << (log.Lines().empty() ? "" : log.Lines().back().text);
    EXPECT_EQ(log.Count(rw::LogLevel::Error), 0);
    const CityBuilder* builder = rw::FindObjectOfType<CityBuilder>();
    ASSERT_TRUE(builder && builder->layout());

    auto* gas = rw::FindObjectOfType<GasStation>();
    auto* repair = rw::FindObjectOfType<RepairStation>();
    auto* garage = rw::FindObjectOfType<KAMO_Marker_Garage>();
    ASSERT_TRUE(gas && repair && garage);
    EXPECT_EQ(gas->name(), "Lot_GasStation");
    struct Placed {
        rw::Component* c;
        const char* lot;
    } placed[] = {{gas, "Lot_GasStation"}, {repair, "Lot_RepairStation"}, {garage, "Lot_Garage"}};
    for (const Placed& p : placed) {
        // The name lookup starts from null for each entry, so a lot absent from the layout stops
        // the test at the assertion below instead of being dereferenced.
        const city::Lot* lot = nullptr;
        for (const auto& l : builder->layout()->lots)
            if (l.name == p.lot) lot = &l;
        ASSERT_NE(lot, nullptr) << p.lot;
        const glm::vec3 at = p.c->transform().position();
        // The lot's centre is a 2D point on the ground plane, so its y is compared with the world
        // z.
        EXPECT_NEAR(at.x, lot->center.x, 0.5f) << p.lot;
        EXPECT_NEAR(at.z, lot->center.y, 0.5f) << p.lot;
        // Lots stand one curb height above the ground, so the expected height is sampled under the
        // object itself and then raised.
        EXPECT_NEAR(at.y, builder->layout()->Height(at.x, at.z) + builder->layout()->curbHeight, 0.1f) << p.lot;
    }
    ASSERT_NE(PopupManager::Instance(), nullptr);
    EXPECT_FALSE(Shown(PopupManager::Instance()->startMissionPopup.Get()));
    ASSERT_NE(KAMO_MarkerManager::Instance(), nullptr);
    EXPECT_NE(KAMO_MarkerManager::Instance()->GetComponent<MarkerSetup>(), nullptr);
    EXPECT_NE(rw::FindObjectOfType<MissionFinish>(), nullptr);

    // The player's car put on the pump lane with a tank half empty.
    gm = KAMO_GameplayManager::Instance();
    popups = PopupManager::Instance();
    // The wait ends after 400 steps even if the game never reaches Started.
    for (int i = 0; i < 400 && gm->gameState != KAMO_GameStates::GameState::Started; ++i) Steps(1);
    ZEVO_FuelTank* tank = Car()->OtherAddonsManager()->FuelTank();
    tank->fuelTankCapacity = 20.0f;
    // Money is read before the car arrives, so the price is checked as a difference and not
    // against a fixed balance.
    const int money = KAMO::GetMoney();
    ZEVO::Transport(Car(), gas->transform().position() + glm::vec3(-1.0f, 0.6f, 0.0f), gas->transform().rotation());
    Steps(3);
    // The gas station's popup shares the repair popup's type, so the button that buys fuel is the
    // one called repairButton.
    RepairStationPopup* popup = popups->gasStationPopup.Get();
    ASSERT_TRUE(Shown(popup));
    Click(popup->repairButton.Get());
    EXPECT_EQ(KAMO::GetMoney(), money - 500);
    EXPECT_FALSE(Shown(popup));
    // The click takes the 500 and closes the popup, while the fuel arrives over time: two seconds
    // must lift the 20 set above past 21.5.
    Seconds(2.0f);
    EXPECT_GT(tank->fuelTankCapacity, 21.5f);
}

}  // namespace
}  // namespace studiotest
