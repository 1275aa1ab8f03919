/*
 * Registers the scripted driver here, once, rather than in its shared header.
 */
#include "tests/vehicle/drivetrain/DrivetrainTrack.hpp"

RW_REGISTER(DrivetrainTestDriver, t) { t.Order(-5); }
