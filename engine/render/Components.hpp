// Scene components of the renderer: mesh holders, renderers, lights, cameras,
// particles, trails, lines, decals and lens flares. All of them work headless.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Assets.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/Bounds.hpp"
#include "engine/render/Draw2D.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace rw {

// Holds the mesh drawn by the MeshRenderer on the same object.
// Scene fields: "mesh" (mesh asset name or inline mesh), "procedural" (see ProceduralMesh).
class MeshFilter : public Component {
    RW_TYPE(MeshFilter, Component)
public:
    // The mesh shared with other holders (reading never copies).
    std::shared_ptr<Mesh> sharedMesh() const;
    void SetSharedMesh(std::shared_ptr<Mesh> m);
    // This holder's own mesh: the first call copies the shared mesh, so writes
    // never reach other holders. Null when there is no mesh.
    Mesh* mesh();
    // True once mesh() has made this holder's own copy.
    bool hasOwnMesh() const { return ownMesh_ != nullptr; }
    // The mesh that is drawn (own copy if any, else the shared one).
    Mesh* drawnMesh() const { return ownMesh_ ? ownMesh_.get() : sharedMesh_.get(); }

    ProceduralMesh procedural;
    void OnCreated() override;

    // The authored field behind sharedMesh() (public for the field table; use the accessors).
    std::shared_ptr<Mesh> sharedMesh_;

private:
    std::shared_ptr<Mesh> ownMesh_;
};

enum class RendererKind { Mesh, Particle, Trail, Line, Decal };
template <>
struct EnumNames<RendererKind> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 5> names{"Mesh", "Particle", "Trail", "Line", "Decal"};
};

// Base of everything drawn in the 3D scene, with material slots.
// Scene fields: "materials" (array of material names, inline material objects
// or colours [r,g,b,a]), "castShadows", "receiveShadows".
class Renderer : public Component {
    RW_TYPE(Renderer, Component)
public:
    ~Renderer() override;
    virtual RendererKind kind() const = 0;
    // World-space axis-aligned bounds.
    virtual Bounds bounds() const = 0;

    // The authored slots (assets shared with other renderers).
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own instances, one per slot: the first call clones the
    // slots; the shared materials stay untouched.
    const std::vector<std::shared_ptr<Material>>& materials();
    // Instance of slot 0 (created like materials()); null without slots.
    Material* material();
    // The material drawn in a slot (instance if made, else shared, else the default).
    Material* drawnMaterial(size_t slot) const;
    bool hasInstances() const { return !instances_.empty(); }

    bool castShadows = true;
    bool receiveShadows = true;
    // Visible to some camera in the last rendered frame.
    bool isVisible() const;

    void OnEnabled() override;
    void OnDisabled() override;
    // Every enabled renderer (the render system walks this).
    static const std::vector<Renderer*>& All();

    // --- render system bookkeeping ---
    void MarkVisible(uint64_t frame) { visibleFrame_ = frame; }
    static void SetFrameCounter(uint64_t f) { frameCounter_ = f; }
    // The null backend culls only when asked: a visibility read runs this first (once per frame).
    static void SetPendingCull(void (*cull)(void*), void* context) {
        pendingCull_ = cull;
        pendingCullContext_ = context;
    }

private:
    std::vector<std::shared_ptr<Material>> instances_;
    int registryIndex_ = -1;
    uint64_t visibleFrame_ = 0;
    static inline uint64_t frameCounter_ = 0;
    static inline void (*pendingCull_)(void*) = nullptr;
    static inline void* pendingCullContext_ = nullptr;
};

// Draws the MeshFilter's mesh on the same object; sub-mesh i uses slot i.
class MeshRenderer : public Renderer {
    RW_TYPE(MeshRenderer, Renderer)
public:
    RendererKind kind() const override { return RendererKind::Mesh; }
    Bounds bounds() const override;
    MeshFilter* filter() const;
    Mesh* drawnMesh() const;
    // Local bounds of the drawn mesh.
    Bounds localBounds() const;

private:
    mutable Ref<MeshFilter> filter_;
    mutable uint64_t cachedPose_ = ~0ull, cachedMesh_ = 0;
    mutable const Mesh* cachedMeshPtr_ = nullptr;
    mutable Bounds cachedBounds_;
};

enum class SimulationSpace { Local, World };
template <>
struct EnumNames<SimulationSpace> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 2> names{"Local", "World"};
};

