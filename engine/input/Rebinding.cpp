/*
 * Carries one rebind from Start() to its end. Start() checks the binding and adds the operation to
 * the shared input state's rebinds list. Control changes go to OnControlChanged(), which tests
 * them against the cancel path, the wanted type and the exclusions, and passes the first fit to
 * Complete(). Complete() writes the override, then runs the callback; Cancel() and Dispose() end
 * the wait without touching the binding.
 */
#include "engine/input/Rebinding.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/input/InputActions.hpp"
#include "engine/input/InputState.hpp"

namespace rw {

namespace {
constexpr float kActuation = 0.5f;  // a control must move this far to be taken

// The expected control type of a binding: a part's from its composite, else the action's.
std::string ExpectedTypeOf(const InputAction& action, int index) {
    const int composite = action.CompositeOf(index);
    if (composite >= 0) {
        // Lower case makes the tests below ignore case, and rfind(..., 0) == 0 is a prefix test. A
        // part of "1DAxis" wants "Axis", a part of "2DVector(mode=2)" also "Axis", and a part of
        // plain "2DVector" wants "Button".
        const std::string path = ToLowerAscii(action.bindings()[static_cast<size_t>(composite)].effectivePath());
        if (path.rfind("1daxis", 0) == 0 || path.rfind("axis", 0) == 0) return "Axis";
        const bool analog = path.find("mode=analog") != std::string::npos || path.find("mode=2") != std::string::npos;
        return analog ? "Axis" : "Button";
    }
    return action.expectedControlType();
}
}  // namespace

RebindingOperation::RebindingOperation(InputAction& action, int bindingIndex)
    : action_(&action), bindingIndex_(bindingIndex) {
    if (InputActionMap* m = action.actionMap())
        if (InputActionAsset* a = m->asset()) assetAlive_ = std::weak_ptr<const void>(a->weak_from_this());
    if (bindingIndex >= 0 && bindingIndex < static_cast<int>(action.bindings().size()))
        expectedType_ = ExpectedTypeOf(action, bindingIndex);
}

InputAction* RebindingOperation::action() const {
    if (action_ && action_->actionMap() && action_->actionMap()->asset() && assetAlive_.expired()) return nullptr;
    return action_;
}

// Replaces the type the constructor worked out. "Vector2", "Stick" and "Dpad" ask for a two-axis
// control, "Button" and "Key" for a press; with any other name, "Axis" and empty included, a
// button or an axis will do.
RebindingOperation& RebindingOperation::WithExpectedControlType(std::string type) {
    expectedType_ = std::move(type);
    return *this;
}
RebindingOperation& RebindingOperation::WithCancelingThrough(std::string path) {
    cancelPath_ = std::move(path);
    return *this;
}
RebindingOperation& RebindingOperation::WithControlsExcluding(std::string path) {
    excluded_.push_back(std::move(path));
    return *this;
}
RebindingOperation& RebindingOperation::OnComplete(Callback cb) {
    onComplete_ = std::move(cb);
    return *this;
}
RebindingOperation& RebindingOperation::OnCancel(Callback cb) {
    onCancel_ = std::move(cb);
    return *this;
}

RebindingOperation& RebindingOperation::Start() {
    // A second Start() while listening must not put the operation on the list twice.
    if (started_ && !completed_ && !canceled_) return *this;
    InputAction* a = action();
    const int count = a ? static_cast<int>(a->bindings().size()) : 0;
    if (!a || bindingIndex_ < 0 || bindingIndex_ >= count ||
        a->bindings()[static_cast<size_t>(bindingIndex_)].isComposite) {
        Log::Error("Input: cannot rebind binding " + std::to_string(bindingIndex_) + " of '" +
                   (a ? a->FullName() : std::string("<gone>")) + "' (rebind the parts of a composite one by one)");
        // Cancel() ignores an operation that has not started, so the flag is set first. OnCancel
        // can therefore run before Start() returns.
        started_ = true;
        Cancel();
        return *this;
    }
    started_ = true;
    completed_ = canceled_ = disposed_ = false;
    selected_.clear();
    // shared_from_this() throws unless a std::shared_ptr already owns the operation, so it cannot
    // live on the stack.
    detail::TheInput().rebinds.push_back(shared_from_this());
    return *this;
}

void RebindingOperation::Cancel() {
    if (!started_ || completed_ || canceled_ || disposed_) return;
    canceled_ = true;
    if (onCancel_) {
        // The callback may drop the last outside reference; this one keeps the object alive until
        // the call returns.
        auto keep = shared_from_this();
        onCancel_(*this);
    }
}

void RebindingOperation::Dispose() {
    disposed_ = true;
    onComplete_ = nullptr;
    onCancel_ = nullptr;
}

bool RebindingOperation::Matches(const std::string& pattern, const InputDevice& device,
                                 const std::string& controlPath) const {
    auto p = InputControlPath::Parse(pattern);
    if (!p || !device.IsA(p->layout)) return false;
    // A pattern names the control or one of its parents ("<Mouse>/delta" covers "delta/x").
    const std::string want = ToLowerAscii(p->control), have = ToLowerAscii(controlPath);
    // The character after the prefix must be a slash: "leftStick" covers "leftStick/x" but not
    // "leftStickPress".
    return have == want ||
           (have.size() > want.size() && have.compare(0, want.size(), want) == 0 && have[want.size()] == '/');
}

void RebindingOperation::OnControlChanged(InputDevice& device, int slot, float before, float after) {
    if (!action()) {
        Dispose();
        return;
    }
    const InputLayout& layout = device.layout();
    const InputControlDesc* leaf = nullptr;
    for (const auto& c : layout.controls)
        if (c.slot == slot) {
            leaf = &c;
            break;
        }
    if (!leaf) return;

    // The cancel control going down cancels.
    if (!cancelPath_.empty() && Matches(cancelPath_, device, leaf->path) && after >= kActuation &&
        before < kActuation) {
        Cancel();
        return;
    }
    if (leaf->noisy || leaf->delta) return;

    const std::string type = ToLowerAscii(expectedType_);
    const bool wantVector = type == "vector2" || type == "stick" || type == "dpad";
    const bool wantButton = type == "button" || type == "key";
    std::string chosen;
    if (wantVector) {
        for (const auto& c : layout.controls) {
            if (c.type != InputControlType::Vector2 || c.noisy || c.delta) continue;
            bool contains = false;
            for (int a : c.axes) contains = contains || a == slot;
            for (int a : c.dpad) contains = contains || a == slot;
            if (!contains) continue;
            // The length decides, not one axis: 0.4 on both gives about 0.57 and is taken, though
            // neither reaches 0.5 alone.
            const float mag = glm::length(device.Read(c));
            if (mag >= kActuation) chosen = c.path;
            break;
        }
    } else if (leaf->type == InputControlType::Button) {
        if (after >= kActuation && before < kActuation) chosen = leaf->path;
    } else if (leaf->type == InputControlType::Axis) {
        // With sourceSign -1, an axis going from -0.2 to -0.7 reads as 0.2 to 0.7 and crosses 0.5,
        // so the negative direction's control is chosen.
        if (wantButton) {
            // A stick axis answers a button request with its direction ("leftStick/left").
            for (const auto& c : layout.controls)
                if (c.sourceSlot == slot && after * c.sourceSign >= kActuation && before * c.sourceSign < kActuation) {
                    chosen = c.path;
                    break;
                }
        } else if (std::abs(after) >= kActuation && std::abs(before) < kActuation) {
            chosen = leaf->path;
        }
    }
    if (chosen.empty()) return;
    // The exclusions are tested against the chosen path, which can be a whole stick or one
    // direction rather than the control that changed.
    for (const auto& ex : excluded_)
        if (Matches(ex, device, chosen)) return;
    Complete(device, chosen);
}

void RebindingOperation::Complete(const InputDevice& device, const std::string& controlPath) {
    const InputLayout* general = device.layout().MostGeneralWith(controlPath);
    selected_ = "<" + (general ? general->name : device.layoutName()) + ">/" + controlPath;
    completed_ = true;
    // Applied before OnComplete, so that the callback can read or save the new binding.
    if (InputAction* a = action()) a->ApplyBindingOverride(bindingIndex_, selected_);
    if (onComplete_) {
        auto keep = shared_from_this();
        onComplete_(*this);
    }
}

}  // namespace rw
