/*
 * Dents the vehicle's meshes, shifts its wheels and hurts parts and lights when it is hit, and can
 * undo, save and load that damage. A collision changes only the stored copies of vertices and
 * wheel positions; OnFrame later carries them to the real meshes and transforms, either at once or
 * through a chain of worker tasks, one mesh at a time. Repair runs the same way from the originals
 * taken by Initialize, which must come first. The per-mesh arrays are matched by index, and a
 * generation number per mesh keeps late damage results from replacing newer shapes. Saved records
 * are JSON text and are checked against the vehicle before they are adopted.
 */
#include "vehicle/Vehicle/ZEVO_Damage.hpp"

#include <algorithm>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/Mesh.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Others/ZEVO_DetachablePart.hpp"
#include "vehicle/Others/ZEVO_WheelBlur.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Light.hpp"
#include "vehicle/Vehicle/ZEVO_Lights.hpp"
#include "vehicle/Vehicle/ZEVO_WheelCollider.hpp"

RW_REGISTER(ZEVO_Damage, t) {
    t.Field("saveName", &ZEVO_Damage::saveName);
    t.Field("meshFilters", &ZEVO_Damage::meshFilters);
    t.Field("lights", &ZEVO_Damage::lights);
    t.Field("parts", &ZEVO_Damage::parts);
    t.Field("wheels", &ZEVO_Damage::wheels);
    t.Field("automaticInstallation", &ZEVO_Damage::automaticInstallation);
    t.Field("damageFilter", &ZEVO_Damage::damageFilter);
    t.Field("maximumDamage", &ZEVO_Damage::maximumDamage);
    t.Field("processInactiveGameobjects", &ZEVO_Damage::processInactiveGameobjects);
    t.Field("meshDeformation", &ZEVO_Damage::meshDeformation);
    t.Field("deformationRadius", &ZEVO_Damage::deformationRadius);
    t.Field("deformationMultiplier", &ZEVO_Damage::deformationMultiplier);
    t.Field("minimumCollisionImpulse", &ZEVO_Damage::minimumCollisionImpulse);
    t.Field("minimumVertDistanceForDamagedMesh", &ZEVO_Damage::minimumVertDistanceForDamagedMesh);
    t.Field("repairNow", &ZEVO_Damage::repairNow);
    t.Field("repaired", &ZEVO_Damage::repaired);
    t.Field("recalculateNormals", &ZEVO_Damage::recalculateNormals);
    t.Field("recalculateBounds", &ZEVO_Damage::recalculateBounds);
    t.Field("wheelDamage", &ZEVO_Damage::wheelDamage);
    t.Field("wheelDamageRadius", &ZEVO_Damage::wheelDamageRadius);
    t.Field("wheelDamageMultiplier", &ZEVO_Damage::wheelDamageMultiplier);
    t.Field("wheelDetachment", &ZEVO_Damage::wheelDetachment);
    t.Field("lightDamage", &ZEVO_Damage::lightDamage);
    t.Field("lightDamageRadius", &ZEVO_Damage::lightDamageRadius);
    t.Field("lightDamageMultiplier", &ZEVO_Damage::lightDamageMultiplier);
    t.Field("partDamage", &ZEVO_Damage::partDamage);
    t.Field("partDamageRadius", &ZEVO_Damage::partDamageRadius);
    t.Field("partDamageMultiplier", &ZEVO_Damage::partDamageMultiplier);
}

