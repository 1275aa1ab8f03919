// Pointer, keyboard-text and selection events for the UI.
//
// The window / input layer feeds pointers: the mouse as pointer id -1
// (EventSystem::kMouse), touches by their finger ids (0, 1, ...), each with
// PointerDown / PointerMove / PointerUp at UI screen positions (pixels,
// bottom-left origin, +y up; RectTransformUtility::FromTopLeft converts window
// coordinates). Every call raycasts the active canvases, topmost first, and
// sends the events to components implementing the handler interfaces below,
// the same way for every pointer, so several touches act at once.
//
// Delivery follows the usual rules: a down goes to the first object from the
// hit upward with a down handler (else the one with a click handler); the up
// goes to that same object; a click follows when the pointer is released over
// that object and no drag took it over. Drags start once the pointer moved
// dragThreshold pixels from where it went down (at once when a handler clears
// useDragThreshold in OnInitializePotentialDrag). Touches leave (exit) their
// objects when lifted; the mouse keeps hovering.
// Components receive events only while active and enabled.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.hpp"

namespace rw {

class Canvas;
class Graphic;

// Keys that text entry understands (the window maps its key codes to these).
enum class UIKey { Backspace, Delete, Left, Right, Up, Down, Home, End, Enter, Escape, Tab };

struct PointerEventData {
    int pointerId = -1;
    glm::vec2 position{0.0f};          // UI screen pixels
    glm::vec2 delta{0.0f};             // since the previous event of this pointer
    glm::vec2 pressPosition{0.0f};     // where it went down
    Ref<SceneObject> pointerEnter;     // object the pointer is over (deepest)
    Ref<SceneObject> pointerPress;     // object that received the down
    Ref<SceneObject> rawPointerPress;  // object that was hit at the down
    Ref<SceneObject> pointerDrag;      // object receiving the drag
    Ref<SceneObject> hitObject;        // object hit by this event's raycast
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f;  // unscaled seconds of the last down
    bool IsPointerMoving() const { return delta != glm::vec2(0.0f); }
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(const std::string& text) = 0;
};
class IKeyDownHandler {
public:
    virtual ~IKeyDownHandler() = default;
    virtual void OnKeyDown(UIKey key) = 0;
};

struct UIRaycastHit {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
    Canvas* canvas = nullptr;
    glm::vec2 localPoint{0.0f};  // in the graphic's rectangle
};

// Calls `f` on every active, enabled component of `o` implementing H; true when there was one.
template <class H, class F>
bool ExecuteEvent(SceneObject* o, F&& f) {
    if (!o || o->IsDestroyPending()) return false;
    bool any = false;
    const auto comps = o->components();
    for (const auto& c : comps) {
        if (c->IsDestroyPending() || !c->isActiveAndEnabled()) continue;
        if (H* h = dynamic_cast<H*>(c.get())) {
            any = true;
            f(*h);
        }
    }
    return any;
}
// First object from `o` upward (self first) with an active, enabled H.
template <class H>
SceneObject* GetEventHandler(SceneObject* o) {
    for (; o; o = o->parent()) {
        if (o->IsDestroyPending()) continue;
        for (const auto& c : o->components())
            if (!c->IsDestroyPending() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
    }
    return nullptr;
}
// Sends to the first handler object upward from `o`; returns it (null when none).
template <class H, class F>
SceneObject* ExecuteHierarchy(SceneObject* o, F&& f) {
    SceneObject* target = GetEventHandler<H>(o);
    if (target) ExecuteEvent<H>(target, f);
    return target;
}

class EventSystem {
public:
    static constexpr int kMouse = -1;

    static void PointerDown(int pointerId, glm::vec2 screenPos);
    static void PointerMove(int pointerId, glm::vec2 screenPos);
    static void PointerUp(int pointerId, glm::vec2 screenPos);
    // Ends a pointer without a click (focus loss, touch cancelled).
    static void PointerCancel(int pointerId);
    // Cancels every pointer and clears the selection (scene changes).
    static void Reset();

    // Text typed on the keyboard (UTF-8), delivered to the selected object.
    static void TypeText(const std::string& text);
    static void KeyDown(UIKey key);

    static SceneObject* selected();
    static void SetSelected(SceneObject* o);

    // Pixels a pressed pointer moves before a drag begins (default 10).
    static float dragThreshold();
    static void SetDragThreshold(float pixels);

    // The state of a pointer that is down or hovering; null otherwise.
    static const PointerEventData* Pointer(int pointerId);
    static bool IsPointerDown(int pointerId);
    // Whether the pointer is over a UI graphic that takes hits.
    static bool IsPointerOverUI(int pointerId = kMouse);
    // Every UI graphic under the screen point, topmost first.
    static std::vector<UIRaycastHit> RaycastAll(glm::vec2 screenPos);
};

}  // namespace rw
