#include "game/City/CityGenerator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace city {

namespace {

constexpr int kMaxLines = 64;
constexpr size_t kMaxItems = 4096;
constexpr float kMaxExtent = 2000.0f;  // m from the origin to the outermost street line
constexpr float kBevel = 0.2f;         // m, horizontal run of the sloped curb face
constexpr float kMarkLift = 0.03f;     // m, road markings above the asphalt
constexpr float kLotLift = 0.03f;      // m, lot asphalt above the paving
constexpr float kFloor = 3.3f;         // m, storey height of the facades
constexpr float kBay = 3.2f;           // m, width of one window column
constexpr float kShopFloor = 4.5f;     // m, height of a shopfront ground floor

bool Finite(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

bool ReadNumber(const nlohmann::json& j, const char* key, float lo, float hi, float& out, std::string& error) {
    if (!j.contains(key)) return true;
    const auto& v = j[key];
    if (!Finite(v) || v.get<double>() < lo || v.get<double>() > hi) {
        error = std::string("key '") + key + "': expected a number from " + std::to_string(lo) + " to " +
                std::to_string(hi);
        return false;
    }
    out = v.get<float>();
    return true;
}

bool ReadVec2(const nlohmann::json& v, float limit, glm::vec2& out) {
    if (!v.is_array() || v.size() != 2 || !Finite(v[0]) || !Finite(v[1])) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return std::abs(out.x) <= limit && std::abs(out.y) <= limit;
}

bool ReadCell(const nlohmann::json& v, glm::ivec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer()) return false;
    const auto a = v[0].get<long long>(), b = v[1].get<long long>();
    if (a < 0 || b < 0 || a > kMaxLines || b > kMaxLines) return false;
    out = {static_cast<int>(a), static_cast<int>(b)};
    return true;
}

bool ReadLines(const nlohmann::json& j, const char* key, std::vector<float>& pos, std::vector<float>& width,
               std::string& error) {
    const std::string where = std::string("streets.") + key;
    if (!j.is_object() || !j.contains(key) || !j[key].is_array()) {
        error = "key '" + where + "': expected a list of [position, width]";
        return false;
    }
    const auto& a = j[key];
    if (a.size() < 2 || a.size() > static_cast<size_t>(kMaxLines)) {
        error = "key '" + where + "': expected 2 to " + std::to_string(kMaxLines) + " street lines";
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        glm::vec2 pw;
        if (!ReadVec2(a[i], kMaxExtent, pw) || pw.y < 4.0f || pw.y > 40.0f) {
            error = "key '" + where + "[" + std::to_string(i) + "]': expected [position -2000..2000 m, width 4..40 m]";
            return false;
        }
        if (!pos.empty() && pw.x - pos.back() < (pw.y + width.back()) * 0.5f + 30.0f) {
            error = "key '" + where + "[" + std::to_string(i) + "]': street lines must ascend with room for a block";
            return false;
        }
        pos.push_back(pw.x);
        width.push_back(pw.y);
    }
    return true;
}

}  // namespace

bool ResolveBlocks(Layout& l, std::string& error) {
    const int cx = l.nx() - 1, cz = l.nz() - 1;
    l.cellBlock_.assign(static_cast<size_t>(cx * cz), -1);
    for (size_t b = 0; b < l.blocks.size(); ++b) {
        const glm::ivec4 c = l.blocks[b].cells;
        if (c.x < 0 || c.y < 0 || c.z > cx || c.w > cz || c.x >= c.z || c.y >= c.w) {
            error = "key 'blocks[" + std::to_string(b) + "].cells': outside the grid or empty";
            return false;
        }
        for (int j = c.y; j < c.w; ++j)
            for (int i = c.x; i < c.z; ++i) {
                int& slot = l.cellBlock_[static_cast<size_t>(j * cx + i)];
                if (slot >= 0) {
                    error = "key 'blocks[" + std::to_string(b) + "].cells': overlaps block " + std::to_string(slot);
                    return false;
                }
                slot = static_cast<int>(b);
            }
    }
    for (int j = 0; j < cz; ++j)
        for (int i = 0; i < cx; ++i) {
            int& slot = l.cellBlock_[static_cast<size_t>(j * cx + i)];
            if (slot >= 0) continue;
            slot = static_cast<int>(l.blocks.size());
            l.blocks.push_back(Block{{i, j, i + 1, j + 1}, "buildings"});
        }
    return true;
}

