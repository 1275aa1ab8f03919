/*
 * Builds a table of device layouts on first use and answers lookups by layout name, control path
 * and key code. A builder appends controls to a layout and hands out state slots from its running
 * count, while derived layouts start as copies of their base, so inherited controls keep their
 * slots and added ones come after. Lookups are linear scans that ignore ASCII case. Display text
 * is found by parsing a path, choosing a layout and taking the control's display name, with the
 * raw text as the fallback.
 */
#include "engine/input/InputControls.hpp"

#include <algorithm>
#include <memory>
#include <mutex>

namespace rw {

namespace {

struct KeyRow {
    KeyCode code;
    const char* name;
    const char* display;
};

// Expanded from the same list as KeyCode, so row i holds enumerator i + 1: A is code 1 in row 0.
// KeyControlName indexes by this, so both must keep one order.
constexpr KeyRow kKeys[] = {
#define RW_KEY_ROW(e, n, d) {KeyCode::e, n, d},
    RW_INPUT_KEYS(RW_KEY_ROW)
#undef RW_KEY_ROW
};

// Builds layouts; a derived layout starts as a copy of its base.
class LayoutBuilder {
public:
    explicit LayoutBuilder(InputLayout& l) : l_(l) {}

    int Button(std::string path, std::string display) {
        return Leaf(std::move(path), std::move(display), InputControlType::Button);
    }
    // Returns the state slot, not the index in controls. The flags go through back(), which is the
    // control Leaf has just pushed.
    int Axis(std::string path, std::string display, bool noisy = false, bool delta = false) {
        int s = Leaf(std::move(path), std::move(display), InputControlType::Axis);
        l_.controls.back().noisy = noisy;
        l_.controls.back().delta = delta;
        return s;
    }
    // A two-axis control with x and y children.
    void Vector2(const std::string& path, const std::string& display, bool noisy = false, bool delta = false) {
        // The children are added first because they own the state; the vector keeps slot -1 and
        // only refers to them through axes. In the Mouse layout the five buttons take slots 0 to
        // 4, so position/x gets 5 and position/y gets 6.
        int x = Axis(path + "/x", display + " X", noisy, delta);
        int y = Axis(path + "/y", display + " Y", noisy, delta);
        InputControlDesc c;
        c.path = path;
        c.displayName = display;
        c.type = InputControlType::Vector2;
        c.axes = {x, y, -1};
        c.noisy = noisy;
        c.delta = delta;
        l_.controls.push_back(c);
    }
    // A stick: two axes plus direction buttons.
    void Stick(const std::string& path, const std::string& display) {
        Vector2(path, display);
        // The slots are copied out as ints before Direction pushes more controls, since a push can
        // reallocate the vector and invalidate pointers from FindControl.
        int x = l_.FindControl(path + "/x")->slot;
        int y = l_.FindControl(path + "/y")->slot;
        Direction(path + "/up", display + " Up", y, 1);
        Direction(path + "/down", display + " Down", y, -1);
        Direction(path + "/left", display + " Left", x, -1);
        Direction(path + "/right", display + " Right", x, 1);
    }
    // Adds a button that takes no slot: it names an existing one and the side to read. A stick's
    // left is its x slot with sign -1, its right the same slot with sign 1.
    void Direction(std::string path, std::string display, int source, float sign) {
        InputControlDesc c;
        c.path = std::move(path);
        c.displayName = std::move(display);
        c.type = InputControlType::Button;
        c.sourceSlot = source;
        c.sourceSign = sign;
        l_.controls.push_back(c);
    }
    // The reverse of a stick: the four buttons own the slots and the vector is described by them.
    // Its axes stay at -1 and there are no x or y children.
    void Dpad(const std::string& path, const std::string& display) {
        int up = Button(path + "/up", display + " Up");
        int down = Button(path + "/down", display + " Down");
        int left = Button(path + "/left", display + " Left");
        int right = Button(path + "/right", display + " Right");
        InputControlDesc c;
        c.path = path;
        c.displayName = display;
        c.type = InputControlType::Vector2;
        c.dpad = {up, down, left, right};
        l_.controls.push_back(c);
    }
    void Vector3(const std::string& path, const std::string& display, bool noisy) {
        int x = Axis(path + "/x", display + " X", noisy);
        int y = Axis(path + "/y", display + " Y", noisy);
        int z = Axis(path + "/z", display + " Z", noisy);
        InputControlDesc c;
        c.path = path;
        c.displayName = display;
        c.type = InputControlType::Vector3;
        c.axes = {x, y, z};
        c.noisy = noisy;
        l_.controls.push_back(c);
    }
    // Changes the display name alone, so path and slot still match the base layout. An unknown
    // path changes nothing.
    void Rename(std::string_view path, std::string display) {
        for (auto& c : l_.controls)
            if (EqualsIgnoreCase(c.path, path)) c.displayName = std::move(display);
    }

private:
    int Leaf(std::string path, std::string display, InputControlType type) {
        InputControlDesc c;
        c.path = std::move(path);
        c.displayName = std::move(display);
        c.type = type;
        // slotCount is both the next free slot and the total. Gamepad ends with 20 slots, so a
        // layout copied from it gives its first added button slot 20.
        c.slot = l_.slotCount++;
        l_.controls.push_back(std::move(c));
        return l_.controls.back().slot;
    }
    InputLayout& l_;
};

struct Registry {
    // Held by pointer so that each layout keeps its address while the vector grows; base pointers,
    // the references returned by Add and the results of Find rely on that.
    std::vector<std::unique_ptr<InputLayout>> layouts;

