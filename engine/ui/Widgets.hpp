// Interactive widgets: button, toggle (and group), slider, dropdown, input
// field, and the event trigger that forwards pointer events to listeners.
//
// Every Selectable tints its target graphic by state (normal, highlighted,
// pressed, selected, disabled) and tracks hovering and pressing per pointer,
// so two touches can hold two widgets at once. A widget is interactable when
// its own flag is set and every canvas group above it allows interaction;
// a non-interactable widget still receives pointer events (and blocks them)
// but ignores them.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UIEvent.hpp"

namespace rw {

struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // unscaled seconds; 0: instant
    static void Reflect(TypeBuilder<ColorBlock>& t);
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class SelectableTransition { None, ColorTint };
template <>
struct EnumNames<SelectableTransition> {
    static constexpr bool defined = true;
    static constexpr std::array names{"None", "ColorTint"};
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    RW_TYPE(Selectable, Component)
public:
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // unset: the graphic on the same object

    // Own flag and the canvas groups above.
    bool IsInteractable() const;
    SelectionState currentState() const;
    bool IsPressed() const { return !press_.empty(); }
    bool IsHighlighted() const { return !hover_.empty(); }
    bool IsPressedBy(int pointerId) const;
    Graphic* graphic() const;
    void SetInteractable(bool on);

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

protected:
    // Bring the target graphic's tint to the current state.
    void UpdateTint(bool instant);
    std::vector<int> hover_, press_;
    bool selected_ = false;

private:
    glm::vec4 tintFrom_{1.0f}, tintTo_{1.0f};
    float tintTime_ = 0, tintDuration_ = 0;
    bool tintStarted_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
    RW_TYPE(Button, Selectable)
public:
    ButtonClickedEvent onClick;
    void OnPointerClick(PointerEventData& e) override;
    // Click from code: runs onClick when active and interactable.
    void Press();
};

class Toggle;

// Keeps at most one toggle of the group on.
class ToggleGroup : public Component {
    RW_TYPE(ToggleGroup, Component)
public:
    bool allowSwitchOff = false;

    void NotifyToggleOn(Toggle& on, bool sendCallback = true);
    bool AnyTogglesOn() const;
    void SetAllTogglesOff(bool sendCallback = true);
    std::vector<Toggle*> ActiveToggles() const;
    // Toggles register themselves while enabled.
    void Register(Toggle& t);
    void Unregister(Toggle& t);

private:
    std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
    RW_TYPE(Toggle, Selectable)
public:
    bool isOn = false;
    Ref<Graphic> graphic;  // the checkmark, shown while on
    Ref<ToggleGroup> group;
    UIEvent<bool> onValueChanged;

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* g);
    void OnPointerClick(PointerEventData& e) override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateVisual();
    ToggleGroup* registeredGroup_ = nullptr;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
template <>
struct EnumNames<SliderDirection> {
    static constexpr bool defined = true;
    static constexpr std::array names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

// A value between minValue and maxValue set by pressing and dragging; drives
// the fill rectangle's and the handle's anchors.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    RW_TYPE(Slider, Selectable)
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;  // set with SetValue to notify listeners
    UIEvent<float> onValueChanged;

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    RectTransform* DragArea() const;
    int axis() const {
        return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    }
    bool reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }
    float offset_ = 0.0f;  // where the handle was grabbed, along the axis
    float shown_ = -1e30f;
};

struct DropdownOption {
    std::string text;
    static void Reflect(TypeBuilder<DropdownOption>& t);
};

// A caption with a list of options that opens below it on click.
class Dropdown : public Selectable, public IPointerClickHandler {
    RW_TYPE(Dropdown, Selectable)
public:
    std::vector<DropdownOption> options;
    int value = 0;
    Ref<Text> captionText;
    UIEvent<int> onValueChanged;
    float itemHeight = 0;  // 0: the dropdown's own height
    int itemFontSize = 0;  // 0: the caption's size (or 14)
    glm::vec4 listColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 itemTextColor{0.2f, 0.2f, 0.2f, 1.0f};
    glm::vec4 selectedItemColor{0.85f, 0.9f, 1.0f, 1.0f};

    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();
    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list's item objects (empty when closed).
    std::vector<SceneObject*> items() const;

    void OnPointerClick(PointerEventData& e) override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Set(int v, bool notify);
    Ref<SceneObject> list_, blocker_;
    std::vector<Ref<SceneObject>> items_;
};

enum class InputContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };
template <>
struct EnumNames<InputContentType> {
    static constexpr bool defined = true;
    static constexpr std::array names{"Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric"};
};

// One line of keyboard text entry. Selecting it (a press) starts editing;
// Enter, Escape (which restores the text from before) or selecting something
// else ends it and raises onEndEdit.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ITextInputHandler,
                   public IKeyDownHandler,
                   public IUIDrawable {
    RW_TYPE(InputField, Selectable)
public:
    std::string text;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // 0: none (counted in characters)
    InputContentType contentType = InputContentType::Standard;
    bool readOnly = false;
    float caretBlinkRate = 0.85f;  // blinks per second (0: steady)
    float caretWidth = 1.0f;       // reference pixels
    glm::vec4 caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;
    UIEvent<std::string> onSubmit;

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    void SetText(const std::string& t);  // notifies onValueChanged
    void SetTextWithoutNotify(const std::string& t);
    // Caret as a character index.
    int caretPosition() const;
    void SetCaretPosition(int characterIndex);

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& typed) override;
    void OnKeyDown(UIKey key) override;
    void DrawUI(UIDrawContext& ctx) override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

private:
    std::string Filter(const std::string& current, size_t caret, uint32_t cp) const;
    void UpdateLabel();
    void Changed();
    bool focused_ = false;
    size_t caret_ = 0;  // byte index
    std::string original_;
    float blinkStart_ = 0;
};

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Drop
};
template <>
struct EnumNames<EventTriggerType> {
    static constexpr bool defined = true;
    static constexpr std::array names{
        "PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick", "InitializePotentialDrag",
        "BeginDrag",    "Drag",        "EndDrag",     "Drop"};
};

struct EventTriggerEntry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    UIEvent<PointerEventData*> callback;  // authored methods receive the PointerEventData*
    static void Reflect(TypeBuilder<EventTriggerEntry>& t);
};

// Forwards the pointer events of its object to per-event listeners.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler {
    RW_TYPE(EventTrigger, Component)
public:
    std::vector<EventTriggerEntry> triggers;

    // Adds an entry for the event with a listener added in code.
    void AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn);

    void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Fire(EventTriggerType::InitializePotentialDrag, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { Fire(EventTriggerType::Drop, e); }

private:
    void Fire(EventTriggerType type, PointerEventData& e);
};

}  // namespace rw
