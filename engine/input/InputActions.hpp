// Input actions: assets of action maps, actions and their bindings.
//
// An action asset is a JSON file under assets/ ("type": "InputActionAsset"):
//   {"type": "InputActionAsset",
//    "maps": [{"name": "Vehicle", "id": "...",
//              "actions": [{"name": "Throttle", "type": "Value", "id": "...",
//                           "expectedControlType": "Axis", "processors": "",
//                           "interactions": "", "initialStateCheck": true}],
//              "bindings": [{"name": "", "id": "...", "path": "<Keyboard>/w",
//                            "interactions": "", "processors": "", "groups": "Keyboard",
//                            "action": "Throttle", "isComposite": false,
//                            "isPartOfComposite": false}]}],
//    "controlSchemes": [{"name": "Keyboard Mouse", "bindingGroup": "Keyboard Mouse",
//                        "devices": [{"devicePath": "<Keyboard>", "isOptional": false}]}]}
// A composite binding ("path": "2DVector(mode=Analog)", "isComposite": true)
// is followed by its parts ("name": "up", "isPartOfComposite": true).
//
// Composites: "1DAxis" (parts negative, positive) and "2DVector" (up, down,
// left, right; mode DigitalNormalized (0, the default), Digital (1) or
// Analog (2)). Processors (on a binding, a composite or an action, applied in
// that order): Scale(factor), ScaleVector2(x,y), Invert, InvertVector2(invertX,invertY),
// Clamp(min,max), AxisDeadzone(min,max), StickDeadzone(min,max), NormalizeVector2.
// Interactions: Press(pressPoint, behavior: 0 press only, 1 release only, 2 both).
//
// Callbacks (started, performed, canceled) are raised on the main thread
// during the input update at the start of the frame, before any OnFrame; the
// canceled callback of an action disabled while in progress is raised by
// Disable itself.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Assets.hpp"
#include "engine/core/Event.hpp"
#include "engine/input/InputControls.hpp"

namespace rw {

class InputAction;
class InputActionMap;
class InputActionAsset;
class InputDevice;
class RebindingOperation;

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

template <>
struct EnumNames<InputActionType> {
    static constexpr bool defined = true;
    static constexpr std::array names{"Value", "Button", "PassThrough"};
};

// One binding of an action: a control path, or a composite followed by its parts.
struct InputBinding {
    std::string id;    // stable text id (saved with overrides)
    std::string name;  // composite: its name; part: "up", "negative", ...
    std::string path;  // "<Keyboard>/w", or "2DVector(mode=Analog)" for a composite
    std::string interactions;
    std::string processors;
    std::string groups;  // control schemes, ';'-separated
    std::string action;  // the action's name
    bool isComposite = false;
    bool isPartOfComposite = false;
    std::optional<std::string> overridePath;
    std::optional<std::string> overrideInteractions;
    std::optional<std::string> overrideProcessors;

    const std::string& effectivePath() const { return overridePath ? *overridePath : path; }
    const std::string& effectiveInteractions() const {
        return overrideInteractions ? *overrideInteractions : interactions;
    }
    const std::string& effectiveProcessors() const { return overrideProcessors ? *overrideProcessors : processors; }
    bool hasOverrides() const { return overridePath || overrideInteractions || overrideProcessors; }
};

// The override part of a binding; unset fields are left as they are.
struct InputBindingOverride {
    std::optional<std::string> path;
    std::optional<std::string> interactions;
    std::optional<std::string> processors;
};

// What a callback receives.
struct InputActionCallbackContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    double time = 0;                // unscaled seconds of the input update
    InputDevice* device = nullptr;  // the device of the control that drove the action (may be null)
    std::string control;            // that control as "<DeviceLayout>/path" (empty when none)
    glm::vec3 value{0.0f};
    int dimensions = 1;

    template <class T>
    T ReadValue() const;
    bool started() const { return phase == InputActionPhase::Started; }
    bool performed() const { return phase == InputActionPhase::Performed; }
    bool canceled() const { return phase == InputActionPhase::Canceled; }
};

using InputActionEvent = Event<const InputActionCallbackContext&>;

// A control an action is bound to.
struct InputBoundControl {
    InputDevice* device = nullptr;
    const InputControlDesc* control = nullptr;
    int bindingIndex = -1;
};

namespace detail {
struct InputState;
struct ParsedProcessor {
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;
    float Number(std::string_view key, float def) const;
};
// Parses "Name(a=1,b=2),Other"; false (with `error`) when malformed.
bool ParseNamedList(std::string_view text, std::vector<ParsedProcessor>& out, std::string* error);
}  // namespace detail

