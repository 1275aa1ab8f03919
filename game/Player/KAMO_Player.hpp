// The player car's game state: damage (wrecked at 100), felony, the busting
// meter and busted state with the police fine, the speed, drift and stunt
// scores that the gameplay manager turns into money, the garage timer and the
// keyboard reset of a stuck car. Sits on the car's root beside ZEVO_CarController.
#pragma once

#include <string>

#include "game/Base/AKAMO_Component.hpp"

class ZEVO_CarController;

class KAMO_Player : public AKAMO_Component {
    RW_TYPE(KAMO_Player, AKAMO_Component)
public:
    std::string vehicleSaveName;
    float damage = 0.0f;    // 0..100; 100 is wrecked
    float damageMP = 1.0f;  // damage multiplier
    float score_Speed = 0.0f;
    float score_Drift = 0.0f;
    float score_Stunt = 0.0f;
    float scoreMultiplier = 1.0f;
    float felony = 0.0f;  // 0..100
    float felonyMultiplier = 0.02f;
    float speedingTime = 0.0f;  // s
    float stuntingTime = 0.0f;  // s
    float driftingTime = 0.0f;  // s
    float busting = 0.0f;       // 0..100; busted at 100
    float bustingMP = 20.0f;    // busting per second
    bool policeNearby = false;
    bool inPursue = false;
    bool busted = false;
    float policeFineMoney = 0.0f;  // money
    float timeForGarage = 0.0f;    // s
    bool garaging = false;
    float resettedTime = 0.0f;              // s until the next short reset
    float resettedTimeForHardReset = 0.0f;  // s of holding the reset key

    // The car's root controller (same object), cached.
    ZEVO_CarController* CarController();
    bool Alive() const { return damage < 100.0f; }
    bool CanControl();
    // The scene's gameplay manager exists and plays a mission.
    bool OnMission();
    // (speed + drift + stunt scores) × scoreMultiplier.
    float Score() const { return (score_Speed + score_Drift + score_Stunt) * scoreMultiplier; }

    // A police car close to a slow player fills the meter (each frame).
    void Busting();
    void Busted();
    void ReleaseFromBusted();
    void Wrecked();
    // Lifts the car 2 m and sets it upright with its heading.
    void ResetVehicle();
    // Sends the car to the gameplay manager's spawn point.
    void HardResetVehicle();
    // A police car within 100 m (none without a police manager in the scene).
    bool PoliceNearby();
    // A police car chasing this player (none without a police manager in the scene).
    bool PoliceInPursue();
    void Scores();
    void CheckBusted();
    void CheckReset();

    void OnFrame() override;
    void OnContactBegin(const rw::Contact& contact) override;

private:
    rw::Ref<ZEVO_CarController> carController;
};
