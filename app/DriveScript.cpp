/*
 * Parses a JSON drive script, then runs the engine frame by frame while a component on the chosen
 * car feeds it the timed inputs. Two timelines work side by side: the keys, sampled by the
 * component from its startTime, and the optional steps, which StepRunner advances between frames.
 * They meet in the drive step, which restarts the key clock and lets the keys run. Parse errors
 * travel back through an error string, while errors during the run go to stderr and end in exit
 * code 2.
 */
#include "app/DriveScript.hpp"

#include <cmath>
#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/Base/AKAMO_Mission.hpp"
#include "game/Base/KAMO.hpp"
#include "game/Managers/KAMO_GameplayManager.hpp"
#include "game/Player/KAMO_Player.hpp"
#include "game/UI/KAMO_UI_Informer.hpp"
#include "engine/ui/Graphic.hpp"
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
    // Zero point of the key times on the engine clock; the drive step moves it to the moment it
    // runs.
    float startTime = 0.0f;
    bool giveControl = true;  // false where the game gives and takes control
    bool keysRunning = true;  // false until the script's "drive" step

    // Call once, after giveControl is set, since it is read here. Whether the car has an input
    // module now decides the path for the whole run: with a record OnFrame does the work, without
    // one OnPhysicsStep does.
    void Begin(ZEVO_CarController& c) {
        car = &c;
        if (giveControl) c.canControl = true;
        if (c.Inputs()) record = ZEVO_NewInputs();
    }

    // The key in force now (the zero key while the keys have not started).
    DriveScriptKey Current() const { return keysRunning ? script->At(rw::Time::time() - startTime) : DriveScriptKey{}; }

    // Runs before the input module's frame (lower execution order). The module
    // lets go of its record when control is given or taken, so hand ours in
    // again whenever it holds another one.
    void OnFrame() override {
        if (!record || !script) return;
        if (ZEVO_CarController* c = car.Get())
            if (ZEVO_Input* input = c->Inputs(); input && input->inputs != record) input->OverrideInputs(record);
        const DriveScriptKey k = Current();
        record->throttleInput = k.throttle;
        record->brakeInput = k.brake;
        record->steerInput = k.steer;
        record->handbrakeInput = k.handbrake;
        // Scripts have no clutch or nitrous keys, so both are held at zero.
        record->clutchInput = 0.0f;
        record->nosInput = 0.0f;
    }

    void OnPhysicsStep() override {
        ZEVO_CarController* c = car.Get();
        // A record means the input module path is in use; writing the received inputs here too
        // would bypass its dead zones and aids.
        if (!c || !script || record) return;
        const DriveScriptKey k = Current();
        // Set again each step, so the car stays controllable even if something switches control
        // off during the run.
        if (giveControl) c->canControl = true;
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

// Inputs are held, not interpolated: with keys at 0, 2 and 5 s, t = 3 returns the key of 2 s
// unchanged. Before the first key the default key is returned, and of several keys with the same
// time the last wins. The early break relies on the time order that ParseDriveScript enforces.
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

// Stops at the first problem, with `error` naming the path and the key, and returns no script, so
// a caller never sees a half-filled one. `path` is used for messages only.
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
        if (!j["duration"].is_number() ||
            !(j["duration"].get<double>() >= 0 && j["duration"].get<double>() <= kMaxDriveSeconds)) {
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
        // A fresh key for each entry: fields left out take the defaults and do not carry over from
        // the key before. After {"time": 0, "throttle": 1}, an entry {"time": 3, "brake": 1} also
        // drops the throttle, so a script must repeat what it wants to keep.
        DriveScriptKey k;
        struct F {
            const char* name;
            float* v;
            float lo, hi;
        } fields[] = {{"time", &k.time, 0, static_cast<float>(kMaxDriveSeconds)},
                      {"throttle", &k.throttle, 0, 1},
                      {"brake", &k.brake, 0, 1},
                      {"steer", &k.steer, -1, 1},
                      {"handbrake", &k.handbrake, 0, 1}};
        // Each row of the table ties a JSON name to a member of `k` and its allowed range, so a
        // new input needs only one more row here. Values out of range are rejected, not clamped.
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
        // Equal times pass. The first key may start later than 0; until then the default key
        // applies.
        if (!s.keys.empty() && k.time < s.keys.back().time) {
            error = where + ".time': keys must be in time order";
            return std::nullopt;
        }
        s.keys.push_back(k);
    }
    if (j.contains("steps") && !LoadDriveScriptSteps(j, path, s, error)) return std::nullopt;
    // A missing or zero duration becomes the time of the last key: keys at 0, 2.5 and 8 s give 8
    // s. The array was checked to be non-empty, so back() is valid.
    if (s.duration <= 0.0f) s.duration = s.keys.back().time;
    return s;
}

