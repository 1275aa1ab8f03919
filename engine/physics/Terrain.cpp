// Terrain height fields and texture-layer weights.
#include <algorithm>
#include <cmath>

#include "engine/physics/Internal.hpp"

namespace rw {

namespace {
// Reads an array of numbers (no per-element codec: keeps the messages to one per key).
bool ReadNumbers(const Json& j, std::vector<float>& out) {
    // On failure out may hold the numbers before the bad element, so Load reads into a temporary
    // and moves it into the field only once type and count are right.
    if (!j.is_array()) return false;
    out.clear();
    out.reserve(j.size());
    for (const auto& v : j) {
        if (!v.is_number()) return false;
        out.push_back(v.get<float>());
    }
    return true;
}

std::string CountText(size_t n, const char* what) {
    std::string s("an array of ");
    s.append(std::to_string(n));
    s.append(what);
    return s;
}
}  // namespace

void TerrainData::Load(const Json& json, LoadContext& ctx) {
    Asset::Load(json, ctx);
    // Sizes beyond these would ask for gigabytes of samples (or overflow the count).
    constexpr int kMostSamplesPerSide = 4097, kMostAlphamapSide = 4096, kMostLayers = 32;
    // The resolution must be settled before the heights, since it fixes how many samples are
    // expected. A bad value falls back to 2, the smallest grid with one cell, so want becomes 4.
    const int res = heightmapResolution;
    if (res < 2 || res > kMostSamplesPerSide) {
        ctx.Push("heightmapResolution");
        ctx.Expected("an integer from 2 to 4097", json.value("heightmapResolution", Json()));
        ctx.Pop();
        heightmapResolution = 2;
    }
    // The cast widens the product before multiplying, as in the other sample counts here.
    const size_t want = static_cast<size_t>(heightmapResolution) * heightmapResolution;
    if (json.contains("heights")) {
        ctx.Push("heights");
        std::vector<float> h;
        if (!ReadNumbers(json["heights"], h)) ctx.Expected(CountText(want, " numbers"), json["heights"]);
        else {
            if (h.size() != want) ctx.Expected(CountText(want, " numbers"), json["heights"]);
            else heights = std::move(h);
        }
        ctx.Pop();
    }
    // Covers a missing key and rejected data alike: samples of the wrong count are replaced by
    // flat ground, so the array matches the resolution from here on.
    if (heights.size() != want) heights.assign(want, 0.0f);
    const std::pair<const char*, int*> dims[] = {
        {"alphamapWidth", &alphamapWidth}, {"alphamapHeight", &alphamapHeight}, {"alphamapLayers", &alphamapLayers}};
    // A key that is absent, unreadable or out of range leaves its field unchanged. Zero is allowed
    // and makes the expected weight count zero.
    for (const auto& [k, field] : dims) {
        if (!json.contains(k)) continue;
        ctx.Push(k);
        int v = 0;
        if (ReadValue(json[k], v, ctx)) {
            const int most = field == &alphamapLayers ? kMostLayers : kMostAlphamapSide;
            if (v < 0 || v > most) ctx.Expected("an integer from 0 to " + std::to_string(most), json[k]);
            else *field = v;
        }
        ctx.Pop();
    }
    // Computed after the loop above, because it depends on all three accepted dimensions.
    const size_t wantA = static_cast<size_t>(alphamapWidth) * alphamapHeight * alphamapLayers;
    if (json.contains("alphamaps")) {
        ctx.Push("alphamaps");
        std::vector<float> a;
        if (!ReadNumbers(json["alphamaps"], a)) ctx.Expected(CountText(wantA, " weights"), json["alphamaps"]);
        else {
            if (a.size() != wantA) ctx.Expected(CountText(wantA, " weights"), json["alphamaps"]);
            else alphamaps = std::move(a);
        }
        ctx.Pop();
    }
    if (alphamaps.size() != wantA) alphamaps.assign(wantA, 0.0f);
    ++version_;
}

// Samples lie row by row along x, and size.y scales them to a height. Indices outside the grid are
// clamped to the border, so at resolution 5 an x of 7 reads column 4.
float TerrainData::GetHeight(int x, int z) const {
    const int r = heightmapResolution;
    if (r < 2 || heights.size() < static_cast<size_t>(r) * r) return 0.0f;
    x = std::clamp(x, 0, r - 1);
    z = std::clamp(z, 0, r - 1);
    return heights[static_cast<size_t>(z) * r + x] * size.y;
}

float TerrainData::SampleHeight(float lx, float lz) const {
    const int r = heightmapResolution;
    if (r < 2 || size.x <= 0 || size.z <= 0) return 0.0f;
    // Maps the local position to grid units: with size.x 100 and resolution 5, lx 30 gives 30 /
    // 100 * 4 = 1.2, so cell 1 and tx 0.2.
    const float fx = std::clamp(lx / size.x, 0.0f, 1.0f) * (r - 1);
    const float fz = std::clamp(lz / size.z, 0.0f, 1.0f) * (r - 1);
    // On the far edge fx equals r - 1; the limit of r - 2 keeps the point in the last cell with tx
    // 1, so x0 + 1 stays in the grid.
    const int x0 = std::min(static_cast<int>(fx), r - 2), z0 = std::min(static_cast<int>(fz), r - 2);
    const float tx = fx - x0, tz = fz - z0;
    const float h00 = GetHeight(x0, z0), h10 = GetHeight(x0 + 1, z0), h01 = GetHeight(x0, z0 + 1),
                h11 = GetHeight(x0 + 1, z0 + 1);
    // The collider splits each cell along the same diagonal as Bullet's height field (x0,z0)-(x1,z1).
    if (tx >= tz) return h00 + (h10 - h00) * tx + (h11 - h10) * tz;
    return h00 + (h11 - h01) * tx + (h01 - h00) * tz;
}

// A resolution below 2 or a wrong sample count is ignored without a report. On success resolution
// and samples change together, which the indexing in GetHeight relies on.
void TerrainData::SetHeights(int resolution, std::vector<float> h) {
    if (resolution < 2 || h.size() != static_cast<size_t>(resolution) * resolution) return;
    heightmapResolution = resolution;
    heights = std::move(h);
    ++version_;
}

void TerrainData::SetAlphamaps(int width, int height, int layers, std::vector<float> weights) {
    if (width < 0 || height < 0 || layers < 0 || weights.size() != static_cast<size_t>(width) * height * layers) return;
    alphamapWidth = width;
    alphamapHeight = height;
    alphamapLayers = layers;
    alphamaps = std::move(weights);
}

float TerrainData::GetAlphamap(int x, int z, int layer) const {
    if (x < 0 || z < 0 || layer < 0 || x >= alphamapWidth || z >= alphamapHeight || layer >= alphamapLayers)
        return 0.0f;
    // The layers of one texel are adjacent: with width 4 and 3 layers, x 2, z 1, layer 1 is index
    // (4 + 2) * 3 + 1 = 19.
    return alphamaps[(static_cast<size_t>(z) * alphamapWidth + x) * alphamapLayers + layer];
}

// Takes the one texel under a terrain-local point, without blending. An empty result means the
// point is off the map or there is no map.
std::vector<float> TerrainData::GetAlphamapWeights(const glm::vec3& p) const {
    std::vector<float> out;
    if (alphamapWidth <= 0 || alphamapHeight <= 0 || size.x <= 0 || size.z <= 0) return out;
    // floor sends -0.5 to -1, which is rejected below; a plain cast would give 0 and accept a
    // point just outside.
    const int x = static_cast<int>(std::floor(p.x / size.x * alphamapWidth));
    const int z = static_cast<int>(std::floor(p.z / size.z * alphamapHeight));
    if (x < 0 || z < 0 || x >= alphamapWidth || z >= alphamapHeight) return out;
    out.resize(static_cast<size_t>(alphamapLayers));
    for (int l = 0; l < alphamapLayers; ++l) out[static_cast<size_t>(l)] = GetAlphamap(x, z, l);
    return out;
}

// Only the position is subtracted, so the terrain's rotation and scale play no part here or in
// SampleHeight.
std::vector<float> TerrainCollider::GetAlphamapWeights(const glm::vec3& worldPos) const {
    if (!terrainData) return {};
    return terrainData->GetAlphamapWeights(worldPos - transform().position());
}

float TerrainCollider::SampleHeight(const glm::vec3& worldPos) const {
    const glm::vec3 o = transform().position();
    if (!terrainData) return o.y;
    return o.y + terrainData->SampleHeight(worldPos.x - o.x, worldPos.z - o.z);
}

}  // namespace rw
