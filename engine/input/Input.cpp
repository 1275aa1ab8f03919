/*
 * Collects control changes from devices and scripts and applies them once per update to device
 * state, polled keys, touches, rebinding operations and actions. Device setters don't touch the
 * state: they queue a value or, for delta controls, add to an accumulator. `RunUpdate` drains both
 * through `Apply`, which writes the state first and then evaluates the enabled actions watching
 * the changed slots. Presses and releases are stamped with the update number, so the down and up
 * queries are true only during that update. All of it shares the one `InputState` returned by
 * `TheInput`, including the static `Input` functions.
 */
#include "engine/input/Input.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/input/InputState.hpp"

namespace rw {

// ---------------------------------------------------------------------------
// InputDevice

InputDevice::InputDevice(int id, const InputLayout& layout, std::string name)
    : id_(id),
      layout_(&layout),
      name_(std::move(name)),
      state_(static_cast<size_t>(layout.slotCount), 0.0f),
      deltaAccum_(static_cast<size_t>(layout.slotCount), 0.0f) {}

// Entry point for a raw slot write; the bounds check here is the one `AddDelta` relies on. The new
// value can't be read back until an update has applied it.
bool InputDevice::QueueSlot(int slot, float value) {
    if (slot < 0 || slot >= static_cast<int>(state_.size())) return false;
    auto& in = detail::TheInput();
    bool isDelta = false;
    for (const auto& c : layout_->controls)
        if (c.slot == slot) {
            isDelta = c.delta;
            break;
        }
    // Delta slots sum up between updates, so motions of 3 and 4 arrive as one change to 7. Other
    // slots keep each value in order, so a press and its release both survive.
    if (isDelta) in.AddDelta(*this, slot, value);
    else in.Queue(*this, slot, value);
    return true;
}

// Resolves the control in order: its own slot, then the axis it is derived from, then a vector
// control. For a vector the value becomes x and the remaining components are written as 0.
bool InputDevice::SetControl(std::string_view controlPath, float value) {
    const InputControlDesc* c = layout_->FindControl(controlPath);
    if (!c) {
        Log::Error("Input: device '" + name_ + "' (" + layout_->name + ") has no control '" + std::string(controlPath) +
                   "'");
        return false;
    }
    if (c->slot >= 0) return QueueSlot(c->slot, value);
    if (c->sourceSlot >= 0) {  // a direction button sets its side of the axis
        // With a `sourceSign` of -1, pressing the button with value 1 queues -1 on the axis.
        // `Read` multiplies by the same sign and gets 1 back, while the button with the opposite
        // sign reads 0.
        return QueueSlot(c->sourceSlot, value * c->sourceSign);
    }
    if (c->type == InputControlType::Vector2) return SetVector2(controlPath, glm::vec2(value, 0));
    return SetVector3(controlPath, glm::vec3(value, 0, 0));
}

// Accepts three-axis controls too, in which case only x and y are queued and z keeps its value.
bool InputDevice::SetVector2(std::string_view controlPath, glm::vec2 v) {
    const InputControlDesc* c = layout_->FindControl(controlPath);
    if (!c || (c->type != InputControlType::Vector2 && c->type != InputControlType::Vector3)) {
        Log::Error("Input: device '" + name_ + "' (" + layout_->name + ") has no two-axis control '" +
                   std::string(controlPath) + "'");
        return false;
    }
    // The four slots are up, down, left, right, each taking a non-negative amount. (-1, 0.5)
    // queues 0.5, 0, 1, 0. The zeros matter: they release the directions held before.
    if (c->dpad[0] >= 0) {
        QueueSlot(c->dpad[0], v.y > 0 ? v.y : 0.0f);
        QueueSlot(c->dpad[1], v.y < 0 ? -v.y : 0.0f);
        QueueSlot(c->dpad[2], v.x < 0 ? -v.x : 0.0f);
        QueueSlot(c->dpad[3], v.x > 0 ? v.x : 0.0f);
        return true;
    }
    QueueSlot(c->axes[0], v.x);
    QueueSlot(c->axes[1], v.y);
    return true;
}

bool InputDevice::SetVector3(std::string_view controlPath, glm::vec3 v) {
    const InputControlDesc* c = layout_->FindControl(controlPath);
    if (!c || c->type != InputControlType::Vector3) {
        // A two-axis control takes the x and y of the vector and z is dropped.
        if (c && c->type == InputControlType::Vector2) return SetVector2(controlPath, glm::vec2(v));
        Log::Error("Input: device '" + name_ + "' (" + layout_->name + ") has no three-axis control '" +
                   std::string(controlPath) + "'");
        return false;
    }
    QueueSlot(c->axes[0], v.x);
    QueueSlot(c->axes[1], v.y);
    QueueSlot(c->axes[2], v.z);
    return true;
}

// Inverse of the setters: builds a control's value from the slots behind it, with unused
// components 0. The tests run in the same order as in `SetControl`, since a derived button has no
// slot of its own.
glm::vec3 InputDevice::Read(const InputControlDesc& c) const {
    if (c.slot >= 0) return glm::vec3(ReadSlot(c.slot), 0, 0);
    // Clamped at 0 so that a direction button reads only its half of the axis: at -0.6, the button
    // with sign -1 gives 0.6 and the one with sign +1 gives 0.
    if (c.sourceSlot >= 0) return glm::vec3(std::max(0.0f, ReadSlot(c.sourceSlot) * c.sourceSign), 0, 0);
    // Opposite directions cancel: with left and right both at 1, x is 0.
    if (c.dpad[0] >= 0)
        return glm::vec3(ReadSlot(c.dpad[3]) - ReadSlot(c.dpad[2]), ReadSlot(c.dpad[0]) - ReadSlot(c.dpad[1]), 0);
    glm::vec3 v(0.0f);
    // Axes with a negative index are left at 0, which lets two-axis and three-axis controls share
    // this loop.
    for (int i = 0; i < 3; ++i)
        if (c.axes[i] >= 0) v[i] = ReadSlot(c.axes[i]);
    return v;
}

// An unknown path reads as 0 without an error, unlike the setters, which log one. On a vector
// control this returns x.
float InputDevice::ReadFloat(std::string_view path) const {
    const InputControlDesc* c = layout_->FindControl(path);
    return c ? Read(*c).x : 0.0f;
}

glm::vec2 InputDevice::ReadVector2(std::string_view path) const {
    const InputControlDesc* c = layout_->FindControl(path);
    return c ? glm::vec2(Read(*c)) : glm::vec2(0.0f);
}

glm::vec3 InputDevice::ReadVector3(std::string_view path) const {
    const InputControlDesc* c = layout_->FindControl(path);
    return c ? Read(*c) : glm::vec3(0.0f);
}

// Size of a value regardless of direction, so an axis at -0.8 counts as 0.8. For a vector it is
// the length: (0.6, 0.8, 0) gives 1.
float ControlMagnitude(const InputControlDesc& c, glm::vec3 v) {
    if (c.type == InputControlType::Button || c.type == InputControlType::Axis) return std::abs(v.x);
    return glm::length(v);
}

// ---------------------------------------------------------------------------
// InputState

namespace detail {

InputState& TheInput() {
    // Never destroyed: assets cached in statics may outlive any ordinary static.
    static InputState* s = new InputState();
    return *s;
}

// Null once a device has left `devices`, which is how queued changes of a removed device get
// dropped.
InputDevice* InputState::FindDevice(int id) const {
    for (InputDevice* d : devices)
        if (d->id() == id) return d;
    return nullptr;
}

// Does no bounds check; the slot must already be valid for the device, as `QueueSlot` ensures.
void InputState::AddDelta(InputDevice& d, int slot, float value) { d.deltaAccum_[static_cast<size_t>(slot)] += value; }

// Compares the pointer without following it, so the snapshot loops can call it before they touch
// an action that a callback may have disabled.
bool InputState::IsEnabled(const InputAction* a) const {
    return std::find(enabledActions.begin(), enabledActions.end(), a) != enabledActions.end();
}

void InputState::RaiseActionChange(InputActionChange change, InputAction* a, InputActionMap* m, InputActionAsset* s) {
    if (actionChange.Empty()) return;
    InputActionChangeInfo info{change, a, m, s};
    actionChange.Raise(info);
}

// Neither list takes an action twice. Being in `pendingInitial` means the next update evaluates
// the action against controls that are already held, without waiting for a change.
void InputState::ActionEnabled(InputAction* a) {
    if (!IsEnabled(a)) enabledActions.push_back(a);
    if (std::find(pendingInitial.begin(), pendingInitial.end(), a) == pendingInitial.end()) pendingInitial.push_back(a);
}

// Clears both lists, so an action enabled and disabled again between two updates never gets its
// initial evaluation.
void InputState::ActionDisabled(InputAction* a) {
    enabledActions.erase(std::remove(enabledActions.begin(), enabledActions.end(), a), enabledActions.end());
    pendingInitial.erase(std::remove(pendingInitial.begin(), pendingInitial.end(), a), pendingInitial.end());
}

namespace {
// Finds the polling record behind a device slot, or null when the slot is not a key or one of the
// first five mouse buttons.
PressState* PollSlot(InputState& s, const InputDevice& d, int slot) {
    if (d.IsA("Keyboard")) {
        // Slot 0 is key 1, because key 0 is `KeyCode::None` and has no slot.
        const int key = slot + 1;  // keyboard slots follow the KeyCode order
        if (key > 0 && key < static_cast<int>(KeyCode::Count)) return &s.keys[static_cast<size_t>(key)];
    } else if (d.IsA("Mouse")) {
        if (slot >= 0 && slot < 5) return &s.mouseButtons[static_cast<size_t>(slot)];
    }
    return nullptr;
}
}  // namespace

// Applies one event, a group of changes that belong together. The whole group is written to the
// state before anything reacts, so an action watching a stick never sees the new x with the old y.
void InputState::Apply(InputDevice& d, const std::vector<std::pair<int, float>>& changes) {
    if (d.removed_) return;
    struct Changed {
        int slot;
        float before, after;
    };
    std::vector<Changed> changed;
    for (const auto& [slot, value] : changes) {
        if (slot < 0 || slot >= static_cast<int>(d.state_.size())) continue;
        const float before = d.state_[static_cast<size_t>(slot)];
        // A value equal to the current one is no change: it stamps no press and wakes no action.
        if (before == value) continue;
        d.state_[static_cast<size_t>(slot)] = value;
        changed.push_back({slot, before, value});
    }
    if (changed.empty()) return;

    for (const Changed& c : changed) {
        // Key and mouse-button polling: held while any device of the kind holds it.
        if (PressState* p = PollSlot(*this, d, c.slot)) {
            bool held = false;
            // The state was written above, so this count includes the device itself. If two
            // keyboards hold the same key, releasing it on one leaves it held and stamps no
            // release.
            for (InputDevice* o : devices)
                if (o->layoutName() == d.layoutName() && o->ReadSlot(c.slot) >= 0.5f) held = true;
            // Only a change of the combined state is stamped. A press and release applied in one
            // update leave both stamps at that update with `held` false, so a short tap still
            // shows up in `GetKeyDown`.
            if (held && !p->held) p->down = update;
            if (!held && p->held) p->up = update;
            p->held = held;
        }
        // Touch slots: each touch is a press followed by its position x and y.
        if (d.IsA("Touchscreen")) {
            const InputLayout& l = d.layout();
            for (int i = 0; i < 10; ++i) {
                const InputControlDesc* press = l.FindControl("touch" + std::to_string(i) + "/press");
                if (!press) break;
                auto& t = touches[static_cast<size_t>(i)];
                if (press->slot == c.slot) {
                    // 0.5 is the border between up and down, so a pressure change from 0.6 to 0.9
                    // is not a new press.
                    if (c.after >= 0.5f && c.before < 0.5f) t.down = update;
                    if (c.after < 0.5f && c.before >= 0.5f) t.up = update;
                } else if (c.slot == press->slot + 1 || c.slot == press->slot + 2) {
                    // The first move in an update drops the motion of an earlier one; later moves
                    // in the same update add up.
                    if (t.moved != update) t.delta = glm::vec2(0.0f);
                    t.moved = update;
                    // The slot after the press is x and the next one y. With the press at slot 4,
                    // slot 6 going from 100 to 130 adds 30 to `delta[1]`.
                    t.delta[c.slot - press->slot - 1] += c.after - c.before;
                }
            }
        }
    }

    // A disabled device has had its state, keys and touches updated by now; it just doesn't reach
    // rebinding operations or actions.
    if (!d.enabled_) return;

    // Rebinding operations see every change (a snapshot: continuations may start new ones).
    if (!rebinds.empty()) {
        auto ops = rebinds;
        for (const Changed& c : changed)
            for (auto& op : ops)
                if (op->started_ && !op->completed_ && !op->canceled_ && !op->disposed_)
                    op->OnControlChanged(d, c.slot, c.before, c.after);
    }

    // Actions watching the changed controls (a snapshot; callbacks may enable or disable actions).
    std::vector<InputAction*> watching;
    // An action is listed once however many of its controls changed, so a stick's x and y cause
    // one evaluation.
    for (InputAction* a : enabledActions)
        for (const Changed& c : changed)
            if (a->Watches(d.id(), c.slot)) {
                watching.push_back(a);
                break;
            }
    for (InputAction* a : watching)
        if (IsEnabled(a)) a->Evaluate(false);
}

// Sends the script events that are due to the devices. Since `SetControl` only queues or
// accumulates, this must run before `RunUpdate` gathers the deltas and drains the queue for a step
// to take effect in the same update.
void InputState::StepScripts() {
    // Loops by index because adding a device raises an event whose subscribers may start or stop
    // scripts, which would break iterators. The copied pointer keeps the current playback alive
    // meanwhile.
    for (size_t si = 0; si < scripts.size(); ++si) {
        auto pb = scripts[si];
        if (pb->finished_) continue;
        // Time and frames count from the first update that sees the playback, not from `Play`. If
        // that is update 10, an event for frame 2 is due in update 12.
        if (!pb->begun_) {
            pb->begun_ = true;
            pb->startTime_ = time;
            pb->startUpdate_ = update;
        }
        const double elapsed = time - pb->startTime_;
        const int64_t frames = static_cast<int64_t>(update - pb->startUpdate_);
        const auto& ev = pb->script_->events;
        // Everything due now, in the order it was written.
        std::vector<size_t> due;
        // The indices are sorted by due point, so the first event that isn't due ends the scan,
        // and `nextFrame_` remembers where to resume.
        while (pb->nextFrame_ < pb->byFrame_.size() && ev[pb->byFrame_[pb->nextFrame_]].frame <= frames)
            due.push_back(pb->byFrame_[pb->nextFrame_++]);
        while (pb->nextTime_ < pb->byTime_.size() &&
               elapsed + 1e-6 >= ev[pb->byTime_[pb->nextTime_]].time)  // frame times are floats
            due.push_back(pb->byTime_[pb->nextTime_++]);
        // An index is a position in the script, so sorting merges the frame and time events back
        // into written order.
        std::sort(due.begin(), due.end());
        for (size_t index : due) {
            const InputScriptEvent& e = ev[index];
            auto path = InputControlPath::Parse(e.control);
            if (!path) continue;  // checked when parsed
            const InputLayout* layout = InputLayouts::Find(path->layout);
            if (!layout) continue;
            InputDevice* dev = Input::GetDevice(path->layout, e.device);
            // Adds devices until the wanted index exists: with one gamepad present, an event for
            // device index 2 creates two more.
            while (!dev) {
                Input::AddDevice(layout->name, "Scripted " + layout->name);
                dev = Input::GetDevice(path->layout, e.device);
            }
            dev->SetControl(path->control, e.value);
        }
        // An event is passed over once its turn comes even if it could not be sent, so a script
        // always runs out.
        if (pb->nextFrame_ >= pb->byFrame_.size() && pb->nextTime_ >= pb->byTime_.size()) pb->finished_ = true;
    }
    scripts.erase(std::remove_if(scripts.begin(), scripts.end(), [](const auto& p) { return p->finished_; }),
                  scripts.end());
}

// One input update. The order matters: stale actions first, then scripts, deltas, newly enabled
// actions and at last the queue, so new actions start from the state before this update's queued
// changes.
void InputState::RunUpdate(double now) {
    // Raised before anything is applied, so that the stamps made below match what the polling
    // functions compare with until the next update.
    ++update;
    time = now;

    // Actions whose bound controls changed (devices came or went, overrides)
    // look at their controls again; a removed device's held button cancels here.
    if (devicesChangedSinceUpdate) {
        // Cleared before the subscribers run, so a device they add or remove is noticed by the
        // next update.
        devicesChangedSinceUpdate = false;
        std::vector<InputActionAsset*> assets;
        for (InputAction* a : enabledActions) {
            // An asset is reported once even if several of its actions are enabled; actions
            // outside an asset raise nothing here.
            InputActionAsset* s = a->actionMap() ? a->actionMap()->asset() : nullptr;
            if (s && std::find(assets.begin(), assets.end(), s) == assets.end()) assets.push_back(s);
        }
        for (InputActionAsset* s : assets)
            RaiseActionChange(InputActionChange::BoundControlsChanged, nullptr, nullptr, s);
    }
    {
        // A copy, because evaluating can run callbacks that change `enabledActions`. The same
        // scratch vector serves `pending` below, so this loop has to be finished by then.
        std::vector<InputAction*>& snapshot = actionScratch;
        snapshot.assign(enabledActions.begin(), enabledActions.end());
        for (InputAction* a : snapshot)
            if (IsEnabled(a) && a->Stale() &&
                std::find(pendingInitial.begin(), pendingInitial.end(), a) == pendingInitial.end())
                a->Evaluate(false);
    }

    StepScripts();

    // Delta controls take the motion gathered since the last update (0 when none).
    for (size_t i = 0; i < devices.size(); ++i) {
        InputDevice* d = devices[i];
        std::vector<std::pair<int, float>>& deltas = deltaScratch;
        deltas.clear();
        for (const auto& c : d->layout().controls) {
            if (!c.delta || c.slot < 0) continue;
            // Zero is passed on as well, since that is what ends a movement: 5 in one update and
            // no motion in the next must bring the control back to 0. Motion added by callbacks
            // after this point waits for the next update.
            deltas.emplace_back(c.slot, d->deltaAccum_[static_cast<size_t>(c.slot)]);
            d->deltaAccum_[static_cast<size_t>(c.slot)] = 0;
        }
        if (!deltas.empty()) Apply(*d, deltas);
    }

    // Actions enabled since the last update look at the state they start in.
    std::vector<InputAction*>& pending = actionScratch;
    pending.assign(pendingInitial.begin(), pendingInitial.end());
    // Emptied before the evaluations, so an action enabled by one of their callbacks is kept for
    // the next update.
    pendingInitial.clear();
    for (InputAction* a : pending)
        if (IsEnabled(a)) a->Evaluate(true);

    // Queued changes in order; changes queued by callbacks run in this update too.
    // Consecutive changes of one device form one event (a stick's x and y), as
    // long as no control repeats: a press and a release stay two events.
    size_t guard = 0;
    std::vector<std::pair<int, float>> batch;
    // The limit counts batches and stops callbacks that keep queueing from hanging the frame; what
    // is left stays queued for the next update.
    while (!queue.empty() && guard++ < 100000) {
        const int deviceId = queue.front().deviceId;
        batch.clear();
        while (!queue.empty() && queue.front().deviceId == deviceId) {
            const int slot = queue.front().slot;
            bool repeat = false;
            // The queued slots x, y, x of one device become two events, (x, y) and (x).
            for (const auto& b : batch) repeat = repeat || b.first == slot;
            if (repeat) break;
            batch.emplace_back(slot, queue.front().value);
            queue.pop_front();
        }
        // The batch has already left the queue, so callbacks can append to it freely while `Apply`
        // runs.
        if (InputDevice* d = FindDevice(deviceId)) Apply(*d, batch);
    }

    rebinds.erase(std::remove_if(rebinds.begin(), rebinds.end(),
                                 [](const auto& op) { return op->completed_ || op->canceled_ || op->disposed_; }),
                  rebinds.end());
    // Removed devices are destroyed only here, so pointers to them held by actions or subscribers
    // stay valid through the update that cancels their controls.
    removed.clear();
}

void InputState::Reset() {
    // Quietly: the subscribers of a finished test may be gone.
    auto actions = enabledActions;
    // Walks a copy, as disabling an action may shorten `enabledActions`.
    for (InputAction* a : actions) a->DisableQuietly();
    enabledActions.clear();
    pendingInitial.clear();
    // Marked as well as dropped, so code that still holds an operation can see it is over.
    for (auto& op : rebinds) op->disposed_ = true;
    rebinds.clear();
    scripts.clear();
    queue.clear();
    for (InputDevice* d : devices) d->removed_ = true;
    devices.clear();
    owned.clear();
    removed.clear();
    // Counts on instead of starting over, so a version remembered before the reset can't match a
    // later one. The update number and the next device id are not reset either.
    ++devicesVersion;
    keys = {};
    mouseButtons = {};
    touches = {};
    lockMode = CursorLockMode::None;
    cursorVisible = true;
    devicesChangedSinceUpdate = false;
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Input

using detail::TheInput;

// Creates and registers a device, which the input state owns; the returned pointer is for use, not
// for deleting.
InputDevice* Input::AddDevice(std::string_view layoutName, std::string name) {
    const InputLayout* layout = InputLayouts::Find(layoutName);
    if (!layout) {
        Log::Error("Input: unknown device layout '" + std::string(layoutName) + "'");
        return nullptr;
    }
    auto& s = TheInput();
    auto dev =
        std::make_unique<InputDevice>(s.nextDeviceId++, *layout, name.empty() ? layout->displayName : std::move(name));
    if (layout->IsBasedOn("Accelerometer")) dev->enabled_ = false;  // sensors are switched on by whoever needs them
    InputDevice* raw = dev.get();
    s.owned.push_back(std::move(dev));
    s.devices.push_back(raw);
    ++s.devicesVersion;
    s.devicesChangedSinceUpdate = true;
    // Raised last, when the device is registered and can be found by its subscribers.
    s.deviceChange.Raise(raw, InputDeviceChange::Added);
    return raw;
}

// Null and devices that aren't registered are ignored, so a second removal does nothing.
void Input::RemoveDevice(InputDevice* device) {
    auto& s = TheInput();
    auto it = std::find(s.devices.begin(), s.devices.end(), device);
    if (!device || it == s.devices.end()) return;
    s.devices.erase(it);
    device->removed_ = true;
    for (auto& o : s.owned)
        if (o.get() == device) {
            // Ownership moves to `removed` rather than ending here, because the code below and the
            // subscribers still use the device.
            s.removed.push_back(std::move(o));
            break;
        }
    // Moving the pointer out left a null entry in `owned`.
    s.owned.erase(std::remove(s.owned.begin(), s.owned.end(), nullptr), s.owned.end());
    // Keys it held are no longer held.
    for (int slot = 0; slot < device->layout().slotCount; ++slot) {
        if (detail::PressState* p = detail::PollSlot(s, *device, slot)) {
            bool held = false;
            // The device is already out of `devices`, so its own held keys don't count.
            for (InputDevice* o : s.devices)
                if (o->layoutName() == device->layoutName() && o->ReadSlot(slot) >= 0.5f) held = true;
            // Stamped for the coming update: a keyboard removed after update 7 makes `GetKeyUp`
            // true during update 8. `held` drops at once.
            if (!held && p->held) p->up = s.update + 1;
            p->held = held;
        }
    }
    ++s.devicesVersion;
    s.devicesChangedSinceUpdate = true;
    s.deviceChange.Raise(device, InputDeviceChange::Removed);
}

// Does nothing and raises no event when the device is already enabled; `DisableDevice` mirrors
// this.
void Input::EnableDevice(InputDevice* device) {
    if (!device || device->enabled_) return;
    device->enabled_ = true;
    auto& s = TheInput();
    ++s.devicesVersion;
    s.devicesChangedSinceUpdate = true;
    s.deviceChange.Raise(device, InputDeviceChange::Enabled);
}

void Input::DisableDevice(InputDevice* device) {
    if (!device || !device->enabled_) return;
    device->enabled_ = false;
    auto& s = TheInput();
    ++s.devicesVersion;
    s.devicesChangedSinceUpdate = true;
    s.deviceChange.Raise(device, InputDeviceChange::Disabled);
}

const std::vector<InputDevice*>& Input::devices() { return TheInput().devices; }

InputDevice* Input::GetDevice(std::string_view layout, int index) {
    for (InputDevice* d : TheInput().devices)
        if (d->IsA(layout) && index-- == 0) return d;
    return nullptr;
}

InputDevice* Input::FindDeviceBySdlId(std::string_view layout, int sdlId) {
    for (InputDevice* d : TheInput().devices)
        if (d->sdlId() == sdlId && d->IsA(layout)) return d;
    return nullptr;
}

Event<InputDevice*, InputDeviceChange>& Input::onDeviceChange() { return TheInput().deviceChange; }
Event<const InputActionChangeInfo&>& Input::onActionChange() { return TheInput().actionChange; }

void Input::Update(double unscaledTime) { TheInput().RunUpdate(unscaledTime); }
uint64_t Input::updateCount() { return TheInput().update; }
double Input::updateTime() { return TheInput().time; }

// Sorts the script's events by due point and registers the playback. Without a script the result
// is already finished and is never registered, so callers needn't test for null.
std::shared_ptr<InputScriptPlayback> Input::Play(std::shared_ptr<const InputScript> script) {
    auto pb = std::make_shared<InputScriptPlayback>();
    if (!script) {
        pb->finished_ = true;
        return pb;
    }
    pb->script_ = std::move(script);
    const auto& ev = pb->script_->events;
    // A frame of 0 or more makes an event frame-based; a negative one means that its time counts.
    for (size_t i = 0; i < ev.size(); ++i) (ev[i].frame >= 0 ? pb->byFrame_ : pb->byTime_).push_back(i);
    std::stable_sort(pb->byFrame_.begin(), pb->byFrame_.end(),
                     [&ev](size_t a, size_t b) { return ev[a].frame < ev[b].frame; });
    std::stable_sort(pb->byTime_.begin(), pb->byTime_.end(),
                     [&ev](size_t a, size_t b) { return ev[a].time < ev[b].time; });
    TheInput().scripts.push_back(pb);
    return pb;
}

void Input::StopAllScripts() {
    // Callers may still hold a playback, so it is marked finished before the list lets go of it.
    for (auto& s : TheInput().scripts) s->finished_ = true;
    TheInput().scripts.clear();
}

namespace {
bool KeyIndexOk(KeyCode k) { return k != KeyCode::None && static_cast<int>(k) > 0 && k < KeyCode::Count; }
const detail::PressState* Key(KeyCode k) { return KeyIndexOk(k) ? &TheInput().keys[static_cast<size_t>(k)] : nullptr; }
const detail::PressState* Mouse(int b) {
    return b >= 0 && b < 5 ? &TheInput().mouseButtons[static_cast<size_t>(b)] : nullptr;
}
// A stamp of 0 means never, which keeps untouched keys from matching while the update count is
// still 0.
bool Down(const detail::PressState* p) { return p && p->down != 0 && p->down == TheInput().update; }
bool Up(const detail::PressState* p) { return p && p->up != 0 && p->up == TheInput().update; }
}  // namespace

bool Input::GetKey(KeyCode key) {
    auto* p = Key(key);
    return p && p->held;
}
bool Input::GetKeyDown(KeyCode key) { return Down(Key(key)); }
bool Input::GetKeyUp(KeyCode key) { return Up(Key(key)); }
// Covers keyboard keys and mouse buttons, not the buttons of other devices.
bool Input::anyKey() {
    for (const auto& k : TheInput().keys)
        if (k.held) return true;
    for (const auto& b : TheInput().mouseButtons)
        if (b.held) return true;
    return false;
}
bool Input::anyKeyDown() {
    for (const auto& k : TheInput().keys)
        if (Down(&k)) return true;
    for (const auto& b : TheInput().mouseButtons)
        if (Down(&b)) return true;
    return false;
}
bool Input::GetMouseButton(int button) {
    auto* p = Mouse(button);
    return p && p->held;
}
bool Input::GetMouseButtonDown(int button) { return Down(Mouse(button)); }
bool Input::GetMouseButtonUp(int button) { return Up(Mouse(button)); }

glm::vec2 Input::mousePosition() {
    InputDevice* m = GetDevice("Mouse");
    return m ? m->ReadVector2("position") : glm::vec2(0.0f);
}
glm::vec2 Input::mouseDelta() {
    InputDevice* m = GetDevice("Mouse");
    return m ? m->ReadVector2("delta") : glm::vec2(0.0f);
}
glm::vec2 Input::mouseScrollDelta() {
    InputDevice* m = GetDevice("Mouse");
    return m ? m->ReadVector2("scroll") : glm::vec2(0.0f);
}

// Disabled sensors are skipped here because `Apply` updates their state all the same. The first
// enabled one wins.
glm::vec3 Input::acceleration() {
    for (InputDevice* d : TheInput().devices)
        if (d->IsA("Accelerometer") && d->enabled()) return d->ReadVector3("acceleration");
    return glm::vec3(0.0f);
}

// Builds the list from two sources: position and press come from the device state, the phase from
// the stamps `Apply` made in this update.
std::vector<Touch> Input::touches() {
    std::vector<Touch> out;
    auto& s = TheInput();
    InputDevice* ts = GetDevice("Touchscreen");
    if (!ts) return out;
    for (int i = 0; i < 10; ++i) {
        const std::string n = "touch" + std::to_string(i);
        const auto& slot = s.touches[static_cast<size_t>(i)];
        const bool down = ts->ReadFloat(n + "/press") >= 0.5f;
        const bool endedNow = slot.up == s.update && slot.up != 0;
        // A lifted finger is reported for one more update, so that its `Ended` phase can be seen.
        if (!down && !endedNow) continue;
        Touch t;
        t.fingerId = i;
        t.pressed = down;
        t.position = ts->ReadVector2(n + "/position");
        if (slot.down == s.update) t.phase = TouchPhase::Began;
        else if (endedNow) t.phase = TouchPhase::Ended;
        else if (slot.moved == s.update) t.phase = TouchPhase::Moved;
        else t.phase = TouchPhase::Stationary;
        // A new touch reports no motion, because its first position is measured against where the
        // slot's previous finger was.
        if (slot.moved == s.update && t.phase != TouchPhase::Began) t.deltaPosition = slot.delta;
        out.push_back(t);
    }
    return out;
}

CursorLockMode Input::cursorLockState() { return TheInput().lockMode; }
bool Input::cursorVisible() { return TheInput().cursorVisible; }

void Input::ResetForTests() { TheInput().Reset(); }

}  // namespace rw