bool Layout::FromJson(const nlohmann::json& j, Layout& out, std::string& error) {
    Layout l;
    if (!j.is_object()) {
        error = "expected a JSON object";
        return false;
    }
    const auto streets = j.contains("streets") ? j["streets"] : nlohmann::json();
    if (!ReadLines(streets, "x", l.x, l.widthX, error) || !ReadLines(streets, "z", l.z, l.widthZ, error)) return false;

    if (!j.contains("heights") || !j["heights"].is_array() || j["heights"].size() != l.z.size()) {
        error = "key 'heights': expected one row per z street line";
        return false;
    }
    for (size_t r = 0; r < l.z.size(); ++r) {
        const auto& row = j["heights"][r];
        if (!row.is_array() || row.size() != l.x.size()) {
            error = "key 'heights[" + std::to_string(r) + "]': expected one height per x street line";
            return false;
        }
        for (const auto& h : row) {
            if (!Finite(h) || std::abs(h.get<double>()) > 500.0) {
                error = "key 'heights[" + std::to_string(r) + "]': expected heights of -500..500 m";
                return false;
            }
            l.heights.push_back(h.get<float>());
        }
    }
    if (!ReadNumber(j, "curbHeight", 0.0f, 0.3f, l.curbHeight, error) ||
        !ReadNumber(j, "sidewalkWidth", 1.0f, 10.0f, l.sidewalkWidth, error) ||
        !ReadNumber(j, "chunkSize", 100.0f, 1e5f, l.chunkSize, error) ||
        !ReadNumber(j, "outskirts", 0.0f, 5000.0f, l.outskirts, error) ||
        !ReadNumber(j, "lightSpacing", 20.0f, 1000.0f, l.lightSpacing, error))
        return false;
    if (j.contains("seed")) {
        if (!j["seed"].is_number_unsigned() || j["seed"].get<unsigned long long>() > 0xFFFFFFFFull) {
            error = "key 'seed': expected a whole number of 0 or more";
            return false;
        }
        l.seed = j["seed"].get<uint32_t>();
    }
    if (j.contains("buildings")) {
        const auto& b = j["buildings"];
        if (!b.is_object()) {
            error = "key 'buildings': expected an object";
            return false;
        }
        if (!ReadNumber(b, "minHeight", 3.0f, 500.0f, l.minHeight, error) ||
            !ReadNumber(b, "maxHeight", 3.0f, 500.0f, l.maxHeight, error) ||
            !ReadNumber(b, "downtownRadius", 10.0f, 1e5f, l.downtownRadius, error))
            return false;
        if (b.contains("downtown") && !ReadVec2(b["downtown"], 1e5f, l.downtown)) {
            error = "key 'buildings.downtown': expected [x, z]";
            return false;
        }
        l.maxHeight = std::max(l.maxHeight, l.minHeight);
    }
    if (j.contains("blocks")) {
        const auto& a = j["blocks"];
        if (!a.is_array() || a.size() > kMaxItems) {
            error = "key 'blocks': expected a list of blocks";
            return false;
        }
        for (size_t b = 0; b < a.size(); ++b) {
            const auto& o = a[b];
            const std::string where = "key 'blocks[" + std::to_string(b) + "]";
            glm::ivec2 c0, c1;
            if (!o.is_object() || !o.contains("cells") || !o["cells"].is_array() || o["cells"].size() != 4 ||
                !ReadCell({o["cells"][0], o["cells"][1]}, c0) || !ReadCell({o["cells"][2], o["cells"][3]}, c1)) {
                error = where + ".cells': expected [x0, z0, x1, z1] cell indices";
                return false;
            }
            Block blk{{c0.x, c0.y, c1.x, c1.y}, "buildings"};
            if (o.contains("kind")) {
                if (!o["kind"].is_string() ||
                    (o["kind"] != "buildings" && o["kind"] != "park" && o["kind"] != "plaza")) {
                    error = where + ".kind': expected \"buildings\", \"park\" or \"plaza\"";
                    return false;
                }
                blk.kind = o["kind"].get<std::string>();
            }
            l.blocks.push_back(blk);
        }
    }
    if (!ResolveBlocks(l, error)) return false;

    if (j.contains("lots")) {
        const auto& a = j["lots"];
        if (!a.is_array() || a.size() > kMaxItems) {
            error = "key 'lots': expected a list of lots";
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            const auto& o = a[i];
            Lot lot;
            const std::string where = "key 'lots[" + std::to_string(i) + "]";
            if (!o.is_object() || !o.contains("name") || !o["name"].is_string() ||
                o["name"].get<std::string>().empty()) {
                error = where + ".name': expected a name";
                return false;
            }
            lot.name = o["name"].get<std::string>();
            if (!o.contains("center") || !ReadVec2(o["center"], 1e5f, lot.center) || !o.contains("size") ||
                !ReadVec2(o["size"], 1000.0f, lot.size) || lot.size.x < 4 || lot.size.y < 4) {
                error = where + "': expected \"center\": [x, z] and \"size\": [w, d] (4 m or more)";
                return false;
            }
            for (const glm::vec2& corner : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f),
                                            glm::vec2(-0.5f, 0.5f), glm::vec2(0.0f)})
                if (l.OnRoad(lot.center.x + corner.x * lot.size.x, lot.center.y + corner.y * lot.size.y)) {
                    error = where + "': the lot lies on a street";
                    return false;
                }
            l.lots.push_back(lot);
        }
    }
    if (j.contains("loops")) {
        const auto& a = j["loops"];
        if (!a.is_array() || a.size() > 256) {
            error = "key 'loops': expected a list of loops";
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            const auto& o = a[i];
            const std::string where = "key 'loops[" + std::to_string(i) + "]";
            LoopSpec loop;
            if (!o.is_object() || !o.contains("name") || !o["name"].is_string() || !o.contains("kind") ||
                !o["kind"].is_string() || (o["kind"] != "race" && o["kind"] != "traffic" && o["kind"] != "pursuit")) {
                error = where + "': expected \"name\" and \"kind\" (\"race\", \"traffic\" or \"pursuit\")";
                return false;
            }
            loop.name = o["name"].get<std::string>();
            loop.kind = o["kind"].get<std::string>();
            if (!o.contains("corners") || !o["corners"].is_array() || o["corners"].size() < 4 ||
                o["corners"].size() > 256) {
                error = where + ".corners': expected 4 or more grid crossings";
                return false;
            }
            for (const auto& c : o["corners"]) {
                glm::ivec2 cell;
                if (!ReadCell(c, cell) || cell.x >= l.nx() || cell.y >= l.nz()) {
                    error = where + ".corners': expected [x line, z line] inside the grid";
                    return false;
                }
                loop.corners.push_back(cell);
            }
            // Every side runs along one street line over existing street segments.
            const size_t n = loop.corners.size();
            for (size_t k = 0; k < n; ++k) {
                const glm::ivec2 a0 = loop.corners[k], a1 = loop.corners[(k + 1) % n];
                const glm::ivec2 a2 = loop.corners[(k + 2) % n];
                const bool alongX = a0.x == a1.x, alongZ = a0.y == a1.y;
                bool ok = (alongX != alongZ);
                if (ok && alongX)
                    for (int s = std::min(a0.y, a1.y); s < std::max(a0.y, a1.y); ++s) ok = ok && l.EdgeAlongX(a0.x, s);
                if (ok && alongZ)
                    for (int s = std::min(a0.x, a1.x); s < std::max(a0.x, a1.x); ++s) ok = ok && l.EdgeAlongZ(s, a0.y);
                // No U-turn on the spot.
                const glm::ivec2 d0 = glm::sign(a1 - a0), d1 = glm::sign(a2 - a1);
                ok = ok && d0 != -d1;
                if (!ok) {
                    error = where + ".corners[" + std::to_string(k) +
                            "]': each side must follow existing street segments along one line, without U-turns";
                    return false;
                }
            }
            l.loops.push_back(loop);
        }
    }
    out = std::move(l);
    return true;
}

float Layout::Height(float wx, float wz) const {
    auto locate = [](const std::vector<float>& lines, float v, int& i, float& t) {
        if (v <= lines.front()) {
            i = 0;
            t = 0;
            return;
        }
        if (v >= lines.back()) {
            i = static_cast<int>(lines.size()) - 2;
            t = 1;
            return;
        }
        i = static_cast<int>(std::upper_bound(lines.begin(), lines.end(), v) - lines.begin()) - 1;
        t = (v - lines[static_cast<size_t>(i)]) / (lines[static_cast<size_t>(i) + 1] - lines[static_cast<size_t>(i)]);
    };
    int i, k;
    float tx, tz;
    locate(x, wx, i, tx);
    locate(z, wz, k, tz);
    auto h = [&](int a, int b) { return heights[static_cast<size_t>(b * nx() + a)]; };
    const float h0 = h(i, k) + (h(i + 1, k) - h(i, k)) * tx;
    const float h1 = h(i, k + 1) + (h(i + 1, k + 1) - h(i, k + 1)) * tx;
    return h0 + (h1 - h0) * tz;
}

bool Layout::EdgeAlongX(int i, int j) const {
    if (i < 0 || i >= nx() || j < 0 || j >= nz() - 1) return false;
    if (i == 0 || i == nx() - 1) return true;
    return BlockOf(i - 1, j) != BlockOf(i, j);
}

bool Layout::EdgeAlongZ(int i, int j) const {
    if (j < 0 || j >= nz() || i < 0 || i >= nx() - 1) return false;
    if (j == 0 || j == nz() - 1) return true;
    return BlockOf(i, j - 1) != BlockOf(i, j);
}

bool Layout::IsNode(int i, int j) const {
    return EdgeAlongX(i, j - 1) || EdgeAlongX(i, j) || EdgeAlongZ(i - 1, j) || EdgeAlongZ(i, j);
}

