// The "steps" of a play-through script read from any bytes (an object with
// "steps", or a bare list taken as the steps): every step kept has a known
// kind, a finite time of 0 or more, and the target its kind needs.
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/DriveScript.hpp"
#include "engine/core/JsonText.hpp"
#include "fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rwfuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::NextInput();
    auto parsed = rw::ParseJson(rwfuzz::Text(data, size));
    if (!parsed) return 0;
    nlohmann::json j = parsed->is_object() ? std::move(*parsed) : nlohmann::json{{"steps", std::move(*parsed)}};
    DriveScript script;
    std::string error;
    if (!LoadDriveScriptSteps(j, "fuzz_input", script, error)) {
        if (error.empty()) rwfuzz::Violated("a refusal without a message");
        if (error.size() > 1000) rwfuzz::Violated("an error message quotes too much");
        return 0;
    }
    bool drive = false;
    for (const DriveScriptStep& s : script.steps) {
        if (!std::isfinite(s.seconds) || s.seconds < 0) rwfuzz::Violated("a step time that is negative or not finite");
        switch (s.kind) {
            case DriveScriptStep::Kind::WaitState:
            case DriveScriptStep::Kind::Click:
                if (s.target.empty()) rwfuzz::Violated("a step without its target");
                break;
            case DriveScriptStep::Kind::Press:
                if (s.target.empty() || s.target.front() != '<') rwfuzz::Violated("a press that is not a control path");
                break;
            case DriveScriptStep::Kind::Drive: drive = true; break;
            case DriveScriptStep::Kind::Wait: break;
        }
    }
    if (drive != script.hasDriveStep) rwfuzz::Violated("a drive step not marked");
    return 0;
}
