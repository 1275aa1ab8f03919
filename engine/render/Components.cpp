/*
 * Run-time side of the drawable and view components: it registers their fields by name, keeps
 * lists of enabled renderers, flares, lights and cameras, and works out the bounds, materials and
 * matrices that drawing needs. OnEnabled and OnDisabled move an object in and out of its list, and
 * the All, Sun and main queries read those lists, so a disabled component is not found there.
 * Meshes and materials have a shared form and a private clone made on first request. Particles and
 * trails advance once per frame from the clock. Camera conversions all build on one view and one
 * projection matrix, and the quality level at the end scales particle emission and gates shadows.
 */
#include "engine/render/Components.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace rw {

// ---------------------------------------------------------------------------
// Registration

RW_REGISTER(MeshFilter, t) {
    // Only the shared mesh and the procedural recipe are registered; the private clone made by
    // mesh() is run-time state and is not a field.
    t.Field("mesh", &MeshFilter::sharedMesh_);
    t.Field("procedural", &MeshFilter::procedural);
}

RW_REGISTER(Renderer, t) {
    t.Field("materials", &Renderer::sharedMaterials);
    t.Field("castShadows", &Renderer::castShadows);
    t.Field("receiveShadows", &Renderer::receiveShadows);
}

RW_REGISTER(MeshRenderer, t) {}

RW_REGISTER(ParticleSystem, t) {
    t.Field("duration", &ParticleSystem::duration);
    t.Field("loop", &ParticleSystem::loop);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("emissionRate", &ParticleSystem::emissionRate);
    t.Field("emissionEnabled", &ParticleSystem::emissionEnabled);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("shapeAngle", &ParticleSystem::shapeAngle);
    t.Field("shapeRadius", &ParticleSystem::shapeRadius);
    t.Field("endSizeFactor", &ParticleSystem::endSizeFactor);
    t.Field("fadeOut", &ParticleSystem::fadeOut);
    t.Field("simulationSpace", &ParticleSystem::simulationSpace);
    t.Method("Play", &ParticleSystem::Play);
    t.Method("Stop", &ParticleSystem::Stop);
    t.Method("Clear", &ParticleSystem::Clear);
    t.Method("Emit", &ParticleSystem::Emit);
}

RW_REGISTER(TrailRenderer, t) {
    t.Field("time", &TrailRenderer::time);
    t.Field("startWidth", &TrailRenderer::startWidth);
    t.Field("endWidth", &TrailRenderer::endWidth);
    t.Field("startColor", &TrailRenderer::startColor);
    t.Field("endColor", &TrailRenderer::endColor);
    t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.Field("emitting", &TrailRenderer::emitting);
    t.Method("Clear", &TrailRenderer::Clear);
}

RW_REGISTER(LineRenderer, t) {
    t.Field("positions", &LineRenderer::positions);
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("loop", &LineRenderer::loop);
}

RW_REGISTER(DecalProjector, t) {
    t.Field("size", &DecalProjector::size);
    t.Field("pivot", &DecalProjector::pivot);
    t.Field("fadeFactor", &DecalProjector::fadeFactor);
}

RW_REGISTER(LensFlare, t) {
    t.Field("brightness", &LensFlare::brightness);
    t.Field("color", &LensFlare::color);
    t.Field("size", &LensFlare::size);
}

RW_REGISTER(Light, t) {
    t.Field("lightType", &Light::type);  // "type" names the component in scene files
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("range", &Light::range);
    t.Field("spotAngle", &Light::spotAngle);
    t.Field("shadows", &Light::shadows);
    t.Field("renderMode", &Light::renderMode);
    t.Field("cullingMask", &Light::cullingMask);
}

RW_REGISTER(Camera, t) {
    t.Field("orthographic", &Camera::orthographic);
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("depth", &Camera::depth);
    t.Field("cullingMask", &Camera::cullingMask);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("rect", &Camera::rect);
    t.Field("postProcessing", &Camera::postProcessing);
    t.Field("renderShadows", &Camera::renderShadows);
    // The size is the registered value; the texture itself is made from it in OnCreated().
    t.Field("targetTextureSize", &Camera::targetTextureSize);
}

