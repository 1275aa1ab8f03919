/*
 * Looks up the two demo settings assets by name and keeps each in its class's static instance_,
 * shared by the callers until ResetInstance clears it. A missing asset is not remembered, so the
 * next Instance call looks it up again.
 */
#include "control/Demo/ZEVO_DemoVehicles.hpp"

#include "engine/core/Log.hpp"

RW_REGISTER(ZEVO_DemoVehicles, t) { t.Field("vehicles", &ZEVO_DemoVehicles::vehicles); }
RW_REGISTER(ZEVO_DemoContent, t) {
    t.Field("demoContent", &ZEVO_DemoContent::demoContent);
    t.Field("shaderContent", &ZEVO_DemoContent::shaderContent);
}

std::shared_ptr<ZEVO_DemoVehicles> ZEVO_DemoVehicles::Instance() {
    if (!instance_) instance_ = rw::Assets::Get<ZEVO_DemoVehicles>("ZEVO_DemoVehicles");
    return instance_;
}

void ZEVO_DemoVehicles::ResetInstance() { instance_.reset(); }

const rw::ObjectTemplate* ZEVO_DemoVehicles::VehicleAt(int index) const {
    // The negative test comes before the cast to size_t, and an empty slot inside the list is
    // treated like an index outside it.
    if (index < 0 || index >= static_cast<int>(vehicles.size()) || !vehicles[static_cast<size_t>(index)]) {
        rw::Log::Error("ZEVO_DemoVehicles has no vehicle at index " + std::to_string(index) + "!");
        return nullptr;
    }
    return vehicles[static_cast<size_t>(index)].get();
}

std::shared_ptr<ZEVO_DemoContent> ZEVO_DemoContent::Instance() {
    if (!instance_) instance_ = rw::Assets::Get<ZEVO_DemoContent>("ZEVO_DemoContent");
    return instance_;
}

void ZEVO_DemoContent::ResetInstance() { instance_.reset(); }
