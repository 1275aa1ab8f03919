// The paid gas station: the player's car driving in gets the refuel popup
// (unless its tank is full); paying the price starts a refuel of
// refillSpeed litres per second up to 60 litres (or the tank's full content
// when that is less). Its sign always faces the viewer.
#pragma once

#include <cstdint>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Routine.hpp"

class ZEVO_CarController;
class ZEVO_FuelTank;
namespace rw {
class Collider;
}

class GasStation : public rw::Component {
    RW_TYPE(GasStation, rw::Component)
public:
    static constexpr float kTargetLitres = 60.0f;  // l, what a paid refuel fills to

    float refillSpeed = 1.0f;     // l/s
    int32_t Price = 500;          // money for one refuelling, whatever the tank holds
    rw::Ref<rw::SceneObject> UI;  // the station's sign

    // The popup's pay action: refuels the player vehicle for Price, or says there is not enough money.
    void Refill();
    // The content a refuel of this tank ends at: 60 litres, or the full content when that is less (l).
    static float TargetLitres(const ZEVO_FuelTank& tank);
    // The car's fuel tank when the car also has a damage module (what the station serves); none otherwise.
    static ZEVO_FuelTank* ServedTank(ZEVO_CarController* car);

    void OnFrame() override;
    void OnVolumeEnter(rw::Collider& other) override;
    void OnVolumeExit(rw::Collider& other) override;

private:
    rw::Routine RefillWithDelay(rw::Ref<ZEVO_CarController> car);
};
