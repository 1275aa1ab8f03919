/*
 * Turns pointer, selection and enable events into the look and behaviour of interactive widgets,
 * with buttons, toggles, toggle groups and event triggers beside the shared base. The handlers
 * edit the lists of hovering and pressing pointer ids and the selected flag; currentState derives
 * one state from them, UpdateTint picks its colour, and OnFrame advances the fade. A toggle and
 * its group call each other: Set on one toggle notifies the group, which calls Set on the others,
 * so the order of steps there matters.
 */
#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/ui/Widgets.hpp"

namespace rw {

void ColorBlock::Reflect(TypeBuilder<ColorBlock>& t) {
    t.Field("normalColor", &ColorBlock::normalColor);
    t.Field("highlightedColor", &ColorBlock::highlightedColor);
    t.Field("pressedColor", &ColorBlock::pressedColor);
    t.Field("selectedColor", &ColorBlock::selectedColor);
    t.Field("disabledColor", &ColorBlock::disabledColor);
    t.Field("colorMultiplier", &ColorBlock::colorMultiplier);
    // Counted in unscaled time; zero or less makes colour changes immediate.
    t.Field("fadeDuration", &ColorBlock::fadeDuration);
}

// ---------------------------------------------------------------------------
// Selectable

bool Selectable::IsInteractable() const { return interactable && objectPtr() && GroupStateOf(object()).interactable; }

// The order of the checks is the priority: a widget that is selected, hovered and held down counts
// as Pressed, and after release it shows Selected rather than Highlighted.
SelectionState Selectable::currentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (!press_.empty()) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (!hover_.empty()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

bool Selectable::IsPressedBy(int id) const { return std::find(press_.begin(), press_.end(), id) != press_.end(); }

// An unset or dead targetGraphic falls back to the graphic on the widget's own object.
Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool on) {
    if (interactable == on) return;
    interactable = on;
    // A press cut short here must not show as Pressed once the widget is interactable again. Hover
    // is kept, since the pointer may still be over it.
    if (!on) press_.clear();
    UpdateTint(false);
}

// Sets or starts the tint for the current state; the fade itself is advanced by OnFrame. Does
// nothing without a graphic or with another transition type.
void Selectable::UpdateTint(bool instant) {
    Graphic* g = graphic();
    if (!g || transition != SelectableTransition::ColorTint) return;
    glm::vec4 target = colors.normalColor;
    switch (currentState()) {
        case SelectionState::Highlighted: target = colors.highlightedColor; break;
        case SelectionState::Pressed: target = colors.pressedColor; break;
        case SelectionState::Selected: target = colors.selectedColor; break;
        case SelectionState::Disabled: target = colors.disabledColor; break;
        case SelectionState::Normal: break;
    }
    target *= colors.colorMultiplier;
    // The first tint is applied at once even when a fade was asked for, because there is no
    // earlier target to fade from.
    if (instant || colors.fadeDuration <= 0.0f || !tintStarted_) {
        g->tint = target;
        tintFrom_ = tintTo_ = target;
        tintTime_ = tintDuration_ = 0;
        tintStarted_ = true;
        return;
    }
    // Compared with the fade's target, not with the tint on screen: OnFrame calls this each frame,
    // and a running fade would otherwise restart and never finish. Starting from the present tint
    // avoids a jump when the state changes halfway through a fade.
    if (target != tintTo_) {
        tintFrom_ = g->tint;
        tintTo_ = target;
        tintTime_ = 0;
        tintDuration_ = colors.fadeDuration;
    }
}

void Selectable::OnFrame() {
    // Polled because the state can change without a handler running, for instance when a canvas
    // group or the interactable field changes.
    UpdateTint(false);
    if (Graphic* g = graphic(); g && tintDuration_ > 0) {
        tintTime_ += Time::unscaledDeltaTime();
        // With a fade of 0.1 and frames of 0.04, k runs 0.4, 0.8, then 1.2 capped to 1, so the
        // tint ends exactly on its target.
        const float k = std::min(1.0f, tintTime_ / tintDuration_);
        g->tint = tintFrom_ + (tintTo_ - tintFrom_) * k;
        // Zero marks the fade as finished, so later frames leave the graphic's tint alone.
        if (k >= 1.0f) tintDuration_ = 0;
    }
}

void Selectable::OnEnabled() { UpdateTint(true); }

// Forgets pointers and selection so that the widget does not come back hovered or pressed, and
// snaps to the resting colour instead of fading.
void Selectable::OnDisabled() {
    hover_.clear();
    press_.clear();
    selected_ = false;
    UpdateTint(true);
}

// Hover is kept per pointer id: with pointers 1 and 2 over the widget, it stays hovered when 1
// leaves, until 2 leaves too.
void Selectable::OnPointerEnter(PointerEventData& e) {
    if (std::find(hover_.begin(), hover_.end(), e.pointerId) == hover_.end()) hover_.push_back(e.pointerId);
    UpdateTint(false);
}

void Selectable::OnPointerExit(PointerEventData& e) {
    std::erase(hover_, e.pointerId);
    UpdateTint(false);
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    if (!IsPressedBy(e.pointerId)) press_.push_back(e.pointerId);
    // The press is recorded before the selection changes, so a tint update triggered by selecting
    // already sees Pressed.
    EventSystem::SetSelected(objectPtr());
    UpdateTint(false);
}

// Has no interactable check, so a press is released even if the widget was switched off while
// held.
void Selectable::OnPointerUp(PointerEventData& e) {
    std::erase(press_, e.pointerId);
    UpdateTint(false);
}

void Selectable::OnSelect() {
    selected_ = true;
    UpdateTint(false);
}

void Selectable::OnDeselect() {
    selected_ = false;
    UpdateTint(false);
}

RW_REGISTER(Selectable, t) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("transition", &Selectable::transition);
    t.Field("colors", &Selectable::colors);
    t.Field("targetGraphic", &Selectable::targetGraphic);
}

