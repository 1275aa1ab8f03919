// The game's drive scripts (--input-script): parsed, and the key in force looked up over the run.
#include "app/DriveScript.hpp"
#include "fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rwfuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::NextInput();
    std::string error;
    auto script = ParseDriveScript(rwfuzz::Text(data, size), "fuzz_input", error);
    if (!script) {
        if (error.size() > 1000) rwfuzz::Violated("an error message quotes too much");
        return 0;
    }
    // Written as a negated range so that NaN, for which every comparison is false, is reported
    // too.
    if (!(script->duration >= 0 && script->duration <= kMaxDriveSeconds))
        rwfuzz::Violated("a script runs longer than a day");
    // Samples 21 evenly spaced times, both ends included: a 10-second script is read at 0, 0.5, 1
    // and so on up to 10. With duration 0, every sample falls at time 0.
    for (int i = 0; i <= 20; ++i) {
        const DriveScriptKey k = script->At(script->duration * static_cast<float>(i) / 20.0f);
        if (!(k.throttle >= 0 && k.throttle <= 1 && k.steer >= -1 && k.steer <= 1))
            rwfuzz::Violated("a key outside its range");
    }
    return 0;
}
