// A timed list of control changes: the scripted input device of headless
// runs and tests.
//
// File form (JSON):
//   {"events": [
//      {"time": 0.5,  "control": "<Keyboard>/w", "value": 1},
//      {"frame": 30,  "control": "<Gamepad>/leftStick/x", "value": -0.5, "device": 1}
//   ]}
// "time" is unscaled seconds and "frame" a count of input updates, both from
// the update at which playback begins (time 0 and frame 0 apply at once).
// "device" picks the n-th device of that layout (default 0); a missing one
// is added as a virtual device of exactly that layout.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

// Longest script accepted from a file: a day of play, in seconds and in input updates.
inline constexpr double kMaxScriptSeconds = 86400.0;
inline constexpr uint64_t kMaxScriptFrames = 86400ull * 1000;

struct InputScriptEvent {
    double time = -1;     // seconds from the start of playback, or
    int64_t frame = -1;   // input updates from the start of playback
    std::string control;  // "<Layout>/control"
    float value = 0;
    int device = 0;
};

class InputScript {
public:
    std::vector<InputScriptEvent> events;

    // Appends a change at a time (seconds) or a frame.
    InputScript& At(double seconds, std::string control, float value, int device = 0);
    InputScript& AtFrame(int64_t frame, std::string control, float value, int device = 0);
    // A press at `seconds` and the release `holdSeconds` later.
    InputScript& Press(double seconds, std::string control, double holdSeconds, int device = 0);

    // Parses the file form; nullopt with `error` ("<source>: events[3]: ...") when malformed.
    static std::optional<InputScript> Parse(std::string_view jsonText, std::string_view source = "<memory>",
                                            std::string* error = nullptr);
    // Reads and parses a file; errors are logged.
    static std::optional<InputScript> LoadFile(const std::filesystem::path& path);
};

}  // namespace rw