// ---------------------------------------------------------------------------
// Button

void Button::OnPointerClick(PointerEventData&) { Press(); }

// Also callable by name from authored events, so the active and interactable checks sit here
// rather than in the click handler.
void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

RW_REGISTER(Button, t) {
    t.Field("onClick", &Button::onClick);
    t.Method("Press", &Button::Press);
}

// ---------------------------------------------------------------------------
// Toggle group

void ToggleGroup::Register(Toggle& t) {
    // Both SetGroup and OnEnabled register, so a toggle already listed is skipped.
    for (auto& r : toggles_)
        if (r.Get() == &t) return;
    toggles_.push_back(&t);
}

// Also drops references whose toggle no longer exists.
void ToggleGroup::Unregister(Toggle& t) {
    std::erase_if(toggles_, [&t](const Ref<Toggle>& r) { return !r || r.Get() == &t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool sendCallback) {
    // Set can run listeners that register or unregister toggles, so the loop walks a copy.
    const auto list = toggles_;
    for (auto& r : list)
        if (Toggle* t = r.Get(); t && t != &on && t->isOn) t->Set(false, sendCallback);
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->isOn) return true;
    return false;
}

// Lifts allowSwitchOff for the duration, since Set would otherwise refuse to turn off the last
// active toggle; the old value is put back afterwards.
void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = allowSwitchOff;
    allowSwitchOff = true;
    const auto list = toggles_;
    for (auto& r : list)
        if (Toggle* t = r.Get()) t->Set(false, sendCallback);
    allowSwitchOff = old;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->isOn) out.push_back(t);
    return out;
}

RW_REGISTER(ToggleGroup, t) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

// ---------------------------------------------------------------------------
// Toggle

void Toggle::Set(bool on, bool notify) {
    if (on == isOn) return;
    ToggleGroup* g = group.Get();
    if (g && g->isActiveAndEnabled() && !on && !g->allowSwitchOff && isActiveAndEnabled()) {
        // The last toggle on stays on unless the group allows none.
        bool otherOn = false;
        for (Toggle* t : g->ActiveToggles()) otherOn = otherOn || t != this;
        if (!otherOn) return;
    }
    // Must precede the group call: the others are turned off through Set, which looks for another
    // toggle that is on. With A on and B being switched on, A may go off only because B already
    // counts as on.
    isOn = on;
    if (on && g && g->isActiveAndEnabled()) g->NotifyToggleOn(*this, notify);
    UpdateVisual();
    // Comes last, so listeners find the group settled; the callbacks of toggles that were turned
    // off have already run.
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::SetGroup(ToggleGroup* g) {
    // registeredGroup_ remembers where the toggle is really listed, which can differ from group
    // when that field is written directly.
    if (registeredGroup_) registeredGroup_->Unregister(*this);
    registeredGroup_ = nullptr;
    group = g;
    // An inactive toggle only stores the group; OnEnabled registers it later.
    if (g && isActiveAndEnabled()) {
        g->Register(*this);
        registeredGroup_ = g;
        if (isOn) g->NotifyToggleOn(*this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Set(!isOn, true);
}

// Hides or shows the toggle's mark through its alpha multiplier. This graphic field is separate
// from the one Selectable tints.
void Toggle::UpdateVisual() {
    if (Graphic* g = graphic.Get()) g->alphaMultiplier = isOn ? 1.0f : 0.0f;
}

void Toggle::OnEnabled() {
    Selectable::OnEnabled();
    if (ToggleGroup* g = group.Get()) {
        g->Register(*this);
        registeredGroup_ = g;
    }
    UpdateVisual();
}

void Toggle::OnDisabled() {
    if (registeredGroup_) registeredGroup_->Unregister(*this);
    registeredGroup_ = nullptr;
    Selectable::OnDisabled();
}

void Toggle::OnFrame() {
    Selectable::OnFrame();
    // Repeated each frame so that a direct write to isOn becomes visible, though without callbacks
    // or group handling.
    UpdateVisual();
}

RW_REGISTER(Toggle, t) {
    t.Field("isOn", &Toggle::isOn);
    t.Field("graphic", &Toggle::graphic);
    t.Field("group", &Toggle::group);
    t.Field("onValueChanged", &Toggle::onValueChanged);
    t.Method("SetIsOn", &Toggle::SetIsOn);
}

// ---------------------------------------------------------------------------
// Event trigger

void EventTriggerEntry::Reflect(TypeBuilder<EventTriggerEntry>& t) {
    t.Field("eventID", &EventTriggerEntry::eventID);
    t.Field("callback", &EventTriggerEntry::callback);
}

// Each call appends its own entry, even for an event type already present. The wrapper skips a
// null event, as the listener takes a reference.
void EventTrigger::AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
    EventTriggerEntry e;
    e.eventID = type;
    e.callback.AddListener([fn = std::move(fn)](PointerEventData* d) {
        if (d) fn(*d);
    });
    triggers.push_back(std::move(e));
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& e) {
    // Copies: a listener may add entries.
    std::vector<UIEvent<PointerEventData*>> calls;
    for (const auto& t : triggers)
        if (t.eventID == type) calls.push_back(t.callback);
    for (const auto& c : calls) c.Invoke(&e);
}

RW_REGISTER(EventTrigger, t) { t.Field("triggers", &EventTrigger::triggers); }

}  // namespace rw
