/*
 * Plays keyframe states by resolving each track's path and property text into a Binding and then
 * writing curve values through it. Each frame OnFrame passes the elapsed time to Step, which
 * advances time_, samples the current state or moves on to its successor, and then checks the
 * transitions. Play and its variants set current_ and time_ and sample at once, so a new state
 * shows without waiting for a frame. The bindings_ lists run parallel to states and their tracks,
 * and Bind refreshes them before they are used. Enabling the animator resets parameters and
 * bindings first, then restarts the default state.
 */
#include "engine/ui/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace rw {

void AnimationTrack::Reflect(TypeBuilder<AnimationTrack>& t) {
    t.Field("path", &AnimationTrack::path);
    t.Field("property", &AnimationTrack::property);
    t.Field("curve", &AnimationTrack::curve);
}

// Reads just the last key of each curve, so keys must be in ascending time order. Tracks without
// keys are skipped, and a state with no keys at all has length 0.
float AnimatorState::length() const {
    float len = 0.0f;
    for (const auto& tr : tracks)
        if (!tr.curve.keys.empty()) len = std::max(len, tr.curve.keys.back().time);
    return len;
}

void AnimatorState::Reflect(TypeBuilder<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name);
    t.Field("tracks", &AnimatorState::tracks);
    t.Field("loop", &AnimatorState::loop);
    t.Field("speed", &AnimatorState::speed);
    t.Field("next", &AnimatorState::next);
}

void AnimatorParameter::Reflect(TypeBuilder<AnimatorParameter>& t) {
    t.Field("name", &AnimatorParameter::name);
    t.Field("type", &AnimatorParameter::type);
    t.Field("defaultFloat", &AnimatorParameter::defaultFloat);
    t.Field("defaultBool", &AnimatorParameter::defaultBool);
}

void AnimatorTransition::Reflect(TypeBuilder<AnimatorTransition>& t) {
    t.Field("from", &AnimatorTransition::from);
    t.Field("to", &AnimatorTransition::to);
    t.Field("parameter", &AnimatorTransition::parameter);
    t.Field("value", &AnimatorTransition::value);
}

// The resolved target of one track. The object and component are held through Ref handles and
// looked up again on each write, so a target that has gone away turns the write into a no-op.
struct Animator::Binding {
    enum Kind { None, LocalPosition, LocalScale, LocalEuler, Active, Field } kind = None;
    int channel = -1;  // vector channel, -1: the whole (float) field
    Ref<SceneObject> object;
    Ref<Component> component;
    const TypeInfo* owner = nullptr;
    const FieldInfo* field = nullptr;

    void Write(float v) {
        SceneObject* o = object.Get();
        if (!o) return;
        Transform& tr = o->transform();
        switch (kind) {
            case LocalPosition: {
                glm::vec3 p = tr.localPosition();
                // An unchanged value skips the setter, so a curve that holds still does not touch
                // the transform.
                if (p[channel] != v) {
                    p[channel] = v;
                    tr.SetLocalPosition(p);
                }
                break;
            }
            case LocalScale: {
                glm::vec3 s = tr.localScale();
                if (s[channel] != v) {
                    s[channel] = v;
                    tr.SetLocalScale(s);
                }
                break;
            }
            case LocalEuler: {
                glm::vec3 e = tr.localEulerAngles();
                e[channel] = v;
                tr.SetLocalEulerAngles(e);
                break;
            }
            case Active:
                if (o->activeSelf() != (v > 0.5f)) o->SetActive(v > 0.5f);
                break;
            case Field: {
                Component* c = component.Get();
                if (!c) return;
                // The field table entry belongs to the type that declares it, so the component
                // must be cast to that owner before the field is read or written.
                void* self = owner->cast(c);
                LoadContext ctx("<animator>");
                if (channel < 0) {
                    field->read(self, Json(v), ctx);
                } else {
                    // A single channel cannot be loaded alone: the whole vector is written out as
                    // a Json array, one element is replaced, and the array is read back. The other
                    // channels keep their current values, so several tracks can drive different
                    // channels of one field.
                    SaveContext sc;
                    Json j = field->write(self, sc);
                    j[static_cast<size_t>(channel)] = v;
                    field->read(self, j, ctx);
                }
                break;
            }
            case None: break;
        }
    }
};

namespace {
// Turns a channel letter into an index: "g" gives 1, "w" gives 3. Anything else gives -2, which
// stays distinct from the -1 that Binding uses for a whole field.
int ChannelOf(std::string_view s) {
    if (s.size() != 1) return -2;
    switch (s[0]) {
        case 'x':
        case 'r': return 0;
        case 'y':
        case 'g': return 1;
        case 'z':
        case 'b': return 2;
        case 'w':
        case 'a': return 3;
        default: return -2;
    }
}

// Splits at each dot and keeps empty parts: "Image.color.a" gives three parts, and an empty string
// gives one empty part, so the result is never empty.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t dot = s.find('.', start);
        out.push_back(s.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return out;
}
}  // namespace

