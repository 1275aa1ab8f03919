// A row of the rebinding screen: shows one binding of one input action and
// rebinds it interactively (the parts of a composite one after the other) or
// resets it to its default; a reset button resets a whole list of rows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/input/InputActions.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/Rebinding.hpp"
#include "engine/ui/Graphic.hpp"
#include "vehicle/Base/ZEVO_UIComponent.hpp"

// Names an action of one of the two action assets: "ZEVO_InputActions" (the vehicle's,
// the default) or "QHX_InputActions" (on foot), and the action as "Map/Action".
struct ZEVO_InputActionReference {
    std::string asset = "ZEVO_InputActions";
    std::string action;
    // The named action; null when the asset or the action is missing.
    rw::InputAction* Resolve() const;
    static void Reflect(rw::TypeBuilder<ZEVO_InputActionReference>& t);
};

class ZEVO_UI_RebindInput : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_RebindInput, ZEVO_UIComponent)
public:
    ZEVO_UI_RebindInput();
    ~ZEVO_UI_RebindInput() override;

    ZEVO_InputActionReference m_Action;        // the action of the row
    std::string m_BindingId;                   // the id of the binding shown
    unsigned m_DisplayStringOptions = 0;       // rw::DisplayStringOptions
    rw::Ref<rw::Text> m_ActionLabel;           // shows the action's name
    rw::Ref<rw::Text> m_BindingText;           // shows the binding
    rw::Ref<rw::SceneObject> m_RebindOverlay;  // shown while waiting for input
    rw::Ref<rw::Text> m_RebindText;            // the prompt while waiting
    // (row, display text, device layout name, control path), after every display update.
    rw::Event<ZEVO_UI_RebindInput*, const std::string&, const std::string&, const std::string&> m_UpdateBindingUIEvent;
    rw::Event<ZEVO_UI_RebindInput*, rw::RebindingOperation*> m_RebindStartEvent;  // a rebinding starts
    rw::Event<ZEVO_UI_RebindInput*, rw::RebindingOperation*> m_RebindStopEvent;   // it completed or was cancelled
    std::shared_ptr<rw::RebindingOperation> m_RebindOperation;                    // in progress, else none

    static inline std::vector<ZEVO_UI_RebindInput*> s_RebindActionUIs;  // enabled rows

    // ---- properties ----
    rw::InputAction* action() const { return m_Action.Resolve(); }
    void SetActionReference(ZEVO_InputActionReference reference);
    void SetBindingId(std::string id);
    void SetDisplayStringOptions(unsigned options);
    void SetActionLabel(rw::Text* label);
    void SetBindingText(rw::Text* text);
    rw::RebindingOperation* ongoingRebind() const { return m_RebindOperation.get(); }

    // The action and the index of the row's binding; false (with an error for an unknown id) when there is none.
    bool ResolveActionAndBinding(rw::InputAction*& action, int& bindingIndex);
    // Refreshes the binding text and tells the listeners.
    void UpdateBindingDisplay();
    // Removes the override of the binding (of every part of a composite).
    void ResetToDefault();
    // Waits for the control to bind (each part of a composite in turn).
    void StartInteractiveRebind();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void PerformInteractiveRebind(rw::InputAction& action, int bindingIndex, bool allCompositeParts);
    void UpdateActionLabel();
    void Finish(rw::RebindingOperation& op);
    void Abandon();
    static void OnActionChange(const rw::InputActionChangeInfo& info);
    static inline rw::SubscriptionId s_changeSubscription = 0;
};

// Resets a list of rows (bound to a reset button).
class ZEVO_UI_RebindInputReset : public ZEVO_UIComponent {
    RW_TYPE(ZEVO_UI_RebindInputReset, ZEVO_UIComponent)
public:
    std::vector<rw::Ref<ZEVO_UI_RebindInput>> rebindInputs;
    // Resets every row of the list in order.
    void OnClick();
};
