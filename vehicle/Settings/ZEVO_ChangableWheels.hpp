// The catalogue of wheel templates for the wheel upgrade ("ZEVO_ChangableWheels").
// The array index is the wheel index stored in a vehicle's loadout.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Assets.hpp"
#include "vehicle/Settings/ZEVO_AssetReference.hpp"

class ZEVO_ChangableWheels : public rw::Asset {
    RW_TYPE(ZEVO_ChangableWheels, rw::Asset)
public:
    struct ChangableWheels {
        std::shared_ptr<rw::ObjectTemplate> wheel;
        static void Reflect(rw::TypeBuilder<ChangableWheels>& t);
    };
    std::vector<ChangableWheels> wheels;

    static std::shared_ptr<ZEVO_ChangableWheels> Instance();
    static void ResetInstance();

private:
    static inline std::shared_ptr<ZEVO_ChangableWheels> instance_;
};
