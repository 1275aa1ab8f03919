/*
 * Implements the scalar, angle, rotation and vector helpers, the gradient noise and the random
 * generator. The angle functions build on Repeat through DeltaAngle, which picks the short way
 * round, and then reuse the plain scalar versions. The rotation functions guard against
 * zero-length input before dividing, and mostly return the identity for it. The noise shuffles its
 * table with its own fixed-seed generator, so drawing from the global one does not change it.
 */
#include "Math.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace rw {

// ---- scalars ----------------------------------------------------------------

float Mathf::Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// A NaN fails both comparisons and is returned unchanged.
float Mathf::Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

int Mathf::Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

glm::vec3 Mathf::Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }

float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

glm::vec3 Mathf::LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

// Also works with a above b: for a = 10, b = 0, v = 2.5 it gives -7.5 / -10 = 0.75. The equality
// test avoids dividing by zero.
float Mathf::InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

// Returns the target itself on the last step, so repeated calls end on the exact value: from 10 to
// 0 by 4 gives 6, 2, 0. A negative maxDelta moves away from the target.
float Mathf::MoveTowards(float current, float target, float maxDelta) {
    const float d = target - current;
    if (std::fabs(d) <= maxDelta) return target;
    return current + Sign(d) * maxDelta;
}

glm::vec3 Mathf::MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    const glm::vec3 d = target - current;
    const float dist = glm::length(d);
    // The zero test matters for a negative maxDelta, where the first test fails and the direction
    // would be 0 / 0.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

float Mathf::SmoothStep01(float x) {
    x = Clamp01(x);
    return x * x * (3.0f - 2.0f * x);
}

float Mathf::SmoothStep(float from, float to, float t) {
    const float s = SmoothStep01(t);
    return from + (to - from) * s;
}

float Mathf::Ease(float value, float target, float unscaledDt, float rate) {
    return value + (target - value) * Clamp01(unscaledDt * rate);
}

glm::vec3 Mathf::Ease(const glm::vec3& value, const glm::vec3& target, float unscaledDt, float rate) {
    return value + (target - value) * Clamp01(unscaledDt * rate);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float c = current - target;
    const float u = (velocity + omega * c) * dt;
    velocity = (velocity - omega * u) * k;
    float result = target + (c + u) * k;
    // Never pass the target: land on it and stop.
    const bool targetAbove = target > current;
    if ((targetAbove && result > target) || (!targetAbove && result <= target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

glm::vec3 Mathf::SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                            float dt) {
    glm::vec3 r;
    for (int i = 0; i < 3; ++i) r[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, dt);
    return r;
}

float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    // Moves the target to the equivalent angle nearest current, so the result may leave [0, 360):
    // from 350 toward 10 the spring aims at 370.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, dt);
}

// Rounding down rather than toward zero makes negative input wrap upward: -30 with length 360
// gives 330. For a tiny negative t the sum can round to length itself, which is why the callers
// that need less than 360 test for it again.
float Mathf::Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// With length 3, an input of 4 stays 4 in the doubled range and folds back to 3 - |4 - 3| = 2.
float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// From 350 to 10 gives 20; from 10 to 350 the wrapped 340 becomes -20. Exactly half a turn stays
// +180.
float Mathf::DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    if (d >= 360.0f) d -= 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// The result is not wrapped: from 350 to 10 with t = 1 it is 370.
float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float d = DeltaAngle(current, target);
    // Within reach the caller's own target value is returned, so 350 toward 10 with a step of 30
    // gives 10, not 370; with a step of 5 it gives 355. A negative maxDelta cannot pass this test
    // and turns away.
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(current, current + d, maxDelta);
}

float Mathf::Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

