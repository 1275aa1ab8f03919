// A UI area whose drags turn the showroom camera.
#pragma once

#include <glm/glm.hpp>

#include "control/Camera/ZEVO_ShowroomCamera.hpp"

// Forwards drags of a UI area to the first showroom camera of the scene.
class ZEVO_UI_MobileDrag : public rw::Component {
    RW_TYPE(ZEVO_UI_MobileDrag, rw::Component)
public:
    rw::Ref<ZEVO_ShowroomCamera> showroomCamera;  // found on creation (inactive included)
    void OnCreated() override;
    void OnDrag(glm::vec2 delta);
    void OnEndDrag() {}
};
