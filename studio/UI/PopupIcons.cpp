/*
 * Paints six round icons in code and registers them as UI sprites. Each icon is a function from a
 * point in the unit square to a colour; Badge supplies the common rim and background and consults
 * the icon's own lambda only inside the rim. Draw samples that function several times per pixel
 * and builds the texture.
 */
#include "studio/UI/PopupIcons.hpp"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Draw2D.hpp"
#include "engine/ui/Graphic.hpp"

namespace {
constexpr int kSize = 128;  // pixels

// A square picture: `shade` gives the colour of each pixel centre in 0..1 coordinates (y down); alpha 0 is clear.
std::shared_ptr<rw::Texture> Draw(const std::function<glm::vec4(glm::vec2)>& shade) {
    std::vector<uint8_t> rgba(static_cast<size_t>(kSize * kSize * 4));
    constexpr int kSamples = 3;  // per axis, for smooth edges
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 3 by 3 grid: for x = 0 they lie 1/6, 1/2 and
                    // 5/6 of the way across the pixel.
                    const glm::vec2 p((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / kSize,
                                      (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / kSize);
                    glm::vec4 c = shade(p);
                    // Weighting colour by alpha keeps clear samples, which are black, from
                    // darkening the edges. Three white and six clear samples average to 1/3 in
                    // each channel; dividing by the alpha below gives white again, at alpha 1/3.
                    sum += glm::vec4(glm::vec3(c) * c.a, c.a);
                }
            sum /= static_cast<float>(kSamples * kSamples);
            // A fully clear pixel has no alpha to divide by and takes black instead of NaN.
            const glm::vec3 color = sum.a > 0.0f ? glm::vec3(sum) / sum.a : glm::vec3(0.0f);
            uint8_t* px = &rgba[static_cast<size_t>((y * kSize + x) * 4)];
            // Adding 0.5 before the cast rounds to the nearest byte, so 0.5 becomes 128.
            for (int i = 0; i < 3; ++i) px[i] = static_cast<uint8_t>(glm::clamp(color[i], 0.0f, 1.0f) * 255.0f + 0.5f);
            px[3] = static_cast<uint8_t>(glm::clamp(sum.a, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return rw::Texture::FromPixels(kSize, kSize, rgba, true);
}

const glm::vec4 kClear(0.0f);
const glm::vec4 kWhite(1.0f);

bool InCircle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) <= r; }
bool InBox(glm::vec2 p, glm::vec2 min, glm::vec2 max) {
    return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
}
// Inside the triangle a, b, c (either winding).
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // The sign tells on which side of the line from u to v the point w lies; 0 means on the line.
    auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 w) {
        return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
    };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    // Only mixed signs put the point outside, so points on an edge count as inside.
    return !(neg && pos);
}
// A round badge of `fill` with a white rim, and `inner` drawn on it.
glm::vec4 Badge(glm::vec2 p, glm::vec4 fill, const std::function<glm::vec4(glm::vec2)>& inner) {
    // Distances are fractions of the picture's width: the rim runs from 0.44 to 0.49, leaving a
    // clear margin of 0.01 at the sides.
    const float r = glm::length(p - glm::vec2(0.5f));
    if (r > 0.49f) return kClear;
    if (r > 0.44f) return kWhite;
    const glm::vec4 c = inner(p);
    // Alpha 0 from the lambda means background. Any other colour replaces the fill and is not
    // blended with it.
    return c.a > 0.0f ? c : fill;
}

