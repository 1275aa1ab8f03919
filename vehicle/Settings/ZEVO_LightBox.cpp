/*
 * Registers the marker component type, with no fields of its own.
 */
#include "vehicle/Settings/ZEVO_LightBox.hpp"

RW_REGISTER(ZEVO_LightBox, t) {}
