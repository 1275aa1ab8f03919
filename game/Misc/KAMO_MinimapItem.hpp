// A minimap icon's carrier: follows its root (normally a vehicle) at a world
// offset, high above it where the top-down minimap camera sees it.
#pragma once

#include <glm/glm.hpp>

#include "game/Base/AKAMO_Component.hpp"

class KAMO_MinimapItem : public AKAMO_Component {
    RW_TYPE(KAMO_MinimapItem, AKAMO_Component)
public:
    rw::Ref<rw::SceneObject> root;        // the node followed
    glm::vec3 offset{0.0f, 25.0f, 0.0f};  // m, world axes

    // Follows this node from now on.
    void SetRoot(rw::SceneObject* node) { root = node; }

    void OnFrame() override;
};
