// Device layouts, their controls and control paths.
//
// A layout names the controls of a kind of device ("Keyboard", "Mouse",
// "Touchscreen", "Accelerometer", "Gamepad", ...). A layout may derive from
// another one: it has every control of its base (same names, same state
// slots), may rename them for display and may add its own. A binding path
// "<Gamepad>/buttonSouth" matches every device whose layout is "Gamepad" or is
// based on it, so a "DualSenseGamepadHID" pad answers to both its own layout
// and "Gamepad".
//
// Control paths are case-insensitive. Sticks, the d-pad, mouse delta and
// position are two-axis controls ("<Gamepad>/leftStick") with one-axis
// children ("<Gamepad>/leftStick/x") and, for sticks, direction buttons
// ("<Gamepad>/leftStick/left", 0 to 1).
//
// Screen positions (mouse, touch) are in pixels with the origin at the
// bottom-left corner of the window, +Y up; mouse delta follows the same axes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.hpp"

namespace rw {

// Keyboard keys by physical position (US layout names).
// X(enumerator, control name, display name)
#define RW_INPUT_KEYS(KEY)                                                                                                \
    KEY(A, "a", "A")                                                                                                      \
    KEY(B, "b", "B") KEY(C, "c", "C") KEY(D, "d", "D") KEY(E, "e", "E") KEY(F, "f", "F") KEY(G, "g", "G") KEY(            \
        H, "h", "H") KEY(I, "i", "I") KEY(J, "j", "J") KEY(K, "k", "K") KEY(L, "l", "L") KEY(M, "m", "M")                 \
        KEY(N, "n", "N") KEY(O, "o", "O") KEY(P, "p", "P") KEY(Q, "q", "Q") KEY(R, "r", "R") KEY(S, "s", "S") KEY(        \
            T, "t", "T") KEY(U, "u", "U") KEY(V, "v", "V") KEY(W, "w", "W") KEY(X, "x", "X") KEY(Y, "y", "Y")             \
            KEY(Z, "z", "Z") KEY(Digit0, "0", "0") KEY(Digit1, "1", "1") KEY(Digit2, "2", "2") KEY(                       \
                Digit3,                                                                                                   \
                "3", "3") KEY(Digit4, "4", "4")                                                                           \
                KEY(Digit5, "5", "5") KEY(Digit6, "6", "6") KEY(Digit7, "7", "7") KEY(Digit8, "8", "8") KEY(              \
                    Digit9,                                                                                               \
                    "9", "9") KEY(Space, "space",                                                                         \
                                  "Space") KEY(Enter, "enter",                                                            \
                                               "Enter") KEY(Escape, "escape", "Escape")                                   \
                    KEY(Tab, "tab", "Tab") KEY(Backspace, "backspace", "Backspace") KEY(Backquote, "backquote", "`") KEY( \
                        Minus, "minus",                                                                                   \
                        "-") KEY(Equals, "equals",                                                                        \
                                 "=") KEY(LeftBracket, "leftBracket",                                                     \
                                          "[") KEY(RightBracket, "rightBracket",                                          \
                                                   "]") KEY(Backslash, "backslash", "\\")                                 \
                        KEY(Semicolon, "semicolon", ";") KEY(Quote, "quote", "'") KEY(Comma, "comma", ",") KEY(           \
                            Period,                                                                                       \
                            "period",                                                                                     \
                            ".") KEY(Slash, "slash",                                                                      \
                                     "/") KEY(LeftShift, "leftShift",                                                     \
                                              "Left Shift") KEY(RightShift, "rightShift", "Right Shift")                  \
                            KEY(LeftCtrl, "leftCtrl", "Left Control") KEY(                                                \
                                RightCtrl, "rightCtrl",                                                                   \
                                "Right Control") KEY(LeftAlt, "leftAlt", "Left Alt")                                      \
                                KEY(RightAlt, "rightAlt", "Right Alt") KEY(LeftMeta, "leftMeta", "Left System") KEY(      \
                                    RightMeta, "rightMeta",                                                               \
                                    "Right System") KEY(ContextMenu, "contextMenu", "Context Menu")                       \
                                    KEY(CapsLock, "capsLock", "Caps Lock") KEY(UpArrow, "upArrow", "Up Arrow") KEY(       \
                                        DownArrow, "downArrow",                                                           \
                                        "Down Arrow") KEY(LeftArrow, "leftArrow",                                         \
                                                          "Left Arrow") KEY(RightArrow, "rightArrow", "Right Arrow")      \
                                        KEY(Insert, "insert",                                                             \
                                            "Insert") KEY(Delete, "delete", "Delete")                                     \
                                            KEY(Home, "home", "Home") KEY(End, "end", "End") KEY(                         \
                                                PageUp,                                                                   \
                                                "pageUp", "Page Up") KEY(PageDown, "pageDown",                            \
                                                                         "Page Down") KEY(PrintScreen, "printScreen",     \
                                                                                          "Print Screen")                 \
                                                KEY(ScrollLock, "scrollLock", "Scroll Lock") KEY(                         \
                                                    Pause, "pause",                                                       \
                                                    "Pause") KEY(NumLock, "numLock",                                      \
                                                                 "Num Lock") KEY(Numpad0, "numpad0", "Numpad 0")          \
                                                    KEY(Numpad1, "numpad1",                                               \
                                                        "Numpad 1") KEY(Numpad2, "numpad2", "Numpad 2")                   \
                                                        KEY(Numpad3, "numpad3",                                           \
                                                            "Numpad 3") KEY(Numpad4, "numpad4", "Numpad 4")               \
                                                            KEY(Numpad5, "numpad5",                                       \
                                                                "Numpad 5") KEY(Numpad6, "numpad6", "Numpad 6")           \
                                                                KEY(Numpad7, "numpad7", "Numpad 7") KEY(                  \
                                                                    Numpad8, "numpad8",                                   \
                                                                    "Numpad 8") KEY(Numpad9, "numpad9", "Numpad 9")       \
                                                                    KEY(NumpadEnter, "numpadEnter", "Numpad Enter") KEY(  \
                                                                        NumpadPlus,                                       \
                                                                        "numpadPlus", "Numpad +") KEY(NumpadMinus,        \
                                                                                                      "numpadMinus",      \
                                                                                                      "Numpad -")         \
                                                                        KEY(NumpadMultiply, "numpadMultiply",             \
                                                                            "Numpad *")                                   \
                                                                            KEY(NumpadDivide, "numpadDivide",             \
                                                                                "Numpad /")                               \
                                                                                KEY(NumpadPeriod, "numpadPeriod",         \
                                                                                    "Numpad .") KEY(F1, "f1", "F1")       \
                                                                                    KEY(F2, "f2",                         \
                                                                                        "F2") KEY(F3, "f3", "F3")         \
                                                                                        KEY(F4, "f4",                     \
                                                                                            "F4") KEY(F5, "f5", "F5")     \
                                                                                            KEY(F6, "f6",                 \
                                                                                                "F6") KEY(F7, "f7", "F7") \
                                                                                                KEY(F8, "f8", "F8") KEY(  \
                                                                                                    F9,                   \
                                                                                                    "f9", "F9")           \
                                                                                                    KEY(F10, "f10",       \
                                                                                                        "F10")            \
                                                                                                        KEY(F11,          \
                                                                                                            "f11",        \
                                                                                                            "F11")        \
                                                                                                            KEY(F12,      \
                                                                                                                "f12",    \
                                                                                                                "F12")

// A keyboard key for key polling; None switches a key setting off.
enum class KeyCode : int {
    None = 0,
#define RW_KEY_ENUM(e, n, d) e,
    RW_INPUT_KEYS(RW_KEY_ENUM)
#undef RW_KEY_ENUM
        Count
};

template <>
struct EnumNames<KeyCode> {
    static constexpr bool defined = true;
    static constexpr std::array names{"None",
#define RW_KEY_NAME(e, n, d) #e,
                                      RW_INPUT_KEYS(RW_KEY_NAME)
#undef RW_KEY_NAME
    };
};

// The keyboard control name of a key ("leftShift"); empty for None.
std::string_view KeyControlName(KeyCode key);
// The key of a keyboard control name (case-insensitive); None when unknown.
KeyCode KeyFromControlName(std::string_view name);

enum class InputControlType {
    Button,   // 0 (released) to 1 (fully pressed); triggers are analogue buttons
    Axis,     // one signed value (stick axis, mouse delta component)
    Vector2,  // two axes
    Vector3,  // three axes (acceleration)
};

// "Button", "Axis", "Vector2", "Vector3".
std::string_view ControlTypeName(InputControlType t);

// One control of a layout.
struct InputControlDesc {
    std::string path;         // "leftStick/x", relative to the device
    std::string displayName;  // "Left Stick X"
    InputControlType type = InputControlType::Button;
    int slot = -1;                            // Button / Axis with state of their own: index into the device state
    int sourceSlot = -1;                      // direction buttons: the axis they read
    float sourceSign = 1.0f;                  //   and which side of it
    std::array<int, 3> axes{-1, -1, -1};      // Vector2 / Vector3: the slots of x, y (, z)
    std::array<int, 4> dpad{-1, -1, -1, -1};  // a d-pad vector: slots of up, down, left, right
    bool noisy = false;                       // changes without the player meaning it (positions, sensors)
    bool delta = false;                       // accumulates during a frame and returns to 0 at the next one
};

class InputLayout {
public:
    std::string name;
    std::string displayName;
    const InputLayout* base = nullptr;
    std::vector<InputControlDesc> controls;
    int slotCount = 0;

