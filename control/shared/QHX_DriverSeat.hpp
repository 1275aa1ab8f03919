// Puts the on-foot character in the player's car: the car the scene hands the
// player (the vehicle package's player vehicle) becomes enterable and the
// character starts the scene inside it, so getting out later puts the player on
// the pavement beside it (the City puts the get-out point on the kerb side). Seating keeps the car's control as the game set it
// (a start countdown still decides when the player may drive).
#pragma once

#include "control/shared/QHX_EnterExit.hpp"
#include <glm/glm.hpp>

#include "engine/core/Object.hpp"

class ZEVO_CarController;

class QHX_DriverSeat : public rw::Component {
    RW_TYPE(QHX_DriverSeat, rw::Component)
public:
    rw::Ref<QHX_EnterExitPlayer> player;       // the character to seat (the first in the scene when unset)
    bool startInVehicle = true;                // seat the character in the first player vehicle
    glm::vec3 getOutPoint{-1.5f, 0.0f, 0.0f};  // m, in the car's frame: its "Get Out Pos" when it has none

    // The marker of a car, added (with its get-out point) when it has none.
    QHX_EnterExitVehicle* MarkerOf(ZEVO_CarController& car) const;
    // Seats the character in the car now (true when it went in).
    bool Seat(ZEVO_CarController& car);
    bool seated() const { return seated_; }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    bool seated_ = false;
    int framesSeen_ = 0;
};
