/*
 * Builds and samples curves on the rule that keys stay sorted by time, which both binary searches
 * depend on. The constructor sorts, AddKey inserts in place and Linear swaps reversed ends, so
 * code that writes to the public keys directly has to keep that order itself.
 */
#include "Curve.hpp"

#include <algorithm>
#include <cmath>

namespace rw {

// Keys with equal times survive here, unlike in AddKey, and keep their given order. Between other
// keys they form a jump, where Evaluate takes the later key at the shared time.
AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it =
        std::lower_bound(keys.begin(), keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == key.time) return -1;
    it = keys.insert(it, key);
    return static_cast<int>(it - keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) return;
    keys.erase(keys.begin() + index);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    // Written as a negation so that a NaN time also ends here instead of reaching the search.
    if (keys.size() == 1 || !(t > keys.front().time)) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // First key strictly after t; t lies in [k0.time, k1.time).
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    const float dt = k1.time - k0.time;
    if (!(dt > 0.0f)) return k1.value;
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit time while s runs from 0 to 1, hence the factor dt. With flat
    // keys (0, 0) and (2, 10), t = 0.5 gives s = 0.25, h01 = 0.15625 and the value 1.5625.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

float AnimationCurve::Duration() const {
    if (keys.size() < 2) return 0.0f;
    return keys.back().time - keys.front().time;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    // Equal times would divide by zero below, so v1 is dropped.
    if (t0 == t1) {
        c.keys.push_back(Keyframe{t0, v0, 0.0f, 0.0f});
        return c;
    }
    const float slope = (v1 - v0) / (t1 - t0);
    c.keys = {Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}};
    // The slope is the same from either end, so reversed ends need just their order changed.
    if (t1 < t0) std::swap(c.keys[0], c.keys[1]);
    return c;
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) { return EaseInOut(t0, v, t1, v); }

// With t0 equal to t1 the second AddKey is refused and the curve holds v0 alone.
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    c.AddKey(t0, v0);
    c.AddKey(t1, v1);
    return c;
}

}  // namespace rw