// Chequered flag on a pole.
glm::vec4 Race(glm::vec2 p) {
    return Badge(p, {0.85f, 0.2f, 0.15f, 1}, [](glm::vec2 q) {
        if (InBox(q, {0.27f, 0.22f}, {0.31f, 0.8f})) return kWhite;
        if (InBox(q, {0.31f, 0.24f}, {0.75f, 0.56f})) {
            // The cloth is 0.44 by 0.32, giving 5 columns and 4 rows. The point (0.45, 0.30) falls
            // in column 1, row 0; the sum is odd, so it is dark.
            const int cx = static_cast<int>((q.x - 0.31f) / 0.088f), cy = static_cast<int>((q.y - 0.24f) / 0.08f);
            return (cx + cy) % 2 == 0 ? kWhite : glm::vec4(0.08f, 0.08f, 0.08f, 1);
        }
        return kClear;
    });
}
// A police light bar: red and blue halves over a car roof.
glm::vec4 Pursuit(glm::vec2 p) {
    return Badge(p, {0.12f, 0.16f, 0.3f, 1}, [](glm::vec2 q) {
        if (InBox(q, {0.24f, 0.34f}, {0.49f, 0.48f})) return glm::vec4(0.95f, 0.15f, 0.15f, 1);
        // The gap between 0.49 and 0.51 lets the badge colour separate the two lights.
        if (InBox(q, {0.51f, 0.34f}, {0.76f, 0.48f})) return glm::vec4(0.2f, 0.45f, 1.0f, 1);
        if (InBox(q, {0.2f, 0.52f}, {0.8f, 0.64f})) return kWhite;
        if (InCircle(q, {0.32f, 0.68f}, 0.06f) || InCircle(q, {0.68f, 0.68f}, 0.06f)) return kWhite;
        return kClear;
    });
}
// A gate arch.
glm::vec4 Checkpoint(glm::vec2 p) {
    return Badge(p, {0.1f, 0.55f, 0.3f, 1}, [](glm::vec2 q) {
        // The half ring ends at x 0.22 to 0.3 and 0.7 to 0.78, exactly where the two posts carry
        // on downward.
        const float r = glm::length(q - glm::vec2(0.5f, 0.55f));
        if (q.y <= 0.55f && r >= 0.2f && r <= 0.28f) return kWhite;
        if (q.y > 0.55f && q.y < 0.76f && ((q.x >= 0.22f && q.x <= 0.3f) || (q.x >= 0.7f && q.x <= 0.78f)))
            return kWhite;
        return kClear;
    });
}
// A traffic cone.
glm::vec4 Trailblazer(glm::vec2 p) {
    return Badge(p, {0.2f, 0.2f, 0.24f, 1}, [](glm::vec2 q) {
        if (InBox(q, {0.26f, 0.72f}, {0.74f, 0.78f})) return glm::vec4(1.0f, 0.5f, 0.05f, 1);
        if (InTriangle(q, {0.5f, 0.18f}, {0.32f, 0.72f}, {0.68f, 0.72f})) {
            // The stripes are tested inside the triangle, so its slanted sides cut them to shape.
            if ((q.y > 0.38f && q.y < 0.45f) || (q.y > 0.56f && q.y < 0.63f)) return kWhite;
            return glm::vec4(1.0f, 0.5f, 0.05f, 1);
        }
        return kClear;
    });
}
// A spanner.
glm::vec4 Repair(glm::vec2 p) {
    return Badge(p, {0.25f, 0.35f, 0.5f, 1}, [](glm::vec2 q) {
        // Along the diagonal from the lower left to the upper right.
        const glm::vec2 axis = glm::normalize(glm::vec2(1.0f, -1.0f));
        const glm::vec2 d = q - glm::vec2(0.5f);
        // Splits the offset from the centre into a part along the handle and a part across it. As
        // y runs down, the axis (1, -1) points to the upper right.
        const float along = glm::dot(d, axis), across = glm::dot(d, glm::vec2(-axis.y, axis.x));
        if (std::abs(across) < 0.05f && along > -0.26f && along < 0.16f) return kWhite;
        const glm::vec2 head = glm::vec2(0.5f) + axis * 0.2f;
        // The cut-out reaches 0.07 + 0.065 = 0.135 from the head's centre, past its radius of
        // 0.12, so the jaw opens at the tip.
        if (InCircle(q, head, 0.12f) && !(InCircle(q, head + axis * 0.07f, 0.065f))) return kWhite;
        if (InCircle(q, glm::vec2(0.5f) - axis * 0.26f, 0.06f)) return kWhite;
        return kClear;
    });
}
// A fuel pump.
glm::vec4 Fuel(glm::vec2 p) {
    return Badge(p, {0.85f, 0.55f, 0.05f, 1}, [](glm::vec2 q) {
        if (InBox(q, {0.3f, 0.25f}, {0.58f, 0.76f})) {
            // The window repeats the badge's fill colour to look like a hole, so the two must be
            // changed together.
            if (InBox(q, {0.35f, 0.31f}, {0.53f, 0.45f})) return glm::vec4(0.85f, 0.55f, 0.05f, 1);
            return kWhite;
        }
        // Three overlapping boxes form the hose: out from the body, down, and back inwards.
        if (InBox(q, {0.58f, 0.36f}, {0.66f, 0.4f}) || InBox(q, {0.64f, 0.36f}, {0.68f, 0.66f}) ||
            InBox(q, {0.6f, 0.64f}, {0.68f, 0.68f}))
            return kWhite;
        return kClear;
    });
}
}  // namespace

void RegisterPopupIcons() {
    const std::pair<const char*, glm::vec4 (*)(glm::vec2)> icons[] = {{"Icon_Race", Race},
                                                                      {"Icon_Pursuit", Pursuit},
                                                                      {"Icon_Checkpoint", Checkpoint},
                                                                      {"Icon_Trailblazer", Trailblazer},
                                                                      {"Icon_Repair", Repair},
                                                                      {"Icon_Fuel", Fuel}};
    // Looking the name up first avoids a costly redraw: one icon takes 128 x 128 x 9 = 147456
    // shading calls.
    for (const auto& [name, shade] : icons)
        if (!rw::UISprites::Find(name)) rw::UISprites::Register(name, Draw(shade));
}