bool Layout::OnRoad(float wx, float wz) const {
    for (int i = 0; i < nx(); ++i) {
        if (std::abs(wx - x[static_cast<size_t>(i)]) > widthX[static_cast<size_t>(i)] * 0.5f) continue;
        for (int j = 0; j < nz(); ++j) {
            if (std::abs(wz - z[static_cast<size_t>(j)]) <= widthZ[static_cast<size_t>(j)] * 0.5f && IsNode(i, j))
                return true;
            if (j + 1 < nz() && wz > z[static_cast<size_t>(j)] && wz < z[static_cast<size_t>(j) + 1] &&
                EdgeAlongX(i, j))
                return true;
        }
    }
    for (int j = 0; j < nz(); ++j) {
        if (std::abs(wz - z[static_cast<size_t>(j)]) > widthZ[static_cast<size_t>(j)] * 0.5f) continue;
        for (int i = 0; i + 1 < nx(); ++i)
            if (wx > x[static_cast<size_t>(i)] && wx < x[static_cast<size_t>(i) + 1] && EdgeAlongZ(i, j)) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Generation

namespace {

struct Rect {
    float x0, z0, x1, z1;
    Rect Inset(float d) const { return {x0 + d, z0 + d, x1 - d, z1 - d}; }
    float w() const { return x1 - x0; }
    float d() const { return z1 - z0; }
    bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
    bool Contains(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
};

// A small deterministic generator (xorshift) for buildings and props.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 0x9E3779B9u) {
        if (!s) s = 1;
        Next();
    }
    uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    float Unit() { return static_cast<float>(Next() & 0xFFFFFF) / static_cast<float>(0x1000000); }
    float Range(float a, float b) { return a + (b - a) * Unit(); }
    int Int(int a, int b) { return a + static_cast<int>(Next() % static_cast<uint32_t>(b - a + 1)); }
};

const glm::vec3 kUp(0, 1, 0);

class Generator {
public:
    explicit Generator(const Layout& l) : L(l) {
        origin_ = {l.x.front(), l.z.front()};
        chunksX_ = std::max(1, static_cast<int>(std::ceil((l.x.back() - l.x.front()) / l.chunkSize)));
        chunksZ_ = std::max(1, static_cast<int>(std::ceil((l.z.back() - l.z.front()) / l.chunkSize)));
    }

    Model Run() {
        Streets();
        Blocks();
        Outskirts();
        StreetLights();
        for (auto& [key, mesh] : meshes_) {
            Model::Chunk c{static_cast<Layer>(key / 10000), key % 10000, std::move(mesh)};
            model_.chunks.push_back(std::move(c));
        }
        return std::move(model_);
    }

private:
    const Layout& L;
    Model model_;
    std::map<int, MeshData> meshes_;
    glm::vec2 origin_;
    int chunksX_, chunksZ_;

    static size_t SlotCount(Layer layer) {
        switch (layer) {
            case Layer::Roads: return 2;
            case Layer::Buildings: return 5;
            default: return 1;
        }
    }

    // The flat ground (no shadows, few vertices) is one mesh per layer; buildings and
    // props are batched per square so the camera and the shadow pass can skip them.
    MeshData& MeshAt(Layer layer, float wx, float wz) {
        int chunk = 0;
        if (layer == Layer::Buildings || layer == Layer::Props) {
            const int cx = std::clamp(static_cast<int>(std::floor((wx - origin_.x) / L.chunkSize)), 0, chunksX_ - 1);
            const int cz = std::clamp(static_cast<int>(std::floor((wz - origin_.y) / L.chunkSize)), 0, chunksZ_ - 1);
            chunk = cz * chunksX_ + cx;
        }
        MeshData& m = meshes_[static_cast<int>(layer) * 10000 + chunk];
        if (m.subMeshes.empty()) m.subMeshes.resize(SlotCount(layer));
        return m;
    }

    CollisionData* Col(Surface s) { return &model_.colliders[static_cast<size_t>(s)]; }

    glm::vec3 P(float x, float z, float lift) const { return {x, L.Height(x, z) + lift, z}; }

    // One flat-shaded triangle whose front faces `facing`.
    static void Tri(MeshData& m, int slot, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub,
                    glm::vec2 uc, const glm::vec4& color, const glm::vec3& facing, CollisionData* col) {
        glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, facing) < 0) {
            std::swap(b, c);
            std::swap(ub, uc);
            n = -n;
        }
        const float len = glm::length(n);
        if (len < 1e-8f) return;
        n /= len;
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (const auto& [p, uv] : {std::pair{a, ua}, std::pair{b, ub}, std::pair{c, uc}}) {
            m.vertices.push_back(p);
            m.normals.push_back(n);
            m.uv.push_back(uv);
            m.colors.push_back(color);
        }
        auto& idx = m.subMeshes[static_cast<size_t>(slot)];
        idx.insert(idx.end(), {base, base + 1, base + 2});
        if (col) {
            const uint32_t cb = static_cast<uint32_t>(col->vertices.size());
            col->vertices.insert(col->vertices.end(), {a, b, c});
            col->indices.insert(col->indices.end(), {cb, cb + 1, cb + 2});
        }
    }

    // A quad a-b-c-d (in order around its edge) facing `facing`, sharing its four corners.
    static void Quad(MeshData& m, int slot, const glm::vec3 p[4], const glm::vec2 uv[4], const glm::vec4& color,
                     const glm::vec3& facing, CollisionData* col) {
        glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]) + glm::cross(p[2] - p[0], p[3] - p[0]);
        const bool flip = glm::dot(n, facing) < 0;
        const float len = glm::length(n);
        if (len < 1e-8f) return;
        n = (flip ? -n : n) / len;
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (int k = 0; k < 4; ++k) {
            m.vertices.push_back(p[k]);
            m.normals.push_back(n);
            m.uv.push_back(uv[k]);
            m.colors.push_back(color);
        }
        auto& idx = m.subMeshes[static_cast<size_t>(slot)];
        if (!flip) idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        if (col) {
            const uint32_t cb = static_cast<uint32_t>(col->vertices.size());
            col->vertices.insert(col->vertices.end(), {p[0], p[1], p[2], p[3]});
            // Wound like the render triangles, so ground faces up for whatever reads the winding.
            if (!flip) col->indices.insert(col->indices.end(), {cb, cb + 1, cb + 2, cb, cb + 2, cb + 3});
            else col->indices.insert(col->indices.end(), {cb, cb + 2, cb + 1, cb, cb + 3, cb + 2});
        }
    }

    // Grid lines strictly inside (a, b), with a and b.
    static std::vector<float> Splits(const std::vector<float>& lines, float a, float b) {
        std::vector<float> s{a};
        for (float v : lines)
            if (v > a + 1e-3f && v < b - 1e-3f) s.push_back(v);
        s.push_back(b);
        return s;
    }

    // A ground surface over a rectangle, following the height field, split at the grid lines.
    void Ground(Layer layer, int slot, const Rect& r, float lift, const glm::vec4& color, float uvScale,
                CollisionData* col) {
        if (r.w() <= 1e-3f || r.d() <= 1e-3f) return;
        const auto xs = Splits(L.x, r.x0, r.x1), zs = Splits(L.z, r.z0, r.z1);
        for (size_t b = 0; b + 1 < zs.size(); ++b)
            for (size_t a = 0; a + 1 < xs.size(); ++a) {
                const float x0 = xs[a], x1 = xs[a + 1], z0 = zs[b], z1 = zs[b + 1];
                const glm::vec3 p[4] = {P(x0, z0, lift), P(x1, z0, lift), P(x1, z1, lift), P(x0, z1, lift)};
                const glm::vec2 uv[4] = {glm::vec2(x0, z0) / uvScale, glm::vec2(x1, z0) / uvScale,
                                         glm::vec2(x1, z1) / uvScale, glm::vec2(x0, z1) / uvScale};
                Quad(MeshAt(layer, (x0 + x1) * 0.5f, (z0 + z1) * 0.5f), slot, p, uv, color, kUp, col);
            }
    }

    // The four sides of `outer` around `inner`, at one lift.
    void Frame(Layer layer, int slot, const Rect& outer, const Rect& inner, float lift, const glm::vec4& color,
               float uvScale, CollisionData* col) {
        Ground(layer, slot, {outer.x0, outer.z0, outer.x1, inner.z0}, lift, color, uvScale, col);
        Ground(layer, slot, {outer.x0, inner.z1, outer.x1, outer.z1}, lift, color, uvScale, col);
        Ground(layer, slot, {outer.x0, inner.z0, inner.x0, inner.z1}, lift, color, uvScale, col);
        Ground(layer, slot, {inner.x1, inner.z0, outer.x1, inner.z1}, lift, color, uvScale, col);
    }

    // The sloped band between two nested rectangles at two lifts (a curb face).
    void Bevel(const Rect& outer, float outerLift, const Rect& inner, float innerLift, const glm::vec4& color,
               CollisionData* col) {
        // Each side: outer edge (a0 -> a1) and inner edge (b0 -> b1), split where a grid line crosses both.
        struct Side {
            glm::vec2 a0, a1, b0, b1;
            bool alongX;
        };
        const Side sides[4] = {
            {{outer.x0, outer.z0}, {outer.x1, outer.z0}, {inner.x0, inner.z0}, {inner.x1, inner.z0}, true},
            {{outer.x0, outer.z1}, {outer.x1, outer.z1}, {inner.x0, inner.z1}, {inner.x1, inner.z1}, true},
            {{outer.x0, outer.z0}, {outer.x0, outer.z1}, {inner.x0, inner.z0}, {inner.x0, inner.z1}, false},
            {{outer.x1, outer.z0}, {outer.x1, outer.z1}, {inner.x1, inner.z0}, {inner.x1, inner.z1}, false},
        };
        for (const Side& s : sides) {
            const auto& lines = s.alongX ? L.x : L.z;
            const float lo = s.alongX ? std::max(s.a0.x, s.b0.x) : std::max(s.a0.y, s.b0.y);
            const float hi = s.alongX ? std::min(s.a1.x, s.b1.x) : std::min(s.a1.y, s.b1.y);
            std::vector<float> cuts;
            for (float v : lines)
                if (v > lo + 1e-3f && v < hi - 1e-3f) cuts.push_back(v);
            std::vector<glm::vec2> outerPts{s.a0}, innerPts{s.b0};
            for (float c : cuts) {
                outerPts.push_back(s.alongX ? glm::vec2(c, s.a0.y) : glm::vec2(s.a0.x, c));
                innerPts.push_back(s.alongX ? glm::vec2(c, s.b0.y) : glm::vec2(s.b0.x, c));
            }
            outerPts.push_back(s.a1);
            innerPts.push_back(s.b1);
            for (size_t k = 0; k + 1 < outerPts.size(); ++k) {
                const glm::vec3 p[4] = {
                    P(outerPts[k].x, outerPts[k].y, outerLift), P(outerPts[k + 1].x, outerPts[k + 1].y, outerLift),
                    P(innerPts[k + 1].x, innerPts[k + 1].y, innerLift), P(innerPts[k].x, innerPts[k].y, innerLift)};
                const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 0.1f}, {0, 0.1f}};
                const glm::vec2 mid = (outerPts[k] + innerPts[k + 1]) * 0.5f;
                Quad(MeshAt(Layer::Paving, mid.x, mid.y), 0, p, uv, color, kUp, col);
            }
        }
    }

    // An axis-aligned box standing on y0 (no bottom face).
    void Box(Layer layer, int slot, glm::vec3 c, glm::vec3 size, const glm::vec4& color, CollisionData* col,
             bool top = true) {
        MeshData& m = MeshAt(layer, c.x, c.z);
        const glm::vec3 h = size * 0.5f;
        const float y0 = c.y, y1 = c.y + size.y;
        const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const glm::vec3 corners[4] = {
            {c.x - h.x, 0, c.z - h.z}, {c.x + h.x, 0, c.z - h.z}, {c.x + h.x, 0, c.z + h.z}, {c.x - h.x, 0, c.z + h.z}};
        for (int k = 0; k < 4; ++k) {
            const glm::vec3 a = corners[k], b = corners[(k + 1) % 4];
            const glm::vec3 mid = (a + b) * 0.5f - glm::vec3(c.x, 0, c.z);
            const glm::vec3 p[4] = {{a.x, y0, a.z}, {b.x, y0, b.z}, {b.x, y1, b.z}, {a.x, y1, a.z}};
            Quad(m, slot, p, uv, color, glm::normalize(mid), col);
        }
        if (top) {
            const glm::vec3 p[4] = {{corners[0].x, y1, corners[0].z},
                                    {corners[1].x, y1, corners[1].z},
                                    {corners[2].x, y1, corners[2].z},
                                    {corners[3].x, y1, corners[3].z}};
            Quad(m, slot, p, uv, color, kUp, col);
        }
    }

    // ---------------------------------------------------------------- streets

    void Streets() {
        const glm::vec4 asphalt(1.0f), white(0.92f, 0.92f, 0.9f, 1), yellow(0.95f, 0.78f, 0.2f, 1);
        CollisionData* col = Col(Surface::Asphalt);
        const float uv = 8.0f;
        // Crossings.
        for (int j = 0; j < L.nz(); ++j)
            for (int i = 0; i < L.nx(); ++i) {
                if (!L.IsNode(i, j)) continue;
                const float hx = L.widthX[static_cast<size_t>(i)] * 0.5f, hz = L.widthZ[static_cast<size_t>(j)] * 0.5f;
                const float cx = L.x[static_cast<size_t>(i)], cz = L.z[static_cast<size_t>(j)];
                Ground(Layer::Roads, kAsphalt, {cx - hx, cz - hz, cx + hx, cz + hz}, 0, asphalt, uv, col);
            }
        // Segments along x lines (running along z) and along z lines (running along x).
        for (int pass = 0; pass < 2; ++pass) {
            const bool alongX = pass == 0;
            const auto& lines = alongX ? L.x : L.z;
            const auto& widths = alongX ? L.widthX : L.widthZ;
            const auto& cross = alongX ? L.z : L.x;
            const auto& crossW = alongX ? L.widthZ : L.widthX;
            const int n = static_cast<int>(lines.size()), m = static_cast<int>(cross.size());
            for (int i = 0; i < n; ++i)
                for (int j = 0; j + 1 < m; ++j) {
                    if (alongX ? !L.EdgeAlongX(i, j) : !L.EdgeAlongZ(j, i)) continue;
                    const float c = lines[static_cast<size_t>(i)], hw = widths[static_cast<size_t>(i)] * 0.5f;
                    const float s0 = cross[static_cast<size_t>(j)] + crossW[static_cast<size_t>(j)] * 0.5f;
                    const float s1 = cross[static_cast<size_t>(j) + 1] - crossW[static_cast<size_t>(j) + 1] * 0.5f;
                    // A rectangle across (u) and along (v) the street, in world x and z.
                    auto rect = [&](float u0, float u1, float v0, float v1) {
                        return alongX ? Rect{c + u0, v0, c + u1, v1} : Rect{v0, c + u0, v1, c + u1};
                    };
                    Ground(Layer::Roads, kAsphalt, rect(-hw, hw, s0, s1), 0, asphalt, uv, col);
                    const bool outer = i == 0 || i == n - 1;
                    const bool arterial = outer || hw >= 6.5f;
                    auto mark = [&](float u0, float u1, float v0, float v1, const glm::vec4& color) {
                        if (v1 > v0)
                            Ground(Layer::Roads, kMarking, rect(u0, u1, v0, v1), kMarkLift, color, 1.0f, nullptr);
                    };
                    // Zebra crossings where a cross street meets this segment's ends.
                    const bool crossStart = alongX ? (L.EdgeAlongZ(i - 1, j) || L.EdgeAlongZ(i, j))
                                                   : (L.EdgeAlongX(j, i - 1) || L.EdgeAlongX(j, i));
                    const bool crossEnd = alongX ? (L.EdgeAlongZ(i - 1, j + 1) || L.EdgeAlongZ(i, j + 1))
                                                 : (L.EdgeAlongX(j + 1, i - 1) || L.EdgeAlongX(j + 1, i));
                    const float zebraIn = 1.0f, zebraLen = 3.0f;
                    const int stripes = static_cast<int>((2 * hw - 1.0f) / 1.0f);
                    for (int k = 0; k < stripes; ++k) {
                        const float u0 = -hw + 0.75f + static_cast<float>(k) * 1.0f;
                        if (crossStart) mark(u0, u0 + 0.5f, s0 + zebraIn, s0 + zebraIn + zebraLen, white);
                        if (crossEnd) mark(u0, u0 + 0.5f, s1 - zebraIn - zebraLen, s1 - zebraIn, white);
                    }
                    const float a = s0 + (crossStart ? 5.5f : 0.5f), b = s1 - (crossEnd ? 5.5f : 0.5f);
                    // Stop lines at the crossings on the right-hand lane (entering the crossing).
                    if (crossEnd) mark(0.2f, hw - 0.5f, b, b + 0.4f, white);
                    if (crossStart) mark(-hw + 0.5f, -0.2f, a - 0.4f, a, white);
                    // Edge lines.
                    mark(-hw + 0.4f, -hw + 0.55f, a, b, white);
                    mark(hw - 0.55f, hw - 0.4f, a, b, white);
                    // Centre: a double yellow line on the arterials, white dashes elsewhere.
                    if (arterial) {
                        mark(-0.25f, -0.1f, a, b, yellow);
                        mark(0.1f, 0.25f, a, b, yellow);
                    } else {
                        for (float v = a; v + 3.0f <= b; v += 9.0f) mark(-0.075f, 0.075f, v, v + 3.0f, white);
                    }
                }
        }
    }

    // Road-edge rectangle of a block (inside the carriageways around it).
    Rect BlockRect(const Block& b) const {
        const glm::ivec4 c = b.cells;
        return {L.x[static_cast<size_t>(c.x)] + L.widthX[static_cast<size_t>(c.x)] * 0.5f,
                L.z[static_cast<size_t>(c.y)] + L.widthZ[static_cast<size_t>(c.y)] * 0.5f,
                L.x[static_cast<size_t>(c.z)] - L.widthX[static_cast<size_t>(c.z)] * 0.5f,
                L.z[static_cast<size_t>(c.w)] - L.widthZ[static_cast<size_t>(c.w)] * 0.5f};
    }

    // ---------------------------------------------------------------- blocks

    void Blocks() {
        const glm::vec4 curb(0.82f, 0.82f, 0.8f, 1), sidewalk(0.78f, 0.77f, 0.74f, 1), plaza(0.62f, 0.6f, 0.57f, 1);
        const glm::vec4 grass(1.0f);
        const float lift = L.curbHeight;
        for (size_t b = 0; b < L.blocks.size(); ++b) {
            const Block& blk = L.blocks[b];
            const Rect road = BlockRect(blk), top = road.Inset(kBevel), inner = top.Inset(L.sidewalkWidth);
            Bevel(road, 0, top, lift, curb, Col(Surface::Paving));
            Frame(Layer::Paving, 0, top, inner, lift, sidewalk, 2.0f, Col(Surface::Paving));
            Rng rng(L.seed ^ (static_cast<uint32_t>(b) * 7919u + 17u));
            if (blk.kind == "park") {
                Ground(Layer::Grass, 0, inner, lift, grass, 6.0f, Col(Surface::Grass));
                Park(inner, rng);
                continue;
            }
            Ground(Layer::Paving, 0, inner, lift, blk.kind == "plaza" ? sidewalk : plaza, 2.0f, Col(Surface::Paving));
            std::vector<Rect> reserved;
            for (const Lot& lot : L.lots) {
                const Rect r{lot.center.x - lot.size.x * 0.5f, lot.center.y - lot.size.y * 0.5f,
                             lot.center.x + lot.size.x * 0.5f, lot.center.y + lot.size.y * 0.5f};
                if (!r.Overlaps(inner)) continue;
                LotSurface(lot, r);
                reserved.push_back(r.Inset(-3.0f));
            }
            if (blk.kind == "plaza") {
                Plaza(inner, rng, reserved);
                continue;
            }
            Split(inner.Inset(1.0f), rng, reserved, 0);
        }
    }

    void LotSurface(const Lot& lot, const Rect& r) {
        const glm::vec4 asphalt(0.92f, 0.92f, 0.95f, 1), white(0.92f, 0.92f, 0.9f, 1);
        const float lift = L.curbHeight + kLotLift;
        Ground(Layer::Roads, kAsphalt, r, lift, asphalt, 8.0f, Col(Surface::Asphalt));
        const float t = 0.15f, m = 0.6f;
        const Rect o = r.Inset(m), i = o.Inset(t);
        Frame(Layer::Roads, kMarking, o, i, lift + 0.01f, white, 1.0f, nullptr);
        model_.lots.push_back({lot.name, P(lot.center.x, lot.center.y, lift)});
    }

    void Split(const Rect& r, Rng& rng, const std::vector<Rect>& reserved, int depth) {
        const float maxLot = 24.0f + 18.0f * rng.Unit();
        if ((r.w() > maxLot || r.d() > maxLot) && depth < 12) {
            const bool cutX = r.w() >= r.d();
            const float f = rng.Range(0.35f, 0.65f);
            if (cutX) {
                const float c = r.x0 + r.w() * f;
                Split({r.x0, r.z0, c, r.z1}, rng, reserved, depth + 1);
                Split({c, r.z0, r.x1, r.z1}, rng, reserved, depth + 1);
            } else {
                const float c = r.z0 + r.d() * f;
                Split({r.x0, r.z0, r.x1, c}, rng, reserved, depth + 1);
                Split({r.x0, c, r.x1, r.z1}, rng, reserved, depth + 1);
            }
            return;
        }
        Building(r, rng, reserved);
    }

    void Building(const Rect& lotRect, Rng& rng, const std::vector<Rect>& reserved) {
        const Rect r = lotRect.Inset(rng.Range(0.6f, 1.8f));
        if (r.w() < 8.0f || r.d() < 8.0f) return;
        for (const Rect& res : reserved)
            if (res.Overlaps(r)) return;
        const glm::vec2 c((r.x0 + r.x1) * 0.5f, (r.z0 + r.z1) * 0.5f);
        const float t = std::clamp(1.0f - glm::length(c - L.downtown) / L.downtownRadius, 0.0f, 1.0f);
        const float top = L.minHeight + (L.maxHeight - L.minHeight) * t * t;
        float h = rng.Range(L.minHeight, std::max(L.minHeight + 4.0f, top));
        if (t > 0.5f && rng.Unit() < 0.12f) h = std::min(h * 1.5f, L.maxHeight * 1.2f);
        const int floors = std::max(2, static_cast<int>(std::lround(h / kFloor)));
        int slot = kFacadeHouse;
        if (floors >= 12 && rng.Unit() < 0.65f) slot = kFacadeGlass;
        else if (floors >= 5 && rng.Unit() < 0.6f) slot = kFacadeOffice;
        static const glm::vec4 glassTints[] = {
            {0.85f, 0.9f, 0.95f, 1}, {0.7f, 0.78f, 0.85f, 1}, {0.9f, 0.88f, 0.82f, 1}};
        static const glm::vec4 officeTints[] = {
            {0.85f, 0.83f, 0.78f, 1}, {0.7f, 0.72f, 0.74f, 1}, {0.9f, 0.9f, 0.88f, 1}, {0.62f, 0.55f, 0.5f, 1}};
        static const glm::vec4 houseTints[] = {{0.75f, 0.45f, 0.35f, 1}, {0.9f, 0.82f, 0.65f, 1},
                                               {0.8f, 0.75f, 0.7f, 1},   {0.6f, 0.62f, 0.55f, 1},
                                               {0.85f, 0.65f, 0.45f, 1}, {0.7f, 0.68f, 0.75f, 1}};
        glm::vec4 tint;
        if (slot == kFacadeGlass) tint = glassTints[rng.Int(0, 2)];
        else if (slot == kFacadeOffice) tint = officeTints[rng.Int(0, 3)];
        else tint = houseTints[rng.Int(0, 5)];
        const float groundTop =
            std::max({L.Height(r.x0, r.z0), L.Height(r.x1, r.z0), L.Height(r.x1, r.z1), L.Height(r.x0, r.z1)}) +
            L.curbHeight;
        const float groundLow =
            std::min({L.Height(r.x0, r.z0), L.Height(r.x1, r.z0), L.Height(r.x1, r.z1), L.Height(r.x0, r.z1)});
        // Most buildings have shops or a lobby behind big panes on the ground floor.
        const bool shops = slot != kFacadeHouse || rng.Unit() < 0.55f;
        const float base = shops ? groundTop + kShopFloor : groundTop;
        float roof = base + static_cast<float>(shops ? floors - 1 : floors) * kFloor;
        if (shops) Tower(r, kShopfront, tint, groundLow - 0.5f, groundTop, base, kShopFloor, 1);
        Tower(r, slot, tint, shops ? base : groundLow - 0.5f, base, roof, kFloor, 2);
        // A narrower upper tier on some tall buildings.
        if (floors >= 9 && r.w() > 22 && r.d() > 22 && rng.Unit() < 0.45f) {
            const Rect upper = r.Inset(rng.Range(3.0f, 6.0f));
            const int more = rng.Int(3, std::max(3, floors / 2));
            const float roof2 = roof + static_cast<float>(more) * kFloor;
            Tower(upper, slot, tint, roof, base, roof2, kFloor, 2);
            Roof(r, roof, upper);
            roof = roof2;
            RoofTop(upper, roof, rng);
        } else {
            Roof(r, roof, std::nullopt);
            RoofTop(r, roof, rng);
        }
        ++model_.buildings;
    }

    // Four facade walls from y0 to y1; the window grid starts at `ground`, one texture
    // repeat spans `texFloors` storeys of `floorHeight` and two window columns.
    void Tower(const Rect& r, int slot, const glm::vec4& tint, float y0, float ground, float y1, float floorHeight,
               int texFloors) {
        MeshData& m = MeshAt(Layer::Buildings, (r.x0 + r.x1) * 0.5f, (r.z0 + r.z1) * 0.5f);
        const glm::vec2 corners[4] = {{r.x0, r.z0}, {r.x1, r.z0}, {r.x1, r.z1}, {r.x0, r.z1}};
        const glm::vec2 centre((r.x0 + r.x1) * 0.5f, (r.z0 + r.z1) * 0.5f);
        const float vScale = 1.0f / (static_cast<float>(texFloors) * floorHeight);
        for (int k = 0; k < 4; ++k) {
            const glm::vec2 a = corners[k], b = corners[(k + 1) % 4];
            const float len = glm::length(b - a);
            const float bays = std::max(1.0f, std::round(len / kBay));
            const glm::vec3 p[4] = {{a.x, y0, a.y}, {b.x, y0, b.y}, {b.x, y1, b.y}, {a.x, y1, a.y}};
            const glm::vec2 uv[4] = {{0, (y0 - ground) * vScale},
                                     {bays * 0.5f, (y0 - ground) * vScale},
                                     {bays * 0.5f, (y1 - ground) * vScale},
                                     {0, (y1 - ground) * vScale}};
            const glm::vec2 out = (a + b) * 0.5f - centre;
            Quad(m, slot, p, uv, tint, glm::normalize(glm::vec3(out.x, 0, out.y)), Col(Surface::Solid));
        }
    }

    void Roof(const Rect& r, float y, std::optional<Rect> hole) {
        const glm::vec4 grey(0.55f, 0.55f, 0.55f, 1);
        MeshData& m = MeshAt(Layer::Buildings, (r.x0 + r.x1) * 0.5f, (r.z0 + r.z1) * 0.5f);
        auto quad = [&](const Rect& q) {
            if (q.w() <= 0 || q.d() <= 0) return;
            const glm::vec3 p[4] = {{q.x0, y, q.z0}, {q.x1, y, q.z0}, {q.x1, y, q.z1}, {q.x0, y, q.z1}};
            const glm::vec2 uv[4] = {glm::vec2(q.x0, q.z0) / 6.0f, glm::vec2(q.x1, q.z0) / 6.0f,
                                     glm::vec2(q.x1, q.z1) / 6.0f, glm::vec2(q.x0, q.z1) / 6.0f};
            Quad(m, kRoof, p, uv, grey, kUp, Col(Surface::Solid));
        };
        if (!hole) {
            quad(r);
            return;
        }
        const Rect& i = *hole;
        quad({r.x0, r.z0, r.x1, i.z0});
        quad({r.x0, i.z1, r.x1, r.z1});
        quad({r.x0, i.z0, i.x0, i.z1});
        quad({i.x1, i.z0, r.x1, i.z1});
    }

    // Plant rooms and parapet-like boxes on a flat roof.
    void RoofTop(const Rect& r, float y, Rng& rng) {
        const glm::vec4 grey(0.62f, 0.62f, 0.6f, 1);
        const int n = r.w() > 14.0f && r.d() > 14.0f && rng.Unit() < 0.5f ? 1 : 0;
        for (int k = 0; k < n; ++k) {
            const glm::vec3 size(rng.Range(2.5f, std::min(8.0f, r.w() * 0.4f)), rng.Range(1.5f, 3.5f),
                                 rng.Range(2.5f, std::min(8.0f, r.d() * 0.4f)));
            const glm::vec3 c(rng.Range(r.x0 + size.x, r.x1 - size.x), y, rng.Range(r.z0 + size.z, r.z1 - size.z));
            Box(Layer::Buildings, kRoof, c, size, grey, nullptr);
        }
    }

    void Tree(glm::vec2 at, Rng& rng) {
        const float ground = L.Height(at.x, at.y) + L.curbHeight;
        const glm::vec4 bark(0.4f, 0.3f, 0.2f, 1);
        const float trunk = rng.Range(2.2f, 3.2f);
        Box(Layer::Props, 0, {at.x, ground - 0.1f, at.y}, {0.35f, trunk + 0.4f, 0.35f}, bark, Col(Surface::Solid),
            false);
        const float r = rng.Range(1.8f, 3.2f), hgt = r * rng.Range(1.6f, 2.2f);
        const glm::vec4 leaf(rng.Range(0.18f, 0.3f), rng.Range(0.38f, 0.52f), rng.Range(0.12f, 0.2f), 1);
        const glm::vec3 centre(at.x, ground + trunk + hgt * 0.35f, at.y);
        const glm::vec3 topP = centre + glm::vec3(0, hgt * 0.65f, 0), bottom = centre - glm::vec3(0, hgt * 0.35f, 0);
        MeshData& m = MeshAt(Layer::Props, at.x, at.y);
        const int sides = 6;
        const float spin = rng.Range(0.0f, 1.0f);
        for (int k = 0; k < sides; ++k) {
            const float a0 = (static_cast<float>(k) + spin) / sides * 6.2831853f,
                        a1 = (static_cast<float>(k) + 1 + spin) / sides * 6.2831853f;
            const glm::vec3 e0 = centre + glm::vec3(std::cos(a0) * r, 0, std::sin(a0) * r);
            const glm::vec3 e1 = centre + glm::vec3(std::cos(a1) * r, 0, std::sin(a1) * r);
            const glm::vec3 out = glm::normalize((e0 + e1) * 0.5f - centre);
            const glm::vec2 z(0);
            Tri(m, 0, e0, e1, topP, z, z, z, leaf, out + kUp * 0.5f, nullptr);
            Tri(m, 0, e0, e1, bottom, z, z, z, leaf * 0.85f, out - kUp * 0.5f, nullptr);
        }
        ++model_.trees;
    }

    void Park(const Rect& inner, Rng& rng) {
        // Crossing footpaths and trees scattered around them.
        const glm::vec4 path(0.74f, 0.7f, 0.6f, 1);
        const float cx = (inner.x0 + inner.x1) * 0.5f, cz = (inner.z0 + inner.z1) * 0.5f;
        Ground(Layer::Paving, 0, {cx - 1.5f, inner.z0, cx + 1.5f, inner.z1}, L.curbHeight + 0.02f, path, 2.0f, nullptr);
        Ground(Layer::Paving, 0, {inner.x0, cz - 1.5f, cx - 1.5f, cz + 1.5f}, L.curbHeight + 0.02f, path, 2.0f,
               nullptr);
        Ground(Layer::Paving, 0, {cx + 1.5f, cz - 1.5f, inner.x1, cz + 1.5f}, L.curbHeight + 0.02f, path, 2.0f,
               nullptr);
        const int n = static_cast<int>(inner.w() * inner.d() / 260.0f);
        for (int k = 0; k < n; ++k) {
            const glm::vec2 p(rng.Range(inner.x0 + 3, inner.x1 - 3), rng.Range(inner.z0 + 3, inner.z1 - 3));
            if (std::abs(p.x - cx) < 5 || std::abs(p.y - cz) < 5) continue;
            Tree(p, rng);
        }
    }

    void Plaza(const Rect& inner, Rng& rng, const std::vector<Rect>& reserved) {
        for (float x = inner.x0 + 8; x < inner.x1 - 4; x += 14)
            for (float z = inner.z0 + 8; z < inner.z1 - 4; z += 14) {
                bool free = true;
                for (const Rect& r : reserved) free = free && !r.Contains(x, z);
                if (free) Tree({x, z}, rng);
            }
    }

    // ---------------------------------------------------------------- outskirts

    void Outskirts() {
        const glm::vec4 curb(0.82f, 0.82f, 0.8f, 1), sidewalk(0.78f, 0.77f, 0.74f, 1), grass(0.9f, 0.95f, 0.85f, 1);
        const Rect road{L.x.front() - L.widthX.front() * 0.5f, L.z.front() - L.widthZ.front() * 0.5f,
                        L.x.back() + L.widthX.back() * 0.5f, L.z.back() + L.widthZ.back() * 0.5f};
        const Rect top = road.Inset(-kBevel), walk = top.Inset(-L.sidewalkWidth), far = walk.Inset(-L.outskirts);
        Bevel(top, L.curbHeight, road, 0, curb, Col(Surface::Paving));
        Frame(Layer::Paving, 0, walk, top, L.curbHeight, sidewalk, 2.0f, Col(Surface::Paving));
        Frame(Layer::Grass, 0, far, walk, L.curbHeight, grass, 6.0f, Col(Surface::Grass));
        // A belt of trees around the city.
        Rng rng(L.seed ^ 0xA5A5u);
        const float d0 = 12.0f, d1 = 60.0f;
        for (int k = 0; k < 260; ++k) {
            const int side = k % 4;
            const float along = rng.Unit(), depth = rng.Range(d0, d1);
            glm::vec2 p;
            if (side == 0) p = {walk.x0 + along * walk.w(), walk.z0 - depth};
            else if (side == 1) p = {walk.x0 + along * walk.w(), walk.z1 + depth};
            else if (side == 2) p = {walk.x0 - depth, walk.z0 + along * walk.d()};
            else p = {walk.x1 + depth, walk.z0 + along * walk.d()};
            Tree(p, rng);
        }
    }

    // ---------------------------------------------------------------- street lights

    void StreetLights() {
        const glm::vec4 pole(0.28f, 0.3f, 0.32f, 1), lamp(1.0f, 0.97f, 0.85f, 1);
        std::vector<Rect> keepClear;
        for (const Lot& lot : L.lots)
            keepClear.push_back({lot.center.x - lot.size.x * 0.5f - 6, lot.center.y - lot.size.y * 0.5f - 6,
                                 lot.center.x + lot.size.x * 0.5f + 6, lot.center.y + lot.size.y * 0.5f + 6});
        int count = 0;
        for (int pass = 0; pass < 2; ++pass) {
            const bool alongX = pass == 0;
            const auto& lines = alongX ? L.x : L.z;
            const auto& widths = alongX ? L.widthX : L.widthZ;
            const auto& cross = alongX ? L.z : L.x;
            const auto& crossW = alongX ? L.widthZ : L.widthX;
            for (size_t i = 0; i < lines.size(); ++i)
                for (size_t j = 0; j + 1 < cross.size(); ++j) {
                    if (alongX ? !L.EdgeAlongX(static_cast<int>(i), static_cast<int>(j))
                               : !L.EdgeAlongZ(static_cast<int>(j), static_cast<int>(i)))
                        continue;
                    const float hw = widths[i] * 0.5f;
                    const float s0 = cross[j] + crossW[j] * 0.5f + 10.0f,
                                s1 = cross[j + 1] - crossW[j + 1] * 0.5f - 10.0f;
                    const int n = std::max(1, static_cast<int>((s1 - s0) / L.lightSpacing));
                    for (int k = 0; k <= n; ++k) {
                        const float s = s0 + (s1 - s0) * static_cast<float>(k) / static_cast<float>(n);
                        const float side = ((k + static_cast<int>(i)) % 2 == 0) ? 1.0f : -1.0f;
                        const float u = lines[i] + side * (hw + kBevel + 0.8f);
                        const glm::vec2 at = alongX ? glm::vec2(u, s) : glm::vec2(s, u);
                        bool clear = true;
                        for (const Rect& r : keepClear) clear = clear && !r.Contains(at.x, at.y);
                        if (!clear) continue;
                        const float ground = L.Height(at.x, at.y) + L.curbHeight;
                        const float height = 7.5f, reach = 2.0f;
                        Box(Layer::Props, 0, {at.x, ground - 0.1f, at.y}, {0.22f, height + 0.1f, 0.22f}, pole,
                            Col(Surface::Solid));
                        // The arm reaches over the road, the lamp hangs at its end.
                        const glm::vec2 dir = alongX ? glm::vec2(-side, 0) : glm::vec2(0, -side);
                        const glm::vec2 mid = at + dir * (reach * 0.5f), end = at + dir * reach;
                        const glm::vec3 armSize =
                            alongX ? glm::vec3(reach, 0.12f, 0.12f) : glm::vec3(0.12f, 0.12f, reach);
                        Box(Layer::Props, 0, {mid.x, ground + height - 0.2f, mid.y}, armSize, pole, nullptr);
                        const glm::vec3 lampSize =
                            alongX ? glm::vec3(0.7f, 0.18f, 0.35f) : glm::vec3(0.35f, 0.18f, 0.7f);
                        Box(Layer::Props, 0, {end.x, ground + height - 0.38f, end.y}, lampSize, lamp, nullptr);
                        ++count;
                        if (k < n) {
                            const float sNext = s0 + (s1 - s0) * static_cast<float>(k + 1) / static_cast<float>(n);
                            Furniture(alongX, lines[i], hw, -side, 0.5f * (s + sNext), keepClear,
                                      static_cast<uint32_t>(pass * 1000003 + i * 7919 + j * 131 + k));
                        }
                    }
                    // Now and then a row of cones and a barrier by the curb, where work is going on.
                    Rng works(L.seed ^ static_cast<uint32_t>(pass * 1000003 + i * 7919 + j * 131 + 977));
                    if (works.Unit() < 0.14f && s1 - s0 > 30.0f) {
                        const float side = works.Unit() < 0.5f ? 1.0f : -1.0f;
                        const float u = lines[i] + side * (hw - 0.7f);
                        const float start = works.Range(s0 + 5.0f, s1 - 20.0f);
                        for (int c = 0; c < 4; ++c) {
                            const float sc = start + 3.0f * static_cast<float>(c);
                            const glm::vec2 at = alongX ? glm::vec2(u, sc) : glm::vec2(sc, u);
                            model_.props.push_back({"Cone", {at.x, L.Height(at.x, at.y), at.y}, 0.0f});
                        }
                        const float sb = start + 13.0f;
                        const glm::vec2 at = alongX ? glm::vec2(u, sb) : glm::vec2(sb, u);
                        model_.props.push_back({"Barrier", {at.x, L.Height(at.x, at.y), at.y}, alongX ? 0.0f : 90.0f});
                    }
                }
        }
        model_.streetLights = count;
    }

    // A bin, a hydrant or a bench on the sidewalk between two street lights (about
    // every other gap), standing on the kerb side or, for a bench, facing the road.
    void Furniture(bool alongX, float line, float hw, float side, float s, const std::vector<Rect>& keepClear,
                   uint32_t salt) {
        Rng rng(L.seed ^ (salt * 2246822519u + 3266489917u));
        if (rng.Unit() < 0.45f) return;
        const float pick = rng.Unit();
        const char* kind = pick < 0.4f ? "Bin" : pick < 0.7f ? "Hydrant" : "Bench";
        const bool bench = pick >= 0.7f;
        const float u = line + side * (hw + kBevel + (bench ? 2.6f : 0.7f));
        const glm::vec2 at = alongX ? glm::vec2(u, s) : glm::vec2(s, u);
        for (const Rect& r : keepClear)
            if (r.Contains(at.x, at.y)) return;
        // Benches face the road: their front (+Z) points back across the sidewalk.
        float yaw = 0.0f;
        if (alongX) yaw = side > 0 ? -90.0f : 90.0f;
        else yaw = side > 0 ? 180.0f : 0.0f;
        model_.props.push_back({kind, {at.x, L.Height(at.x, at.y) + L.curbHeight, at.y}, yaw});
    }
};