// Appends to script.steps as it goes, so after a failure the script may hold the steps before the
// bad one and should be dropped, as ParseDriveScript does.
bool LoadDriveScriptSteps(const nlohmann::json& j, const std::string& path, DriveScript& script, std::string& error) {
    if (!j.is_object() || !j.contains("steps")) return true;  // no steps to read
    const auto& steps = j["steps"];
    if (!steps.is_array()) {
        error = path + ": key 'steps': expected an array of steps";
        return false;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        const auto& sj = steps[i];
        const std::string where = path + ": key 'steps[" + std::to_string(i) + "]";
        // Reads an optional time: a missing key yields `def` and counts as success, while a
        // present but wrong one fails.
        auto seconds = [&](const char* key, float def, float& out) {
            out = def;
            if (!sj.contains(key)) return true;
            const auto& v = sj[key];
            if (!v.is_number() || !(v.get<double>() >= 0.0) || v.get<double>() > 1e6) {
                error = where + "." + key + "': expected a number of seconds (0 or more)";
                return false;
            }
            out = v.get<float>();
            return true;
        };
        // The key must exist, because operator[] on a const JSON object does not insert missing
        // ones; each branch below tests contains() first.
        auto text = [&](const char* key, std::string& out) {
            if (!sj[key].is_string() || sj[key].get<std::string>().empty()) {
                error = where + "." + key + "': expected a non-empty string";
                return false;
            }
            out = sj[key].get<std::string>();
            return true;
        };
        if (!sj.is_object()) {
            error = where + "': expected an object";
            return false;
        }
        DriveScriptStep step;
        // The first key found in this order decides the kind, so a step with both "wait" and
        // "press" is only a wait. Further keys are ignored without an error.
        if (sj.contains("waitState")) {
            step.kind = DriveScriptStep::Kind::WaitState;
            if (!text("waitState", step.target)) return false;
            bool known = false;
            // Checked against the reflected enum names because StepRunner later compares the state
            // by name; a misspelt one would otherwise show up only as a timeout.
            for (auto name : rw::EnumNames<KAMO_GameStates::GameState>::names) known = known || name == step.target;
            if (!known) {
                error = where + ".waitState': expected one of Stopped, Countdown, Paused, Started";
                return false;
            }
            // The timeout defaults to 30 s, counted from when the runner reaches this step, not
            // from the start of the run.
            if (!seconds("timeout", 30.0f, step.seconds)) return false;
        } else if (sj.contains("wait")) {
            step.kind = DriveScriptStep::Kind::Wait;
            if (!seconds("wait", 0.0f, step.seconds)) return false;
        } else if (sj.contains("press")) {
            step.kind = DriveScriptStep::Kind::Press;
            if (!text("press", step.target)) return false;
            // Only the shape is tested, a leading "<" and a ">/" somewhere after it; whether the
            // device and control exist is not checked here.
            if (step.target.front() != '<' || step.target.find(">/") == std::string::npos) {
                error =
                    where + ".press': expected a control path such as \"<Keyboard>/r\" or \"<Gamepad>/buttonSouth\"";
                return false;
            }
            if (!seconds("hold", 0.0f, step.seconds)) return false;
        } else if (sj.contains("click")) {
            step.kind = DriveScriptStep::Kind::Click;
            if (!text("click", step.target)) return false;
        } else if (sj.contains("drive")) {
            step.kind = DriveScriptStep::Kind::Drive;
            // Presence of the key is enough, its value is not read. The flag makes RunDriveScript
            // hold the keys back until this step is reached.
            script.hasDriveStep = true;
        } else {
            error = where + "': expected one of the keys waitState, wait, press, click, drive";
            return false;
        }
        script.steps.push_back(std::move(step));
    }
    return true;
}

// Reverse takes precedence over neutral, and currentGear counts from 0, so gear 0 prints as "1".
// snprintf cuts a line that would not fit the buffer instead of overrunning it.
std::string DriveReportLine(float time, ZEVO_CarController& car) {
    const std::string gear = car.reversingNow ? "R" : car.NGearNow ? "N" : std::to_string(car.currentGear + 1);
    const glm::vec3 p = car.transform().position();
    char buf[160];
    std::snprintf(buf, sizeof buf, "t=%6.1f s  speed=%6.1f km/h  rpm=%5.0f  gear=%s  pos=(%.1f, %.1f, %.1f)", time,
                  car.speed, car.engineRPM, gear.c_str(), p.x, p.y, p.z);
    return buf;
}

