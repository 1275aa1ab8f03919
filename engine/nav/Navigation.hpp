// Navigation: a tiled navigation mesh (Recast and Detour underneath) built from
// the scene's static geometry, synchronous path planning (find the polygon
// corridor, then the straight path through its corners) and the agent that
// plans paths for a component without ever moving its object.
//
// The mesh is built from every active, non-trigger collider without a rigid
// body on the chosen layers: upright boxes, spheres and capsules as solid
// columns, mesh colliders and rotated boxes as triangles, terrains as their
// height grid. The navigation subsystem builds it on the first query after a
// scene has loaded (or after MarkDirty(), for scenes assembled by hand).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace rw {

// Voxel and agent settings of a build.
struct NavBuildSettings {
    float cellSize = 0.4f;        // m, horizontal voxel size
    float cellHeight = 0.2f;      // m, vertical voxel size
    float agentRadius = 1.2f;     // m, clearance kept from walls
    float agentHeight = 3.0f;     // m, headroom needed
    float agentMaxClimb = 0.4f;   // m, step that still counts as connected
    float agentMaxSlope = 45.0f;  // degrees
    int tileSize = 128;           // cells per tile side
    int layerMask = ~(1 << 2);    // layers that count as static geometry (all but "Ignore Raycast")
    // m, world x and z of the area meshed; geometry outside it is left out.
    glm::vec2 areaMin{-1e9f, -1e9f};
    glm::vec2 areaMax{1e9f, 1e9f};
};

// What the last build produced.
struct NavBuildStats {
    int tiles = 0;
    int polygons = 0;
    int triangles = 0;   // input triangles
    int solids = 0;      // input solid columns
    double seconds = 0;  // wall time of the build
    size_t bytes = 0;    // tile data plus the query's node pool
};

// Static geometry gathered for a build, in world space.
struct NavGeometry {
    struct Solid {                           // an upright prism: convex footprint between two heights
        std::array<glm::vec2, 4> footprint;  // x, z corners in order around the prism
        float bottom = 0, top = 0;           // m
    };
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;  // three indices each
    std::vector<Solid> solids;
    glm::vec3 min{0.0f}, max{0.0f};  // m, bounds of everything added
    bool bounded = false;

    bool empty() const { return triangles.empty() && solids.empty(); }
    // Adds an upright prism as a solid column.
    void AddSolid(const std::array<glm::vec2, 4>& footprint, float bottom, float top);
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    // Widens the bounds to hold the point.
    void Grow(const glm::vec3& p);
    // Every static collider of the current world on the layer mask.
    static NavGeometry FromScene(int layerMask);
};

// A built navigation mesh with its query object.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds the mesh from the geometry; false (with an error logged) when nothing walkable came out.
    bool Build(const NavGeometry& geometry, const NavBuildSettings& settings);
    bool valid() const { return query_ != nullptr; }
    const NavBuildStats& stats() const { return stats_; }
    const NavBuildSettings& settings() const { return settings_; }

    // The path from start to end as its corners (start first); a partial path
    // ends at the reachable point nearest to end. False when either end is off the mesh.
    bool FindPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners) const;
    // The nearest point on the mesh within the search box; false when there is none.
    bool SamplePosition(const glm::vec3& p, const glm::vec3& halfExtents, glm::vec3& onMesh) const;

private:
    void Clear();
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    NavBuildSettings settings_;
    NavBuildStats stats_;
};

// The engine subsystem that owns the scene's navigation mesh.
class NavigationSystem : public Subsystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;
    const char* Name() const override { return "Navigation"; }
    void SceneUnloading() override;
    void SceneLoaded() override;

    // The navigation system of the running engine (null when none was added).
    static NavigationSystem* Current();
    // The mesh of the current scene, built now when the scene changed since the last build.
    NavMesh* Mesh();
    // The next Mesh() rebuilds from the scene.
    void MarkDirty() { dirty_ = true; }
    // Rebuilds now from the current scene's static colliders.
    void Rebuild();
    NavBuildSettings settings;

private:
    std::unique_ptr<NavMesh> mesh_;
    bool dirty_ = true;
};

enum class ObstacleAvoidanceType {
    NoObstacleAvoidance,
    LowQualityObstacleAvoidance,
    MedQualityObstacleAvoidance,
    GoodQualityObstacleAvoidance,
    HighQualityObstacleAvoidance
};
template <>
struct EnumNames<ObstacleAvoidanceType> {
    static constexpr bool defined = true;
    static constexpr std::array<const char*, 5> names{"NoObstacleAvoidance", "LowQualityObstacleAvoidance",
                                                      "MedQualityObstacleAvoidance", "GoodQualityObstacleAvoidance",
                                                      "HighQualityObstacleAvoidance"};
};

// A planning agent: takes a destination and plans a path over the scene's
// navigation mesh from its simulated position. It never moves its object;
// its owner puts the simulated position where it wants (SetNextPosition).
class NavMeshAgent : public Component {
    RW_TYPE(NavMeshAgent, Component)
public:
    float radius = 1.2f;  // m
    float height = 3.0f;  // m
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
    float speed = 3.5f;           // m/s
    float acceleration = 8.0f;    // m/s²
    float angularSpeed = 120.0f;  // degrees/s
    bool updatePosition = true;   // kept for authored data; the agent never moves its object
    bool updateRotation = true;

    // Asks for a path to the point; false when there is no navigation mesh.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 destination() const { return destination_; }
    // True when a path to the destination (or toward it) exists.
    bool hasPath();
    // The path's corners, the simulated position first (empty without a path).
    const std::vector<glm::vec3>& corners();
    // The simulated position the next path starts from.
    glm::vec3 nextPosition() const { return position_; }
    // Moves the simulated position without moving anything in the scene.
    void SetNextPosition(const glm::vec3& p);
    // Forgets the path and the destination.
    void ResetPath();

    void OnEnabled() override;

private:
    void Plan();
    glm::vec3 destination_{0.0f};
    glm::vec3 position_{0.0f};
    std::vector<glm::vec3> corners_;
    bool hasDestination_ = false;
    bool dirty_ = false;
    bool hasPath_ = false;
};

}  // namespace rw
