/*
 * Builds a tiled walkable mesh from the scene's static colliders and finds paths over it for
 * agents. NavGeometry::FromScene() gathers triangles and upright solids; NavMesh::Build() sorts
 * them into tiles, runs Recast on worker threads and loads the results into Detour; FindPath()
 * turns two points into corners. When a scene loads, NavigationSystem only marks its mesh stale,
 * and the next Mesh() call builds it. NavMeshAgent is lazy in the same way: its setters mark the
 * path stale, and hasPath() or corners() plans it. Agents reach the system through one global
 * pointer and have no path without it.
 */
#include "engine/nav/Navigation.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"

// Recast adds one span to a heightfield column with this (exported, not declared in its header).
bool rcAddSpan(rcContext* ctx, rcHeightfield& hf, const int x, const int y, const unsigned short smin,
               const unsigned short smax, const unsigned char area, const int flagMergeThr);

namespace rw {

namespace {

constexpr int kMaxPathPolys = 2048;  // a street grid kilometres across needs long corridors
constexpr int kMaxCorners = 512;
constexpr int kQueryNodes = 32768;
// Set on each walkable polygon in BuildTile() and required by the filter in NavMesh's constructor;
// a polygon without it is invisible to queries.
constexpr unsigned short kWalkFlag = 1;

NavigationSystem* gCurrent = nullptr;

// Frees Recast's build objects at the end of a tile.
struct TileScratch {
    // All start as null, and Recast's free functions accept null, so BuildTile() may return at any
    // step.
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~TileScratch() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Tests which side of each edge the point lies on; inside means the same side throughout, so
// either winding works. The y of a corner holds world z. For the square (0,0) (1,0) (1,1) (0,1),
// the point (2, 0.5) gives +0.5 on the first edge and -1 on the second, so it is outside. A point
// on an edge gives about 0 there, which is skipped.
bool InsideConvex(const std::array<glm::vec2, 4>& q, float x, float z) {
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a = q[static_cast<size_t>(i)], b = q[static_cast<size_t>((i + 1) % 4)];
        const float c = (b.x - a.x) * (z - a.y) - (b.y - a.y) * (x - a.x);
        if (std::fabs(c) < 1e-9f) continue;
        const int s = c > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

// Smallest power of two not below v: 5 gives 8, and 0 and 1 give 1. v must not exceed 2^31;
// Build() passes at most 65536.
unsigned int NextPow2(unsigned int v) {
    unsigned int p = 1;
    while (p < v) p <<= 1;
    return p;
}

unsigned int Log2(unsigned int v) {
    unsigned int r = 0;
    while (v > 1) {
        v >>= 1;
        ++r;
    }
    return r;
}

// One tile of the mesh; returns Detour tile data (owned by the caller) or null when empty.
// The triangles and solids whose bounds touch one tile (border included), in input order.
struct TileInput {
    std::vector<int> triangles;  // first index of each triangle in NavGeometry::triangles
    std::vector<int> solids;
};

// Runs the whole Recast chain for tile (tx, tz): voxel columns, filters, regions, contours,
// polygons, then Detour data. Null also stands for a step that failed, so the caller cannot tell
// that from an empty tile. It reads the geometry and writes only its own scratch and outputs,
// which lets Build() call it from several threads. On success the caller owns the returned block
// until addTile() takes it.
unsigned char* BuildTile(const NavGeometry& g, const TileInput& in, const NavBuildSettings& s, int tx, int tz,
                         const glm::vec3& origin, float ymax, int& dataSize, int& polys) {
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Recast counts in cells here, rounded to the careful side: height and radius up, climb down.
    // With 0.3 m cells a radius of 0.5 m becomes 2 cells, and with 0.2 m height cells a climb of
    // 0.5 m becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // Each tile is built with a margin that overlaps its neighbours, so erosion and regions at the
    // edge see the geometry beyond it and neighbouring tiles meet. Build() sizes its sorting
    // border by the same formula; change both together.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    const float tileWorld = cfg.tileSize * cfg.cs;
    cfg.bmin[0] = origin.x + tx * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmin[1] = origin.y;
    cfg.bmin[2] = origin.z + tz * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = origin.x + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[1] = ymax;
    cfg.bmax[2] = origin.z + (tz + 1) * tileWorld + cfg.borderSize * cfg.cs;

    TileScratch t;
    t.hf = rcAllocHeightfield();
    if (!t.hf || !rcCreateHeightfield(&ctx, *t.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;

    bool any = false;
    // Triangles whose bounds touch the tile.
    const float walkCos = std::cos(glm::radians(cfg.walkableSlopeAngle));
    for (const int ti : in.triangles) {
        const size_t i = static_cast<size_t>(ti);
        const glm::vec3 a = g.vertices[static_cast<size_t>(g.triangles[i])];
        const glm::vec3 b = g.vertices[static_cast<size_t>(g.triangles[i + 1])];
        const glm::vec3 c = g.vertices[static_cast<size_t>(g.triangles[i + 2])];
        const float minx = std::min({a.x, b.x, c.x}), maxx = std::max({a.x, b.x, c.x});
        const float minz = std::min({a.z, b.z, c.z}), maxz = std::max({a.z, b.z, c.z});
        if (maxx < cfg.bmin[0] || minx > cfg.bmax[0] || maxz < cfg.bmin[2] || minz > cfg.bmax[2]) continue;
        glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (len < 1e-12f) continue;
        n /= len;
        // A face whose normal (b - a) x (c - a) looks up is ground; one that looks down is not.
        const unsigned char area =
            n.y >= walkCos || -n.y >= walkCos ? (n.y > 0 ? RC_WALKABLE_AREA : RC_NULL_AREA) : RC_NULL_AREA;
        // Steep faces and undersides go in as well, marked unwalkable, because they still block
        // the space they fill.
        float v[9] = {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
        rcRasterizeTriangles(&ctx, v, &area, 1, *t.hf, cfg.walkableClimb);
        any = true;
    }
    // Solid columns: every cell whose centre lies in the footprint.
    for (const int si : in.solids) {
        const NavGeometry::Solid& sd = g.solids[static_cast<size_t>(si)];
        float minx = sd.footprint[0].x, maxx = minx, minz = sd.footprint[0].y, maxz = minz;
        for (const glm::vec2& p : sd.footprint) {
            minx = std::min(minx, p.x);
            maxx = std::max(maxx, p.x);
            minz = std::min(minz, p.y);
            maxz = std::max(maxz, p.y);
        }
        if (maxx < cfg.bmin[0] || minx > cfg.bmax[0] || maxz < cfg.bmin[2] || minz > cfg.bmax[2]) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor((minx - cfg.bmin[0]) / cfg.cs)));
        const int x1 = std::min(cfg.width - 1, static_cast<int>(std::floor((maxx - cfg.bmin[0]) / cfg.cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((minz - cfg.bmin[2]) / cfg.cs)));
        const int z1 = std::min(cfg.height - 1, static_cast<int>(std::floor((maxz - cfg.bmin[2]) / cfg.cs)));
        // Heights become whole cells above bmin, bottom rounded down and top up, at least one cell
        // thick. A flat solid at 0.5 m with 0.25 m cells gives 2 for both, and the lower clamp
        // lifts the top to 3. The bottom stops one short of the limit to leave room for that cell.
        const int smin =
            std::clamp(static_cast<int>(std::floor((sd.bottom - cfg.bmin[1]) / cfg.ch)), 0, RC_SPAN_MAX_HEIGHT - 1);
        const int smax =
            std::clamp(static_cast<int>(std::ceil((sd.top - cfg.bmin[1]) / cfg.ch)), smin + 1, RC_SPAN_MAX_HEIGHT);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const float cx = cfg.bmin[0] + (x + 0.5f) * cfg.cs, cz = cfg.bmin[2] + (z + 0.5f) * cfg.cs;
                if (!InsideConvex(sd.footprint, cx, cz)) continue;
                rcAddSpan(&ctx, *t.hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                          RC_WALKABLE_AREA, cfg.walkableClimb);
                any = true;
            }
    }
    if (!any) return nullptr;

    // The order matters: this filter makes low steps and kerbs walkable again, and must run before
    // the ledge filter, whose marks it could undo.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *t.hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *t.hf);

    t.chf = rcAllocCompactHeightfield();
    if (!t.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.hf, *t.chf))
        return nullptr;
    // The heightfield is no longer needed; freeing it now lowers the tile's peak memory, and the
    // null keeps TileScratch from freeing it again.
    rcFreeHeightField(t.hf);
    t.hf = nullptr;
    // Pulls the walkable area back from walls and drops by the agent's radius, so later path
    // queries can treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *t.chf)) return nullptr;
    if (!rcBuildDistanceField(&ctx, *t.chf)) return nullptr;
    if (!rcBuildRegions(&ctx, *t.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
    t.cset = rcAllocContourSet();
    if (!t.cset || !rcBuildContours(&ctx, *t.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *t.cset)) return nullptr;
    if (t.cset->nconts == 0) return nullptr;
    t.pmesh = rcAllocPolyMesh();
    if (!t.pmesh || !rcBuildPolyMesh(&ctx, *t.cset, cfg.maxVertsPerPoly, *t.pmesh)) return nullptr;
    t.dmesh = rcAllocPolyMeshDetail();
    if (!t.dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *t.pmesh, *t.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *t.dmesh))
        return nullptr;
    if (t.pmesh->npolys == 0) return nullptr;
    for (int i = 0; i < t.pmesh->npolys; ++i)
        if (t.pmesh->areas[i] == RC_WALKABLE_AREA) t.pmesh->flags[i] = kWalkFlag;

    dtNavMeshCreateParams p{};
    p.verts = t.pmesh->verts;
    p.vertCount = t.pmesh->nverts;
    p.polys = t.pmesh->polys;
    p.polyAreas = t.pmesh->areas;
    p.polyFlags = t.pmesh->flags;
    p.polyCount = t.pmesh->npolys;
    p.nvp = t.pmesh->nvp;
    p.detailMeshes = t.dmesh->meshes;
    p.detailVerts = t.dmesh->verts;
    p.detailVertsCount = t.dmesh->nverts;
    p.detailTris = t.dmesh->tris;
    p.detailTriCount = t.dmesh->ntris;
    // These three are in metres, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    p.tileY = tz;
    p.tileLayer = 0;
    rcVcopy(p.bmin, t.pmesh->bmin);
    rcVcopy(p.bmax, t.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&p, &data, &dataSize)) return nullptr;
    polys = t.pmesh->npolys;
    return data;
}

}  // namespace

// ---------------------------------------------------------------------------
// Geometry

void NavGeometry::AddSolid(const std::array<glm::vec2, 4>& footprint, float bottom, float top) {
    // The four corners must go round the footprint in order, since InsideConvex() walks them as
    // edges; y in them is world z.
    solids.push_back(Solid{footprint, bottom, top});
    for (const glm::vec2& p : footprint) {
        Grow({p.x, bottom, p.y});
        Grow({p.x, top, p.y});
    }
}

void NavGeometry::Grow(const glm::vec3& p) {
    if (!bounded) {
        min = p;
        max = p;
        bounded = true;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void NavGeometry::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // Each triangle gets three vertices of its own; none are shared. The order a, b, c counts:
    // BuildTile() takes the face as ground only if (b - a) x (c - a) points up.
    const int base = static_cast<int>(vertices.size());
    for (const glm::vec3& v : {a, b, c}) {
        vertices.push_back(v);
        Grow(v);
    }
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

NavGeometry NavGeometry::FromScene(int layerMask) {
    NavGeometry g;
    for (Collider* c : FindObjectsOfType<Collider>(false)) {
        // Only solid colliders that stay put count: one attached to a rigidbody can move, and a
        // trigger blocks nothing.
        if (!c->isActiveAndEnabled() || c->isTrigger || !c->HasShape() || c->attachedRigidbody()) continue;
        if (!(layerMask & (1 << c->object().layer()))) continue;
        const glm::mat4& m = c->transform().localToWorldMatrix();
        auto world = [&](const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); };
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            const glm::vec3 h = box->size * 0.5f;
            glm::vec3 corner[8];
            // Bits 0, 1 and 2 of i choose the +x, +y and +z side, so corner 5 is (+x, -y, +z) and
            // corners 0 and 2 differ only in y.
            for (int i = 0; i < 8; ++i)
                corner[i] = world(box->center + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
            const glm::vec3 up = glm::normalize(corner[2] - corner[0] + glm::vec3(0, 1e-9f, 0));
            // Within about 2.6 degrees of vertical, either way up, the box counts as upright and
            // goes in as a solid filled from bottom to top.
            if (std::fabs(up.y) > 0.999f) {
                const float bottom = std::min(corner[0].y, corner[2].y), top = std::max(corner[0].y, corner[2].y);
                g.AddSolid({glm::vec2(corner[0].x, corner[0].z), glm::vec2(corner[1].x, corner[1].z),
                            glm::vec2(corner[5].x, corner[5].z), glm::vec2(corner[4].x, corner[4].z)},
                           bottom, top);
            } else {
                static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                                {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
                for (const auto& f : faces) {
                    g.AddTriangle(corner[f[0]], corner[f[1]], corner[f[2]]);
                    g.AddTriangle(corner[f[0]], corner[f[2]], corner[f[3]]);
                }
            }
        } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
            for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
                const uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], d = mesh->indices[i + 2];
                if (a >= mesh->vertices.size() || b >= mesh->vertices.size() || d >= mesh->vertices.size()) continue;
                g.AddTriangle(world(mesh->vertices[a]), world(mesh->vertices[b]), world(mesh->vertices[d]));
            }
        } else if (auto* terrain = dynamic_cast<TerrainCollider*>(c)) {
            const PhysicsBounds b = terrain->bounds();
            const float step = 2.0f;  // m between height samples
            // Whole cells, at least one: 100 m gives 50 cells. Past 4096 m the count stops at
            // 2048, so 5000 m is sampled about every 2.44 m.
            const int nx = std::clamp(static_cast<int>(b.size().x / step), 1, 2048);
            const int nz = std::clamp(static_cast<int>(b.size().z / step), 1, 2048);
            auto at = [&](int i, int k) {
                const float x = b.min().x + b.size().x * static_cast<float>(i) / static_cast<float>(nx);
                const float z = b.min().z + b.size().z * static_cast<float>(k) / static_cast<float>(nz);
                return glm::vec3(x, terrain->SampleHeight({x, 0, z}), z);
            };
            for (int k = 0; k < nz; ++k)
                for (int i = 0; i < nx; ++i) {
                    const glm::vec3 p00 = at(i, k), p10 = at(i + 1, k), p01 = at(i, k + 1), p11 = at(i + 1, k + 1);
                    g.AddTriangle(p00, p01, p11);
                    g.AddTriangle(p00, p11, p10);
                }
        } else {
            // Spheres and capsules: their bounds as a solid column.
            const PhysicsBounds b = c->bounds();
            g.AddSolid({glm::vec2(b.min().x, b.min().z), glm::vec2(b.max().x, b.min().z),
                        glm::vec2(b.max().x, b.max().z), glm::vec2(b.min().x, b.max().z)},
                       b.min().y, b.max().y);
        }
    }
    return g;
}

// ---------------------------------------------------------------------------
// Mesh

NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {
    filter_->setIncludeFlags(kWalkFlag);
    filter_->setExcludeFlags(0);
}

NavMesh::~NavMesh() { Clear(); }

void NavMesh::Clear() {
    // The query points into the mesh, so it goes first. Both free functions accept null, so
    // Clear() can run on an empty or half-built mesh, as it does on Build()'s failure paths.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;
    stats_ = {};
}

bool NavMesh::Build(const NavGeometry& geometry, const NavBuildSettings& settingsIn) {
    Clear();
    const auto t0 = std::chrono::steady_clock::now();
    NavBuildSettings s = settingsIn;
    // The negated comparisons also reject NaN. One bad value replaces the whole set, meshed area
    // included.
    if (!(s.cellSize > 0.01f) || !(s.cellHeight > 0.01f) || s.tileSize < 16 || !(s.agentRadius >= 0) ||
        !(s.agentHeight > 0)) {
        Log::Error("Navigation mesh settings out of range; using the defaults");
        s = NavBuildSettings{};
    }
    settings_ = s;
    if (geometry.empty()) {
        Log::Warning("Navigation mesh: the scene has no static geometry");
        return false;
    }
    // The meshed box: the geometry's, cut to the settings' area.
    const glm::vec3 lo(std::max(geometry.min.x, s.areaMin.x), geometry.min.y, std::max(geometry.min.z, s.areaMin.y));
    const glm::vec3 hi(std::min(geometry.max.x, s.areaMax.x), geometry.max.y, std::min(geometry.max.z, s.areaMax.y));
    if (!(lo.x < hi.x) || !(lo.z < hi.z)) {
        Log::Warning("Navigation mesh: no static geometry inside the meshed area");
        return false;
    }
    // One metre of slack on each side keeps the meshed box off the grid's edge. If x runs from 0
    // to 100, the grid must cover -1 to 101; with 48 m tiles, 102 / 48 rounds up to 3 tiles.
    const glm::vec3 origin = lo - glm::vec3(1.0f);
    const float ymax = geometry.max.y + s.agentHeight + 1.0f;
    const float tileWorld = s.tileSize * s.cellSize;
    const int tilesX = std::max(1, static_cast<int>(std::ceil((hi.x + 1.0f - origin.x) / tileWorld)));
    const int tilesZ = std::max(1, static_cast<int>(std::ceil((hi.z + 1.0f - origin.z) / tileWorld)));
    if (static_cast<long long>(tilesX) * tilesZ > (1 << 16)) {
        Log::Error("Navigation mesh: the scene is too large (" + std::to_string(tilesX) + " x " +
                   std::to_string(tilesZ) + " tiles)");
        return false;
    }
    // Tile and polygon numbers share 22 bits of a Detour reference; with 32-bit references that
    // leaves 10 for the salt, the fewest init() accepts. Example: 5 x 3 = 15 tiles round up to 16,
    // which takes 4 bits and leaves 18 for polygons.
    const unsigned int tileBits = std::min(14u, Log2(NextPow2(static_cast<unsigned int>(tilesX * tilesZ))));
    const unsigned int polyBits = 22 - tileBits;

    dtNavMeshParams params{};
    params.orig[0] = origin.x;
    params.orig[1] = origin.y;
    params.orig[2] = origin.z;
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(&params))) {
        Log::Error("Navigation mesh: could not set up the tile grid");
        Clear();
        return false;
    }
    stats_.triangles = static_cast<int>(geometry.triangles.size() / 3);
    stats_.solids = static_cast<int>(geometry.solids.size());
    // Tiles are independent: built on worker threads, added in grid order (the same mesh every time).
    struct Built {
        unsigned char* data = nullptr;
        int size = 0, polys = 0;
    };
    const int tileCount = tilesX * tilesZ;
    std::vector<Built> built(static_cast<size_t>(tileCount));
    // Each tile reads only the input that touches it: one pass sorts triangles and
    // solids into the tiles their bounds (widened by the tile border) overlap.
    std::vector<TileInput> inputs(static_cast<size_t>(tileCount));
    {
        // BuildTile()'s margin in metres plus one spare cell, so rounding cannot leave out a
        // triangle that just touches a tile. A radius of 0.5 m with 0.3 m cells gives (2 + 3) x
        // 0.3 + 0.3 = 1.8 m.
        const float border = (std::ceil(s.agentRadius / s.cellSize) + 3.0f) * s.cellSize + s.cellSize;
        // Adds one item to each tile its widened bounds overlap, so an item near a seam goes to
        // several. Clamping puts items outside the grid in the edge tiles, where BuildTile()'s own
        // bounds test drops them.
        auto bucket = [&](float minx, float maxx, float minz, float maxz, auto&& add) {
            const int x0 =
                std::clamp(static_cast<int>(std::floor((minx - border - origin.x) / tileWorld)), 0, tilesX - 1);
            const int x1 =
                std::clamp(static_cast<int>(std::floor((maxx + border - origin.x) / tileWorld)), 0, tilesX - 1);
            const int z0 =
                std::clamp(static_cast<int>(std::floor((minz - border - origin.z) / tileWorld)), 0, tilesZ - 1);
            const int z1 =
                std::clamp(static_cast<int>(std::floor((maxz + border - origin.z) / tileWorld)), 0, tilesZ - 1);
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) add(inputs[static_cast<size_t>(z * tilesX + x)]);
        };
        const auto& gv = geometry.vertices;
        const auto& gt = geometry.triangles;
        for (size_t i = 0; i + 2 < gt.size(); i += 3) {
            const glm::vec3 a = gv[static_cast<size_t>(gt[i])], b = gv[static_cast<size_t>(gt[i + 1])],
                            c = gv[static_cast<size_t>(gt[i + 2])];
            const int ti = static_cast<int>(i);
            bucket(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}),
                   std::max({a.z, b.z, c.z}), [ti](TileInput& t) { t.triangles.push_back(ti); });
        }
        for (size_t i = 0; i < geometry.solids.size(); ++i) {
            const NavGeometry::Solid& sd = geometry.solids[i];
            float minx = sd.footprint[0].x, maxx = minx, minz = sd.footprint[0].y, maxz = minz;
            for (const glm::vec2& p : sd.footprint) {
                minx = std::min(minx, p.x);
                maxx = std::max(maxx, p.x);
                minz = std::min(minz, p.y);
                maxz = std::max(maxz, p.y);
            }
            const int si = static_cast<int>(i);
            bucket(minx, maxx, minz, maxz, [si](TileInput& t) { t.solids.push_back(si); });
        }
    }
    std::atomic<int> next{0};
    // next++ hands out each tile number once, and a worker touches only that tile's slots in built
    // and inputs, so no lock is needed. Each input list is released as soon as its tile is done.
    auto work = [&] {
        for (int i = next++; i < tileCount; i = next++) {
            Built& b = built[static_cast<size_t>(i)];
            TileInput& in = inputs[static_cast<size_t>(i)];
            if (!in.triangles.empty() || !in.solids.empty())
                b.data = BuildTile(geometry, in, s, i % tilesX, i / tilesX, origin, ymax, b.size, b.polys);
            in = TileInput{};
        }
    };
    // hardware_concurrency() may return 0; the clamp turns that into one worker, the calling
    // thread.
    const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::min(8, tileCount));
    std::vector<std::thread> threads;
    for (int w = 1; w < workers; ++w) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < tileCount; ++i) {
        Built& b = built[static_cast<size_t>(i)];
        if (!b.data) continue;
        // DT_TILE_FREE_DATA gives the block to the mesh, but only if the tile is accepted; after a
        // failure it is still ours to free. The build goes on without that tile.
        if (dtStatusFailed(mesh_->addTile(b.data, b.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(b.data);
            continue;
        }
        ++stats_.tiles;
        stats_.polygons += b.polys;
        stats_.bytes += static_cast<size_t>(b.size);
    }
    if (stats_.tiles == 0) {
        Log::Warning("Navigation mesh: nothing walkable in the scene");
        Clear();
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, kQueryNodes))) {
        Log::Error("Navigation mesh: could not set up path queries");
        Clear();
        return false;
    }
    stats_.triangles = static_cast<int>(geometry.triangles.size() / 3);
    stats_.solids = static_cast<int>(geometry.solids.size());
    stats_.bytes += static_cast<size_t>(kQueryNodes) * 48;  // node pool and open list, roughly
    stats_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return true;
}

