/*
 * Runs the two paid stations, which share one pattern: a trigger volume checks who drove in and
 * opens a popup, and the pay action checks the balance, makes sure there is something to serve and
 * charges through StationCharge. Refuelling is spread over frames by a coroutine, while a repair
 * only sets flags on the damage module and clears the game damage at once. The gas station serves
 * the vehicle that is active when the player pays; the repair station serves the player it stored
 * on entry.
 */
#include <algorithm>
#include <limits>

#include "control/shared/QHX_EnterExit.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "game/Base/KAMO.hpp"
#include "game/Missions/KAMO_Marker.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "game/UI/KAMO_UI_Informer.hpp"
#include "studio/Stations/GasStation.hpp"
#include "studio/Stations/RepairStation.hpp"
#include "studio/UI/PopupManager.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Manager/ZEVO_Singleton.hpp"
#include "vehicle/Others/ZEVO_FuelTank.hpp"
#include "vehicle/Others/ZEVO_OtherAddons.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"

RW_REGISTER(GasStation, t) {
    t.Field("refillSpeed", &GasStation::refillSpeed);
    t.Field("Price", &GasStation::Price);
    t.Field("UI", &GasStation::UI);
    t.Method("Refill", &GasStation::Refill);
}

RW_REGISTER(RepairStation, t) {
    t.Field("Price", &RepairStation::Price);
    t.Field("UI", &RepairStation::UI);
    t.Field("triggeredPlayer", &RepairStation::triggeredPlayer);
    t.Method("Repair", &RepairStation::Repair);
}

namespace {
// The two lookups tell visitors apart by the parents of the collider: a QHX_EnterExitPlayer means
// someone on foot, a KAMO_Player leads to a car.
bool IsWalkingCharacter(rw::Collider& other) {
    return other.object().GetComponentInParent<QHX_EnterExitPlayer>() != nullptr;
}
KAMO_Player* PlayerOf(rw::Collider& other) { return other.object().GetComponentInParent<KAMO_Player>(); }
}  // namespace

// Money changes are signed, so a price of 500 is passed on as -500.
void StationCharge(int32_t price) {
    // The negation of the lowest price would overflow: it pays the most there is instead.
    KAMO::ChangeMoney(price == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -price);
}

// ---------------------------------------------------------------------------
// Gas station

float GasStation::TargetLitres(const ZEVO_FuelTank& tank) {
    // A tank of 45 l is filled to 45, one of 80 l to 60.
    return std::min(kTargetLitres, tank.fuelTankCapacityDefault);
}

ZEVO_FuelTank* GasStation::ServedTank(ZEVO_CarController* car) {
    // Null is accepted, so callers can pass a reference that may not resolve. A missing damage
    // module, add-on registry or tank also ends in null.
    if (!car || !car->Damage()) return nullptr;
    ZEVO_OtherAddons* registry = car->OtherAddonsManager();
    return registry ? registry->FuelTank() : nullptr;
}

void GasStation::OnFrame() {
    if (rw::SceneObject* sign = UI.Get()) KAMO_FaceActiveCharacterCamera(*sign);
}

void GasStation::OnVolumeEnter(rw::Collider& other) {
    // The test for walkers comes first, so a collider that belongs to a character gets the message
    // and never the popup.
    if (IsWalkingCharacter(other)) {
        KAMO_UI_Informer::Show("Need a Vehicle");
        return;
    }
    KAMO_Player* player = PlayerOf(other);
    ZEVO_FuelTank* tank = player ? ServedTank(player->CarController()) : nullptr;
    if (!tank) return;
    // fuelTankCapacity is the present content here, and fuelTankCapacityDefault the full one. Full
    // means the refuel target: an 80 l tank holding 62 l is turned away.
    if (tank->fuelTankCapacity >= TargetLitres(*tank)) {
        KAMO_UI_Informer::Show("Fuel is full");
        return;
    }
    if (PopupManager* popups = PopupManager::Instance()) popups->OpenGasStationPopup(this);
}

void GasStation::OnVolumeExit(rw::Collider& other) {
    if (!PlayerOf(other)) return;
    if (PopupManager* popups = PopupManager::Instance()) popups->CloseGasStationPopup();
}

