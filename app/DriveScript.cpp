#include "app/DriveScript.hpp"

#include <cmath>
#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/physics/Physics.hpp"
#include "vehicle/Manager/ZEVO_SceneManager.hpp"
#include "vehicle/Vehicle/ZEVO_CarController.hpp"
#include "vehicle/Vehicle/ZEVO_Gearbox.hpp"
#include "vehicle/Vehicle/ZEVO_Input.hpp"

namespace {

// Plays the script the way a driver's devices would: its values go into an
// input record handed to the car's input module (OverrideInputs), which applies
// the dead zones and driving aids as for a person. A car without an input
// module gets the values written into its received inputs every physics step.
class DriveScriptPlayer : public rw::Component {
    RW_TYPE(DriveScriptPlayer, rw::Component)
public:
    std::shared_ptr<const DriveScript> script;
    rw::Ref<ZEVO_CarController> car;
    ZEVO_InputsRef record;  // null: no input module
    float startTime = 0.0f;

    void Begin(ZEVO_CarController& c) {
        car = &c;
        c.canControl = true;
        if (c.Inputs()) record = ZEVO_NewInputs();
    }

    // Runs before the input module's frame (lower execution order). The module
    // lets go of its record when control is given or taken, so hand ours in
    // again whenever it holds another one.
    void OnFrame() override {
        if (!record || !script) return;
        if (ZEVO_CarController* c = car.Get())
            if (ZEVO_Input* input = c->Inputs(); input && input->inputs != record) input->OverrideInputs(record);
        const DriveScriptKey k = script->At(rw::Time::time() - startTime);
        record->throttleInput = k.throttle;
        record->brakeInput = k.brake;
        record->steerInput = k.steer;
        record->handbrakeInput = k.handbrake;
        record->clutchInput = 0.0f;
        record->nosInput = 0.0f;
    }

    void OnPhysicsStep() override {
        ZEVO_CarController* c = car.Get();
        if (!c || !script || record) return;
        const DriveScriptKey k = script->At(rw::Time::time() - startTime);
        c->canControl = true;
        c->throttleInput_P = k.throttle;
        c->brakeInput_P = k.brake;
        c->steerInput_P = k.steer;
        c->handbrakeInput_P = k.handbrake;
        c->clutchInput_P = 0.0f;
        c->nosInput_P = 0.0f;
    }
};

}  // namespace

RW_REGISTER(DriveScriptPlayer, t) { t.Order(-5); }  // after the car controller, before the input module

DriveScriptKey DriveScript::At(float t) const {
    DriveScriptKey out;
    for (const auto& k : keys) {
        if (k.time > t) break;
        out = k;
    }
    return out;
}

std::optional<DriveScript> LoadDriveScript(const std::string& path, std::string& error) {
    std::string why;
    const std::optional<std::string> text = rw::ReadTextFile(path, &why);
    if (!text) {
        error = std::move(why);
        return std::nullopt;
    }
    return ParseDriveScript(*text, path, error);
}