namespace {

using rw::Json;

constexpr float kImpulseScale = 7500.0f;  // N·s per unit of scaled impulse
constexpr float kMaxScaledImpulse = 10.0f;

// Vectors too short to have a usable direction give zero instead of a division by almost nothing,
// and a zero direction then moves no vertex or wheel.
glm::vec3 SafeNormalize(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 0.00001f ? v / len : glm::vec3(0.0f);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// 1 at the contact, 0.5 at the edge of the radius (ratio of squared distances).
float Weight(float d2, float r) {
    // With a radius of 0.5 and a distance of 0.25 the squared ratio is 0.0625 / 0.25 = 0.25, so
    // the weight is 0.875. A radius of 0 gives 0.5 without dividing.
    const float r2 = r * r;
    return 1.0f - 0.5f * std::min(r2 > 0.0f ? d2 / r2 : 1.0f, 1.0f);
}

// A point inside the box is returned unchanged, so its distance is 0 and its damage weight is 1.
glm::vec3 ClosestOnBox(const rw::PhysicsBounds& b, const glm::vec3& p) { return glm::clamp(p, b.min(), b.max()); }

// Both faces are inclusive, so a vertex on the plane shared by two octree children is accepted by
// the first one tried and does not fall between them.
bool BoxContains(const rw::Bounds& b, const glm::vec3& p) {
    const glm::vec3 mn = b.min(), mx = b.max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

rw::Mesh* MeshOf(rw::MeshFilter* holder) { return holder ? holder->mesh() : nullptr; }

}  // namespace

// ---------------------------------------------------------------------------
// Octree

ZEVO_OctreeNode::ZEVO_OctreeNode(rw::MeshFilter* holder) : meshFilter(holder) {
    if (rw::Mesh* m = holder ? holder->drawnMesh() : nullptr) bounds = m->bounds();
}

ZEVO_OctreeNode::ZEVO_OctreeNode(const rw::Bounds& box) : bounds(box) {}

ZEVO_Octree::ZEVO_Octree(rw::MeshFilter* holder) : root(holder) {}
ZEVO_Octree::ZEVO_Octree(const rw::Bounds& box) : root(box) {}

void ZEVO_Octree::Insert(const glm::vec3& vertex) { Insert(root, vertex, 0); }

// Only leaves hold vertices. A leaf that grows past maxVerticesPerNode splits and hands its
// vertices down; at maxDepth it simply keeps growing, which ends the recursion when many vertices
// share one position.
void ZEVO_Octree::Insert(ZEVO_OctreeNode& node, const glm::vec3& vertex, int depth) {
    if (node.IsLeaf()) {
        node.vertices.push_back(vertex);
        if (static_cast<int>(node.vertices.size()) > maxVerticesPerNode && depth < maxDepth) {
            Subdivide(node);
            // The split comes before the re-insertion: the node is no longer a leaf by then, so
            // the same Insert call sends each held vertex into a child instead of storing it here
            // again.
            std::vector<glm::vec3> held = std::move(node.vertices);
            node.vertices.clear();
            for (const glm::vec3& v : held) Insert(node, v, depth);
        }
        return;
    }
    for (ZEVO_OctreeNode& child : *node.children) {
        if (BoxContains(child.bounds, vertex)) {
            Insert(child, vertex, depth + 1);
            return;
        }
    }
    // A vertex that no child contains is dropped.
}

void ZEVO_Octree::Subdivide(ZEVO_OctreeNode& node) {
    node.children = std::make_unique<std::array<ZEVO_OctreeNode, 8>>();
    const glm::vec3 size = node.bounds.size();
    const glm::vec3 quarter = size * 0.25f;
    for (int k = 0; k < 8; ++k) {
        // The index picks the corner: bit 0 is x, bit 1 is y and 4 or more is z, so child 5 lies
        // at +x, -y, +z. A node 4 wide centred on 0 gets children centred on -1 and +1, each 2
        // wide, which meet at 0 and fill the parent.
        const glm::vec3 sign((k & 1) ? 1.0f : -1.0f, (k & 2) ? 1.0f : -1.0f, k >= 4 ? 1.0f : -1.0f);
        (*node.children)[static_cast<size_t>(k)].bounds = rw::Bounds(node.bounds.center + sign * quarter, size * 0.5f);
    }
}

glm::vec3 ZEVO_Octree::FindNearestVertex(const glm::vec3& point, rw::MeshFilter* holder) const {
    return FindNearestVertex(root, point, holder);
}

// The found flag tells the search that best is not yet a real distance. A tree without vertices
// returns the origin, which looks the same as a vertex lying there. The holder argument has no
// effect on the result.
glm::vec3 ZEVO_Octree::FindNearestVertex(const ZEVO_OctreeNode& node, const glm::vec3& point, rw::MeshFilter*) const {
    float best = 0.0f;
    glm::vec3 out(0.0f);
    bool found = false;
    Nearest(node, point, best, out, found);
    return out;
}

// Compares squared distances throughout, which gives the same order without square roots. The best
// distance, the vertex and the flag are shared by the whole recursion.
void ZEVO_Octree::Nearest(const ZEVO_OctreeNode& node, const glm::vec3& p, float& best, glm::vec3& out,
                          bool& found) const {
    if (node.IsLeaf()) {
        for (const glm::vec3& v : node.vertices) {
            const glm::vec3 d = v - p;
            const float d2 = glm::dot(d, d);
            if (!found || d2 < best) {
                best = d2;
                out = v;
                found = true;
            }
        }
        return;
    }
    // Children nearest the point first, so the best distance shrinks early and the
    // farther boxes are skipped: one whose box lies beyond the best cannot hold a nearer vertex.
    std::array<std::pair<float, const ZEVO_OctreeNode*>, 8> order;
    for (size_t k = 0; k < 8; ++k) {
        const ZEVO_OctreeNode& child = (*node.children)[k];
        // Clamping the point to the child's box gives the closest place that a vertex in it could
        // be; inside the box that distance is 0.
        const glm::vec3 q = glm::clamp(p, child.bounds.min(), child.bounds.max());
        order[k] = {glm::dot(q - p, q - p), &child};
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [boxDistance2, child] : order) {
        // The children are sorted by distance, so once one lies too far away the rest do as well,
        // and the loop can end instead of skipping one by one.
        if (found && boxDistance2 > best) break;
        Nearest(*child, p, best, out, found);
    }
}

// ---------------------------------------------------------------------------
// Set-up

ZEVO_Damage::ZEVO_Damage()
    : cancellationTokenSource(std::make_unique<rw::CancellationSource>()), damageData(std::make_unique<DamageData>()) {}

ZEVO_Damage::~ZEVO_Damage() {
    // Mesh results still on their way carry this token, and their continuations drop them once it
    // is cancelled.
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
}

void ZEVO_Damage::RegisterInto(ZEVO_CarController& root) { root.Damage(this); }

void ZEVO_Damage::OnStarted() {
    ZEVO_Component::OnStarted();
    Initialize();
}

// Reload throws the source away, so it is created again on demand. Work started after a reload
// therefore gets a fresh token and not the cancelled one.
rw::CancellationSource& ZEVO_Damage::Source() {
    if (!cancellationTokenSource) cancellationTokenSource = std::make_unique<rw::CancellationSource>();
    return *cancellationTokenSource;
}

// Runs once. With automatic installation the authored lists are replaced by what is found below
// the root; otherwise they are used as they stand. The vertex and wheel copies are taken
// afterwards because their size follows those lists.
void ZEVO_Damage::Initialize() {
    if (initialized) return;
    ZEVO_CarController* root = CarController();
    if (automaticInstallation && root) {
        rw::SceneObject& rootObject = root->object();
        // Decides whether the searches below also take in inactive objects. The wheel-blur search
        // above the mesh loop always includes them.
        const bool inactive = processInactiveGameobjects;
        const auto& allWheels = root->AllWheelColliders();
        // Run-time copies the other modules draw (wheel-blur discs) are never dented.
        std::vector<rw::SceneObject*> runtimeObjects;
        for (ZEVO_WheelBlur* blur : rootObject.GetComponentsInChildren<ZEVO_WheelBlur>(true))
            for (const auto& entry : blur->wheelBlurRenderers)
                if (rw::MeshRenderer* r = entry.blurredWheel.Get()) runtimeObjects.push_back(&r->object());

        std::vector<rw::Ref<rw::MeshFilter>> result;
        for (rw::MeshFilter* holder : rootObject.GetComponentsInChildren<rw::MeshFilter>(inactive)) {
            // A mesh holder without a renderer on the same object is not drawn, so it is not
            // dented.
            if (!holder || !holder->object().GetComponent<rw::MeshRenderer>()) continue;
            rw::Mesh* shown = holder->drawnMesh();
            if (shown && !shown->isReadable())
                rw::Log::Error("Not deformable mesh detected. Mesh of the " + holder->object().name() +
                               " isReadable is false; Read/Write must be enabled in import settings!");
            const rw::Transform& t = holder->transform();
            bool skip = false;
            // Wheel models and whatever hangs below them stay out of the list: a damaged wheel is
            // shifted as a whole through its collider and its vertices are not bent.
            for (const auto& w : allWheels) {
                ZEVO_WheelCollider* wc = w.Get();
                rw::SceneObject* model = wc ? wc->wheelModel.Get() : nullptr;
                if (model && (&model->transform() == &t || t.IsChildOf(model->transform()))) skip = true;
            }
            for (rw::SceneObject* o : runtimeObjects)
                if (&o->transform() == &t || t.IsChildOf(o->transform())) skip = true;
            if (skip) continue;
            // A holder listed twice would get two separate copies of its vertices, and the one
            // written last would replace the other.
            if (std::any_of(result.begin(), result.end(), [&](const auto& r) { return r.Get() == holder; })) continue;
            result.emplace_back(holder);
        }
        // Assigned only after the whole search is done, and CheckMeshData below sizes its arrays
        // from this list.
        meshFilters = std::move(result);
        parts.clear();
        for (auto* p : rootObject.GetComponentsInChildren<ZEVO_DetachablePart>(inactive)) parts.emplace_back(p);
        lights.clear();
        for (auto* l : rootObject.GetComponentsInChildren<ZEVO_Light>(inactive)) lights.emplace_back(l);
        wheels.clear();
        for (auto* w : rootObject.GetComponentsInChildren<ZEVO_WheelCollider>(inactive)) wheels.emplace_back(w);
    }
    CheckMeshData();
    CheckWheelData();
    initialized = true;
}

// Takes the vertices as they are now as the undamaged shape. Running it on a mesh that is already
// dented would make those dents the state that repair returns to.
void ZEVO_Damage::CheckMeshData() {
    originalMeshData.assign(meshFilters.size(), {});
    damagedMeshData.assign(meshFilters.size(), {});
    // Generation 0 marks a mesh to which nothing has been applied yet; the first application is
    // number 1.
    appliedGeneration_.assign(meshFilters.size(), 0);
    for (size_t i = 0; i < meshFilters.size(); ++i) {
        rw::Mesh* m = MeshOf(meshFilters[i].Get());
        if (!m) continue;  // a missing authored entry keeps empty copies
        m->MarkDynamic();
        originalMeshData[i].meshVerts = m->vertices();
        damagedMeshData[i].meshVerts = m->vertices();
    }
}

// Follows the order of the root's wheel list, not that of this module's own wheels list. A null
// wheel still adds a default pose, which keeps the later entries at their index.
void ZEVO_Damage::CheckWheelData() {
    originalWheelData.clear();
    damagedWheelData.clear();
    ZEVO_CarController* root = CarController();
    if (!root) return;
    for (const auto& w : root->AllWheelColliders()) {
        OriginalWheelPos pose;
        if (ZEVO_WheelCollider* wc = w.Get()) {
            pose.wheelPosition = wc->transform().localPosition();
            pose.wheelRotation = wc->transform().localRotation();
        }
        originalWheelData.push_back(pose);
        damagedWheelData.push_back(pose);
    }
}

// Finds the wheel's slot in the stored wheel arrays by identity. Returns -1 for a null wheel, a
// wheel the root does not list or a missing root, and callers must test for that.
int ZEVO_Damage::WheelIndex(const ZEVO_WheelCollider* wheel) {
    ZEVO_CarController* root = CarController();
    if (!root || !wheel) return -1;
    const auto& all = root->AllWheelColliders();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].Get() == wheel) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------------------
// Collision intake and damage

void ZEVO_Damage::OnCollision(const rw::Contact& contact) {
    if (!enabled()) return;
    rw::SceneObject* other = contact.object();
    // A contact without an object is treated as layer 0, so bit 0 of the filter decides whether it
    // does damage.
    const int layer = other ? other->layer() : 0;
    // The range test must come before the shift, which is undefined for a negative or too large
    // count. A filter of 8 lets through layer 3 only.
    if (layer < 0 || layer >= 32 || (damageFilter & (1 << layer)) == 0) return;
    if (contact.contacts.empty()) return;

    // 15000 N·s becomes 2.0, while 100000 N·s becomes about 13.3 and is cut to 10, so an extreme
    // crash does no more than one of 75000 N·s.
    float impulse = glm::length(contact.impulse) / kImpulseScale;
    if (!std::isfinite(impulse)) return;
    // Impulses under the threshold are set to 0 and leave at the test below, before any flag is
    // touched, so light bumps do not interrupt a pending repair.
    if (impulse < minimumCollisionImpulse) impulse = 0.0f;
    if (impulse > kMaxScaledImpulse) impulse = kMaxScaledImpulse;
    if (!(impulse > 0.0f)) return;

    // A new hit calls off a repair that has been requested but not started, and asks OnFrame to
    // apply the changed copies. Several hits before the next frame add up in the copies and are
    // applied together.
    repairNow = false;
    repaired = false;
    deformingNow = true;
    deformed = false;
    // One collision makes one dent: the first contact point stands for all of them.
    contactPoint = contact.contacts.front();

    ZEVO_CarController* root = CarController();
    // Meshes and wheels change only in their copies here and become visible in OnFrame, whereas
    // parts and lights are told straight away.
    if (meshDeformation && !meshFilters.empty()) DamageMesh(impulse);
    if (wheelDamage && root && !root->AllWheelColliders().empty()) DamageWheel(impulse);
    if (partDamage && !parts.empty()) DamagePart(impulse);
    if (lightDamage && root) {
        ZEVO_Lights* lightsModule = root->Lights();
        if (lightsModule && !lightsModule->lights.empty()) DamageLight(impulse);
    }
}

// Pushes vertices near c against dir, with a strength that falls evenly from full at the contact
// to nothing at the radius. Radius 0.5, distance 0.25, impulse 2 and multiplier 1 give a falloff
// of 1.0 and a shift of 0.1. All vectors must be in the mesh's local space.
void ZEVO_Damage::DentVertices(std::vector<glm::vec3>& verts, const std::vector<glm::vec3>& original,
                               const glm::vec3& c, const glm::vec3& dir, float impulse, float radius, float multiplier,
                               float maxDamage) {
    const float r2 = radius * radius;
    // A limit of 0 or less switches the clamp off, and dents can then grow with every hit.
    const bool clamp = maxDamage > 0.0f;
    for (size_t k = 0; k < verts.size(); ++k) {
        glm::vec3& v = verts[k];
        const glm::vec3 off = c - v;
        const float d2 = glm::dot(off, off);
        if (d2 > r2) continue;
        const float falloff = (1.0f - Clamp01(std::sqrt(d2) / radius)) * impulse;
        v -= dir * falloff * (multiplier / 10.0f);
        if (clamp && k < original.size()) {
            const glm::vec3 o = original[k];
            const glm::vec3 moved = v - o;
            // Pulls the vertex back onto a sphere around its original position and keeps its
            // direction: with a limit of 0.3, a vertex moved by 0.5 ends 0.3 away. Repeated hits
            // therefore cannot stretch a mesh without end.
            if (glm::dot(moved, moved) > maxDamage * maxDamage) v = o + SafeNormalize(moved) * maxDamage;
        }
    }
}

void ZEVO_Damage::DamageMesh(float impulse) {
    ZEVO_CarController* root = CarController();
    if (!root || !initialized || meshFilters.empty()) return;
    // If the list of meshes has changed size since the copies were taken, they are taken anew,
    // because everything below relies on matching indices.
    if (originalMeshData.size() != meshFilters.size() || damagedMeshData.size() != meshFilters.size()) CheckMeshData();

    const glm::vec3 world = contactPoint.point;
    const glm::vec3 p = root->transform().InverseTransformPoint(world);
    // Points from the root's origin to the contact. Since DentVertices subtracts it, the surface
    // moves inwards, towards the origin. A contact at the origin itself gives no direction and so
    // no dent.
    const glm::vec3 dirRoot = SafeNormalize(p);
    // The dent direction in world axes; each holder takes it in its own frame.
    const glm::vec3 dirWorld = root->transform().TransformDirection(dirRoot);

    // A different number of meshes makes the old trees useless, since they are matched by index,
    // so all are dropped and rebuilt when next needed.
    if (octrees.size() != meshFilters.size()) {
        octrees.clear();
        octrees.resize(meshFilters.size());
    }
    const float r2 = deformationRadius * deformationRadius;
    for (size_t i = 0; i < meshFilters.size(); ++i) {
        rw::MeshFilter* holder = meshFilters[i].Get();
        rw::Mesh* mesh = MeshOf(holder);
        if (!mesh || !holder->object().activeSelf()) continue;
        if (!octrees[i]) {
            // Built once, from the vertices of this moment.
            rw::Bounds box = mesh->bounds();
            // The box is widened to hold every vertex as well as the reported bounds, because a
            // vertex outside the root box would be lost as soon as the root node splits.
            if (!mesh->vertices().empty()) {
                glm::vec3 mn = mesh->vertices().front(), mx = mn;
                for (const glm::vec3& v : mesh->vertices()) {
                    mn = glm::min(mn, v);
                    mx = glm::max(mx, v);
                }
                box = rw::Bounds::FromMinMax(glm::min(mn, box.min()), glm::max(mx, box.max()));
            }
            octrees[i] = std::make_unique<ZEVO_Octree>(box);
            octrees[i]->root.meshFilter = holder;
            for (const glm::vec3& v : mesh->vertices()) octrees[i]->Insert(v);
        }
        // The contact is moved into the holder's local space, where the vertices are. The radius
        // is compared there too, so a scaled holder scales its reach.
        const glm::vec3 c = holder->transform().InverseTransformPoint(world);
        const glm::vec3 n = NearestVertexWithOctree(static_cast<int>(i), c, holder);
        const glm::vec3 nc = n - c;
        // A cheap way out: when even the nearest vertex in the tree is outside the radius, the
        // full pass over this mesh is skipped.
        if (glm::dot(nc, nc) > r2 || damagedMeshData[i].meshVerts.empty()) continue;
        const glm::vec3 dir = holder->transform().InverseTransformDirection(dirWorld);
        DentVertices(damagedMeshData[i].meshVerts, originalMeshData[i].meshVerts, c, dir, impulse, deformationRadius,
                     deformationMultiplier, maximumDamage);
    }
}

// An index without a tree is logged and answered with the origin, so callers should build the tree
// first, as DamageMesh does.
glm::vec3 ZEVO_Damage::NearestVertexWithOctree(int index, const glm::vec3& point, rw::MeshFilter* holder) {
    if (index >= 0 && index < static_cast<int>(octrees.size()) && octrees[static_cast<size_t>(index)])
        return octrees[static_cast<size_t>(index)]->FindNearestVertex(point, holder);
    rw::Log::Warning("Invalid Octree or mesh index.");
    return glm::vec3(0.0f);
}

void ZEVO_Damage::DamageWheel(float impulse) {
    ZEVO_CarController* root = CarController();
    if (!root || !initialized) return;
    // The copies are still empty if there was no root when Initialize ran; they are taken at the
    // first hit instead.
    if (originalWheelData.empty()) CheckWheelData();
    const glm::vec3 contact = contactPoint.point;
    // Taken in world space from the vehicle's position to the contact; subtracting it below pushes
    // the wheel towards the vehicle.
    const glm::vec3 dir = SafeNormalize(contact - root->transform().position());
    const float r2 = wheelDamageRadius * wheelDamageRadius;
    for (const auto& ref : wheels) {
        ZEVO_WheelCollider* wheel = ref.Get();
        if (!wheel || !wheel->object().activeSelf()) continue;
        // Paired with the copies by the wheel's identity among the car's wheels.
        const int idx = WheelIndex(wheel);
        if (idx < 0 || static_cast<size_t>(idx) >= damagedWheelData.size()) continue;
        const size_t i = static_cast<size_t>(idx);
        rw::WheelCollider* physics = wheel->WheelCollider();
        if (!physics) continue;
        // Distance is measured to the nearest point of the wheel's bounds, so a hit on the tyre's
        // edge counts as a touch even though the hub is further away.
        const glm::vec3 q = ClosestOnBox(physics->bounds(), contact);
        const float d2 = glm::dot(q - contact, q - contact);
        if (!(d2 < r2)) continue;
        // The stored position is local to the wheel's own parent.
        rw::Transform* frame = wheel->transform().parent();
        // A wheel without a parent has its position read in the root's frame.
        if (!frame) frame = &root->transform();
        const glm::vec3 w = frame->TransformPoint(damagedWheelData[i].wheelPosition);
        // An impulse of 3 with multiplier 1 and weight 1 shifts the wheel by 3 / 30 = 0.1 in world
        // units. The position goes from local to world for the shift and back to local for
        // storage.
        const float amount = wheelDamageMultiplier * impulse / 30.0f * Weight(d2, wheelDamageRadius);
        const glm::vec3 n = frame->InverseTransformPoint(w - dir * amount);
        const glm::vec3 moved = n - originalWheelData[i].wheelPosition;
        // Here the limit decides about detachment and does not clamp the position, unlike for
        // vertices. Both positions are local to the wheel's parent, so the difference is the total
        // shift over all hits so far.
        if (maximumDamage > 0.0f && glm::dot(moved, moved) > maximumDamage * maximumDamage && wheelDetachment &&
            wheel->object().activeSelf())
            DetachWheel(wheel);
        // Stored even when the wheel has just been detached. The transform itself moves in
        // ApplyWheels.
        damagedWheelData[i].wheelPosition = n;
    }
}

void ZEVO_Damage::DetachWheel(ZEVO_WheelCollider* wheelCollider) {
    // A wheel whose component is disabled is left alone, which keeps it from being detached
    // through this path.
    if (!CarController() || !initialized || !wheelCollider || !wheelCollider->enabled()) return;
    wheelCollider->DetachWheel();
}

void ZEVO_Damage::DamagePart(float impulse) {
    if (!CarController() || !initialized || parts.empty()) return;
    const glm::vec3 contact = contactPoint.point;
    const float r2 = partDamageRadius * partDamageRadius;
    for (const auto& ref : parts) {
        ZEVO_DetachablePart* part = ref.Get();
        if (!part || !part->object().activeSelf()) continue;
        // Only the first collider is used to judge the distance to a part.
        rw::Collider* first = part->partColliders.empty() ? nullptr : part->partColliders.front().Get();
        if (first) {
            const glm::vec3 q = ClosestOnBox(first->bounds(), contact);
            const float d2 = glm::dot(q - contact, q - contact);
            // With a collider the hit is scaled by the multiplier and weighted by distance, from
            // full strength at the contact to half at the radius.
            if (d2 <= r2) part->OnCollision(partDamageMultiplier * impulse * Weight(d2, partDamageRadius));
        } else {
            const glm::vec3 off = contact - part->transform().position();
            // Without a collider the part's own position is the only reference, and the plain
            // impulse is passed on, with neither multiplier nor weight.
            if (glm::dot(off, off) < r2) part->OnCollision(impulse);
        }
    }
}

void ZEVO_Damage::DamageLight(float impulse) {
    if (!CarController() || !initialized || lights.empty()) return;
    const glm::vec3 contact = contactPoint.point;
    const float r2 = lightDamageRadius * lightDamageRadius;
    for (const auto& ref : lights) {
        ZEVO_Light* light = ref.Get();
        if (!light || !light->object().activeSelf()) continue;
        const glm::vec3 off = contact - light->transform().position();
        // A light is treated as a point at its own position, so its size plays no part in the
        // reach test.
        const float d2 = glm::dot(off, off);
        if (d2 < r2) light->OnCollision(lightDamageMultiplier * impulse * Weight(d2, lightDamageRadius));
    }
}

// ---------------------------------------------------------------------------
// Per-frame application

void ZEVO_Damage::OnFrame() {
    if (ZEVO_SceneManager::multithreadingSupported) {
        // Repair is looked at before damage. In the direct path this means that when both are
        // pending, the copies are back at the originals by the time they are applied.
        if (!repaired && repairNow) CheckRepair();
        if (!deformed && deformingNow) CheckDamage();
    } else {
        if (!repaired && repairNow) CheckRepairRaw();
        if (!deformed && deformingNow) CheckDamageRaw();
    }
}

void ZEVO_Damage::WriteMesh(size_t i, std::vector<glm::vec3> verts) {
    rw::Mesh* mesh = i < meshFilters.size() ? MeshOf(meshFilters[i].Get()) : nullptr;
    // The vertex count must still match. This matters for worker results, since the mesh may have
    // been exchanged for another one while the task ran; such a result is dropped.
    if (!mesh || verts.size() != mesh->vertexCount()) return;
    mesh->SetVertices(std::move(verts));
    if (recalculateNormals) mesh->RecalculateNormals();
    if (recalculateBounds) mesh->RecalculateBounds();
}

void ZEVO_Damage::ApplyWheels() {
    ZEVO_CarController* root = CarController();
    if (!root) return;
    const auto& all = root->AllWheelColliders();
    // Only positions are carried over: collisions shift wheels but do not turn them. The index is
    // that of the root's wheel list, the order CheckWheelData used.
    for (size_t i = 0; i < all.size() && i < damagedWheelData.size(); ++i)
        if (ZEVO_WheelCollider* w = all[i].Get()) w->transform().SetLocalPosition(damagedWheelData[i].wheelPosition);
}

void ZEVO_Damage::CheckDamageRaw() {
    if (!CarController() || !initialized || deformed || !deformingNow) return;
    deformingNow = false;
    deformed = true;
    // A fresh number, higher than that of any earlier run, so a worker result from before this
    // call no longer passes the generation test.
    const uint64_t generation = ++damageGeneration_;
    appliedGeneration_.resize(meshFilters.size(), 0);
    for (size_t i = 0; i < meshFilters.size() && i < damagedMeshData.size(); ++i) {
        rw::Mesh* mesh = MeshOf(meshFilters[i].Get());
        if (!mesh) continue;
        std::vector<glm::vec3> verts = mesh->vertices();
        const auto& target = damagedMeshData[i].meshVerts;
        // Copies the common length only, so a mesh with more vertices than its stored copy keeps
        // the surplus where it is.
        for (size_t k = 0; k < verts.size() && k < target.size(); ++k) verts[k] = target[k];  // all the way, exactly
        appliedGeneration_[i] = generation;
        WriteMesh(i, std::move(verts));
    }
    ApplyWheels();
    deformingNow = false;
    deformed = true;
}

void ZEVO_Damage::CheckDamage() {
    if (!CarController() || !initialized || deformed || !deformingNow) return;
    // The flags are switched before the chain starts, not after it ends. A collision during the
    // run can then set them again, and the next frame starts a newer run with the added damage.
    deformingNow = false;
    deformed = true;
    appliedGeneration_.resize(meshFilters.size(), 0);
    RunDamageStep(0, ++damageGeneration_, Source().Token());
}

// Handles one mesh per call: a worker builds the vertex array, the main thread writes it, and the
// continuation calls this again for the next index. At most one mesh per run is in work at a time,
// and the wheels follow after the last one.
void ZEVO_Damage::RunDamageStep(size_t k, uint64_t generation, rw::CancellationToken token) {
    while (k < meshFilters.size() && (k >= damagedMeshData.size() || !MeshOf(meshFilters[k].Get()))) ++k;
    // Reached when no usable mesh is left, which is also the case at once for a vehicle without
    // meshes, so its wheels still move.
    if (k >= meshFilters.size() || k >= damagedMeshData.size()) {
        ApplyWheels();
        return;
    }
    // The worker gets snapshots: a collision meanwhile changes the copy, not what the task reads.
    std::vector<glm::vec3> verts = MeshOf(meshFilters[k].Get())->vertices();
    std::vector<glm::vec3> target = damagedMeshData[k].meshVerts;
    auto task = rw::ThreadPool::Shared().Run(
        [verts = std::move(verts), target = std::move(target), token]() mutable {
            for (size_t i = 0; i < verts.size() && i < target.size(); ++i) {
                // Leaves a half-filled array behind, which does no harm because the continuation
                // checks the same token and discards it.
                if (token.IsCancelled()) break;
                verts[i] = target[i];
            }
            return verts;
        },
        token);
    // The component may be destroyed while the worker runs, so the continuation holds a Ref and
    // asks it again instead of using this.
    rw::Ref<ZEVO_Damage> self(this);
    task->ContinueOnMain([self, k, generation, token](rw::Task<std::vector<glm::vec3>>& done) {
        ZEVO_Damage* d = self.Get();
        // Leaving here ends the whole chain: the remaining meshes and the wheels are not touched
        // by this run.
        if (!d || token.IsCancelled() || done.IsCancelled() || done.Failed()) return;
        const std::vector<glm::vec3>* result = done.TryResult();
        // Latest shape wins: a newer application or repair of this mesh is never overwritten.
        if (result && k < d->appliedGeneration_.size() && generation >= d->appliedGeneration_[k]) {
            // The stamp is what later arrivals are measured against: once generation 5 has been
            // written, a result of generation 4 is passed over.
            d->appliedGeneration_[k] = generation;
            d->WriteMesh(k, *result);
        }
        // The chain goes on even when this mesh was passed over, since each mesh is judged by its
        // own stamp and the wheels still have to be set at the end.
        d->RunDamageStep(k + 1, generation, token);
    });
}

// ---------------------------------------------------------------------------
// Repair

void ZEVO_Damage::CheckRepairRaw() {
    if (!CarController() || !initialized || repaired || !repairNow) return;
    repairNow = false;
    repaired = true;
    // Outranks damage runs that are still under way, so their results cannot bring the dents back
    // after the repair.
    const uint64_t generation = ++damageGeneration_;
    appliedGeneration_.resize(meshFilters.size(), 0);
    const float tol2 = minimumVertDistanceForDamagedMesh * minimumVertDistanceForDamagedMesh;
    for (size_t i = 0; i < meshFilters.size() && i < originalMeshData.size() && i < damagedMeshData.size(); ++i) {
        rw::Mesh* mesh = MeshOf(meshFilters[i].Get());
        if (!mesh) continue;
        std::vector<glm::vec3> verts = mesh->vertices();
        const auto& orig = originalMeshData[i].meshVerts;
        for (size_t k = 0; k < verts.size() && k < orig.size(); ++k) {
            verts[k] = orig[k];
            const glm::vec3 off = verts[k] - orig[k];
            if (glm::dot(off, off) >= tol2) repaired = false;
        }
        // The damaged copy has to be reset together with the mesh; otherwise the next hit would
        // add to the old dents and show them all again.
        damagedMeshData[i].meshVerts = verts;
        appliedGeneration_[i] = generation;
        WriteMesh(i, std::move(verts));
    }
    FinishRepair();
}

// Second half of a repair, shared by the direct and the threaded path: wheels, parts and lights
// are restored on the main thread once the meshes are done.
void ZEVO_Damage::FinishRepair() {
    ZEVO_CarController* root = CarController();
    if (!root) return;
    const float tol2 = minimumVertDistanceForDamagedMesh * minimumVertDistanceForDamagedMesh;
    const auto& all = root->AllWheelColliders();
    for (size_t i = 0; i < all.size() && i < originalWheelData.size() && i < damagedWheelData.size(); ++i) {
        ZEVO_WheelCollider* w = all[i].Get();
        if (!w) continue;
        glm::vec3 p = w->transform().localPosition();
        p = originalWheelData[i].wheelPosition;
        const glm::vec3 off = originalWheelData[i].wheelPosition - p;
        if (glm::dot(off, off) >= tol2) repaired = false;
        // The next hit shifts the wheel from this stored position, so it has to return to the
        // original along with the transform.
        damagedWheelData[i].wheelPosition = p;
        w->transform().SetLocalPosition(p);
        // The wheel takes back its stored rotation (identity for identity-authored wheels).
        w->transform().SetLocalRotation(originalWheelData[i].wheelRotation);
        w->OnRepair();
        w->Inflate();
    }
    for (const auto& ref : parts)
        if (ZEVO_DetachablePart* part = ref.Get()) part->OnRepair();
    // Goes through the lights module's own list, not the list this component collected, and skips
    // the step when the vehicle has no such module.
    if (ZEVO_Lights* lightsModule = root->Lights())
        for (const auto& ref : lightsModule->lights)
            if (ZEVO_Light* light = ref.Get()) light->OnRepair();
    if (repaired) repairNow = false;
}

void ZEVO_Damage::CheckRepair() {
    if (!CarController() || !initialized || repaired || !repairNow) return;
    repairNow = false;
    repaired = true;
    appliedGeneration_.resize(meshFilters.size(), 0);
    // Raised before the first task starts, so damage runs begun earlier lose against the stamps
    // this repair leaves behind.
    ++damageGeneration_;
    RunRepairStep(0, Source().Token());
}

// Same chain as RunDamageStep, with the originals as the target. The worker gets copies of both
// arrays and touches nothing of the component.
void ZEVO_Damage::RunRepairStep(size_t k, rw::CancellationToken token) {
    // The shortest of the three arrays sets the end, so a list that grew after the copies were
    // taken is not read past them.
    const size_t n = std::min({meshFilters.size(), originalMeshData.size(), damagedMeshData.size()});
    while (k < n && !MeshOf(meshFilters[k].Get())) ++k;
    if (k >= n) {
        FinishRepair();
        return;
    }
    struct Result {
        std::vector<glm::vec3> verts;
        bool far = false;  // some vertex stayed away from its original
    };
    const float tol2 = minimumVertDistanceForDamagedMesh * minimumVertDistanceForDamagedMesh;
    // The task hands back its verdict with the array; only the main thread writes repaired.
    auto task = rw::ThreadPool::Shared().Run(
        [verts = MeshOf(meshFilters[k].Get())->vertices(), orig = originalMeshData[k].meshVerts, tol2]() mutable {
            Result r;
            for (size_t i = 0; i < verts.size() && i < orig.size(); ++i) {
                verts[i] = orig[i];
                const glm::vec3 off = verts[i] - orig[i];
                if (glm::dot(off, off) >= tol2) r.far = true;
            }
            r.verts = std::move(verts);
            return r;
        },
        token);
    // Read when this mesh's task starts and not when the repair began, so the number may differ
    // from mesh to mesh if a damage run starts in between.
    const uint64_t generation = damageGeneration_;
    rw::Ref<ZEVO_Damage> self(this);
    task->ContinueOnMain([self, k, token, generation](rw::Task<Result>& done) {
        ZEVO_Damage* d = self.Get();
        if (!d || token.IsCancelled() || done.IsCancelled() || done.Failed()) return;
        if (const Result* r = done.TryResult()) {
            if (r->far) d->repaired = false;
            if (k < d->damagedMeshData.size()) d->damagedMeshData[k].meshVerts = r->verts;
            // The std::max keeps the stamp from going down, so the order between runs stays
            // intact.
            if (k < d->appliedGeneration_.size())
                d->appliedGeneration_[k] = std::max(d->appliedGeneration_[k], generation);
            d->WriteMesh(k, r->verts);
        }
        d->RunRepairStep(k + 1, token);
    });
}

// ---------------------------------------------------------------------------
// Nearest vertex by a full scan

glm::vec3 ZEVO_Damage::NearestVertexRaw(rw::Transform* trans, rw::MeshFilter* holder, const glm::vec3& point) {
    rw::Mesh* mesh = holder ? holder->drawnMesh() : nullptr;
    if (!trans || !mesh) return glm::vec3(0.0f);
    const glm::vec3 p = trans->InverseTransformPoint(point);
    glm::vec3 best(0.0f);
    float bestD2 = INFINITY;
    for (const glm::vec3& v : mesh->vertices()) {
        const float d2 = glm::dot(v - p, v - p);
        // The strict comparison means that the first of several equally near vertices wins.
        if (d2 < bestD2) {
            bestD2 = d2;
            best = v;
        }
    }
    return best;
}

std::shared_ptr<rw::Task<glm::vec3>> ZEVO_Damage::NearestVertex(rw::Transform* trans, rw::MeshFilter* holder,
                                                                const glm::vec3& point) {
    rw::Mesh* mesh = holder ? holder->drawnMesh() : nullptr;
    const glm::vec3 p = trans ? trans->InverseTransformPoint(point) : glm::vec3(0.0f);
    // The vertices are copied on the main thread, so the worker never reads the mesh. Without a
    // transform or mesh the list is empty, and the task still completes, with the origin as its
    // result.
    std::vector<glm::vec3> verts = (trans && mesh) ? mesh->vertices() : std::vector<glm::vec3>{};
    return rw::ThreadPool::Shared().Run(
        [verts = std::move(verts), p] {
            glm::vec3 best(0.0f);
            float bestD2 = INFINITY;
            for (const glm::vec3& v : verts) {
                const float d2 = glm::dot(v - p, v - p);
                if (d2 < bestD2) {
                    bestD2 = d2;
                    best = v;
                }
            }
            return best;
        },
        Source().Token());
}

// ---------------------------------------------------------------------------
// Lifecycle

void ZEVO_Damage::Reload() {
    // Clears pending requests and the running chain only. Meshes, wheel positions and the stored
    // copies stay as they are, so existing dents survive a reload.
    repairNow = false;
    repaired = true;
    deformingNow = false;
    deformed = false;
    if (cancellationTokenSource) {
        cancellationTokenSource->Cancel();
        // Dropping the cancelled source makes Source() create a new one for the next run; keeping
        // it would cancel that run from the start.
        cancellationTokenSource.reset();
    }
    contactPoint = rw::ContactPoint{};
}

void ZEVO_Damage::OnDestroyed() { Source().Cancel(); }

void ZEVO_Damage::Save() {
    ZEVO_CarController* root = CarController();
    // Before Initialize the copies are empty, and saving them would replace a good record with an
    // empty one.
    if (!root || !initialized) return;
    if (ZEVO_SceneManager::multithreadingSupported) ZEVO_DamageData::SaveDamage(root, saveName);
    else ZEVO_DamageData::SaveDamageRaw(root, saveName);
}

void ZEVO_Damage::Load() {
    ZEVO_CarController* root = CarController();
    if (!root || !initialized) return;
    if (ZEVO_SceneManager::multithreadingSupported) ZEVO_DamageData::LoadDamage(root, saveName);
    else ZEVO_DamageData::LoadDamageRaw(root, saveName);
}

// The suffix must match the one used when saving and loading, or the record stays in place.
void ZEVO_Damage::Delete() { rw::Prefs::DeleteKey(saveName + "_DamageData"); }

// ---------------------------------------------------------------------------
// Stored damage state

void ZEVO_Damage::DamageData::Initialize(ZEVO_Damage& damageComponent) {
    originalMeshData = damageComponent.originalMeshData;
    damagedMeshData = damageComponent.damagedMeshData;
    originalWheelData = damageComponent.originalWheelData;
    damagedWheelData = damageComponent.damagedWheelData;
    // One entry per light in the module's list; a null light is recorded as not broken, which
    // keeps the indices aligned.
    lightData.assign(damageComponent.lights.size(), false);
    for (size_t i = 0; i < damageComponent.lights.size(); ++i)
        if (ZEVO_Light* l = damageComponent.lights[i].Get()) lightData[i] = l->broken;
}

namespace {

Json Vec(const glm::vec3& v) { return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

// Gives one object per mesh with its vertices under meshVerts. A mesh without vertices still gets
// its entry, since loading compares the number of meshes.
Json Meshes(const std::vector<ZEVO_Damage::OriginalMeshVerts>& meshes) {
    Json out = Json::array();
    for (const auto& m : meshes) {
        Json verts = Json::array();
        for (const glm::vec3& v : m.meshVerts) verts.push_back(Vec(v));
        out.push_back(Json{{"meshVerts", std::move(verts)}});
    }
    return out;
}

Json Wheels(const std::vector<ZEVO_Damage::OriginalWheelPos>& wheels) {
    Json out = Json::array();
    for (const auto& w : wheels)
        out.push_back(Json{{"wheelPosition", Vec(w.wheelPosition)},
                           {"wheelRotation",
                            {{"x", w.wheelRotation.x},
                             {"y", w.wheelRotation.y},
                             {"z", w.wheelRotation.z},
                             {"w", w.wheelRotation.w}}}});
    return out;
}

// Accepts numbers that are finite both as read and after narrowing. A value like 1e300 is finite
// as a double but not as a float, so it is refused before it can reach a vertex.
bool Number(const Json& obj, const char* key, float& out) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) return false;
    const double d = it->get<double>();
    out = static_cast<float>(d);
    return std::isfinite(d) && std::isfinite(out);
}

bool ReadVec(const Json& j, glm::vec3& v) {
    return j.is_object() && Number(j, "x", v.x) && Number(j, "y", v.y) && Number(j, "z", v.z);
}

// One malformed entry fails the whole list. What has been read so far stays in out, so the caller
// must discard it, as FromJson does by returning nothing.
bool ReadMeshes(const Json& j, std::vector<ZEVO_Damage::OriginalMeshVerts>& out) {
    if (!j.is_array()) return false;
    for (const Json& m : j) {
        if (!m.is_object()) return false;
        auto it = m.find("meshVerts");
        if (it == m.end() || !it->is_array()) return false;
        ZEVO_Damage::OriginalMeshVerts mesh;
        mesh.meshVerts.reserve(it->size());
        for (const Json& v : *it) {
            glm::vec3 p;
            if (!ReadVec(v, p)) return false;
            mesh.meshVerts.push_back(p);
        }
        out.push_back(std::move(mesh));
    }
    return true;
}

bool ReadWheels(const Json& j, std::vector<ZEVO_Damage::OriginalWheelPos>& out) {
    if (!j.is_array()) return false;
    for (const Json& w : j) {
        if (!w.is_object()) return false;
        ZEVO_Damage::OriginalWheelPos pose;
        auto pos = w.find("wheelPosition");
        auto rot = w.find("wheelRotation");
        // Both position and rotation are required; a wheel entry with only one of them makes the
        // record invalid.
        if (pos == w.end() || rot == w.end() || !ReadVec(*pos, pose.wheelPosition) || !rot->is_object()) return false;
        if (!Number(*rot, "x", pose.wheelRotation.x) || !Number(*rot, "y", pose.wheelRotation.y) ||
            !Number(*rot, "z", pose.wheelRotation.z) || !Number(*rot, "w", pose.wheelRotation.w))
            return false;
        out.push_back(pose);
    }
    return true;
}

}  // namespace

