// Interactive rebinding of one binding: waits for the player to actuate a
// control of the expected type, then overrides the binding's path with it.
//
//   auto op = action->PerformInteractiveRebinding(index);
//   op->OnComplete([](RebindingOperation& o) { ... })
//     .OnCancel([](RebindingOperation& o) { ... })
//     .Start();
//
// Escape ("<Keyboard>/escape") cancels by default. Noisy controls (pointer
// positions, sensors) and mouse motion are never taken. The expected control
// type defaults to the action's, or for a composite part to the part's
// ("Button" for digital 2D vectors, "Axis" for analogue ones and 1D axes).
// Gamepad controls are bound through the most general layout that has them
// ("<Gamepad>/buttonSouth"), so the new binding works on every pad.
// Completion and cancellation continuations run on the main thread during
// the input update (a Cancel() from code runs its continuation at once).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rw {

class InputAction;
class InputDevice;
struct InputControlDesc;
namespace detail {
struct InputState;
}

class RebindingOperation : public std::enable_shared_from_this<RebindingOperation> {
public:
    using Callback = std::function<void(RebindingOperation&)>;

    RebindingOperation(InputAction& action, int bindingIndex);

    RebindingOperation& WithExpectedControlType(std::string type);
    RebindingOperation& WithCancelingThrough(std::string controlPath);
    RebindingOperation& WithControlsExcluding(std::string controlPath);
    RebindingOperation& OnComplete(Callback callback);
    RebindingOperation& OnCancel(Callback callback);

    // Starts listening (from the next input update).
    RebindingOperation& Start();
    // Stops and runs the cancel continuation.
    void Cancel();
    // Stops without running a continuation.
    void Dispose();

    bool started() const { return started_; }
    bool completed() const { return completed_; }
    bool canceled() const { return canceled_; }
    InputAction* action() const;
    int bindingIndex() const { return bindingIndex_; }
    // "Button", "Axis", "Vector2" or empty (any control).
    const std::string& expectedControlType() const { return expectedType_; }
    // The path the binding was given ("<Keyboard>/k"); empty until completed.
    const std::string& selectedControl() const { return selected_; }

private:
    friend struct detail::InputState;
    friend class InputAction;
    // A control changed from `before` to `after`; may complete or cancel.
    void OnControlChanged(InputDevice& device, int slot, float before, float after);
    bool Matches(const std::string& pattern, const InputDevice& device, const std::string& controlPath) const;
    void Complete(const InputDevice& device, const std::string& controlPath);

    InputAction* action_;
    std::weak_ptr<const void> assetAlive_;
    int bindingIndex_;
    std::string expectedType_;
    std::string cancelPath_ = "<Keyboard>/escape";
    std::vector<std::string> excluded_{"<Mouse>/position", "<Mouse>/delta", "<Mouse>/scroll"};
    Callback onComplete_, onCancel_;
    bool started_ = false, completed_ = false, canceled_ = false, disposed_ = false;
    std::string selected_;
};

}  // namespace rw