void GasStation::Refill() {
    // The balance is checked when the player pays, not on entry. A balance equal to Price is
    // enough.
    if (KAMO::GetMoney() < Price) {
        KAMO_UI_Informer::Show("Not Enough Money!");
        return;
    }
    ZEVO_SceneManager* sm = ZEVO_Singleton<ZEVO_SceneManager>::Instance();
    ZEVO_CarController* car = sm ? sm->activePlayerVehicle.Get() : nullptr;
    if (!ServedTank(car)) {
        // Nothing to fill: no charge.
        rw::Log::Warning("GasStation: the player vehicle has no fuel tank or damage module; nothing was sold.");
        return;
    }
    // The routine outlives this call, so it gets a reference it can test again in each frame and
    // not a raw pointer. The price is taken once, whatever amount the refuel ends up adding.
    StartRoutine(RefillWithDelay(rw::Ref<ZEVO_CarController>(car)));
    StationCharge(Price);
}

rw::Routine GasStation::RefillWithDelay(rw::Ref<ZEVO_CarController> car) {
    while (true) {
        // A car that is gone (or lost its tank) ends the refuel.
        ZEVO_FuelTank* tank = ServedTank(car.Get());
        if (!tank) co_return;
        const float target = TargetLitres(*tank);
        // Fuel is added before the target is tested, so the frame that reaches the target also
        // ends the routine. A tank already at its target gets the message at once, without any
        // fuel.
        if (tank->fuelTankCapacity < target) tank->Refill(refillSpeed);
        if (tank->fuelTankCapacity >= target) {
            KAMO_UI_Informer::Show("the car is fueled!");
            co_return;
        }
        co_await rw::NextFrame();
    }
}

// ---------------------------------------------------------------------------
// Repair station

void RepairStation::OnFrame() {
    if (rw::SceneObject* sign = UI.Get()) KAMO_FaceActiveCharacterCamera(*sign);
}

void RepairStation::OnVolumeEnter(rw::Collider& other) {
    if (KAMO_Player* player = PlayerOf(other)) {
        // Damage is recorded in two places: player->damage decides whether a repair is offered,
        // and the flags on ZEVO_Damage request the work. Repair has to update both, or a repaired
        // car would be offered another repair on its next visit.
        if (player->damage <= 0.0f) {
            KAMO_UI_Informer::Show("The car has already been repaired");
            return;
        }
        ZEVO_CarController* car = player->CarController();
        if (!car || !car->Damage()) return;
        // Stored because Repair takes no argument and has no other way to tell which car to serve.
        triggeredPlayer = player;
        if (PopupManager* popups = PopupManager::Instance()) popups->OpenRepairPopup(this);
    }
    if (IsWalkingCharacter(other)) KAMO_UI_Informer::Show("Need a Vehicle");
}

void RepairStation::OnVolumeExit(rw::Collider& other) {
    KAMO_Player* player = PlayerOf(other);
    ZEVO_CarController* car = player ? player->CarController() : nullptr;
    ZEVO_Damage* damage = car ? car->Damage() : nullptr;
    if (!damage) return;
    // Leaves both flags opposite to the way Repair sets them, so no repair request stays set after
    // the car has left.
    damage->repaired = true;
    damage->repairNow = false;
    if (PopupManager* popups = PopupManager::Instance()) popups->CloseRepairPopup();
}

void RepairStation::Repair() {
    if (KAMO::GetMoney() < Price) {
        KAMO_UI_Informer::Show("Not Enough Money!");
        return;
    }
    KAMO_Player* player = triggeredPlayer.Get();
    ZEVO_CarController* car = player ? player->CarController() : nullptr;
    ZEVO_Damage* damage = car ? car->Damage() : nullptr;
    // This is the last check, and nothing has been written before it, so a refusal changes neither
    // the car nor the balance.
    if (!damage) {
        // No car (or one without a damage module) to repair: no charge.
        rw::Log::Warning("RepairStation: no damaged car entered the station; nothing was repaired.");
        return;
    }
    damage->repaired = false;
    damage->repairNow = true;
    player->damage = 0.0f;
    KAMO_UI_Informer::Show("Repaired!");
    StationCharge(Price);
}
