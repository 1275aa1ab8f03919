/*
 * Stores indexed triangle meshes on the CPU, reads them from JSON and generates simple shapes. All
 * sub-meshes index one shared vertex array, so vertices must be in place before triangles are
 * checked against them. The setters move a whole stream in and raise the version counter; normals
 * and bounds are derived from the positions and change only when they are set or recomputed. The
 * shape functions collect vertices and indices in a temporary builder, which hands them to a new
 * mesh through those same setters. Loading either copies the result of such a shape or reads raw
 * streams and repairs what does not fit.
 */
#include "engine/render/Mesh.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"

namespace rw {

// The strings are the keys that authored JSON uses, and Mesh::Load reads the "procedural" object
// into this type, so renaming one breaks existing scenes even if the member keeps its name.
void ProceduralMesh::Reflect(TypeBuilder<ProceduralMesh>& t) {
    t.Field("shape", &ProceduralMesh::shape);
    t.Field("size", &ProceduralMesh::size);
    t.Field("radius", &ProceduralMesh::radius);
    t.Field("height", &ProceduralMesh::height);
    t.Field("subdivisions", &ProceduralMesh::subdivisions);
    t.Field("segments", &ProceduralMesh::segments);
    t.Field("cells", &ProceduralMesh::cells);
    t.Field("points", &ProceduralMesh::points);
    t.Field("width", &ProceduralMesh::width);
}

// No fields are reflected: a mesh gets its contents through Load.
RW_REGISTER(Mesh, t) {}

Mesh::~Mesh() = default;

namespace {
// GetTriangles returns a reference, so a bad index needs a list that outlives the call.
const std::vector<uint32_t> kNoIndices;
}

const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return kNoIndices;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

std::vector<uint32_t> Mesh::triangles() const {
    std::vector<uint32_t> all;
    // Indices are joined without an offset because every sub-mesh refers to the same vertex array.
    for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::SetVertices(std::vector<glm::vec3> v) {
    // The other streams, the index lists and the bounds stay as they were. After moving vertices,
    // call RecalculateBounds, and RecalculateNormals if the shape changed.
    vertices_ = std::move(v);
    ++version_;
}
void Mesh::SetNormals(std::vector<glm::vec3> n) {
    normals_ = std::move(n);
    ++version_;
}
void Mesh::SetTangents(std::vector<glm::vec4> t) {
    tangents_ = std::move(t);
    ++version_;
}
void Mesh::SetUVs(std::vector<glm::vec2> uv) {
    uv_ = std::move(uv);
    ++version_;
}
void Mesh::SetColors(std::vector<glm::vec4> c) {
    colors_ = std::move(c);
    ++version_;
}

// All checks run before the first write, so a false result leaves both the indices and the version
// untouched. An empty list passes them and empties the sub-mesh.
bool Mesh::SetTriangles(std::vector<uint32_t> indices, int subMesh) {
    if (subMesh < 0) {
        Log::Error("Mesh '" + name + "': negative sub-mesh index " + std::to_string(subMesh));
        return false;
    }
    if (indices.size() % 3 != 0) {
        Log::Error("Mesh '" + name + "': triangle index count " + std::to_string(indices.size()) +
                   " is not a multiple of 3");
        return false;
    }
    // The check uses the vertex count at this moment; on a mesh without vertices any index is
    // refused.
    for (uint32_t i : indices)
        if (i >= vertices_.size()) {
            Log::Error("Mesh '" + name + "': triangle index " + std::to_string(i) + " is past the vertex count " +
                       std::to_string(vertices_.size()));
            return false;
        }
    // Setting sub-mesh 3 on a mesh that has one grows the list to four and leaves 1 and 2 empty,
    // so slot numbers stay as the caller gave them.
    if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
    ++version_;
    return true;
}

void Mesh::SetSubMeshCount(int count) {
    // A negative count is taken as 0. Shrinking drops the last index lists, growing appends empty
    // ones, and the vertices are not touched.
    subMeshes_.resize(static_cast<size_t>(std::max(count, 0)));
    ++version_;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uv_.clear();
    // The lists are emptied but not removed, so subMeshCount() is the same afterwards.
    for (auto& s : subMeshes_) s.clear();
    bounds_ = Bounds();
    ++version_;
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> n(vertices_.size(), glm::vec3(0.0f));
    // The sums run over all sub-meshes before anything is normalised, so a vertex shared by two
    // sub-meshes is smoothed across their border.
    for (const auto& s : subMeshes_)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
            // Unnormalised cross product: weights each face by its area.
            const glm::vec3 f = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            n[a] += f;
            n[b] += f;
            n[c] += f;
        }
    for (auto& v : n) {
        const float l = glm::length(v);
        // A vertex used by no triangle, or whose face normals cancel out, has a sum near zero. It
        // gets +Y, since dividing by that length would give NaN.
        v = l > 1e-12f ? v / l : glm::vec3(0, 1, 0);
    }
    normals_ = std::move(n);
    ++version_;
}

// Leaves the version alone: only the CPU-side box changes, not a vertex stream.
void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box. Vertices at
    // x = 5 and x = 7 give 5..7, not 0..7.
    glm::vec3 mn = vertices_[0], mx = vertices_[0];
    for (const auto& v : vertices_) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds_ = Bounds::FromMinMax(mn, mx);
}