namespace {
template <class T>
void AddTo(std::vector<T*>& list, T* item) {
    // The search makes a second add of the same item harmless, so enabling twice cannot list it
    // twice.
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    // Keeps the order of the remaining items and does nothing when the item is absent.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

// ---------------------------------------------------------------------------
// MeshFilter

std::shared_ptr<Mesh> MeshFilter::sharedMesh() const { return sharedMesh_; }

// Dropping the private clone makes the next mesh() call copy the new mesh; a raw pointer taken
// from mesh() earlier must not be kept across this call.
void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> m) {
    sharedMesh_ = std::move(m);
    ownMesh_.reset();
}

// Clones the shared mesh on the first call so that edits stay with this object. If the procedural
// mesh has not been built yet it is built here first; with no source at all the result is null and
// the next call tries again.
Mesh* MeshFilter::mesh() {
    if (!ownMesh_) {
        if (!sharedMesh_ && !procedural.shape.empty()) OnCreated();
        if (!sharedMesh_) return nullptr;
        ownMesh_ = sharedMesh_->Clone();
    }
    return ownMesh_.get();
}

void MeshFilter::OnCreated() {
    // An assigned mesh wins over the procedural recipe, and a second call does not rebuild.
    if (sharedMesh_ || procedural.shape.empty()) return;
    LoadContext ctx(objectPtr() ? "object '" + name() + "' (MeshFilter)" : "MeshFilter");
    ctx.Push("procedural");
    sharedMesh_ = MeshBuilder::FromProcedural(procedural, &ctx);
}

// ---------------------------------------------------------------------------
// Renderer

namespace {
std::vector<Renderer*>& RendererList() {
    // A function-local static is constructed on first use, so the list is ready whatever the order
    // of static initialisation.
    static std::vector<Renderer*> list;
    return list;
}
}  // namespace

Renderer::~Renderer() {
    // Leaves the list if OnDisabled() has not run, otherwise All() would hand out a dangling
    // pointer.
    if (registryIndex_ >= 0) OnDisabled();
}

const std::vector<Renderer*>& Renderer::All() { return RendererList(); }

void Renderer::OnEnabled() {
    if (registryIndex_ >= 0) return;
    auto& l = RendererList();
    // The index is this renderer's own slot in the list and −1 means not listed; it lets
    // OnDisabled() find the slot without a search.
    registryIndex_ = static_cast<int>(l.size());
    l.push_back(this);
}

void Renderer::OnDisabled() {
    if (registryIndex_ < 0) return;
    auto& l = RendererList();
    const size_t i = static_cast<size_t>(registryIndex_);
    if (i < l.size() && l[i] == this) {
        // Removal in constant time: the last entry fills the gap and learns its new slot. With A,
        // B, C, D, removing B (slot 1) gives A, D, C and D's index becomes 1. List order is
        // therefore not stable.
        l[i] = l.back();
        l[i]->registryIndex_ = registryIndex_;
        l.pop_back();
    }
    // Has to come after the swap: when this renderer is itself the last entry, the swap writes its
    // old index back.
    registryIndex_ = -1;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty()) sharedMaterials.push_back(std::move(m));
    else sharedMaterials[0] = std::move(m);
    // Clones for every slot are dropped, not just the first, so drawnMaterial() stops returning a
    // copy of the old material. materials() compares only counts and would not notice a replaced
    // entry by itself.
    if (!instances_.empty()) instances_.clear();
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    // Clones are made when the slot count differs. Growing keeps the existing clones and fills the
    // new slots, shrinking cuts the surplus, and an empty shared slot gets a clone of the default
    // material.
    if (instances_.size() != sharedMaterials.size()) {
        instances_.resize(sharedMaterials.size());
        for (size_t i = 0; i < sharedMaterials.size(); ++i)
            if (!instances_[i])
                instances_[i] = (sharedMaterials[i] ? sharedMaterials[i] : Material::Default())->Clone();
    }
    return instances_;
}

