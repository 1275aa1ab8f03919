// The drivetrain payload handed from one stage to the next (engine -> clutch ->
// gearbox -> each differential). One record per stage, reused every step.
#pragma once

#include "engine/core/Reflect.hpp"

class ZEVO_Output {
public:
    float NM = 0.0f;   // torque, N·m
    float RPM = 0.0f;  // engine speed; no stage writes or reads it

    static void Reflect(rw::TypeBuilder<ZEVO_Output>& t);
};
