// First or third person on foot: the camera button ("Change Camera", the
// same one that cycles the car's views) switches the character between its
// first-person controller with the camera at eye height and its third-person
// controller followed by a camera behind it.
#pragma once

#include "control/shared/QHX_CharacterControllers.hpp"
#include "control/shared/QHX_EnterExit.hpp"

class QHX_CharacterView : public rw::Component {
    RW_TYPE(QHX_CharacterView, rw::Component)
public:
    bool thirdPerson = false;                    // the view in use
    rw::Ref<rw::SceneObject> firstPersonCamera;  // the eye-height camera (a child of the character)
    rw::Ref<rw::SceneObject> thirdPersonCamera;  // the following camera (outside the character)

    // Switches to the given view.
    void SetThirdPerson(bool on);
    // Switches to the other view.
    void Toggle() { SetThirdPerson(!thirdPerson); }

    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
};