Material* Renderer::material() {
    const auto& m = materials();
    return m.empty() ? nullptr : m[0].get();
}

// Picks what to draw without creating clones: the private clone, then the slot's shared material,
// then the last shared one, then the default. With two shared materials, slot 3 is drawn with the
// second.
Material* Renderer::drawnMaterial(size_t slot) const {
    if (slot < instances_.size() && instances_[slot]) return instances_[slot].get();
    if (slot < sharedMaterials.size() && sharedMaterials[slot]) return sharedMaterials[slot].get();
    if (!sharedMaterials.empty() && sharedMaterials.back()) return sharedMaterials.back().get();
    return Material::Default().get();
}

// ---------------------------------------------------------------------------
// MeshRenderer

MeshFilter* MeshRenderer::filter() const {
    // The lookup is cached and repeated as long as no filter has been found, so a filter added
    // later is still picked up.
    if (!filter_ && objectPtr()) filter_ = GetComponent<MeshFilter>();
    return filter_.Get();
}

Mesh* MeshRenderer::drawnMesh() const {
    MeshFilter* f = filter();
    return f ? f->drawnMesh() : nullptr;
}

Bounds MeshRenderer::localBounds() const {
    const Mesh* m = drawnMesh();
    return m ? m->bounds() : Bounds();
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = drawnMesh();
    // Without a mesh the box has zero size but still sits at the object.
    if (!m) return Bounds(transform().position(), glm::vec3(0.0f));
    const uint64_t pose = transform().poseVersion();
    // The mesh version changes on writes; bounds only change on a recompute, so
    // compare the bounds too.
    if (pose != cachedPose_ || m != cachedMeshPtr_ || cachedMesh_ != m->version()) {
        // Recomputed only when the pose, the mesh or its version has changed. The pointer is part
        // of the key because two different meshes can carry the same version number.
        cachedBounds_ = m->bounds().Transformed(transform().localToWorldMatrix());
        cachedPose_ = pose;
        cachedMeshPtr_ = m;
        cachedMesh_ = m->version();
    }
    return cachedBounds_;
}

// ---------------------------------------------------------------------------
// ParticleSystem

void ParticleSystem::OnCreated() {
    if (!seeded_) {
        // Multiplying by a large odd constant spreads neighbouring ids over the 32-bit range, so
        // systems created one after another start from different seeds. The flag keeps a repeated
        // call from restarting the sequence.
        random_.Seed(static_cast<uint32_t>(InstanceId() * 2654435761u));
        seeded_ = true;
    }
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Play() on a running system leaves its clock alone; only a stopped or finished one starts
    // again from 0.
    if (!playing_) time_ = 0;
    playing_ = true;
}

void ParticleSystem::Stop() {
    playing_ = false;
    // Live particles stay and keep ageing in Simulate(); only the fraction of a particle still
    // owed is dropped, so it does not carry into the next Play().
    emitDebt_ = 0;
}

