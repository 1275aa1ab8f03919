// The input subsystem: runs the input update at the start of every frame and,
// in windowed runs, turns SDL events into device state.
//
//   engine.AddSubsystem(std::make_unique<rw::InputSystem>());
//   // the window's event loop:  input->HandleSdlEvent(event);
//
// Windowed (the engine is not headless) it starts SDL's game-controller and
// sensor subsystems itself, adds a keyboard and a mouse, opens game
// controllers as they are plugged in (several at once; the layout follows
// SDL's controller type: PS5 pads are "DualSenseGamepadHID", PS4 pads
// "DualShock4GamepadHID", Xbox pads "XInputController", others "Gamepad"),
// opens accelerometers (device sensors and controllers' own) and makes a
// touchscreen on the first finger. SDL video stays with the window code.
// Headless it never calls SDL; devices come from input scripts and code.
//
// Register it before the subsystems whose BeginFrame reads input, and after
// the one that pumps SDL events, so events of a frame reach that frame.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputScript.hpp"

union SDL_Event;

namespace rw {

class InputSystem : public Subsystem {
public:
    InputSystem();
    ~InputSystem() override;
    const char* Name() const override { return "Input"; }
    void BeginFrame() override;

    // Feeds one SDL event (keyboard, mouse, controller, sensor, touch, window focus).
    void HandleSdlEvent(const SDL_Event& event);

    // Plays an input script (see InputScript.hpp) from the next frame on.
    std::shared_ptr<InputScriptPlayback> PlayScript(InputScript script);

    // True once SDL's controller and sensor subsystems were started.
    bool sdlStarted() const { return sdlStarted_; }

private:
    void StartSdl();
    void StopSdl();
    void OpenController(int joystickIndex);
    void CloseController(int instanceId);
    int TouchSlot(long long fingerId, bool allocate);

    bool started_ = false;
    bool sdlStarted_ = false;
    // Devices are kept by id: tests may remove every device behind our back.
    int keyboardId_ = 0, mouseId_ = 0, touchscreenId_ = 0;
    struct Controller {
        void* handle = nullptr;  // SDL_GameController*
        int pad = 0;
        int accelerometer = 0;
    };
    std::map<int, Controller> controllers_;  // by SDL joystick instance id
    struct Sensor {
        void* handle = nullptr;  // SDL_Sensor*
        int device = 0;
    };
    std::map<int, Sensor> sensors_;     // by SDL sensor instance id
    std::map<long long, int> fingers_;  // SDL finger id -> touch slot
    int primaryFinger_ = -1;            // touch slot of the primary touch
};

}  // namespace rw
