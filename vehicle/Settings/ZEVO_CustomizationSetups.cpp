/*
 * Describes the eight template fields for loading and hands out one cached asset, looked up by
 * name when the cache is empty.
 */
#include "vehicle/Settings/ZEVO_CustomizationSetups.hpp"

RW_REGISTER(ZEVO_CustomizationSetups, t) {
    t.Field("customization", &ZEVO_CustomizationSetups::customization);
    t.Field("decals", &ZEVO_CustomizationSetups::decals);
    t.Field("neons", &ZEVO_CustomizationSetups::neons);
    t.Field("paints", &ZEVO_CustomizationSetups::paints);
    t.Field("sirens", &ZEVO_CustomizationSetups::sirens);
    t.Field("spoilers", &ZEVO_CustomizationSetups::spoilers);
    t.Field("upgrades", &ZEVO_CustomizationSetups::upgrades);
    t.Field("wheels", &ZEVO_CustomizationSetups::wheels);
}

std::shared_ptr<ZEVO_CustomizationSetups> ZEVO_CustomizationSetups::Instance() {
    if (!instance_) instance_ = rw::Assets::Get<ZEVO_CustomizationSetups>("ZEVO_CustomizationSetups");
    return instance_;
}

// Drops just the cached pointer; callers still holding the asset keep it alive, and the next
// Instance call looks it up again.
void ZEVO_CustomizationSetups::ResetInstance() { instance_.reset(); }