class InputAction {
public:
    InputAction(std::string name, InputActionType type = InputActionType::Value, std::string expectedControlType = "");
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionType type() const { return type_; }
    const std::string& expectedControlType() const { return expectedControlType_; }
    const std::string& processors() const { return processors_; }
    const std::string& interactions() const { return interactions_; }
    bool initialStateCheck() const { return initialStateCheck_; }
    InputActionMap* actionMap() const { return map_; }
    // "Map/Action" (just the name outside a map).
    std::string FullName() const;

    // ---- enabling ----
    void Enable();
    void Disable();
    bool enabled() const { return phase_ != InputActionPhase::Disabled; }
    InputActionPhase phase() const { return phase_; }
    bool inProgress() const { return phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed; }

    // ---- values ----
    // The current value (float, glm::vec2, glm::vec3 or bool); zero while the
    // action is disabled or not in progress (a pass-through action keeps its last value).
    template <class T>
    T ReadValue() const;
    // Button state at the press point.
    bool IsPressed() const;
    // Went over / under the press point in this frame's input update.
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    bool WasPerformedThisFrame() const;
    // The control that drives the action now ("<DeviceLayout>/path"; empty when none).
    const std::string& activeControl() const { return activeControl_; }

    InputActionEvent started;
    InputActionEvent performed;
    InputActionEvent canceled;

    // ---- bindings ----
    const std::vector<InputBinding>& bindings() const { return bindings_; }
    // Index of the binding with this id; -1 when none.
    int FindBindingIndex(std::string_view bindingId) const;
    // Adds a plain binding; returns its index.
    int AddBinding(std::string path, std::string interactions = "", std::string processors = "",
                   std::string groups = "");
    // Adds a composite ("2DVector(mode=Analog)"); add its parts with AddCompositePart.
    int AddCompositeBinding(std::string composite, std::string processors = "");
    int AddCompositePart(std::string part, std::string path, std::string processors = "");
    // The index of the composite part after `bindingIndex` (a composite or one of
    // its parts); -1 when the next binding is not a part of the same composite.
    int NextCompositePart(int bindingIndex) const;
    // The composite a part belongs to; -1 for bindings that are not parts.
    int CompositeOf(int bindingIndex) const;
    // Controls the action is bound to, over all present and enabled devices.
    std::vector<InputBoundControl> controls() const;

    // ---- overrides ----
    void ApplyBindingOverride(int bindingIndex, std::string_view path);
    void ApplyBindingOverride(int bindingIndex, const InputBindingOverride& o);
    void RemoveBindingOverride(int bindingIndex);
    void RemoveAllBindingOverrides();

    // ---- display ----
    // The text of one binding ("W", "W/A/S/D" for a composite, "Cross" for a
    // DualSense pad); `deviceLayout` and `controlPath` receive the layout of the
    // bound device (the path's own layout when no device is bound) and the
    // device-relative control path (empty for composites).
    std::string GetBindingDisplayString(int bindingIndex, unsigned options = DisplayDefault,
                                        std::string* deviceLayout = nullptr, std::string* controlPath = nullptr) const;
    // Every top-level binding's text, joined by " | ".
    std::string GetBindingDisplayString(unsigned options = DisplayDefault) const;

    // ---- interactive rebinding ----
    // A rebinding of one binding (not a composite head), to be configured and started.
    std::shared_ptr<RebindingOperation> PerformInteractiveRebinding(int bindingIndex);

private:
    friend class InputActionMap;
    friend class InputActionAsset;
    friend struct detail::InputState;

    struct Resolved;
    void Invalidate();
    void EnsureResolved() const;
    bool Watches(int deviceId, int slot) const;
    bool Stale() const;
    // Recomputes the value from the controls and runs the phase machine.
    void Evaluate(bool initialCheck);
    void Fire(InputActionPhase phase);
    void BindingsChanged();
    // Disabled without callbacks (the asset or the input state is going away).
    void DisableQuietly();
    void ComputeValue(glm::vec3& value, float& magnitude, InputDevice*& device, const InputControlDesc*& control) const;

    std::string name_;
    std::string id_;
    InputActionType type_;
    std::string expectedControlType_;
    std::string processors_;
    std::string interactions_;
    bool initialStateCheck_ = true;
    InputActionMap* map_ = nullptr;
    std::vector<InputBinding> bindings_;

    // resolution cache
    mutable std::unique_ptr<Resolved> resolved_;
    mutable bool dirty_ = true;  // bound controls changed since the last evaluation

