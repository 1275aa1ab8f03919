/*
 * Describes the wheel list for loading and caches the catalogue on first use; while the lookup
 * gives null, each Instance call tries again.
 */
#include "vehicle/Settings/ZEVO_ChangableWheels.hpp"

void ZEVO_ChangableWheels::ChangableWheels::Reflect(rw::TypeBuilder<ChangableWheels>& t) {
    t.Field("wheel", &ChangableWheels::wheel);
}

RW_REGISTER(ZEVO_ChangableWheels, t) { t.Field("wheels", &ZEVO_ChangableWheels::wheels); }

std::shared_ptr<ZEVO_ChangableWheels> ZEVO_ChangableWheels::Instance() {
    if (!instance_) instance_ = rw::Assets::Get<ZEVO_ChangableWheels>("ZEVO_ChangableWheels");
    return instance_;
}

void ZEVO_ChangableWheels::ResetInstance() { instance_.reset(); }
