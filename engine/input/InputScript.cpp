/*
 * Builds lists of timed control changes, either step by step from code or from JSON text. The
 * builder calls append an event and return the same script, so they chain, and they check nothing
 * they are given. Parse checks the structure, ranges and control paths, and gives up the whole
 * script at the first bad entry, so a caller never receives a partial one. LoadFile feeds a file's
 * text through Parse and logs what either step reports. Events stay in the order they were added;
 * nothing here sorts them by time or frame.
 */
#include "engine/input/InputScript.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/InputControls.hpp"

namespace rw {

// Leaves frame at its default of -1, as AtFrame leaves time at -1, so the field that was set shows
// which clock the event follows.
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

// Press(0.5, "<Keyboard>/w", 0.25) appends value 1 at 0.5 s and value 0 at 0.75 s. The first call
// has to copy the control path because the second one moves it away.
InputScript& InputScript::Press(double seconds, std::string control, double holdSeconds, int device) {
    At(seconds, control, 1.0f, device);
    return At(seconds + holdSeconds, std::move(control), 0.0f, device);
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view source, std::string* error) {
    // Callers may pass no error string; the result is nullopt either way. On success the string is
    // left as it was.
    auto fail = [&](const std::string& what) -> std::optional<InputScript> {
        if (error) *error = std::string(source) + ": " + what;
        return std::nullopt;
    };
    std::string why;
    const std::optional<nlohmann::json> parsed = ParseJson(text, &why);
    if (!parsed) return fail(why);
    const nlohmann::json& j = *parsed;
    // A bare top-level array is accepted as well as an object with an "events" key; list points at
    // whichever holds the entries.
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
        // Equal flags mean both keys or neither, so one comparison rejects both mistakes.
        if (hasTime == hasFrame) return fail(where + ": expected exactly one of \"time\" and \"frame\"");
        if (hasTime) {
            const auto& t = e["time"];
            // Written as a negated range test so that a NaN, which fails both comparisons, is
            // rejected too.
            if (!t.is_number() || !(t.get<double>() >= 0 && t.get<double>() <= kMaxScriptSeconds))
                return fail(where + ": key 'time': expected seconds from 0 to " +
                            std::to_string(static_cast<int>(kMaxScriptSeconds)) + ", got " + DescribeJson(t));
            ev.time = t.get<double>();
        } else {
            const auto& f = e["frame"];
            // The library keeps signed and unsigned integers apart, so each is compared in its own
            // type. Read as int64_t, an unsigned 2^63 would turn negative and slip past the upper
            // limit.
            if (!f.is_number_integer() ||
                (f.is_number_unsigned()
                     ? f.get<uint64_t>() > kMaxScriptFrames
                     : f.get<int64_t>() < 0 || f.get<int64_t>() > static_cast<int64_t>(kMaxScriptFrames)))
                return fail(where + ": key 'frame': expected a frame number from 0 to " +
                            std::to_string(kMaxScriptFrames) + ", got " + DescribeJson(f));
            ev.frame = f.get<int64_t>();
        }
        if (!e.contains("control") || !e["control"].is_string())
            return fail(where + ": key 'control': expected a control path such as \"<Keyboard>/w\"");
        ev.control = e["control"].get<std::string>();
        auto path = InputControlPath::Parse(ev.control);
        if (!path)
            return fail(where + ": key 'control': '" + ev.control + "' is not a control path (<Layout>/control)");
        // Names are resolved against the layouts known at this moment, so a custom layout has to
        // exist before a script that uses it is parsed.
        const InputLayout* layout = InputLayouts::Find(path->layout);
        if (!layout) return fail(where + ": key 'control': unknown device layout '" + path->layout + "'");
        const InputControlDesc* c = layout->FindControl(path->control);
        if (!c)
            return fail(where + ": key 'control': layout '" + layout->name + "' has no control '" + path->control +
                        "'");
        if (!e.contains("value") || !e["value"].is_number() || !(std::abs(e["value"].get<double>()) <= 1e6))
            return fail(where + ": key 'value': expected a number from -1000000 to 1000000");
        ev.value = e["value"].get<float>();
        if (e.contains("device")) {
            const auto& d = e["device"];
            if (!d.is_number_integer() ||
                (d.is_number_unsigned() ? d.get<uint64_t>() > 15 : d.get<int64_t>() < 0 || d.get<int64_t>() > 15))
                return fail(where + ": key 'device': expected a device index from 0 to 15");
            ev.device = static_cast<int>(d.get<int64_t>());
        }
        script.events.push_back(std::move(ev));
    }
    return script;
}

// Parse puts the path in front of its own messages, so the log line names the file and the entry.
std::optional<InputScript> InputScript::LoadFile(const std::filesystem::path& path) {
    std::string error;
    const std::optional<std::string> text = ReadTextFile(path, &error);
    if (!text) {
        Log::Error("Input script " + error);
        return std::nullopt;
    }
    auto s = Parse(*text, path.string(), &error);
    if (!s) Log::Error("Input script " + error);
    return s;
}

}  // namespace rw