std::shared_ptr<Mesh> Mesh::Clone() const {
    // The copy starts with its own version counter and an empty gpu pointer, so it shares no
    // backend buffers with the source.
    auto m = std::make_shared<Mesh>();
    m->name = name + " (Instance)";
    m->vertices_ = vertices_;
    m->normals_ = normals_;
    m->tangents_ = tangents_;
    m->colors_ = colors_;
    m->uv_ = uv_;
    m->subMeshes_ = subMeshes_;
    m->bounds_ = bounds_;
    m->dynamic_ = dynamic_;
    m->readable_ = readable_;
    return m;
}

namespace {
template <class V, int N>
bool ReadStream(const Json& json, const char* key, std::vector<V>& out, LoadContext& ctx) {
    // An absent key leaves the stream as it was. Push and Pop must stay paired, or later messages
    // would be reported under the wrong key.
    if (!json.contains(key)) return false;
    ctx.Push(key);
    ReadValue(json[key], out, ctx);
    ctx.Pop();
    return true;
}
}  // namespace

void Mesh::Load(const Json& json, LoadContext& ctx) {
    name = assetName;
    // A "procedural" entry wins: raw streams in the same object are not read. If the shape cannot
    // be built, the mesh keeps the data it had.
    if (json.contains("procedural")) {
        ProceduralMesh p;
        ctx.Push("procedural");
        ReadValue(json["procedural"], p, ctx);
        auto built = MeshBuilder::FromProcedural(p, &ctx);
        ctx.Pop();
        if (built) {
            vertices_ = built->vertices_;
            normals_ = built->normals_;
            uv_ = built->uv_;
            colors_ = built->colors_;
            subMeshes_ = built->subMeshes_;
            bounds_ = built->bounds_;
        }
        return;
    }
    ReadStream<glm::vec3, 3>(json, "vertices", vertices_, ctx);
    ReadStream<glm::vec3, 3>(json, "normals", normals_, ctx);
    ReadStream<glm::vec2, 2>(json, "uv", uv_, ctx);
    ReadStream<glm::vec4, 4>(json, "colors", colors_, ctx);
    if (json.contains("triangles")) {
        const Json& t = json["triangles"];
        ctx.Push("triangles");
        std::vector<std::vector<uint32_t>> subs;
        // The first element decides the form: [[0,1,2],[2,3,0]] gives two sub-meshes, [0,1,2]
        // gives one. An empty array takes the flat path and gives one empty sub-mesh.
        if (t.is_array() && !t.empty() && t[0].is_array()) ReadValue(t, subs, ctx);
        else {
            subs.emplace_back();
            ReadValue(t, subs[0], ctx);
        }
        // One bad index empties its whole sub-mesh, but the list keeps its place so that later
        // sub-meshes still match their material slots.
        for (size_t i = 0; i < subs.size(); ++i)
            for (uint32_t idx : subs[i])
                if (idx >= vertices_.size()) {
                    ctx.Expected("vertex indices below " + std::to_string(vertices_.size()), Json(idx));
                    subs[i].clear();
                    break;
                }
        ctx.Pop();
        subMeshes_ = std::move(subs);
    }
    // Only warns; the line after each call drops the stream. An empty stream counts as not
    // supplied and is accepted silently.
    auto checkLen = [&](size_t n, const char* key) {
        if (n != 0 && n != vertices_.size())
            ctx.Warn(std::string("key '") + key + "': " + std::to_string(n) + " entries for " +
                     std::to_string(vertices_.size()) + " vertices; ignored");
    };
    checkLen(normals_.size(), "normals");
    if (!normals_.empty() && normals_.size() != vertices_.size()) normals_.clear();
    checkLen(uv_.size(), "uv");
    if (!uv_.empty() && uv_.size() != vertices_.size()) uv_.clear();
    checkLen(colors_.size(), "colors");
    if (!colors_.empty() && colors_.size() != vertices_.size()) colors_.clear();
    // Must come after the triangles are stored and mismatched normals are dropped, so that
    // rejected normals are rebuilt from the faces.
    if (normals_.empty()) RecalculateNormals();
    RecalculateBounds();
}