void ParticleSystem::StopAndClear() {
    Stop();
    Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

// Works whether or not the system is playing. Spawn() refuses particles beyond maxParticles, so a
// large count just fills the pool, and zero or less does nothing.
void ParticleSystem::Emit(int n) {
    for (int i = 0; i < n; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    // Direction inside the cone around +Z, origin on the disc.
    const float a = random_.Range(0.0f, 2.0f * Mathf::PI);
    // The square root spreads directions evenly over the cone's cross-section instead of crowding
    // the axis. With shapeAngle 45 the tangent is 1, and a draw of 0.25 gives spread 0.5, about 27
    // degrees off the axis.
    const float spread = std::tan(shapeAngle * Mathf::Deg2Rad) * std::sqrt(random_.Value());
    const glm::vec3 dirLocal = glm::normalize(glm::vec3(std::cos(a) * spread, std::sin(a) * spread, 1.0f));
    const float rr = shapeRadius * std::sqrt(random_.Value());
    // Uses the same angle as the direction, so a particle born off-centre flies outward and does
    // not cross the axis.
    const glm::vec3 posLocal(std::cos(a) * rr, std::sin(a) * rr, 0.0f);
    // World-space particles take the emitter's pose once, at birth, and are then independent of
    // it; local ones are stored in object space and move with the object.
    if (simulationSpace == SimulationSpace::World && objectPtr()) {
        p.position = transform().TransformPoint(posLocal);
        p.velocity = transform().TransformDirection(dirLocal) * startSpeed;
    } else {
        p.position = posLocal;
        p.velocity = dirLocal * startSpeed;
    }
    p.color = startColor;
    p.size = startSize;
    // The floor keeps age / lifetime in Simulate() finite for a zero or negative lifetime.
    p.lifetime = std::max(startLifetime, 1e-3f);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const glm::vec3 g(0, -9.81f * gravityModifier, 0);
    // Write index for compacting in place: survivors slide down over the expired ones in their old
    // order, and the tail is cut after the loop.
    size_t w = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        // Velocity is updated before position (semi-implicit Euler), so gravity already acts on
        // the first step.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        const float t = p.age / p.lifetime;
        // Size and colour are derived anew from the start values each step, so changing startSize
        // or startColor also affects live particles. With endSizeFactor 0, a particle halfway
        // through its life has half its size.
        p.size = startSize * Mathf::LerpUnclamped(1.0f, endSizeFactor, t);
        p.color = startColor;
        if (fadeOut) p.color.a *= 1.0f - t;
        particles_[w++] = p;
    }
    particles_.resize(w);
    // Emission follows ageing, so new particles are first shown at age 0 and at their birth
    // position.
    if (playing_) {
        time_ += dt;
        if (emissionEnabled) {
            // The debt carries fractions between frames. A rate of 10 per second at scale 1 and dt
            // 0.02 adds 0.2 per frame, so a particle appears about every fifth frame; at scale 0.5
            // it is about every tenth.
            emitDebt_ += emissionRate * QualitySettings::current().particleScale * dt;
            const int n = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(n);
            Emit(n);
        }
        if (time_ >= duration) {
            // Looping keeps the overshoot: with duration 5, a time of 5.02 becomes 0.02. The floor
            // prevents a remainder by zero. A one-shot system only stops emitting here, and its
            // live particles finish their lives.
            if (loop) time_ = std::fmod(time_, std::max(duration, 1e-3f));
            else playing_ = false;
        }
    }
}

void ParticleSystem::OnFrame() { Simulate(Time::deltaTime()); }

Bounds ParticleSystem::bounds() const {
    const glm::vec3 origin = objectPtr() ? transform().position() : glm::vec3(0.0f);
    if (particles_.empty()) return Bounds(origin, glm::vec3(0.0f));
    // Starts as an inverted box, so the first particle sets both corners.
    glm::vec3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
    const bool local = simulationSpace == SimulationSpace::Local && objectPtr();
    for (const auto& p : particles_) {
        const glm::vec3 wp = local ? transform().TransformPoint(p.position) : p.position;
        mn = glm::min(mn, wp - p.size * 0.5f);
        mx = glm::max(mx, wp + p.size * 0.5f);
    }
    return Bounds::FromMinMax(mn, mx);
}

// ---------------------------------------------------------------------------
// Trails and lines

void TrailRenderer::OnLateFrame() {
    const float now = Time::time();
    // Points are stored oldest first, so counting stops at the first one still young enough. This
    // runs before the emitting check so that a trail that no longer emits still shrinks away.
    size_t drop = 0;
    while (drop < points_.size() && now - points_[drop].time > time) ++drop;
    if (drop) points_.erase(points_.begin(), points_.begin() + static_cast<long>(drop));
    if (!emitting) return;
    const glm::vec3 p = transform().position();
    // A point is added only after enough movement, so a resting object lets its trail expire down
    // to a single renewed point.
    if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance) points_.push_back({p, now});
}

