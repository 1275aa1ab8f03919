/*
 * Replaces the player's vehicle with a chosen demo vehicle while keeping the drive going.
 * SelectVehicle stores a checked index, and Spawn works from it in a fixed order: read the old
 * car's pose and velocities, take the driver out, destroy the old car, build the new one, then
 * restore motion and driver. Whatever the new car needs must therefore be copied before the old
 * one is destroyed.
 */
#include "control/Demo/ZEVO_Demo.hpp"

#include <cmath>

#include "control/Demo/ZEVO_DemoVehicles.hpp"
#include "control/shared/QHX_EnterExit.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Manager/ZEVO.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"

RW_REGISTER(ZEVO_Demo, t) {
    t.Field("selectedVehicleIndex", &ZEVO_Demo::selectedVehicleIndex);
    t.Field("cameraMode", &ZEVO_Demo::cameraMode);
    t.Method("SelectVehicle", &ZEVO_Demo::SelectVehicle);
    t.Method("Spawn", &ZEVO_Demo::Spawn);
    t.Method("RestartScene", &ZEVO_Demo::RestartScene);
    t.Method("Quit", &ZEVO_Demo::Quit);
}

glm::quat ZEVO_Demo::LevelHeading(const glm::quat& q) {
    const glm::vec3 f = glm::normalize(q) * glm::vec3(0, 0, 1);
    // Looking almost straight up or down leaves a horizontal part shorter than 0.0001, too small
    // to give a meaningful heading.
    if (f.x * f.x + f.z * f.z < 1e-8f) return glm::quat(1, 0, 0, 0);
    // Pitch and roll drop out because only x and z are used: a forward of (1, 0, 0) gives atan2(1,
    // 0), a yaw of 90 degrees.
    return glm::angleAxis(std::atan2(f.x, f.z), glm::vec3(0, 1, 0));
}

void ZEVO_Demo::SelectVehicle(int index) {
    const std::shared_ptr<ZEVO_DemoVehicles> demo = ZEVO_DemoVehicles::Instance();
    // A refused index leaves the previous selection in place.
    if (!demo || !demo->VehicleAt(index)) {
        rw::Log::Warning("ZEVO_Demo: vehicle index " + std::to_string(index) + " is not in ZEVO_DemoVehicles.");
        return;
    }
    selectedVehicleIndex = index;
}

void ZEVO_Demo::Spawn() {
    const std::shared_ptr<ZEVO_DemoVehicles> demo = ZEVO_DemoVehicles::Instance();
    // The template is resolved before anything is changed, so a failed lookup leaves the current
    // vehicle and its driver as they were.
    const rw::ObjectTemplate* tmpl = demo ? demo->VehicleAt(selectedVehicleIndex) : nullptr;
    if (!tmpl) {
        rw::Log::Warning("ZEVO_Demo: no demo vehicle to spawn at index " + std::to_string(selectedVehicleIndex) + ".");
        return;
    }
    ZEVO_SceneManager* manager = ZEVO_Singleton<ZEVO_SceneManager>::Instance();
    auto* camera = manager ? dynamic_cast<ZEVO_Camera*>(manager->activePlayerCamera.Get()) : nullptr;
    // An inactive camera doesn't get the mode, but it can still supply the spawn position below.
    if (camera && camera->isActiveAndEnabled()) camera->cameraMode = cameraMode;

    glm::vec3 position(0.0f), velocity(0.0f), angularVelocity(0.0f);
    glm::quat rotation(1, 0, 0, 0);
    ZEVO_CarController* old = manager ? manager->activePlayerVehicle.Get() : nullptr;
    if (old) {
        position = old->transform().position();
        rotation = LevelHeading(old->transform().rotation());
        if (rw::Rigidbody* body = old->Rigid()) {
            velocity = body->velocity();
            angularVelocity = body->angularVelocity();
        }
    }
    // A zero position stands for "no old vehicle", and the camera's place is used instead. With
    // neither, the new car starts 0.5 m above the world origin.
    if (position == glm::vec3(0.0f) && camera) {
        position = camera->transform().position();
        rotation = LevelHeading(camera->transform().rotation());
    }

    QHX_EnterExitPlayer* character = nullptr;
    if (old)
        if (auto* marker = old->GetComponentInChildren<QHX_EnterExitVehicle>(true))
            if (QHX_EnterExitPlayer* driver = marker->driver.Get()) {
                // The pointer is kept past the old car's destruction so the same character can
                // board the new one.
                character = driver;
                QHX_EnterExitManager::Instance()->waitTime = kEnterExitWaitTime;
                driver->GetOutImmediately();
            }

    if (old) {
        ZEVO::DeRegisterPlayerVehicle();
        rw::Object::Destroy(&old->object());
    }

    ZEVO_CarController* car =
        ZEVO::SpawnZEV(tmpl, position + glm::vec3(0.0f, kSpawnHeight, 0.0f), rotation, true, true, true);
    // By now the old car is gone, so if the spawn fails the character simply stays outside.
    if (!car) return;
    // Both velocities are restored only when the old car was moving; one turning on the spot with
    // zero linear velocity passes on no spin.
    if (velocity != glm::vec3(0.0f))
        if (rw::Rigidbody* body = car->Rigid()) {
            body->SetVelocity(velocity);
            body->SetAngularVelocity(angularVelocity);
        }

    if (character) {
        auto* marker = car->GetComponentInChildren<QHX_EnterExitVehicle>(true);
        // A vehicle without an enter/exit marker gets one here, and a marker that already has a
        // driver is left as it is.
        if (!marker) marker = car->object().AddComponent<QHX_EnterExitVehicle>();
        if (!marker->driver) {
            QHX_EnterExitManager::Instance()->waitTime = kEnterExitWaitTime;
            character->GetIn(marker);
        }
    }
}

void ZEVO_Demo::RestartScene() { rw::SceneManager::LoadScene(rw::SceneManager::activeSceneIndex()); }

void ZEVO_Demo::Quit() {
    if (rw::Engine::Exists()) rw::Engine::Get().Quit();
}
