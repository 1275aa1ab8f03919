// Internal: what one camera draws this frame (built by the render system for
// both backends, executed by the GL backend).
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Components.hpp"

namespace rw {

struct DrawItem {
    MeshRenderer* renderer = nullptr;
    Mesh* mesh = nullptr;
    Material* material = nullptr;
    int subMesh = 0;
    float distance = 0;  // m, camera to bounds centre (transparent sort)
};

struct CameraPlan {
    Camera* camera = nullptr;
    glm::mat4 view{1.0f}, proj{1.0f};
    std::vector<DrawItem> opaque, transparent;
    std::vector<Renderer*> effects;  // particles, trails, lines, decals (drawn after opaque)
};

// True for materials drawn in the blended pass.
inline bool IsBlended(const Material& m) {
    return m.shader() == ShaderKind::Transparent || m.shader() == ShaderKind::VertexColor ||
           m.shader() == ShaderKind::Particle;
}

}  // namespace rw
