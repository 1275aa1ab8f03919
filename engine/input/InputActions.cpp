/*
 * Turns authored input actions (maps of named actions with control paths, processor lists and
 * interaction lists) into values and Started, Performed and Canceled events. An asset is filled by
 * Load or built in code; EnsureResolved then matches the binding paths to the current devices,
 * ComputeValue picks the strongest input, and Evaluate compares it with the previous state and
 * raises events through Fire. The device list, its version and the update counter are shared
 * through TheInput(), and a change of that version makes cached matches stale. Bindings form one
 * flat list per action in which a composite is followed directly by its parts, so their order
 * carries meaning. Code that edits bindings must invalidate the action afterwards. Player
 * overrides sit beside the authored values and are saved and loaded separately, keyed by binding
 * id.
 */
#include "engine/input/InputActions.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Persistence.hpp"
#include "engine/input/InputDevice.hpp"
#include "engine/input/InputState.hpp"
#include "engine/input/Rebinding.hpp"

namespace rw {

RW_REGISTER(InputActionAsset, t) {}

namespace detail {

// Looks a parameter up by name, ignoring case. The first match decides, so a repeated key further
// on has no effect, and a value that does not start with a number gives the default.
float ParsedProcessor::Number(std::string_view key, float def) const {
    for (const auto& [k, v] : params) {
        if (!EqualsIgnoreCase(k, key)) continue;
        if (EqualsIgnoreCase(v, "true")) return 1.0f;
        if (EqualsIgnoreCase(v, "false")) return 0.0f;
        char* end = nullptr;
        // strtof stops at the first character it cannot use, so "0.5x" reads as 0.5. An end
        // pointer still at the start means that nothing was read.
        const float f = std::strtof(v.c_str(), &end);
        if (end && end != v.c_str()) return f;
        return def;
    }
    return def;
}

namespace {
// Strips spaces and tabs at both ends. Line breaks stay, and ValidName then refuses a name that
// has one.
std::string Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return std::string(s.substr(a, b - a));
}
// Letters, digits and underscores pass, and a digit may come first, which "2DVector" needs. The
// cast matters because isalnum is undefined for negative char values.
bool ValidName(const std::string& n) {
    if (n.empty()) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}
}  // namespace

// Splits text such as "Scale(factor=2),Invert" into entries with their parameters: here Scale with
// factor "2", then Invert with none. Blank text is a valid empty list. On failure the result is
// emptied as well, so callers that pass no error pointer can simply treat a malformed list as
// having no entries.
bool ParseNamedList(std::string_view text, std::vector<ParsedProcessor>& out, std::string* error) {
    out.clear();
    size_t i = 0;
    auto fail = [&](std::string what) {
        // The error string is written on failure and left alone on success, so ParseComposite can
        // test whether it is still empty.
        if (error) *error = "'" + std::string(text) + "': " + what;
        out.clear();
        return false;
    };
    while (i < text.size()) {
        // name
        size_t j = i;
        while (j < text.size() && text[j] != '(' && text[j] != ',') ++j;
        ParsedProcessor p;
        p.name = Trim(text.substr(i, j - i));
        // The test on out keeps this exit for wholly blank text. In "Scale, " the blank tail comes
        // after an entry, so it goes on to the name check and fails.
        if (p.name.empty() && j >= text.size() && out.empty()) break;  // only blanks
        // The position counts from zero and marks where the segment starts, including any leading
        // blanks.
        if (!ValidName(p.name)) return fail("expected a name at position " + std::to_string(i));
        i = j;
        if (i < text.size() && text[i] == '(') {
            const size_t close = text.find(')', i);
            if (close == std::string_view::npos) return fail("missing ')'");
            std::string_view inner = text.substr(i + 1, close - i - 1);
            size_t k = 0;
            // The bound is <= so that a trailing comma is noticed: with "a=1," the second round
            // starts at k = 4, equal to the size, finds an empty piece without '=' and fails.
            // Blank parentheses, as in "Press()", skip the loop and give no parameters.
            while (k <= inner.size() && !Trim(inner).empty()) {
                size_t comma = inner.find(',', k);
                if (comma == std::string_view::npos) comma = inner.size();
                std::string_view kv = inner.substr(k, comma - k);
                const size_t eq = kv.find('=');
                if (eq == std::string_view::npos) return fail("expected name=value in '" + std::string(kv) + "'");
                std::string key = Trim(kv.substr(0, eq)), value = Trim(kv.substr(eq + 1));
                if (!ValidName(key) || value.empty()) return fail("expected name=value in '" + std::string(kv) + "'");
                p.params.emplace_back(std::move(key), std::move(value));
                k = comma + 1;
                if (comma >= inner.size()) break;
            }
            i = close + 1;
        }
        out.push_back(std::move(p));
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i < text.size()) {
            if (text[i] != ',') return fail("expected ',' at position " + std::to_string(i));
            ++i;
            // Without this check "Scale," would end the outer loop here and pass as a complete
            // list.
            if (i >= text.size()) return fail("a name must follow ','");
        }
    }
    return true;
}

}  // namespace detail

