/*
 * Turns SDL events into control changes on input devices, and owns the SDL controller and sensor
 * handles behind them. The first BeginFrame starts the SDL side unless the engine is headless, and
 * each one then runs the input update. HandleSdlEvent finds the target device and queues new
 * values on it, which the next update applies. Devices are remembered by id and looked up at each
 * use, so one that was removed elsewhere comes back as null instead of a dangling pointer. Screen
 * positions and motion are flipped from SDL's y-down to y-up on the way in.
 */
#include "engine/input/InputSystem.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <SDL.h>

#include "engine/core/Log.hpp"
#include "engine/input/InputState.hpp"

namespace rw {

namespace {

// One mask serves both SDL_InitSubSystem and SDL_QuitSubSystem. SDL counts references per
// subsystem, so the two calls have to name the same set.
constexpr Uint32 kSdlFlags = SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;

// Scancodes name physical positions, not printed letters. On a French AZERTY keyboard the key
// labelled A sits where a US keyboard has Q, so it arrives here as KeyCode::Q, and WASD bindings
// keep their shape.
const std::pair<SDL_Scancode, KeyCode> kScancodes[] = {
    {SDL_SCANCODE_A, KeyCode::A},
    {SDL_SCANCODE_B, KeyCode::B},
    {SDL_SCANCODE_C, KeyCode::C},
    {SDL_SCANCODE_D, KeyCode::D},
    {SDL_SCANCODE_E, KeyCode::E},
    {SDL_SCANCODE_F, KeyCode::F},
    {SDL_SCANCODE_G, KeyCode::G},
    {SDL_SCANCODE_H, KeyCode::H},
    {SDL_SCANCODE_I, KeyCode::I},
    {SDL_SCANCODE_J, KeyCode::J},
    {SDL_SCANCODE_K, KeyCode::K},
    {SDL_SCANCODE_L, KeyCode::L},
    {SDL_SCANCODE_M, KeyCode::M},
    {SDL_SCANCODE_N, KeyCode::N},
    {SDL_SCANCODE_O, KeyCode::O},
    {SDL_SCANCODE_P, KeyCode::P},
    {SDL_SCANCODE_Q, KeyCode::Q},
    {SDL_SCANCODE_R, KeyCode::R},
    {SDL_SCANCODE_S, KeyCode::S},
    {SDL_SCANCODE_T, KeyCode::T},
    {SDL_SCANCODE_U, KeyCode::U},
    {SDL_SCANCODE_V, KeyCode::V},
    {SDL_SCANCODE_W, KeyCode::W},
    {SDL_SCANCODE_X, KeyCode::X},
    {SDL_SCANCODE_Y, KeyCode::Y},
    {SDL_SCANCODE_Z, KeyCode::Z},
    {SDL_SCANCODE_0, KeyCode::Digit0},
    {SDL_SCANCODE_1, KeyCode::Digit1},
    {SDL_SCANCODE_2, KeyCode::Digit2},
    {SDL_SCANCODE_3, KeyCode::Digit3},
    {SDL_SCANCODE_4, KeyCode::Digit4},
    {SDL_SCANCODE_5, KeyCode::Digit5},
    {SDL_SCANCODE_6, KeyCode::Digit6},
    {SDL_SCANCODE_7, KeyCode::Digit7},
    {SDL_SCANCODE_8, KeyCode::Digit8},
    {SDL_SCANCODE_9, KeyCode::Digit9},
    {SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDL_SCANCODE_RETURN, KeyCode::Enter},
    {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_GRAVE, KeyCode::Backquote},
    {SDL_SCANCODE_MINUS, KeyCode::Minus},
    {SDL_SCANCODE_EQUALS, KeyCode::Equals},
    {SDL_SCANCODE_LEFTBRACKET, KeyCode::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, KeyCode::RightBracket},
    {SDL_SCANCODE_BACKSLASH, KeyCode::Backslash},
    {SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote},
    {SDL_SCANCODE_COMMA, KeyCode::Comma},
    {SDL_SCANCODE_PERIOD, KeyCode::Period},
    {SDL_SCANCODE_SLASH, KeyCode::Slash},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
    {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
    {SDL_SCANCODE_LCTRL, KeyCode::LeftCtrl},
    {SDL_SCANCODE_RCTRL, KeyCode::RightCtrl},
    {SDL_SCANCODE_LALT, KeyCode::LeftAlt},
    {SDL_SCANCODE_RALT, KeyCode::RightAlt},
    {SDL_SCANCODE_LGUI, KeyCode::LeftMeta},
    {SDL_SCANCODE_RGUI, KeyCode::RightMeta},
    {SDL_SCANCODE_APPLICATION, KeyCode::ContextMenu},
    {SDL_SCANCODE_CAPSLOCK, KeyCode::CapsLock},
    {SDL_SCANCODE_UP, KeyCode::UpArrow},
    {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
    {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
    {SDL_SCANCODE_INSERT, KeyCode::Insert},
    {SDL_SCANCODE_DELETE, KeyCode::Delete},
    {SDL_SCANCODE_HOME, KeyCode::Home},
    {SDL_SCANCODE_END, KeyCode::End},
    {SDL_SCANCODE_PAGEUP, KeyCode::PageUp},
    {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    {SDL_SCANCODE_PRINTSCREEN, KeyCode::PrintScreen},
    {SDL_SCANCODE_SCROLLLOCK, KeyCode::ScrollLock},
    {SDL_SCANCODE_PAUSE, KeyCode::Pause},
    {SDL_SCANCODE_NUMLOCKCLEAR, KeyCode::NumLock},
    {SDL_SCANCODE_KP_0, KeyCode::Numpad0},
    {SDL_SCANCODE_KP_1, KeyCode::Numpad1},
    {SDL_SCANCODE_KP_2, KeyCode::Numpad2},
    {SDL_SCANCODE_KP_3, KeyCode::Numpad3},
    {SDL_SCANCODE_KP_4, KeyCode::Numpad4},
    {SDL_SCANCODE_KP_5, KeyCode::Numpad5},
    {SDL_SCANCODE_KP_6, KeyCode::Numpad6},
    {SDL_SCANCODE_KP_7, KeyCode::Numpad7},
    {SDL_SCANCODE_KP_8, KeyCode::Numpad8},
    {SDL_SCANCODE_KP_9, KeyCode::Numpad9},
    {SDL_SCANCODE_KP_ENTER, KeyCode::NumpadEnter},
    {SDL_SCANCODE_KP_PLUS, KeyCode::NumpadPlus},
    {SDL_SCANCODE_KP_MINUS, KeyCode::NumpadMinus},
    {SDL_SCANCODE_KP_MULTIPLY, KeyCode::NumpadMultiply},
    {SDL_SCANCODE_KP_DIVIDE, KeyCode::NumpadDivide},
    {SDL_SCANCODE_KP_PERIOD, KeyCode::NumpadPeriod},
    {SDL_SCANCODE_F1, KeyCode::F1},
    {SDL_SCANCODE_F2, KeyCode::F2},
    {SDL_SCANCODE_F3, KeyCode::F3},
    {SDL_SCANCODE_F4, KeyCode::F4},
    {SDL_SCANCODE_F5, KeyCode::F5},
    {SDL_SCANCODE_F6, KeyCode::F6},
    {SDL_SCANCODE_F7, KeyCode::F7},
    {SDL_SCANCODE_F8, KeyCode::F8},
    {SDL_SCANCODE_F9, KeyCode::F9},
    {SDL_SCANCODE_F10, KeyCode::F10},
    {SDL_SCANCODE_F11, KeyCode::F11},
    {SDL_SCANCODE_F12, KeyCode::F12},
};

// A linear scan, run once per key event. Keys absent from the table give None, which
// HandleSdlEvent drops.
KeyCode KeyOfScancode(SDL_Scancode sc) {
    for (const auto& [s, k] : kScancodes)
        if (s == sc) return k;
    return KeyCode::None;
}

// Face buttons are named by position, so the same binding works across pad brands. Buttons without
// a name here, such as the guide button, give null and are ignored.
const char* ButtonName(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return "buttonSouth";
        case SDL_CONTROLLER_BUTTON_B: return "buttonEast";
        case SDL_CONTROLLER_BUTTON_X: return "buttonWest";
        case SDL_CONTROLLER_BUTTON_Y: return "buttonNorth";
        case SDL_CONTROLLER_BUTTON_BACK: return "select";
        case SDL_CONTROLLER_BUTTON_START: return "start";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "leftStickPress";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "rightStickPress";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "leftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "rightShoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "dpad/up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "dpad/down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "dpad/left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "dpad/right";
        case SDL_CONTROLLER_BUTTON_TOUCHPAD: return "touchpadButton";
        default: return nullptr;
    }
}

// Types not listed, a Switch pad for example, fall back to the generic layout rather than being
// refused.
const char* LayoutOfControllerType(SDL_GameControllerType t) {
    switch (t) {
        case SDL_CONTROLLER_TYPE_PS5: return "DualSenseGamepadHID";
        case SDL_CONTROLLER_TYPE_PS4: return "DualShock4GamepadHID";
        case SDL_CONTROLLER_TYPE_XBOX360:
        case SDL_CONTROLLER_TYPE_XBOXONE: return "XInputController";
        default: return "Gamepad";
    }
}

// Sint16 reaches one step further down than up: -32768 / 32767 is about -1.00003, which the clamp
// brings back to -1.
float AxisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

// Falls back from the event's window to the one with keyboard focus, then to the one under the
// mouse. With none of them the size is 0 by 0, so callers must not divide by it.
glm::ivec2 WindowSize(Uint32 windowId) {
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!w) w = SDL_GetKeyboardFocus();
    if (!w) w = SDL_GetMouseFocus();
    int width = 0, height = 0;
    if (w) SDL_GetWindowSize(w, &width, &height);
    return {width, height};
}

bool VideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// Id 0 stands for "no device"; real ids are handed out from 1.
InputDevice* Dev(int id) { return id ? detail::TheInput().FindDevice(id) : nullptr; }

// Takes the id by reference and clears it, so removing the same entry twice does nothing the
// second time, and a device already gone is simply skipped.
void Remove(int& id) {
    if (InputDevice* d = Dev(id)) Input::RemoveDevice(d);
    id = 0;
}

}  // namespace

InputSystem::InputSystem() = default;

InputSystem::~InputSystem() { StopSdl(); }

// SDL is started on the first frame rather than in the constructor, when the engine can be asked
// whether it is headless. That question is put only once. Headless runs open no SDL devices but
// still update, so scripts play there.
void InputSystem::BeginFrame() {
    if (!started_) {
        started_ = true;
        if (Engine::Exists() && !Engine::Get().headless()) StartSdl();
    }
    // Unscaled time is the clock that script event times are written in, so slowing the game does
    // not stretch a script.
    Input::Update(Time::unscaledTime());
}

// Playback gets its own shared, constant script; later edits to the caller's copy do not reach it.
std::shared_ptr<InputScriptPlayback> InputSystem::PlayScript(InputScript script) {
    return Input::Play(std::make_shared<const InputScript>(std::move(script)));
}

// Failing to start controllers and sensors is not fatal: the keyboard and mouse devices are added
// regardless, and only the scans for pads and sensors are skipped.
void InputSystem::StartSdl() {
    if (SDL_InitSubSystem(kSdlFlags) != 0) {
        Log::Warning(std::string("Input: game controllers and sensors are unavailable: ") + SDL_GetError());
    } else {
        sdlStarted_ = true;
        SDL_GameControllerEventState(SDL_ENABLE);
    }
    InputDevice* kb = Input::AddDevice("Keyboard");
    InputDevice* mouse = Input::AddDevice("Mouse");
    // Any id of 0 or more marks a device as coming from SDL; left at -1, these would report
    // themselves as virtual.
    kb->SetSdlId(0);
    mouse->SetSdlId(0);
    keyboardId_ = kb->id();
    mouseId_ = mouse->id();
    if (!sdlStarted_) return;
    // Pads present at start also arrive as device-added events; OpenController ignores repeats.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) OpenController(i);
    // SDL opens a sensor by its index in the current list but tags events with an instance id. The
    // map is therefore keyed by instance id, which SDL_SENSORUPDATE looks up.
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        SDL_Sensor* s = SDL_SensorOpen(i);
        if (!s) continue;
        const int id = SDL_SensorGetInstanceID(s);
        InputDevice* d =
            Input::AddDevice("Accelerometer", SDL_SensorGetName(s) ? SDL_SensorGetName(s) : "Accelerometer");
        d->SetSdlId(id);
        sensors_[id] = {s, d->id()};
    }
}

// The order matters: devices go first, then the SDL handles, and the subsystems last, since a
// handle must be closed while its subsystem is still running. Cleared maps, zeroed ids and the
// reset flag leave a repeated call no device or handle to release twice.
void InputSystem::StopSdl() {
    for (auto& [id, c] : controllers_) {
        Remove(c.pad);
        Remove(c.accelerometer);
        if (c.handle) SDL_GameControllerClose(static_cast<SDL_GameController*>(c.handle));
    }
    controllers_.clear();
    for (auto& [id, s] : sensors_) {
        Remove(s.device);
        if (s.handle) SDL_SensorClose(static_cast<SDL_Sensor*>(s.handle));
    }
    sensors_.clear();
    Remove(keyboardId_);
    Remove(mouseId_);
    Remove(touchscreenId_);
    if (sdlStarted_) SDL_QuitSubSystem(kSdlFlags);
    sdlStarted_ = false;
    // Gives the pointer back to the desktop in case the game had locked or hidden it. Skipped when
    // video is already down, as these calls need it.
    if (VideoUp()) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        SDL_ShowCursor(SDL_ENABLE);
    }
}

// Takes a device index, which is only good until the set of joysticks changes, and moves to the
// instance id at once. That id keys controllers_ and is how a pad seen both by the startup scan
// and by its added event is opened once.
void InputSystem::OpenController(int index) {
    const int instance = SDL_JoystickGetDeviceInstanceID(index);
    if (instance < 0 || controllers_.count(instance)) return;
    SDL_GameController* gc = SDL_GameControllerOpen(index);
    if (!gc) {
        Log::Warning(std::string("Input: could not open game controller: ") + SDL_GetError());
        return;
    }
    Controller c;
    c.handle = gc;
    const char* name = SDL_GameControllerName(gc);
    InputDevice* pad = Input::AddDevice(LayoutOfControllerType(SDL_GameControllerGetType(gc)), name ? name : "Gamepad");
    pad->SetSdlId(instance);
    c.pad = pad->id();
    // A pad's accelerometer becomes a second device with the same SDL instance id, so it can be
    // enabled and read apart from the pad. SDL sends no sensor events for a controller until the
    // sensor is switched on.
    if (SDL_GameControllerHasSensor(gc, SDL_SENSOR_ACCEL)) {
        SDL_GameControllerSetSensorEnabled(gc, SDL_SENSOR_ACCEL, SDL_TRUE);
        InputDevice* acc = Input::AddDevice("Accelerometer", pad->name() + " Accelerometer");
        acc->SetSdlId(instance);
        c.accelerometer = acc->id();
    }
    Log::Info("Input: game controller '" + pad->name() + "' connected (" + pad->layoutName() + ")");
    controllers_[instance] = c;
}

// Takes an instance id, unlike OpenController. A pad that was never opened has no entry and is
// ignored. The name is logged before Remove, while the id still leads to the device.
void InputSystem::CloseController(int instance) {
    auto it = controllers_.find(instance);
    if (it == controllers_.end()) return;
    if (InputDevice* pad = Dev(it->second.pad)) Log::Info("Input: game controller '" + pad->name() + "' disconnected");
    Remove(it->second.pad);
    Remove(it->second.accelerometer);
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.handle));
    controllers_.erase(it);
}

