// Time spent in the AI drivers' physics steps, for the benchmarks: off unless
// switched on, then each driver and avoidance step adds its wall time.
#pragma once

#include <chrono>

struct ZEVO_AIProfile {
    static inline bool enabled = false;
    static inline double seconds = 0.0;  // accumulated wall time of AI steps

    // Adds the wall time of its scope to `seconds` while profiling is on.
    struct Scope {
        std::chrono::steady_clock::time_point start;
        bool on;
        Scope() : on(enabled) {
            if (on) start = std::chrono::steady_clock::now();
        }
        ~Scope() {
            if (on) seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    };
};