    InputLayout& Add(std::string name, std::string display, const InputLayout* base) {
        auto l = std::make_unique<InputLayout>();
        // The copy must come before the fields below, or it would overwrite the new name and base
        // with those of the base layout. It is a snapshot: controls added to the base afterwards
        // do not reach the derived layout.
        if (base) *l = *base;
        l->name = std::move(name);
        l->displayName = std::move(display);
        l->base = base;
        layouts.push_back(std::move(l));
        return *layouts.back();
    }

    Registry() {
        {
            auto& kb = Add("Keyboard", "Keyboard", nullptr);
            LayoutBuilder b(kb);
            // Keys are added in table order to an empty layout, so a key's slot is its code minus
            // one.
            for (const auto& k : kKeys) b.Button(k.name, k.display);
        }
        {
            auto& m = Add("Mouse", "Mouse", nullptr);
            LayoutBuilder b(m);
            b.Button("leftButton", "Left Button");
            b.Button("rightButton", "Right Button");
            b.Button("middleButton", "Middle Button");
            b.Button("forwardButton", "Forward");
            b.Button("backButton", "Back");
            b.Vector2("position", "Position", true);
            b.Vector2("delta", "Delta", true, true);
            b.Vector2("scroll", "Scroll", false, true);
        }
        {
            auto& t = Add("Touchscreen", "Touchscreen", nullptr);
            LayoutBuilder b(t);
            b.Button("primaryTouch/press", "Primary Touch Press");
            b.Vector2("primaryTouch/position", "Primary Touch Position", true);
            b.Vector2("primaryTouch/delta", "Primary Touch Delta", true, true);
            // The primary touch uses slots 0 to 4 and each numbered touch uses three more, so
            // touch N starts at 5 + 3N: touch9 has its press in 32 and its position in 33 and 34.
            for (int i = 0; i < kTouchSlots; ++i) {
                const std::string n = "touch" + std::to_string(i);
                const std::string d = "Touch #" + std::to_string(i);
                b.Button(n + "/press", d + " Press");
                b.Vector2(n + "/position", d + " Position", true);
            }
        }
        {
            auto& a = Add("Accelerometer", "Accelerometer", nullptr);
            LayoutBuilder b(a);
            b.Vector3("acceleration", "Acceleration", true);
        }
        const InputLayout* pad = nullptr;
        {
            auto& g = Add("Gamepad", "Gamepad", nullptr);
            LayoutBuilder b(g);
            b.Button("buttonSouth", "Button South");
            b.Button("buttonEast", "Button East");
            b.Button("buttonWest", "Button West");
            b.Button("buttonNorth", "Button North");
            b.Button("leftShoulder", "Left Shoulder");
            b.Button("rightShoulder", "Right Shoulder");
            int lt = b.Button("leftTrigger", "Left Trigger");
            int rt = b.Button("rightTrigger", "Right Trigger");
            // A second path onto the trigger's own slot, so both controls read the same state.
            b.Direction("leftTriggerButton", "Left Trigger", lt, 1);
            b.Direction("rightTriggerButton", "Right Trigger", rt, 1);
            b.Button("start", "Start");
            b.Button("select", "Select");
            b.Button("leftStickPress", "Left Stick Press");
            b.Button("rightStickPress", "Right Stick Press");
            b.Dpad("dpad", "D-Pad");
            b.Stick("leftStick", "Left Stick");
            b.Stick("rightStick", "Right Stick");
            // Taken once the pad has all its controls, because the layouts below copy them from
            // here.
            pad = &g;
        }
        {
            auto& x = Add("XInputController", "Xbox Controller", pad);
            LayoutBuilder b(x);
            b.Rename("buttonSouth", "A");
            b.Rename("buttonEast", "B");
            b.Rename("buttonWest", "X");
            b.Rename("buttonNorth", "Y");
            b.Rename("leftShoulder", "LB");
            b.Rename("rightShoulder", "RB");
            b.Rename("leftTrigger", "LT");
            b.Rename("rightTrigger", "RT");
            b.Rename("leftTriggerButton", "LT");
            b.Rename("rightTriggerButton", "RT");
            b.Rename("start", "Menu");
            b.Rename("select", "View");
            b.Rename("leftStickPress", "LS");
            b.Rename("rightStickPress", "RS");
        }
        auto playStation = [](InputLayout& l, const char* start, const char* select) {
            LayoutBuilder b(l);
            b.Rename("buttonSouth", "Cross");
            b.Rename("buttonEast", "Circle");
            b.Rename("buttonWest", "Square");
            b.Rename("buttonNorth", "Triangle");
            b.Rename("leftShoulder", "L1");
            b.Rename("rightShoulder", "R1");
            b.Rename("leftTrigger", "L2");
            b.Rename("rightTrigger", "R2");
            b.Rename("leftTriggerButton", "L2");
            b.Rename("rightTriggerButton", "R2");
            b.Rename("start", start);
            b.Rename("select", select);
            b.Rename("leftStickPress", "L3");
            b.Rename("rightStickPress", "R3");
            // Not in the base, so MostGeneralWith gives the PlayStation layout itself for this
            // path, but Gamepad for "buttonSouth".
            b.Button("touchpadButton", "Touchpad Press");
        };
        playStation(Add("DualShock4GamepadHID", "PS4 Controller", pad), "Options", "Share");
        // Both PlayStation layouts derive directly from the pad, so neither counts as based on the
        // other.
        playStation(Add("DualSenseGamepadHID", "DualSense Wireless Controller", pad), "Options", "Create");
    }