bool NavMesh::SamplePosition(const glm::vec3& p, const glm::vec3& halfExtents, glm::vec3& onMesh) const {
    if (!query_) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    const float c[3] = {p.x, p.y, p.z}, e[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    // Finding nothing in the box is not a failure status, so the zero reference must be tested
    // too. onMesh is left as it was when the result is false.
    if (dtStatusFailed(query_->findNearestPoly(c, e, filter_.get(), &ref, nearest)) || !ref) return false;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return true;
}

// Snaps both ends to the mesh, finds the chain of polygons between them and pulls it straight into
// corners. True does not mean the goal is reached: the path may end short of it. The method is
// const, but the query keeps its search state in its own node pool, so calls on one mesh must not
// overlap between threads.
bool NavMesh::FindPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners) const {
    corners.clear();
    if (!query_) return false;
    const float ext[3] = {4.0f, 6.0f, 4.0f};
    const float farExt[3] = {30.0f, 20.0f, 30.0f};
    const float sp[3] = {start.x, start.y, start.z}, ep[3] = {end.x, end.y, end.z};
    dtPolyRef startRef = 0, endRef = 0;
    float sNear[3], eNear[3];
    query_->findNearestPoly(sp, ext, filter_.get(), &startRef, sNear);
    if (!startRef) return false;
    query_->findNearestPoly(ep, ext, filter_.get(), &endRef, eNear);
    // Only the goal gets the wider search, 30 m to each side and 20 m up and down; a start with no
    // mesh within 4 m (6 m in height) fails.
    if (!endRef) query_->findNearestPoly(ep, farExt, filter_.get(), &endRef, eNear);
    if (!endRef) return false;
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, sNear, eNear, filter_.get(), path, &count, kMaxPathPolys)) ||
        count == 0)
        return false;
    // A partial path ends at the reachable point nearest to the goal.
    float target[3] = {eNear[0], eNear[1], eNear[2]};
    // The last polygon differs from the goal's when the goal cannot be reached, the search nodes
    // ran out or the chain was cut at kMaxPathPolys.
    if (path[count - 1] != endRef) query_->closestPointOnPoly(path[count - 1], eNear, target, nullptr);
    float straight[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int n = 0;
    if (dtStatusFailed(query_->findStraightPath(sNear, target, path, count, straight, flags, refs, &n, kMaxCorners)) ||
        n == 0)
        return false;
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return true;
}

