// Axis-aligned boxes for renderer and mesh bounds.
#pragma once

#include <glm/glm.hpp>

namespace rw {

// An axis-aligned box as centre and half-extents (metres in its frame).
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    Bounds() = default;
    Bounds(const glm::vec3& c, const glm::vec3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const glm::vec3& mn, const glm::vec3& mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }

    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    void SetMinMax(const glm::vec3& mn, const glm::vec3& mx) { *this = FromMinMax(mn, mx); }
    // Grows the box to include the point.
    void Encapsulate(const glm::vec3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    // Grows the box to include the other box.
    void Encapsulate(const Bounds& b) { SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }
    // Contains the point (faces included).
    bool Contains(const glm::vec3& p) const {
        const glm::vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& b) const {
        const glm::vec3 d = glm::abs(b.center - center);
        const glm::vec3 e = extents + b.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    // The world box around this local box carried by an affine matrix.
    Bounds Transformed(const glm::mat4& m) const {
        const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
        glm::vec3 e(0.0f);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * extents[j];
        Bounds out;
        out.center = c;
        out.extents = e;
        return out;
    }
    bool operator==(const Bounds&) const = default;
};

// The six clip planes of a view-projection matrix (Gribb-Hartmann), normals inward.
struct Frustum {
    glm::vec4 planes[6];

    explicit Frustum(const glm::mat4& viewProj) {
        const glm::mat4& m = viewProj;
        const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        for (int i = 0; i < 3; ++i) {
            const glm::vec4 row(m[0][i], m[1][i], m[2][i], m[3][i]);
            planes[i * 2] = r3 + row;
            planes[i * 2 + 1] = r3 - row;
        }
    }
    // True when the box is at least partly inside: it is outside when fully behind one plane.
    bool Intersects(const Bounds& b) const {
        for (const auto& p : planes) {
            const glm::vec3 n(p);
            if (glm::dot(n, b.center) + p.w + glm::dot(glm::abs(n), b.extents) < 0) return false;
        }
        return true;
    }
};

}  // namespace rw
