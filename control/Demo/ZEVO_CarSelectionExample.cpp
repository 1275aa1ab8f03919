/*
 * Runs a vehicle selection on one spot. Starting restores the stored index, spawns the demo
 * vehicles inactive and then activates the selected one; stepping moves the index and switches
 * which vehicle is active. Selecting registers the shown vehicle as the player's, starts its
 * engine, stores the index and turns the selection camera off, while deselecting undoes the
 * hand-over and turns that camera on again. selectedIndex refers to spawnedVehicles, so it is only
 * meaningful once the spawning is done.
 */
#include "control/Demo/ZEVO_CarSelectionExample.hpp"

#include "control/Camera/ZEVO_Camera.hpp"
#include "control/Camera/ZEVO_CameraCarSelection.hpp"
#include "control/Demo/ZEVO_DemoVehicles.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Others/ZEVO_TrailerController.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(ZEVO_CarSelectionExample, t) {
    t.Field("spawnPosition", &ZEVO_CarSelectionExample::spawnPosition);
    t.Field("selectedIndex", &ZEVO_CarSelectionExample::selectedIndex);
    t.Field("ZEVCamera", &ZEVO_CarSelectionExample::ZEVCamera);
    t.Field("selectionCamera", &ZEVO_CarSelectionExample::selectionCamera);
    t.Field("nextScene", &ZEVO_CarSelectionExample::nextScene);
    t.Method("NextVehicle", &ZEVO_CarSelectionExample::NextVehicle);
    t.Method("PreviousVehicle", &ZEVO_CarSelectionExample::PreviousVehicle);
    t.Method("SelectVehicle", &ZEVO_CarSelectionExample::SelectVehicle);
    t.Method("DeSelectVehicle", &ZEVO_CarSelectionExample::DeSelectVehicle);
}

void ZEVO_CarSelectionExample::OnStarted() {
    selectedIndex = rw::Prefs::GetInt(kSelectedKey, 0);
    SpawnVehicles();
    // A stored choice outside the list (fewer demo vehicles now, or an edited
    // preference) starts at the first vehicle.
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(spawnedVehicles.size())) selectedIndex = 0;
    // Comes after the range check, which itself needs the final number of spawned vehicles.
    ShowSelected();
    SetSelectionCamera(true);
}

void ZEVO_CarSelectionExample::SpawnVehicles() {
    spawnedVehicles.clear();
    const std::shared_ptr<ZEVO_DemoVehicles> demo = ZEVO_DemoVehicles::Instance();
    if (!demo) {
        rw::Log::Error("ZEVO_DemoVehicles couldn't be found, no vehicles to select.");
        return;
    }
    rw::SceneObject* spot = spawnPosition.Get();
    const glm::vec3 p = spot ? spot->transform().position() : transform().position();
    const glm::quat r = spot ? spot->transform().rotation() : transform().rotation();
    for (const auto& tmpl : demo->vehicles) {
        ZEVO_CarController* car = ZEVO::SpawnZEV(tmpl.get(), p, r, false, false, false);
        // Failed spawns leave no gap, so an index here can differ from the one in the demo list.
        if (!car) continue;
        // All vehicles share one spot, so each stays inactive until ShowSelected picks it.
        car->object().SetActive(false);
        spawnedVehicles.emplace_back(car);
    }
}

// Null when the list is empty or the index is out of range, so callers must check the result.
ZEVO_CarController* ZEVO_CarSelectionExample::Shown() const {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(spawnedVehicles.size())) return nullptr;
    return spawnedVehicles[static_cast<size_t>(selectedIndex)].Get();
}

void ZEVO_CarSelectionExample::ShowSelected() {
    for (size_t i = 0; i < spawnedVehicles.size(); ++i)
        if (ZEVO_CarController* car = spawnedVehicles[i].Get())
            car->object().SetActive(static_cast<int>(i) == selectedIndex);
    // Retargets a camera that is already known; finding one is left to SetSelectionCamera.
    if (ZEVO_CameraCarSelection* cam = selectionCamera.Get())
        if (ZEVO_CarController* car = Shown()) cam->target = &car->object();
}

void ZEVO_CarSelectionExample::SetSelectionCamera(bool on) {
    // The search includes inactive objects, because this method is also what switches the camera's
    // object off.
    if (!selectionCamera) selectionCamera = rw::FindObjectOfType<ZEVO_CameraCarSelection>(true);
    if (ZEVO_CameraCarSelection* cam = selectionCamera.Get()) {
        // Set before the activation below, since the camera's OnEnabled reads the target to place
        // itself and take its starting yaw.
        if (ZEVO_CarController* car = Shown()) cam->target = &car->object();
        cam->object().SetActive(on);
    }
}

void ZEVO_CarSelectionExample::NextVehicle() {
    const int n = static_cast<int>(spawnedVehicles.size());
    // An empty list would otherwise make the modulo below divide by zero.
    if (n == 0) return;
    selectedIndex = (selectedIndex + 1) % n;
    ShowSelected();
}

void ZEVO_CarSelectionExample::PreviousVehicle() {
    const int n = static_cast<int>(spawnedVehicles.size());
    if (n == 0) return;
    // Adding n keeps the left side from going negative, where % would give a negative index: with
    // 3 vehicles, 0 becomes (0 - 1 + 3) % 3 = 2.
    selectedIndex = (selectedIndex - 1 + n) % n;
    ShowSelected();
}

void ZEVO_CarSelectionExample::SelectVehicle() {
    ZEVO_CarController* car = Shown();
    if (!car) {
        rw::Log::Warning("ZEVO_CarSelectionExample: there is no vehicle to select.");
        return;
    }
    ZEVO::RegisterPlayerVehicle(car, true);
    ZEVO::SetEngine(car, true);
    // Stored before a possible scene change, so that the next start of this component opens on the
    // same vehicle.
    rw::Prefs::SetInt(kSelectedKey, selectedIndex);
    SetSelectionCamera(false);
    if (!nextScene.empty()) {
        // Scenes are loaded by build index, so the name is looked up first; -1 means no match, and
        // with duplicate names the last one wins. Without a match the vehicle stays handed over
        // and only a warning is logged.
        int index = -1;
        for (int i = 0; i < rw::SceneManager::sceneCountInBuildSettings(); ++i)
            if (rw::SceneManager::SceneNameAt(i) == nextScene) index = i;
        if (index < 0)
            rw::Log::Warning("ZEVO_CarSelectionExample: the scene \"" + nextScene + "\" is not in the build list.");
        else rw::SceneManager::LoadScene(index);
    }
}

void ZEVO_CarSelectionExample::DeSelectVehicle() {
    if (ZEVO_Camera* cam = ZEVCamera.Get()) cam->ResetCamera();
    ZEVO::DeRegisterPlayerVehicle();
    if (ZEVO_CarController* car = Shown()) {
        // The trailer is released before the vehicle is moved, so the two are no longer coupled
        // when the vehicle jumps back to the spot.
        if (ZEVO_TrailerController* trailer = car->ConnectedTrailer()) trailer->DetachTrailer();
        rw::SceneObject* spot = spawnPosition.Get();
        const glm::vec3 p = spot ? spot->transform().position() : transform().position();
        const glm::quat r = spot ? spot->transform().rotation() : transform().rotation();
        ZEVO::Transport(car, p, r);
        ZEVO::SetEngine(car, false);
    }
    // Runs even when no vehicle is shown, so the selection view returns in either case;
    // selectedIndex is unchanged and the same vehicle stays on show.
    SetSelectionCamera(true);
}
