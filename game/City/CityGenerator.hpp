// The City as data: a compact layout (street grid, crossing heights, blocks,
// parks, open lots and the loops the computer drivers follow) and the
// deterministic generator that turns it into batched meshes, static collision
// meshes and lane data.
//
// The road graph: the nodes are the crossings of the street lines (each with a
// height), the edges are the street segments between neighbouring crossings
// that border two different blocks (or the city's edge), so a street never
// runs through a block; each street line has its own carriageway width. The
// ground height between crossings is bilinear in each grid cell, which every
// surface (roads, curbs, sidewalks, parks) samples, so they meet without gaps.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace city {

// A block: a rectangle of grid cells [x0, x1) × [z0, z1) (cell i lies between
// street lines i and i + 1).
struct Block {
    glm::ivec4 cells{0, 0, 1, 1};    // x0, z0, x1, z1 (cell indices, exclusive end)
    std::string kind = "buildings";  // "buildings", "park" or "plaza"
};

// An open lot kept free of buildings, marked in the scene by an empty object.
struct Lot {
    std::string name;
    glm::vec2 center{0.0f};  // m, world x and z
    glm::vec2 size{30.0f};   // m along x and z
};

// A closed route for the computer drivers through grid crossings in driving order.
struct LoopSpec {
    std::string name;
    std::string kind;                 // "race", "traffic" or "pursuit"
    std::vector<glm::ivec2> corners;  // grid crossings (x line, z line); consecutive ones share a line
};

struct Layout {
    std::vector<float> x, z;            // m, positions of the street lines (ascending)
    std::vector<float> widthX, widthZ;  // m, carriageway width of each street line
    std::vector<float> heights;         // m, road height at each crossing, [zIndex * x.size() + xIndex]
    float curbHeight = 0.12f;           // m, sidewalks above the road
    float sidewalkWidth = 4.0f;         // m
    float chunkSize = 550.0f;           // m, side of the squares the meshes are batched in
    float outskirts = 1500.0f;          // m of open ground beyond the outer sidewalks
    uint32_t seed = 1;                  // buildings and props
    float minHeight = 8.0f;             // m, lowest building
    float maxHeight = 90.0f;            // m, tallest building, at the downtown centre
    glm::vec2 downtown{0.0f};           // m, centre of the tall buildings
    float downtownRadius = 700.0f;      // m, distance at which buildings are low
    float lightSpacing = 36.0f;         // m between street lights along a street
    std::vector<Block> blocks;          // every grid cell belongs to exactly one (missing cells: one-cell blocks)
    std::vector<Lot> lots;
    std::vector<LoopSpec> loops;

    int nx() const { return static_cast<int>(x.size()); }
    int nz() const { return static_cast<int>(z.size()); }
    // Ground (road) height at a world position, m; clamped to the grid outside it.
    float Height(float wx, float wz) const;
    // Block index of a grid cell.
    int BlockOf(int cx, int cz) const { return cellBlock_[static_cast<size_t>(cz * (nx() - 1) + cx)]; }
    // Is there a street on x line i between z lines j and j + 1?
    bool EdgeAlongX(int i, int j) const;
    // Is there a street on z line j between x lines i and i + 1?
    bool EdgeAlongZ(int i, int j) const;
    // Does any street meet at crossing (i, j)?
    bool IsNode(int i, int j) const;
    // True when the point (x, z) is on a carriageway (a street segment or a crossing).
    bool OnRoad(float wx, float wz) const;

    // True for a layout read by FromJson (the generator builds nothing from any other).
    bool valid() const {
        return nx() >= 2 && nz() >= 2 && cellBlock_.size() == static_cast<size_t>((nx() - 1) * (nz() - 1));
    }
    // Reads a layout; false with a message naming the key when it is unusable.
    static bool FromJson(const nlohmann::json& j, Layout& out, std::string& error);

private:
    std::vector<int> cellBlock_;
    friend bool ResolveBlocks(Layout&, std::string&);
};

// One batched mesh: vertex streams and one index list per material slot.
struct MeshData {
    std::vector<glm::vec3> vertices, normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;
    std::vector<std::vector<uint32_t>> subMeshes;
};

// Triangles of one static collider.
struct CollisionData {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
};

// The kinds of batched meshes and their material slots.
enum class Layer { Roads, Paving, Grass, Buildings, Props, Count };
enum RoadSlot { kAsphalt = 0, kMarking = 1 };
enum BuildingSlot { kFacadeGlass = 0, kFacadeOffice = 1, kFacadeHouse = 2, kRoof = 3, kShopfront = 4 };
// The static colliders and their ground.
enum class Surface { Asphalt, Paving, Grass, Solid, Count };

struct Model {
    struct Chunk {
        Layer layer;
        int index;  // chunk number (row-major over the city's squares)
        MeshData mesh;
    };
    std::vector<Chunk> chunks;  // in layer, then chunk order
    std::array<CollisionData, static_cast<size_t>(Surface::Count)> colliders;
    struct PlacedLot {
        std::string name;
        glm::vec3 center;  // m, world, on the lot surface
    };
    std::vector<PlacedLot> lots;
    // Loose street furniture knocked over by cars, each made from the template "Prop_<kind>".
    struct PlacedProp {
        std::string kind;       // "Cone", "Barrier", "Bin", "Hydrant" or "Bench"
        glm::vec3 position;     // m, world, on the surface it stands on
        float yaw = 0.0f;       // degrees about +Y
    };
    std::vector<PlacedProp> props;
    int buildings = 0, streetLights = 0, trees = 0;
};

// Builds the whole city from its layout (same layout, same output).
Model Generate(const Layout& layout);

// The right-hand lane of each loop, as the lane file's JSON text (deterministic).
std::string LanesText(const Layout& layout);
// The lane points of one loop (m, world), 8-20 m apart, closed.
std::vector<glm::vec3> LanePoints(const Layout& layout, const LoopSpec& loop);

}  // namespace city
