// roadwend_citygen: writes the City's lane file (city/lanes.json) from its layout.
// Usage: roadwend_citygen [ASSET_DIR]   (default: the source tree's assets/)
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Assets.hpp"
#include "engine/core/Persistence.hpp"
#include "game/City/CityBuilder.hpp"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: roadwend_citygen [ASSET_DIR]\n");
        return 2;
    }
    if (argc == 2) rw::Assets::SetRoot(argv[1]);
    const auto layout = CityBuilder::ReadLayout("city/layout.json");
    if (!layout) return 1;
    const auto path = rw::Assets::Root() / "city" / "lanes.json";
    if (!rw::Files::WriteAtomic(path, city::LanesText(*layout))) {
        std::fprintf(stderr, "roadwend_citygen: cannot write %s\n", path.string().c_str());
        return 1;
    }
    std::printf("wrote %s\n", path.string().c_str());
    return 0;
}
