/*
 * Stateless formulas for the gain, pitch and filter response of a sound. Each one handles its
 * degenerate inputs, such as zero distance, time or cutoff, before it divides.
 */
#include "engine/audio/AudioMath.hpp"

#include <algorithm>
#include <cmath>

namespace rw::AudioMath {

// With distances 2 and 50, a source 10 m away gets 2 / 10 = 0.2 in logarithmic mode and 1 - 8 / 48
// = 0.83 in linear mode. Past 50 m the first stays at 0.04 and the second is silent.
float RolloffGain(AudioRolloffMode mode, float minDistance, float maxDistance, float distance) {
    const float minD = std::max(minDistance, 1e-4f);
    const float maxD = std::max(maxDistance, minD);
    const float d = std::max(distance, 0.0f);
    if (d <= minD) return 1.0f;
    switch (mode) {
        case AudioRolloffMode::Linear:
            // Also covers maxD equal to minD, where the division below would be by zero.
            if (d >= maxD) return 0.0f;
            return 1.0f - (d - minD) / (maxD - minD);
        case AudioRolloffMode::Logarithmic:
        default: return minD / std::min(d, maxD);
    }
}

float DopplerFactor(float dopplerLevel, const glm::vec3& sourcePos, const glm::vec3& sourceVel,
                    const glm::vec3& listenerPos, const glm::vec3& listenerVel) {
    if (dopplerLevel <= 0.0f) return 1.0f;
    const glm::vec3 toListener = listenerPos - sourcePos;
    const float dist = glm::length(toListener);
    if (dist < 1e-4f) return 1.0f;
    const glm::vec3 dir = toListener / dist;
    // Speeds along the line, source toward the listener and listener away from
    // the source; capped at half the speed of sound so the factor stays in [1/3, 3].
    const float cap = 0.5f * kSpeedOfSound;
    // A source approaching at 34.33 m/s gives 343.3 / 308.97, a pitch about 1.11 times higher.
    const float vs = std::clamp(glm::dot(sourceVel, dir) * dopplerLevel, -cap, cap);
    const float vl = std::clamp(glm::dot(listenerVel, dir) * dopplerLevel, -cap, cap);
    return (kSpeedOfSound - vl) / (kSpeedOfSound - vs);
}

glm::vec3 FrameVelocity(const glm::vec3& from, const glm::vec3& to, float dt) {
    if (dt <= 0.0f) return glm::vec3(0.0f);
    const glm::vec3 v = (to - from) / dt;
    return glm::length(v) > 0.5f * kSpeedOfSound ? glm::vec3(0.0f) : v;
}

// Exactly at the cutoff the result is 1 / sqrt(2), about 0.707.
float LowPassResponse(float cutoffHz, float frequency) {
    if (cutoffHz <= 0.0f) return 0.0f;
    const float r = frequency / cutoffHz;
    return 1.0f / std::sqrt(1.0f + r * r);
}

float HighPassResponse(float cutoffHz, float frequency) {
    if (cutoffHz <= 0.0f) return 1.0f;
    if (frequency <= 0.0f) return 0.0f;
    const float r = cutoffHz / frequency;
    return 1.0f / std::sqrt(1.0f + r * r);
}

}  // namespace rw::AudioMath