// CPU particles drawn as camera-facing billboards, emitted from a cone along
// the object's forward (+Z).
class ParticleSystem : public Renderer {
    RW_TYPE(ParticleSystem, Renderer)
public:
    struct Particle {
        glm::vec3 position{0.0f};  // world (or local with SimulationSpace::Local), m
        glm::vec3 velocity{0.0f};  // m/s
        glm::vec4 color{1.0f};
        float size = 1.0f;      // m
        float age = 0.0f;       // s
        float lifetime = 1.0f;  // s
    };

    float duration = 5.0f;  // s, length of one emission cycle
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 2.0f;  // s
    float startSpeed = 5.0f;     // m/s
    float startSize = 0.5f;      // m
    glm::vec4 startColor{1.0f};
    float gravityModifier = 0.0f;  // × 9.81 m/s² downward
    float emissionRate = 10.0f;    // particles per second while playing
    bool emissionEnabled = true;
    int maxParticles = 1000;
    float shapeAngle = 25.0f;    // degrees, half-angle of the emission cone
    float shapeRadius = 0.1f;    // m, radius of the emission disc
    float endSizeFactor = 1.0f;  // size at the end of life × start size
    bool fadeOut = true;         // alpha falls to 0 over the lifetime
    SimulationSpace simulationSpace = SimulationSpace::World;

    RendererKind kind() const override { return RendererKind::Particle; }
    Bounds bounds() const override;

    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Stops and removes every particle.
    void StopAndClear();
    void Clear();
    // Spawns n particles at once (also when stopped).
    void Emit(int n);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emissionEnabled; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the simulation (OnFrame does this with the frame time).
    void Simulate(float dt);

    void OnCreated() override;
    void OnFrame() override;

private:
    void Spawn();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;      // s into the current cycle
    float emitDebt_ = 0;  // fractional particles owed
    Random random_;
    bool seeded_ = false;
};

// A ribbon behind a moving object. Points older than `time` fade out.
class TrailRenderer : public Renderer {
    RW_TYPE(TrailRenderer, Renderer)
public:
    float time = 1.0f;        // s a point lives
    float startWidth = 0.2f;  // m at the head
    float endWidth = 0.0f;    // m at the tail
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;  // m between recorded points
    bool emitting = true;

    struct Point {
        glm::vec3 position;
        float time;
    };
    RendererKind kind() const override { return RendererKind::Trail; }
    Bounds bounds() const override;
    const std::vector<Point>& points() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    void Clear() { points_.clear(); }
    void OnLateFrame() override;

private:
    std::vector<Point> points_;
};

// A polyline of camera-facing segments.
class LineRenderer : public Renderer {
    RW_TYPE(LineRenderer, Renderer)
public:
    std::vector<glm::vec3> positions;  // world or local (useWorldSpace)
    float startWidth = 0.1f;           // m
    float endWidth = 0.1f;             // m
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    bool useWorldSpace = true;
    bool loop = false;

    RendererKind kind() const override { return RendererKind::Line; }
    Bounds bounds() const override;
    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPosition(int index, const glm::vec3& p);
    // Points in world space.
    std::vector<glm::vec3> WorldPositions() const;
};

// Projects its material along the object's forward (+Z): drawn as a quad of
// `size.x` × `size.y` at `pivot`, facing back against the projection.
class DecalProjector : public Renderer {
    RW_TYPE(DecalProjector, Renderer)
public:
    glm::vec3 size{1.0f, 1.0f, 1.0f};   // m: width, height, projection depth
    glm::vec3 pivot{0.0f, 0.0f, 0.5f};  // m, local offset of the quad
    float fadeFactor = 1.0f;            // 0..1 multiplies the alpha
    RendererKind kind() const override { return RendererKind::Decal; }
    Bounds bounds() const override;
    // World corners of the quad: top-left, top-right, bottom-right, bottom-left (seen along -forward).
    void Corners(glm::vec3 out[4]) const;
};

// A screen-space glow sprite drawn where the object appears on screen.
class LensFlare : public Component {
    RW_TYPE(LensFlare, Component)
public:
    float brightness = 1.0f;  // 0 hides it; scales size and alpha
    glm::vec4 color{1, 0.95f, 0.8f, 1};
    float size = 0.15f;  // fraction of the screen height at brightness 1
    void OnEnabled() override;
    void OnDisabled() override;
    static const std::vector<LensFlare*>& All();
};