// ---------------------------------------------------------------------------
// Builders

namespace {
// Gathers one mesh. Add appends to the three vertex arrays in step, so a returned index is valid
// in each of them.
struct Builder {
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> idx;
    uint32_t Add(const glm::vec3& p, const glm::vec3& nn, const glm::vec2& t) {
        v.push_back(p);
        n.push_back(nn);
        uv.push_back(t);
        return static_cast<uint32_t>(v.size() - 1);
    }
    // Triangle whose front (cross(b-a, c-a)) faces the given direction.
    void Tri(uint32_t a, uint32_t b, uint32_t c, const glm::vec3& facing) {
        // Swapping b and c reverses the winding, so callers need not work it out. With a =
        // (0,0,0), b = (1,0,0), c = (0,0,1) the cross product is (0,-1,0); for a +Y facing the dot
        // is -1 and a, c, b is stored.
        if (glm::dot(glm::cross(v[b] - v[a], v[c] - v[a]), facing) >= 0) idx.insert(idx.end(), {a, b, c});
        else idx.insert(idx.end(), {a, c, b});
    }
    // The corners must run around the outline, in either direction, because the quad is split
    // along the a-c diagonal.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const glm::vec3& facing) {
        Tri(a, b, c, facing);
        Tri(a, c, d, facing);
    }
    // Moves the arrays out, so a builder serves for one mesh. Vertices go in first because
    // SetTriangles checks the indices against them.
    std::shared_ptr<Mesh> Done(std::string name) {
        auto m = std::make_shared<Mesh>();
        m->name = std::move(name);
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(idx), 0);
        m->RecalculateBounds();
        return m;
    }
};

// A count clamped into [lo, hi], with a warning naming what it counts when it was outside.
int ClampCount(int n, int lo, int hi, const char* what) {
    if (n >= lo && n <= hi) return n;
    const int c = std::clamp(n, lo, hi);
    Log::Warning("Procedural mesh: " + std::string(what) + " " + std::to_string(n) + " is outside " +
                 std::to_string(lo) + ".." + std::to_string(hi) + "; using " + std::to_string(c));
    return c;
}

// An authored (float) count as an int in [lo, hi]: NaN and infinities included, never converted out of range.
int CountOf(float f, int lo, int hi) {
    // The test is negated because comparisons with NaN are false, which sends NaN to lo. For
    // 3..256, 300 gives 256 and 7.9 is cut to 7.
    if (!(f >= static_cast<float>(lo))) return lo;
    if (!(f <= static_cast<float>(hi))) return hi;
    return static_cast<int>(f);
}

// The six faces of a cube as (normal, u axis, v axis).
struct Face {
    // In each row of the table below, cross(u, w) equals n, so stepping along u and then w turns
    // counter-clockwise seen from outside.
    glm::vec3 n, u, w;
};
const Face kFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};
}  // namespace

