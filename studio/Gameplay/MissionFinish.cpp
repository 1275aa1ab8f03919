/*
 * Runs the timed hand-over from a finished mission back to normal driving. Finish starts one
 * coroutine, Sequence, which takes control from the player's car, steps the player camera through
 * FIXED, CINEMATIC and TPS, and keeps the listed canvas groups hidden in between. Car and camera
 * are looked up through the scene manager again at each step instead of being held across the
 * waits, so a missing one costs only the steps that need it and the sequence still runs to its
 * end.
 */
#include "studio/Gameplay/MissionFinish.hpp"

#include "control/Camera/ZEVO_Camera.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/Missions/KAMO_Marker.hpp"
#include "game/UI/KAMO_UI_Manager.hpp"
#include "game/Missions/KAMO_MarkerManager.hpp"
#include "studio/ADS/AdManager.hpp"
#include "studio/Gameplay/MarkerSetup.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Manager/ZEVO_Singleton.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(MissionFinish, t) {
    t.Field("disableCanvases", &MissionFinish::disableCanvases);
    t.Method("Finish", &MissionFinish::Finish);
    t.Method("EnableCanvases", &MissionFinish::EnableCanvases);
}

namespace {
// The package's player vehicle; a missing one is logged once and the step that needs it skipped.
ZEVO_CarController* PlayerVehicle() {
    ZEVO_SceneManager* sm = ZEVO_Singleton<ZEVO_SceneManager>::Instance();
    ZEVO_CarController* car = sm ? sm->activePlayerVehicle.Get() : nullptr;
    if (!car)
        rw::Log::Once(rw::LogLevel::Error, "MissionFinish no player vehicle",
                      "MissionFinish couldn't found the player vehicle, its control and position are left alone!");
    return car;
}
// The package's player camera; a missing one is logged once and the camera step skipped.
ZEVO_Camera* PlayerCamera() {
    ZEVO_SceneManager* sm = ZEVO_Singleton<ZEVO_SceneManager>::Instance();
    // A camera that is not a ZEVO_Camera comes out of the cast as null and is treated like a
    // missing one.
    auto* camera = sm ? dynamic_cast<ZEVO_Camera*>(sm->activePlayerCamera.Get()) : nullptr;
    if (!camera)
        rw::Log::Once(rw::LogLevel::Error, "MissionFinish no player camera",
                      "MissionFinish couldn't found the player camera, the camera shots are skipped!");
    return camera;
}
void SetCameraMode(ZEVO_Camera::CameraMode mode) {
    if (ZEVO_Camera* camera = PlayerCamera()) camera->cameraMode = mode;
}
}  // namespace

void MissionFinish::Finish() {
    if (!isActiveAndEnabled()) return;
    StartRoutine(Sequence());
}

// Writes fixed values and remembers no earlier ones: a group that stood at alpha 0.5 before the
// sequence comes back at 1. Empty references in the list are skipped.
void MissionFinish::EnableCanvases(bool enable) {
    for (const auto& ref : disableCanvases)
        if (rw::CanvasGroup* group = ref.Get()) {
            group->alpha = enable ? 1.0f : 0.0f;
            group->interactable = enable;
        }
}

rw::Routine MissionFinish::Sequence() {
    if (ZEVO_CarController* car = PlayerVehicle()) car->canControl = false;
    SetCameraMode(ZEVO_Camera::CameraMode::FIXED);
    EnableCanvases(false);
    co_await rw::WaitForSeconds(kFixedSeconds);

    SetCameraMode(ZEVO_Camera::CameraMode::CINEMATIC);
    co_await rw::WaitForSeconds(kCinematicSeconds);

    if (KAMO_UI_Manager* ui = KAMO_UI_Manager::Instance()) ui->Fade();
    // The car returns to the current race's marker, whatever type the finished mission had.
    if (KAMO_MarkerManager* markers = KAMO_MarkerManager::Instance())
        if (MarkerSetup* setup = markers->GetComponent<MarkerSetup>()) {
            // The index is range-checked because it counts missions, while the list holds markers:
            // with 3 race markers, 0 to 2 pick a marker and 3 gives none, which leaves the car
            // where it is.
            const int index = setup->currentRaceIndex;
            KAMO_Marker* marker = index >= 0 && index < static_cast<int>(setup->raceMarkers.size())
                                      ? setup->raceMarkers[static_cast<size_t>(index)].Get()
                                      : nullptr;
            rw::SceneObject* point = marker ? marker->teleportPoint.Get() : nullptr;
            // This call names no car, so the presence of a player vehicle is checked first.
            if (point && PlayerVehicle()) ZEVO::Transport(point->transform().position(), point->transform().rotation());
        }
    co_await rw::WaitForSeconds(kFadeSeconds);

    // Control returns only after the last wait, so the player cannot steer while the car is being
    // moved.
    if (ZEVO_CarController* car = PlayerVehicle()) car->canControl = true;
    SetCameraMode(ZEVO_Camera::CameraMode::TPS);
    EnableCanvases(true);
    if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitial();
}