// ---------------------------------------------------------------------------
// Subsystem

NavigationSystem::NavigationSystem() { gCurrent = this; }

NavigationSystem::~NavigationSystem() {
    // A newer system may have replaced this one as current; then its pointer must stay.
    if (gCurrent == this) gCurrent = nullptr;
}

NavigationSystem* NavigationSystem::Current() { return gCurrent; }

void NavigationSystem::SceneUnloading() {
    // The meshed area and grid belong to the scene that set them.
    settings.areaMin = NavBuildSettings{}.areaMin;
    settings.areaMax = NavBuildSettings{}.areaMax;
    settings.cellSize = NavBuildSettings{}.cellSize;
    mesh_.reset();
    dirty_ = true;
}

// Built on the first query after the load (the first computer-driven step), so
// scenes without navigating components pay nothing.
void NavigationSystem::SceneLoaded() { dirty_ = true; }

void NavigationSystem::Rebuild() {
    // Cleared before the build, so a scene without a usable mesh is tried once and not on each
    // Mesh() call.
    dirty_ = false;
    Physics::SyncTransforms();
    auto mesh = std::make_unique<NavMesh>();
    if (!mesh->Build(NavGeometry::FromScene(settings.layerMask), settings)) {
        mesh_.reset();
        return;
    }
    const NavBuildStats& st = mesh->stats();
    Log::Info("Navigation mesh built: " + std::to_string(st.tiles) + " tiles, " + std::to_string(st.polygons) +
              " polygons, " + std::to_string(st.bytes / 1024) + " KiB in " +
              std::to_string(static_cast<int>(st.seconds * 1000.0)) + " ms");
    mesh_ = std::move(mesh);
}