std::string ZEVO_Damage::DamageData::ToJson() const {
    // The parts are first gathered in a JSON object and then written out one by one, because the
    // order of the text comes from the key list below and not from the object.
    Json j = Json::object();
    j["originalMeshData"] = Meshes(originalMeshData);
    j["damagedMeshData"] = Meshes(damagedMeshData);
    j["originalWheelData"] = Wheels(originalWheelData);
    j["damagedWheelData"] = Wheels(damagedWheelData);
    Json l = Json::array();
    for (bool b : lightData) l.push_back(b);
    j["lightData"] = std::move(l);
    // Members keep the record's order.
    std::string out = "{";
    const char* keys[] = {"originalMeshData", "damagedMeshData", "originalWheelData", "damagedWheelData", "lightData"};
    // The count must match the key list: a member added there needs this bound raised too.
    for (size_t i = 0; i < 5; ++i) {
        if (i) out += ",";
        out += "\"";
        out += keys[i];
        out += "\":";
        out += rw::DumpJson(j[keys[i]]);
    }
    return out + "}";
}

// All or nothing: the five members must be present and well formed, otherwise the result is empty
// and why, if given, names the first problem. Additional members are ignored. Whether the record
// suits a vehicle is checked separately by Fits.
std::optional<ZEVO_Damage::DamageData> ZEVO_Damage::DamageData::FromJson(const std::string& text, std::string* why) {
    auto fail = [&](const char* reason) -> std::optional<DamageData> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (text.empty()) return fail("no stored text");
    std::string error;
    std::optional<Json> parsed = rw::ParseJson(text, &error);
    if (!parsed || !parsed->is_object()) return fail("not a JSON object");
    const Json& j = *parsed;
    DamageData d;
    // Returns a pointer into the parsed text's object, or null for a missing key, so all five can
    // be looked up before any is read.
    auto member = [&](const char* key) -> const Json* {
        auto it = j.find(key);
        return it == j.end() ? nullptr : &*it;
    };
    const Json* om = member("originalMeshData");
    const Json* dm = member("damagedMeshData");
    const Json* ow = member("originalWheelData");
    const Json* dw = member("damagedWheelData");
    const Json* ld = member("lightData");
    if (!om || !dm || !ow || !dw || !ld) return fail("a member is missing");
    if (!ReadMeshes(*om, d.originalMeshData) || !ReadMeshes(*dm, d.damagedMeshData)) return fail("bad mesh data");
    if (!ReadWheels(*ow, d.originalWheelData) || !ReadWheels(*dw, d.damagedWheelData)) return fail("bad wheel data");
    if (!ld->is_array()) return fail("bad light data");
    for (const Json& b : *ld) {
        if (!b.is_boolean()) return fail("bad light data");
        d.lightData.push_back(b.get<bool>());
    }
    return d;
}

