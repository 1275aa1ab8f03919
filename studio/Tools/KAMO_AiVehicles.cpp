/*
 * Keeps a list of vehicle records with their tuning values as a named asset, fetched on first use
 * and then held in a static pointer.
 */
#include "studio/Tools/KAMO_AiVehicles.hpp"

void KAMO_AiVehicles::AiVehicle::Reflect(rw::TypeBuilder<AiVehicle>& t) {
    t.Field("vehicle", &AiVehicle::vehicle);
    t.Field("engineTorque", &AiVehicle::engineTorque);
    t.Field("handling", &AiVehicle::handling);
    t.Field("speed", &AiVehicle::speed);
}

std::shared_ptr<KAMO_AiVehicles> KAMO_AiVehicles::Instance() {
    // An empty result is not remembered: the next call asks again.
    if (!instance) instance = rw::Assets::Get<KAMO_AiVehicles>("KAMO_AiVehicles");
    return instance;
}
void KAMO_AiVehicles::ResetInstance() { instance.reset(); }
void KAMO_AiVehicles::AddNewVehicle(AiVehicle record) { AiVehicles.push_back(std::move(record)); }

RW_REGISTER(KAMO_AiVehicles, t) { t.Field("AiVehicles", &KAMO_AiVehicles::AiVehicles); }