namespace {

using detail::ParsedProcessor;
using detail::TheInput;

// None also stands for a composite text that could not be understood.
enum class CompositeKind { None, Axis1D, Vector2D };

// "2DVector(mode=Analog)" -> kind and mode; mode accepts names and numbers.
CompositeKind ParseComposite(std::string_view path, int* mode, std::string* error = nullptr) {
    std::vector<ParsedProcessor> list;
    if (!detail::ParseNamedList(path, list, error) || list.size() != 1) {
        // The list parsed but did not hold exactly one entry, as with a blank text or
        // "1DAxis,2DVector". This message is added if the parser left none, so callers should pass
        // in an empty string.
        if (error && error->empty()) *error = "'" + std::string(path) + "' is not a composite";
        return CompositeKind::None;
    }
    const auto& p = list[0];
    if (EqualsIgnoreCase(p.name, "1DAxis") || EqualsIgnoreCase(p.name, "Axis")) {
        if (mode) *mode = 0;
        return CompositeKind::Axis1D;
    }
    if (EqualsIgnoreCase(p.name, "2DVector") || EqualsIgnoreCase(p.name, "Dpad")) {
        // Without a mode parameter the result is 0, DigitalNormalized. The loop does not stop at a
        // match, so the last of several modes wins. The caller's mode is left unchanged when the
        // composite is rejected.
        int m = 0;
        for (const auto& [k, v] : p.params) {
            if (!EqualsIgnoreCase(k, "mode")) continue;
            if (EqualsIgnoreCase(v, "DigitalNormalized") || v == "0") m = 0;
            else if (EqualsIgnoreCase(v, "Digital") || v == "1") m = 1;
            else if (EqualsIgnoreCase(v, "Analog") || EqualsIgnoreCase(v, "Analogue") || v == "2") m = 2;
            else {
                if (error) *error = "'" + std::string(path) + "': mode must be DigitalNormalized, Digital or Analog";
                return CompositeKind::None;
            }
        }
        if (mode) *mode = m;
        return CompositeKind::Vector2D;
    }
    if (error) *error = "'" + std::string(path) + "': unknown composite (expected 1DAxis or 2DVector)";
    return CompositeKind::None;
}

// Has to agree with the branches of ApplyProcessors: a name listed here without a branch would
// pass the check and do nothing, and a branch without a name here would work but cause a warning.
const char* const kProcessorNames[] = {"Scale", "ScaleVector2", "ScaleVector3",  "Invert",          "InvertVector2",
                                       "Clamp", "AxisDeadzone", "StickDeadzone", "NormalizeVector2"};

bool KnownProcessor(const std::string& n) {
    for (const char* k : kProcessorNames)
        if (EqualsIgnoreCase(n, k)) return true;
    return false;
}

// Checks a processor list; the error names the first problem.
bool CheckProcessors(std::string_view text, std::string* error) {
    std::vector<ParsedProcessor> list;
    if (!detail::ParseNamedList(text, list, error)) return false;
    for (const auto& p : list)
        if (!KnownProcessor(p.name)) {
            if (error) *error = "unknown processor '" + p.name + "'";
            return false;
        }
    return true;
}

// Press is the one interaction accepted. Its parameters are not checked here; EnsureResolved
// brings them into range when it reads them.
bool CheckInteractions(std::string_view text, std::string* error) {
    std::vector<ParsedProcessor> list;
    if (!detail::ParseNamedList(text, list, error)) return false;
    for (const auto& p : list)
        if (!EqualsIgnoreCase(p.name, "Press")) {
            if (error) *error = "unknown interaction '" + p.name + "' (expected Press)";
            return false;
        }
    return true;
}

// Runs the processors from left to right, each on the result of the one before. For an input of
// 0.8, "Scale(factor=2),Clamp(min=0,max=1)" gives 1, while the reverse order gives 1.6. An unknown
// name leaves the value as it is. dims limits Scale and Invert to the components in use and must
// not exceed 3.
glm::vec3 ApplyProcessors(const std::vector<ParsedProcessor>& list, glm::vec3 v, int dims) {
    for (const auto& p : list) {
        const std::string& n = p.name;
        if (EqualsIgnoreCase(n, "Scale")) {
            const float f = p.Number("factor", 1.0f);
            for (int i = 0; i < dims; ++i) v[i] *= f;
        } else if (EqualsIgnoreCase(n, "ScaleVector2")) {
            v.x *= p.Number("x", 1.0f);
            v.y *= p.Number("y", 1.0f);
        } else if (EqualsIgnoreCase(n, "ScaleVector3")) {
            v.x *= p.Number("x", 1.0f);
            v.y *= p.Number("y", 1.0f);
            v.z *= p.Number("z", 1.0f);
        } else if (EqualsIgnoreCase(n, "Invert")) {
            for (int i = 0; i < dims; ++i) v[i] = -v[i];
        } else if (EqualsIgnoreCase(n, "InvertVector2")) {
            // Both axes are inverted unless told otherwise, so "InvertVector2(invertX=false)"
            // flips y alone.
            if (p.Number("invertX", 1.0f) != 0.0f) v.x = -v.x;
            if (p.Number("invertY", 1.0f) != 0.0f) v.y = -v.y;
        } else if (EqualsIgnoreCase(n, "Clamp")) {
            // std::clamp is undefined when the upper bound is below the lower, hence the std::max:
            // min=1 with max=0 yields 1. Both bounds default to 0, so Clamp without parameters
            // forces x to 0.
            v.x = std::clamp(v.x, p.Number("min", 0.0f), std::max(p.Number("min", 0.0f), p.Number("max", 0.0f)));
        } else if (EqualsIgnoreCase(n, "AxisDeadzone")) {
            // Rescales what lies between min and max to 0..1 and keeps the sign. With the
            // defaults, -0.525 becomes (0.525 - 0.125) / 0.8 = 0.5, then -0.5. If max is not above
            // min there is no range to divide by, and input at or past min counts as full.
            const float lo = p.Number("min", 0.125f), hi = p.Number("max", 0.925f);
            const float a = std::abs(v.x);
            if (a < lo) v.x = 0;
            else v.x = std::copysign(std::min(1.0f, hi > lo ? (a - lo) / (hi - lo) : 1.0f), v.x);
        } else if (EqualsIgnoreCase(n, "StickDeadzone")) {
            // Works on the length of the vector, so the direction is kept. With the defaults (0.3,
            // 0.4) has length 0.5, which rescales to 0.46875 and gives (0.28125, 0.375).
            const float lo = p.Number("min", 0.125f), hi = p.Number("max", 0.925f);
            glm::vec2 s(v.x, v.y);
            const float a = glm::length(s);
            // The separate test for 0 is needed when min is 0: a resting stick would otherwise
            // pass the first test and be divided by its zero length.
            if (a < lo || a == 0.0f) s = glm::vec2(0.0f);
            else s = s / a * std::min(1.0f, hi > lo ? (a - lo) / (hi - lo) : 1.0f);
            v.x = s.x;
            v.y = s.y;
        } else if (EqualsIgnoreCase(n, "NormalizeVector2")) {
            glm::vec2 s(v.x, v.y);
            // Normalizing a zero vector would divide by zero, so a resting input stays zero.
            if (glm::length(s) > 0) s = glm::normalize(s);
            v.x = s.x;
            v.y = s.y;
        }
    }
    return v;
}

// One dimension looks at x alone. Otherwise all three components count, so a 2D value must come
// with z at 0.
float Magnitude(glm::vec3 v, int dims) { return dims == 1 ? std::abs(v.x) : glm::length(v); }

// 0 means that no type was stated, and EnsureResolved then infers the dimensions from the
// bindings. Any other unlisted text, "Button" for example, counts as one dimension.
int DimsOfControlType(std::string_view t) {
    if (EqualsIgnoreCase(t, "Vector2") || EqualsIgnoreCase(t, "Stick") || EqualsIgnoreCase(t, "Dpad")) return 2;
    if (EqualsIgnoreCase(t, "Vector3")) return 3;
    if (t.empty()) return 0;
    return 1;
}

// A text id in the usual 8-4-4-4-12 hex form, derived from a seed.
std::string MakeId(std::string_view seed) {
    // Two 64-bit running hashes supply the 128 bits: the first three groups come from h1, the last
    // two from h2. Nothing random goes in, so the same seed gives the same id on each run, and
    // saved overrides can find bindings whose ids were generated.
    uint64_t h1 = 1469598103934665603ull, h2 = 0x9E3779B97F4A7C15ull;
    for (unsigned char c : seed) {
        h1 = (h1 ^ c) * 1099511628211ull;
        h2 = (h2 ^ c) * 0x100000001B3ull + (h2 >> 29);
    }
    // The text has 32 hex digits and 4 dashes; with the closing null that is 37 characters.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(h1 >> 32),
                  static_cast<unsigned>((h1 >> 16) & 0xffff), static_cast<unsigned>(h1 & 0xffff),
                  static_cast<unsigned>(h2 >> 48), static_cast<unsigned long long>(h2 & 0xffffffffffffull));
    return buf;
}

// What one composite part currently contributes. A part with no actuated control keeps value 0 and
// so drops out of the subtractions in ComputeValue.
struct PartValue {
    float value = 0;
    float magnitude = 0;
    InputDevice* device = nullptr;
    const InputControlDesc* control = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------
// InputAction

struct InputAction::Resolved {
    // The devicesVersion this result was built for. A different current value means the device
    // list has changed and the result must be rebuilt.
    uint64_t version = 0;
    struct Binding {
        std::vector<ParsedProcessor> processors;
        CompositeKind composite = CompositeKind::None;
        int mode = 0;
        // Stays empty for a composite itself, for a path that does not parse and for a path that
        // no enabled device matches.
        std::vector<InputBoundControl> controls;
    };
    // Runs parallel to the action's bindings_, index for index.
    std::vector<Binding> bindings;
    std::vector<std::pair<int, int>> watched;  // (device id, slot), sorted
    // The action's own list, applied after those of the bindings.
    std::vector<ParsedProcessor> processors;
    bool press = false;
    int behavior = 0;
    float pressPoint = 0.5f;
    int dims = 1;
};

// Only Value actions check the initial state by default: a control already held when they are
// enabled is reported, where a Button waits for a fresh press. Load may replace this setting.
InputAction::InputAction(std::string name, InputActionType type, std::string expectedControlType)
    : name_(std::move(name)),
      type_(type),
      expectedControlType_(std::move(expectedControlType)),
      initialStateCheck_(type == InputActionType::Value) {}

// Takes the action off the shared input state and disposes the rebinding operations aimed at it,
// since both refer to it by pointer.
InputAction::~InputAction() {
    auto& s = TheInput();
    s.ActionDisabled(this);
    for (auto& op : s.rebinds)
        if (op->action_ == this) op->Dispose();
}

// Also goes into the seed of ids made by AddBinding, so renaming the action or its map changes the
// ids generated from then on.
std::string InputAction::FullName() const { return map_ ? map_->name() + "/" + name_ : name_; }

// Must follow each change to bindings_, because ComputeValue reads resolved_ with indices taken
// from bindings_. A stale result could have fewer entries than the list.
void InputAction::Invalidate() {
    resolved_.reset();
    dirty_ = true;
}

// True when the stored value may be out of date: something was invalidated, nothing is resolved
// yet, or the devices have changed since.
bool InputAction::Stale() const { return dirty_ || !resolved_ || resolved_->version != TheInput().devicesVersion; }

// Builds the cached form of the bindings against the current device list, or returns at once if
// the cache still fits. It is const because readers such as Watches and controls() trigger it.
// Malformed lists and paths are passed over silently here; Load has its own warnings for them.
void InputAction::EnsureResolved() const {
    auto& s = TheInput();
    if (resolved_ && resolved_->version == s.devicesVersion) return;
    auto r = std::make_unique<Resolved>();
    r->version = s.devicesVersion;
    detail::ParseNamedList(processors_, r->processors, nullptr);
    // The interaction: the action's own, else the first binding that has one.
    std::vector<ParsedProcessor> inter;
    detail::ParseNamedList(interactions_, inter, nullptr);
    // The loop stops at the first non-empty list, and that list then governs the whole action, not
    // just its binding. A malformed list comes back empty, so the search moves on.
    for (size_t i = 0; inter.empty() && i < bindings_.size(); ++i)
        detail::ParseNamedList(bindings_[i].effectiveInteractions(), inter, nullptr);
    for (const auto& p : inter)
        if (EqualsIgnoreCase(p.name, "Press")) {
            r->press = true;
            const float point = p.Number("pressPoint", 0.5f);
            // The floor of 0.01 keeps a resting control, magnitude 0, from counting as pressed.
            // NaN is caught separately because std::clamp would let it through.
            r->pressPoint = std::isnan(point) ? 0.5f : std::clamp(point, 0.01f, 1.0f);
            // 0 press only, 1 release only, 2 both; anything else (huge, NaN) is the default.
            const float behavior = p.Number("behavior", 0.0f);
            // The range test comes before the cast because converting a float too large for int is
            // undefined. Fractions are cut off, so 1.5 acts as 1.
            r->behavior = behavior >= 0.0f && behavior <= 2.0f ? static_cast<int>(behavior) : 0;
            break;
        }

    int dims = DimsOfControlType(expectedControlType_);
    r->bindings.resize(bindings_.size());
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const InputBinding& b = bindings_[i];
        auto& rb = r->bindings[i];
        detail::ParseNamedList(b.effectiveProcessors(), rb.processors, nullptr);
        if (b.isComposite) {
            rb.composite = ParseComposite(b.effectivePath(), &rb.mode);
            // The first binding that settles the question fixes the dimensions; with dims no
            // longer 0, later bindings leave them alone.
            if (dims == 0 && rb.composite == CompositeKind::Vector2D) dims = 2;
            if (dims == 0 && rb.composite == CompositeKind::Axis1D) dims = 1;
            // A composite reads no device itself. Its parts are the entries that follow and get
            // their controls in their own rounds.
            continue;
        }
        auto path = InputControlPath::Parse(b.effectivePath());
        // Skipping leaves an entry without controls at this index, so the indices still line up.
        if (!path) continue;
        // With no stated type the bound control decides: a Vector2 control gives 2, a Vector3
        // control 3, anything else 1. Parts are left out because their composite has already
        // decided.
        if (dims == 0 && !b.isPartOfComposite) {
            if (const InputLayout* l = InputLayouts::Find(path->layout))
                if (const InputControlDesc* c = l->FindControl(path->control))
                    dims = c->type == InputControlType::Vector2 ? 2 : c->type == InputControlType::Vector3 ? 3 : 1;
        }
        // Each enabled device of a matching layout adds its control, so two pads of one kind can
        // both drive the same binding.
        for (InputDevice* d : s.devices) {
            if (!d->enabled() || !d->IsA(path->layout)) continue;
            const InputControlDesc* c = d->layout().FindControl(path->control);
            if (!c) continue;
            // Raw pointers to the device and its control description are stored, so a result from
            // an older device list must not be read. Hence the version check before use.
            rb.controls.push_back({d, c, static_cast<int>(i)});
            // A control can be fed by other slots, so its source, axis and dpad slots are watched
            // along with its own. A negative slot means there is none.
            auto watch = [&](int slot) {
                if (slot >= 0) r->watched.emplace_back(d->id(), slot);
            };
            watch(c->slot);
            watch(c->sourceSlot);
            for (int a : c->axes) watch(a);
            for (int a : c->dpad) watch(a);
        }
    }
    r->dims = dims == 0 ? 1 : dims;
    dirty_ = true;  // the value must be looked at again with the new controls
    // Watches uses a binary search and so needs this order. Duplicates appear when two bindings
    // share a control.
    std::sort(r->watched.begin(), r->watched.end());
    r->watched.erase(std::unique(r->watched.begin(), r->watched.end()), r->watched.end());
    resolved_ = std::move(r);
}