bool Mathf::Approximately(float a, float b) {
    // The relative part allows about 1 at a million. The denormal part keeps the strict comparison
    // true for 0 against 0, where the relative tolerance is 0.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

namespace {

// Permutation table of the gradient noise, shuffled once with a fixed seed.
const std::array<std::uint8_t, 512>& NoisePermutation() {
    static const std::array<std::uint8_t, 512> table = [] {
        std::array<std::uint8_t, 512> p{};
        for (int i = 0; i < 256; ++i) p[static_cast<size_t>(i)] = static_cast<std::uint8_t>(i);
        Random rng(0x6e6f6973u);
        // Fisher-Yates shuffle: each entry from the top down swaps with one at or below it.
        // Another seed or draw order would change every noise value.
        for (int i = 255; i > 0; --i) {
            const int j = rng.Range(0, i + 1);
            std::swap(p[static_cast<size_t>(i)], p[static_cast<size_t>(j)]);
        }
        // The second copy saves wrapping the index: a permuted value plus yi plus 1 reaches at
        // most 255 + 255 + 1 = 511.
        for (size_t i = 0; i < 256; ++i) p[i + 256] = p[i];
        return p;
    }();
    return table;
}

// The slope and curvature of this curve are zero at 0 and 1, so neighbouring noise cells join
// without visible creases.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// The low three bits pick one of eight directions; the result is the dot product of that direction
// with the offset from the corner.
float Grad(std::uint8_t hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

}  // namespace

// Blends the gradients of the four corners around the point. At whole coordinates the offset to
// the deciding corner is zero, so the result there is exactly 0.5.
float Mathf::PerlinNoise(float x, float y) {
    const auto& p = NoisePermutation();
    const float fx = std::floor(x), fy = std::floor(y);
    // The mask repeats the pattern every 256 units and keeps it continuous below zero, as -1 & 255
    // is 255. The wider integer holds floors too large for an int.
    const int xi = static_cast<int>(static_cast<long long>(fx) & 255);
    const int yi = static_cast<int>(static_cast<long long>(fy) & 255);
    x -= fx;
    y -= fy;
    const float u = Fade(x), v = Fade(y);
    auto at = [&](int i) { return p[static_cast<size_t>(i)]; };
    const int a = at(xi) + yi, b = at(xi + 1) + yi;
    const float n00 = Grad(at(a), x, y);
    const float n10 = Grad(at(b), x - 1.0f, y);
    const float n01 = Grad(at(a + 1), x, y - 1.0f);
    const float n11 = Grad(at(b + 1), x - 1.0f, y - 1.0f);
    const float n = LerpUnclamped(LerpUnclamped(n00, n10, u), LerpUnclamped(n01, n11, u), v);
    // n lies in about [−1, 1]; map to [0, 1].
    return Clamp01(0.5f + 0.5f * n);
}

// ---- rotations --------------------------------------------------------------

glm::quat Mathf::Euler(const glm::vec3& degrees) {
    const glm::quat qy = glm::angleAxis(degrees.y * Deg2Rad, glm::vec3(0, 1, 0));
    const glm::quat qx = glm::angleAxis(degrees.x * Deg2Rad, glm::vec3(1, 0, 0));
    const glm::quat qz = glm::angleAxis(degrees.z * Deg2Rad, glm::vec3(0, 0, 1));
    // The rightmost factor acts on a vector first, so roll comes before pitch and yaw. EulerAngles
    // takes the matrix apart in this same order, so the two must change together.
    return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
    float r = Mathf::Repeat(deg, 360.0f);
    if (r >= 360.0f) r -= 360.0f;
    return r == 0.0f ? 0.0f : r;  // no negative zero
}
}  // namespace

glm::vec3 Mathf::EulerAngles(const glm::quat& q) {
    // R = Ry(yaw) · Rx(pitch) · Rz(roll). In row/column terms:
    //   R[1][2] = −sin(pitch), R[0][2] = sin(yaw)cos(pitch), R[2][2] = cos(yaw)cos(pitch),
    //   R[1][0] = cos(pitch)sin(roll), R[1][1] = cos(pitch)cos(roll).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };  // glm is column-major
    // The root is never negative, so pitch comes out within 90 degrees of level before wrapping.
    // Euler degrees (100, 0, 0) therefore return as (80, 180, 180), the same rotation written
    // differently.
    const float cp = std::sqrt(R(1, 0) * R(1, 0) + R(1, 1) * R(1, 1));
    const float pitch = std::atan2(-R(1, 2), cp);
    float yaw, roll;
    if (cp > 1e-6f) {
        yaw = std::atan2(R(0, 2), R(2, 2));
        roll = std::atan2(R(1, 0), R(1, 1));
    } else {
        // Looking straight up or down: yaw and roll share one axis; put it all in yaw.
        roll = 0.0f;
        // With roll at zero, the first matrix column depends on yaw alone, whatever the pitch, so
        // it still gives a usable angle here.
        yaw = std::atan2(-R(2, 0), R(0, 0));
    }
    return glm::vec3(Wrap360(pitch * Rad2Deg), Wrap360(yaw * Rad2Deg), Wrap360(roll * Rad2Deg));
}

glm::quat Mathf::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    // Written as a negated comparison so that a NaN length also returns the identity.
    if (!(len > 1e-9f)) return Identity();
    const glm::vec3 z = forward / len;
    glm::vec3 x = glm::cross(up, z);
    const float xl = glm::length(x);
    // An up vector parallel to forward, or zero, leaves no sideways axis, so the shortest turn
    // from +Z is used instead.
    if (!(xl > 1e-6f)) return FromToRotation(glm::vec3(0, 0, 1), z);
    x /= xl;
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat Mathf::AngleAxis(float degrees, const glm::vec3& axis) {
    const float len = glm::length(axis);
    if (!(len > 0.0f)) return Identity();
    return glm::angleAxis(degrees * Deg2Rad, axis / len);
}

float Mathf::Angle(const glm::quat& a, const glm::quat& b) {
    const glm::quat d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    // The absolute w treats q and -q as the same rotation, and atan2 stays accurate for small
    // angles, where acos near 1 would lose digits.
    const float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(s, std::fabs(d.w)) * Rad2Deg;
}

glm::quat Mathf::Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

glm::quat Mathf::Lerp(const glm::quat& a, const glm::quat& b, float t) {
    t = Clamp01(t);
    // Both signs of b mean the same rotation; the one on the side of a gives the shorter arc.
    const glm::quat bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(
        glm::quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t));
}

