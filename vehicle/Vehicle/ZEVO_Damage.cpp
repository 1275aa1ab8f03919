#include "vehicle/Vehicle/ZEVO_Damage.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(ZEVO_Damage, t) {
    t.Field("repairNow", &ZEVO_Damage::repairNow);
    t.Field("repaired", &ZEVO_Damage::repaired);
}

ZEVO_Damage::ZEVO_Damage() = default;
ZEVO_Damage::~ZEVO_Damage() = default;

void ZEVO_Damage::OnCollision(const rw::Contact&) {
    // Any damaging collision clears both repair flags.
    repairNow = false;
    repaired = false;
}

void ZEVO_Damage::Reload() {}

void ZEVO_Damage::RegisterInto(ZEVO_CarController& root) {
    root.Damage(this);
}
