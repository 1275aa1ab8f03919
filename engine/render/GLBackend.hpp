// Internal: the OpenGL 3.3 core backend.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderPlan.hpp"
#include "engine/render/RenderSystem.hpp"

namespace rw {

class GLBackend {
public:
    // Compiles the shaders; false (with an error) when that fails.
    GLBackend();
    bool Init();
    ~GLBackend();
    void BeginFrame(glm::ivec2 drawable, RenderStats& stats);
    // Shadow map for the sun as seen around this camera; false when none is drawn.
    bool RenderShadows(const CameraPlan& plan, RenderStats& stats);
    void RenderCamera(const CameraPlan& plan, bool shadows, bool drawWorldQuads, RenderStats& stats);
    void RenderOverlay(RenderStats& stats);
    // RGB rows top to bottom of the default framebuffer.
    bool ReadScreen(std::vector<uint8_t>& rgb, glm::ivec2& size);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace rw
