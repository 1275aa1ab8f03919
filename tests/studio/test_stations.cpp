// The paid gas and repair stations: refuel and repair sold through their
// popups, refused without money, the small tank, a car that disappears, and
// no charge without a car to serve.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "control/shared/QHX_EnterExit.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "studio/Stations/GasStation.hpp"
#include "studio/Stations/RepairStation.hpp"
#include "tests/studio/StudioTest.hpp"
#include "vehicle/Others/ZEVO_FuelTank.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"

namespace studiotest {
namespace {

// Fixture for the paid stations. SetUp stops the test when the car has no fuel tank, so the tests
// can use the tank pointer without checking it.
class Stations : public StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        LoadGround();
        tank = Car()->OtherAddonsManager()->FuelTank();
        ASSERT_NE(tank, nullptr);
    }
    static void SetMoney(int money) {
        // One change is limited to the int32 range, so a far target needs several. From the lowest
        // to the highest balance it takes all three: the first reaches -1, the second 2147483646,
        // the third adds the last 1. The difference is computed in 64 bits because it can exceed
        // 32.
        for (int i = 0; i < 3 && KAMO::GetMoney() != money; ++i)
            KAMO::ChangeMoney(static_cast<int>(std::clamp<int64_t>(int64_t{money} - KAMO::GetMoney(),
                                                                   std::numeric_limits<int32_t>::min(),
                                                                   std::numeric_limits<int32_t>::max())));
    }
    RepairStationPopup* GasPopup() const { return popups->gasStationPopup.Get(); }
    RepairStationPopup* RepairPopup() const { return popups->repairStationPopup.Get(); }
    // Drives nothing: the station is put over the parked car, so its volume reports the car.
    GasStation* GasAtCar() {
        rw::SceneObject* o = PlaceAtCar("GasStation");
        Steps(2);
        // Null when the prefab could not be placed, so callers that use the station should check
        // it first.
        return o ? o->GetComponent<GasStation>() : nullptr;
    }
    ZEVO_FuelTank* tank = nullptr;
};

TEST_F(Stations, ARefuelIsPaidOnceAndFillsTo60Litres) {
    SetMoney(1200);
    tank->fuelTankCapacityDefault = 60.0f;
    // Half a litre is missing, which keeps the refuel short but still leaves time to see it
    // unfinished.
    tank->fuelTankCapacity = 59.5f;
    GasStation* station = GasAtCar();
    ASSERT_NE(station, nullptr);
    ASSERT_TRUE(Shown(GasPopup()));
    EXPECT_EQ(GasPopup()->repairButton->onClick.listenerCount(), 1);
    Click(GasPopup()->repairButton.Get());
    EXPECT_EQ(KAMO::GetMoney(), 700);
    EXPECT_FALSE(Shown(GasPopup()));
    // The fuel flows over time: at 0.3 seconds the tank is not yet full, at 0.7 it is. The money
    // was already taken at the click.
    Seconds(0.3f);
    EXPECT_LT(tank->fuelTankCapacity, 60.0f);
    Seconds(0.4f);
    EXPECT_NEAR(tank->fuelTankCapacity, 60.0f, 0.001f) << "filled, then the idling engine burns a little";
    EXPECT_EQ(ToastText(), "the car is fueled!");
}

TEST_F(Stations, AFullTankGetsNoPopupAndNoMoneyNoRefuel) {
    tank->fuelTankCapacityDefault = 60.0f;
    tank->fuelTankCapacity = 60.0f;
    GasAtCar();
    EXPECT_FALSE(Shown(GasPopup()));
    EXPECT_EQ(ToastText(), "Fuel is full");

    // One below the price of 500, the closest balance that must still be refused.
    SetMoney(499);
    tank->fuelTankCapacity = 20.0f;
    GasStation* station = rw::FindObjectOfType<GasStation>();
    ASSERT_NE(station, nullptr);
    // Calls the sale directly, because the full tank never opened a popup to click.
    station->Refill();
    EXPECT_EQ(ToastText(), "Not Enough Money!");
    Seconds(1.0f);
    // The idling engine burns fuel, so the level must have dropped below 20. A refuel that started
    // in spite of the refusal would have raised it.
    EXPECT_LT(tank->fuelTankCapacity, 20.0f);
    EXPECT_EQ(KAMO::GetMoney(), 499);
}

TEST_F(Stations, ASmallTankFillsToItsOwnFullContentAndTheRefuelEnds) {
    SetMoney(5000);
    tank->fuelTankCapacityDefault = 40.0f;
    // Only 0.4 litres are missing from a 40 litre tank. Filling towards a fixed 60 would pass 40
    // or never end, so the final toast matters as much as the level.
    tank->fuelTankCapacity = 39.6f;
    GasStation* station = GasAtCar();
    ASSERT_TRUE(Shown(GasPopup()));
    Click(GasPopup()->repairButton.Get());
    Seconds(1.0f);
    EXPECT_NEAR(tank->fuelTankCapacity, 40.0f, 0.001f);
    EXPECT_EQ(ToastText(), "the car is fueled!");
    // Full at its own content: the station says so and sells nothing.
    tank->fuelTankCapacity = 40.0f;
    station->OnVolumeEnter(*Car()->GetComponent<rw::Collider>());
    EXPECT_EQ(ToastText(), "Fuel is full");
    // 5000 less one price of 500. Entering again with a full tank has cost nothing.
    EXPECT_EQ(KAMO::GetMoney(), 4500);
}

