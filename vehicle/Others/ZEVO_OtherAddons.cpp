/*
 * Resolves a vehicle's optional add-ons on demand and lets them announce themselves. The getters
 * share Find, which returns the cached reference while it still resolves and otherwise searches
 * again, caching only a hit, so a missing add-on costs a search on each call. The setters write
 * the same cache, which is how an add-on such as the recorder becomes the one returned without a
 * search. RegisterInto hands this registry to the car controller, where RegistryFor later reads
 * it.
 */
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Others/ZEVO_BodyTilt.hpp"
#include "vehicle/Others/ZEVO_Exhausts.hpp"
#include "vehicle/Others/ZEVO_FuelTank.hpp"
#include "vehicle/Others/ZEVO_Limiter.hpp"
#include "vehicle/Others/ZEVO_Nos.hpp"
#include "vehicle/Others/ZEVO_Exterior_Cameras.hpp"
#include "vehicle/Others/ZEVO_WheelBlur.hpp"
#include "vehicle/Others/ZEVO_Visual_Dashboard.hpp"
#include "vehicle/Others/ZEVO_Recorder.hpp"
#include "vehicle/Others/ZEVO_TrailerController.hpp"

RW_REGISTER(ZEVO_OtherAddons, t) {}

ZEVO_OtherAddons::ZEVO_OtherAddons() = default;
ZEVO_OtherAddons::~ZEVO_OtherAddons() = default;

ZEVO_Visual_Dashboard* ZEVO_OtherAddons::Dashboard() { return Find<ZEVO_Visual_Dashboard>(dashboard_); }
// Passing null empties the cache, so the next getter call searches the children again rather than
// reporting none.
void ZEVO_OtherAddons::Dashboard(ZEVO_Visual_Dashboard* value) { dashboard_ = value; }
ZEVO_Exterior_Cameras* ZEVO_OtherAddons::ExteriorCameras() { return Find<ZEVO_Exterior_Cameras>(exteriorCameras_); }
void ZEVO_OtherAddons::ExteriorCameras(ZEVO_Exterior_Cameras* value) { exteriorCameras_ = value; }
ZEVO_OtherAddons* ZEVO_OtherAddons::RegistryFor(ZEVO_CarController& root, rw::Component& addon) {
    ZEVO_OtherAddons* registry = root.OtherAddonsManager();
    // The add-on is switched off here, and nothing in this class switches it on again if a
    // registry turns up later.
    if (!registry) addon.SetEnabled(false);
    return registry;
}

ZEVO_Nos* ZEVO_OtherAddons::Nos() { return Find<ZEVO_Nos>(nos_); }
void ZEVO_OtherAddons::Nos(ZEVO_Nos* value) { nos_ = value; }
ZEVO_Limiter* ZEVO_OtherAddons::Limiter() { return Find<ZEVO_Limiter>(limiter_); }
void ZEVO_OtherAddons::Limiter(ZEVO_Limiter* value) { limiter_ = value; }
ZEVO_FuelTank* ZEVO_OtherAddons::FuelTank() { return Find<ZEVO_FuelTank>(fuelTank_); }
void ZEVO_OtherAddons::FuelTank(ZEVO_FuelTank* value) { fuelTank_ = value; }
ZEVO_Exhausts* ZEVO_OtherAddons::Exhausts() { return Find<ZEVO_Exhausts>(exhausts_); }
void ZEVO_OtherAddons::Exhausts(ZEVO_Exhausts* value) { exhausts_ = value; }
ZEVO_WheelBlur* ZEVO_OtherAddons::WheelBlur() { return Find<ZEVO_WheelBlur>(wheelBlur_); }
void ZEVO_OtherAddons::WheelBlur(ZEVO_WheelBlur* value) { wheelBlur_ = value; }
ZEVO_BodyTilt* ZEVO_OtherAddons::BodyTilt() { return Find<ZEVO_BodyTilt>(bodyTilt_); }
void ZEVO_OtherAddons::BodyTilt(ZEVO_BodyTilt* value) { bodyTilt_ = value; }
// The search asks for the interface type, so the registry doesn't depend on a concrete driver
// class.
IZEVO_AIDriver* ZEVO_OtherAddons::AI() { return Find<IZEVO_AIDriver>(ai_); }
void ZEVO_OtherAddons::AI(IZEVO_AIDriver* value) { ai_ = value; }
ZEVO_Recorder* ZEVO_OtherAddons::Recorder() { return Find<ZEVO_Recorder>(recorder_); }
void ZEVO_OtherAddons::Recorder(ZEVO_Recorder* value) { recorder_ = value; }
ZEVO_TrailerAttacher* ZEVO_OtherAddons::TrailAttacher() { return Find<ZEVO_TrailerAttacher>(trailAttacher_); }
void ZEVO_OtherAddons::TrailAttacher(ZEVO_TrailerAttacher* value) { trailAttacher_ = value; }

void ZEVO_OtherAddons::RegisterInto(ZEVO_CarController& root) { root.OtherAddonsManager(this); }