namespace {

std::string VehicleName(ZEVO_CarController* car) { return car ? car->object().name() : std::string(); }

// The shape the stored record must have to fit this vehicle now.
struct Shape {
    std::vector<size_t> vertexCounts;  // per mesh
    size_t wheelCount = 0;
};

// Built from the undamaged copies. It is a small value of its own, so a worker can check a record
// against it without reading the module.
Shape ShapeOf(const ZEVO_Damage& d) {
    Shape s;
    for (const auto& m : d.originalMeshData) s.vertexCounts.push_back(m.meshVerts.size());
    s.wheelCount = d.originalWheelData.size();
    return s;
}

// Checks a parsed record against the vehicle; on a misfit says why.
bool Fits(const ZEVO_Damage::DamageData& r, const Shape& s, std::string& why) {
    // Counts must agree exactly, since meshes, vertices and wheels are matched purely by index: a
    // vehicle with 3 meshes refuses a record with 2. The number of lights is not compared, because
    // Adopt stops at the shorter list.
    if (r.originalMeshData.size() != s.vertexCounts.size() || r.damagedMeshData.size() != s.vertexCounts.size()) {
        why = "mesh count does not match";
        return false;
    }
    for (size_t i = 0; i < s.vertexCounts.size(); ++i)
        if (r.originalMeshData[i].meshVerts.size() != s.vertexCounts[i] ||
            r.damagedMeshData[i].meshVerts.size() != s.vertexCounts[i]) {
            why = "vertex count does not match";
            return false;
        }
    if (r.originalWheelData.size() != s.wheelCount || r.damagedWheelData.size() != s.wheelCount) {
        why = "wheel count does not match";
        return false;
    }
    return true;
}

// Parses and checks the stored text; nullopt after logging when it does not fit.
std::optional<ZEVO_Damage::DamageData> ParseFitting(const std::string& text, const Shape& shape, std::string& why) {
    // The reason comes from whichever check failed first, reading the text or fitting the shape.
    std::optional<ZEVO_Damage::DamageData> r = ZEVO_Damage::DamageData::FromJson(text, &why);
    if (r && !Fits(*r, shape, why)) r.reset();
    return r;
}

void RejectLoad(ZEVO_CarController* car, const std::string& why, bool hadText) {
    // The error is logged in both cases. The warning follows only when there was a record and it
    // was refused, which tells a vehicle that was never saved from one that has changed since.
    rw::Log::Error("Damage data couldn't found on the vehicle named: " + VehicleName(car) + "!");
    if (hadText) rw::Log::Warning("Stored damage data ignored (" + why + "); the vehicle keeps its state.");
}

// Steps 3 to 6 of a load: the checked record replaces the module's copies.
void Adopt(ZEVO_Damage& d, ZEVO_Damage::DamageData&& r) {
    if (!d.damageData) d.damageData = std::make_unique<ZEVO_Damage::DamageData>();
    // The originals are replaced as well as the damaged copies, so a later repair returns to the
    // shape stored in the record.
    d.originalMeshData = std::move(r.originalMeshData);
    d.originalWheelData = std::move(r.originalWheelData);
    d.damagedMeshData = std::move(r.damagedMeshData);
    d.damagedWheelData = std::move(r.damagedWheelData);
    if (!d.lights.empty())
        for (size_t i = 0; i < r.lightData.size() && i < d.lights.size(); ++i)
            if (ZEVO_Light* l = d.lights[i].Get()) l->broken = r.lightData[i];
    // Poses as a fresh hit. CheckDamage and CheckDamageRaw return at once unless deformingNow is
    // set and deformed is clear, so this must come before either is called.
    d.repairNow = false;
    d.repaired = false;
    d.deformingNow = true;
    d.deformed = false;
}

}  // namespace