Bounds TrailRenderer::bounds() const {
    if (points_.empty()) return Bounds(transform().position(), glm::vec3(0.0f));
    Bounds b(points_[0].position, glm::vec3(0.0f));
    for (const auto& p : points_) b.Encapsulate(p.position);
    // The points describe the centre line; half the larger width is added on every axis so the
    // ribbon's edges fit for any orientation.
    b.extents += glm::vec3(std::max(startWidth, endWidth) * 0.5f);
    return b;
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index < 0) return;
    // Growing fills the gap with the new point as well: with 2 positions, setting index 4 makes
    // indices 2, 3 and 4 all equal to it.
    if (static_cast<size_t>(index) >= positions.size()) positions.resize(static_cast<size_t>(index) + 1, p);
    positions[static_cast<size_t>(index)] = p;
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    // World-space positions are returned as stored; otherwise each goes through the object's
    // transform. The result is a copy either way.
    if (useWorldSpace || !objectPtr()) return positions;
    std::vector<glm::vec3> out;
    out.reserve(positions.size());
    for (const auto& p : positions) out.push_back(transform().TransformPoint(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    const auto pts = WorldPositions();
    if (pts.empty()) return Bounds(transform().position(), glm::vec3(0.0f));
    Bounds b(pts[0], glm::vec3(0.0f));
    for (const auto& p : pts) b.Encapsulate(p);
    b.extents += glm::vec3(std::max(startWidth, endWidth) * 0.5f);
    return b;
}

// ---------------------------------------------------------------------------
// Decals

void DecalProjector::Corners(glm::vec3 out[4]) const {
    const glm::vec2 h(size.x * 0.5f, size.y * 0.5f);
    // Seen from the front of the quad (looking along +Z), +X is to the right.
    const glm::vec3 local[4] = {{-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}, {-h.x, -h.y, 0}};
    // The pivot is added before the transform, so it turns and scales with the object. Corners run
    // top left, top right, bottom right, bottom left.
    for (int i = 0; i < 4; ++i) out[i] = transform().TransformPoint(pivot + local[i]);
}

Bounds DecalProjector::bounds() const {
    glm::vec3 c[4];
    Corners(c);
    Bounds b(c[0], glm::vec3(0.0f));
    for (int i = 1; i < 4; ++i) b.Encapsulate(c[i]);
    return b;
}

// ---------------------------------------------------------------------------
// Lens flares and lights

namespace {
std::vector<LensFlare*>& Flares() {
    static std::vector<LensFlare*> l;
    return l;
}
std::vector<Light*>& Lights() {
    static std::vector<Light*> l;
    return l;
}
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> l;
    return l;
}
// Grows by one with each camera enabled, which gives every enabled camera a distinct order number.
uint64_t g_cameraOrder = 0;
}  // namespace

void LensFlare::OnEnabled() { AddTo(Flares(), this); }
void LensFlare::OnDisabled() { RemoveFrom(Flares(), this); }
const std::vector<LensFlare*>& LensFlare::All() { return Flares(); }

void Light::OnEnabled() { AddTo(Lights(), this); }
void Light::OnDisabled() { RemoveFrom(Lights(), this); }
const std::vector<Light*>& Light::All() { return Lights(); }

// Picks the directional light with the highest intensity; on a tie the one enabled earlier stays,
// because the comparison is strict. Null when none is enabled.
Light* Light::Sun() {
    Light* best = nullptr;
    for (Light* l : Lights())
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

// ---------------------------------------------------------------------------
// Camera

void Camera::OnCreated() {
    if (targetTextureSize.x >= 1 && targetTextureSize.y >= 1 && !target_)
        target_ = Texture::RenderTarget(static_cast<int>(targetTextureSize.x), static_cast<int>(targetTextureSize.y));
}
void Camera::OnEnabled() {
    // A fresh number on each enable puts a re-enabled camera behind the others in main() and among
    // cameras of equal depth.
    order_ = ++g_cameraOrder;
    AddTo(Cameras(), this);
}
void Camera::OnDisabled() { RemoveFrom(Cameras(), this); }

// Of the enabled cameras tagged MainCamera, the one enabled longest ago wins; null when there is
// none.
Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : Cameras())
        if (c->object().CompareTag("MainCamera") && (!best || c->order_ < best->order_)) best = c;
    return best;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    AllCameras(out);
    return out;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    out.assign(Cameras().begin(), Cameras().end());
    // Lower depth first, then earlier enabled. Order numbers are unique, so the result is the same
    // each time although std::sort is not stable.
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->order_ < b->order_;
    });
}

