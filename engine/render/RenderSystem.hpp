// The window, the frame's rendering and screenshots.
//
// The app adds one RenderSystem to the engine. A windowed engine opens an SDL2
// window with an OpenGL 3.3 core context; a headless engine (or a machine where
// the window cannot open) uses the null backend, which still walks cameras and
// renderers, culls, simulates and keeps the Draw2D queue, without a GPU.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Event.hpp"

union SDL_Event;
struct SDL_Window;

namespace rw {

class Camera;

struct WindowConfig {
    std::string title = "roadwend";
    int width = 1280;  // pixels
    int height = 720;  // pixels
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    bool forceHeadless = false;  // use the null backend even in a windowed engine
};

// SDL2 window with an OpenGL 3.3 core context (libepoxy).
class Window {
public:
    ~Window();
    // Opens the window; null (with an error line) when SDL video or GL fails.
    static std::unique_ptr<Window> Open(const WindowConfig& cfg);
    glm::ivec2 size() const;          // window size, screen units
    glm::ivec2 drawableSize() const;  // pixels of the GL framebuffer
    void SetTitle(const std::string& title);
    void SetSize(glm::ivec2 size);
    void SetFullscreen(bool on);
    void SetVSync(bool on);
    void Swap();
    SDL_Window* sdl() const { return window_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

struct RenderStats {
    int cameras = 0;        // cameras rendered
    int renderers = 0;      // enabled renderers seen
    int visible = 0;        // renderer draws after culling (summed over cameras)
    int culled = 0;         // renderers rejected by layer or frustum
    int drawCalls = 0;      // GL draw calls (0 headless)
    int quads2D = 0;        // overlay quads
    int worldQuads = 0;     // world-space canvas quads
    int particles = 0;      // billboards
    int shadowCasters = 0;  // draws into the shadow map
};

class GLBackend;

class RenderSystem : public Subsystem {
public:
    explicit RenderSystem(WindowConfig cfg = {});
    ~RenderSystem() override;
    const char* Name() const override { return "Render"; }
    void BeginFrame() override;
    void Render() override;

    // True when a GL window is open (false for the null backend).
    bool hasWindow() const { return window_ != nullptr; }
    Window* window() const { return window_.get(); }
    // Every SDL event polled at the start of a frame (input subscribes here).
    static Event<const SDL_Event&>& sdlEvents();

    // Writes a PNG of the next rendered frame (the whole window). False, with
    // a log line, when no window is open (headless).
    bool RequestScreenshot(const std::string& path);
    bool screenshotPending() const { return !screenshotPath_.empty(); }
    // Path of the last screenshot written ("" when none); raised after writing (path, ok).
    const std::string& lastScreenshot() const { return lastScreenshot_; }
    Event<const std::string&, bool> onScreenshot;

    // The last frame's statistics (the null backend culls for them on the first read).
    const RenderStats& stats() const;
    uint64_t framesRendered() const { return frames_; }

private:
    void HandleEvent(const SDL_Event& e);
    WindowConfig cfg_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GLBackend> gl_;
    std::string screenshotPath_, lastScreenshot_;
    RenderStats stats_;
    // The null backend's frame: culled on demand (stats or a visibility read).
    void RunPendingCull();
    static void PendingCull(void* self) { static_cast<RenderSystem*>(self)->RunPendingCull(); }
    std::vector<Camera*> cameras_;
    bool cullPending_ = false;
    uint64_t frames_ = 0;
    bool sdlVideo_ = false;
};

}  // namespace rw
