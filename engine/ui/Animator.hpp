// A small keyframe animator for any object (UI or not).
//
// States are made of tracks; each track is a curve over seconds that writes
// one float of the animator's object or of a descendant each frame:
//   "localPosition.x|y|z", "localScale.x|y|z", "localEulerAngles.x|y|z" (degrees),
//   "active" (> 0.5 shows the object),
//   "<Type>.<field>" for a float field and "<Type>.<field>.<x|y|z|w|r|g|b|a>" for
//   one channel of a vector or colour field, written through the type's field
//   table (for example "CanvasGroup.alpha", "Image.color.a",
//   "RectTransform.anchoredPosition.y"; the type matches subclasses).
// The default state (`defaultState`, else the first) restarts whenever the
// animator is enabled, with the parameters back at their defaults. A state
// that does not loop holds its last frame, or moves on to `next`.
// Transitions switch state when a bool parameter takes a value.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Reflect.hpp"

namespace rw {

struct AnimationTrack {
    std::string path;      // child path from the animator's object ("" or ".": the object itself)
    std::string property;  // see above
    AnimationCurve curve;
    static void Reflect(TypeBuilder<AnimationTrack>& t);
};

struct AnimatorState {
    std::string name;
    std::vector<AnimationTrack> tracks;
    bool loop = false;
    float speed = 1.0f;
    std::string next;  // played when a non-looping state ends (empty: hold the last frame)
    // Last key time over all tracks, seconds.
    float length() const;
    static void Reflect(TypeBuilder<AnimatorState>& t);
};

enum class AnimatorParameterType { Float, Bool };
template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr bool defined = true;
    static constexpr std::array names{"Float", "Bool"};
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    bool defaultBool = false;
    static void Reflect(TypeBuilder<AnimatorParameter>& t);
};

struct AnimatorTransition {
    std::string from;  // state name; empty or "any": from every other state
    std::string to;
    std::string parameter;  // bool parameter
    bool value = true;      // switches when the parameter equals this
    static void Reflect(TypeBuilder<AnimatorTransition>& t);
};

class Animator : public Component {
    RW_TYPE(Animator, Component)
public:
    std::vector<AnimatorState> states;
    std::string defaultState;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;
    float speed = 1.0f;
    bool unscaledTime = false;  // run on real time (keeps going while the game is paused)

    // Start a state from its beginning (or at a normalised time 0..1) and apply its first frame.
    void Play(const std::string& state);
    void PlayAt(const std::string& state, float normalizedTime);
    // Restart the default state.
    void Restart();
    const std::string& currentState() const;
    bool IsPlaying(const std::string& state) const { return currentState() == state; }
    float stateTime() const { return time_; }
    // Time in the current state over its length (0 for an empty state; grows past 1 when looping).
    float normalizedTime() const;

    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;

    // Advance by dt seconds and apply (the frame update calls this).
    void Step(float dt);
    // Apply the current state at its current time.
    void Sample();

    void OnEnabled() override;
    void OnFrame() override;

private:
    struct Binding;
    void Bind(size_t stateIndex);
    void CheckTransitions();
    int current_ = -1;
    float time_ = 0.0f;
    std::unordered_map<std::string, float> floats_;
    std::unordered_map<std::string, bool> bools_;
    std::vector<std::vector<std::shared_ptr<Binding>>> bindings_;
};

}  // namespace rw
