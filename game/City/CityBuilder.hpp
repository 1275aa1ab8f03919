// Builds the City under its object when the scene loads: reads the layout file,
// runs the deterministic generator and adds the batched meshes, the static
// colliders (asphalt, paving, grass, solid), the loose street props and the lot markers (an object named
// like a lot that is built before the City is moved onto the lot, else an empty
// one is made under the City).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"
#include "game/City/CityGenerator.hpp"

class CityBuilder : public rw::Component {
    RW_TYPE(CityBuilder, rw::Component)
public:
    std::string layoutFile = "city/layout.json";  // relative to the asset folder

    struct Stats {
        int meshes = 0, vertices = 0, triangles = 0, drawCalls = 0, colliders = 0, colliderTriangles = 0;
        int buildings = 0, streetLights = 0, trees = 0, lots = 0, props = 0;
    };

    // Reads the layout and builds the city (once).
    void OnCreated() override;
    // The layout the city was built from (none when it could not be read).
    const city::Layout* layout() const { return layout_ ? &*layout_ : nullptr; }
    // Counts of what was built.
    const Stats& stats() const { return stats_; }

    // Reads and checks a layout file; none (with an error logged) when it is unusable.
    static std::optional<city::Layout> ReadLayout(const std::string& relativePath);

private:
    void Build(const city::Model& model);
    std::optional<city::Layout> layout_;
    Stats stats_;
    bool built_ = false;
};