// May run the whole build inside this call, so the first query after a load can take long. The
// pointer holds until the next Rebuild() or scene unload; null means there is no mesh to walk on.
NavMesh* NavigationSystem::Mesh() {
    if (dirty_) Rebuild();
    return mesh_ && mesh_->valid() ? mesh_.get() : nullptr;
}

// ---------------------------------------------------------------------------
// Agent

RW_REGISTER(NavMeshAgent, t) {
    t.Field("radius", &NavMeshAgent::radius);
    t.Field("height", &NavMeshAgent::height);
    t.Field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType);
    t.Field("speed", &NavMeshAgent::speed);
    t.Field("acceleration", &NavMeshAgent::acceleration);
    t.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.Field("updatePosition", &NavMeshAgent::updatePosition);
    t.Field("updateRotation", &NavMeshAgent::updateRotation);
}

void NavMeshAgent::OnEnabled() {
    position_ = transform().position();
    dirty_ = hasDestination_;
}

// True means that a mesh exists and the target was stored, not that a path to it was found; ask
// hasPath() for that. Setting the same target again keeps the planned path.
bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    NavigationSystem* nav = NavigationSystem::Current();
    if (!nav || !nav->Mesh()) {
        hasPath_ = false;
        corners_.clear();
        return false;
    }
    if (!hasDestination_ || target != destination_) dirty_ = true;
    destination_ = target;
    hasDestination_ = true;
    return true;
}

void NavMeshAgent::SetNextPosition(const glm::vec3& p) {
    // Any change of position asks for a new plan, but it runs at the next hasPath() or corners(),
    // so several moves between reads cost one search.
    if (p != position_) dirty_ = true;
    position_ = p;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    hasPath_ = false;
    dirty_ = false;
    corners_.clear();
}

void NavMeshAgent::Plan() {
    if (!dirty_) return;
    // Cleared first, so a failed search is not repeated until something marks the path dirty
    // again.
    dirty_ = false;
    NavigationSystem* nav = NavigationSystem::Current();
    NavMesh* mesh = nav ? nav->Mesh() : nullptr;
    hasPath_ = hasDestination_ && mesh && mesh->FindPath(position_, destination_, corners_);
    // When a test before FindPath() fails, the old corners are still there and must go.
    if (!hasPath_) corners_.clear();
}

bool NavMeshAgent::hasPath() {
    Plan();
    return hasPath_;
}

// The reference is to the agent's own list, which the next plan or ResetPath() rewrites; copy it
// to keep it. Empty means no path.
const std::vector<glm::vec3>& NavMeshAgent::corners() {
    Plan();
    return corners_;
}

}  // namespace rw
