// Templates of the customization manager kinds ("ZEVO_CustomizationSetups");
// loadable by name, read only by the authoring tools.
#pragma once

#include <memory>

#include "engine/core/Assets.hpp"
#include "vehicle/Settings/ZEVO_AssetReference.hpp"

class ZEVO_CustomizationSetups : public rw::Asset {
    RW_TYPE(ZEVO_CustomizationSetups, rw::Asset)
public:
    std::shared_ptr<rw::ObjectTemplate> customization, decals, neons, paints, sirens, spoilers, upgrades, wheels;

    static std::shared_ptr<ZEVO_CustomizationSetups> Instance();
    static void ResetInstance();

private:
    static inline std::shared_ptr<ZEVO_CustomizationSetups> instance_;
};
