// The stored damage state read from any bytes: the parser either rejects the
// text or yields a whole record of finite numbers that writes back and reads
// again as the same record.
#include <cmath>
#include <string>

#include "fuzz/FuzzSupport.hpp"
#include "vehicle/Vehicle/ZEVO_Damage.hpp"

namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Compares floats exactly, so the text form must carry enough digits to restore each value bit for
// bit; rounding on the way counts as a failure. Sizes are checked before elements because the
// loops index both lists by the first one's length.
bool Same(const ZEVO_Damage::DamageData& a, const ZEVO_Damage::DamageData& b) {
    auto meshes = [](const auto& x, const auto& y) {
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i].meshVerts != y[i].meshVerts) return false;
        return true;
    };
    auto wheels = [](const auto& x, const auto& y) {
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i].wheelPosition != y[i].wheelPosition || x[i].wheelRotation != y[i].wheelRotation) return false;
        return true;
    };
    return meshes(a.originalMeshData, b.originalMeshData) && meshes(a.damagedMeshData, b.damagedMeshData) &&
           wheels(a.originalWheelData, b.originalWheelData) && wheels(a.damagedWheelData, b.damagedWheelData) &&
           a.lightData == b.lightData;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rwfuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::NextInput();
    // Built with an explicit length, so zero bytes inside the input stay part of the text instead
    // of ending it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto record = ZEVO_Damage::DamageData::FromJson(text, &why);
    if (!record) {
        if (why.empty()) rwfuzz::Violated("a rejected text gives no reason");
        return 0;
    }
    // These checks come before the round trip because NaN compares unequal to itself: a stored NaN
    // would otherwise show up as a changed record rather than as the bad number it is.
    for (const auto* list : {&record->originalMeshData, &record->damagedMeshData})
        for (const auto& m : *list)
            for (const glm::vec3& v : m.meshVerts)
                if (!Finite(v)) rwfuzz::Violated("a stored vertex is not finite");
    for (const auto* list : {&record->originalWheelData, &record->damagedWheelData})
        for (const auto& w : *list)
            if (!Finite(w.wheelPosition) || !std::isfinite(w.wheelRotation.x) || !std::isfinite(w.wheelRotation.y) ||
                !std::isfinite(w.wheelRotation.z) || !std::isfinite(w.wheelRotation.w))
                rwfuzz::Violated("a wheel pose is not finite");
    const auto again = ZEVO_Damage::DamageData::FromJson(record->ToJson());
    // The empty result is tested first, so Same only ever dereferences a record that was parsed.
    if (!again || !Same(*record, *again)) rwfuzz::Violated("a record does not survive its own text");
    return 0;
}
