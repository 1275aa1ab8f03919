// The paid repair station: the player's damaged car driving in gets the
// repair popup; paying the price clears the car's game damage and asks its
// damage module for a full repair in the next frame. Its sign always faces the
// viewer.
#pragma once

#include <cstdint>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

class KAMO_Player;
namespace rw {
class Collider;
}

class RepairStation : public rw::Component {
    RW_TYPE(RepairStation, rw::Component)
public:
    int32_t Price = 500;                   // money for one repair
    rw::Ref<rw::SceneObject> UI;           // the station's sign
    rw::Ref<KAMO_Player> triggeredPlayer;  // the car that entered last with damage

    // The popup's pay action: repairs the car that entered for Price, or says there is not enough money.
    void Repair();

    void OnFrame() override;
    void OnVolumeEnter(rw::Collider& other) override;
    void OnVolumeExit(rw::Collider& other) override;
};

// Takes `price` from the profile; the balance saturates like every change of money.
void StationCharge(int32_t price);