TEST_F(Stations, ARefuelEndsWhenTheCarDisappearsAndNothingIsSoldWithoutACar) {
    SetMoney(5000);
    tank->fuelTankCapacity = 10.0f;
    GasStation* station = GasAtCar();
    station->Refill();
    // The price is taken when the refuel starts, before any fuel has flowed.
    EXPECT_EQ(KAMO::GetMoney(), 4500);
    // Far too short to fill the tank from 10 litres, so the car is destroyed in the middle of the
    // refuel.
    Steps(5);
    rw::Object::Destroy(&Car()->object());
    Steps(30);  // the routine finds no car and ends; nothing is left to refuel
    EXPECT_NE(ToastText(), "the car is fueled!");

    // Opened only now, so that warnings from the interrupted refuel are not counted.
    rw::LogCapture log;
    station->Refill();
    EXPECT_EQ(KAMO::GetMoney(), 4500) << "no car with a tank: no charge";
    RepairStation* repair = rw::SceneObject::Create("Repair")->AddComponent<RepairStation>();
    repair->Repair();
    EXPECT_EQ(KAMO::GetMoney(), 4500) << "no car entered: no charge";
    // Two refused services, two warnings: one call to Refill and one to Repair.
    EXPECT_EQ(log.Count(rw::LogLevel::Warning), 2);
}

TEST_F(Stations, RepairIsRefusedWithoutMoneyAndAnUndamagedCarGetsNoPopup) {
    Player()->damage = 0.0f;
    rw::SceneObject* o = PlaceAtCar("RepairStation");
    Steps(2);
    EXPECT_FALSE(Shown(RepairPopup()));
    EXPECT_EQ(ToastText(), "The car has already been repaired");

    RepairStation* station = o->GetComponent<RepairStation>();
    Player()->damage = 35.0f;
    station->OnVolumeEnter(*Car()->GetComponent<rw::Collider>());
    ASSERT_TRUE(Shown(RepairPopup()));
    // The balance is lowered while the popup is already open, so the refusal has to come from a
    // check made at the press.
    SetMoney(499);
    Click(RepairPopup()->repairButton.Get());
    EXPECT_EQ(ToastText(), "Not Enough Money!");
    EXPECT_EQ(Player()->damage, 35.0f);
    EXPECT_FALSE(Car()->Damage()->repairNow);
    EXPECT_EQ(KAMO::GetMoney(), 499);

    // Leaving drops a pending request and closes the popup.
    SetMoney(600);
    // Entering again makes the car known to the station before the sale. With 600 the repair is
    // affordable and leaves 100.
    station->OnVolumeEnter(*Car()->GetComponent<rw::Collider>());
    station->Repair();
    EXPECT_EQ(KAMO::GetMoney(), 100);
    EXPECT_TRUE(Car()->Damage()->repairNow);
    // The exit comes before any step has run, so the repair is still only requested. Leaving
    // clears the request and marks the car as repaired, while the 500 stay paid.
    station->OnVolumeExit(*Car()->GetComponent<rw::Collider>());
    EXPECT_FALSE(Car()->Damage()->repairNow);
    EXPECT_TRUE(Car()->Damage()->repaired);
    EXPECT_FALSE(Shown(RepairPopup()));
}

TEST_F(Stations, AWalkingPlayerIsToldToFetchAVehicle) {
    rw::SceneObject* walker = rw::SceneObject::Create("Character");
    walker->AddComponent<QHX_EnterExitPlayer>();
    // The collider sits on the same object as the walking player's component, which is how the
    // stations can tell this visitor from a car.
    auto* body = walker->AddComponent<rw::CapsuleCollider>();
    auto* gas = rw::SceneObject::Create("Gas")->AddComponent<GasStation>();
    auto* repair = rw::SceneObject::Create("Repair")->AddComponent<RepairStation>();
    gas->OnVolumeEnter(*body);
    EXPECT_EQ(ToastText(), "Need a Vehicle");
    // Replaces the toast, so the next check cannot pass on the text left by the gas station.
    KAMO_UI_Informer::Show("");
    repair->OnVolumeEnter(*body);
    EXPECT_EQ(ToastText(), "Need a Vehicle");
    EXPECT_FALSE(Shown(GasPopup()));
    EXPECT_FALSE(Shown(RepairPopup()));
}

TEST_F(Stations, ChargesSaturateLikeEveryChangeOfMoney) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    // Each row is a balance, a price and the balance after paying. The second would end 490 below
    // the minimum and stops there; the third, with a negative price, would end 490 above the
    // maximum. In the last, 0 minus the lowest int32 is one more than the highest, so negating the
    // price in 32 bits would overflow.
    struct Case {
        int money;
        int32_t price;
        int after;
    } cases[] = {{1000, 500, 500}, {kMin + 10, 500, kMin}, {kMax - 10, -500, kMax}, {0, kMin, kMax}};
    for (const Case& c : cases) {
        SetMoney(c.money);
        // Confirms that the starting balance was really reached, so that a wrong result below can
        // be put down to the charge.
        ASSERT_EQ(KAMO::GetMoney(), c.money);
        StationCharge(c.price);
        EXPECT_EQ(KAMO::GetMoney(), c.after) << c.money << " - " << c.price;
    }
}

}  // namespace
}  // namespace studiotest