void ZEVO_DamageData::SaveDamageRaw(ZEVO_CarController* carController, const std::string& saveName) {
    ZEVO_Damage* d = carController ? carController->Damage() : nullptr;
    if (!d) {
        rw::Log::Error("Damage component couldn't found on the vehicle named: " + VehicleName(carController) + "!");
        return;
    }
    if (!d->damageData) d->damageData = std::make_unique<ZEVO_Damage::DamageData>();
    // Refilled at every save, so the record shows the damage at this moment even if an earlier one
    // is still held.
    d->damageData->Initialize(*d);
    rw::Prefs::SetString(saveName + "_DamageData", d->damageData->ToJson());
    rw::Log::Info("Damage Saved For " + d->transform().root()->object().name());
}

void ZEVO_DamageData::LoadDamageRaw(ZEVO_CarController* carController, const std::string& saveName) {
    ZEVO_Damage* d = carController ? carController->Damage() : nullptr;
    if (!d) {
        rw::Log::Error("Damage component couldn't found on the vehicle named: " + VehicleName(carController) + "!");
        return;
    }
    const std::string text = rw::Prefs::GetString(saveName + "_DamageData");
    std::string why;
    // A missing or empty text fails here like a malformed one, and nothing in the module has
    // changed up to this point.
    std::optional<ZEVO_Damage::DamageData> r = ParseFitting(text, ShapeOf(*d), why);
    if (!r) {
        RejectLoad(carController, why, !text.empty());
        return;
    }
    Adopt(*d, std::move(*r));
    d->CheckDamageRaw();
    rw::Log::Info("Damage data loaded on vehicle named: " + VehicleName(carController));
}

