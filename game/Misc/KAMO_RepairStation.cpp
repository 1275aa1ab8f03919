/*
 * Starts a repair when a damaged player car enters the volume and ends it when the car leaves. The
 * work is requested through flags on the car's damage module.
 */
#include "game/Misc/KAMO_RepairStation.hpp"

#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "game/UI/KAMO_UI_Informer.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"

RW_REGISTER(KAMO_RepairStation, t) { t.Field("UI", &KAMO_RepairStation::UI); }

void KAMO_RepairStation::OnFrame() {
    if (rw::SceneObject* sign = UI.Get())
        if (rw::Camera* cam = rw::Camera::main()) sign->transform().SetRotation(cam->transform().rotation());
}

KAMO_Player* KAMO_RepairStation::RepairablePlayer(rw::Collider& other) {
    KAMO_Player* player = other.object().GetComponentInParent<KAMO_Player>();
    if (!player) return nullptr;
    ZEVO_CarController* car = player->CarController();
    // A non-null result guarantees a car controller and a damage module, so callers chain through
    // both without checks.
    return car && car->Damage() ? player : nullptr;
}

void KAMO_RepairStation::OnVolumeEnter(rw::Collider& other) {
    KAMO_Player* player = RepairablePlayer(other);
    // An undamaged car starts no repair and shows no message.
    if (!player || player->damage <= 0.0f) return;
    ZEVO_Damage* damage = player->CarController()->Damage();
    damage->repaired = false;
    player->damage = 0.0f;
    damage->repairNow = true;
    KAMO_UI_Informer::Show("Repaired!");
}

void KAMO_RepairStation::OnVolumeExit(rw::Collider& other) {
    KAMO_Player* player = RepairablePlayer(other);
    if (!player) return;
    ZEVO_Damage* damage = player->CarController()->Damage();
    // Leaving sets both flags for any repairable car, even one that entered undamaged.
    damage->repaired = true;
    damage->repairNow = false;
}
