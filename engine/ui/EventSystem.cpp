/*
 * Turns raw pointer, text and key input into handler calls on scene objects. Each pointer id has
 * its own entry, which carries hover, press and drag state from one call to the next; a down, move
 * or up raycasts first, then updates hover, then handles the press, drag or release. Text and keys
 * skip the raycast and go to the one selected object. Handlers may call back into these functions,
 * so a depth counter keeps pointer entries alive while an outer call still uses them.
 */
#include "engine/ui/EventSystem.hpp"

#include <map>

#include "engine/core/Engine.hpp"
#include "engine/ui/UISystem.hpp"

namespace rw {

namespace {

struct PointerState {
    PointerEventData data;
    // Objects that were sent an enter and not yet an exit, parents of the hit object included.
    std::vector<Ref<SceneObject>> hovered;
    bool pressed = false;
    Ref<SceneObject> lastPressed;  // for double clicks
};

struct State {
    // A std::map keeps references to its entries valid when others are added, which the
    // PointerState references held across handler calls rely on.
    std::map<int, PointerState> pointers;
    Ref<SceneObject> selected;
    bool selectionGuard = false;
    float dragThreshold = 10.0f;
    int depth = 0;  // > 0 while events are being delivered: pointer entries are not erased then
};

State& S() {
    static State s;
    return s;
}

// Held by an entry point while it runs; nested calls from handlers raise the depth further.
struct Dispatch {
    Dispatch();
    ~Dispatch();
};

float Now() { return Engine::Exists() ? Time::unscaledTime() : 0.0f; }

SceneObject* HitAt(glm::vec2 pos) {
    auto hits = UISystem::RaycastAll(pos);
    return hits.empty() ? nullptr : hits.front().object;
}

bool InHovered(const PointerState& st, SceneObject* o) {
    for (const auto& h : st.hovered)
        if (h.Get() == o) return true;
    return false;
}

void SendExit(PointerState& st, SceneObject* o) {
    ExecuteEvent<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(st.data); });
}

// Works on a copy with the list already cleared, so a handler that changes the hover state does
// not disturb the loop. pointerEnter is cleared last, so exit handlers can still read it.
void ExitAll(PointerState& st) {
    auto hovered = st.hovered;
    st.hovered.clear();
    for (auto& h : hovered)
        if (SceneObject* o = h.Get()) SendExit(st, o);
    st.data.pointerEnter = nullptr;
}

// Moves the pointer's hover from its previous object to `target`, sending exits
// to the objects left and enters to the objects entered (below their common parent).
void UpdateHover(PointerState& st, SceneObject* target) {
    SceneObject* old = st.data.pointerEnter.Get();
    // If the old object was destroyed, parents that are still hovered get their exits here, and
    // the target's whole chain is then entered afresh.
    if (!target || !old) {
        if (old || !st.hovered.empty()) ExitAll(st);
        if (!target) return;
    }
    if (old == target) return;
    // Finds the nearest shared parent. Moving from A/B/C to A/B/D stops at B: C is exited, D is
    // entered, and A and B hear nothing.
    SceneObject* common = nullptr;
    for (SceneObject* a = old; a && !common; a = a->parent())
        for (SceneObject* b = target; b; b = b->parent())
            if (a == b) {
                common = a;
                break;
            }
    for (SceneObject* t = old; t && t != common; t = t->parent()) {
        SendExit(st, t);
        std::erase_if(st.hovered, [t](const Ref<SceneObject>& r) { return r.Get() == t || !r; });
    }
    // Switched between the two loops: exit handlers see the old object, enter handlers the new
    // one.
    st.data.pointerEnter = target;
    for (SceneObject* t = target; t && t != common; t = t->parent()) {
        if (InHovered(st, t)) continue;
        st.hovered.push_back(t);
        ExecuteEvent<IPointerEnterHandler>(t, [&](IPointerEnterHandler& h) { h.OnPointerEnter(st.data); });
    }
}

