// The vehicle-selection demo: every demo vehicle is spawned on one spot and
// shown one at a time under the orbiting selection camera; selecting hands the
// shown car to the player, deselecting takes it back to the spot.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

class ZEVO_CarController;
class ZEVO_Camera;
class ZEVO_CameraCarSelection;

class ZEVO_CarSelectionExample : public rw::Component {
    RW_TYPE(ZEVO_CarSelectionExample, rw::Component)
public:
    static constexpr const char* kSelectedKey = "SelectedZEVOVehicle";

    std::vector<rw::Ref<ZEVO_CarController>> spawnedVehicles;
    rw::Ref<rw::SceneObject> spawnPosition;
    int selectedIndex = 0;
    rw::Ref<ZEVO_Camera> ZEVCamera;                    // the vehicle camera
    rw::Ref<ZEVO_CameraCarSelection> selectionCamera;  // unset: the first one in the scene
    std::string nextScene;                             // loaded after a selection when set

    // Moves to the next vehicle (wrapping) and shows it.
    void NextVehicle();
    // Moves to the previous vehicle (wrapping) and shows it.
    void PreviousVehicle();
    // Hands the shown vehicle to the player, remembers the choice and loads nextScene when set.
    void SelectVehicle();
    // Takes the vehicle back to the spot under the selection camera.
    void DeSelectVehicle();

    void OnStarted() override;

private:
    void SpawnVehicles();
    void ShowSelected();
    void SetSelectionCamera(bool on);
    ZEVO_CarController* Shown() const;
};
