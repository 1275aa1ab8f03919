// Headless scripted driving: drives the player vehicle of the loaded scene from
// an input script and prints one report line per simulated second.
//
// Script file (JSON):
//   {"duration": 30,
//    "keys": [{"time": 0, "throttle": 1, "brake": 0, "steer": 0, "handbrake": 0}, ...]}
// Each key holds its values from its time until the next key's time; missing
// values are 0; keys must be in time order. Steering is -1 (left) .. 1 (right).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZEVO_CarController;

struct DriveScriptKey {
    float time = 0.0f;
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float handbrake = 0.0f;
};

struct DriveScript {
    float duration = 0.0f;   // seconds; 0: the last key's time
    std::vector<DriveScriptKey> keys;
    // The key in force at a time (the zero key before the first).
    DriveScriptKey At(float t) const;
};

// Longest drive a script or --seconds may ask for: a day.
inline constexpr double kMaxDriveSeconds = 86400.0;

// Reads a script; on failure returns none and sets `error` to "<file>: <what>".
std::optional<DriveScript> LoadDriveScript(const std::string& path, std::string& error);
// Reads a script from its text; `path` names it in the error.
std::optional<DriveScript> ParseDriveScript(std::string_view text, const std::string& path, std::string& error);

struct DriveScriptOptions {
    std::string scriptPath;          // --input-script FILE
    bool report = false;             // --report: one line per simulated second on stdout
    std::optional<double> seconds;   // --seconds S: run length (default: the script's duration)
};

// One report line: "t=   1.0 s  speed=  12.3 km/h  rpm= 4500  gear=1  pos=(0.0, 0.0, 12.5)".
std::string DriveReportLine(float time, ZEVO_CarController& car);

// Drives the player vehicle of the running engine's loaded scene (the scene
// manager's player vehicle, else the first car in the scene) for the run
// length, writing the script's values into the car's received inputs every
// physics step. Call after the scene has loaded (the engine needs a
// rw::PhysicsWorld added before the load), instead of Engine::Run.
// Returns 0, or 2 with a one-line error on stderr (bad script, no car).
int RunDriveScript(const DriveScriptOptions& options);