void ZEVO_DamageData::SaveDamage(ZEVO_CarController* carController, const std::string& saveName) {
    ZEVO_Damage* d = carController ? carController->Damage() : nullptr;
    if (!d) {
        rw::Log::Error("Damage component couldn't found on the vehicle named: " + VehicleName(carController) + "!");
        return;
    }
    // A source of its own, apart from the module's, so a Reload during the save does not cancel
    // it.
    auto source = std::make_shared<rw::CancellationSource>();
    // The record is filled on the main thread from the module's arrays (a snapshot the
    // collisions cannot change); the worker writes its text.
    if (!d->damageData) d->damageData = std::make_unique<ZEVO_Damage::DamageData>();
    d->damageData->Initialize(*d);
    // The worker gets its own copy of the record, so a second save that refills damageData does
    // not change the text being written.
    auto task = rw::ThreadPool::Shared().Run([record = *d->damageData] { return record.ToJson(); }, source->Token());
    rw::Ref<ZEVO_Damage> self(d);
    task->ContinueOnMain([self, source, saveName](rw::Task<std::string>& done) {
        ZEVO_Damage* m = self.Get();
        if (!m || source->IsCancelled() || done.IsCancelled() || done.Failed()) return;
        // The preference is written on the main thread, and only for a finished text, so a failed
        // task leaves the earlier record in place.
        if (const std::string* text = done.TryResult()) {
            rw::Prefs::SetString(saveName + "_DamageData", *text);
            rw::Log::Info("Damage Saved For " + m->transform().root()->object().name());
        }
    });
}

