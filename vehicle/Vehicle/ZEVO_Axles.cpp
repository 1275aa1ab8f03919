/*
 * Holds the car's axle list, filled by the axles as they register or, if still empty when asked
 * for, by searching the children.
 */
#include "vehicle/Vehicle/ZEVO_Axles.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

#include "vehicle/Vehicle/ZEVO_Axle.hpp"

RW_REGISTER(ZEVO_Axles, t) { t.Field("_axles", &ZEVO_Axles::_axles); }

ZEVO_Axles::ZEVO_Axles() = default;
ZEVO_Axles::~ZEVO_Axles() = default;

std::vector<rw::Ref<ZEVO_Axle>>& ZEVO_Axles::Axles() {
    // A destroyed axle reads as empty; the list still counts as filled.
    if (!_axles.empty()) return _axles;
    _axles.clear();
    // Without an owning object the list stays empty, and the next call tries again.
    if (objectPtr())
        for (ZEVO_Axle* a : object().GetComponentsInChildren<ZEVO_Axle>(true)) _axles.emplace_back(a);
    return _axles;
}

void ZEVO_Axles::RegisterInto(ZEVO_CarController& root) { root.AxleManager(this); }