// Called on down as well as on move, so a drag without a threshold can begin before the pointer
// moves.
void ProcessDrag(PointerState& st) {
    PointerEventData& d = st.data;
    SceneObject* drag = d.pointerDrag.Get();
    if (!st.pressed || !drag) return;
    if (!d.dragging) {
        // With a threshold of 10, a press at (100, 100) moved to (106, 108) is exactly 10 away and
        // starts the drag.
        const bool far = glm::length(d.position - d.pressPosition) >= S().dragThreshold;
        if (d.useDragThreshold && !far) return;
        ExecuteEvent<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    // A drag takes the pointer over: what was pressed is released without a click.
    if (SceneObject* press = d.pointerPress.Get(); press && press != drag) {
        // An object that is both pressed and dragged skips this branch, keeps its press and gets
        // its up in Release.
        ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Read again, because the handlers above may have changed or destroyed the drag object.
    if (SceneObject* dr = d.pointerDrag.Get()) ExecuteEvent<IDragHandler>(dr, [&](IDragHandler& h) { h.OnDrag(d); });
}

// Sends up, click, drop and end drag in that order. A cancel passes allowClick as false, which
// leaves out click and drop but still sends up and end drag, so objects can leave their pressed or
// dragged state.
void Release(PointerState& st, bool allowClick) {
    PointerEventData& d = st.data;
    SceneObject* hit = d.hitObject.Get();
    if (SceneObject* press = d.pointerPress.Get()) {
        ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        // Looked up from the object under the release, so pressing a button's label and releasing
        // on its background still clicks the button.
        SceneObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
        if (allowClick && d.eligibleForClick && press == clickHandler)
            ExecuteEvent<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (allowClick && d.dragging && d.pointerDrag)
        ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(d); });
    // Cleared only after the drop, whose handlers may read the press fields; dragging and
    // pointerDrag last until OnEndDrag has run.
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    if (d.dragging)
        if (SceneObject* dr = d.pointerDrag.Get())
            ExecuteEvent<IEndDragHandler>(dr, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag = nullptr;
    st.pressed = false;
}

Dispatch::Dispatch() { ++S().depth; }
Dispatch::~Dispatch() { --S().depth; }

void Erase(int id) {
    // The caller's own guard counts as 1, so only an outermost call erases; in a nested one the
    // outer call may still hold a reference to the entry.
    if (S().depth <= 1) S().pointers.erase(id);
}

}  // namespace

void EventSystem::PointerDown(int id, glm::vec2 pos) {
    Dispatch guard;
    // A second down without an up first finishes the earlier press. Being nested, that PointerUp
    // leaves the entry in place.
    if (S().pointers.count(id) && S().pointers[id].pressed) PointerUp(id, pos);
    const bool known = S().pointers.count(id) != 0;
    PointerState& st = S().pointers[id];
    PointerEventData& d = st.data;
    d.pointerId = id;
    // A new pointer has no earlier position to measure from, so its delta is zero.
    d.delta = known ? pos - d.position : glm::vec2(0.0f);
    d.position = pos;
    d.pressPosition = pos;
    SceneObject* hit = HitAt(pos);
    d.hitObject = hit;
    UpdateHover(st, hit);
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;

    // Pressing somewhere else drops the selection.
    if (GetEventHandler<ISelectHandler>(hit) != S().selected.Get()) SetSelected(nullptr);

    // Comes after the deselection above, so a selection made by a down handler is kept.
    SceneObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit);
    const float now = Now();
    // Downs on the same object at 1.0 and 1.2 s count 1 and 2; another at 1.6 s is 0.4 s later and
    // starts again at 1. clickTime must be compared before it is overwritten below.
    d.clickCount = (pressed && st.lastPressed.Get() == pressed && now - d.clickTime < 0.3f) ? d.clickCount + 1 : 1;
    st.lastPressed = pressed;
    d.clickTime = now;
    d.pointerPress = pressed;
    d.rawPointerPress = hit;
    d.pointerDrag = GetEventHandler<IDragHandler>(hit);
    st.pressed = true;
    if (SceneObject* drag = d.pointerDrag.Get())
        ExecuteEvent<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    ProcessDrag(st);
}

