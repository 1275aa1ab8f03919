#include "engine/input/InputScript.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/input/InputControls.hpp"

namespace rw {

InputScript& InputScript::At(double seconds, std::string control, float value, int device) {
    InputScriptEvent e;
    e.time = seconds;
    e.control = std::move(control);
    e.value = value;
    e.device = device;
    events.push_back(std::move(e));
    return *this;
}

InputScript& InputScript::AtFrame(int64_t frame, std::string control, float value, int device) {
    InputScriptEvent e;
    e.frame = frame;
    e.control = std::move(control);
    e.value = value;
    e.device = device;
    events.push_back(std::move(e));
    return *this;
}

InputScript& InputScript::Press(double seconds, std::string control, double holdSeconds, int device) {
    At(seconds, control, 1.0f, device);
    return At(seconds + holdSeconds, std::move(control), 0.0f, device);
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view source, std::string* error) {
    auto fail = [&](const std::string& what) -> std::optional<InputScript> {
        if (error) *error = std::string(source) + ": " + what;
        return std::nullopt;
    };
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return fail("not valid JSON");
    const nlohmann::json* list = &j;
    if (j.is_object()) {
        auto it = j.find("events");
        if (it == j.end()) return fail("expected an \"events\" array");
        list = &*it;
    }
    if (!list->is_array()) return fail("expected an \"events\" array");
    InputScript script;
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& e = (*list)[i];
        const std::string where = "events[" + std::to_string(i) + "]";
        if (!e.is_object()) return fail(where + ": expected an object");
        InputScriptEvent ev;
        const bool hasTime = e.contains("time"), hasFrame = e.contains("frame");
        if (hasTime == hasFrame) return fail(where + ": expected exactly one of \"time\" and \"frame\"");
        if (hasTime) {
            if (!e["time"].is_number() || e["time"].get<double>() < 0) return fail(where + ": key 'time': expected seconds >= 0, got " + e["time"].dump());
            ev.time = e["time"].get<double>();
        } else {
            if (!e["frame"].is_number_integer() || e["frame"].get<int64_t>() < 0) return fail(where + ": key 'frame': expected a frame number >= 0, got " + e["frame"].dump());
            ev.frame = e["frame"].get<int64_t>();
        }
        if (!e.contains("control") || !e["control"].is_string()) return fail(where + ": key 'control': expected a control path such as \"<Keyboard>/w\"");
        ev.control = e["control"].get<std::string>();
        auto path = InputControlPath::Parse(ev.control);
        if (!path) return fail(where + ": key 'control': '" + ev.control + "' is not a control path (<Layout>/control)");
        const InputLayout* layout = InputLayouts::Find(path->layout);
        if (!layout) return fail(where + ": key 'control': unknown device layout '" + path->layout + "'");
        const InputControlDesc* c = layout->FindControl(path->control);
        if (!c) return fail(where + ": key 'control': layout '" + layout->name + "' has no control '" + path->control + "'");
        if (!e.contains("value") || !e["value"].is_number()) return fail(where + ": key 'value': expected a number");
        ev.value = e["value"].get<float>();
        if (e.contains("device")) {
            if (!e["device"].is_number_integer() || e["device"].get<int>() < 0 || e["device"].get<int>() > 15)
                return fail(where + ": key 'device': expected a device index from 0 to 15");
            ev.device = e["device"].get<int>();
        }
        script.events.push_back(std::move(ev));
    }
    return script;
}

std::optional<InputScript> InputScript::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Input script '" + path.string() + "' could not be read");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto s = Parse(text.str(), path.string(), &error);
    if (!s) Log::Error("Input script " + error);
    return s;
}

}  // namespace rw
