/*
 * Forwards static calls to the scene manager, the skid mark manager or a component of the given
 * vehicle. Player, camera, teleport and preset calls go through the scene manager singleton, while
 * control, engine, gearbox, damage and recorder calls reach the vehicle directly. The managers and
 * optional components are looked up on each call and tested for null, so a call whose target is
 * absent has no effect on it. Nothing is cached here, which leaves the scene manager and the
 * vehicles as the only holders of state.
 */
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Others/ZEVO_SkidmarksManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"

// Shared guard for the vehicle operations: the caller returns at once on false, and operation
// supplies the name that appears in the log, as in "ZEVO.SetEngine: no vehicle given!".
bool ZEVO::RequireVehicle(const ZEVO_CarController* vehicle, const char* operation) {
    if (vehicle) return true;
    rw::Log::Error(std::string("ZEVO.") + operation + ": no vehicle given!");
    return false;
}

// The order matters: the object is built, its root is checked, it is activated, and only then do
// control, player role and engine state get their requested values. Activation comes first so that
// the reset it triggers cannot overwrite them.
ZEVO_CarController* ZEVO::SpawnZEV(const rw::ObjectTemplate* vehicle, const glm::vec3& position,
                                   const glm::quat& rotation, bool registerAsPlayerVehicle, bool isControllable,
                                   bool isEngineRunning) {
    if (!vehicle) {
        rw::Log::Error("Argument error: ZEVO.SpawnZEV needs a vehicle template, none was given!");
        return nullptr;
    }
    rw::SceneObject* spawned = rw::Instantiate(*vehicle, position, rotation);
    if (!spawned) return nullptr;
    ZEVO_CarController* car = spawned->GetComponent<ZEVO_CarController>();
    // The object already exists in the scene at this point, so it has to be destroyed before
    // returning or a failed spawn would leave it behind.
    if (!car) {
        rw::Log::Error("Argument error: ZEVO.SpawnZEV template " + vehicle->assetName +
                       " has no ZEVO_CarController on its root!");
        rw::Object::Destroy(spawned);
        return nullptr;
    }
    spawned->SetActive(true);
    car->canControl = isControllable;
    // This only adds the player role. With registerLastVehicleAsPlayer set in the scene manager,
    // the spawn event raised on activation can already have made the car the player, even when
    // false is passed here.
    if (registerAsPlayerVehicle)
        if (ZEVO_SceneManager* manager = Manager()) manager->RegisterPlayer(car);
    if (isEngineRunning) car->StartEngine();
    else car->KillEngine();
    return car;
}

// The local tmpl holds the asset until the other overload returns. A null lookup result ends in
// that overload's argument error.
ZEVO_CarController* ZEVO::SpawnZEV(std::string_view templateName, const glm::vec3& position, const glm::quat& rotation,
                                   bool registerAsPlayerVehicle, bool isControllable, bool isEngineRunning) {
    auto tmpl = rw::Assets::Get<rw::ObjectTemplate>(templateName);
    return SpawnZEV(tmpl.get(), position, rotation, registerAsPlayerVehicle, isControllable, isEngineRunning);
}

void ZEVO::RegisterPlayerVehicle(ZEVO_CarController* vehicle) {
    if (!RequireVehicle(vehicle, "RegisterPlayerVehicle")) return;
    if (ZEVO_SceneManager* manager = Manager()) manager->RegisterPlayer(vehicle);
}

void ZEVO::RegisterPlayerVehicle(ZEVO_CarController* vehicle, bool isControllable) {
    if (!RequireVehicle(vehicle, "RegisterPlayerVehicle")) return;
    if (ZEVO_SceneManager* manager = Manager()) manager->RegisterPlayer(vehicle, isControllable);
}

void ZEVO::RegisterPlayerVehicle(ZEVO_CarController* vehicle, bool isControllable, bool engineState) {
    if (!RequireVehicle(vehicle, "RegisterPlayerVehicle")) return;
    if (ZEVO_SceneManager* manager = Manager()) manager->RegisterPlayer(vehicle, isControllable, engineState);
}

void ZEVO::DeRegisterPlayerVehicle() {
    if (ZEVO_SceneManager* manager = Manager()) manager->DeRegisterPlayer();
}

void ZEVO::SetControl(ZEVO_CarController* vehicle, bool isControllable) {
    if (!RequireVehicle(vehicle, "SetControl")) return;
    vehicle->canControl = isControllable;
}

void ZEVO::SetExternalControl(ZEVO_CarController* vehicle, bool isExternal) {
    if (!RequireVehicle(vehicle, "SetExternalControl")) return;
    vehicle->externalControl = isExternal;
}

void ZEVO::SetEngine(ZEVO_CarController* vehicle, bool engineState) {
    if (!RequireVehicle(vehicle, "SetEngine")) return;
    if (engineState) vehicle->StartEngine();
    else vehicle->KillEngine();
}