// Tells whether a change of this slot on this device can affect the action, resolving the bindings
// first if needed.
bool InputAction::Watches(int deviceId, int slot) const {
    EnsureResolved();
    return std::binary_search(resolved_->watched.begin(), resolved_->watched.end(), std::make_pair(deviceId, slot));
}

// Offers the processed value of each plain binding and each composite, and keeps the one with the
// greatest magnitude; on a tie the earlier binding stays. The magnitude is taken before the
// action's own processors run, so those change the value but not the press and release decisions
// in Evaluate.
void InputAction::ComputeValue(glm::vec3& value, float& magnitude, InputDevice*& device,
                               const InputControlDesc*& control) const {
    EnsureResolved();
    const Resolved& r = *resolved_;
    value = glm::vec3(0.0f);
    magnitude = 0;
    device = nullptr;
    control = nullptr;
    // Starts below 0 so that a resting control is accepted too. Device and control remain null at
    // magnitude 0, which tells Evaluate that nothing is being actuated.
    float best = -1;
    auto offer = [&](glm::vec3 v, float mag, InputDevice* d, const InputControlDesc* c) {
        if (mag > best) {
            best = mag;
            value = v;
            magnitude = mag;
            device = mag > 0 ? d : nullptr;
            control = mag > 0 ? c : nullptr;
        }
    };
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const InputBinding& b = bindings_[i];
        const auto& rb = r.bindings[i];
        // Parts are read by the composite ahead of them in the inner loop below; offering them
        // here as well would count them twice.
        if (b.isPartOfComposite) continue;
        if (!b.isComposite) {
            for (const auto& bc : rb.controls) {
                const int cdims = bc.control->type == InputControlType::Vector2   ? 2
                                  : bc.control->type == InputControlType::Vector3 ? 3
                                                                                  : 1;
                glm::vec3 v = ApplyProcessors(rb.processors, bc.device->Read(*bc.control), cdims);
                offer(v, Magnitude(v, cdims), bc.device, bc.control);
            }
            continue;
        }
        // The composite text was not understood. Its parts are passed over as well, so the whole
        // group gives no input.
        if (rb.composite == CompositeKind::None) continue;
        // Parts: each takes its strongest control.
        PartValue up, down, left, right, negative, positive;
        PartValue* strongest = nullptr;
        // The parts are the unbroken run of entries behind the composite; the first entry that is
        // not a part ends it.
        for (size_t j = i + 1; j < bindings_.size() && bindings_[j].isPartOfComposite; ++j) {
            // Part names match in any case, so "Up" and "up" are the same. A name that does not
            // belong to this kind of composite is ignored.
            const std::string part = ToLowerAscii(bindings_[j].name);
            PartValue* pv = nullptr;
            if (rb.composite == CompositeKind::Vector2D) {
                if (part == "up") pv = &up;
                else if (part == "down") pv = &down;
                else if (part == "left") pv = &left;
                else if (part == "right") pv = &right;
            } else {
                if (part == "negative") pv = &negative;
                else if (part == "positive") pv = &positive;
            }
            if (!pv) continue;
            for (const auto& bc : r.bindings[j].controls) {
                // A part counts as a single axis whatever its control type, so x alone matters.
                glm::vec3 v = ApplyProcessors(r.bindings[j].processors, bc.device->Read(*bc.control), 1);
                const float mag = std::abs(v.x);
                // Among several controls for one part the strongest wins: with keys at 0 and a
                // trigger at 0.6 the part is 0.6.
                if (mag > pv->magnitude) {
                    *pv = {v.x, mag, bc.device, bc.control};
                }
                // Remembers the most strongly actuated part, whose device and control are reported
                // as the source of the whole composite.
                if (!strongest || pv->magnitude > strongest->magnitude) strongest = pv;
            }
        }
        glm::vec3 v(0.0f);
        int cdims = 1;
        if (rb.composite == CompositeKind::Axis1D) {
            // Opposite sides cancel out: with both fully held, 1 - 1 gives 0 and the composite
            // counts as at rest.
            v.x = positive.value - negative.value;
        } else {
            cdims = 2;
            // Analog keeps the strength of the parts: right at 0.8 and left at 0.2 give x = 0.6.
            if (rb.mode == 2) {
                v = glm::vec3(right.value - left.value, up.value - down.value, 0);
            } else {
                // The digital modes treat a part as on from 0.5 upward, whatever pressPoint the
                // action has. Up and right together make (1, 1); mode 0 shortens that to about
                // (0.71, 0.71) so diagonals are no stronger than straight directions, while mode 1
                // leaves it.
                auto on = [](const PartValue& p) { return p.magnitude >= 0.5f ? 1.0f : 0.0f; };
                v = glm::vec3(on(right) - on(left), on(up) - on(down), 0);
                if (rb.mode == 0 && glm::length(v) > 0) v = glm::normalize(v);
            }
        }
        // The composite's processors see the combined value, after those of the parts and before
        // those of the action.
        v = ApplyProcessors(rb.processors, v, cdims);
        offer(v, Magnitude(v, cdims), strongest ? strongest->device : nullptr,
              strongest ? strongest->control : nullptr);
    }
    value = ApplyProcessors(r.processors, value, r.dims);
    // Cuts the value to the action's dimensions, so a stick bound to a one-dimensional action
    // delivers its x alone.
    if (r.dims == 1) value.y = value.z = 0;
    if (r.dims == 2) value.z = 0;
}

