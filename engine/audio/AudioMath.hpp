// Pure sound arithmetic shared by every audio backend: distance roll-off,
// doppler shift and the mapping of filter cut-off frequencies onto OpenAL's
// shelf filters. Keeping it here means the null backend reports exactly the
// gains and pitches the OpenAL backend is given.
#pragma once

#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Reflect.hpp"

namespace rw {

// How a 3D source gets quieter with distance.
enum class AudioRolloffMode {
    Logarithmic,  // inverse distance: min / distance, held at its value at maxDistance
    Linear,       // full at minDistance, falling in a straight line to silence at maxDistance
};

template <>
struct EnumNames<AudioRolloffMode> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 2> names{"Logarithmic", "Linear"};
};

namespace AudioMath {

inline constexpr float kSpeedOfSound = 343.3f;          // m/s
inline constexpr float kLowPassReference = 5000.0f;     // Hz, corner of OpenAL's high shelf
inline constexpr float kHighPassReference = 250.0f;     // Hz, corner of OpenAL's low shelf
inline constexpr float kFallbackFilterProbe = 1000.0f;  // Hz, where filters are judged without EFX

// Gain (0..1) of a 3D source at `distance` metres from the listener.
float RolloffGain(AudioRolloffMode mode, float minDistance, float maxDistance, float distance);

// Pitch multiplier from the motion of source and listener along the line
// between them (1 when dopplerLevel is 0 or both are still). Velocities in m/s.
float DopplerFactor(float dopplerLevel, const glm::vec3& sourcePos, const glm::vec3& sourceVel,
                    const glm::vec3& listenerPos, const glm::vec3& listenerVel);

// Velocity of something that moved from `from` to `to` in `dt` seconds; zero
// when dt is 0 or the jump is faster than half the speed of sound (a teleport,
// which must not make the sound wail).
glm::vec3 FrameVelocity(const glm::vec3& from, const glm::vec3& to, float dt);

// Magnitude (0..1) of a first-order low-pass with this cut-off at `frequency`.
float LowPassResponse(float cutoffHz, float frequency);
// Magnitude (0..1) of a first-order high-pass with this cut-off at `frequency`.
float HighPassResponse(float cutoffHz, float frequency);

// Gain of OpenAL's high shelf (at 5 kHz) that stands in for a low-pass at `cutoffHz`.
inline float LowPassGainHF(float cutoffHz) { return LowPassResponse(cutoffHz, kLowPassReference); }
// Gain of OpenAL's low shelf (at 250 Hz) that stands in for a high-pass at `cutoffHz`.
inline float HighPassGainLF(float cutoffHz) { return HighPassResponse(cutoffHz, kHighPassReference); }

}  // namespace AudioMath
}  // namespace rw