std::shared_ptr<Mesh> MeshBuilder::Box(const glm::vec3& size) {
    Builder b;
    const glm::vec3 h = size * 0.5f;
    for (const Face& f : kFaces) {
        uint32_t q[4];
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            // Size (2,4,6) gives h = (1,2,3); on the +X face the corner (-1,-1) becomes (1,-1,1) *
            // h = (1,-2,3) with UV (0,0). Faces do not share vertices, so the edges stay hard.
            const glm::vec3 p = (f.n + f.u * corners[i].x + f.w * corners[i].y) * h;
            q[i] = b.Add(p, f.n, (corners[i] + 1.0f) * 0.5f);
        }
        b.Quad(q[0], q[1], q[2], q[3], f.n);
    }
    return b.Done("Box");
}

std::shared_ptr<Mesh> MeshBuilder::RoundedBox(const glm::vec3& size, float radius, int subdivisions) {
    const int s = ClampCount(subdivisions, 1, kMaxSubdivisions, "subdivisions");
    const glm::vec3 h = size * 0.5f;
    // The radius cannot exceed half the shortest side: size (2,1,4) with radius 0.8 gives 0.5. The
    // inner max keeps the upper limit of std::clamp from falling below the lower one.
    const float r = std::isnan(radius) ? 0.0f : std::clamp(radius, 0.0f, std::max(0.0f, std::min({h.x, h.y, h.z})));
    const glm::vec3 inner = h - r;
    Builder b;
    for (const Face& f : kFaces) {
        const uint32_t base = static_cast<uint32_t>(b.v.size());
        for (int j = 0; j <= s; ++j)
            for (int i = 0; i <= s; ++i) {
                const float a = -1.0f + 2.0f * i / s, c = -1.0f + 2.0f * j / s;
                // A point on the box surface, pulled onto the rounded shell.
                const glm::vec3 p = (f.n + f.u * a + f.w * c) * h;
                // core is the nearest point of the box shrunk by r, and the vertex lands r away
                // from it. For a cube of side 2 with r = 0.25, p = (1,1,0) has core (0.75,0.75,0)
                // and moves to about (0.927,0.927,0).
                const glm::vec3 core = glm::clamp(p, -inner, inner);
                glm::vec3 d = p - core;
                const float l = glm::length(d);
                // With r = 0 the core equals p and there is no direction to normalise, so the face
                // normal is used.
                const glm::vec3 nrm = l > 1e-6f ? d / l : f.n;
                b.Add(r > 0 ? core + nrm * r : p, r > 0 ? nrm : f.n, {(a + 1) * 0.5f, (c + 1) * 0.5f});
            }
        for (int j = 0; j < s; ++j)
            for (int i = 0; i < s; ++i) {
                // A row holds s + 1 vertices, so the one above i0 is i0 + s + 1. With s = 2, cell
                // i = 0, j = 1 starts at base + 3.
                const uint32_t i0 = base + static_cast<uint32_t>(j * (s + 1) + i);
                b.Quad(i0, i0 + 1, i0 + 1 + static_cast<uint32_t>(s + 1), i0 + static_cast<uint32_t>(s + 1), f.n);
            }
    }
    return b.Done("RoundedBox");
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments) {
    const int n = ClampCount(segments, kMinSegments, kMaxSegments, "segments");
    const float hh = height * 0.5f;
    Builder b;
    for (int i = 0; i <= n; ++i) {  // side, seam duplicated for the UVs
        const float a = 2.0f * Mathf::PI * i / n;
        const glm::vec3 d(std::sin(a), 0, std::cos(a));
        b.Add(d * radius + glm::vec3(0, -hh, 0), d, {static_cast<float>(i) / n, 0});
        b.Add(d * radius + glm::vec3(0, hh, 0), d, {static_cast<float>(i) / n, 1});
    }
    for (int i = 0; i < n; ++i) {
        // Each column added a bottom and then a top vertex, so column i is 2i and 2i + 1. The
        // facing is taken at the middle of the segment.
        const uint32_t k = static_cast<uint32_t>(2 * i);
        const float a = 2.0f * Mathf::PI * (i + 0.5f) / n;
        b.Quad(k, k + 2, k + 3, k + 1, glm::vec3(std::sin(a), 0, std::cos(a)));
    }
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap ? hh : -hh;
        const glm::vec3 nn(0, cap ? 1 : -1, 0);
        // The caps need their own rim vertices because their normals point along Y, not outwards.
        // The centre is c and the rim follows from c + 1 to c + 1 + n.
        const uint32_t c = b.Add({0, y, 0}, nn, {0.5f, 0.5f});
        for (int i = 0; i <= n; ++i) {
            const float a = 2.0f * Mathf::PI * i / n;
            b.Add({std::sin(a) * radius, y, std::cos(a) * radius}, nn,
                  {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        }
        for (int i = 0; i < n; ++i) b.Tri(c, c + 1 + static_cast<uint32_t>(i), c + 2 + static_cast<uint32_t>(i), nn);
    }
    return b.Done("Cylinder");
}

std::shared_ptr<Mesh> MeshBuilder::Cone(float radius, float height, int segments) {
    const int n = ClampCount(segments, kMinSegments, kMaxSegments, "segments");
    const float hh = height * 0.5f;
    // The Y part of the side normal before normalising. Radius 1 and height 2 give 0.5: (1, 0.5)
    // is perpendicular to the edge (-1, 2) that runs from rim to apex. A height of 0 or less gives
    // horizontal normals.
    const float slope = height > 0 ? radius / height : 0.0f;
    Builder b;
    for (int i = 0; i < n; ++i) {
        const float a0 = 2.0f * Mathf::PI * i / n, a1 = 2.0f * Mathf::PI * (i + 1) / n, am = (a0 + a1) * 0.5f;
        auto nrm = [&](float a) { return glm::normalize(glm::vec3(std::sin(a), slope, std::cos(a))); };
        const uint32_t p0 =
            b.Add({std::sin(a0) * radius, -hh, std::cos(a0) * radius}, nrm(a0), {static_cast<float>(i) / n, 0});
        const uint32_t p1 =
            b.Add({std::sin(a1) * radius, -hh, std::cos(a1) * radius}, nrm(a1), {static_cast<float>(i + 1) / n, 0});
        // The apex is repeated for each segment so that each copy can have the normal and u of its
        // segment's middle; with 4 segments the first has u = 0.125.
        const uint32_t tip = b.Add({0, hh, 0}, nrm(am), {(i + 0.5f) / n, 1});
        b.Tri(p0, p1, tip, nrm(am));
    }
    const glm::vec3 down(0, -1, 0);
    const uint32_t c = b.Add({0, -hh, 0}, down, {0.5f, 0.5f});
    for (int i = 0; i <= n; ++i) {
        const float a = 2.0f * Mathf::PI * i / n;
        b.Add({std::sin(a) * radius, -hh, std::cos(a) * radius}, down,
              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int i = 0; i < n; ++i) b.Tri(c, c + 1 + static_cast<uint32_t>(i), c + 2 + static_cast<uint32_t>(i), down);
    return b.Done("Cone");
}

std::shared_ptr<Mesh> MeshBuilder::Plane(const glm::vec2& size) {
    auto m = Grid(size, {1, 1});
    // Grid names its result "Grid", so the name is replaced afterwards.
    m->name = "Plane";
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::Grid(const glm::vec2& size, glm::ivec2 cells) {
    const int cx = ClampCount(cells.x, 1, kMaxCells, "grid cells along x");
    const int cz = ClampCount(cells.y, 1, kMaxCells, "grid cells along z");
    const glm::vec3 up(0, 1, 0);
    Builder b;
    for (int j = 0; j <= cz; ++j)
        for (int i = 0; i <= cx; ++i) {
            const float u = static_cast<float>(i) / cx, w = static_cast<float>(j) / cz;
            // size.y is the extent along z. Two cells over 10 m put vertices at -5, 0 and 5.
            b.Add({(u - 0.5f) * size.x, 0, (w - 0.5f) * size.y}, up, {u, w});
        }
    for (int j = 0; j < cz; ++j)
        for (int i = 0; i < cx; ++i) {
            // With 10 cells along x a row has 11 vertices, so cell i = 3, j = 2 starts at 25 and
            // its corners are 25, 26, 37 and 36.
            const uint32_t i0 = static_cast<uint32_t>(j * (cx + 1) + i);
            b.Quad(i0, i0 + 1, i0 + 2 + static_cast<uint32_t>(cx), i0 + 1 + static_cast<uint32_t>(cx), up);
        }
    return b.Done("Grid");
}

std::shared_ptr<Mesh> MeshBuilder::RoadStrip(const std::vector<glm::vec3>& points, float width) {
    Builder b;
    const glm::vec3 up(0, 1, 0);
    float dist = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        glm::vec3 dir(0, 0, 1);
        if (points.size() > 1) {
            // The direction runs from the previous point to the next, which turns the ribbon
            // evenly at a bend; the two ends use their single neighbour.
            const glm::vec3 a = points[i > 0 ? i - 1 : 0], c = points[std::min(i + 1, points.size() - 1)];
            glm::vec3 d = c - a;
            // Dropping the height keeps the ribbon level from side to side on slopes. If nothing
            // horizontal is left, dir stays +Z, which avoids normalising a zero vector.
            d.y = 0;
            if (glm::length(d) > 1e-6f) dir = glm::normalize(d);
        }
        // Measured in 3D, climbs included, so a texture is not stretched on a slope.
        if (i > 0) dist += glm::length(points[i] - points[i - 1]);
        const glm::vec3 side = glm::normalize(glm::cross(up, dir)) * (width * 0.5f);  // +X for +Z travel
        b.Add(points[i] - side, up, {0, dist});
        b.Add(points[i] + side, up, {1, dist});
    }
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const uint32_t k = static_cast<uint32_t>(2 * i);
        b.Quad(k, k + 1, k + 3, k + 2, up);
    }
    return b.Done("RoadStrip");
}

std::shared_ptr<Mesh> MeshBuilder::FromProcedural(const ProceduralMesh& p, LoadContext* ctx) {
    // Counts outside the builders' ranges: warn with the key, then build with the clamped count.
    auto count = [&](const char* key, float n, int lo, int hi) {
        const int c = CountOf(n, lo, hi);
        // Comparing as float also reports fractions and NaN: 7.5 cells build 7 and warn. The
        // builder then receives a count in range and does not warn again.
        if (ctx && static_cast<float>(c) != n) {
            ctx->Push(key);
            ctx->Warn("a count from " + std::to_string(lo) + " to " + std::to_string(hi) + " was expected; using " +
                      std::to_string(c));
            ctx->Pop();
        }
        return c;
    };
    if (p.shape == "box") return Box(p.size);
    if (p.shape == "roundedBox")
        return RoundedBox(p.size, p.radius,
                          count("subdivisions", static_cast<float>(p.subdivisions), 1, kMaxSubdivisions));
    if (p.shape == "cylinder")
        return Cylinder(p.radius, p.height,
                        count("segments", static_cast<float>(p.segments), kMinSegments, kMaxSegments));
    if (p.shape == "cone")
        return Cone(p.radius, p.height, count("segments", static_cast<float>(p.segments), kMinSegments, kMaxSegments));
    if (p.shape == "plane") return Plane({p.size.x, p.size.z});
    if (p.shape == "grid")
        return Grid({p.size.x, p.size.z},
                    {count("cells", p.cells.x, 1, kMaxCells), count("cells", p.cells.y, 1, kMaxCells)});
    if (p.shape == "roadStrip") {
        // One point has no direction and would give no triangles, so the result is null, as for an
        // unknown shape.
        if (p.points.size() < 2) {
            if (ctx) ctx->Expected("at least two \"points\" for a road strip", Json(p.points.size()));
            return nullptr;
        }
        return RoadStrip(p.points, p.width);
    }
    const std::string what =
        "a shape: \"box\", \"roundedBox\", \"cylinder\", \"cone\", \"plane\", \"grid\" or \"roadStrip\"";
    if (ctx) {
        ctx->Push("shape");
        ctx->Expected(what, Json(p.shape));
        ctx->Pop();
    } else {
        Log::Error("procedural mesh: expected " + what + ", got \"" + p.shape + "\"");
    }
    return nullptr;
}

}  // namespace rw