// Records the phase, then calls the action's own event and after it the global change event. The
// phase is set first so that handlers asking the action see the current one. A handler may disable
// the action, which is why Evaluate tests enabled() again before it fires a second event or sets a
// phase.
void InputAction::Fire(InputActionPhase phase) {
    auto& s = TheInput();
    phase_ = phase;
    if (phase == InputActionPhase::Performed) performedUpdate_ = s.update;
    InputActionCallbackContext ctx;
    ctx.action = this;
    ctx.phase = phase;
    ctx.time = s.time;
    ctx.device = activeDevice_;
    ctx.control = activeControl_;
    // A cancel reports zero even if value_ holds something else at that moment.
    ctx.value = phase == InputActionPhase::Canceled ? glm::vec3(0.0f) : value_;
    ctx.dimensions = dimensions_;
    InputActionChange change = InputActionChange::ActionPerformed;
    if (phase == InputActionPhase::Started) {
        change = InputActionChange::ActionStarted;
        started.Raise(ctx);
    } else if (phase == InputActionPhase::Performed) {
        performed.Raise(ctx);
    } else if (phase == InputActionPhase::Canceled) {
        change = InputActionChange::ActionCanceled;
        canceled.Raise(ctx);
    }
    s.RaiseActionChange(change, this, nullptr, nullptr);
}

// Reads the current input, updates the press state and raises the events that follow from the
// difference to the last call. initialCheck marks a look at controls that may already be held, not
// a reaction to a change.
void InputAction::Evaluate(bool initialCheck) {
    if (!enabled()) return;
    auto& s = TheInput();
    glm::vec3 v;
    float mag;
    InputDevice* dev;
    const InputControlDesc* ctl;
    ComputeValue(v, mag, dev, ctl);
    // Has to come after ComputeValue, which may resolve the bindings and set the flag again. It
    // also comes before the callbacks, so an invalidation made by a handler is kept.
    dirty_ = false;
    const Resolved& r = *resolved_;
    dimensions_ = r.dims;
    // At rest the last source is kept, so that the Canceled event can still name the device that
    // was let go.
    if (ctl && dev) {
        activeDevice_ = dev;
        activeControl_ = "<" + dev->layoutName() + ">/" + ctl->path;
    }
    const float pressPoint = r.press ? r.pressPoint : 0.5f;
    // Release lies at three quarters of the press point: 0.375 for a press point of 0.5. A control
    // wavering between the two keeps its state and does not press and release over and over.
    const float releasePoint = pressPoint * 0.75f;
    // Saved before value_ is overwritten; the Value and PassThrough cases use it to detect a
    // change.
    const glm::vec3 oldValue = value_;

    if (initialCheck && !initialStateCheck_) {
        // Start from the current state without reacting to it.
        value_ = v;
        magnitude_ = mag;
        pressed_ = mag >= pressPoint;
        // A control already held is ignored until let go, so enabling an action with its button
        // down does not trigger it. PassThrough actions have no such wait.
        if (type_ != InputActionType::PassThrough && mag > 0) suppressed_ = true;
        return;
    }
    if (suppressed_) {
        value_ = v;
        magnitude_ = mag;
        // With Press or a Button, falling to the release point ends the suppression; other actions
        // must come back to 0. The call that ends it returns without raising an event, so the next
        // actuation is the first one reported.
        if (mag <= (r.press || type_ == InputActionType::Button ? releasePoint : 0.0f)) {
            suppressed_ = false;
            pressed_ = false;
        }
        return;
    }
    value_ = v;
    magnitude_ = mag;

    // Press state, for every kind (IsPressed, WasPressedThisFrame).
    bool pressedNow = false, releasedNow = false;
    // The two branches exclude each other, so one call sees a press or a release but not both. The
    // update stamps serve the ThisFrame queries.
    if (!pressed_ && mag >= pressPoint) {
        pressed_ = true;
        pressedNow = true;
        pressedUpdate_ = s.update;
    } else if (pressed_ && mag <= releasePoint) {
        pressed_ = false;
        releasedNow = true;
        releasedUpdate_ = s.update;
    }

    // Press replaces the logic of the action type. Behavior 0 fires Started and Performed on press
    // and Canceled on release; 1 fires Started on press and Performed on release; 2 fires
    // Performed at both ends.
    if (r.press) {
        if (pressedNow) {
            Fire(InputActionPhase::Started);
            if (r.behavior != 1 && enabled()) Fire(InputActionPhase::Performed);
        } else if (releasedNow) {
            if (r.behavior == 0) Fire(InputActionPhase::Canceled);
            else Fire(InputActionPhase::Performed);
            // If a handler disabled the action, writing Waiting here would overwrite the Disabled
            // phase.
            if (enabled()) phase_ = InputActionPhase::Waiting;
        }
        return;
    }
    switch (type_) {
        case InputActionType::PassThrough:
            // PassThrough has no Started or Canceled: each change of value is a Performed,
            // including the change back to zero. On an initial check an actuated control fires
            // even if its value equals the old one.
            if (v != oldValue || (initialCheck && mag > 0)) Fire(InputActionPhase::Performed);
            break;
        case InputActionType::Button:
            // With a press point of 0.5, an input of 0.2 fires Started, 0.6 Performed, 0.45
            // nothing, and 0.3 Canceled. A jump from 0 straight to 1 fires Started and Performed
            // in the same call.
            if (pressedNow) {
                if (phase_ == InputActionPhase::Waiting) Fire(InputActionPhase::Started);
                if (enabled()) Fire(InputActionPhase::Performed);
            } else if (releasedNow || (phase_ == InputActionPhase::Started && mag == 0)) {
                // This also covers a light touch that fired Started but fell back to 0 without
                // reaching the press point.
                Fire(InputActionPhase::Canceled);
                if (enabled()) phase_ = InputActionPhase::Waiting;
            } else if (phase_ == InputActionPhase::Waiting && mag > 0) {
                Fire(InputActionPhase::Started);
            }
            break;
        case InputActionType::Value:
            if (mag > 0) {
                // The first actuation fires both Started and Performed; after that each change of
                // value fires Performed until the input is at rest.
                if (phase_ == InputActionPhase::Waiting) {
                    Fire(InputActionPhase::Started);
                    if (enabled()) Fire(InputActionPhase::Performed);
                } else if (v != oldValue) {
                    Fire(InputActionPhase::Performed);
                }
            } else if (inProgress()) {
                // The action's processors can turn a resting 0 into something else,
                // Clamp(min=0.2,max=1) into 0.2 for instance, so the value is zeroed for handlers
                // that read it from the action.
                value_ = glm::vec3(0.0f);
                Fire(InputActionPhase::Canceled);
                if (enabled()) phase_ = InputActionPhase::Waiting;
            }
            break;
    }
    // Done after the events, which still needed the last source.
    if (mag == 0) {
        activeDevice_ = nullptr;
        activeControl_.clear();
    }
}

// Clears what was left from earlier use before registering with the input state, so old presses
// cannot leak into the new run. Does nothing if the action is already enabled.
void InputAction::Enable() {
    if (enabled()) return;
    phase_ = InputActionPhase::Waiting;
    value_ = glm::vec3(0.0f);
    magnitude_ = 0;
    pressed_ = suppressed_ = false;
    activeDevice_ = nullptr;
    activeControl_.clear();
    TheInput().ActionEnabled(this);
    TheInput().RaiseActionChange(InputActionChange::ActionEnabled, this, nullptr, nullptr);
}

// Unregisters and resets the action before any handler runs, then reports Canceled if something
// was under way, and ActionDisabled last.
void InputAction::Disable() {
    if (!enabled()) return;
    auto& s = TheInput();
    // Has to be read before the phase is set to Disabled below.
    const bool wasInProgress = inProgress();
    s.ActionDisabled(this);
    phase_ = InputActionPhase::Disabled;
    value_ = glm::vec3(0.0f);
    magnitude_ = 0;
    pressed_ = suppressed_ = false;
    if (wasInProgress) {
        // Built by hand because Fire would set phase_ to Canceled and so undo the Disabled phase.
        // The active device and control are cleared only afterwards, so the event can still name
        // them.
        InputActionCallbackContext ctx;
        ctx.action = this;
        ctx.phase = InputActionPhase::Canceled;
        ctx.time = s.time;
        ctx.device = activeDevice_;
        ctx.control = activeControl_;
        ctx.dimensions = dimensions_;
        canceled.Raise(ctx);
        s.RaiseActionChange(InputActionChange::ActionCanceled, this, nullptr, nullptr);
    }
    activeDevice_ = nullptr;
    activeControl_.clear();
    s.RaiseActionChange(InputActionChange::ActionDisabled, this, nullptr, nullptr);
}

// Performs the same reset as Disable but raises no events and does not test for being enabled
// first.
void InputAction::DisableQuietly() {
    TheInput().ActionDisabled(this);
    phase_ = InputActionPhase::Disabled;
    value_ = glm::vec3(0.0f);
    magnitude_ = 0;
    pressed_ = suppressed_ = false;
    activeDevice_ = nullptr;
    activeControl_.clear();
}

