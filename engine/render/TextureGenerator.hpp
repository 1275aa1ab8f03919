// Procedural textures for content: tileable noise, paving and window facades.
// Every texture is generated from its parameters alone (same inputs, same pixels)
// and tiles seamlessly; the returned textures repeat and use mipmaps.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Draw2D.hpp"

namespace rw {

// The look of a facade texture: bays × floors windows on a wall.
struct FacadeStyle {
    int bays = 2;                             // window columns in the texture
    int floors = 2;                           // window rows in the texture
    int pixelsPerBay = 32;                    // texture pixels per window column and row
    glm::vec2 window{0.6f, 0.55f};            // window size as a fraction of the bay (width, height)
    float sill = 0.25f;                       // bottom of the window as a fraction of the floor height
    glm::vec4 wall{1, 1, 1, 1};               // wall colour (white lets vertex colours tint it)
    glm::vec4 glass{0.16f, 0.2f, 0.26f, 1};   // window pane colour
    glm::vec4 frame{0.75f, 0.75f, 0.75f, 1};  // frame colour around each pane
    float glassVariation = 0.25f;             // random brightness change per window, 0..1
    bool bands = false;                       // windows joined into horizontal ribbons (offices)
    bool mullion = true;                      // a vertical bar down the middle of each window
};

struct TextureGenerator {
    // Tileable value noise around a colour; `variation` is the brightness spread (0..1),
    // `cells` the noise cells across the texture.
    static std::shared_ptr<Texture> Noise(int size, const glm::vec4& color, float variation, int cells, uint32_t seed);
    // Paving slabs: noise with grout lines, `cells` slabs across the texture.
    static std::shared_ptr<Texture> Paving(int size, int cells, const glm::vec4& color, const glm::vec4& grout,
                                           uint32_t seed);
    // A wall with a grid of windows (one texture repeat is style.bays × style.floors windows).
    static std::shared_ptr<Texture> Facade(const FacadeStyle& style, uint32_t seed);
};

}  // namespace rw
