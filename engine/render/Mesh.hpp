// Meshes with readable and writable vertex streams, and procedural builders.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Assets.hpp"
#include "engine/render/Bounds.hpp"

namespace rw {

// Parameters of a procedural mesh as scenes author them:
//   {"shape": "box" | "roundedBox" | "cylinder" | "cone" | "plane" | "grid" | "roadStrip",
//    "size": [x, y, z], "radius": r, "subdivisions": n, "segments": n,
//    "cells": [x, z], "points": [[x, y, z], ...], "width": w}
struct ProceduralMesh {
    std::string shape;              // empty: none
    glm::vec3 size{1.0f};           // metres (box, rounded box; plane and grid use x and z)
    float radius = 0.5f;            // metres (rounded box corners, cylinder, cone)
    float height = 1.0f;            // metres (cylinder, cone)
    int subdivisions = 16;          // per face edge (rounded box)
    int segments = 24;              // around the axis (cylinder, cone)
    glm::vec2 cells{10, 10};        // grid cells along x and z
    std::vector<glm::vec3> points;  // road strip centre line
    float width = 8.0f;             // metres (road strip)
    static void Reflect(TypeBuilder<ProceduralMesh>& t);
};

// Triangle mesh. Every stream is optional except vertices; streams other than
// vertices are either empty or have one entry per vertex. Sub-meshes are lists
// of triangle indices, one per material slot.
class Mesh : public Asset {
    RW_TYPE(Mesh, Asset)
public:
    Mesh() = default;
    ~Mesh() override;
    std::string name;

    // --- streams (reads) ---
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec4>& tangents() const { return tangents_; }
    const std::vector<glm::vec2>& uv() const { return uv_; }
    const std::vector<glm::vec4>& colors() const { return colors_; }
    size_t vertexCount() const { return vertices_.size(); }
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Triangle indices of one sub-mesh (empty for a bad index).
    const std::vector<uint32_t>& GetTriangles(int subMesh) const;
    // Every sub-mesh's indices concatenated.
    std::vector<uint32_t> triangles() const;

    // --- streams (writes); each marks the mesh changed for the renderer ---
    void SetVertices(std::vector<glm::vec3> v);
    void SetNormals(std::vector<glm::vec3> n);
    void SetTangents(std::vector<glm::vec4> t);
    void SetUVs(std::vector<glm::vec2> uv);
    void SetColors(std::vector<glm::vec4> c);
    // Replaces the indices of one sub-mesh (the count grows as needed). Indices
    // past the vertex count are rejected with an error and leave the mesh as it was.
    bool SetTriangles(std::vector<uint32_t> indices, int subMesh = 0);
    void SetSubMeshCount(int count);
    // Direct write access to the positions; call MarkChanged() after writing.
    std::vector<glm::vec3>& EditVertices() {
        ++version_;
        return vertices_;
    }
    void MarkChanged() { ++version_; }
    // Removes every stream and sub-mesh.
    void Clear();

    // --- derived data ---
    // Smooth per-vertex normals from the triangles (area weighted).
    void RecalculateNormals();
    // Local bounds from the current vertex positions.
    void RecalculateBounds();
    // Bounds as of the last recompute (or builder).
    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }

    // Hint: the vertices change often (stream the buffers).
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }
    // Vertex data is kept on the CPU (always true here; kept for authored checks).
    bool isReadable() const { return readable_; }
    void SetReadable(bool r) { readable_ = r; }

    // Deep copy (streams, sub-meshes, bounds, flags); the name gets " (Instance)".
    std::shared_ptr<Mesh> Clone() const;
    // Increments on every write (the renderer re-uploads when it changes).
    uint64_t version() const { return version_; }

    // Asset file: {"type": "Mesh", "procedural": {...}} or raw streams
    // {"vertices": [[x,y,z]...], "normals", "uv", "colors", "triangles": [i...] or [[i...], [i...]]}.
    void Load(const Json& json, LoadContext& ctx) override;

    // Backend data (GL buffers); owned by the renderer.
    struct Gpu;
    mutable std::unique_ptr<Gpu, void (*)(Gpu*)> gpu{nullptr, nullptr};

private:
    std::vector<glm::vec3> vertices_, normals_;
    std::vector<glm::vec4> tangents_, colors_;
    std::vector<glm::vec2> uv_;
    std::vector<std::vector<uint32_t>> subMeshes_;
    Bounds bounds_;
    bool dynamic_ = false;
    bool readable_ = true;
    uint64_t version_ = 1;
};

// Procedural meshes for content. Every builder returns normals, UVs and bounds.
// Counts outside the builders' ranges are clamped into them with a warning.
struct MeshBuilder {
    static constexpr int kMaxSubdivisions = 64;  // rounded box: 6 x 65² vertices
    static constexpr int kMinSegments = 3, kMaxSegments = 256;
    static constexpr int kMaxCells = 256;  // grid cells along each axis
    // Box centred on the origin.
    static std::shared_ptr<Mesh> Box(const glm::vec3& size);
    // Box with rounded edges: each face is a (subdivisions+1)² grid, so 16 gives
    // 1734 vertices and 32 gives 6534 (car bodies).
    static std::shared_ptr<Mesh> RoundedBox(const glm::vec3& size, float radius, int subdivisions);
    // Capped cylinder along +Y centred on the origin (wheels: rotate it 90° about Z).
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
    // Cone along +Y: base at -height/2, apex at +height/2.
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 24);
    // Flat quad in the XZ plane facing +Y.
    static std::shared_ptr<Mesh> Plane(const glm::vec2& size);
    // XZ grid of cells facing +Y.
    static std::shared_ptr<Mesh> Grid(const glm::vec2& size, glm::ivec2 cells);
    // A flat ribbon of the given width along the centre line (facing +Y), UV v in metres.
    static std::shared_ptr<Mesh> RoadStrip(const std::vector<glm::vec3>& points, float width);
    // Build from authored parameters; none (with an error in ctx) for an unknown shape.
    static std::shared_ptr<Mesh> FromProcedural(const ProceduralMesh& p, LoadContext* ctx = nullptr);
};

}  // namespace rw
