#pragma once
// Keyframed curves of one float, evaluated as cubic Hermite segments.

#include <vector>

namespace rw {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope (value per unit time) arriving at the key
    float outTangent = 0.0f;  // slope leaving the key
};

class AnimationCurve {
public:
    std::vector<Keyframe> keys;  // sorted by time

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k);

    // Adds a key with flat tangents; returns its index, or −1 when a key at
    // that time already exists (the curve is unchanged then).
    int AddKey(float time, float value);
    // Adds the key keeping the keys sorted; returns its index or −1 as above.
    int AddKey(const Keyframe& key);
    // Removes the key at index (ignored when out of range).
    void RemoveKey(int index);

    // Value at time t: Hermite between neighbouring keys, held at the first and
    // last value outside the key range; 0 for an empty curve. An infinite
    // tangent makes the segment a step holding the left key's value.
    float Evaluate(float t) const;

    // Number of keys.
    int Length() const { return static_cast<int>(keys.size()); }
    // Time from the first to the last key (0 with fewer than two keys).
    float Duration() const;

    // A straight line through (t0, v0) and (t1, v1): tangents equal the slope.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // A constant value v between t0 and t1.
    static AnimationCurve Constant(float t0, float t1, float v);
    // An S-shaped ease from (t0, v0) to (t1, v1): flat tangents.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
};

}  // namespace rw
