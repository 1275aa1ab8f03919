// Measurements on rendered or generated sample blocks.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace rw::audiotest {

// One channel out of interleaved samples, frames [begin, end).
inline std::vector<float> Channel(const std::vector<float>& interleaved, int channels, int channel, size_t begin = 0,
                                  size_t end = SIZE_MAX) {
    std::vector<float> out;
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    end = std::min(end, frames);
    for (size_t i = begin; i < end; ++i)
        out.push_back(interleaved[i * static_cast<size_t>(channels) + static_cast<size_t>(channel)]);
    return out;
}

inline double Rms(const std::vector<float>& x) {
    if (x.empty()) return 0;
    double sum = 0;
    for (float v : x) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(x.size()));
}

inline float Peak(const std::vector<float>& x) {
    float p = 0;
    for (float v : x) p = std::max(p, std::abs(v));
    return p;
}

// Frequency from the sign changes of a signal with two crossings per cycle.
inline double ZeroCrossingFrequency(const std::vector<float>& x, int rate) {
    int crossings = 0;
    for (size_t i = 1; i < x.size(); ++i)
        if ((x[i - 1] < 0) != (x[i] < 0)) ++crossings;
    return crossings / 2.0 / (static_cast<double>(x.size()) / rate);
}

// Magnitude of the signal's component at `frequency` (Goertzel), normalised to amplitude.
inline double ToneLevel(const std::vector<float>& x, double frequency, int rate) {
    const double w = 2.0 * std::numbers::pi * frequency / rate;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (float v : x) {
        const double s0 = v + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(x.size());
}

// Largest jump between neighbouring samples, and the jump across the loop seam.
inline float LargestStep(const std::vector<float>& x) {
    float m = 0;
    for (size_t i = 1; i < x.size(); ++i) m = std::max(m, std::abs(x[i] - x[i - 1]));
    return m;
}
inline float SeamStep(const std::vector<float>& x) { return std::abs(x.front() - x.back()); }

}  // namespace rw::audiotest
