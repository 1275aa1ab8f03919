// Headless scripted driving: drives the player vehicle of the loaded scene from
// an input script and prints one report line per simulated second.
//
// Script file (JSON):
//   {"duration": 30,
//    "keys": [{"time": 0, "throttle": 1, "brake": 0, "steer": 0, "handbrake": 0}, ...]}
// Each key holds its values from its time until the next key's time; missing
// values are 0; keys must be in time order. Steering is -1 (left) .. 1 (right).
//
// A script may also carry "steps", run one after the other from the start:
//   {"waitState": "Started", "timeout": 10}  wait until the gameplay manager's
//                                            game state is this one (default timeout 30 s)
//   {"wait": 60}                             wait this many seconds
//   {"press": "<Keyboard>/r", "hold": 0.2}   press a key or gamepad button of the
//                                            scripted device (default hold: one frame)
//   {"click": "HUD/Pause Button"}            click the UI element at this object path
//   {"drive": true}                          start the keys' clock here (keys give
//                                            no input before it)
// In a scene with a gameplay manager the game gives and takes the car's
// control (countdown); elsewhere the script gives the car control.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class ZEVO_CarController;

struct DriveScriptKey {
    float time = 0.0f;
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float handbrake = 0.0f;
};

// One step of a script's "steps" list.
struct DriveScriptStep {
    enum class Kind { WaitState, Wait, Press, Click, Drive };
    Kind kind = Kind::Wait;
    std::string target;    // game state name, "<Layout>/control" or object path
    float seconds = 0.0f;  // wait length, press hold or state timeout, s
};

struct DriveScript {
    float duration = 0.0f;  // seconds; 0: the last key's time
    std::vector<DriveScriptKey> keys;
    std::vector<DriveScriptStep> steps;
    bool hasDriveStep = false;  // the keys start at the "drive" step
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
    std::string scriptPath;         // --input-script FILE
    bool report = false;            // --report: one line per simulated second on stdout
    std::optional<double> seconds;  // --seconds S: run length (default: the script's duration)
};

// One report line: "t=   1.0 s  speed=  12.3 km/h  rpm= 4500  gear=1  pos=(0.0, 0.0, 12.5)".
std::string DriveReportLine(float time, ZEVO_CarController& car);
// In a scene with a gameplay manager: "  state=Started  money=10250  mission=KAMO_MissionObjective_Free"; else "".
std::string DriveGameReport();
// Reads the "steps" list of a script object into `script`; false with `error` ("<where>: <what>") when malformed.
bool LoadDriveScriptSteps(const nlohmann::json& j, const std::string& path, DriveScript& script, std::string& error);

// Drives the player vehicle of the running engine's loaded scene (the scene
// manager's player vehicle, else the first car in the scene) for the run
// length, writing the script's values into the car's received inputs every
// physics step. Call after the scene has loaded (the engine needs a
// rw::PhysicsWorld added before the load), instead of Engine::Run.
// Returns 0, or 2 with a one-line error on stderr (bad script, no car).
int RunDriveScript(const DriveScriptOptions& options);