// The player car's damage, felony, busting meter, busted state and fine, and the on-screen message.
static std::string DrivePlayerReport(KAMO_Player* p) {
    if (!p) return "";
    char buf[200];
    // The fine is truncated first because %.0f rounds: 149.9 prints as $149, not $150.
    std::snprintf(buf, sizeof buf, "  damage=%.1f  felony=%.1f  busting=%.1f  busted=%s  fine=$%.0f", p->damage,
                  p->felony, p->busting, p->busted ? "yes" : "no", std::trunc(p->policeFineMoney));
    std::string line = buf;
    KAMO_UI_Informer* informer = KAMO_UI_Informer::Instance();
    if (informer && informer->content && informer->content->activeSelf() && informer->infoText)
        line += "  message=\"" + informer->infoText->text + "\"";
    return line;
}

// Gives an empty string in scenes without a gameplay manager, so the caller can append it to the
// vehicle line unconditionally.
std::string DriveGameReport() {
    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
    if (!gm) return "";
    AKAMO_Mission* mission = gm->currentMission.Get();
    return "  state=" + std::string(KAMO_GameStates::Name(gm->gameState)) +
           "  money=" + std::to_string(KAMO::GetMoney()) +
           "  mission=" + (mission ? mission->name() : std::string("-")) + DrivePlayerReport(gm->player.Get());
}