// A control still suppressed since the action was enabled does not count as pressed.
bool InputAction::IsPressed() const { return enabled() && pressed_ && !suppressed_; }
bool InputAction::WasPressedThisFrame() const {
    // A stamp of 0 stands for no press so far; without the second test, an update counter still at
    // 0 would match it. The release and performed queries work alike.
    return enabled() && pressedUpdate_ == TheInput().update && pressedUpdate_ != 0;
}
bool InputAction::WasReleasedThisFrame() const {
    return enabled() && releasedUpdate_ == TheInput().update && releasedUpdate_ != 0;
}
bool InputAction::WasPerformedThisFrame() const {
    return enabled() && performedUpdate_ == TheInput().update && performedUpdate_ != 0;
}

// Ids are compared exactly, case included. Returns -1 if there is no such binding.
int InputAction::FindBindingIndex(std::string_view bindingId) const {
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].id == bindingId) return static_cast<int>(i);
    return -1;
}

// Appends a binding and returns its index. The generated id depends on the action's full name, the
// position and the path, so building the same action in the same order gives the same ids.
int InputAction::AddBinding(std::string path, std::string interactions, std::string processors, std::string groups) {
    InputBinding b;
    b.path = std::move(path);
    b.interactions = std::move(interactions);
    b.processors = std::move(processors);
    b.groups = std::move(groups);
    b.action = name_;
    b.id = MakeId(FullName() + "#" + std::to_string(bindings_.size()) + b.path);
    bindings_.push_back(std::move(b));
    BindingsChanged();
    return static_cast<int>(bindings_.size()) - 1;
}

// Appends the composite entry, to which parts belong by position: the AddCompositePart calls must
// follow directly, with no plain binding in between.
int InputAction::AddCompositeBinding(std::string composite, std::string processors) {
    int i = AddBinding(std::move(composite), "", std::move(processors));
    bindings_[static_cast<size_t>(i)].isComposite = true;
    int mode = 0;
    bindings_[static_cast<size_t>(i)].name =
        ParseComposite(bindings_[static_cast<size_t>(i)].path, &mode) == CompositeKind::Axis1D ? "1D Axis"
                                                                                               : "2D Vector";
    return i;
}

// Appends at the end of the list, so the part joins the last composite group there.
int InputAction::AddCompositePart(std::string part, std::string path, std::string processors) {
    int i = AddBinding(std::move(path), "", std::move(processors));
    bindings_[static_cast<size_t>(i)].isPartOfComposite = true;
    bindings_[static_cast<size_t>(i)].name = std::move(part);
    return i;
}

// Steps through a group, from the composite to its first part and from part to part. With a
// composite at 0, parts at 1 and 2 and a plain binding at 3, starting from 0 gives 1, 2, then -1.
int InputAction::NextCompositePart(int index) const {
    if (index < 0 || index + 1 >= static_cast<int>(bindings_.size())) return -1;
    const auto& b = bindings_[static_cast<size_t>(index)];
    if (!b.isComposite && !b.isPartOfComposite) return -1;
    return bindings_[static_cast<size_t>(index) + 1].isPartOfComposite ? index + 1 : -1;
}

// Walks back over sibling parts to their composite. Returns -1 for an index that is out of range
// or not a part, or if a plain binding comes first.
int InputAction::CompositeOf(int index) const {
    if (index < 0 || index >= static_cast<int>(bindings_.size()) ||
        !bindings_[static_cast<size_t>(index)].isPartOfComposite)
        return -1;
    for (int i = index - 1; i >= 0; --i) {
        if (bindings_[static_cast<size_t>(i)].isComposite) return i;
        if (!bindings_[static_cast<size_t>(i)].isPartOfComposite) return -1;
    }
    return -1;
}

// Returns a flat copy in binding order, resolved on demand. The entries hold device pointers, so
// the list should not be kept across a change of devices.
std::vector<InputBoundControl> InputAction::controls() const {
    EnsureResolved();
    std::vector<InputBoundControl> out;
    for (const auto& b : resolved_->bindings) out.insert(out.end(), b.controls.begin(), b.controls.end());
    return out;
}

// Invalidates before raising the event, so a handler that asks for controls gets them resolved
// from the new bindings.
void InputAction::BindingsChanged() {
    Invalidate();
    TheInput().RaiseActionChange(InputActionChange::BoundControlsChanged, this, nullptr, nullptr);
}

// Overrides the path alone; overrides of interactions and processors stay as they are. An empty
// path removes the path override.
void InputAction::ApplyBindingOverride(int index, std::string_view path) {
    InputBindingOverride o;
    o.path = std::string(path);
    ApplyBindingOverride(index, o);
}

// Fields without a value are left unchanged. The change event is raised even when no field
// differs, while a wrong index is logged and changes nothing.
void InputAction::ApplyBindingOverride(int index, const InputBindingOverride& o) {
    if (index < 0 || index >= static_cast<int>(bindings_.size())) {
        Log::Error("Input: action '" + FullName() + "' has no binding " + std::to_string(index));
        return;
    }
    auto& b = bindings_[static_cast<size_t>(index)];
    // An empty value means "not overridden", as in the saved form.
    auto set = [](std::optional<std::string>& field, const std::optional<std::string>& v) {
        if (!v) return;
        if (v->empty()) field.reset();
        else field = *v;
    };
    set(b.overridePath, o.path);
    set(b.overrideInteractions, o.interactions);
    set(b.overrideProcessors, o.processors);
    BindingsChanged();
}

// Returns without an event when there is nothing to remove, so listeners are not told of a change
// that did not happen.
void InputAction::RemoveBindingOverride(int index) {
    if (index < 0 || index >= static_cast<int>(bindings_.size())) return;
    auto& b = bindings_[static_cast<size_t>(index)];
    if (!b.hasOverrides()) return;
    b.overridePath.reset();
    b.overrideInteractions.reset();
    b.overrideProcessors.reset();
    BindingsChanged();
}

void InputAction::RemoveAllBindingOverrides() {
    bool any = false;
    for (auto& b : bindings_) {
        // Must be gathered before the resets below, which clear what hasOverrides() looks at. At
        // most one event is raised for the whole action.
        any = any || b.hasOverrides();
        b.overridePath.reset();
        b.overrideInteractions.reset();
        b.overrideProcessors.reset();
    }
    if (any) BindingsChanged();
}

// Makes the text shown to the player for one binding. A composite is put together from its parts,
// for example "W/A/S/D"; deviceLayout and controlPath stay empty for it, as they do for a path
// that does not parse.
std::string InputAction::GetBindingDisplayString(int index, unsigned options, std::string* deviceLayout,
                                                 std::string* controlPath) const {
    if (deviceLayout) deviceLayout->clear();
    if (controlPath) controlPath->clear();
    if (index < 0 || index >= static_cast<int>(bindings_.size())) return "";
    const InputBinding& b = bindings_[static_cast<size_t>(index)];
    const std::string& path = (options & DisplayIgnoreBindingOverrides) ? b.path : b.effectivePath();
    if (b.isComposite) {
        std::vector<std::pair<std::string, std::string>> parts;  // (part name, text)
        // Each part is turned into text by this same method, with DisplayDontOmitDevice removed
        // even if the caller set it.
        for (int j = NextCompositePart(index); j >= 0; j = NextCompositePart(j))
            parts.emplace_back(ToLowerAscii(bindings_[static_cast<size_t>(j)].name),
                               GetBindingDisplayString(j, options & ~DisplayDontOmitDevice));
        // Joins several bindings of one part with "|", so W and Up both bound to "up" read "W|Up".
        auto get = [&](const char* n) {
            std::string out;
            for (const auto& [pn, text] : parts)
                if (pn == n && !text.empty()) out += (out.empty() ? "" : "|") + text;
            return out;
        };
        int mode = 0;
        const CompositeKind kind = ParseComposite(path, &mode);
        std::vector<std::string> pieces;
        // The order is fixed here and does not follow the order of the bindings. A part without
        // text still takes its place, so the slashes keep their meaning.
        if (kind == CompositeKind::Vector2D) pieces = {get("up"), get("left"), get("down"), get("right")};
        else if (kind == CompositeKind::Axis1D) pieces = {get("negative"), get("positive")};
        else
            for (const auto& p : parts) pieces.push_back(p.second);
        std::string text;
        for (size_t k = 0; k < pieces.size(); ++k) text += (k ? "/" : "") + pieces[k];
        return text;
    }
    auto parsed = InputControlPath::Parse(path);
    // A path that is not a control path is shown as written.
    if (!parsed) return path;
    std::string layout = parsed->layout;
    if (const InputLayout* l = InputLayouts::Find(layout)) layout = l->name;
    // The resolved controls come from the effective path. If the caller asks for the authored path
    // while an override is in force, they belong to a different path, and the layout named in the
    // path is used.
    if (!(options & DisplayIgnoreBindingOverrides) || !b.overridePath) {
        // Name the control as the bound device calls it (a DualSense pad says "Cross").
        EnsureResolved();
        const auto& rb = resolved_->bindings[static_cast<size_t>(index)];
        if (!rb.controls.empty()) layout = rb.controls.front().device->layoutName();
    }
    if (deviceLayout) *deviceLayout = layout;
    if (controlPath) *controlPath = parsed->control;
    return ControlPathDisplayString(path, options, layout);
}

