/*
 * Registers the computer-driver marker with an empty reflection body, adding no fields.
 */
#include "vehicle/Base/IZEVO_AIDriver.hpp"

RW_REGISTER(IZEVO_AIDriver, t) {}

IZEVO_AIDriver::IZEVO_AIDriver() = default;
IZEVO_AIDriver::~IZEVO_AIDriver() = default;
