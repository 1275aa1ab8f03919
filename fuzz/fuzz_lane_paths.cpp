// The computer drivers' lane loops read from any bytes as a lane file: every
// loop kept has 3 to kMaxPoints points in range and brake zones in range.
#include <cmath>
#include <fstream>

#include "ai/ZEVO_AILanePaths.hpp"
#include "fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rwfuzz::Setup();
    return 0;
}

namespace {
bool InRange(const glm::vec3& p) {
    // The finite test is needed beside the limit: a NaN compares false with everything and would
    // pass the second test alone. A coordinate of exactly kMaxCoordinate is in range.
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(p[k]) || std::fabs(p[k]) > ZEVO_AILanePaths::kMaxCoordinate) return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::NextInput();
    const std::filesystem::path file = rwfuzz::DataFolder() / "lanes.json";
    {
        // The block closes the stream, so the bytes are written out before LoadFile opens the
        // file. Truncating keeps the tail of a longer earlier input out of this one.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const auto loops = ZEVO_AILanePaths::LoadFile(file.string());
    if (loops.size() > ZEVO_AILanePaths::kMaxLoops) rwfuzz::Violated("more loops than allowed");
    for (const auto& loop : loops) {
        if (loop.points.size() < 3 || loop.points.size() > ZEVO_AILanePaths::kMaxPoints)
            rwfuzz::Violated("a loop with too few or too many points");
        if (loop.kind != "race" && loop.kind != "traffic" && loop.kind != "pursuit")
            rwfuzz::Violated("an unknown kind kept");
        for (const auto& p : loop.points)
            if (!InRange(p)) rwfuzz::Violated("a point out of range");
        if (loop.brakeZones.size() > ZEVO_AILanePaths::kMaxPoints) rwfuzz::Violated("too many brake zones");
        // The speed test is a negated range, so a NaN speed counts as a violation; testing for
        // below 0 or above 500 would let it through.
        for (const auto& z : loop.brakeZones)
            if (!InRange(z.position) || !(z.targetSpeed >= 0 && z.targetSpeed <= 500))
                rwfuzz::Violated("a brake zone out of range");
    }
    return 0;
}
