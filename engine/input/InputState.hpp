// Internal: the state shared by devices, actions, rebinding and the input
// update. Not for use outside engine/input.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputActions.hpp"
#include "engine/input/InputDevice.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/input/Rebinding.hpp"

namespace rw::detail {

struct ControlChange {
    int deviceId;
    int slot;
    float value;
};

struct PressState {
    bool held = false;
    uint64_t down = 0;  // update of the last press (0: never)
    uint64_t up = 0;    // update of the last release
};

struct TouchSlot {
    uint64_t down = 0, up = 0, moved = 0;  // updates of the last press, release and motion
    glm::vec2 delta{0};                    // motion during update `moved`
};

struct InputState {
    std::vector<std::unique_ptr<InputDevice>> owned;
    std::vector<InputDevice*> devices;                  // present devices, in order of addition
    std::vector<std::unique_ptr<InputDevice>> removed;  // kept until the next update ends
    int nextDeviceId = 1;
    uint64_t devicesVersion = 1;  // bumps when the set of usable devices changes

    std::deque<ControlChange> queue;
    std::vector<InputAction*> enabledActions;
    std::vector<InputAction*> pendingInitial;
    // Scratch of RunUpdate, reused from update to update.
    std::vector<InputAction*> actionScratch;
    std::vector<std::pair<int, float>> deltaScratch;
    std::vector<std::shared_ptr<RebindingOperation>> rebinds;
    std::vector<std::shared_ptr<InputScriptPlayback>> scripts;
    bool devicesChangedSinceUpdate = false;

    uint64_t update = 0;
    double time = 0;

    std::array<PressState, static_cast<size_t>(KeyCode::Count)> keys{};
    std::array<PressState, 5> mouseButtons{};
    std::array<TouchSlot, 10> touches{};

    CursorLockMode lockMode = CursorLockMode::None;
    bool cursorVisible = true;

    Event<InputDevice*, InputDeviceChange> deviceChange;
    Event<const InputActionChangeInfo&> actionChange;

    InputDevice* FindDevice(int id) const;
    void Queue(const InputDevice& d, int slot, float value) { queue.push_back({d.id(), slot, value}); }
    void AddDelta(InputDevice& d, int slot, float value);
    // Applies changes of one device as one event: state, key polling,
    // rebinding, then each action that watches any of them, once.
    void Apply(InputDevice& d, const std::vector<std::pair<int, float>>& changes);
    void Apply(InputDevice& d, int slot, float value) { Apply(d, {{slot, value}}); }
    void RunUpdate(double now);
    void RaiseActionChange(InputActionChange change, InputAction* a, InputActionMap* m, InputActionAsset* s);
    void ActionEnabled(InputAction* a);
    void ActionDisabled(InputAction* a);
    bool IsEnabled(const InputAction* a) const;
    // Applies every due step of the playing scripts.
    void StepScripts();
    void Reset();
};

InputState& TheInput();

}  // namespace rw::detail