void ZEVO::SetMobileController(ZEVO_Settings::MobileController mode) {
    if (ZEVO_SceneManager* manager = Manager()) manager->SetMobileController(mode);
    const auto index = static_cast<size_t>(mode);
    // The name table is indexed by the enum's numeric value. A value outside it, such as one cast
    // from an integer, is logged as its number instead of reading past the table.
    const auto& names = rw::EnumNames<ZEVO_Settings::MobileController>::names;
    rw::Log::Info(std::string("Mobile Controller has been changed to ") +
                  (index < names.size() ? names[index] : std::to_string(index).c_str()));
}

// Maps true to Automatic and false to Manual; the null check happens in the overload it calls.
void ZEVO::SetAutomaticGear(ZEVO_CarController* vehicle, bool state) {
    SetAutomaticGear(vehicle,
                     state ? ZEVO_Gearbox::TransmissionType::Automatic : ZEVO_Gearbox::TransmissionType::Manual);
}

void ZEVO::SetAutomaticGear(ZEVO_CarController* vehicle, ZEVO_Gearbox::TransmissionType transmissionType) {
    if (!RequireVehicle(vehicle, "SetAutomaticGear")) return;
    if (ZEVO_Gearbox* gearbox = vehicle->Gearbox()) gearbox->transmissionType = transmissionType;
}

// The success line is logged only when the manager accepts the index. A refused index has already
// been reported by the settings lookup.
void ZEVO::SetBehavior(int behaviorIndex) {
    ZEVO_SceneManager* manager = Manager();
    if (!manager || !manager->SetBehavior(behaviorIndex)) return;
    rw::Log::Info("Behavior has been changed to " + std::to_string(behaviorIndex));
}

void ZEVO::ChangeCamera() {
    if (ZEVO_SceneManager* manager = Manager()) manager->ChangeCamera();
}

void ZEVO::Transport(const glm::vec3& position, const glm::quat& rotation) {
    if (ZEVO_SceneManager* manager = Manager()) manager->Transport(position, rotation);
}

void ZEVO::Transport(ZEVO_CarController* vehicle, const glm::vec3& position, const glm::quat& rotation) {
    if (!RequireVehicle(vehicle, "Transport")) return;
    if (ZEVO_SceneManager* manager = Manager()) manager->Transport(vehicle, position, rotation);
}

void ZEVO::Transport(ZEVO_CarController* vehicle, const glm::vec3& position, const glm::quat& rotation,
                     bool resetVelocity) {
    if (!RequireVehicle(vehicle, "Transport")) return;
    if (ZEVO_SceneManager* manager = Manager()) manager->Transport(vehicle, position, rotation, resetVelocity);
}

// Only raises the repairNow flag, so the damage is not yet repaired when this returns. A vehicle
// without a damage component is left alone silently.
void ZEVO::Repair(ZEVO_CarController* vehicle) {
    if (!RequireVehicle(vehicle, "Repair")) return;
    if (ZEVO_Damage* damage = vehicle->Damage()) damage->repairNow = true;
}

// Without a scene manager or a current player this returns quietly, so the overload's
// missing-vehicle error is not logged.
void ZEVO::Repair() {
    ZEVO_SceneManager* manager = Manager();
    if (!manager) return;
    if (ZEVO_CarController* player = manager->activePlayerVehicle.Get()) Repair(player);
}

void ZEVO::CleanSkidmarks() {
    if (ZEVO_SkidmarksManager* manager = ZEVO_SkidmarksManager::Instance()) manager->CleanSkidmarks();
}

void ZEVO::CleanSkidmarks(int index) {
    if (ZEVO_SkidmarksManager* manager = ZEVO_SkidmarksManager::Instance()) manager->CleanSkidmarks(index);
}

namespace {
// Walks from vehicle to add-on registry to recorder and gives null as soon as one of them is
// missing. The four recorder calls below then do nothing and log nothing, a null vehicle included.
ZEVO_Recorder* RecorderOf(ZEVO_CarController* vehicle) {
    ZEVO_OtherAddons* registry = vehicle ? vehicle->OtherAddonsManager() : nullptr;
    return registry ? registry->Recorder() : nullptr;
}
}  // namespace

void ZEVO::StartStopRecord(ZEVO_CarController* vehicle) {
    if (ZEVO_Recorder* recorder = RecorderOf(vehicle)) recorder->Record();
}

void ZEVO::StartStopReplay(ZEVO_CarController* vehicle) {
    if (ZEVO_Recorder* recorder = RecorderOf(vehicle)) recorder->Play();
}

// The clip pointer is moved on to the recorder; when no recorder is found it is simply released on
// return.
void ZEVO::StartStopReplay(ZEVO_CarController* vehicle, std::shared_ptr<ZEVO_Recorder::RecordedClip> recordedClip) {
    if (ZEVO_Recorder* recorder = RecorderOf(vehicle)) recorder->Play(std::move(recordedClip));
}

void ZEVO::StopRecordReplay(ZEVO_CarController* vehicle) {
    if (ZEVO_Recorder* recorder = RecorderOf(vehicle)) recorder->Stop();
}
