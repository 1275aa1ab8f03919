// The buyable cars ("KAMO_PlayerVehicles"); the array index is the vehicle
// index of the profile (selected and owned vehicles).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Assets.hpp"
#include "vehicle/Settings/ZEVO_AssetReference.hpp"

class KAMO_PlayerVehicles : public rw::Asset {
    RW_TYPE(KAMO_PlayerVehicles, rw::Asset)
public:
    struct PlayerVehicle {
        std::shared_ptr<rw::ObjectTemplate> vehicle;  // the car to spawn (root carries ZEVO_CarController)
        int price = 0;                                // garage price, money
        float engineTorque = 350.0f;                  // base stat shown in the garage, N·m
        float handling = 0.1f;                        // base stat shown in the garage
        float speed = 240.0f;                         // base stat shown in the garage, km/h
        float upgradedEngineEfficiency = 1.2f;        // stat factor at full engine upgrade
        float upgradedHandlingEfficiency = 1.2f;      // stat factor at full handling upgrade
        float upgradedSpeedEfficiency = 1.2f;         // stat factor at full speed upgrade
        static void Reflect(rw::TypeBuilder<PlayerVehicle>& t);
    };
    std::vector<PlayerVehicle> playerVehicles;

    // Appends an entry (authoring tools).
    void AddNewVehicle(PlayerVehicle newVehicle);

    // The cached asset; a missing one is logged once and a default (empty) asset stands in.
    static std::shared_ptr<KAMO_PlayerVehicles> Instance();
    static void ResetInstance();

private:
    static inline std::shared_ptr<KAMO_PlayerVehicles> instance;
};
