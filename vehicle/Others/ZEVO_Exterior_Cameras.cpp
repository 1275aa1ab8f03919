/*
 * Looks up the hood and wheel camera points on first request and caches them. A failed search
 * leaves the cache empty, so the next call searches again, and a point added later is still found.
 */
#include "vehicle/Others/ZEVO_Exterior_Cameras.hpp"

#include "vehicle/Others/ZEVO_HoodCamera.hpp"
#include "vehicle/Others/ZEVO_WheelCamera.hpp"

RW_REGISTER(ZEVO_Exterior_Cameras, t) {}

ZEVO_HoodCamera* ZEVO_Exterior_Cameras::HoodCamera() {
    if (ZEVO_HoodCamera* h = _hoodCamera.Get()) return h;
    ZEVO_HoodCamera* h = object().GetComponentInChildren<ZEVO_HoodCamera>(true);
    _hoodCamera = h;
    return h;
}

ZEVO_WheelCamera* ZEVO_Exterior_Cameras::WheelCamera() {
    if (ZEVO_WheelCamera* w = _wheelCamera.Get()) return w;
    ZEVO_WheelCamera* w = object().GetComponentInChildren<ZEVO_WheelCamera>(true);
    _wheelCamera = w;
    return w;
}