// Maps SDL's arbitrary finger ids to slots 0 to 9, lowest free first, and a finger keeps its slot
// until it lifts. With A in slot 0 and B in slot 1, lifting A lets the next finger take 0 while B
// stays in 1. Gives -1 for an unknown finger when not allocating, or when all ten slots are taken.
int InputSystem::TouchSlot(long long fingerId, bool allocate) {
    auto it = fingers_.find(fingerId);
    if (it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    for (int slot = 0; slot < 10; ++slot) {
        bool used = false;
        for (const auto& [f, s] : fingers_) used = used || s == slot;
        if (!used) {
            fingers_[fingerId] = slot;
            return slot;
        }
    }
    return -1;
}

// Values set here are only queued, so events have to be passed in before BeginFrame to count in
// that frame. Events for a device that is absent are dropped, except touches, which create theirs.
void InputSystem::HandleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            InputDevice* kb = Dev(keyboardId_);
            // The system's auto-repeat sends further key-down events while a key is held; dropping
            // them keeps one hold a single press.
            if (!kb || e.key.repeat) break;
            const KeyCode k = KeyOfScancode(e.key.keysym.scancode);
            if (k != KeyCode::None) kb->SetControl(KeyControlName(k), e.type == SDL_KEYDOWN ? 1.0f : 0.0f);
            break;
        }
        case SDL_MOUSEMOTION: {
            InputDevice* mouse = Dev(mouseId_);
            // SDL also reports touches as mouse events under this special id. They are skipped
            // here and in the button and wheel cases, or one touch would act as both finger and
            // mouse.
            if (!mouse || e.motion.which == SDL_TOUCH_MOUSEID) break;
            // SDL measures y from the top of the window, the controls from the bottom: in a window
            // 600 high, y = 100 becomes 500.
            const int h = WindowSize(e.motion.windowID).y;
            mouse->SetVector2("position", glm::vec2(e.motion.x, static_cast<float>(h - e.motion.y)));
            // Delta controls add up within a frame, so several small motions between two updates
            // are summed rather than the last one winning.
            mouse->SetVector2("delta", glm::vec2(e.motion.xrel, -e.motion.yrel));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            InputDevice* mouse = Dev(mouseId_);
            if (!mouse || e.button.which == SDL_TOUCH_MOUSEID) break;
            const char* b = nullptr;
            switch (e.button.button) {
                case SDL_BUTTON_LEFT: b = "leftButton"; break;
                case SDL_BUTTON_RIGHT: b = "rightButton"; break;
                case SDL_BUTTON_MIDDLE: b = "middleButton"; break;
                case SDL_BUTTON_X1: b = "backButton"; break;
                case SDL_BUTTON_X2: b = "forwardButton"; break;
                default: break;
            }
            if (b) mouse->SetControl(b, e.type == SDL_MOUSEBUTTONDOWN ? 1.0f : 0.0f);
            break;
        }
        case SDL_MOUSEWHEEL: {
            InputDevice* mouse = Dev(mouseId_);
            if (!mouse || e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With "natural" scrolling SDL marks the wheel as flipped; the factor of -1 undoes it,
            // so scroll has the same sign on both settings.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            mouse->SetVector2("scroll", glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * flip);
            break;
        }
        // The same field means two things: a device index when a controller is added, an instance
        // id when it is removed. That is why the two functions take different numbers.
        case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = controllers_.find(e.cbutton.which);
            const char* name = ButtonName(e.cbutton.button);
            InputDevice* pad = it == controllers_.end() ? nullptr : Dev(it->second.pad);
            // Asking the layout first avoids the error SetControl reports for a missing control,
            // as when a pad sends a touchpad button its layout does not have.
            if (!pad || !name || !pad->layout().FindControl(name)) break;
            pad->SetControl(name, e.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = controllers_.find(e.caxis.which);
            InputDevice* pad = it == controllers_.end() ? nullptr : Dev(it->second.pad);
            if (!pad) break;
            const float v = AxisValue(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: pad->SetControl("leftStick/x", v); break;
                case SDL_CONTROLLER_AXIS_LEFTY: pad->SetControl("leftStick/y", -v); break;  // SDL's y points down
                case SDL_CONTROLLER_AXIS_RIGHTX: pad->SetControl("rightStick/x", v); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: pad->SetControl("rightStick/y", -v); break;
                // Triggers rest at 0 and reach 32767 when fully pulled; the lower bound keeps a
                // stray negative reading from becoming a negative pull.
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: pad->SetControl("leftTrigger", std::max(0.0f, v)); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: pad->SetControl("rightTrigger", std::max(0.0f, v)); break;
                default: break;
            }
            break;
        }
        case SDL_CONTROLLERSENSORUPDATE: {
            auto it = controllers_.find(e.csensor.which);
            InputDevice* acc = it == controllers_.end() ? nullptr : Dev(it->second.accelerometer);
            if (!acc || e.csensor.sensor != SDL_SENSOR_ACCEL) break;
            const glm::vec3 a(e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]);
            // SDL gives acceleration in metres per second squared. Dividing by standard gravity
            // turns it into g, so a device lying still reads a vector of length about 1.
            acc->SetVector3("acceleration", a / SDL_STANDARD_GRAVITY);
            break;
        }
        case SDL_SENSORUPDATE: {
            auto it = sensors_.find(e.sensor.which);
            InputDevice* acc = it == sensors_.end() ? nullptr : Dev(it->second.device);
            if (!acc) break;
            const glm::vec3 a(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]);
            acc->SetVector3("acceleration", a / SDL_STANDARD_GRAVITY);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            InputDevice* ts = Dev(touchscreenId_);
            // The touchscreen device appears with the first touch, so machines that are never
            // touched do not list one.
            if (!ts) {
                ts = Input::AddDevice("Touchscreen");
                ts->SetSdlId(0);
                touchscreenId_ = ts->id();
            }
            // Only a finger-down may claim a slot. An eleventh finger gets none, and its later
            // motion and lift find no entry and are dropped as well.
            const int slot = TouchSlot(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            const glm::ivec2 size = WindowSize(e.tfinger.windowID);
            // Touch coordinates run from 0 to 1 with y downward. In an 800 by 600 window, (0.25,
            // 0.25) becomes (200, 450).
            const glm::vec2 pos(e.tfinger.x * static_cast<float>(size.x),
                                (1.0f - e.tfinger.y) * static_cast<float>(size.y));
            const std::string n = "touch" + std::to_string(slot);
            // Queued before this slot's press below. Changes apply in order, so whatever reacts to
            // the press already reads where the finger landed.
            ts->SetVector2(n + "/position", pos);
            // primaryFinger_ holds a slot, not an SDL finger id, and -1 while there is none. If A
            // is primary and lifts while B is still down, B does not take over; the next finger to
            // land does.
            if (e.type == SDL_FINGERDOWN && primaryFinger_ < 0) {
                primaryFinger_ = slot;
                ts->SetControl("primaryTouch/press", 1.0f);
            }
            if (slot == primaryFinger_) {
                ts->SetVector2("primaryTouch/position", pos);
                ts->SetVector2("primaryTouch/delta", glm::vec2(e.tfinger.dx * static_cast<float>(size.x),
                                                               -e.tfinger.dy * static_cast<float>(size.y)));
            }
            if (e.type == SDL_FINGERDOWN) ts->SetControl(n + "/press", 1.0f);
            if (e.type == SDL_FINGERUP) {
                ts->SetControl(n + "/press", 0.0f);
                // Frees the slot for the next finger; the local slot value is still needed for the
                // primary check that follows.
                fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
                if (slot == primaryFinger_) {
                    primaryFinger_ = -1;
                    ts->SetControl("primaryTouch/press", 0.0f);
                }
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window has focus never arrive: let go of everything.
                for (InputDevice* d : {Dev(keyboardId_), Dev(mouseId_)}) {
                    if (!d) continue;
                    // Only buttons that currently read as held get a release, so idle ones queue
                    // nothing, and axes such as the mouse position keep their values.
                    for (const auto& c : d->layout().controls)
                        if (c.slot >= 0 && c.type == InputControlType::Button && d->ReadSlot(c.slot) != 0.0f)
                            d->SetControl(c.path, 0.0f);
                }
            }
            break;
        default: break;
    }
}

// ---------------------------------------------------------------------------
// Cursor (needs SDL video, which the window code owns)

void Input::SetCursorLockState(CursorLockMode mode) {
    // The mode is stored before the video check, so the request is remembered even when there is
    // no window to apply it to.
    detail::TheInput().lockMode = mode;
    if (!VideoUp()) return;
    // Locked uses relative mode, where SDL hides the pointer and reports motion only; Confined
    // keeps a normal pointer but grabs it to the window. Both switches are set on each call, so
    // going from Locked to Confined also ends relative mode.
    SDL_SetRelativeMouseMode(mode == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    if (SDL_Window* w = SDL_GetKeyboardFocus() ? SDL_GetKeyboardFocus() : SDL_GetMouseFocus())
        SDL_SetWindowGrab(w, mode == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
}

// As with the lock mode, the wish is stored first and reaches SDL only while video is up.
void Input::SetCursorVisible(bool visible) {
    detail::TheInput().cursorVisible = visible;
    if (VideoUp()) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace rw
