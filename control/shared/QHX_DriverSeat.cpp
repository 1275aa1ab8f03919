/*
 * Makes player vehicles enterable and can put the player behind the wheel at the start. MarkerOf
 * supplies the enter/exit marker, both for vehicles announced while this is enabled and for the
 * one Seat uses. OnFrame calls Seat until it succeeds once, and seated_ then ends the attempts.
 */
#include "control/shared/QHX_DriverSeat.hpp"

#include "vehicle/Event/ZEVO_Events.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Manager/ZEVO_Singleton.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(QHX_DriverSeat, t) {
    t.Field("player", &QHX_DriverSeat::player);
    t.Field("startInVehicle", &QHX_DriverSeat::startInVehicle);
    t.Field("getOutPoint", &QHX_DriverSeat::getOutPoint);
}

QHX_EnterExitVehicle* QHX_DriverSeat::MarkerOf(ZEVO_CarController& car) const {
    // An existing marker is reused, so repeated announcements of one car do not pile up markers.
    if (auto* m = car.object().GetComponentInChildren<QHX_EnterExitVehicle>(true)) return m;
    rw::Transform& t = car.transform();
    // A point the car already has under this name keeps its place; getOutPoint serves only cars
    // without one.
    if (!t.Find("Get Out Pos")) {
        rw::SceneObject* p = rw::SceneObject::Create("Get Out Pos", &t);
        p->transform().SetLocalPosition(getOutPoint);
        p->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    return car.object().AddComponent<QHX_EnterExitVehicle>();
}

bool QHX_DriverSeat::Seat(ZEVO_CarController& car) {
    QHX_EnterExitPlayer* p = player.Get();
    if (!p) p = rw::FindObjectOfType<QHX_EnterExitPlayer>();
    // A player already in a vehicle is not moved to another.
    if (!p || p->inVehicle.Get()) return false;
    player = p;
    QHX_EnterExitVehicle* marker = MarkerOf(car);
    // Saved around GetIn and put back, so that seating leaves the car's canControl as it was.
    const bool control = car.canControl;
    p->GetIn(marker);
    car.canControl = control;
    // Success is judged by where the player ended up, not by GetIn having been called.
    seated_ = p->inVehicle.Get() == marker;
    return seated_;
}

void QHX_DriverSeat::OnEnabled() {
    // Every car the player is handed later becomes enterable as well.
    ZEVO_Events::OnVehicleChangedToVehicle.Subscribe(this, [this](ZEVO_CarController* car) {
        if (car) MarkerOf(*car);
    });
}

void QHX_DriverSeat::OnDisabled() { ZEVO_Events::OnVehicleChangedToVehicle.UnsubscribeOwner(this); }

void QHX_DriverSeat::OnFrame() {
    // Wait a frame so that the scene's cameras and the enter/exit manager have started.
    if (seated_ || !startInVehicle || ++framesSeen_ < 2) return;
    ZEVO_SceneManager* sm = ZEVO_Singleton<ZEVO_SceneManager>::Instance();
    ZEVO_CarController* car = sm ? sm->activePlayerVehicle.Get() : nullptr;
    // With no vehicle or player yet, the next frame tries again. Once seated, a player who gets
    // out is not put back.
    if (car) Seat(*car);
}