// Joins the bindings with " | ". Parts are skipped because their composite already includes them,
// and empty texts leave no stray separator.
std::string InputAction::GetBindingDisplayString(unsigned options) const {
    std::string out;
    for (size_t i = 0; i < bindings_.size(); ++i) {
        if (bindings_[i].isPartOfComposite) continue;
        std::string t = GetBindingDisplayString(static_cast<int>(i), options);
        if (t.empty()) continue;
        out += (out.empty() ? "" : " | ") + t;
    }
    return out;
}

std::shared_ptr<RebindingOperation> InputAction::PerformInteractiveRebinding(int bindingIndex) {
    // The operation refers to this action, and the action's destructor disposes it if it is still
    // listed in the input state.
    return std::make_shared<RebindingOperation>(*this, bindingIndex);
}

// ---------------------------------------------------------------------------
// InputActionMap

InputActionMap::InputActionMap(std::string name, std::string id) : name_(std::move(name)), id_(std::move(id)) {
    // Derived from the name alone, so two maps with the same name and no authored id get the same
    // one.
    if (id_.empty()) id_ = MakeId("map:" + name_);
}

InputActionMap::~InputActionMap() = default;

// Names match in any case, ids exactly. The first action that matches by either wins, so a second
// one of the same name can be reached by its id.
InputAction* InputActionMap::FindAction(std::string_view nameOrId) const {
    for (const auto& a : actions_)
        if (EqualsIgnoreCase(a->name(), nameOrId) || a->id() == nameOrId) return a.get();
    return nullptr;
}

// The action is held by a unique_ptr, so the returned reference stays valid when more actions are
// added.
InputAction& InputActionMap::AddAction(std::string name, InputActionType type, std::string expectedControlType) {
    auto a = std::make_unique<InputAction>(std::move(name), type, std::move(expectedControlType));
    a->map_ = this;
    a->id_ = MakeId("action:" + name_ + "/" + a->name());
    actions_.push_back(std::move(a));
    return *actions_.back();
}

// Enables the actions one by one. The map event is raised only if none was enabled before, which
// is why the state is read first.
void InputActionMap::Enable() {
    const bool was = enabled();
    for (const auto& a : actions_) a->Enable();
    if (!was) TheInput().RaiseActionChange(InputActionChange::ActionMapEnabled, nullptr, this, nullptr);
}

void InputActionMap::Disable() {
    const bool was = enabled();
    for (const auto& a : actions_) a->Disable();
    if (was) TheInput().RaiseActionChange(InputActionChange::ActionMapDisabled, nullptr, this, nullptr);
}

// One enabled action is enough for the map to count as enabled; an empty map does not.
bool InputActionMap::enabled() const {
    for (const auto& a : actions_)
        if (a->enabled()) return true;
    return false;
}

// ---------------------------------------------------------------------------
// InputActionAsset

InputActionAsset::InputActionAsset() = default;

InputActionAsset::~InputActionAsset() {
    // Leave the input update without raising callbacks into a dying asset.
    for (const auto& m : maps_)
        for (const auto& a : m->actions_) a->DisableQuietly();
}

// Returns null only when the text is not a JSON object. Problems inside the object are reported
// through the load context, and the asset is returned with whatever could be read.
std::shared_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text, std::string name,
                                                             std::string* error) {
    std::string why;
    const std::optional<Json> parsed = ParseJson(text, &why);
    if (!parsed || !parsed->is_object()) {
        std::string msg =
            "Input actions '" + (name.empty() ? std::string("<memory>") : name) + "': the text is not a JSON object";
        if (!parsed) msg.append(" (").append(why).append(")");
        if (error) *error = msg;
        Log::Error(msg);
        return nullptr;
    }
    auto asset = std::make_shared<InputActionAsset>();
    asset->assetName = name;
    LoadContext ctx(name.empty() ? "<memory>" : name);
    asset->Load(*parsed, ctx);
    return asset;
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId) const {
    for (const auto& m : maps_)
        if (EqualsIgnoreCase(m->name(), nameOrId) || m->id() == nameOrId) return m.get();
    return nullptr;
}

// Takes "map/action", or a bare action name or id. If the part before the slash leads nowhere, the
// whole text is tried in each map in turn, and the first hit wins.
InputAction* InputActionAsset::FindAction(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        if (InputActionMap* m = FindActionMap(nameOrPath.substr(0, slash)))
            if (InputAction* a = m->FindAction(nameOrPath.substr(slash + 1))) return a;
    }
    for (const auto& m : maps_)
        if (InputAction* a = m->FindAction(nameOrPath)) return a;
    return nullptr;
}

// Sets the back pointer to the asset and returns a reference that stays valid while further maps
// are added.
InputActionMap& InputActionAsset::AddActionMap(std::string name) {
    auto m = std::make_unique<InputActionMap>(std::move(name));
    m->asset_ = this;
    maps_.push_back(std::move(m));
    return *maps_.back();
}

// The pointer refers into the action's binding vector, so adding a binding may make it dangle.
// Whoever changes the binding through it must invalidate the action; that is what the second
// result is for, written only on a hit.
InputBinding* InputActionAsset::FindBinding(std::string_view bindingId, InputAction** action) const {
    for (const auto& m : maps_)
        for (const auto& a : m->actions_)
            for (auto& b : a->bindings_)
                if (b.id == bindingId) {
                    if (action) *action = a.get();
                    return &b;
                }
    return nullptr;
}

// Returns a pointer into schemes_, or null; a later Load clears that list.
const InputControlScheme* InputActionAsset::FindControlScheme(std::string_view name) const {
    for (const auto& s : schemes_)
        if (EqualsIgnoreCase(s.name, name)) return &s;
    return nullptr;
}

void InputActionAsset::Enable() {
    for (const auto& m : maps_) m->Enable();
}

void InputActionAsset::Disable() {
    for (const auto& m : maps_) m->Disable();
}

bool InputActionAsset::enabled() const {
    for (const auto& m : maps_)
        if (m->enabled()) return true;
    return false;
}

namespace {

// Reads an optional string key; a present key of another type warns.
bool ReadString(const Json& obj, const char* key, std::string& out, LoadContext& ctx) {
    // A null value counts as absent: it returns false and leaves the output untouched, so defaults
    // set beforehand survive.
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return false;
    ctx.Push(key);
    bool ok = ReadValue(*it, out, ctx);
    ctx.Pop();
    return ok;
}

// Works like ReadString, except that a null is handed to ReadValue and does not count as absent.
bool ReadBool(const Json& obj, const char* key, bool& out, LoadContext& ctx) {
    auto it = obj.find(key);
    if (it == obj.end()) return false;
    ctx.Push(key);
    bool ok = ReadValue(*it, out, ctx);
    ctx.Pop();
    return ok;
}

// Unknown keys are reported but do not stop the load, so a misspelt key shows up as a warning.
void WarnUnknownKeys(const Json& obj, std::initializer_list<const char*> known, LoadContext& ctx) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) ctx.Warn("unknown key '" + it.key() + "' ignored");
    }
}

// A bad list only causes a warning; its text is kept. When the action is resolved, a malformed
// list then acts as empty, while in a well-formed one just the unknown names have no effect.
void CheckListKey(const std::string& text, bool interactions, LoadContext& ctx, const char* key) {
    if (text.empty()) return;
    std::string err;
    if (!(interactions ? CheckInteractions(text, &err) : CheckProcessors(text, &err))) {
        ctx.Push(key);
        ctx.Warn(err);
        ctx.Pop();
    }
}

}  // namespace

