// Bounds of an object's renderers.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Object.hpp"

namespace rw {
class MeshFilter;
}

class ZEVO_GetBounds {
public:
    // Centre of the union of the world bounds of every renderer on the object
    // and its active descendants (particle and trail renderers left out); the
    // object's own position when it has no such renderer.
    static glm::vec3 GetBoundsCenter(rw::Transform& transform);
    // Largest half-extent of that union with the object's rotation at identity
    // (restored afterwards); 0 without renderers.
    static float MaxBoundsExtent(rw::Transform& transform);
    // Centre and half-extents of that union in world space; false (and both
    // left as they were) without renderers.
    static bool GetWorldBounds(rw::Transform& transform, glm::vec3& center, glm::vec3& extents);
    // The mesh filter below the object whose mesh bounds are the largest by
    // squared size; none without meshes.
    static rw::MeshFilter* GetBiggestMesh(rw::Transform& transform);
};
