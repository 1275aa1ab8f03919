// A screenshot's pixels read back by the window tests (origin top-left).
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace rwtest {

struct Screenshot {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};

    // Reads an image file as RGB; false (and no pixels) when it cannot be read.
    bool Load(const std::string& path) {
        int comps = 0;
        px.reset(stbi_load(path.c_str(), &w, &h, &comps, 3));
        return px != nullptr;
    }
    // The colour of a pixel, clamped to the image (0..1 per channel).
    glm::vec3 At(int x, int y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const unsigned char* p = px.get() + (static_cast<size_t>(y) * w + x) * 3;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // Mean colour of the square patch of radius r around a pixel.
    glm::vec3 Patch(int cx, int cy, int r) const {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x, ++n) sum += At(x, y);
        return sum / static_cast<float>(n);
    }
    // How many pixels of the box (top-left pixels, end exclusive) pass the test.
    template <class F>
    int Count(int x0, int y0, int x1, int y1, F test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    }
};

}  // namespace rwtest