std::optional<DriveScript> ParseDriveScript(std::string_view text, const std::string& path, std::string& error) {
    std::string why;
    const std::optional<nlohmann::json> parsed = rw::ParseJson(text, &why);
    if (!parsed || !parsed->is_object()) {
        error = path + ": expected a JSON object with \"keys\"";
        if (!parsed) error.append(" (").append(why).append(")");
        return std::nullopt;
    }
    const nlohmann::json& j = *parsed;
    DriveScript s;
    if (j.contains("duration")) {
        if (!j["duration"].is_number() || !(j["duration"].get<double>() >= 0 && j["duration"].get<double>() <= kMaxDriveSeconds)) {
            error = path + ": key 'duration': expected a number of seconds from 0 to " +
                    std::to_string(static_cast<int>(kMaxDriveSeconds));
            return std::nullopt;
        }
        s.duration = j["duration"].get<float>();
    }
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) {
        error = path + ": key 'keys': expected a non-empty array of timed inputs";
        return std::nullopt;
    }
    for (size_t i = 0; i < j["keys"].size(); ++i) {
        const auto& kj = j["keys"][i];
        const std::string where = path + ": key 'keys[" + std::to_string(i) + "]";
        if (!kj.is_object()) {
            error = where + "': expected an object";
            return std::nullopt;
        }
        DriveScriptKey k;
        struct F { const char* name; float* v; float lo, hi; } fields[] = {
            {"time", &k.time, 0, static_cast<float>(kMaxDriveSeconds)}, {"throttle", &k.throttle, 0, 1}, {"brake", &k.brake, 0, 1},
            {"steer", &k.steer, -1, 1}, {"handbrake", &k.handbrake, 0, 1}};
        for (const auto& f : fields) {
            if (!kj.contains(f.name)) continue;
            const auto& v = kj[f.name];
            if (!v.is_number() || v.get<double>() < f.lo || v.get<double>() > f.hi) {
                error = where + "." + f.name + "': expected a number from " + std::to_string(static_cast<int>(f.lo)) +
                        " to " + std::to_string(static_cast<int>(f.hi));
                return std::nullopt;
            }
            *f.v = v.get<float>();
        }
        if (!s.keys.empty() && k.time < s.keys.back().time) {
            error = where + ".time': keys must be in time order";
            return std::nullopt;
        }
        s.keys.push_back(k);
    }
    if (s.duration <= 0.0f) s.duration = s.keys.back().time;
    return s;
}

std::string DriveReportLine(float time, ZEVO_CarController& car) {
    const std::string gear = car.reversingNow ? "R" : car.NGearNow ? "N" : std::to_string(car.currentGear + 1);
    const glm::vec3 p = car.transform().position();
    char buf[160];
    std::snprintf(buf, sizeof buf, "t=%6.1f s  speed=%6.1f km/h  rpm=%5.0f  gear=%s  pos=(%.1f, %.1f, %.1f)", time,
                  car.speed, car.engineRPM, gear.c_str(), p.x, p.y, p.z);
    return buf;
}

int RunDriveScript(const DriveScriptOptions& options) {
    std::string error;
    auto script = LoadDriveScript(options.scriptPath, error);
    if (!script) {
        std::fprintf(stderr, "roadwend: %s\n", error.c_str());
        return 2;
    }
    auto& engine = rw::Engine::Get();
    if (!engine.GetSubsystem<rw::PhysicsWorld>()) {
        // Colliders join the physics world when they are switched on, so it must exist before the scene loads.
        std::fprintf(stderr, "roadwend: --input-script: no physics world (add rw::PhysicsWorld before loading the scene)\n");
        return 2;
    }
    // A scene load requested inside a frame happens at its end: let it.
    engine.RunFrames(1);

    ZEVO_CarController* car = nullptr;
    if (auto* manager = rw::FindObjectOfType<ZEVO_SceneManager>()) car = manager->activePlayerVehicle.Get();
    if (!car) car = rw::FindObjectOfType<ZEVO_CarController>();
    if (!car) {
        std::fprintf(stderr, "roadwend: --input-script: the scene has no vehicle to drive\n");
        return 2;
    }
    auto* player = car->object().AddComponent<DriveScriptPlayer>();
    player->script = std::make_shared<const DriveScript>(*script);
    player->startTime = rw::Time::time();
    player->Begin(*car);

    const double length = options.seconds ? *options.seconds : script->duration;
    const double start = rw::Time::time();
    double nextReport = 1.0;
    if (options.report) std::printf("%s\n", DriveReportLine(0.0f, *car).c_str());
    while (rw::Time::time() - start < length - 1e-9 && !engine.quitRequested()) {
        engine.RunFrames(1);
        car = player->car.Get();
        if (!car) {
            std::fprintf(stderr, "roadwend: --input-script: the vehicle was destroyed during the drive\n");
            return 2;
        }
        const double t = rw::Time::time() - start;
        if (options.report && t + 1e-6 >= nextReport) {
            std::printf("%s\n", DriveReportLine(static_cast<float>(nextReport), *car).c_str());
            std::fflush(stdout);
            nextReport += 1.0;
        }
    }
    return 0;
}
