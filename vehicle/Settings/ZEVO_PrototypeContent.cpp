/*
 * Registers the prototype list's fields and caches the asset; a lookup that finds nothing leaves
 * the cache empty, so it is repeated next time.
 */
#include "vehicle/Settings/ZEVO_PrototypeContent.hpp"

RW_REGISTER(ZEVO_PrototypeContent, t) {
    t.Field("instanceId", &ZEVO_PrototypeContent::instanceId);
    t.Field("vehicles", &ZEVO_PrototypeContent::vehicles);
}

std::shared_ptr<ZEVO_PrototypeContent> ZEVO_PrototypeContent::Instance() {
    if (!instance_) instance_ = rw::Assets::Get<ZEVO_PrototypeContent>("ZEVO_PrototypeContent");
    return instance_;
}

void ZEVO_PrototypeContent::ResetInstance() { instance_.reset(); }
