// Marks the minimap's top-down camera (the camera on the same object).
#pragma once

#include "game/Base/AKAMO_Component.hpp"

namespace rw {
class Camera;
}

class KAMO_Minimap_Camera : public AKAMO_Component {
    RW_TYPE(KAMO_Minimap_Camera, AKAMO_Component)
public:
    rw::Ref<rw::Camera> _cam;  // the camera on the same object

    // The camera on the same object, found on first use.
    rw::Camera* Cam();
};
