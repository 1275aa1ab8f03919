// The spawner demo: swaps the player vehicle for the chosen demo vehicle in
// place, carrying its pose, its velocity and the character at the wheel.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "control/Camera/ZEVO_Camera.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

class ZEVO_CarController;

class ZEVO_Demo : public rw::Component {
    RW_TYPE(ZEVO_Demo, rw::Component)
public:
    static constexpr float kSpawnHeight = 0.5f;         // m above the taken position
    static constexpr float kEnterExitWaitTime = 10.0f;  // s, lets the enter/exit manager switch at once

    int selectedVehicleIndex = 0;
    ZEVO_Camera::CameraMode cameraMode = ZEVO_Camera::CameraMode::TPS;

    // Chooses the demo vehicle that Spawn builds; an index outside the list is refused.
    void SelectVehicle(int index);
    // Replaces the player vehicle with the chosen demo vehicle (see the file comment).
    void Spawn();
    // Reloads the active scene.
    void RestartScene();
    // Quits the application.
    void Quit();

    // The level rotation with the heading of q (its forward direction on the
    // ground plane); identity when q points straight up or down.
    static glm::quat LevelHeading(const glm::quat& q);
};