namespace {

// The object at a path of names from a root of the scene ("HUD/Pause Button").
rw::SceneObject* FindByPath(const std::string& path) {
    // "HUD/Pause Button" splits into the root "HUD" and the rest "Pause Button", which Find
    // resolves below it. Without a slash, npos makes substr take the whole path as the root name.
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (const auto& root : rw::TheWorld().roots()) {
        // Several roots may share a name: if the rest of the path is not found below one, the
        // search goes on with the next.
        if (root->IsDestroyPending() || root->name() != first) continue;
        if (slash == std::string::npos) return root.get();
        if (rw::Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->object();
    }
    return nullptr;
}

// Runs a script's steps, one after the other, between frames.
class StepRunner {
public:
    // Keeps references only, so the script and the player must outlive the runner.
    StepRunner(const DriveScript& script, DriveScriptPlayer& player) : script_(script), player_(player) {}

    bool done() const { return next_ >= script_.steps.size(); }
    size_t finished() const { return next_; }

    // Advances as far as the steps allow now; false with an error on stderr when a step fails.
    bool Advance() {
        // Several steps can finish in one call: a click followed by drive and a wait runs the
        // first two at once and stops at the wait. Returning true means either that all steps are
        // done or that the current one needs more frames.
        while (!done()) {
            const DriveScriptStep& step = script_.steps[next_];
            const double now = rw::Time::time();
            // The clock of a step starts when it is first looked at, and begun_ keeps later calls
            // from restarting it.
            if (!begun_) {
                begun_ = true;
                stepStart_ = now;
            }
            using Kind = DriveScriptStep::Kind;
            switch (step.kind) {
                case Kind::WaitState: {
                    KAMO_GameplayManager* gm = KAMO_GameplayManager::Instance();
                    if (!gm) return Fail("waits for a game state, but the scene has no gameplay manager");
                    // The state is compared before the timeout, so a state that arrives just as
                    // the time runs out still passes.
                    if (KAMO_GameStates::Name(gm->gameState) != step.target) {
                        if (now - stepStart_ > step.seconds)
                            return Fail("the game state " + step.target + " did not come");
                        return true;
                    }
                    break;
                }
                case Kind::Wait:
                    // The small tolerance keeps rounding in the summed frame times from costing an
                    // extra frame.
                    if (now - stepStart_ < step.seconds - 1e-6) return true;
                    break;
                case Kind::Press: {
                    auto* input = rw::Engine::Get().GetSubsystem<rw::InputSystem>();
                    if (!input) return Fail("presses a control, but the engine has no input system");
                    rw::InputScript press;
                    // The step ends as soon as the press is handed over, without waiting for the
                    // hold. With a hold of 2 s, the following steps already run while the control
                    // is down; put a wait after it if they must not.
                    press.Press(0.0, step.target, step.seconds);
                    input->PlayScript(std::move(press));
                    break;
                }
                case Kind::Click: {
                    rw::SceneObject* o = FindByPath(step.target);
                    rw::RectTransform* rect = o ? o->GetComponent<rw::RectTransform>() : nullptr;
                    if (!rect) return Fail("no UI element at " + step.target);
                    // Uses the element's rectangle at this moment, and sends press and release at
                    // its centre with no frame in between.
                    const glm::vec2 at = rect->screenRect().center();
                    rw::EventSystem::PointerDown(rw::EventSystem::kMouse, at);
                    rw::EventSystem::PointerUp(rw::EventSystem::kMouse, at);
                    break;
                }
                case Kind::Drive:
                    // Key times count from here: if this step runs 5 s into the drive, a key at
                    // time 2 takes effect at 7 s.
                    player_.startTime = rw::Time::time();
                    player_.keysRunning = true;
                    break;
            }
            ++next_;
            begun_ = false;
        }
        return true;
    }

private:
    // Steps are numbered from 1 in the message, although the array indexes in the parse errors
    // start at 0.
    bool Fail(const std::string& what) {
        std::fprintf(stderr, "roadwend: --input-script: step %zu %s\n", next_ + 1, what.c_str());
        return false;
    }
    const DriveScript& script_;
    DriveScriptPlayer& player_;
    size_t next_ = 0;
    bool begun_ = false;
    double stepStart_ = 0.0;
};

}  // namespace

// Returns 0 when the drive ran and every step finished, otherwise 2. The scene must be loaded or
// its load requested before the call, with the physics world already in place.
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
        std::fprintf(stderr,
                     "roadwend: --input-script: no physics world (add rw::PhysicsWorld before loading the scene)\n");
        return 2;
    }
    // A scene load requested inside a frame happens at its end: let it.
    engine.RunFrames(1);

    ZEVO_CarController* car = nullptr;
    if (auto* manager = rw::FindObjectOfType<ZEVO_SceneManager>()) car = manager->activePlayerVehicle.Get();
    // Without a scene manager or an active player vehicle, a car found in the scene is driven
    // instead.
    if (!car) car = rw::FindObjectOfType<ZEVO_CarController>();
    if (!car) {
        std::fprintf(stderr, "roadwend: --input-script: the scene has no vehicle to drive\n");
        return 2;
    }
    auto* player = car->object().AddComponent<DriveScriptPlayer>();
    player->script = std::make_shared<const DriveScript>(*script);
    player->startTime = rw::Time::time();
    // With a gameplay manager the game decides when the car may be driven, for example after a
    // countdown, so the player must not force control on. This has to be set before Begin, which
    // acts on it.
    player->giveControl = KAMO_GameplayManager::Instance() == nullptr;
    player->keysRunning = !script->hasDriveStep;
    player->Begin(*car);
    // Bound to the player's shared copy of the script, the same one the keys are sampled from.
    StepRunner steps(*player->script, *player);

    // The length counts from the start of the run, also when a drive step delays the keys. If the
    // last key is at 8 s and the keys start after 5 s, the default length of 8 s plays only the
    // first 3 s of them; a script that needs all of them must set a duration of 13.
    const double length = options.seconds ? *options.seconds : script->duration;
    const double start = rw::Time::time();
    double nextReport = 1.0;
    if (options.report) std::printf("%s%s\n", DriveReportLine(0.0f, *car).c_str(), DriveGameReport().c_str());
    while (rw::Time::time() - start < length - 1e-9 && !engine.quitRequested()) {
        // Steps go before the frame so that a press, a click or the start of the keys can take
        // effect in the frame that follows.
        if (!steps.Advance()) return 2;
        engine.RunFrames(1);
        car = player->car.Get();
        if (!car) {
            std::fprintf(stderr, "roadwend: --input-script: the vehicle was destroyed during the drive\n");
            return 2;
        }
        const double t = rw::Time::time() - start;
        // Reports at most once per frame and labels the line with the planned second: a frame
        // ending at 1.004 s prints t=1.0. The tolerance lets a frame that ends a rounding error
        // short of the second still count.
        if (options.report && t + 1e-6 >= nextReport) {
            std::printf("%s%s\n", DriveReportLine(static_cast<float>(nextReport), *car).c_str(),
                        DriveGameReport().c_str());
            std::fflush(stdout);
            nextReport += 1.0;
        }
    }
    // One more pass after the last frame, so that a step whose condition came true in it, such as
    // a wait as long as the run, still counts as finished.
    if (!steps.Advance()) return 2;
    // Steps left over make the run fail, also when it was cut short by a quit request.
    if (!steps.done()) {
        std::fprintf(stderr, "roadwend: --input-script: the run ended after %zu of %zu steps\n", steps.finished(),
                     player->script->steps.size());
        return 2;
    }
    return 0;
}