void ZEVO_DamageData::LoadDamage(ZEVO_CarController* carController, const std::string& saveName) {
    ZEVO_Damage* d = carController ? carController->Damage() : nullptr;
    if (!d) {
        rw::Log::Error("Damage component couldn't found on the vehicle named: " + VehicleName(carController) + "!");
        return;
    }
    const std::string text = rw::Prefs::GetString(saveName + "_DamageData");
    // Answered at once, without starting a task, when nothing is stored.
    if (text.empty()) {
        RejectLoad(carController, "no stored text", false);
        return;
    }
    auto source = std::make_shared<rw::CancellationSource>();
    struct Parsed {
        std::optional<ZEVO_Damage::DamageData> record;
        std::string why;
    };
    // The worker parses into a new record; the module changes only on the main thread.
    auto task = rw::ThreadPool::Shared().Run(
        [text, shape = ShapeOf(*d)] {
            Parsed p;
            p.record = ParseFitting(text, shape, p.why);
            return p;
        },
        source->Token());
    rw::Ref<ZEVO_Damage> self(d);
    rw::Ref<ZEVO_CarController> car(carController);
    task->ContinueOnMain([self, car, source](rw::Task<Parsed>& done) {
        ZEVO_Damage* m = self.Get();
        if (!m || source->IsCancelled() || done.IsCancelled() || done.Failed()) return;
        const Parsed* p = done.TryResult();
        // No record here means the text was there but was refused, hence the true for hadText.
        if (!p || !p->record) {
            RejectLoad(car.Get(), p ? p->why : "parse failed", true);
            return;
        }
        // The vehicle may have changed shape while the worker ran: check again.
        std::string why;
        if (!Fits(*p->record, ShapeOf(*m), why)) {
            RejectLoad(car.Get(), why, true);
            return;
        }
        // The task's result is read-only, so Adopt gets a copy that it can move from.
        Adopt(*m, ZEVO_Damage::DamageData(*p->record));
        // Loading goes through the normal damage path, so it gets a new generation and outranks
        // runs started before it.
        m->CheckDamage();
        rw::Log::Info("Damage data loaded on vehicle named: " + VehicleName(car.Get()));
    });
}
