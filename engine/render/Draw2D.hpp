#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include <glm/glm.hpp>
namespace rw {
// A texture the renderer can draw; created from CPU pixels (RGBA8, rows top to bottom).
class Texture {
public:
    static std::shared_ptr<Texture> FromPixels(int width, int height, const std::vector<uint8_t>& rgba,
                                               bool linearFilter = true);
    int width() const;
    int height() const;
    const std::vector<uint8_t>& pixels() const;     // CPU copy (kept; the null backend has only this)
    void Update(const std::vector<uint8_t>& rgba);  // re-upload
    // backend handle (GL texture id, 0 headless)
    uint32_t handle() const;

    // --- additions by the renderer (not part of the UI contract) ---
    ~Texture();
    bool linearFilter() const { return linear_; }
    // Tiling textures repeat outside 0..1 and are sampled through mipmaps (facades, ground).
    void SetTiling(bool tiling) {
        tiling_ = tiling;
        dirty_ = true;
        ReleaseGpu();
    }
    bool tiling() const { return tiling_; }
    // Render-target textures (camera targetTexture): GPU-only colour, CPU copy empty until ReadBack().
    static std::shared_ptr<Texture> RenderTarget(int width, int height);
    bool isRenderTarget() const { return renderTarget_; }
    uint32_t framebuffer() const { return fbo_; }
    uint32_t depthBuffer() const { return depth_; }
    // Uploads the CPU pixels if the GL backend is live and the texture is stale (called by the renderer).
    void EnsureUploaded();
    // Drops GL objects (the GL backend calls this when its context goes away).
    void ReleaseGpu();

private:
    int w_ = 0, h_ = 0;
    bool linear_ = true;
    bool renderTarget_ = false;
    bool tiling_ = false;
    bool dirty_ = true;
    std::vector<uint8_t> pixels_;
    uint32_t tex_ = 0, fbo_ = 0, depth_ = 0;
    uint64_t contextGen_ = 0;
};
struct Draw2DQuad {
    glm::vec2
        corners[4];   // screen pixels, origin top-left, +y down; order: top-left, top-right, bottom-right, bottom-left
    glm::vec2 uv[4];  // texture coordinates for the same corners
    glm::vec4 color{1, 1, 1, 1};       // multiplies the texture (or is the colour when no texture)
    std::shared_ptr<Texture> texture;  // null: plain colour
    int order = 0;                     // draw order: lower first; equal keeps submission order
    glm::vec4 clip{0, 0, -1, -1};      // optional clip rectangle x, y, w, h in pixels (w < 0: none)
};
// A quad placed in the world (world-space canvases), drawn with the scene, depth-tested.
struct Draw2DWorldQuad {
    glm::vec3 corners[4];
    glm::vec2 uv[4];
    glm::vec4 color{1, 1, 1, 1};
    std::shared_ptr<Texture> texture;
};
class Draw2D {
public:
    // Queue a quad for this frame's screen overlay (drawn after all 3D cameras, cleared after Render).
    static void Submit(const Draw2DQuad& q);
    // Queue a quad into a world-space canvas: corners given in world space (drawn with the scene, depth-tested).
    static void SubmitWorld(const glm::vec3 corners[4], const glm::vec2 uv[4], const glm::vec4& color,
                            std::shared_ptr<Texture> tex);
    // The quads queued so far this frame (headless tests inspect them).
    static const std::vector<Draw2DQuad>& Queued();
    // Size of the screen (window drawable, or the headless screen size, default 1280x720).
    static glm::ivec2 ScreenSize();
    static void SetHeadlessScreenSize(glm::ivec2 size);

    // --- additions by the renderer (not part of the UI contract) ---
    static const std::vector<Draw2DWorldQuad>& QueuedWorld();
    // Clears both queues (the render system calls this after Render).
    static void Clear();
    // The window reports its drawable size here; 0x0 means "no window" (headless size used).
    static void SetWindowScreenSize(glm::ivec2 size);
};
}  // namespace rw