    // run-time state
    InputActionPhase phase_ = InputActionPhase::Disabled;
    glm::vec3 value_{0.0f};
    float magnitude_ = 0;
    bool pressed_ = false;     // over the press point
    bool suppressed_ = false;  // held when enabled without an initial check: wait for release
    uint64_t pressedUpdate_ = 0, releasedUpdate_ = 0, performedUpdate_ = 0;
    InputDevice* activeDevice_ = nullptr;
    std::string activeControl_;
    int dimensions_ = 1;
};

class InputActionMap {
public:
    InputActionMap(std::string name, std::string id = "");
    ~InputActionMap();

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionAsset* asset() const { return asset_; }
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
    // By name (case-insensitive) or id; null when none.
    InputAction* FindAction(std::string_view nameOrId) const;
    InputAction& AddAction(std::string name, InputActionType type = InputActionType::Value,
                           std::string expectedControlType = "");

    void Enable();
    void Disable();
    // True when any of its actions is enabled.
    bool enabled() const;

private:
    friend class InputActionAsset;
    std::string name_;
    std::string id_;
    InputActionAsset* asset_ = nullptr;
    std::vector<std::unique_ptr<InputAction>> actions_;
};

struct InputControlScheme {
    struct Device {
        std::string devicePath;
        bool isOptional = false;
    };
    std::string name;
    std::string bindingGroup;
    std::vector<Device> devices;
};

class InputActionAsset : public Asset {
    RW_TYPE(InputActionAsset, Asset)
public:
    InputActionAsset();
    ~InputActionAsset() override;

    // An asset from JSON text; null (with `error`) when the text is not JSON.
    static std::shared_ptr<InputActionAsset> FromJson(std::string_view jsonText, std::string name = "",
                                                      std::string* error = nullptr);
    void Load(const Json& json, LoadContext& ctx) override;
    // The asset in its file format (authored values, no overrides).
    Json ToJson() const;

    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
    // By name (case-insensitive) or id; null when none.
    InputActionMap* FindActionMap(std::string_view nameOrId) const;
    // "Map/Action", or an action name or id searched in every map; null when none.
    InputAction* FindAction(std::string_view nameOrPath) const;
    InputActionMap& AddActionMap(std::string name);
    // The binding with this id in any action; null when none.
    InputBinding* FindBinding(std::string_view bindingId, InputAction** action = nullptr) const;
    const std::vector<InputControlScheme>& controlSchemes() const { return schemes_; }
    const InputControlScheme* FindControlScheme(std::string_view name) const;

    void Enable();
    void Disable();
    // True when any of its actions is enabled.
    bool enabled() const;

    // {"bindings": [{"action": "Map/Action", "id", "path", "interactions", "processors"}]}
    // with one record per binding that has an override; an empty field is not overridden.
    std::string SaveBindingOverridesAsJson() const;
    // Checks the whole text first: on any error nothing changes, an error is
    // logged and false returned. Then (optionally) removes every override and
    // applies the records; ids that match no binding are skipped with a warning.
    bool LoadBindingOverridesFromJson(std::string_view jsonText, bool removeExisting = true);
    // Loads the overrides kept as text under `key` in the preference store (none
    // there: nothing changes). Unusable text is reported, kept in a copy of the
    // store's file, and removed from the store; the bindings stay as authored.
    bool LoadBindingOverridesFromPrefs(std::string_view key);
    void RemoveAllBindingOverrides();

private:
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> schemes_;
};

// ---------------------------------------------------------------------------

namespace detail {
template <class T>
T ConvertInputValue(glm::vec3 v, int dims) {
    if constexpr (std::is_same_v<T, float>) return v.x;
    else if constexpr (std::is_same_v<T, glm::vec2>) return glm::vec2(v.x, v.y);
    else if constexpr (std::is_same_v<T, glm::vec3>) return v;
    else if constexpr (std::is_same_v<T, bool>) return (dims == 1 ? std::abs(v.x) : glm::length(v)) >= 0.5f;
    else static_assert(sizeof(T) == 0, "ReadValue supports float, glm::vec2, glm::vec3 and bool");
}
}  // namespace detail

template <class T>
T InputActionCallbackContext::ReadValue() const {
    return detail::ConvertInputValue<T>(value, dimensions);
}

template <class T>
T InputAction::ReadValue() const {
    const bool live = inProgress() || (type_ == InputActionType::PassThrough && enabled());
    return detail::ConvertInputValue<T>(live ? value_ : glm::vec3(0.0f), dimensions_);
}

}  // namespace rw
