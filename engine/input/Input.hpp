// The input system's process-wide state: devices, the input update, key
// polling, touches, the accelerometer and the cursor lock.
//
// The InputSystem subsystem (InputSystem.hpp) runs `Input::Update` at the
// start of every frame; tests without an engine may call it themselves.
// Everything here is for the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.hpp"
#include "engine/input/InputControls.hpp"
#include "engine/input/InputDevice.hpp"

namespace rw {

class InputAction;
class InputActionMap;
class InputActionAsset;
class InputScript;

enum class InputDeviceChange { Added, Removed, Enabled, Disabled };

enum class InputActionChange {
    ActionEnabled,
    ActionDisabled,
    ActionMapEnabled,
    ActionMapDisabled,
    ActionStarted,
    ActionPerformed,
    ActionCanceled,
    BoundControlsChanged,
};

// What an action change is about: exactly one of the three is set.
struct InputActionChangeInfo {
    InputActionChange change;
    InputAction* action = nullptr;
    InputActionMap* map = nullptr;
    InputActionAsset* asset = nullptr;
};

enum class CursorLockMode { None, Locked, Confined };

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;       // the touch slot (0 to 9)
    glm::vec2 position{0};  // pixels, origin bottom-left
    glm::vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Stationary;
    bool pressed = false;  // the finger is on the screen now (false for one lifted in this frame)
};

// A playing input script (see InputScript.hpp).
class InputScriptPlayback {
public:
    bool finished() const { return finished_; }
    void Stop() { finished_ = true; }

private:
    friend struct detail::InputState;
    friend class Input;
    std::shared_ptr<const InputScript> script_;
    std::vector<size_t> byTime_, byFrame_;  // event indices sorted by due point
    size_t nextTime_ = 0, nextFrame_ = 0;
    bool begun_ = false;
    double startTime_ = 0;
    uint64_t startUpdate_ = 0;
    bool finished_ = false;
};

class Input {
public:
    // ---- devices ----
    // Adds a device of a registered layout; null (with an error) when the layout is unknown.
    static InputDevice* AddDevice(std::string_view layout, std::string name = "");
    // Removes a device; actions it drives are canceled at the next input update.
    static void RemoveDevice(InputDevice* device);
    static void EnableDevice(InputDevice* device);
    static void DisableDevice(InputDevice* device);
    static const std::vector<InputDevice*>& devices();
    // The index-th device whose layout is `layout` or based on it; null when none.
    static InputDevice* GetDevice(std::string_view layout, int index = 0);
    static InputDevice* FindDeviceBySdlId(std::string_view layout, int sdlId);
    static Event<InputDevice*, InputDeviceChange>& onDeviceChange();
    // Enabling, disabling, phases and bound-control changes of actions.
    static Event<const InputActionChangeInfo&>& onActionChange();

    // ---- the update ----
    // Applies script steps and queued control changes, raises action callbacks.
    static void Update(double unscaledTime);
    // Number of input updates so far (one per frame).
    static uint64_t updateCount();
    // Unscaled time of the latest update.
    static double updateTime();

    // ---- scripted input ----
    // Plays a script from the next input update on (its times and frames count from there).
    static std::shared_ptr<InputScriptPlayback> Play(std::shared_ptr<const InputScript> script);
    static void StopAllScripts();

    // ---- polling (counts frames, so it works at time scale 0) ----
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);  // went down in this frame
    static bool GetKeyUp(KeyCode key);    // went up in this frame
    static bool anyKey();
    static bool anyKeyDown();
    // 0 left, 1 right, 2 middle, 3 forward, 4 back.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mousePosition();
    static glm::vec2 mouseDelta();
    static glm::vec2 mouseScrollDelta();
    // In g (1 at rest, pointing down); zero without an enabled accelerometer.
    static glm::vec3 acceleration();
    // Touches down now or lifted in this frame, by slot.
    static std::vector<Touch> touches();
    static int touchCount() { return static_cast<int>(touches().size()); }

    // ---- cursor ----
    static CursorLockMode cursorLockState();
    // Locked hides the cursor and reports relative motion; Confined keeps it in the window.
    static void SetCursorLockState(CursorLockMode mode);
    static bool cursorVisible();
    static void SetCursorVisible(bool visible);

    // Removes every device, script and rebinding, disables every action and
    // forgets key states (tests).
    static void ResetForTests();
};

}  // namespace rw