std::string Number(float v) {
    if (std::abs(v) < 0.005f) v = 0.0f;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

}  // namespace

Model Generate(const Layout& layout) {
    if (!layout.valid()) return {};
    Generator g(layout);
    return g.Run();
}

std::vector<glm::vec3> LanePoints(const Layout& l, const LoopSpec& loop) {
    const size_t n = loop.corners.size();
    auto world = [&](glm::ivec2 c) { return glm::vec2(l.x[static_cast<size_t>(c.x)], l.z[static_cast<size_t>(c.y)]); };
    // Lane offset (to the right of the driving direction) of the side from corner k to k + 1.
    auto side = [&](size_t k, glm::vec2& dir, float& offset) {
        const glm::ivec2 a = loop.corners[k], b = loop.corners[(k + 1) % n];
        dir = glm::normalize(world(b) - world(a));
        offset = (a.x == b.x ? l.widthX[static_cast<size_t>(a.x)] : l.widthZ[static_cast<size_t>(a.y)]) * 0.25f;
    };
    std::vector<glm::vec2> corners(n);
    for (size_t k = 0; k < n; ++k) {
        glm::vec2 dIn, dOut;
        float oIn, oOut;
        side((k + n - 1) % n, dIn, oIn);
        side(k, dOut, oOut);
        const glm::vec2 rIn(dIn.y, -dIn.x), rOut(dOut.y, -dOut.x);
        const glm::vec2 p = world(loop.corners[k]);
        // Where the two offset lanes meet (on a straight corner, the one offset).
        corners[k] = std::abs(glm::dot(dIn, dOut)) > 0.5f ? p + rOut * oOut : p + rIn * oIn + rOut * oOut;
    }
    std::vector<glm::vec3> pts;
    for (size_t k = 0; k < n; ++k) {
        const glm::vec2 a = corners[k], b = corners[(k + 1) % n];
        const float len = glm::length(b - a);
        const int steps = std::max(1, static_cast<int>(std::lround(len / 14.0f)));
        for (int s = 0; s < steps; ++s) {
            const glm::vec2 p = a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps));
            pts.emplace_back(p.x, l.Height(p.x, p.y), p.y);
        }
    }
    return pts;
}

std::string LanesText(const Layout& l) {
    std::string out =
        "{\n \"$comment\": \"Generated by the City generator from city/layout.json (roadwend_citygen); "
        "do not edit by hand. Points are on the centre of the right-hand lane, in driving order, closed.\",\n"
        " \"loops\": [\n";
    for (size_t i = 0; i < l.loops.size(); ++i) {
        const LoopSpec& loop = l.loops[i];
        out += "  {\"name\": " + nlohmann::json(loop.name).dump() + ", \"kind\": " + nlohmann::json(loop.kind).dump() +
               ", \"points\": [\n";
        const auto pts = LanePoints(l, loop);
        for (size_t k = 0; k < pts.size(); ++k) {
            out += "   [" + Number(pts[k].x) + ", " + Number(pts[k].y) + ", " + Number(pts[k].z) + "]";
            out += k + 1 < pts.size() ? ",\n" : "\n";
        }
        out += i + 1 < l.loops.size() ? "  ]},\n" : "  ]}\n";
    }
    out += " ]\n}\n";
    return out;
}

}  // namespace city
