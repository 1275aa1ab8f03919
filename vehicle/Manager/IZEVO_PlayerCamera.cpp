/*
 * Registers the camera interface type without any reflected fields or methods.
 */
#include "vehicle/Manager/IZEVO_PlayerCamera.hpp"

RW_REGISTER(IZEVO_PlayerCamera, t) {}