void Animator::Bind(size_t si) {
    // Lists are matched to states by index, so a change in the number of states discards every
    // cached binding.
    if (bindings_.size() != states.size()) bindings_.assign(states.size(), {});
    auto& list = bindings_[si];
    const AnimatorState& st = states[si];
    // A list is rebuilt when its track count differs or a resolved object has gone. Tracks that
    // failed to resolve are left out of the test; otherwise one bad track would force a rebuild on
    // every sample.
    bool stale = list.size() != st.tracks.size();
    for (const auto& b : list) stale = stale || (b && b->kind != Binding::None && !b->object);
    if (!stale) return;
    list.clear();
    for (const auto& track : st.tracks) {
        auto b = std::make_shared<Binding>();
        // Added before anything is resolved, so failed tracks keep their place too. Sample pairs
        // tracks and bindings by index and would write to the wrong targets if one were left out.
        list.push_back(b);
        // Warns once for each combination of animator, state, path and property, and leaves the
        // binding at None so that Sample passes over it.
        auto fail = [&](const std::string& why) {
            Log::Once(
                LogLevel::Warning,
                "animator:" + std::to_string(InstanceId()) + ":" + st.name + ":" + track.path + ":" + track.property,
                "Animator on " + object().name() + ": state \"" + st.name + "\" track \"" + track.path + "\" \"" +
                    track.property + "\" " + why + "; ignored");
            b->kind = Binding::None;
        };
        SceneObject* target = nullptr;
        if (track.path.empty() || track.path == ".") target = objectPtr();
        else if (Transform* t = transform().Find(track.path)) target = &t->object();
        if (!target) {
            fail("names no child object");
            continue;
        }
        b->object = target;
        const auto parts = Split(track.property);
        if (parts.size() == 1 && parts[0] == "active") {
            b->kind = Binding::Active;
            continue;
        }
        if (parts.size() == 2 &&
            (parts[0] == "localPosition" || parts[0] == "localScale" || parts[0] == "localEulerAngles")) {
            b->channel = ChannelOf(parts[1]);
            // Transforms have three channels, so "w" (3) is refused along with unknown letters
            // (-2).
            if (b->channel < 0 || b->channel > 2) {
                fail("needs a channel x, y or z");
                continue;
            }
            b->kind = parts[0] == "localPosition" ? Binding::LocalPosition
                      : parts[0] == "localScale"  ? Binding::LocalScale
                                                  : Binding::LocalEuler;
            continue;
        }
        if (parts.size() < 2 || parts.size() > 3) {
            fail("is not a known property");
            continue;
        }
        const TypeInfo* type = TypeInfo::Find(parts[0]);
        if (!type) {
            fail("names an unknown type");
            continue;
        }
        Component* comp = target->GetComponent(*type);
        if (!comp) {
            fail("names a component the object does not have");
            continue;
        }
        const FieldInfo* field = nullptr;
        const TypeInfo* owner = nullptr;
        // The search starts at the component's actual type and climbs through the base types, so a
        // track may name a base type and still reach a subclass field. The nearest declaration
        // wins, and its type is kept for the cast in Write.
        for (const TypeInfo* t = &comp->Type(); t && !field; t = t->base)
            for (const auto& f : t->fields)
                if (f.name == parts[1]) {
                    field = &f;
                    owner = t;
                    break;
                }
        if (!field) {
            fail("names an unknown field");
            continue;
        }
        b->channel = parts.size() == 3 ? ChannelOf(parts[2]) : -1;
        if (b->channel == -2) {
            fail("has an unknown channel");
            continue;
        }
        // Writes the field out once to learn its shape. A track without a channel needs a number;
        // channel 3 needs an array of at least four elements, so "a" on a three-element field is
        // refused here and not on each frame.
        SaveContext sc;
        const Json current = field->write(owner->cast(comp), sc);
        if (b->channel < 0 ? !current.is_number()
                           : !(current.is_array() && current.size() > static_cast<size_t>(b->channel))) {
            fail(b->channel < 0 ? "is not a number field" : "is not a vector field with that channel");
            continue;
        }
        // The kind is set after all checks have passed, so each early exit above leaves a binding
        // that does nothing.
        b->kind = Binding::Field;
        b->component = comp;
        b->owner = owner;
        b->field = field;
    }
}

void Animator::Play(const std::string& state) { PlayAt(state, 0.0f); }