enum class LightType { Directional, Point, Spot };
template <>
struct EnumNames<LightType> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 3> names{"Directional", "Point", "Spot"};
};
enum class LightShadows { None, Hard, Soft };
template <>
struct EnumNames<LightShadows> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 3> names{"None", "Hard", "Soft"};
};
enum class LightRenderMode { Auto, ForcePixel, ForceVertex };
template <>
struct EnumNames<LightRenderMode> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 3> names{"Auto", "ForcePixel", "ForceVertex"};
};

// A light source. Directional lights shine along the object's forward (+Z).
class Light : public Component {
    RW_TYPE(Light, Component)
public:
    LightType type = LightType::Point;
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;      // m (point and spot)
    float spotAngle = 30.0f;  // degrees, full cone angle (spot)
    LightShadows shadows = LightShadows::None;
    LightRenderMode renderMode = LightRenderMode::Auto;
    int cullingMask = -1;  // layers lit

    void OnEnabled() override;
    void OnDisabled() override;
    static const std::vector<Light*>& All();
    // The brightest enabled directional light (the sun), or null.
    static Light* Sun();
};

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };
template <>
struct EnumNames<CameraClear> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 4> names{"Skybox", "SolidColor", "DepthOnly", "Nothing"};
};

struct ScreenRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0, 0, 1};  // unit
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Renders the scene seen along the object's forward (+Z), up +Y.
// Screen points are pixels with the origin at the top-left, +y down (as Draw2D),
// and z = distance in front of the camera in metres.
class Camera : public Component {
    RW_TYPE(Camera, Component)
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;      // degrees, vertical
    float orthographicSize = 5.0f;  // m, half the view height
    float nearClipPlane = 0.3f;     // m
    float farClipPlane = 1000.0f;   // m
    float depth = 0.0f;             // lower renders first
    int cullingMask = -1;           // layers drawn (bit per layer)
    CameraClear clearFlags = CameraClear::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    glm::vec4 rect{0, 0, 1, 1};         // viewport x, y, w, h as fractions of the target (y from the top)
    bool postProcessing = false;        // tonemap and vignette
    bool renderShadows = true;          // sun shadows for this camera (when the quality allows)
    glm::vec2 targetTextureSize{0, 0};  // pixels of an authored render texture (0: the screen)

    // The first enabled camera tagged "MainCamera" (null when none).
    static Camera* main();
    // Every enabled camera in render order (depth, then creation).
    static std::vector<Camera*> allCameras();
    // The same into `out` (reused from frame to frame).
    static void AllCameras(std::vector<Camera*>& out);

    // Render to this texture instead of the screen (show it with a UI image).
    std::shared_ptr<Texture> targetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<Texture> t) { target_ = std::move(t); }

    // Pixel size of the viewport on its target.
    glm::ivec2 pixelSize() const;
    float aspect() const;
    glm::mat4 viewMatrix() const;        // world → GL eye space
    glm::mat4 projectionMatrix() const;  // GL clip space
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // x, y in 0..1 from the top-left, z = distance in front in metres.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    ScreenRay ScreenPointToRay(const glm::vec2& screen) const;
    ScreenRay ViewportPointToRay(const glm::vec2& viewport) const;
    // True when the world box is at least partly inside the view volume.
    bool IsVisible(const Bounds& b) const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    glm::vec2 ToViewport(const glm::vec2& screen) const;
    std::shared_ptr<Texture> target_;
    uint64_t order_ = 0;
};

// Four named quality levels with the settings the renderer reads.
class QualitySettings {
public:
    struct Level {
        std::string name;
        bool shadows;          // sun shadows allowed
        int shadowMapSize;     // texels
        float shadowDistance;  // m from the camera
        int maxLights;         // point and spot lights per draw
        float particleScale;   // multiplies emission rates
    };
    // "Low", "Medium", "High", "Ultra".
    static const std::vector<Level>& levels();
    static std::vector<std::string> names();
    static int GetQualityLevel();
    // Clamped to the valid range.
    static void SetQualityLevel(int level);
    // False (with an error) for an unknown name.
    static bool SetQualityLevel(std::string_view name);
    static const Level& current();
    // The global shadow switch (on by default); shadows need it and the level.
    static void SetShadows(bool on);
    static bool shadowsEnabled();
    // The global image-effects switch (on by default); a camera's post-processing needs it and its own switch.
    static void SetImageEffects(bool on);
    static bool imageEffectsEnabled();
    static Event<int>& onQualityChanged();
};

}  // namespace rw