// Replaces the whole content, destroying the old maps and actions, so pointers to them must not be
// kept. A bad entry is reported and skipped while the rest loads. Each Push needs its Pop, on the
// early continue paths too, or later messages would name the wrong place. The actions of a map are
// read before its bindings, which look them up.
void InputActionAsset::Load(const Json& json, LoadContext& ctx) {
    maps_.clear();
    schemes_.clear();
    if (!json.is_object()) {
        ctx.Expected("an object", json);
        return;
    }
    WarnUnknownKeys(json, {"type", "name", "maps", "controlSchemes", "version"}, ctx);
    // One list for maps, actions and bindings together, so an id used by two kinds is reported as
    // well. A duplicate is kept, and lookups by id then find the first.
    std::vector<std::string> seenIds;
    auto checkId = [&](const std::string& id) {
        if (std::find(seenIds.begin(), seenIds.end(), id) != seenIds.end()) ctx.Warn("duplicate id '" + id + "'");
        seenIds.push_back(id);
    };

    auto mapsIt = json.find("maps");
    if (mapsIt == json.end() || !mapsIt->is_array()) {
        ctx.Push("maps");
        ctx.Expected("an array of action maps", mapsIt == json.end() ? Json() : *mapsIt);
        ctx.Pop();
    } else {
        for (size_t mi = 0; mi < mapsIt->size(); ++mi) {
            const Json& mj = (*mapsIt)[mi];
            ctx.Push("maps[" + std::to_string(mi) + "]");
            if (!mj.is_object()) {
                ctx.Expected("an object", mj);
                ctx.Pop();
                continue;
            }
            WarnUnknownKeys(mj, {"name", "id", "actions", "bindings"}, ctx);
            std::string mname, mid;
            if (!ReadString(mj, "name", mname, ctx) || mname.empty()) {
                ctx.Push("name");
                ctx.Expected("the map's name", mj.value("name", Json()));
                // The first Pop leaves "name", the second the map entry itself.
                ctx.Pop();
                ctx.Pop();
                continue;
            }
            ReadString(mj, "id", mid, ctx);
            // The second map is still added, but lookups by name go on finding the first one.
            if (FindActionMap(mname)) ctx.Warn("a second map named '" + mname + "'");
            InputActionMap& map = AddActionMap(mname);
            if (!mid.empty()) map.id_ = mid;
            checkId(map.id_);

            auto actionsIt = mj.find("actions");
            if (actionsIt != mj.end() && actionsIt->is_array()) {
                for (size_t ai = 0; ai < actionsIt->size(); ++ai) {
                    const Json& aj = (*actionsIt)[ai];
                    ctx.Push("actions[" + std::to_string(ai) + "]");
                    if (!aj.is_object()) {
                        ctx.Expected("an object", aj);
                        ctx.Pop();
                        continue;
                    }
                    WarnUnknownKeys(aj,
                                    {"name", "type", "id", "expectedControlType", "processors", "interactions",
                                     "initialStateCheck"},
                                    ctx);
                    std::string aname;
                    if (!ReadString(aj, "name", aname, ctx) || aname.empty()) {
                        ctx.Push("name");
                        ctx.Expected("the action's name", aj.value("name", Json()));
                        ctx.Pop();
                        ctx.Pop();
                        continue;
                    }
                    if (map.FindAction(aname)) ctx.Warn("a second action named '" + aname + "'");
                    // The default when the key is missing. It also decides the initialStateCheck
                    // default inside the constructor.
                    InputActionType type = InputActionType::Value;
                    if (aj.contains("type")) {
                        ctx.Push("type");
                        ReadValue(aj["type"], type, ctx);
                        ctx.Pop();
                    }
                    std::string expected;
                    ReadString(aj, "expectedControlType", expected, ctx);
                    InputAction& a = map.AddAction(aname, type, expected);
                    std::string id;
                    if (ReadString(aj, "id", id, ctx) && !id.empty()) a.id_ = id;
                    checkId(a.id_);
                    ReadString(aj, "processors", a.processors_, ctx);
                    ReadString(aj, "interactions", a.interactions_, ctx);
                    CheckListKey(a.processors_, false, ctx, "processors");
                    CheckListKey(a.interactions_, true, ctx, "interactions");
                    // A missing key keeps the constructor's default, which is true for Value and
                    // false for the other types.
                    ReadBool(aj, "initialStateCheck", a.initialStateCheck_, ctx);
                    ctx.Pop();
                }
            } else if (actionsIt != mj.end()) {
                ctx.Push("actions");
                ctx.Expected("an array", *actionsIt);
                ctx.Pop();
            }

            auto bindingsIt = mj.find("bindings");
            if (bindingsIt != mj.end() && bindingsIt->is_array()) {
                // The action whose composite group is still open, or null if there is none.
                InputAction* lastComposite = nullptr;
                for (size_t bi = 0; bi < bindingsIt->size(); ++bi) {
                    const Json& bj = (*bindingsIt)[bi];
                    ctx.Push("bindings[" + std::to_string(bi) + "]");
                    if (!bj.is_object()) {
                        ctx.Expected("an object", bj);
                        ctx.Pop();
                        continue;
                    }
                    WarnUnknownKeys(bj,
                                    {"name", "id", "path", "interactions", "processors", "groups", "action",
                                     "isComposite", "isPartOfComposite"},
                                    ctx);
                    InputBinding b;
                    ReadString(bj, "name", b.name, ctx);
                    ReadString(bj, "id", b.id, ctx);
                    ReadString(bj, "path", b.path, ctx);
                    ReadString(bj, "interactions", b.interactions, ctx);
                    ReadString(bj, "processors", b.processors, ctx);
                    ReadString(bj, "groups", b.groups, ctx);
                    ReadString(bj, "action", b.action, ctx);
                    ReadBool(bj, "isComposite", b.isComposite, ctx);
                    ReadBool(bj, "isPartOfComposite", b.isPartOfComposite, ctx);
                    // Matches by name or id, so a binding may refer to its action either way; the
                    // name is what gets stored further down.
                    InputAction* a = map.FindAction(b.action);
                    if (!a) {
                        ctx.Push("action");
                        ctx.Warn("no action '" + b.action + "' in map '" + map.name() + "'; binding skipped");
                        ctx.Pop();
                        ctx.Pop();
                        continue;
                    }
                    // The part must follow a composite of the same action with no plain binding
                    // between. In the order composite for Move, plain binding for Fire, part for
                    // Move, the part is dropped because the plain binding closed the group.
                    if (b.isPartOfComposite && (lastComposite != a || a->bindings_.empty())) {
                        ctx.Warn("a composite part must follow its composite; binding skipped");
                        ctx.Pop();
                        continue;
                    }
                    if (b.isComposite) {
                        std::string err;
                        ctx.Push("path");
                        // Only a warning: the composite is still added, so its parts have
                        // something to belong to, and ComputeValue skips the group.
                        if (ParseComposite(b.path, nullptr, &err) == CompositeKind::None) ctx.Warn(err);
                        ctx.Pop();
                        lastComposite = a;
                    } else {
                        // A plain binding closes the open group. A part leaves it open so that
                        // more parts can follow.
                        if (!b.isPartOfComposite) lastComposite = nullptr;
                        // An empty path is allowed without a warning and simply binds nothing.
                        if (!b.path.empty()) {
                            ctx.Push("path");
                            auto p = InputControlPath::Parse(b.path);
                            // Checks the form of the path, then the layout, then the control, and
                            // reports just the first problem, since each check needs the one
                            // before it to succeed.
                            const InputLayout* l = p ? InputLayouts::Find(p->layout) : nullptr;
                            if (!p) ctx.Warn("'" + b.path + "' is not a control path (expected <Layout>/control)");
                            else if (!l) ctx.Warn("unknown device layout '" + p->layout + "'");
                            else if (!l->FindControl(p->control))
                                ctx.Warn("layout '" + l->name + "' has no control '" + p->control + "'");
                            ctx.Pop();
                        }
                    }
                    CheckListKey(b.processors, false, ctx, "processors");
                    CheckListKey(b.interactions, true, ctx, "interactions");
                    // The seed includes the position within the action, so moving a binding that
                    // has no authored id gives it a new one, and overrides saved under the old id
                    // no longer find it.
                    if (b.id.empty())
                        b.id = MakeId(map.name() + "/" + a->name() + "#" + std::to_string(a->bindings_.size()) +
                                      b.path + b.name);
                    checkId(b.id);
                    b.action = a->name();
                    a->bindings_.push_back(std::move(b));
                    // The list has just grown, so a result resolved for the shorter list must go.
                    a->Invalidate();
                    ctx.Pop();
                }
            } else if (bindingsIt != mj.end()) {
                ctx.Push("bindings");
                ctx.Expected("an array", *bindingsIt);
                ctx.Pop();
            }
            ctx.Pop();
        }
    }

    auto schemesIt = json.find("controlSchemes");
    // Control schemes are optional, so a missing key is not reported, unlike a missing "maps".
    if (schemesIt != json.end()) {
        ctx.Push("controlSchemes");
        if (!schemesIt->is_array()) ctx.Expected("an array", *schemesIt);
        else
            for (size_t si = 0; si < schemesIt->size(); ++si) {
                const Json& sj = (*schemesIt)[si];
                ctx.Push("[" + std::to_string(si) + "]");
                if (!sj.is_object()) {
                    ctx.Expected("an object", sj);
                    ctx.Pop();
                    continue;
                }
                InputControlScheme scheme;
                ReadString(sj, "name", scheme.name, ctx);
                ReadString(sj, "bindingGroup", scheme.bindingGroup, ctx);
                // A missing device list, or one that is not an array, gives a scheme without
                // devices and no warning.
                if (auto dv = sj.find("devices"); dv != sj.end() && dv->is_array())
                    for (const auto& d : *dv) {
                        if (!d.is_object()) continue;
                        InputControlScheme::Device dev;
                        ReadString(d, "devicePath", dev.devicePath, ctx);
                        ReadBool(d, "isOptional", dev.isOptional, ctx);
                        scheme.devices.push_back(std::move(dev));
                    }
                schemes_.push_back(std::move(scheme));
                ctx.Pop();
            }
        ctx.Pop();
    }
}