glm::ivec2 Camera::pixelSize() const {
    const glm::ivec2 full = target_ ? glm::ivec2(target_->width(), target_->height()) : Draw2D::ScreenSize();
    // Adding 0.5 rounds to the nearest pixel: half of 1365 is 682.5 and becomes 683. The minimum
    // of 1 keeps aspect() from dividing by zero.
    return glm::max(glm::ivec2(glm::vec2(full) * glm::vec2(rect.z, rect.w) + 0.5f), glm::ivec2(1));
}

float Camera::aspect() const {
    const glm::ivec2 s = pixelSize();
    return static_cast<float>(s.x) / static_cast<float>(s.y);
}

glm::mat4 Camera::viewMatrix() const {
    // The world looks along +Z; GL's eye space looks along -Z: flip z after the inverse pose.
    const glm::mat4 pose =
        glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    // The pose holds only position and rotation, so the object's scale does not distort the view.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    // Keeps near above zero and far beyond near, since equal planes would make the matrix divide
    // by zero. Near 0.3 with far 0 gives 0.301 for far.
    const float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        // orthographicSize is half the view height: size 5 at aspect 2 shows 20 by 10 units.
        const float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)), aspect(), n, f);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 eye = viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * eye;
    // The guard avoids division by zero for points in the eye plane; the sign of w is kept
    // otherwise.
    const float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // Viewport y runs downward, so NDC y = 1 maps to 0. The returned z is the distance along the
    // view axis, negative behind the camera; check it before using x and y, which are mirrored
    // there in perspective.
    return {(ndc.x + 1) * 0.5f, 1.0f - (ndc.y + 1) * 0.5f, -eye.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    const glm::vec2 full = target_ ? glm::vec2(target_->width(), target_->height()) : glm::vec2(Draw2D::ScreenSize());
    // Places the viewport inside the full target: with rect.x 0.5, rect.z 0.5 and a width of 1920,
    // viewport x 0.5 lands on pixel 1440.
    return {(rect.x + v.x * rect.z) * full.x, (rect.y + v.y * rect.w) * full.y, v.z};
}

// Inverse of the mapping in WorldToScreenPoint(): pixel 1440 of 1920 is 0.75, less 0.5 is 0.25,
// over 0.5 is 0.5 again. The rect's width and height must not be zero.
glm::vec2 Camera::ToViewport(const glm::vec2& screen) const {
    const glm::vec2 full = target_ ? glm::vec2(target_->width(), target_->height()) : glm::vec2(Draw2D::ScreenSize());
    return {(screen.x / full.x - rect.x) / rect.z, (screen.y / full.y - rect.y) / rect.w};
}

ScreenRay Camera::ViewportPointToRay(const glm::vec2& vp) const {
    const glm::mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
    const glm::vec2 ndc(vp.x * 2 - 1, (1 - vp.y) * 2 - 1);
    // Unprojects the same pixel at the near (−1) and far (1) depth of GL clip space. Dividing by w
    // afterwards turns them into world points, so the ray starts on the near plane and not at the
    // eye.
    glm::vec4 a = inv * glm::vec4(ndc, -1, 1), b = inv * glm::vec4(ndc, 1, 1);
    a /= a.w;
    b /= b.w;
    ScreenRay r;
    r.origin = glm::vec3(a);
    r.direction = glm::normalize(glm::vec3(b - a));
    return r;
}

