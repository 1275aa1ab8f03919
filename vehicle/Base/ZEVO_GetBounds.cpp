/*
 * Measures the space an object's renderers fill and finds its largest mesh. The three bounds
 * queries share RendererUnion(), which merges world boxes and reports an empty result when nothing
 * counts, so each query picks its own fallback.
 */
#include "vehicle/Base/ZEVO_GetBounds.hpp"

#include <algorithm>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Components.hpp"

namespace {

struct Box {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// The union of the world bounds of the renderers that count; none without any.
std::optional<Box> RendererUnion(rw::Transform& transform) {
    std::optional<Box> box;
    rw::SceneObject* root = &transform.object();
    root->Walk(
        [&box, root](rw::SceneObject& o) {
            // The starting object is exempt from the active test, so its own renderers still count
            // when it is switched off.
            if (&o != root && !o.activeInHierarchy()) return false;
            for (rw::Renderer* r : o.GetComponents<rw::Renderer>()) {
                if (r->kind() == rw::RendererKind::Particle || r->kind() == rw::RendererKind::Trail) continue;
                const rw::Bounds b = r->bounds();
                // The first renderer seeds the box; starting from a zero box would pull the world
                // origin into the union.
                if (!box) box = Box{b.min(), b.max()};
                else box = Box{glm::min(box->min, b.min()), glm::max(box->max, b.max())};
            }
            return true;
        },
        true);
    return box;
}

}  // namespace

glm::vec3 ZEVO_GetBounds::GetBoundsCenter(rw::Transform& transform) {
    const std::optional<Box> box = RendererUnion(transform);
    if (!box) return transform.position();
    return (box->min + box->max) * 0.5f;
}

float ZEVO_GetBounds::MaxBoundsExtent(rw::Transform& transform) {
    const glm::quat rotation = transform.rotation();
    // World boxes are axis-aligned and grow as the object turns: half-extents of 1 and 2 would
    // read about 2.12 each at 45 degrees. Measuring at identity makes the result independent of
    // heading.
    transform.SetRotation(glm::quat(1, 0, 0, 0));
    const std::optional<Box> box = RendererUnion(transform);
    transform.SetRotation(rotation);
    if (!box) return 0.0f;
    const glm::vec3 half = (box->max - box->min) * 0.5f;
    return std::max({half.x, half.y, half.z});
}

bool ZEVO_GetBounds::GetWorldBounds(rw::Transform& transform, glm::vec3& center, glm::vec3& extents) {
    const std::optional<Box> box = RendererUnion(transform);
    if (!box) return false;
    center = (box->min + box->max) * 0.5f;
    extents = (box->max - box->min) * 0.5f;
    return true;
}

rw::MeshFilter* ZEVO_GetBounds::GetBiggestMesh(rw::Transform& transform) {
    const glm::quat rotation = transform.rotation();
    transform.SetRotation(glm::quat(1, 0, 0, 0));
    rw::MeshFilter* biggest = nullptr;
    // Starting below zero lets a mesh with zero-size bounds be chosen. The strict comparison below
    // keeps the first of equally large meshes.
    float biggestSize = -1.0f;
    for (rw::MeshFilter* filter : transform.object().GetComponentsInChildren<rw::MeshFilter>(true)) {
        const rw::Mesh* mesh = filter->drawnMesh();
        if (!mesh) continue;
        const glm::vec3 size = mesh->bounds().size();
        const float squared = glm::dot(size, size);
        if (squared > biggestSize) {
            biggestSize = squared;
            biggest = filter;
        }
    }
    transform.SetRotation(rotation);
    return biggest;
}
