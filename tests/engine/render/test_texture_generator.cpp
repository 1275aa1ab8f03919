// Procedural textures: the same parameters give the same pixels, they tile,
// and a facade shows panes and wall where its style puts them.
#include <gtest/gtest.h>

#include "engine/render/TextureGenerator.hpp"

namespace {

glm::vec4 Pixel(const rw::Texture& t, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)) * 4;
    const auto& p = t.pixels();
    return glm::vec4(p[i], p[i + 1], p[i + 2], p[i + 3]) / 255.0f;
}

TEST(TextureGenerator, SameParametersSamePixelsAndEveryTextureTiles) {
    using TG = rw::TextureGenerator;
    const glm::vec4 grey(0.4f, 0.4f, 0.42f, 1);
    EXPECT_EQ(TG::Noise(64, grey, 0.3f, 4, 1)->pixels(), TG::Noise(64, grey, 0.3f, 4, 1)->pixels());
    EXPECT_NE(TG::Noise(64, grey, 0.3f, 4, 1)->pixels(), TG::Noise(64, grey, 0.3f, 4, 2)->pixels());
    const auto noise = TG::Noise(64, grey, 0.3f, 4, 1);
    EXPECT_TRUE(noise->tiling());
    // Opposite edges meet: the last column is close to the first.
    float seam = 0;
    for (int y = 0; y < 64; ++y) seam = std::max(seam, std::abs(Pixel(*noise, 0, y).r - Pixel(*noise, 63, y).r));
    EXPECT_LT(seam, 0.2f);
    // Out-of-range sizes are clamped, not trusted.
    EXPECT_EQ(TG::Noise(-5, grey, 0.3f, 99, 1)->width(), 4);
    EXPECT_EQ(TG::Paving(100000, 0, grey, grey, 1)->width(), 1024);
}

TEST(TextureGenerator, FacadeHasPanesInsideWall) {
    rw::FacadeStyle s;
    s.bays = 2;
    s.floors = 1;
    s.pixelsPerBay = 32;
    s.window = {0.5f, 0.5f};
    s.sill = 0.25f;
    s.glassVariation = 0;
    s.mullion = false;
    const auto t = rw::TextureGenerator::Facade(s, 3);
    ASSERT_EQ(t->width(), 64);
    ASSERT_EQ(t->height(), 32);
    EXPECT_LT(Pixel(*t, 16 - 6, 16).r, 0.4f) << "inside the first window: glass";
    EXPECT_LT(Pixel(*t, 48, 16).r, 0.4f) << "inside the second window";
    EXPECT_GT(Pixel(*t, 1, 16).r, 0.8f) << "between windows: wall";
    EXPECT_GT(Pixel(*t, 16, 2).r, 0.8f) << "above the window: wall";
}

}  // namespace
