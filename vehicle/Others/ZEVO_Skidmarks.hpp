// One ground's tyre marks: a ring of the latest sections that sliding wheels
// lay, drawn as quads between each section and its predecessor in one mesh.
// The mesh is rebuilt after each frame in which sections were added, on a
// worker task when the scene allows worker threads, on the main thread
// otherwise (DrawRaw).
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Tasks.hpp"
#include "vehicle/Base/ZEVO_GenericComponent.hpp"

namespace rw {
class Mesh;
class MeshFilter;
}  // namespace rw

class ZEVO_Skidmarks : public ZEVO_GenericComponent {
    RW_TYPE(ZEVO_Skidmarks, ZEVO_GenericComponent)
public:
    // One section of a strip (every vector starts at zero).
    class MarkSection {
    public:
        glm::vec3 pos{0.0f};      // centre, already lifted by groundOffset, m
        glm::vec3 normal{0.0f};   // ground normal
        glm::vec4 tangent{0.0f};  // (side direction, 1)
        glm::vec3 posl{0.0f};     // left edge point, m
        glm::vec3 posr{0.0f};     // right edge point, m
        float intensity = 0.0f;   // darkness 0..1 (vertex colour alpha)
        int lastIndex = -1;       // index of the previous section of the strip, -1 for a first section
    };

    // The vertex streams of a rebuilt mesh.
    struct MeshData {
        std::vector<glm::vec3> vertices, normals;
        std::vector<glm::vec4> tangents, colors;
        std::vector<glm::vec2> uvs;
        std::vector<uint32_t> triangles;
    };

    ZEVO_Skidmarks();
    ~ZEVO_Skidmarks() override;

    int maxMarks = 1024;         // ring size in sections
    float groundOffset = 0.02f;  // m each section is lifted along the ground normal
    float minDistance = 0.04f;   // m², least squared distance to the previous section
    int numMarks = 0;            // sections ever added (slot = numMarks mod maxMarks)
    std::vector<MarkSection> skidmarks;
    bool updated = false;       // sections were added since the last rebuild
    bool asyncDrawing = false;  // a worker rebuild is running
    std::unique_ptr<rw::CancellationSource> cancellationTokenSource;
    rw::Ref<rw::MeshFilter> meshFilter;
    rw::Mesh* mesh = nullptr;  // this object's own mesh instance

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

    // Adds a section after section lastIndex (-1 starts a strip); returns the
    // new section's index, lastIndex when it lies too close to it, -1 for bad input.
    int AddSkidMark(const glm::vec3& pos, const glm::vec3& normal, float intensity, float width, int lastIndex);
    // Removes every mark at the next rebuild.
    void Clean();
    // Rebuilds the mesh on the calling (main) thread.
    void DrawRaw();
    // Rebuilds the mesh on a worker task from a snapshot of the ring.
    void Draw();

    // The mesh streams for a ring of sections (steps 1 to 3 of a rebuild); pure.
    static MeshData Build(const std::vector<MarkSection>& ring, int numMarks, int maxMarks);

private:
    void Apply(MeshData& data);
};