    // The control at a device-relative path (case-insensitive); null when none.
    const InputControlDesc* FindControl(std::string_view path) const;
    // True when this layout is `layoutName` or derives from it (case-insensitive).
    bool IsBasedOn(std::string_view layoutName) const;
    // The layout nearest the root of the inheritance chain that still has `path`.
    const InputLayout* MostGeneralWith(std::string_view path) const;
};

class InputLayouts {
public:
    // A registered layout by name (case-insensitive); null when unknown.
    static const InputLayout* Find(std::string_view name);
    // True when layout `name` is `baseName` or derives from it; false when either is unknown.
    static bool IsBasedOn(std::string_view name, std::string_view baseName);
    // Every registered layout name.
    static std::vector<std::string> Names();
};

// A parsed binding path "<Layout>/control/path".
struct InputControlPath {
    std::string layout;   // "Gamepad"
    std::string control;  // "leftStick/x"

    // Parses "<Layout>/control"; nullopt when the text has another form.
    static std::optional<InputControlPath> Parse(std::string_view path);
    // "<Layout>/control"
    std::string ToString() const;
};

// Options of binding display strings.
enum DisplayStringOptions : unsigned {
    DisplayDefault = 0,
    DisplayDontOmitDevice = 1,          // "W [Keyboard]"
    DisplayIgnoreBindingOverrides = 2,  // show the authored path, not the override
    DisplayDontIncludeInteractions = 4,
};

// The human-readable text of one control path ("<Keyboard>/upArrow" -> "Up Arrow").
// `layout` chooses the names (a derived layout may rename controls); empty
// uses the path's own layout. Unknown layouts or controls show the raw control path.
std::string ControlPathDisplayString(std::string_view path, unsigned options = DisplayDefault,
                                     std::string_view layout = {});

// ASCII lower-case, for case-insensitive names.
std::string ToLowerAscii(std::string_view s);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace rw
