/*
 * Exposes the record's torque and speed to reflection by name.
 */
#include "vehicle/Vehicle/ZEVO_Output.hpp"

void ZEVO_Output::Reflect(rw::TypeBuilder<ZEVO_Output>& t) {
    t.Field("NM", &ZEVO_Output::NM);
    t.Field("RPM", &ZEVO_Output::RPM);
}
