/*
 * Runs the chase by watching the damage of one computer-driven car. Creation finds the car,
 * records its pose and hands it the path; enabling puts it back and waits for the mission-started
 * event, which releases its controls. Each frame then publishes the car's position and damage, and
 * a car that is no longer alive ends the mission as a success through the gameplay manager.
 * Disabling takes control away again and drops the subscription.
 */
#include "game/Missions/KAMO_MissionObjective_Pursuit.hpp"

#include <algorithm>

#include "ai/ZEVO_AI.hpp"
#include "ai/ZEVO_AIWaypointsContainer.hpp"
#include "engine/core/Log.hpp"
#include "game/Base/AKAMO_Vehicle.hpp"
#include "game/Base/KAMO_Events.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Missions/KAMO_MissionHelpers.hpp"
#include "game/Missions/KAMO_MissionObjective_Pursuit_Vehicle.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(KAMO_MissionObjective_Pursuit, t) {
    t.Field("pursuitVehicle", &KAMO_MissionObjective_Pursuit::pursuitVehicle);
    t.Field("waypointPath", &KAMO_MissionObjective_Pursuit::waypointPath);
    t.Method("Restart", &KAMO_MissionObjective_Pursuit::Restart);
}

namespace {
// Does nothing for a vehicle without a car controller.
void SetControl(AKAMO_Vehicle& v, bool on) {
    if (ZEVO_CarController* car = v.CarController()) car->canControl = on;
}
}  // namespace

KAMO_MissionObjective_Pursuit::KAMO_MissionObjective_Pursuit() {
    misssionStartInfo = "Take Him Out!";
    time = 135.0f;
    startMissionInstantly = false;
    timeLimited = true;
}

void KAMO_MissionObjective_Pursuit::OnCreated() { Initialize(); }

void KAMO_MissionObjective_Pursuit::GetVehicle() {
    // Passing true also finds a car whose object is inactive.
    pursuitVehicle = object().GetComponentInChildren<KAMO_MissionObjective_Pursuit_Vehicle>(true);
}

void KAMO_MissionObjective_Pursuit::Initialize() {
    GetVehicle();
    percentage = -1.0f;
    percentageOver = 100.0f;
    AKAMO_Vehicle* target = pursuitVehicle.Get();
    if (!target) {
        rw::Log::Error("Pursuit vehicle is not selected for the " + object().name() +
                       "! Therefore, pursuit mission will not work properly. Please select the pursuit vehicle.");
        return;
    }
    kamo_missions::KeepTemplateLook(target->object());
    // The pose is taken once, at creation, and each later Restart returns the car to it.
    defaultPosition = target->transform().position();
    defaultRotation = target->transform().rotation();
    SetControl(*target, false);
    // StartOnPath rejects a vehicle whose own waypointPath is empty, so the mission's path is
    // copied to the car here.
    target->waypointPath = waypointPath.Get();
    target->damage = 0.0f;
}

void KAMO_MissionObjective_Pursuit::Restart() {
    percentage = -1.0f;
    percentageOver = 100.0f;
    AKAMO_Vehicle* target = pursuitVehicle.Get();
    if (!target) return;
    SetControl(*target, false);
    target->damage = 0.0f;
    // If Initialize found no car, the recorded position is still zero and a car assigned later is
    // not moved.
    kamo_missions::TransportToRecorded(*target, defaultPosition, defaultRotation);
    if (ZEVO_AI* driver = target->AI()) driver->currentWaypointIndex = 0;
}

// Restart leaves the car without control, so it stands still between the enabling of the mission
// and its start event.
void KAMO_MissionObjective_Pursuit::OnEnabled() {
    Restart();
    KAMO_Events::OnMissionStarted.Subscribe(this, [this] { KAMO_Events_OnMissionStarted(); });
}

void KAMO_MissionObjective_Pursuit::KAMO_Events_OnMissionStarted() {
    if (AKAMO_Vehicle* target = pursuitVehicle.Get()) SetControl(*target, true);
}

void KAMO_MissionObjective_Pursuit::OnDisabled() {
    if (AKAMO_Vehicle* target = pursuitVehicle.Get()) {
        SetControl(*target, false);
        target->damage = 0.0f;
        if (ZEVO_AI* driver = target->AI()) driver->currentWaypointIndex = 0;
    }
    percentage = -1.0f;
    percentageOver = 100.0f;
    // The callback captures this object, so the subscription must not outlive the enabled state;
    // enabling subscribes again.
    KAMO_Events::OnMissionStarted.UnsubscribeOwner(this);
}

void KAMO_MissionObjective_Pursuit::OnFrame() {
    AKAMO_Vehicle* target = pursuitVehicle.Get();
    if (!target) {
        rw::Log::Error("Pursuit vehicle is not selected for the " + object().name() +
                       "! Therefore, pursuit mission will not work properly. Please select the pursuit vehicle.");
        return;
    }
    currentTarget = target->transform().position();
    // Damage already runs from 0 to 100 and serves directly as the percentage: 37.5 points show as
    // 37.5 over 100.
    percentage = std::clamp(target->damage, 0.0f, 100.0f);
    // Success hangs on IsAlive and not on the percentage, so a displayed 100 does not end the
    // mission by itself.
    if (!target->IsAlive()) Completed(true);
}

void KAMO_MissionObjective_Pursuit::Completed(bool success) {
    if (KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance()) gm->MissionCompleted(success);
}

// Looks at the first vehicle below the mission only. It is kept when it shares its object with the
// given vehicle; passing null destroys it and leaves the mission without a target.
void KAMO_MissionObjective_Pursuit::SetVehicle(AKAMO_Vehicle* vehicle) {
    if (AKAMO_Vehicle* existing = object().GetComponentInChildren<AKAMO_Vehicle>(true))
        if (!vehicle || &existing->object() != &vehicle->object()) rw::Object::Destroy(&existing->object());
    pursuitVehicle = vehicle;
}

// Collects both problems before returning, so one call can report a missing car and a missing path
// together.
std::optional<std::vector<std::string>> KAMO_MissionObjective_Pursuit::CheckErrors() {
    std::vector<std::string> errors;
    if (!pursuitVehicle)
        errors.emplace_back("Pursuit vehicle is missing, please select it in the scene or create a new one!");
    if (!waypointPath)
        errors.emplace_back("Waypoint path is not selected for " + object().name() +
                            ", please select it in the scene or create a new one!");
    if (errors.empty()) return std::nullopt;
    return errors;
}