void EventSystem::PointerMove(int id, glm::vec2 pos) {
    Dispatch guard;
    PointerState& st = S().pointers[id];
    PointerEventData& d = st.data;
    d.pointerId = id;
    d.delta = pos - d.position;
    d.position = pos;
    SceneObject* hit = HitAt(pos);
    d.hitObject = hit;
    UpdateHover(st, hit);
    ProcessDrag(st);
}

void EventSystem::PointerUp(int id, glm::vec2 pos) {
    Dispatch guard;
    auto it = S().pointers.find(id);
    if (it == S().pointers.end()) return;
    PointerState& st = it->second;
    PointerEventData& d = st.data;
    d.delta = pos - d.position;
    d.position = pos;
    SceneObject* hit = HitAt(pos);
    d.hitObject = hit;
    // A touch skips this because it exits everything it hovers just below.
    if (id == kMouse) UpdateHover(st, hit);
    Release(st, true);
    if (id != kMouse) {
        ExitAll(st);
        Erase(id);
    }
}

void EventSystem::PointerCancel(int id) {
    Dispatch guard;
    auto it = S().pointers.find(id);
    if (it == S().pointers.end()) return;
    Release(it->second, false);
    ExitAll(it->second);
    Erase(id);
}

void EventSystem::Reset() {
    // The ids are copied first, since PointerCancel erases entries from the map.
    std::vector<int> ids;
    for (auto& [id, st] : S().pointers) ids.push_back(id);
    for (int id : ids) PointerCancel(id);
    SetSelected(nullptr);
}

void EventSystem::TypeText(const std::string& text) {
    Dispatch guard;
    SceneObject* sel = S().selected.Get();
    if (!sel || !sel->activeInHierarchy() || text.empty()) return;
    ExecuteEvent<ITextInputHandler>(sel, [&](ITextInputHandler& h) { h.OnTextInput(text); });
}

void EventSystem::KeyDown(UIKey key) {
    Dispatch guard;
    SceneObject* sel = S().selected.Get();
    if (!sel || !sel->activeInHierarchy()) return;
    ExecuteEvent<IKeyDownHandler>(sel, [&](IKeyDownHandler& h) { h.OnKeyDown(key); });
}

SceneObject* EventSystem::selected() { return S().selected.Get(); }

// The new selection is stored before the handlers run, so selected() already returns it in
// OnDeselect. Calls made from those handlers are ignored by the guard, which prevents endless
// recursion.
void EventSystem::SetSelected(SceneObject* o) {
    State& s = S();
    if (s.selectionGuard) return;
    SceneObject* old = s.selected.Get();
    if (old == o) return;
    s.selectionGuard = true;
    s.selected = o;
    ExecuteEvent<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    ExecuteEvent<ISelectHandler>(o, [](ISelectHandler& h) { h.OnSelect(); });
    s.selectionGuard = false;
}

float EventSystem::dragThreshold() { return S().dragThreshold; }
// Negative values become 0, and at 0 a drag begins with the down itself.
void EventSystem::SetDragThreshold(float px) { S().dragThreshold = px < 0 ? 0 : px; }

// Points into the stored entry, so it must not be kept past the pointer's release or cancel.
const PointerEventData* EventSystem::Pointer(int id) {
    auto it = S().pointers.find(id);
    return it == S().pointers.end() ? nullptr : &it->second.data;
}

bool EventSystem::IsPointerDown(int id) {
    auto it = S().pointers.find(id);
    return it != S().pointers.end() && it->second.pressed;
}

bool EventSystem::IsPointerOverUI(int id) {
    const PointerEventData* d = Pointer(id);
    // Raycasts again at the last known position, so UI that appeared or moved since the last event
    // is taken into account.
    return d && !UISystem::RaycastAll(d->position).empty();
}

std::vector<UIRaycastHit> EventSystem::RaycastAll(glm::vec2 screenPos) { return UISystem::RaycastAll(screenPos); }

}  // namespace rw
