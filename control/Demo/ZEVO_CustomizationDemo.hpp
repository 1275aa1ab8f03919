// A drive-in customization spot of the vehicle package, apart from the game's
// garage: the trigger hands a car with a customizer to the showroom, which
// swaps the vehicle camera for its orbit camera and customization canvas,
// parks the car on its spot and takes control away until it is closed. The
// trigger re-arms once that car is 30 m or more away.
#pragma once

#include "vehicle/Base/ZEVO_GenericComponent.hpp"

class ZEVO_CarController;
class ZEVO_Camera;
class ZEVO_ShowroomCamera;

class ZEVO_CustomizationDemo : public ZEVO_GenericComponent {
    RW_TYPE(ZEVO_CustomizationDemo, ZEVO_GenericComponent)
public:
    rw::Ref<ZEVO_CarController> vehicle;  // the car in the showroom
    rw::Ref<ZEVO_ShowroomCamera> showroomCamera;
    rw::Ref<ZEVO_Camera> ZEVCamera;  // the normal vehicle camera
    rw::Ref<rw::SceneObject> modificationCanvas;
    rw::Ref<rw::SceneObject> location;  // where the car is placed

    // The cached showroom, else the first one in the scene.
    static ZEVO_CustomizationDemo* Instance();
    // Opens the showroom for the car.
    void EnableCustomization(ZEVO_CarController* car);
    // Closes the showroom and gives the car back its control.
    void DisableCustomization();
    // A canvas closed from elsewhere (the HUD's own close or settings button) closes the showroom too.
    void OnFrame() override;

private:
    static inline rw::Ref<ZEVO_CustomizationDemo> instance_;
};

// The showroom's trigger volume. The component sits on a body (a kinematic
// rigid body) whose child `trigger` holds the volume, so switching the volume
// off leaves this component running to re-arm it.
class ZEVO_CustomizationTrigger : public ZEVO_GenericComponent {
    RW_TYPE(ZEVO_CustomizationTrigger, ZEVO_GenericComponent)
public:
    rw::Ref<rw::SceneObject> trigger;     // the volume's object
    rw::Ref<ZEVO_CarController> vehicle;  // the last car sent to the showroom

    void OnVolumeEnter(rw::Collider& other) override;
    void OnFrame() override;

private:
    bool remembered_ = false;  // a car was sent and not yet let go (it may have been destroyed since)
};
