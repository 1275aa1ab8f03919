// The City layout read from any bytes as city/layout.json: a layout it accepts
// is consistent (every cell in one block, a height per crossing, loops inside
// the grid), its ground height is finite everywhere, and the City built from it
// has finite vertices and indices inside its meshes.
#include <cmath>
#include <fstream>

#include "game/City/CityBuilder.hpp"
#include "game/City/CityGenerator.hpp"
#include "fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rwfuzz::Setup();
    // The layout is read from an asset folder of its own.
    std::filesystem::create_directories(rwfuzz::DataFolder() / "assets" / "city");
    rw::Assets::SetRoot(rwfuzz::DataFolder() / "assets");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::NextInput();
    {
        std::ofstream out(rwfuzz::DataFolder() / "assets" / "city" / "layout.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const auto layout = CityBuilder::ReadLayout("city/layout.json");
    if (!layout) return 0;
    const city::Layout& l = *layout;
    if (!l.valid()) rwfuzz::Violated("an accepted layout is not valid");
    if (l.heights.size() != l.x.size() * l.z.size()) rwfuzz::Violated("not one height per crossing");
    for (int j = 0; j + 1 < l.nz(); ++j)
        for (int i = 0; i + 1 < l.nx(); ++i) {
            const int b = l.BlockOf(i, j);
            if (b < 0 || b >= static_cast<int>(l.blocks.size())) rwfuzz::Violated("a cell outside every block");
        }
    for (const auto& loop : l.loops)
        for (const glm::ivec2 c : loop.corners)
            if (c.x < 0 || c.y < 0 || c.x >= l.nx() || c.y >= l.nz())
                rwfuzz::Violated("a loop corner outside the grid");
    for (float fx : {-1e6f, l.x.front(), 0.5f * (l.x.front() + l.x.back()), l.x.back(), 1e6f})
        for (float fz : {-1e6f, l.z.front(), 0.5f * (l.z.front() + l.z.back()), l.z.back(), 1e6f})
            if (!std::isfinite(l.Height(fx, fz))) rwfuzz::Violated("a ground height that is not finite");
    const city::Model model = city::Generate(l);
    auto finite = [](const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    for (const auto& chunk : model.chunks) {
        const auto& m = chunk.mesh;
        for (const auto& v : m.vertices)
            if (!finite(v)) rwfuzz::Violated("a City vertex that is not finite");
        for (const auto& sub : m.subMeshes)
            for (uint32_t i : sub)
                if (i >= m.vertices.size()) rwfuzz::Violated("a City mesh index past its vertices");
    }
    for (const auto& c : model.colliders)
        for (uint32_t i : c.indices)
            if (i >= c.vertices.size()) rwfuzz::Violated("a City collider index past its vertices");
    return 0;
}