// The first state with the name wins. The fraction is scaled by the state's length, so 0.5 in a
// two-second state starts at 1 second; negative values start at 0. An unknown name leaves the
// current state running.
void Animator::PlayAt(const std::string& state, float normalizedTime) {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name != state) continue;
        current_ = static_cast<int>(i);
        time_ = std::max(0.0f, normalizedTime) * states[i].length();
        Bind(i);
        Sample();
        return;
    }
    Log::Once(LogLevel::Warning, "animator-state:" + std::to_string(InstanceId()) + ":" + state,
              "Animator on " + object().name() + " has no state named \"" + state + "\"");
}

void Animator::Restart() {
    if (states.empty()) return;
    // Begins with the first state, so a defaultState that is empty or matches no state falls back
    // to it.
    std::string name = states.front().name;
    for (const auto& s : states)
        if (s.name == defaultState) name = s.name;
    Play(name);
}

const std::string& Animator::currentState() const {
    // The function returns a reference, so the "no state" answer needs a string that outlives the
    // call.
    static const std::string none;
    return current_ >= 0 && current_ < static_cast<int>(states.size()) ? states[static_cast<size_t>(current_)].name
                                                                       : none;
}

float Animator::normalizedTime() const {
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) return 0.0f;
    const float len = states[static_cast<size_t>(current_)].length();
    return len > 0 ? time_ / len : 0.0f;
}

void Animator::SetFloat(const std::string& name, float v) { floats_[name] = v; }
float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}
// Transitions are checked at once, so a matching one has switched state and applied its first
// frame before this returns. While the animator is inactive the value is just stored, and
// OnEnabled resets it to its default.
void Animator::SetBool(const std::string& name, bool v) {
    bools_[name] = v;
    CheckTransitions();
}
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

// Takes the first matching transition in list order and at most one per call. A parameter that was
// never set reads as false, so it satisfies a transition whose value is false.
void Animator::CheckTransitions() {
    if (!isActiveAndEnabled()) return;
    const std::string& cur = currentState();
    for (const auto& tr : transitions) {
        const bool fromAny = tr.from.empty() || tr.from == "any";
        if (!fromAny && tr.from != cur) continue;
        // Without this, an "any" transition would restart its own target on every check for as
        // long as the parameter matched.
        if (tr.to == cur) continue;
        if (GetBool(tr.parameter) == tr.value) {
            Play(tr.to);
            return;
        }
    }
}

void Animator::Sample() {
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) return;
    const size_t si = static_cast<size_t>(current_);
    Bind(si);
    const AnimatorState& st = states[si];
    const float len = st.length();
    // With a length of 2, time 5 samples at 1 when looping and holds at 2 otherwise. The length
    // test keeps fmod from dividing by zero, which would give NaN.
    const float t = st.loop && len > 0 ? std::fmod(time_, len) : std::min(time_, len);
    auto& list = bindings_[si];
    for (size_t i = 0; i < st.tracks.size() && i < list.size(); ++i)
        if (list[i] && list[i]->kind != Binding::None) list[i]->Write(st.tracks[i].curve.Evaluate(t));
}

void Animator::Step(float dt) {
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) return;
    const AnimatorState& st = states[static_cast<size_t>(current_)];
    // Both speeds multiply: dt 0.1 at speeds 2 and 0.5 advances 0.1 seconds. Looping states are
    // not wrapped here, so time_ keeps growing.
    time_ += dt * speed * st.speed;
    const float len = st.length();
    // The successor starts at 0, and time past the end is dropped: 1.05 in a one-second state does
    // not carry 0.05 over. A state naming itself as next holds its last frame.
    if (!st.loop && time_ >= len && !st.next.empty() && st.next != st.name) {
        Play(st.next);
    } else {
        Sample();
    }
    // Runs after the move to next, so a transition can leave the new state within the same step.
    CheckTransitions();
}

void Animator::OnEnabled() {
    floats_.clear();
    bools_.clear();
    for (const auto& p : parameters) {
        if (p.type == AnimatorParameterType::Float) floats_[p.name] = p.defaultFloat;
        else bools_[p.name] = p.defaultBool;
    }
    // Dropping the bindings gives tracks that failed earlier another try, for example when their
    // child object has been added since.
    bindings_.clear();
    Restart();
}

void Animator::OnFrame() { Step(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

RW_REGISTER(Animator, t) {
    t.Order(1000);  // after the game's frame updates, before their late updates
    t.Field("states", &Animator::states);
    t.Field("defaultState", &Animator::defaultState);
    t.Field("parameters", &Animator::parameters);
    t.Field("transitions", &Animator::transitions);
    t.Field("speed", &Animator::speed);
    t.Field("unscaledTime", &Animator::unscaledTime);
    t.Method("Play", &Animator::Play);
    t.Method("Restart", &Animator::Restart);
}

}  // namespace rw