glm::quat Mathf::RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // For rotations 90 degrees apart and a limit of 30, t is 1/3. A negative limit gives a
    // negative t, which extrapolates away from the goal.
    const float t = std::min(1.0f, maxDegrees / angle);
    return glm::normalize(glm::slerp(from, to, t));
}

glm::quat Mathf::FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (!(lf > 0.0f) || !(lt > 0.0f)) return Identity();
    const glm::vec3 a = from / lf, b = to / lt;
    const float d = glm::dot(a, b);
    if (d >= 1.0f - 1e-7f) return Identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite: half a turn about any axis perpendicular to from.
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
        // The X axis gives no perpendicular when from lies along X itself, so Y takes its place.
        if (glm::length(axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), a);
        return glm::angleAxis(PI, glm::normalize(axis));
    }
    const glm::vec3 c = glm::cross(a, b);
    // Normalising (1 + cos, sin · axis) yields the half-angle quaternion without trigonometry. For
    // opposite vectors all four parts approach zero, hence the separate branch above.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

// ---- vectors ----------------------------------------------------------------

float Mathf::Angle(const glm::vec3& from, const glm::vec3& to) {
    // Both arguments scale with the two lengths alike, so the vectors need not be normalised.
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * Rad2Deg;
}

float Mathf::SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    // Opposite vectors have a zero cross product, and Sign(0) is 1, so they give +180.
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

glm::vec3 Mathf::ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal) {
    const float sq = glm::dot(planeNormal, planeNormal);
    if (!(sq > 1e-20f)) return v;
    // Dividing by the squared length lets the normal have any usable length.
    return v - planeNormal * (glm::dot(v, planeNormal) / sq);
}

glm::vec3 Mathf::ClampMagnitude(const glm::vec3& v, float maxLength) {
    const float sq = glm::dot(v, v);
    if (sq > maxLength * maxLength && sq > 0.0f) return v * (maxLength / std::sqrt(sq));
    return v;
}

// ---- Random -----------------------------------------------------------------

Random& Random::Global() {
    static Random global;
    return global;
}

void Random::Seed(std::uint32_t seed) {
    state_ = 0;
    // The increment must be odd for the generator to run through all 2^64 states; the final bit
    // ensures it.
    inc_ = (0xda3e39cb94b95bdbULL << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

std::uint32_t Random::NextU32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // When rot is 0 the second shift would be by 32, which is undefined; the mask makes it 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// The top 24 bits fit a float exactly, and dividing by 2^24 - 1 makes 1.0 reachable.
float Random::Value() { return static_cast<float>(NextU32() >> 8) / 16777215.0f; }

float Random::Range(float min, float max) {
    const float r = min + (max - min) * Value();
    const float lo = std::min(min, max), hi = std::max(min, max);
    // Rounding can carry r just past an end, so it is clamped; min and max may come in either
    // order.
    return std::clamp(r, lo, hi);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Reject the low values that would bias the modulo.
    const std::uint32_t threshold = (0u - span) % span;
    std::uint32_t r;
    do {
        r = NextU32();
    } while (r < threshold);
    return static_cast<int>(static_cast<std::int64_t>(min) + (r % span));
}

// Draws from the enclosing cube until a point falls in the ball, about two tries on average, so
// the number of values used up varies per call.
glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        const float sq = glm::dot(p, p);
        // Dropping points outside the ball keeps directions from crowding toward the cube's
        // corners; dropping those near the centre avoids scaling up a vector that is almost zero.
        if (sq <= 1.0f && sq > 1e-6f) return p / std::sqrt(sq);
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        const glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace rw