// Writes the authored values; overrides are left out and saved by SaveBindingOverridesAsJson. Load
// can read the result back.
Json InputActionAsset::ToJson() const {
    using OJ = nlohmann::ordered_json;
    OJ root;
    root["type"] = "InputActionAsset";
    OJ maps = OJ::array();
    for (const auto& m : maps_) {
        OJ mj;
        mj["name"] = m->name();
        mj["id"] = m->id();
        OJ actions = OJ::array(), bindings = OJ::array();
        // Bindings go into one list per map, grouped by action and in their original order, so
        // each composite stays directly ahead of its parts as Load requires.
        for (const auto& a : m->actions()) {
            OJ aj;
            aj["name"] = a->name();
            // The number is used as an index into the name table, so a value beyond the table is
            // written as "Value".
            const auto type = static_cast<size_t>(a->type());
            aj["type"] =
                type < EnumNames<InputActionType>::names.size() ? EnumNames<InputActionType>::names[type] : "Value";
            aj["id"] = a->id();
            aj["expectedControlType"] = a->expectedControlType();
            aj["processors"] = a->processors();
            aj["interactions"] = a->interactions();
            aj["initialStateCheck"] = a->initialStateCheck();
            actions.push_back(aj);
            for (const auto& b : a->bindings()) {
                OJ bj;
                bj["name"] = b.name;
                bj["id"] = b.id;
                bj["path"] = b.path;
                bj["interactions"] = b.interactions;
                bj["processors"] = b.processors;
                bj["groups"] = b.groups;
                bj["action"] = b.action;
                bj["isComposite"] = b.isComposite;
                bj["isPartOfComposite"] = b.isPartOfComposite;
                bindings.push_back(bj);
            }
        }
        mj["actions"] = actions;
        mj["bindings"] = bindings;
        maps.push_back(mj);
    }
    root["maps"] = maps;
    OJ schemes = OJ::array();
    for (const auto& s : schemes_) {
        OJ sj;
        sj["name"] = s.name;
        sj["bindingGroup"] = s.bindingGroup;
        OJ devs = OJ::array();
        for (const auto& d : s.devices) devs.push_back(OJ{{"devicePath", d.devicePath}, {"isOptional", d.isOptional}});
        sj["devices"] = devs;
        schemes.push_back(sj);
    }
    root["controlSchemes"] = schemes;
    // Goes through text to turn the ordered document into the Json type that callers use.
    return Json::parse(root.dump());
}

// Lists only the bindings that have an override. All three fields are written, and an empty string
// means "not overridden", which is how the loading side reads it.
std::string InputActionAsset::SaveBindingOverridesAsJson() const {
    using OJ = nlohmann::ordered_json;
    OJ list = OJ::array();
    for (const auto& m : maps_)
        for (const auto& a : m->actions())
            for (const auto& b : a->bindings()) {
                if (!b.hasOverrides()) continue;
                OJ e;
                e["action"] = a->FullName();
                e["id"] = b.id;
                e["path"] = b.overridePath.value_or("");
                e["interactions"] = b.overrideInteractions.value_or("");
                e["processors"] = b.overrideProcessors.value_or("");
                list.push_back(e);
            }
    OJ root;
    root["bindings"] = list;
    return root.dump();
}

// Checks every entry before touching a binding, so a text with one bad entry changes nothing and
// returns false. With removeExisting unset, bindings not mentioned keep their overrides, while a
// mentioned one has all three fields replaced.
bool InputActionAsset::LoadBindingOverridesFromJson(std::string_view text, bool removeExisting) {
    const std::string who =
        "Input binding overrides for '" + (assetName.empty() ? std::string("<unnamed>") : assetName) + "'";
    auto fail = [&](const std::string& what) {
        Log::Error(who + ": " + what + "; nothing was changed");
        return false;
    };
    std::string why;
    const std::optional<Json> parsed = ParseJson(text, &why);
    if (!parsed) return fail("the text is " + why);
    const Json& j = *parsed;
    if (!j.is_object()) return fail("expected an object with a \"bindings\" array");
    auto list = j.find("bindings");
    if (list == j.end() || !list->is_array()) return fail("expected an object with a \"bindings\" array");

    struct Entry {
        std::string action, id;
        InputBindingOverride o;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        const std::string where = "bindings[" + std::to_string(i) + "]";
        if (!e.is_object()) return fail(where + ": expected an object");
        Entry en;
        // A missing or null field reads as empty.
        auto text = [&](const char* key) {
            auto it = e.find(key);
            return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        // Runs before the values are used because the text helper would read a number or array as
        // an empty string, and a wrong type would then silently remove an override.
        for (const char* key : {"action", "id", "path", "interactions", "processors"}) {
            auto it = e.find(key);
            if (it == e.end() || it->is_null()) continue;
            if (!it->is_string())
                return fail(where + ": key '" + key + "': expected a string, got " + DescribeJson(*it));
        }
        en.id = text("id");
        en.action = text("action");
        if (en.id.empty()) return fail(where + ": key 'id': expected the binding's id");
        const std::string path = text("path");
        const std::string inter = text("interactions");
        const std::string proc = text("processors");
        std::string err;
        // An override may hold a control path or a composite such as "2DVector(mode=Digital)"; it
        // is refused only if it is neither.
        if (!path.empty() && !InputControlPath::Parse(path) &&
            ParseComposite(path, nullptr, &err) == CompositeKind::None)
            return fail(where + ": key 'path': '" + path + "' is not a control path");
        if (!inter.empty() && !CheckInteractions(inter, &err)) return fail(where + ": key 'interactions': " + err);
        if (!proc.empty() && !CheckProcessors(proc, &err)) return fail(where + ": key 'processors': " + err);
        en.o.path = path;
        en.o.interactions = inter;
        en.o.processors = proc;
        entries.push_back(std::move(en));
    }

    // The text is sound: apply it.
    if (removeExisting)
        for (const auto& m : maps_)
            for (const auto& a : m->actions_)
                for (auto& b : a->bindings_) {
                    // Cleared directly and not through the action's own method, which would raise
                    // an event per action; one event for the whole asset follows at the end.
                    b.overridePath.reset();
                    b.overrideInteractions.reset();
                    b.overrideProcessors.reset();
                }
    for (const auto& en : entries) {
        InputAction* a = nullptr;
        // An unknown id is logged and skipped without failing the load, so saved overrides still
        // work after a binding has been removed from the asset.
        InputBinding* b = FindBinding(en.id, &a);
        if (!b) {
            Log::Warning(who + ": no binding with id '" + en.id + "' (action '" + en.action + "'); skipped");
            continue;
        }
        auto set = [](std::optional<std::string>& field, const std::optional<std::string>& v) {
            if (v && !v->empty()) field = *v;
            else if (v) field.reset();
        };
        set(b->overridePath, en.o.path);
        set(b->overrideInteractions, en.o.interactions);
        set(b->overrideProcessors, en.o.processors);
    }
    // Every action is invalidated, since the fields were changed without going through
    // BindingsChanged. This must come before the event, so that handlers see the new controls.
    for (const auto& m : maps_)
        for (const auto& a : m->actions_) a->Invalidate();
    TheInput().RaiseActionChange(InputActionChange::BoundControlsChanged, nullptr, nullptr, this);
    return true;
}

// Returns true when the key does not exist, since there is nothing to apply. False means that
// stored overrides existed but could not be used and were removed from the preferences.
bool InputActionAsset::LoadBindingOverridesFromPrefs(std::string_view key) {
    if (!Prefs::HasKey(key)) return true;
    // The fallback text is not valid JSON, so when GetString returns it the load fails and the
    // entry is set aside like any other unusable one.
    if (LoadBindingOverridesFromJson(Prefs::GetString(key, "<not a string>"))) return true;
    // Unusable overrides: keep them in a copy of the file, then start from the authored bindings.
    Prefs::KeepCopyAside("the input binding overrides under \"" + std::string(key) + "\" cannot be used");
    // Must follow the copy, or the unusable text would be gone. With the key deleted, the next
    // start finds no entry and returns true.
    Prefs::DeleteKey(key);
    return false;
}

// Raises one event for each action that had overrides and none for the others.
void InputActionAsset::RemoveAllBindingOverrides() {
    for (const auto& m : maps_)
        for (const auto& a : m->actions_) a->RemoveAllBindingOverrides();
}

}  // namespace rw
