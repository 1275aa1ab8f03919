/*
 * Keeps a rebinding row's texts in step with one binding of an input action, and changes or resets
 * that binding. The action is looked up by name on each use, and the binding by its id. Resets,
 * finished rebindings and outside changes lead to UpdateBindingDisplay, which writes the text and
 * raises the event. A rebinding disables the action, waits in an operation held by the row, and
 * enables the action again on either ending. Enabled rows sit in one static list that shares a
 * single subscription to action changes.
 */
#include "control/Rebind/ZEVO_UI_RebindInput.hpp"

#include <algorithm>

#include "control/shared/QHX_InputActionsSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Widgets.hpp"
#include "vehicle/Settings/ZEVO_InputActions.hpp"

void ZEVO_InputActionReference::Reflect(rw::TypeBuilder<ZEVO_InputActionReference>& t) {
    t.Field("asset", &ZEVO_InputActionReference::asset);
    t.Field("action", &ZEVO_InputActionReference::action);
}

// Looks the action up afresh on each call, so a caller has to check for null each time. Any asset
// name but "QHX_InputActions" leads to the vehicle's asset. The raw pointer holds no share in the
// asset.
rw::InputAction* ZEVO_InputActionReference::Resolve() const {
    if (action.empty()) return nullptr;
    std::shared_ptr<rw::InputActionAsset> a;
    if (asset == "QHX_InputActions") {
        if (auto s = QHX_InputActionsSource::Instance()) a = s->inputActions;
    } else if (auto s = ZEVO_InputActions::Instance()) {
        a = s->inputActions;
    }
    return a ? a->FindAction(action) : nullptr;
}

RW_REGISTER(ZEVO_UI_RebindInput, t) {
    t.Field("m_Action", &ZEVO_UI_RebindInput::m_Action);
    t.Field("m_BindingId", &ZEVO_UI_RebindInput::m_BindingId);
    t.Field("m_DisplayStringOptions", &ZEVO_UI_RebindInput::m_DisplayStringOptions);
    t.Field("m_ActionLabel", &ZEVO_UI_RebindInput::m_ActionLabel);
    t.Field("m_BindingText", &ZEVO_UI_RebindInput::m_BindingText);
    t.Field("m_RebindOverlay", &ZEVO_UI_RebindInput::m_RebindOverlay);
    t.Field("m_RebindText", &ZEVO_UI_RebindInput::m_RebindText);
    t.Method("StartInteractiveRebind", &ZEVO_UI_RebindInput::StartInteractiveRebind);
    t.Method("ResetToDefault", &ZEVO_UI_RebindInput::ResetToDefault);
    t.Method("UpdateBindingDisplay", &ZEVO_UI_RebindInput::UpdateBindingDisplay);
}

RW_REGISTER(ZEVO_UI_RebindInputReset, t) {
    t.Field("rebindInputs", &ZEVO_UI_RebindInputReset::rebindInputs);
    t.Method("OnClick", &ZEVO_UI_RebindInputReset::OnClick);
}

ZEVO_UI_RebindInput::ZEVO_UI_RebindInput() = default;
// Takes the row off the static list even if OnDisabled never ran, so OnActionChange finds no dead
// pointer there.
ZEVO_UI_RebindInput::~ZEVO_UI_RebindInput() { std::erase(s_RebindActionUIs, this); }

void ZEVO_UI_RebindInput::SetActionReference(ZEVO_InputActionReference reference) {
    m_Action = std::move(reference);
    UpdateActionLabel();
    UpdateBindingDisplay();
}

void ZEVO_UI_RebindInput::SetBindingId(std::string id) {
    m_BindingId = std::move(id);
    UpdateBindingDisplay();
}

void ZEVO_UI_RebindInput::SetDisplayStringOptions(unsigned options) {
    m_DisplayStringOptions = options;
    UpdateBindingDisplay();
}

void ZEVO_UI_RebindInput::SetActionLabel(rw::Text* label) {
    m_ActionLabel = label;
    UpdateActionLabel();
}

void ZEVO_UI_RebindInput::SetBindingText(rw::Text* text) {
    m_BindingText = text;
    UpdateBindingDisplay();
}

void ZEVO_UI_RebindInput::UpdateActionLabel() {
    if (rw::Text* label = m_ActionLabel.Get()) {
        rw::InputAction* a = action();
        label->text = a ? a->name() : std::string();
    }
}

