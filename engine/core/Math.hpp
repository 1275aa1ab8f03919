#pragma once
// Scalar, vector and rotation helpers in the world convention:
// metres, +Y up, +Z forward, +X right; angles in degrees at every interface;
// Euler angles compose as yaw (Y), then pitch (X), then roll (Z).
// A positive yaw turns +Z toward +X; a positive pitch tips the nose (+Z) down.

#include <cstdint>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rw {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float (a denormal).
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // ---- scalars ----------------------------------------------------------

    // Clamps to [0, 1].
    static float Clamp01(float v);
    // Clamps to [lo, hi].
    static float Clamp(float v, float lo, float hi);
    static int Clamp(int v, int lo, int hi);
    // Linear interpolation with t clamped to [0, 1].
    static float Lerp(float a, float b, float t);
    static glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
    // Linear interpolation with t as given.
    static float LerpUnclamped(float a, float b, float t);
    static glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);
    // Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float v);
    // A step from current toward target of at most maxDelta that stops at the target.
    static float MoveTowards(float current, float target, float maxDelta);
    static glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
    // 3x² − 2x³ of x clamped to [0, 1].
    static float SmoothStep01(float x);
    // Interpolates from → to with the smoothstep of t (t clamped).
    static float SmoothStep(float from, float to, float t);
    // Frame-rate independent easing: value + (target − value) · clamp01(dt · rate).
    static float Ease(float value, float target, float unscaledDt, float rate);
    static glm::vec3 Ease(const glm::vec3& value, const glm::vec3& target, float unscaledDt, float rate);

    // The critically damped spring toward target, velocity kept by the caller,
    // no speed limit. Smooth time is floored at 0.0001 s. A result that would
    // pass the target lands on it with the velocity zeroed.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
    // Per component.
    static glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                                float smoothTime, float dt);
    // Smooth-damp of an angle (degrees) along the shortest way round.
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt);

    // Signed shortest difference b − a in degrees, in (−180, 180].
    static float DeltaAngle(float a, float b);
    // Lerp of angles (degrees) along the shortest way round, t clamped.
    static float LerpAngle(float a, float b, float t);
    // MoveTowards for angles (degrees) along the shortest way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // t wrapped into [0, length).
    static float Repeat(float t, float length);
    // t bounced between 0 and length.
    static float PingPong(float t, float length);
    // 1 for v >= 0 (zero included), −1 otherwise.
    static float Sign(float v);
    // True when a and b are equal within a small relative tolerance.
    static bool Approximately(float a, float b);
    // Deterministic 2D gradient noise, roughly in [0, 1] (clamped).
    static float PerlinNoise(float x, float y);

    // ---- rotations --------------------------------------------------------

    static glm::quat Identity() { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }
    // Rotation from Euler degrees (x = pitch, y = yaw, z = roll): q = qY · qX · qZ.
    static glm::quat Euler(const glm::vec3& degrees);
    static glm::quat Euler(float pitch, float yaw, float roll) { return Euler(glm::vec3(pitch, yaw, roll)); }
    // Euler degrees of a rotation (inverse of Euler), each in [0, 360).
    static glm::vec3 EulerAngles(const glm::quat& q);
    // Rotation whose +Z looks along forward with +Y as close to up as possible.
    // Zero forward gives the identity.
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
    // Rotation of deg degrees about axis (right-handed).
    static glm::quat AngleAxis(float degrees, const glm::vec3& axis);
    // Angle in degrees between two rotations, in [0, 180].
    static float Angle(const glm::quat& a, const glm::quat& b);
    // Spherical interpolation, t clamped to [0, 1].
    static glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
    // Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
    static glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);
    // Turns from toward to by at most maxDegrees (negative turns away).
    static glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
    // Shortest rotation that turns direction from onto direction to.
    static glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);

    // ---- vectors ----------------------------------------------------------

    // Unsigned angle in degrees between two vectors, in [0, 180]; 0 for a zero vector.
    static float Angle(const glm::vec3& from, const glm::vec3& to);
    // Angle from → to in degrees, positive when turning right-handed about axis.
    static float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
    // v minus its component along the plane normal.
    static glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal);
    // v with its length limited to maxLength.
    static glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);
};

// Seedable deterministic pseudo-random generator (PCG32).
// An instance is not thread-safe; the global one is for the main thread.
class Random {
public:
    explicit Random(std::uint32_t seed = 0x5eed1234u) { Seed(seed); }

    // The process-wide default generator.
    static Random& Global();

    // Restarts the sequence.
    void Seed(std::uint32_t seed);
    // Next raw 32 bits.
    std::uint32_t NextU32();
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Uniform point in the unit ball.
    glm::vec3 InsideUnitSphere();
    // Uniform point on the unit sphere.
    glm::vec3 OnUnitSphere();
    // Uniform point in the unit disc.
    glm::vec2 InsideUnitCircle();

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 1;
};

}  // namespace rw
