/*
 * Opens an SDL window with an OpenGL 3.3 core context, passes window events to the engine and
 * draws or culls each frame. If the window or the backend cannot be set up, the backend pointer
 * stays null, and that pointer selects the path in Render. With a backend, a frame becomes one
 * sorted plan per active camera, then shadows, cameras, overlay, an optional screenshot and the
 * swap. Without one, culling is only registered and runs when something asks for its results. Both
 * paths share the statistics and the frame counter, which Render renews at its start.
 */
#include "engine/render/RenderSystem.hpp"

#include <algorithm>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.hpp"
#include "engine/render/GLBackend.hpp"
#include "engine/render/GLContext.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace rw {

// ---------------------------------------------------------------------------
// Window

Window::~Window() {
    // The context goes before the window it was made for, and EndContext is called while the
    // context still exists.
    if (context_) {
        glctx::EndContext();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(window_);
}

std::unique_ptr<Window> Window::Open(const WindowConfig& cfg) {
    // SDL reads these attributes when the window and context are created, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (cfg.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (cfg.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Owned from the start, so each early return below lets the destructor release whatever has
    // been created so far.
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cfg.width,
                                  cfg.height, flags);
    if (!w->window_) {
        Log::Error(std::string("render: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w->window_);
    if (!ctx) {
        Log::Error(std::string("render: cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr;
    }
    w->context_ = ctx;
    // epoxy reports the version as major * 10 + minor, so 33 is 3.3. The query needs a current
    // context, which SDL_GL_CreateContext has just provided.
    if (epoxy_gl_version() < 33) {
        Log::Error("render: OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                   std::to_string(epoxy_gl_version() % 10));
        return nullptr;
    }
    glctx::BeginContext();
    w->SetVSync(cfg.vsync);
    Log::Info(std::string("render: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

glm::ivec2 Window::size() const {
    int x = 0, y = 0;
    SDL_GetWindowSize(window_, &x, &y);
    return {x, y};
}

// Size in pixels, for the GL viewport. On a high-DPI display it can exceed size(): a 1280x720
// window may have 2560x1440 pixels.
glm::ivec2 Window::drawableSize() const {
    int x = 0, y = 0;
    SDL_GL_GetDrawableSize(window_, &x, &y);
    return {x, y};
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }
void Window::SetSize(glm::ivec2 s) { SDL_SetWindowSize(window_, s.x, s.y); }
void Window::SetFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }
void Window::SetVSync(bool on) {
    // A failure is reported only when vsync was asked for; failing to turn it off is ignored.
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on) Log::Info("render: vsync is not available");
}
void Window::Swap() { SDL_GL_SwapWindow(window_); }

// ---------------------------------------------------------------------------
// RenderSystem

Event<const SDL_Event&>& RenderSystem::sdlEvents() {
    // One event shared by the whole process and created on first use, so listeners can subscribe
    // before a render system exists.
    static Event<const SDL_Event&> e;
    return e;
}

RenderSystem::RenderSystem(WindowConfig cfg) : cfg_(std::move(cfg)) {
    const bool headless = cfg_.forceHeadless || (Engine::Exists() && Engine::Get().headless());
    // Leaves before SDL is touched, so a headless run needs no display.
    if (headless) return;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("render: SDL video is not available (") + SDL_GetError() +
                   "); running with the null renderer");
        return;
    }
    // Set before the window is opened: events are still polled if that fails.
    sdlVideo_ = true;
    window_ = Window::Open(cfg_);
    if (window_) {
        gl_ = std::make_unique<GLBackend>();
        if (!gl_->Init()) {
            // The backend goes before the window because its GL objects belong to the window's
            // context. The destructor keeps the same order.
            gl_.reset();
            window_.reset();
        }
    }
    if (!window_) {
        Log::Error("render: no window; running with the null renderer");
        return;
    }
    Draw2D::SetWindowScreenSize(window_->size());
}

RenderSystem::~RenderSystem() {
    // The registered callback holds a pointer to this object and must not outlive it. When no cull
    // is pending, it has been cleared already.
    if (cullPending_) Renderer::SetPendingCull(nullptr, nullptr);
    gl_.reset();
    window_.reset();
    Draw2D::SetWindowScreenSize({0, 0});
    // SDL video stays initialised until the process ends: quitting it unloads
    // Mesa's driver while its worker threads live on, which gains nothing and
    // breaks the leak checker of the sanitizer build.
}

void RenderSystem::BeginFrame() {
    if (!sdlVideo_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The engine reacts before outside listeners see the same event.
        HandleEvent(e);
        sdlEvents().Raise(e);
    }
}

void RenderSystem::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        if (Engine::Exists()) Engine::Get().Quit();
        return;
    }
    if (e.type != SDL_WINDOWEVENT || !Engine::Exists()) return;
    Engine& eng = Engine::Get();
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: eng.NotifyAppFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: eng.NotifyAppFocused(false); break;
        case SDL_WINDOWEVENT_MINIMIZED: eng.NotifyAppPaused(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // Maximising a window that was not minimised also arrives here, so a resume is sent
            // only if the app is paused.
            if (eng.appPaused()) eng.NotifyAppPaused(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            // Uses window units, not pixels, as the constructor does.
            if (window_) Draw2D::SetWindowScreenSize(window_->size());
            break;
        default: break;
    }
}

bool RenderSystem::RequestScreenshot(const std::string& path) {
    if (!gl_) {
        Log::Warning("render: cannot take the screenshot \"" + path + "\": no window is open (headless run)");
        return false;
    }
    // Only queues the path: the image is taken in the next Render, and onScreenshot reports the
    // outcome. A second request before then replaces the first.
    screenshotPath_ = path;
    return true;
}

namespace {
// Visible and culled are counted per camera: a mesh with two sub-meshes seen by two cameras adds 4
// to visible.
std::vector<CameraPlan> BuildPlans(RenderStats& stats, uint64_t frame) {
    std::vector<CameraPlan> plans;
    const auto& all = Renderer::All();
    stats.renderers = static_cast<int>(all.size());
    for (Camera* cam : Camera::allCameras()) {
        if (!cam->object().activeInHierarchy()) continue;
        CameraPlan plan;
        plan.camera = cam;
        plan.view = cam->viewMatrix();
        plan.proj = cam->projectionMatrix();
        const glm::vec3 camPos = cam->transform().position();
        // Frustum planes once per camera.
        const Frustum frustum(plan.proj * plan.view);
        for (Renderer* r : all) {
            SceneObject& o = r->object();
            // The mask keeps the shift within 0..31, so layer 33 tests bit 1.
            if (!o.activeInHierarchy() || !(cam->cullingMask & (1 << (o.layer() & 31)))) {
                ++stats.culled;
                continue;
            }
            const Bounds b = r->bounds();
            if (r->kind() == RendererKind::Mesh) {
                auto* mr = static_cast<MeshRenderer*>(r);
                Mesh* mesh = mr->drawnMesh();
                if (!mesh || mesh->vertexCount() == 0 || !frustum.Intersects(b)) {
                    ++stats.culled;
                    continue;
                }
                r->MarkVisible(frame);
                // A mesh with vertices but no sub-mesh still yields one item. CullOnly applies the
                // same minimum so that both counts agree.
                const int subs = std::max(mesh->subMeshCount(), 1);
                const float dist = glm::distance(camPos, b.center);
                for (int s = 0; s < subs; ++s) {
                    Material* mat = r->drawnMaterial(static_cast<size_t>(s));
                    DrawItem d{mr, mesh, mat, s, dist};
                    (IsBlended(*mat) ? plan.transparent : plan.opaque).push_back(d);
                    ++stats.visible;
                }
            } else {
                if ((r->kind() == RendererKind::Particle && static_cast<ParticleSystem*>(r)->particleCount() == 0) ||
                    !frustum.Intersects(b)) {
                    ++stats.culled;
                    continue;
                }
                r->MarkVisible(frame);
                plan.effects.push_back(r);
                ++stats.visible;
            }
        }
        // Opaque by material then mesh (fewer state changes); transparent back to front.
        std::sort(plan.opaque.begin(), plan.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
            return a.material != b.material ? a.material < b.material : a.mesh < b.mesh;
        });
        // Sub-meshes of one renderer share a distance, so the stable sort keeps them in sub-mesh
        // order. The queue outranks distance: queue 1 at 5 m is drawn before queue 2 at 50 m.
        std::stable_sort(plan.transparent.begin(), plan.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.material->renderQueue != b.material->renderQueue)
                return a.material->renderQueue < b.material->renderQueue;
            return a.distance > b.distance;
        });
        plans.push_back(std::move(plan));
        ++stats.cameras;
    }
    return plans;
}
// The null backend's frame: the same culling and statistics as the plans, and
// the same visibility marks, without building (or sorting) any draw list.
void CullOnly(RenderStats& stats, uint64_t frame, std::vector<Camera*>& cameras) {
    const auto& all = Renderer::All();
    stats.renderers = static_cast<int>(all.size());
    // Refills the caller's vector instead of returning a new one.
    Camera::AllCameras(cameras);
    for (Camera* cam : cameras) {
        if (!cam->object().activeInHierarchy()) continue;
        const Frustum frustum(cam->projectionMatrix() * cam->viewMatrix());
        for (Renderer* r : all) {
            SceneObject& o = r->object();
            if (!o.activeInHierarchy() || !(cam->cullingMask & (1 << (o.layer() & 31)))) {
                ++stats.culled;
                continue;
            }
            if (r->kind() == RendererKind::Mesh) {
                Mesh* mesh = static_cast<MeshRenderer*>(r)->drawnMesh();
                if (!mesh || mesh->vertexCount() == 0 || !frustum.Intersects(r->bounds())) {
                    ++stats.culled;
                    continue;
                }
                r->MarkVisible(frame);
                stats.visible += std::max(mesh->subMeshCount(), 1);
            } else {
                // -1 stands for a renderer that is not a particle system, so the test for 0 below
                // drops only empty particle systems.
                const int particles =
                    r->kind() == RendererKind::Particle ? static_cast<ParticleSystem*>(r)->particleCount() : -1;
                if (particles == 0 || !frustum.Intersects(r->bounds())) {
                    ++stats.culled;
                    continue;
                }
                r->MarkVisible(frame);
                ++stats.visible;
                if (particles > 0) stats.particles += particles;
            }
        }
        ++stats.cameras;
    }
}
}  // namespace

void RenderSystem::RunPendingCull() {
    if (!cullPending_) return;
    // Cleared before culling starts, so a call to stats() made during the cull returns at once
    // instead of starting another.
    cullPending_ = false;
    Renderer::SetPendingCull(nullptr, nullptr);
    // Marks carry the number of the last rendered frame, but positions and cameras are read as
    // they are now.
    CullOnly(stats_, frames_, cameras_);
}

const RenderStats& RenderSystem::stats() const {
    // The first read after a headless frame may run the whole cull; later reads in that frame
    // return the stored numbers.
    const_cast<RenderSystem*>(this)->RunPendingCull();
    return stats_;
}

void RenderSystem::Render() {
    // A cull that nobody asked for is dropped here; left registered, it would add the old frame's
    // work to the new statistics.
    cullPending_ = false;
    Renderer::SetPendingCull(nullptr, nullptr);
    stats_ = RenderStats{};
    // Raised before any culling, since the visibility marks are written with this number.
    ++frames_;
    Renderer::SetFrameCounter(frames_);
    if (gl_) {
        std::vector<CameraPlan> plans = BuildPlans(stats_, frames_);
        const glm::ivec2 drawable = window_->drawableSize();
        gl_->BeginFrame(drawable, stats_);
        bool shadowsDrawn = false;
        bool shadowsTried = false;
        // Render-texture cameras first (the screen may show them), then the screen ones.
        std::stable_partition(plans.begin(), plans.end(),
                              [](const CameraPlan& p) { return p.camera->targetTexture() != nullptr; });
        for (const auto& p : plans) {
            bool shadows = false;
            if (p.camera->renderShadows && !p.camera->targetTexture()) {
                // Shadows are rendered at most once a frame, when the first screen camera wants
                // them, and later cameras reuse the result, even a failed one.
                if (!shadowsTried) {
                    shadowsTried = true;
                    Camera* mainCam = Camera::main();
                    // The main camera's plan is preferred as the source; if it has none this
                    // frame, the camera that asked is used.
                    const CameraPlan* src = &p;
                    for (const auto& q : plans)
                        if (q.camera == mainCam) src = &q;
                    shadowsDrawn = gl_->RenderShadows(*src, stats_);
                }
                shadows = shadowsDrawn;
            }
            gl_->RenderCamera(p, shadows, !p.camera->targetTexture(), stats_);
        }
        gl_->RenderOverlay(stats_);
        // Read after the overlay so that it is in the picture, and before the swap, after which
        // the back buffer's contents are undefined.
        if (!screenshotPath_.empty()) {
            std::vector<uint8_t> rgb;
            glm::ivec2 size;
            // Emptying the member before the event is raised lets a listener request another
            // screenshot for the next frame.
            const std::string path = std::exchange(screenshotPath_, std::string());
            // A failed read skips the write. Pixels are 3 bytes with no row padding, so a
            // 640-pixel row is 1920 bytes.
            bool ok = gl_->ReadScreen(rgb, size) &&
                      stbi_write_png(path.c_str(), size.x, size.y, 3, rgb.data(), size.x * 3) != 0;
            if (ok) {
                Log::Info("render: screenshot written to \"" + path + "\" (" + std::to_string(size.x) + "x" +
                          std::to_string(size.y) + ")");
                lastScreenshot_ = path;
            } else {
                Log::Error("render: cannot write the screenshot \"" + path + "\"");
            }
            onScreenshot.Raise(path, ok);
        }
        window_->Swap();
    } else {
        // Nothing reads the culling of a headless frame unless it asks: cull then.
        cullPending_ = true;
        Renderer::SetPendingCull(&RenderSystem::PendingCull, this);
        // The queues are counted now because they are cleared below, before a deferred cull could
        // look at them.
        stats_.quads2D = static_cast<int>(Draw2D::Queued().size());
        stats_.worldQuads = static_cast<int>(Draw2D::QueuedWorld().size());
    }
    // Runs on both paths; otherwise the queued quads would pile up from frame to frame in a
    // headless run.
    Draw2D::Clear();
}

}  // namespace rw