// On failure the action may still be set while bindingIndex is -1, so callers go by the result. An
// empty id fails silently, an unknown one is logged.
bool ZEVO_UI_RebindInput::ResolveActionAndBinding(rw::InputAction*& a, int& bindingIndex) {
    a = action();
    bindingIndex = -1;
    if (!a || m_BindingId.empty()) return false;
    bindingIndex = a->FindBindingIndex(m_BindingId);
    if (bindingIndex < 0) {
        rw::Log::Error("Cannot find binding with ID '" + m_BindingId + "' on '" + a->FullName() + "' (" +
                       object().name() + ")");
        return false;
    }
    return true;
}

// Searches by itself instead of calling ResolveActionAndBinding, so an unknown id clears the text
// without logging an error on every refresh.
void ZEVO_UI_RebindInput::UpdateBindingDisplay() {
    std::string text, layout, path;
    if (rw::InputAction* a = action(); a && !m_BindingId.empty()) {
        const auto& bindings = a->bindings();
        for (size_t i = 0; i < bindings.size(); ++i)
            if (bindings[i].id == m_BindingId) {
                text = a->GetBindingDisplayString(static_cast<int>(i), m_DisplayStringOptions, &layout, &path);
                break;
            }
    }
    if (rw::Text* t = m_BindingText.Get()) t->text = text;
    m_UpdateBindingUIEvent.Raise(this, text, layout, path);
}

void ZEVO_UI_RebindInput::ResetToDefault() {
    rw::InputAction* a = nullptr;
    int index = -1;
    if (!ResolveActionAndBinding(a, index)) return;
    const auto& bindings = a->bindings();
    // A composite's parts follow it directly in the list. With the composite at 2, parts at 3 to 6
    // and a plain binding at 7, the loop clears 3 to 6 and stops at 7.
    if (bindings[static_cast<size_t>(index)].isComposite) {
        for (int i = index + 1;
             i < static_cast<int>(bindings.size()) && bindings[static_cast<size_t>(i)].isPartOfComposite; ++i)
            a->RemoveBindingOverride(i);
    } else {
        a->RemoveBindingOverride(index);
    }
    UpdateBindingDisplay();
}

void ZEVO_UI_RebindInput::StartInteractiveRebind() {
    rw::InputAction* a = nullptr;
    int index = -1;
    if (!ResolveActionAndBinding(a, index)) return;
    const auto& bindings = a->bindings();
    if (bindings[static_cast<size_t>(index)].isComposite) {
        // Only the first part starts here; the completion callback goes on to the next. A
        // composite without parts starts nothing.
        const int first = index + 1;
        if (first < static_cast<int>(bindings.size()) && bindings[static_cast<size_t>(first)].isPartOfComposite)
            PerformInteractiveRebind(*a, first, true);
    } else {
        PerformInteractiveRebind(*a, index, false);
    }
}

// Clears the member only if it still holds this operation, so a late ending cannot drop a newer
// one.
void ZEVO_UI_RebindInput::Finish(rw::RebindingOperation& op) {
    // The operation has completed or been cancelled and takes nothing more; its
    // continuations are left in place because one of them is running now.
    if (m_RebindOperation.get() == &op) m_RebindOperation.reset();
}

