// A world-space health bar above a game vehicle: a slider filled by the
// vehicle's remaining health, kept above it and turned to the camera.
#pragma once

#include <glm/glm.hpp>

#include "game/Base/AKAMO_Component.hpp"

namespace rw {
class Slider;
}
class AKAMO_Vehicle;

class KAMO_HealthBar : public AKAMO_Component {
    RW_TYPE(KAMO_HealthBar, AKAMO_Component)
public:
    rw::Ref<AKAMO_Vehicle> vehicle;              // found among the parents
    rw::Ref<rw::Slider> damageSlider;            // found among the children
    glm::vec3 positionOffset{0.0f, 1.5f, 0.0f};  // m, world axes above the vehicle

    void OnCreated() override;
    void OnFrame() override;
};