ScreenRay Camera::ScreenPointToRay(const glm::vec2& screen) const { return ViewportPointToRay(ToViewport(screen)); }

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const ScreenRay r = ScreenPointToRay(glm::vec2(screen));
    const glm::vec3 f = transform().forward();
    // The ray already starts at near-plane depth, so that distance is taken off the requested one.
    if (orthographic) return r.origin + f * (screen.z - nearClipPlane);
    // z is the distance along the view axis, not along the ray.
    const glm::vec3 eye = transform().position();
    const glm::vec3 d = glm::normalize(r.origin - eye);
    // Dividing by the cosine between ray and axis turns axial depth into distance along the ray:
    // depth 10 on a ray with cosine 0.5 lies 20 units from the eye. The floor avoids division by
    // zero.
    return eye + d * (screen.z / std::max(glm::dot(d, f), 1e-6f));
}

bool Renderer::isVisible() const {
    if (pendingCull_) {
        // The pointer is cleared before the call, so a deferred cull runs once and a query made
        // from inside it does not start it again.
        auto* cull = std::exchange(pendingCull_, nullptr);
        cull(pendingCullContext_);
    }
    // True if seen in the current or the previous frame: a mark of 9 counts at frame 10 but not at
    // 11. Zero means never seen.
    return visibleFrame_ + 1 >= frameCounter_ && visibleFrame_ != 0;
}

// Builds the matrices and planes on each call; for many boxes, make one Frustum and reuse it.
bool Camera::IsVisible(const Bounds& b) const { return Frustum(projectionMatrix() * viewMatrix()).Intersects(b); }

// ---------------------------------------------------------------------------
// Quality

namespace {
// Index into levels(), initially High. current() does not check it, so changes must go through
// SetQualityLevel(), which clamps.
int g_quality = 2;
bool g_shadows = true;
bool g_imageEffects = true;
}  // namespace

// Row order defines the level numbers, so reordering changes what a stored index means; the names
// are also repeated in the error text of the lookup by name.
const std::vector<QualitySettings::Level>& QualitySettings::levels() {
    static const std::vector<Level> l = {
        {"Low", false, 0, 0.0f, 1, 0.5f},
        {"Medium", true, 1024, 40.0f, 2, 0.75f},
        {"High", true, 2048, 80.0f, 4, 1.0f},
        {"Ultra", true, 4096, 150.0f, 4, 1.0f},
    };
    return l;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> n;
    for (const auto& l : levels()) n.push_back(l.name);
    return n;
}

int QualitySettings::GetQualityLevel() { return g_quality; }

void QualitySettings::SetQualityLevel(int level) {
    const int l = std::clamp(level, 0, static_cast<int>(levels().size()) - 1);
    // Setting the active level again raises no event. Out-of-range values are clamped first, so
    // with four levels 9 means 3 and −1 means 0.
    if (l == g_quality) return;
    g_quality = l;
    // Raised after the new level is stored, so listeners that call current() already see it.
    onQualityChanged().Raise(l);
}

// The name must match exactly, including case. A known name returns true even if that level is
// already active; an unknown one is logged and leaves the level unchanged.
bool QualitySettings::SetQualityLevel(std::string_view name) {
    for (size_t i = 0; i < levels().size(); ++i)
        if (levels()[i].name == name) {
            SetQualityLevel(static_cast<int>(i));
            return true;
        }
    Log::Error("QualitySettings: unknown quality level \"" + std::string(name) +
               "\" (expected Low, Medium, High or Ultra)");
    return false;
}

const QualitySettings::Level& QualitySettings::current() { return levels()[static_cast<size_t>(g_quality)]; }
void QualitySettings::SetShadows(bool on) { g_shadows = on; }
// The user switch and the level must both allow shadows, so turning the switch on has no effect at
// a level without them.
bool QualitySettings::shadowsEnabled() { return g_shadows && current().shadows; }
void QualitySettings::SetImageEffects(bool on) { g_imageEffects = on; }
bool QualitySettings::imageEffectsEnabled() { return g_imageEffects; }

Event<int>& QualitySettings::onQualityChanged() {
    static Event<int> e;
    return e;
}

}  // namespace rw