    static constexpr int kTouchSlots = 10;
};

Registry& TheRegistry() {
    // Constructed on the first call, with initialisation that C++ makes thread-safe. Nothing here
    // alters the layouts afterwards, so pointers handed out stay valid until static destruction.
    static Registry r;
    return r;
}

}  // namespace

std::string ToLowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view KeyControlName(KeyCode key) {
    // None gives -1 and Count gives the table size, so both fall outside the range and return an
    // empty view.
    const int i = static_cast<int>(key) - 1;
    if (i < 0 || i >= static_cast<int>(std::size(kKeys))) return {};
    return kKeys[i].name;
}

KeyCode KeyFromControlName(std::string_view name) {
    for (const auto& k : kKeys)
        if (EqualsIgnoreCase(k.name, name)) return k.code;
    // Also the result for an empty name, as no row has one.
    return KeyCode::None;
}

std::string_view ControlTypeName(InputControlType t) {
    switch (t) {
        case InputControlType::Button: return "Button";
        case InputControlType::Axis: return "Axis";
        case InputControlType::Vector2: return "Vector2";
        case InputControlType::Vector3: return "Vector3";
    }
    return "Button";
}

const InputControlDesc* InputLayout::FindControl(std::string_view path) const {
    for (const auto& c : controls)
        if (EqualsIgnoreCase(c.path, path)) return &c;
    return nullptr;
}

bool InputLayout::IsBasedOn(std::string_view layoutName) const {
    // The walk starts at this layout, so a layout counts as based on itself.
    for (const InputLayout* l = this; l; l = l->base)
        if (EqualsIgnoreCase(l->name, layoutName)) return true;
    return false;
}

const InputLayout* InputLayout::MostGeneralWith(std::string_view path) const {
    const InputLayout* best = nullptr;
    for (const InputLayout* l = this; l; l = l->base)
        if (l->FindControl(path)) best = l;
    return best;
}

const InputLayout* InputLayouts::Find(std::string_view name) {
    for (const auto& l : TheRegistry().layouts)
        if (EqualsIgnoreCase(l->name, name)) return l.get();
    return nullptr;
}

bool InputLayouts::IsBasedOn(std::string_view name, std::string_view baseName) {
    const InputLayout* l = Find(name);
    return l && Find(baseName) && l->IsBasedOn(baseName);
}

std::vector<std::string> InputLayouts::Names() {
    std::vector<std::string> out;
    for (const auto& l : TheRegistry().layouts) out.push_back(l->name);
    return out;
}

std::optional<InputControlPath> InputControlPath::Parse(std::string_view path) {
    // The length test keeps front() off an empty view. "<a>/" gets past it and is rejected further
    // down for its empty control part.
    if (path.size() < 4 || path.front() != '<') return std::nullopt;
    const size_t close = path.find('>');
    if (close == std::string_view::npos || close == 1) return std::nullopt;
    if (close + 1 >= path.size() || path[close + 1] != '/') return std::nullopt;
    InputControlPath p;
    // For "<Gamepad>/leftStick/x", close is 8: seven characters from index 1 give "Gamepad", and
    // the text from index 10 gives "leftStick/x".
    p.layout = std::string(path.substr(1, close - 1));
    p.control = std::string(path.substr(close + 2));
    if (p.control.empty() || p.control.back() == '/') return std::nullopt;
    return p;
}

std::string InputControlPath::ToString() const { return "<" + layout + ">/" + control; }

std::string ControlPathDisplayString(std::string_view path, unsigned options, std::string_view layout) {
    auto parsed = InputControlPath::Parse(path);
    if (!parsed) return std::string(path);
    const InputLayout* l = InputLayouts::Find(layout.empty() ? std::string_view(parsed->layout) : layout);
    // An unknown requested layout falls back to the one in the path.
    if (!l) l = InputLayouts::Find(parsed->layout);
    std::string text = parsed->control;
    if (l) {
        if (const InputControlDesc* c = l->FindControl(parsed->control)) text = c->displayName;
    }
    if (options & DisplayDontOmitDevice) {
        // The device text comes from the path's own layout, not the one that supplied the control
        // name: "<Gamepad>/buttonSouth" shown for "DualSenseGamepadHID" gives "Cross [Gamepad]".
        // The other option flags have no effect in this function.
        const InputLayout* own = InputLayouts::Find(parsed->layout);
        text += " [" + (own ? own->displayName : parsed->layout) + "]";
    }
    return text;
}

}  // namespace rw