void ZEVO_UI_RebindInput::PerformInteractiveRebind(rw::InputAction& a, int bindingIndex, bool allCompositeParts) {
    // The copy keeps the operation alive while its cancel callback resets the member through
    // Finish.
    if (auto running = m_RebindOperation) running->Cancel();

    a.Disable();
    auto op = a.PerformInteractiveRebinding(bindingIndex);
    rw::InputAction* act = &a;
    // Cancelling ends the whole run: no further part is asked for, and parts already bound are not
    // undone here.
    op->OnCancel([this, act](rw::RebindingOperation& o) {
          act->Enable();
          m_RebindStopEvent.Raise(this, &o);
          if (rw::SceneObject* overlay = m_RebindOverlay.Get()) overlay->SetActive(false);
          UpdateBindingDisplay();
          Finish(o);
      }).OnComplete([this, act, bindingIndex, allCompositeParts](rw::RebindingOperation& o) {
        act->Enable();
        if (rw::SceneObject* overlay = m_RebindOverlay.Get()) overlay->SetActive(false);
        m_RebindStopEvent.Raise(this, &o);
        UpdateBindingDisplay();
        // Has to precede the next part, or the call below would find this operation still in the
        // member and cancel it.
        Finish(o);
        if (!allCompositeParts) return;
        const int next = bindingIndex + 1;
        const auto& bindings = act->bindings();
        if (next < static_cast<int>(bindings.size()) && bindings[static_cast<size_t>(next)].isPartOfComposite)
            PerformInteractiveRebind(*act, next, true);
    });
    // Stored before the start event and Start, so that ongoingRebind answers for listeners and
    // Finish recognises the operation.
    m_RebindOperation = op;

    const rw::InputBinding& binding = a.bindings()[static_cast<size_t>(bindingIndex)];
    const std::string partName = binding.isPartOfComposite ? "Binding '" + binding.name + "'. " : std::string();
    if (rw::SceneObject* overlay = m_RebindOverlay.Get()) overlay->SetActive(true);
    if (rw::Text* prompt = m_RebindText.Get()) {
        const std::string& type = op->expectedControlType();
        prompt->text =
            type.empty() ? partName + "Waiting for input..." : partName + "Waiting for " + type + " input...";
    }
    // With no overlay, prompt or listener, the binding text is the one sign of waiting; the
    // refresh at either ending overwrites it.
    if (!m_RebindOverlay.Get() && !m_RebindText.Get() && m_RebindStartEvent.Empty())
        if (rw::Text* t = m_BindingText.Get()) t->text = "<Waiting...>";

    m_RebindStartEvent.Raise(this, op.get());
    op->Start();
}

void ZEVO_UI_RebindInput::Abandon() {
    // Cancelling gives the action back (enabled) and tidies the overlay; the
    // operation is disposed of only after that.
    if (auto running = m_RebindOperation) {
        // Runs the cancel callback, which already resets the member; the local copy is what
        // Dispose is then called on.
        running->Cancel();
        running->Dispose();
        m_RebindOperation.reset();
    }
}

void ZEVO_UI_RebindInput::OnEnabled() {
    if (std::find(s_RebindActionUIs.begin(), s_RebindActionUIs.end(), this) == s_RebindActionUIs.end())
        s_RebindActionUIs.push_back(this);
    // The first row subscribes for all; an id of 0 means there is no subscription.
    if (s_RebindActionUIs.size() == 1 && !s_changeSubscription)
        s_changeSubscription = rw::Input::onActionChange().Subscribe(&OnActionChange);
    UpdateActionLabel();
    UpdateBindingDisplay();
}

void ZEVO_UI_RebindInput::OnDisabled() {
    Abandon();
    std::erase(s_RebindActionUIs, this);
    if (s_RebindActionUIs.empty() && s_changeSubscription) {
        rw::Input::onActionChange().Unsubscribe(s_changeSubscription);
        s_changeSubscription = 0;
    }
}

void ZEVO_UI_RebindInput::OnDestroyed() { Abandon(); }

void ZEVO_UI_RebindInput::OnActionChange(const rw::InputActionChangeInfo& info) {
    if (info.change != rw::InputActionChange::BoundControlsChanged) return;
    // Works on a copy because listeners of a refresh may enable or disable rows and so change the
    // list; the check in the loop then skips rows that have left it.
    const auto rows = s_RebindActionUIs;
    for (ZEVO_UI_RebindInput* row : rows) {
        if (std::find(s_RebindActionUIs.begin(), s_RebindActionUIs.end(), row) == s_RebindActionUIs.end()) continue;
        rw::InputAction* a = row->action();
        if (!a) continue;
        rw::InputActionMap* map = a->actionMap();
        // A change can name an action, a map or an asset, and each level counts if the row's
        // action belongs to it. Null fields match nothing.
        const bool mine = (info.action && info.action == a) || (info.map && info.map == map) ||
                          (info.asset && map && map->asset() == info.asset);
        if (mine) row->UpdateBindingDisplay();
    }
}

// Empty references are skipped, and each row refreshes its own display.
void ZEVO_UI_RebindInputReset::OnClick() {
    for (auto& ref : rebindInputs)
        if (ZEVO_UI_RebindInput* row = ref.Get()) row->ResetToDefault();
}
