/*
 * Fills RGBA byte buffers pixel by pixel on the CPU and turns them into repeating textures.
 * Randomness comes from one integer hash of seed and coordinates, so no state is kept between
 * calls. Smooth patterns interpolate that hash over a lattice that wraps at the texture edge,
 * while grain and the shades of slabs and windows read it directly. The public generators clamp
 * their size inputs first, because buffer sizes and divisors come from them.
 */
#include "engine/render/TextureGenerator.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rw {

namespace {

// A small deterministic hash of integer coordinates to 0..1.
float Hash(uint32_t seed, int x, int y) {
    uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeping 24 bits lets a float hold the integer exactly; both 0 and 1 can come out.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

// Value noise in 0..1 that wraps every `period` cells.
float WrappedNoise(uint32_t seed, float x, float y, int period) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int ix, int iy) {
        // The second modulo brings negative indices into range: with a period of 4, index 4 reads
        // cell 0 and -1 reads cell 3.
        return Hash(seed, ((ix % period) + period) % period, ((iy % period) + period) % period);
    };
    // Smoothstep weights have zero slope at both ends, which hides the creases plain linear
    // blending would leave at cell borders.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Two octaves of wrapped noise, 0..1.
float Fractal(uint32_t seed, int px, int py, int size, int cells) {
    const float u = static_cast<float>(px) / static_cast<float>(size),
                v = static_cast<float>(py) / static_cast<float>(size);
    const float n1 = WrappedNoise(seed, u * static_cast<float>(cells), v * static_cast<float>(cells), cells);
    // The finer octave's period grows with its cell count, so it wraps at the same edge. The
    // weights sum to 1 and keep the result in range.
    const float n2 =
        WrappedNoise(seed + 17, u * static_cast<float>(cells * 4), v * static_cast<float>(cells * 4), cells * 4);
    return n1 * 0.6f + n2 * 0.4f;
}

// `size` is the row width, which Facade passes as `w` even when the image is not square. Clamping
// must precede the byte conversion because shading can push a channel past 1; adding 0.5 rounds,
// so 0.5 is stored as 128.
void Put(std::vector<uint8_t>& px, int size, int x, int y, const glm::vec4& c) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
    for (int k = 0; k < 4; ++k)
        px[i + static_cast<size_t>(k)] = static_cast<uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
}

std::shared_ptr<Texture> Finish(int w, int h, const std::vector<uint8_t>& px) {
    auto t = Texture::FromPixels(w, h, px, true);
    t->SetTiling(true);
    return t;
}

}  // namespace

std::shared_ptr<Texture> TextureGenerator::Noise(int size, const glm::vec4& color, float variation, int cells,
                                                 uint32_t seed) {
    size = std::clamp(size, 4, 1024);
    cells = std::clamp(cells, 1, size);
    std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float n = Fractal(seed, x, y, size, cells);
            const float grain = Hash(seed + 99, x, y) - 0.5f;
            // A variation of 0.2 gives factors from 0.79 to 1.21, as noise contributes up to 0.8
            // of it and grain up to 0.25 either way.
            const float k = 1.0f + variation * ((n - 0.5f) * 1.6f + grain * 0.5f);
            Put(px, size, x, y, glm::vec4(glm::vec3(color) * k, color.a));
        }
    return Finish(size, size, px);
}

std::shared_ptr<Texture> TextureGenerator::Paving(int size, int cells, const glm::vec4& color, const glm::vec4& grout,
                                                  uint32_t seed) {
    size = std::clamp(size, 8, 1024);
    // This limit keeps a slab at least 4 pixels wide, so the divisions by `slab` never see zero.
    cells = std::clamp(cells, 1, size / 4);
    const int slab = size / cells;
    std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Grout takes only the first row and column of a slab, so neighbours are parted by one
            // pixel, not two.
            const bool line = x % slab == 0 || y % slab == 0;
            const float shade = 0.94f + 0.12f * Hash(seed, x / slab, y / slab);
            const float n =
                1.0f + 0.12f * (Fractal(seed, x, y, size, 4) - 0.5f) + 0.06f * (Hash(seed + 5, x, y) - 0.5f);
            const glm::vec4 c = line ? grout : glm::vec4(glm::vec3(color) * shade * n, color.a);
            Put(px, size, x, y, c);
        }
    return Finish(size, size, px);
}

std::shared_ptr<Texture> TextureGenerator::Facade(const FacadeStyle& style, uint32_t seed) {
    const int bays = std::clamp(style.bays, 1, 16), floors = std::clamp(style.floors, 1, 16);
    const int cell = std::clamp(style.pixelsPerBay, 8, 128);
    const int w = bays * cell, h = floors * cell;
    const float ww = std::clamp(style.window.x, 0.05f, 1.0f), wh = std::clamp(style.window.y, 0.05f, 1.0f);
    // The sill's upper limit depends on the clamped height: a window 0.55 high allows at most
    // 0.45, which keeps its top within the floor.
    const float sill = std::clamp(style.sill, 0.0f, 1.0f - wh);
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int bx = x / cell, by = y / cell;
            // v runs up the floor (texture rows go down the image, the mesh's v goes up).
            const float u = (static_cast<float>(x % cell) + 0.5f) / static_cast<float>(cell);
            const float v = 1.0f - (static_cast<float>(y % cell) + 0.5f) / static_cast<float>(cell);
            const float x0 = style.bands ? 0.0f : (1 - ww) * 0.5f, x1 = style.bands ? 1.0f : 1 - x0;
            const float y0 = sill, y1 = sill + wh;
            const float frameW = 0.06f;
            glm::vec4 c = style.wall;
            if (u >= x0 && u <= x1 && v >= y0 && v <= y1) {
                // Bands skip the side frames so that the glass runs on unbroken from bay to bay.
                const bool edge =
                    v - y0 < frameW || y1 - v < frameW || (!style.bands && (u - x0 < frameW || x1 - u < frameW));
                // Mullion down the middle of each pane.
                const bool mullion = style.mullion && std::abs(u - 0.5f) < frameW * 0.4f;
                if (edge || mullion) {
                    c = style.frame;
                } else {
                    // Hashing the window's column and row, not the pixel, gives a whole pane one
                    // brightness; a variation of 0.25 gives 0.75 to 1.25.
                    const float k = 1.0f + style.glassVariation * (Hash(seed, bx, by) - 0.5f) * 2.0f;
                    // A faint sky reflection towards the top of the pane.
                    const float sky = 0.12f * (v - y0) / std::max(wh, 1e-3f);
                    c = glm::vec4(glm::vec3(style.glass) * k + glm::vec3(sky * 0.6f, sky * 0.8f, sky), 1.0f);
                }
            } else {
                const float n = 0.96f + 0.08f * Hash(seed + 3, x, y);
                c = glm::vec4(glm::vec3(style.wall) * n, style.wall.a);
            }
            Put(px, w, x, y, c);
        }
    return Finish(w, h, px);
}

}  // namespace rw
