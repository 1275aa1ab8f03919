// Procedural mesh parameters and mesh assets: authored JSON through the field
// table and the builders, and the builders called with any numbers.
#include <cstring>

#include "engine/core/JsonText.hpp"
#include "engine/render/Mesh.hpp"
#include "fuzz/FuzzSupport.hpp"

namespace {
constexpr size_t kMostVertices = 257 * 257;  // the largest grid (a rounded box has at most 6 x 65²)

void Check(const std::shared_ptr<rw::Mesh>& m) {
    if (m && m->vertexCount() > kMostVertices) rwfuzz::Violated("a builder made more vertices than its ranges allow");
}

template <class T>
T Take(const uint8_t*& p, size_t& left) {
    T v{};
    if (left >= sizeof v) {
        std::memcpy(&v, p, sizeof v);
        p += sizeof v;
        left -= sizeof v;
    }
    return v;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rwfuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::NextInput();
    if (auto j = rw::ParseJson(rwfuzz::Text(data, size)); j && j->is_object()) {
        rw::LoadContext ctx("<fuzz mesh>");
        rw::ProceduralMesh p;
        rw::ReadValue(j->contains("procedural") ? (*j)["procedural"] : *j, p, ctx);
        Check(rw::MeshBuilder::FromProcedural(p, &ctx));
        rw::Mesh mesh;
        mesh.Load(*j, ctx);
        if (mesh.vertexCount() > 0) {
            mesh.RecalculateNormals();
            mesh.RecalculateBounds();
        }
        return 0;
    }
    // Any bytes as builder arguments, the way code might pass them.
    const uint8_t* p = data;
    size_t left = size;
    const glm::vec3 s(Take<float>(p, left), Take<float>(p, left), Take<float>(p, left));
    const float r = Take<float>(p, left), h = Take<float>(p, left);
    const int a = Take<int>(p, left), b = Take<int>(p, left);
    switch (size % 5) {
        case 0: Check(rw::MeshBuilder::RoundedBox(s, r, a)); break;
        case 1: Check(rw::MeshBuilder::Cylinder(r, h, a)); break;
        case 2: Check(rw::MeshBuilder::Cone(r, h, a)); break;
        case 3: Check(rw::MeshBuilder::Grid({s.x, s.z}, {a, b})); break;
        default: Check(rw::MeshBuilder::RoadStrip({s, s + glm::vec3(r, 0, h), glm::vec3(r, h, s.y)}, s.z)); break;
    }
    return 0;
}
