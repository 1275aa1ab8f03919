// The mission arrow: floats ahead of the camera it rides with and turns toward
// the current mission target, tipping forward by at most 20°.
#pragma once

#include <glm/glm.hpp>

#include "game/Base/AKAMO_Component.hpp"

class KAMO_ArrowIndicator : public AKAMO_Component {
    RW_TYPE(KAMO_ArrowIndicator, AKAMO_Component)
public:
    rw::Ref<rw::SceneObject> root;       // the node the arrow rides with (normally the camera)
    glm::vec3 target{0.0f};              // world position aimed at, m; zero: no target
    glm::vec3 offset{0.0f, 1.5f, 5.0f};  // m, place relative to the root in the root's heading
    glm::vec3 extraOffset{0.0f};         // m, set each frame by the game camera

    // Aims at a world position from now on.
    void SetTarget(const glm::vec3& position) { target = position; }
    // No target: the arrow eases back to the camera's orientation.
    void CleanTarget() { target = glm::vec3(0.0f); }

    void OnFrame() override;
};
