// The computer-driven vehicles of the studio's scenes ("KAMO_AiVehicles"), an
// authoring aid that the running game does not read.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Assets.hpp"
#include "vehicle/Settings/ZEVO_AssetReference.hpp"

class KAMO_AiVehicles : public rw::Asset {
    RW_TYPE(KAMO_AiVehicles, rw::Asset)
public:
    struct AiVehicle {
        std::shared_ptr<rw::ObjectTemplate> vehicle;  // a vehicle template (root carries ZEVO_CarController)
        float engineTorque = 350.0f;                  // N·m
        float handling = 0.1f;
        float speed = 240.0f;  // km/h
        static void Reflect(rw::TypeBuilder<AiVehicle>& t);
    };
    std::vector<AiVehicle> AiVehicles;

    // The cached asset, else the one loaded by name; none when it is missing.
    static std::shared_ptr<KAMO_AiVehicles> Instance();
    static void ResetInstance();
    // Appends a record (authoring tools).
    void AddNewVehicle(AiVehicle record);

private:
    static inline std::shared_ptr<KAMO_AiVehicles> instance;
};
